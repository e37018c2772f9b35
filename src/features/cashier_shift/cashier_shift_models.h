#pragma once

#include "core/money.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

// The cash drawer's records, read from the shift API. Amounts are lenient: a JSON number or a decimal text,
// and money that cannot be read is 0 (or absent where the amount is optional), never a failed read. Other
// required keys are strict.

// The sum of one payment mode. Mode 1 is cash; money_class says where the money went ("drawer",
// "electronic", or a value such as "not_collected").
struct ShiftModeTotal {
    qint64 mode = 0;
    QString label;
    QString moneyClass;
    Money received;
    Money paidOut;

    bool isCash() const { return moneyClass == QLatin1String("drawer"); }
    bool isElectronic() const { return moneyClass == QLatin1String("electronic"); }
    bool isCollected() const { return isCash() || isElectronic(); }

    static ShiftModeTotal fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// One staff member's turn at the drawer (a cash bag).
struct CashierShift {
    qint64 id = 0;
    QString label;
    std::optional<qint64> staffId;
    std::optional<QString> staffName;
    QDateTime openedAt;
    std::optional<QString> openedByEmail;
    Money openingFloat;
    std::optional<QDateTime> closedAt;
    std::optional<QString> closedByEmail;
    std::optional<QString> closedByName;
    std::optional<Money> declaredCash;
    std::optional<Money> closingFloat;
    std::optional<Money> variance;
    QString notes;
    QString handoverNotes;
    bool isOpen = false;
    QJsonObject snapshot;

    bool didNotBalance() const { return variance && !variance->isZero(); }

    static CashierShift fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// The running totals of one shift, all computed by the backend.
struct ShiftTotals {
    Money openingFloat;
    Money cashIn;
    Money cashOut;
    Money expectedCash;
    Money collected;
    Money notCollected;
    Money paidOutTotal;
    QList<ShiftModeTotal> byMode;
    QList<ShiftModeTotal> custodialByMode;
    Money custodialHeld;
    QMap<QString, qint64> counts;

    bool hasCustodial() const { return !custodialHeld.isZero() || !custodialByMode.isEmpty(); }
    // Money taken in other ways than cash, which is not in the drawer.
    QList<ShiftModeTotal> nonCashReceived() const;

    static ShiftTotals fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// The signed-in staff member's drawer: the open shift with its totals, or what opening one needs.
struct CurrentShift {
    std::optional<CashierShift> shift;
    std::optional<ShiftTotals> totals;
    Money suggestedOpeningFloat;
    bool requireOpenShift = false;
    QList<QString> shifts;
    QString suggestedLabel;

    static CurrentShift fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct ShiftDetail {
    CashierShift shift;
    std::optional<ShiftTotals> totals;

    static ShiftDetail fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// One transaction of a shift report.
struct ShiftLine {
    QDateTime at;
    QString kind;
    QString ref;
    qint64 mode = 0;
    QString modeLabel;
    QString moneyClass;
    QString staff;
    Money amount;
    QString direction;
    bool custodial = false;

    bool isMoneyOut() const { return direction == QLatin1String("out"); }
    bool isVoid() const { return kind == QLatin1String("void"); }

    static ShiftLine fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// One cash bag within a shift report.
struct ShiftReportBag {
    qint64 id = 0;
    std::optional<QString> staffName;
    QDateTime openedAt;
    std::optional<QDateTime> closedAt;
    bool isOpen = false;
    Money openingFloat;
    Money expectedCash;
    std::optional<Money> declaredCash;
    std::optional<Money> variance;

    static ShiftReportBag fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct ShiftStaffTotal {
    QString staff;
    Money collected;
    QList<ShiftModeTotal> byMode;
    QList<ShiftModeTotal> custodialByMode;

    Money custodialHeld() const;

    static ShiftStaffTotal fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// What one shift label collected on one business day, across all its bags.
struct ShiftReport {
    QString label;
    QDateTime date;
    QString state;
    qint64 bagCount = 0;
    qint64 openBagCount = 0;
    Money collected;
    Money notCollected;
    Money paidOut;
    QList<ShiftModeTotal> byMode;
    QList<ShiftModeTotal> custodialByMode;
    QList<ShiftStaffTotal> byStaff;
    QList<ShiftReportBag> bags;
    QList<ShiftLine> lines;
    QList<QString> availableLabels;
    bool staffSplitIncomplete = false;
    bool showsAllBags = true;

    bool isProvisional() const { return state == QLatin1String("provisional"); }
    Money custodialHeld() const;
    Money cashCollected() const;

    static ShiftReport fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// The shift API's reading of an amount: a JSON number or a decimal text (blanks around it ignored); none for
// anything else. Exposed for the tests of that rule.
std::optional<Money> shiftMoneyOrNull(const QJsonValue& value);
Money shiftMoney(const QJsonValue& value);
