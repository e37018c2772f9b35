#pragma once

// What the charts module (dovrel_charts, opened on first use through lazyModuleSymbol) is handed to draw a
// chart. The client computes everything from its own rules and theme; the module only turns these values into
// Qt Charts objects. It calls nothing of the client's but the callbacks given here.

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Money in as bars above zero, money out as bars below, a zero line, and optionally the net as a line with
// dots.
struct CashflowChartSpec {
    QString objectName;
    // One per group of bars; they must differ from each other.
    QStringList categories;
    QList<double> moneyIn;
    // Negative: drawn below zero.
    QList<double> moneyOut;
    // Empty when the net line is not drawn.
    QList<double> net;
    bool netDots = false;
    QColor moneyInColor;
    QColor moneyOutColor;
    QColor netColor;
    QColor zeroLineColor;
    QColor gridColor;
    QColor axisLabelColor;
    QFont axisFont;
    double minY = 0;
    double maxY = 0;
    // The labels of the value axis and the values they stand at.
    QStringList yLabels;
    QList<double> yLabelValues;
    // The width of one bar in pixels.
    int barWidth = 0;
    // The tooltip of a hovered group; an empty text shows none.
    std::function<QString(int index)> tooltip;
};

struct DonutSliceSpec {
    QString label;
    double value = 0;
    QColor color;
};

// A ring of slices, 150 px high, on a transparent background.
struct DonutChartSpec {
    QList<DonutSliceSpec> slices;
    // The line between slices.
    QColor borderColor;
};

// The module's entry points, resolved by name.
using MakeCashflowChartFunction = QWidget* (*)(const CashflowChartSpec& spec);
using MakeDonutChartFunction = QWidget* (*)(const DonutChartSpec& spec);
inline constexpr char chartModuleName[] = "dovrel_charts";
inline constexpr char makeCashflowChartSymbol[] = "dovrelMakeCashflowChart";
inline constexpr char makeDonutChartSymbol[] = "dovrelMakeDonutChart";
