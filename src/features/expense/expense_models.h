#pragma once

#include "core/money.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

// One expense as the backend stores it: what was spent, on which category, when, how it was paid and,
// optionally, to which vendor.
class Expense {
public:
    std::optional<qint64> id;  // none for an expense not saved yet
    std::optional<qint64> vendor;
    std::optional<QString> vendorName;  // reported by the backend, never sent
    qint64 category = 0;                // a code of the configuration's expense categories
    Money amount;
    QDate date;
    qint64 paymentMode = 1;  // a code of the configuration's payment modes
    std::optional<QString> notes;

    // Fails with a JsonReadError naming the key; "recorded_by" and "created" are checked but not kept.
    static Expense fromJson(const QJsonObject& object);
    // The body of a create or update: the amount as its two-decimal text (a currency's own three where it has
    // them), the date as "yyyy-MM-dd".
    QJsonObject toJson() const;
    // "Expense (12.5)".
    QString toString() const;
};
