/*
 * Maps a hall booking to and from JSON and reduces it to the body of the edit form. Nested records
 * go through the converters of their own types, so a change in one of those changes the JSON of
 * the booking too. The form body keeps only the guest's id and the calendar dates, and carries no
 * payments, extras or status.
 */
#include "shared/models/hall_reservation.h"

#include "shared/json_record.h"

HallReservation HallReservation::fromJson(const QJsonObject& object) {
    HallReservation booking;
    booking.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    // Guest::fromJson has a single signature, so its address can be passed directly; the
    // overloaded Guest::fromReader would need a lambda or a cast.
    booking.guest = json::requireRecord(object, QStringLiteral("guest"), &Guest::fromJson);
    booking.start = json::requireDateTime(object, QStringLiteral("start"));
    booking.end = json::requireDateTime(object, QStringLiteral("end"));
    booking.advances = json::requireRecordList(object, QStringLiteral("advances"), &AdvancePayment::fromJson);
    booking.addons = json::requireRecordList(object, QStringLiteral("addons"), &AddOn::fromJson);
    booking.cashPayments =
        json::requireRecordList(object, QStringLiteral("cash_payments"), &CashPayment::fromJson);
    booking.invoicePaymentStatus =
        json::requireRecord(object, QStringLiteral("invoice_payment_status"), &PaymentStatus::fromJson);
    booking.notes = json::requireString(object, QStringLiteral("notes"));
    booking.invoiceNarration = json::requireString(object, QStringLiteral("invoice_narration"));
    booking.invoice = json::optionalTruncatedInt(object, QStringLiteral("invoice"));
    // The three cash amounts are read independently. The due amount is not worked out from the
    // other two, so changing one in memory leaves the others as they were.
    booking.cashTotal = json::requireMoney(object, QStringLiteral("cash_total"));
    booking.cashPaymentSum = json::requireMoney(object, QStringLiteral("cash_payment_sum"));
    booking.cashPaymentDue = json::requireMoney(object, QStringLiteral("cash_payment_due"));
    booking.statusRoom = json::requireTruncatedInt(object, QStringLiteral("status_room"));
    booking.halls = json::requireTruncatedIntList(object, QStringLiteral("halls"));
    return booking;
}

// The guest is written without its document flags, because Guest::toJson omits them.
QJsonObject HallReservation::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("guest"), guest.toJson()},
        {QStringLiteral("start"), json::dateTimeText(start)},
        {QStringLiteral("end"), json::dateTimeText(end)},
        {QStringLiteral("advances"), json::recordListJson(advances)},
        {QStringLiteral("addons"), json::recordListJson(addons)},
        {QStringLiteral("cash_payments"), json::recordListJson(cashPayments)},
        {QStringLiteral("invoice_payment_status"), invoicePaymentStatus.toJson()},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("invoice_narration"), invoiceNarration},
        {QStringLiteral("invoice"), json::valueOrNull(invoice)},
        {QStringLiteral("cash_total"), cashTotal.toJsonNumber()},
        {QStringLiteral("cash_payment_sum"), cashPaymentSum.toJsonNumber()},
        {QStringLiteral("cash_payment_due"), cashPaymentDue.toJsonNumber()},
        {QStringLiteral("status_room"), statusRoom},
        {QStringLiteral("halls"), json::integerListJson(halls)},
    };
}

HallReservationFormData HallReservation::toFormData() const {
    HallReservationFormData form;
    form.id = id;
    // The date is taken without a shift to local time, unlike Guest::dobDisplay. A start held as
    // 2024-03-10 23:30 UTC gives "2024-03-10" on every machine, where a shift to UTC+1 would give
    // the 11th. An invalid date-time would give an empty string.
    form.start = start.date().toString(Qt::ISODate);
    form.end = end.date().toString(Qt::ISODate);
    form.guestId = guest.id;
    form.halls = halls;
    form.cashTotal = cashTotal;
    form.notes = notes;
    form.invoiceNarration = invoiceNarration;
    return form;
}
