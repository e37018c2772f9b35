/*
 * Builds the JSON that the tests' scripted backend answers with for halls, offline payments and
 * bookings. A booking nests a guest, its payments and its hall ids. Amounts are passed as text and
 * are not checked against each other, so a test that changes the paid sum has to pass the matching
 * due as well.
 */
#pragma once

#include "../guests/guest_fixtures.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>

// Backend answers of the event-space bookings.
namespace hallFixtures {

inline QJsonObject hall(int id, const QString& name, bool deleted = false) {
    return QJsonObject{{"id", id}, {"name", name}, {"deleted", deleted}};
}

inline QJsonObject payment(int id, const char* amount, const char* date = "2025-06-11T09:30:00.000Z") {
    return QJsonObject{{"id", id},
                       {"created", date},
                       {"date", date},
                       {"description", "Cash at the desk"},
                       {"amount", amount}};
}

// The guest id is 50 plus the booking id, so booking 1 belongs to guest 51, "Guest of 1". Start
// and end are written as local midnights without a zone offset.
inline QJsonObject booking(int id, const QDate& start, const QDate& end, QJsonArray halls,
                           const char* total = "500.00", const char* paid = "200.00",
                           const char* due = "300.00", QJsonArray payments = {}) {
    return QJsonObject{
        {"id", id},
        {"guest", guestFixtures::guest(50 + id, QStringLiteral("Guest of %1").arg(id))},
        {"start", QDateTime(start, QTime(0, 0)).toString(Qt::ISODate)},
        {"end", QDateTime(end, QTime(0, 0)).toString(Qt::ISODate)},
        {"advances", QJsonArray()},
        {"addons", QJsonArray()},
        {"cash_payments", payments},
        {"invoice_payment_status", QJsonObject{{"amount", "0.00"}, {"paid", "0.00"}, {"due", "0.00"}}},
        {"notes", ""},
        {"invoice_narration", ""},
        {"invoice", QJsonValue()},
        {"cash_total", total},
        {"cash_payment_sum", paid},
        {"cash_payment_due", due},
        {"status_room", 1},
        {"halls", halls}};
}

}  // namespace hallFixtures
