#pragma once

#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The rules the open-shift prompt and the other cash-drawer screens share; the dialogs themselves live under
// ui/.

// How the cash dialogs read an amount as typed. The field keeps every character; what cannot be read exactly
// is refused at the submit, never cut or rounded into another amount.
struct TypedAmountRule {
    // The screens' language writes a decimal comma (de, es, fr, pt): one comma, with no point, is the decimal
    // point. Elsewhere a comma is refused, so "1,234" is never read as 1.234.
    bool decimalComma = false;
    // The most decimals the amount's body carries: 2, or a currency's own three.
    int decimals = 2;
};

// The typed amount, trimmed, as money; none when it is not a number (an empty field included), has more
// decimals than the rule's, or holds a comma the rule does not read ("1.234,5", "1,2,3").
std::optional<Money> readTypedAmount(const QString& text, TypedAmountRule rule = {});

// The label chosen at first: the suggestion when it is listed, else the first label, else none.
std::optional<QString> chooseShiftLabel(const QList<QString>& labels, const QString& suggested);

// The labels held, in their order, followed by each label of more that is not held yet, in its order.
QList<QString> mergeShiftLabels(QList<QString> held, const QList<QString>& more);

// The label lower-cased with every run of white space replaced by one "-", or "shift" for an empty label.
QString shiftReportSlug(const QString& label);
// "dovrel-shift-report-<slug>-<yyyy-MM-dd>.pdf", reduced to one safe path component.
QString shiftReportFileName(const QString& label, const QDate& date);

// The longest range of the shift history: end minus start, in calendar days.
inline constexpr int kShiftHistoryMaxDays = 120;
bool shiftRangeTooWide(const QDate& start, const QDate& end);
