/*
 * Builds the JSON the scripted backend returns for the shift endpoints. The small builders nest:
 * current() embeds shift() and totals(), while totals() and report() list their payment modes
 * through mode(). Amounts come partly as decimal strings and partly as numbers, so code that reads
 * these answers has to take both forms. Each call returns a fresh object that a test may alter
 * before scripting it.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>

// Backend answers of the shift API, with only what a test changes given.
namespace shiftfx {

// Describes a bag that is still open: the closing time, declared cash and variance are present but
// null. A test that needs a closed bag overwrites those keys and is_open.
inline QJsonObject shift(qint64 id = 42, const QString& label = QStringLiteral("Morning")) {
    return {{"id", id},
            {"label", label},
            {"staff_id", 7},
            {"staff_name", "Ana"},
            {"opened_at", "2025-03-04T08:00:00"},
            {"opening_float", "100.00"},
            {"closed_at", QJsonValue()},
            {"declared_cash", QJsonValue()},
            {"variance", QJsonValue()},
            {"notes", ""},
            {"handover_notes", ""},
            {"is_open", true},
            {"snapshot", QJsonObject{}}};
}

inline QJsonObject mode(int code, const QString& label, const QString& moneyClass, QJsonValue received,
                        QJsonValue paidOut = 0) {
    return {{"mode", code},
            {"label", label},
            {"money_class", moneyClass},
            {"received", received},
            {"paid_out", paidOut}};
}

// The default figures agree with each other: 100 opening float plus 420 cash in minus 20 cash out
// gives 500 expected. The Cash mode repeats the 420 as a number where cash_in has it as a string.
// Passing another expected value changes that one field and leaves the rest.
inline QJsonObject totals(QJsonValue expected = "500.00") {
    return {{"opening_float", 100},
            {"cash_in", "420.00"},
            {"cash_out", 20},
            {"expected_cash", expected},
            {"by_mode", QJsonArray{mode(1, "Cash", "drawer", 420), mode(2, "Card", "electronic", 300)}},
            {"custodial_held", 0},
            {"counts", QJsonObject{{"payments", 3}}}};
}

// The label list, the suggested label and the suggested float are independent, so a test can
// suggest a label that the list does not hold.
inline QJsonObject current(bool withShift, QJsonArray labels = {"Morning", "Evening"},
                           const QString& suggested = QStringLiteral("Evening"),
                           QJsonValue suggestedFloat = 150) {
    QJsonObject answer{{"suggested_opening_float", suggestedFloat},
                       {"require_open_shift", true},
                       {"shifts", labels},
                       {"suggested_label", suggested}};
    // With no open shift both keys are left out altogether; they are not sent as null.
    if (withShift) {
        answer.insert("shift", shift());
        answer.insert("totals", totals());
    }
    return answer;
}

// The report's sums are fixed and do not follow the number of bags: with bags = 0 the bag list is
// empty and bag_count is 0, yet collected is still 730, the 430 of Cash plus the 300 of Card.
inline QJsonObject report(const QString& label = QStringLiteral("Night Shift"), int bags = 1) {
    QJsonArray bagList;
    // Ids count up from 10, so two bags get 10 and 11. Each is closed 5 short: 245 declared
    // against 250 expected.
    for (int i = 0; i < bags; ++i) {
        bagList.append(QJsonObject{{"id", 10 + i},
                                   {"staff_name", "Ana"},
                                   {"opened_at", "2025-03-04T22:00:00"},
                                   {"is_open", false},
                                   {"opening_float", 100},
                                   {"expected_cash", 250},
                                   {"declared_cash", 245},
                                   {"variance", -5}});
    }
    return {{"label", label},
            {"date", "2025-03-04"},
            {"state", "provisional"},
            {"bag_count", bags},
            {"open_bag_count", 0},
            {"collected", 730},
            {"paid_out", 20},
            {"by_mode", QJsonArray{mode(1, "Cash", "drawer", 430, 20), mode(2, "Card", "electronic", 300)}},
            {"custodial_by_mode", QJsonArray{mode(1, "Cash", "drawer", 100, 30)}},
            {"by_staff",
             QJsonArray{QJsonObject{{"staff", "Ana"}, {"collected", 730}, {"by_mode", QJsonArray{}}}}},
            {"bags", bagList},
            {"lines", QJsonArray{QJsonObject{{"at", "2025-03-04T22:30:00"},
                                             {"kind", "void"},
                                             {"ref", "Folio #9"},
                                             {"mode", 2},
                                             {"mode_label", "Card"},
                                             {"money_class", "electronic"},
                                             {"staff", "Ana"},
                                             {"amount", 75},
                                             {"direction", "out"}}}}};
}

}  // namespace shiftfx
