// The finance report's charts, in a module of their own so that only a client that shows them loads Qt Charts
// (and the OpenGL libraries it pulls in). Everything drawn comes from the values it is handed;
// nothing of the client is called.

#include "shared/ui/chart_module.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QFontMetrics>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QToolTip>

#include <algorithm>
#include <type_traits>

namespace {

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

// The axis labels, drawn whole: Qt's axes cut a label to the room they give it, which leaves "1…" of a date
// under a month of days and "..." of an amount on a narrow card. The day labels stand centred under their
// groups, a label wider than its slot reaching over its neighbours' slots (the label step leaves those empty)
// and staying inside the chart; the amounts stand right-aligned in the room left of the plot, level with
// their values.
class WholeAxisLabels : public QObject {
public:
    WholeAxisLabels(QChart* chart, QBarSeries* bars, const CashflowChartSpec& spec)
        : QObject(chart), chart_(chart), bars_(bars) {
        for (qsizetype j = 0; j < spec.categories.size(); ++j) {
            const QString text = spec.categories.at(j).trimmed();
            if (!text.isEmpty()) {
                days_.append(makeLabel(text, static_cast<double>(j), spec));
            }
        }
        for (qsizetype j = 0; j < std::min(spec.yLabels.size(), spec.yLabelValues.size()); ++j) {
            amounts_.append(makeLabel(spec.yLabels.at(j), spec.yLabelValues.at(j), spec));
        }
        connect(chart, &QChart::plotAreaChanged, this, &WholeAxisLabels::place);
        place();
    }

    // A label that would run into the one placed before it is left out: on a chart too narrow (or too low)
    // for all of them, every label shown stays readable.
    void place() {
        const QRectF plot = chart_->plotArea();
        const double right = chart_->size().width();
        double taken = -1e9;
        for (QGraphicsSimpleTextItem* label : days_) {
            const double centre = chart_->mapToPosition(QPointF(label->data(0).toDouble(), 0), bars_).x();
            const double width = label->boundingRect().width();
            const double left = std::clamp(centre - width / 2, 0.0, std::max(0.0, right - width));
            label->setPos(left, plot.bottom() + kGap);
            label->setVisible(left >= taken + kGap);
            if (label->isVisible()) {
                taken = left + width;
            }
        }
        // From the top down, so that the axis minimum gives way to a multiple of the interval just above it.
        taken = -1e9;
        for (auto it = amounts_.crbegin(); it != amounts_.crend(); ++it) {
            QGraphicsSimpleTextItem* label = *it;
            const double level = chart_->mapToPosition(QPointF(0, label->data(0).toDouble()), bars_).y();
            const QRectF box = label->boundingRect();
            const double top = level - box.height() / 2;
            label->setPos(std::max(0.0, plot.left() - kGap - box.width()), top);
            label->setVisible(top >= taken);
            if (label->isVisible()) {
                taken = top + box.height();
            }
        }
    }

    // Room under the plot for the day labels.
    static int bottomRoom(const QFont& font) { return kGap + QFontMetrics(font).height() + 2; }
    // Room left of the plot for the widest amount.
    static int leftRoom(const CashflowChartSpec& spec) {
        int widest = 0;
        for (const QString& text : spec.yLabels) {
            widest = std::max(widest, QFontMetrics(spec.axisFont).horizontalAdvance(text));
        }
        return widest + kGap + 2;
    }

private:
    QGraphicsSimpleTextItem* makeLabel(const QString& text, double value, const CashflowChartSpec& spec) {
        auto* label = new QGraphicsSimpleTextItem(text, chart_);
        label->setFont(spec.axisFont);
        label->setBrush(spec.axisLabelColor);
        label->setData(0, value);
        return label;
    }

    static constexpr int kGap = 4;
    QChart* chart_;
    QBarSeries* bars_;
    QList<QGraphicsSimpleTextItem*> days_;
    QList<QGraphicsSimpleTextItem*> amounts_;
};

void styleAxis(QAbstractAxis* axis, const CashflowChartSpec& spec) {
    axis->setLineVisible(false);
    axis->setLabelsFont(spec.axisFont);
    axis->setLabelsColor(spec.axisLabelColor);
}

}  // namespace

extern "C" Q_DECL_EXPORT QWidget* dovrelMakeCashflowChart(const CashflowChartSpec& spec) {
    const qsizetype count = spec.categories.size();
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(150);

    auto* moneyIn = new QBarSet(QStringLiteral("Money in"));
    auto* moneyOut = new QBarSet(QStringLiteral("Money out"));
    moneyIn->setColor(spec.moneyInColor);
    moneyOut->setColor(spec.moneyOutColor);
    moneyIn->setBorderColor(Qt::transparent);
    moneyOut->setBorderColor(Qt::transparent);
    moneyIn->append(spec.moneyIn);
    moneyOut->append(spec.moneyOut);
    auto* bars = new QBarSeries;
    bars->append(moneyIn);
    bars->append(moneyOut);
    chart->addSeries(bars);

    auto* xAxis = new QBarCategoryAxis;
    xAxis->setCategories(spec.categories);
    xAxis->setGridLineVisible(false);
    styleAxis(xAxis, spec);
    xAxis->setLabelsVisible(false);
    chart->setMargins(
        QMargins(WholeAxisLabels::leftRoom(spec), 4, 8, WholeAxisLabels::bottomRoom(spec.axisFont)));
    chart->addAxis(xAxis, Qt::AlignBottom);
    bars->attachAxis(xAxis);

    auto* yAxis = new QCategoryAxis;
    yAxis->setRange(spec.minY, spec.maxY);
    yAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (qsizetype j = 0; j < std::min(spec.yLabels.size(), spec.yLabelValues.size()); ++j) {
        yAxis->append(spec.yLabels.at(j), spec.yLabelValues.at(j));
    }
    yAxis->setGridLineColor(spec.gridColor);
    styleAxis(yAxis, spec);
    yAxis->setLabelsVisible(false);
    chart->addAxis(yAxis, Qt::AlignLeft);
    bars->attachAxis(yAxis);
    new WholeAxisLabels(chart, bars, spec);

    auto* zero = new QLineSeries;
    zero->setPen(QPen(spec.zeroLineColor, 1));
    zero->append(-0.5, 0);
    zero->append(static_cast<double>(count) - 0.5, 0);
    chart->addSeries(zero);
    zero->attachAxis(xAxis);
    zero->attachAxis(yAxis);

    if (!spec.net.isEmpty()) {
        auto* net = new QLineSeries;
        net->setPen(QPen(spec.netColor, 2.5));
        for (qsizetype j = 0; j < spec.net.size(); ++j) {
            net->append(static_cast<double>(j), spec.net.at(j));
        }
        chart->addSeries(net);
        net->attachAxis(xAxis);
        net->attachAxis(yAxis);
        if (spec.netDots) {
            auto* dots = new QScatterSeries;
            dots->setMarkerSize(5);
            dots->setColor(spec.netColor);
            dots->setBorderColor(spec.netColor);
            dots->append(net->points());
            chart->addSeries(dots);
            dots->attachAxis(xAxis);
            dots->attachAxis(yAxis);
        }
    }

    auto* view = new RatioChartView(chart, bars, spec.barWidth, count);
    QObject::connect(bars, &QBarSeries::hovered, view,
                     [tooltip = spec.tooltip](bool status, int index, QBarSet*) {
                         const QString text = status && tooltip ? tooltip(index) : QString();
                         if (text.isEmpty()) {
                             QToolTip::hideText();
                             return;
                         }
                         QToolTip::showText(QCursor::pos(), text);
                     });
    view->setObjectName(spec.objectName);
    view->setRenderHint(QPainter::Antialiasing);
    view->setStyleSheet(QStringLiteral("background: transparent;"));
    view->setFrameShape(QFrame::NoFrame);
    return view;
}

extern "C" Q_DECL_EXPORT QWidget* dovrelMakeDonutChart(const DonutChartSpec& spec) {
    auto* series = new QPieSeries;
    series->setHoleSize(0.6);
    series->setPieSize(1.0);
    for (const DonutSliceSpec& slice : spec.slices) {
        QPieSlice* section = series->append(slice.label, slice.value);
        section->setColor(slice.color);
        section->setBorderColor(spec.borderColor);
        section->setBorderWidth(2);
    }
    auto* chart = new QChart;
    chart->addSeries(series);
    chart->legend()->hide();
    chart->setBackgroundVisible(false);
    chart->setMargins(QMargins());
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(150);
    auto* view = new QChartView(chart);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFixedHeight(150);
    view->setStyleSheet(QStringLiteral("background: transparent;"));
    view->setFrameShape(QFrame::NoFrame);
    return view;
}

// The signatures the client resolves these by.
static_assert(std::is_same_v<decltype(&dovrelMakeCashflowChart), MakeCashflowChartFunction>);
static_assert(std::is_same_v<decltype(&dovrelMakeDonutChart), MakeDonutChartFunction>);
