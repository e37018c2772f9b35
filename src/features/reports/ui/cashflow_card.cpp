#include "features/reports/ui/cashflow_card.h"

#include "features/reports/finance_figures.h"
#include "features/reports/ui/finance_cards.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/theme_roles.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor gridColor(0xe1, 0xe0, 0xd9);
const QColor axisLabelColor(0x89, 0x87, 0x81);

QWidget* legendItem(const QString& label, const char* color) {
    auto* item = new QWidget;
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(6);
    auto* square = new QFrame;
    square->setFixedSize(10, 10);
    square->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(QLatin1String(color)));
    row->addWidget(square);
    auto* text = new QLabel(label);
    text->setFont(themeFont(TextRole::bodySmall));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    row->addWidget(text);
    return item;
}

QFont axisFont() {
    QFont font = themeFont(TextRole::bodySmall);
    font.setPixelSize(9);
    return font;
}

QString subtitleFor(CashflowGranularity granularity) {
    switch (granularity) {
        case CashflowGranularity::weekly:
            return QStringLiteral("Weekly totals \u2014 revenue up, expenses down, net line on top.");
        case CashflowGranularity::monthly:
            return QStringLiteral("Monthly totals \u2014 revenue up, expenses down, net line on top.");
        case CashflowGranularity::daily:
            break;
    }
    return QStringLiteral("Revenue up, expenses down, net line on top.");
}

// A chart view that keeps the card's width-to-height ratio and gives its bars their width in pixels (Qt sizes
// bars by their share of a group's slot).
class RatioChartView : public QChartView {
public:
    RatioChartView(QChart* chart, QBarSeries* bars, int barWidth, qsizetype groups)
        : QChartView(chart), bars_(bars), barWidth_(barWidth), groups_(groups) {
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setMinimumHeight(160);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return static_cast<int>(width / 1.7); }
    QSize sizeHint() const override { return {476, 280}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QChartView::resizeEvent(event);
        const double slot = chart()->plotArea().width() / static_cast<double>(groups_);
        if (slot > 0) {
            // Two bars 2 apart make a group.
            bars_->setBarWidth(std::clamp((2.0 * barWidth_ + 2) / slot, 0.05, 0.95));
        }
    }

private:
    QBarSeries* bars_;
    int barWidth_;
    qsizetype groups_;
};

}  // namespace

CashflowCard::CashflowCard(const QList<CashflowPoint>& trend, QWidget* parent)
    : QFrame(parent),
      granularity_(cashflowGranularity(trend.size())),
      points_(cashflowBucketPoints(trend, granularity_)) {
    setObjectName(QStringLiteral("finance_cashflow_card"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(financeCardTitle(QStringLiteral("Cashflow")));
    auto* subtitle = new QLabel(subtitleFor(granularity_));
    subtitle->setWordWrap(true);
    subtitle->setFont(themeFont(TextRole::bodySmall));
    subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    column->addWidget(subtitle);
    auto* legend = new QWidget;
    auto* flow = new FlowLayout(legend, 4, 4);
    flow->addWidget(legendItem(QStringLiteral("Money in"), finance_colors::moneyIn));
    flow->addWidget(legendItem(QStringLiteral("Money out"), finance_colors::moneyOut));
    flow->addWidget(legendItem(QStringLiteral("Net"), finance_colors::net));
    column->addWidget(legend);
    column->addWidget(buildChart(), 1);
}

QWidget* CashflowCard::buildChart() {
    if (points_.isEmpty()) {
        // Money moved but the backend sent no days: a short text rather than an empty frame.
        auto* note = new QLabel(QStringLiteral("No daily figures for this period."));
        note->setObjectName(QStringLiteral("finance_cashflow_empty"));
        note->setAlignment(Qt::AlignCenter);
        note->setMinimumHeight(120);
        note->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
        return note;
    }
    const qsizetype count = points_.size();
    const CashflowScale scale = cashflowScale(points_);
    const int labelStep = cashflowLabelStep(count);

    chart_ = new QChart;
    chart_->legend()->hide();
    chart_->setBackgroundVisible(false);
    chart_->setMargins(QMargins(0, 4, 8, 0));
    chart_->setAnimationOptions(QChart::SeriesAnimations);
    chart_->setAnimationDuration(150);

    auto* moneyIn = new QBarSet(QStringLiteral("Money in"));
    auto* moneyOut = new QBarSet(QStringLiteral("Money out"));
    moneyIn->setColor(financeHexColor(QString::fromLatin1(finance_colors::moneyIn)));
    moneyOut->setColor(financeHexColor(QString::fromLatin1(finance_colors::moneyOut)));
    moneyIn->setBorderColor(Qt::transparent);
    moneyOut->setBorderColor(Qt::transparent);
    QStringList categories;
    for (qsizetype j = 0; j < count; ++j) {
        moneyIn->append(points_.at(j).revenue.toDouble());
        moneyOut->append(-points_.at(j).expense.toDouble());
        // Categories must differ; the unlabelled ones are told apart by their count of blanks.
        categories.append(j % labelStep == 0 ? cashflowDomainLabel(points_.at(j).date, granularity_)
                                             : QString(static_cast<int>(j + 1), QLatin1Char(' ')));
    }
    auto* bars = new QBarSeries;
    bars->append(moneyIn);
    bars->append(moneyOut);
    chart_->addSeries(bars);

    auto* xAxis = new QBarCategoryAxis;
    xAxis->setCategories(categories);
    xAxis->setGridLineVisible(false);
    xAxis->setLineVisible(false);
    xAxis->setLabelsFont(axisFont());
    xAxis->setLabelsColor(axisLabelColor);
    chart_->addAxis(xAxis, Qt::AlignBottom);
    bars->attachAxis(xAxis);

    auto* yAxis = new QCategoryAxis;
    yAxis->setRange(scale.minY, scale.maxY);
    yAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (double value : cashflowAxisLabelValues(scale)) {
        yAxis->append(cashflowCompactAxis(value), value);
    }
    yAxis->setGridLineColor(gridColor);
    yAxis->setLineVisible(false);
    yAxis->setLabelsFont(axisFont());
    yAxis->setLabelsColor(axisLabelColor);
    chart_->addAxis(yAxis, Qt::AlignLeft);
    bars->attachAxis(yAxis);

    auto* zero = new QLineSeries;
    QColor outline = themeColor(ColorRole::outline);
    outline.setAlphaF(0.6);
    zero->setPen(QPen(outline, 1));
    zero->append(-0.5, 0);
    zero->append(static_cast<double>(count) - 0.5, 0);
    chart_->addSeries(zero);
    zero->attachAxis(xAxis);
    zero->attachAxis(yAxis);

    if (cashflowShowsNetLine(count)) {
        const QColor netColor = financeHexColor(QString::fromLatin1(finance_colors::net));
        auto* net = new QLineSeries;
        net->setPen(QPen(netColor, 2.5));
        for (qsizetype j = 0; j < count; ++j) {
            net->append(static_cast<double>(j), points_.at(j).net.toDouble());
        }
        chart_->addSeries(net);
        net->attachAxis(xAxis);
        net->attachAxis(yAxis);
        if (cashflowShowsNetDots(count)) {
            auto* dots = new QScatterSeries;
            dots->setMarkerSize(5);
            dots->setColor(netColor);
            dots->setBorderColor(netColor);
            dots->append(net->points());
            chart_->addSeries(dots);
            dots->attachAxis(xAxis);
            dots->attachAxis(yAxis);
        }
    }

    const QList<CashflowPoint> points = points_;
    const CashflowGranularity granularity = granularity_;
    connect(bars, &QBarSeries::hovered, this, [points, granularity](bool status, int index, QBarSet*) {
        if (!status || index < 0 || index >= points.size()) {
            QToolTip::hideText();
            return;
        }
        const CashflowPoint& point = points.at(index);
        QToolTip::showText(QCursor::pos(), QStringLiteral("%1\nIn %2\nOut %3\nNet %4")
                                               .arg(cashflowDomainLabel(point.date, granularity),
                                                    cashflowTooltipMoney(point.revenue.toDouble()),
                                                    cashflowTooltipMoney(point.expense.toDouble()),
                                                    cashflowTooltipMoney(point.net.toDouble())));
    });

    auto* view = new RatioChartView(chart_, bars, cashflowBarWidth(count), count);
    view->setObjectName(QStringLiteral("finance_cashflow_chart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setStyleSheet(QStringLiteral("background: transparent;"));
    view->setFrameShape(QFrame::NoFrame);
    return view;
}
