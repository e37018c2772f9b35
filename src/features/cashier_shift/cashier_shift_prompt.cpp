/*
 * Turns what staff type and pick on the cash-drawer screens into values the rest of the program
 * can use: an exact amount, a shift label, a report file name, a yes or no on a date range. The
 * functions keep no state and touch no screen; a refusal comes back as an empty optional, and its
 * wording is left to the caller.
 */
#include "features/cashier_shift/cashier_shift_prompt.h"

#include "core/utilities.h"
#include "shared/file_export_native.h"
#include "shared/validators.h"

#include <QRegularExpression>

std::optional<Money> readTypedAmount(const QString& text, TypedAmountRule rule) {
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    if (trimmed.contains(QLatin1Char(','))) {
        // Only a lone decimal comma reads: with a point or a second comma the text could mean more than one
        // amount.
        if (!rule.decimalComma || trimmed.count(QLatin1Char(',')) > 1 || trimmed.contains(QLatin1Char('.'))) {
            return std::nullopt;
        }
        // With the decimal comma allowed, "12,50" becomes "12.50" here, so the parser below sees
        // only the point form.
        trimmed.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    const std::optional<Money> amount = Validators::moneyOf(trimmed);
    if (!amount || amount->decimalPlaces() > rule.decimals) {
        return std::nullopt;
    }
    return amount;
}

std::optional<QString> chooseShiftLabel(const QList<QString>& labels, const QString& suggested) {
    if (labels.contains(suggested)) {
        return suggested;
    }
    if (!labels.isEmpty()) {
        return labels.first();
    }
    return std::nullopt;
}

// The check runs against the growing list, so a label that occurs twice in more is added once;
// held is a copy, and the caller gets the merged list only through the result.
QList<QString> mergeShiftLabels(QList<QString> held, const QList<QString>& more) {
    for (const QString& label : more) {
        if (!held.contains(label)) {
            held.append(label);
        }
    }
    return held;
}

QString shiftReportSlug(const QString& label) {
    if (label.isEmpty()) {
        return QStringLiteral("shift");
    }
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"));
    // The label is not trimmed: " Late  Desk" gives "-late-desk".
    return label.toLower().replace(whiteSpace, QStringLiteral("-"));
}

QString shiftReportFileName(const QString& label, const QDate& date) {
    // A label may hold "/" or other characters no file name can: the name is one path component.
    return safeFileName(QStringLiteral("dovrel-shift-report-%1-%2.pdf")
                            .arg(shiftReportSlug(label), pythonDateFmt.format(date)));
}

bool shiftRangeTooWide(const QDate& start, const QDate& end) {
    // The limit itself passes: 120 days apart is accepted, 121 is not.
    return calendarDaysBetween(start, end) > kShiftHistoryMaxDays;
}
