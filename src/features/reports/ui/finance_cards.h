#pragma once

#include "features/reports/finance_data.h"
#include "features/reports/finance_figures.h"

#include <QFrame>
#include <QLabel>
#include <QString>
#include <QWidget>

struct UserConfig;

// The cards of the finance overview. They hold no state: the page builds them anew from its FinanceData,
// the configuration and the window width.

// The colour of a "#RRGGBB" text, opaque.
QColor financeHexColor(const QString& text);

// A card heading: the text in capitals, small and bold, in the secondary colour.
QLabel* financeCardTitle(const QString& text);

// A box on the surface colour with a faint outline and rounded corners.
class FinanceSectionCard : public QFrame {
    Q_OBJECT
public:
    explicit FinanceSectionCard(QWidget* child, QWidget* parent = nullptr);
};

// The net result in large figures, a line that puts it in words, the tax share, and the two money pills.
class FinanceHeroCard : public QWidget {
    Q_OBJECT
public:
    FinanceHeroCard(const FinanceData& data, const QString& country, QWidget* parent = nullptr);
};

// A tinted box with an arrow, a label in capitals and an amount.
class FinanceMoneyPill : public QFrame {
    Q_OBJECT
public:
    FinanceMoneyPill(const QString& label, Money amount, const QString& country, const QString& color,
                     bool upward, QWidget* parent = nullptr);
};

// A donut of slices with the total in its hole and a legend row per slice; shares are of the card's total.
class FinanceDonutCard : public FinanceSectionCard {
    Q_OBJECT
public:
    FinanceDonutCard(const QString& title, Money total, const QList<FinanceSlice>& slices,
                     const QString& country, QWidget* parent = nullptr);
};

// Money in, out and net by payment mode.
class FinanceCashPositionCard : public QWidget {
    Q_OBJECT
public:
    FinanceCashPositionCard(const FinanceData& data, const UserConfig& config, const QString& country,
                            QWidget* parent = nullptr);
};

// Unsettled bills, advances held, money received and tax collected as four chips, two, three or four a row.
class FinanceToCollectStrip : public QWidget {
    Q_OBJECT
public:
    FinanceToCollectStrip(const FinanceData& data, const QString& country, int windowWidth,
                          QWidget* parent = nullptr);
};
