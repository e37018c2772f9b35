#pragma once

#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The rules the open-shift prompt and the other cash-drawer screens share; the dialogs themselves live under
// ui/.

// The longest start of the text that matches ^\d*\.?\d{0,2}: digits, at most one point, at most two digits
// after it. What an amount field keeps of what was typed or pasted.
QString keepAmountStart(const QString& text);

// The typed amount, trimmed, as money; none when it is not a number (an empty field included).
std::optional<Money> readTypedAmount(const QString& text);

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
