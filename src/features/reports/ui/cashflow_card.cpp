/*
 * Lays out the cashflow card: a title, a subtitle, a colour legend and a chart that fills the
 * rest. The constructor settles the granularity from the length of the trend and buckets the days
 * once, and the subtitle, axis labels and tooltip then all follow those two members. buildChart
 * copies the points into a plain spec and passes it to a maker function looked up in the chart
 * module at run time. With no points, or no maker, a text label takes the chart's place.
 */
#include "features/reports/ui/cashflow_card.h"

#include "app_localizations.h"
#include "features/reports/finance_figures.h"
#include "features/reports/ui/finance_cards.h"
#include "shared/ui/chart_module.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/lazy_module.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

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
    // A pixel size replaces the size the theme font came with, while its family and weight stay.
    font.setPixelSize(9);
    return font;
}

// Daily points leave the switch for the shared return, because a day needs no word about totals.
// There is no default label, so a compiler that checks enum switches can point out a newly added
// granularity.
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

}  // namespace

// Members are initialised in the order the class declares them. granularity_ has to stay declared
// before points_, or the bucketing would read it before it is set.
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
    // The stretch of 1 gives the chart all the spare height; the rows above it keep their own.
    column->addWidget(buildChart(), 1);
}

QWidget* CashflowCard::buildChart() {
    // This return comes before the scale and label step are worked out, so those helpers are not
    // called for an empty list.
    if (points_.isEmpty()) {
        // Money moved but the backend sent no days: a short text rather than an empty frame.
        auto* note = new QLabel(AppLocalizations::of(this).reportNoDailyFigures());
        note->setObjectName(QStringLiteral("finance_cashflow_empty"));
        note->setAlignment(Qt::AlignCenter);
        note->setMinimumHeight(120);
        note->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
        return note;
    }
    const qsizetype count = points_.size();
    const CashflowScale scale = cashflowScale(points_);
    const int labelStep = cashflowLabelStep(count);

    CashflowChartSpec spec;
    spec.objectName = QStringLiteral("finance_cashflow_chart");
    for (qsizetype j = 0; j < count; ++j) {
        spec.moneyIn.append(points_.at(j).revenue.toDouble());
        // Expenses are negated so that their bars hang below zero: an expense of 200 is plotted at
        // -200.
        spec.moneyOut.append(-points_.at(j).expense.toDouble());
        // Categories must differ; the unlabelled ones are told apart by their count of blanks.
        spec.categories.append(j % labelStep == 0 ? cashflowDomainLabel(points_.at(j).date, granularity_)
                                                  : QString(static_cast<int>(j + 1), QLatin1Char(' ')));
    }
    spec.moneyInColor = financeHexColor(QString::fromLatin1(finance_colors::moneyIn));
    spec.moneyOutColor = financeHexColor(QString::fromLatin1(finance_colors::moneyOut));
    spec.minY = scale.minY;
    spec.maxY = scale.maxY;
    // The two lists run in parallel, the text at one index belonging to the value at the same
    // index, so append to both or neither.
    for (double value : cashflowAxisLabelValues(scale)) {
        spec.yLabels.append(cashflowCompactAxis(value));
        spec.yLabelValues.append(value);
    }
    spec.gridColor = gridColor;
    spec.axisLabelColor = axisLabelColor;
    spec.axisFont = axisFont();
    spec.zeroLineColor = themeColor(ColorRole::outline);
    spec.zeroLineColor.setAlphaF(0.6);
    // When the line is not shown, the net list stays empty and the colour and dots keep the spec's
    // defaults.
    if (cashflowShowsNetLine(count)) {
        spec.netColor = financeHexColor(QString::fromLatin1(finance_colors::net));
        for (qsizetype j = 0; j < count; ++j) {
            spec.net.append(points_.at(j).net.toDouble());
        }
        spec.netDots = cashflowShowsNetDots(count);
    }
    spec.barWidth = cashflowBarWidth(count);
    // The lambda holds its own copies, so it stays valid even if the chart asks for a tooltip
    // without this card. It reads the points rather than the spec, which is why the expense
    // appears here without the minus sign.
    spec.tooltip = [points = points_, granularity = granularity_](int index) -> QString {
        if (index < 0 || index >= points.size()) {
            return QString();
        }
        const CashflowPoint& point = points.at(index);
        return QStringLiteral("%1\nIn %2\nOut %3\nNet %4")
            .arg(cashflowDomainLabel(point.date, granularity), cashflowTooltipMoney(point.revenue.toDouble()),
                 cashflowTooltipMoney(point.expense.toDouble()), cashflowTooltipMoney(point.net.toDouble()));
    };
    // The maker is null when the lookup finds nothing, so it is tested before the call.
    const auto make = lazyModuleFunction<MakeCashflowChartFunction>(chartModuleName, makeCashflowChartSymbol);
    return make ? make(spec) : chartUnavailableNote(160);
}
