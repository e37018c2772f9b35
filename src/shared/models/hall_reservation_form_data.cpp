/*
 * Writes the booking form's body as JSON. The dates go out as the text already held, so whoever
 * fills the form must supply them in the expected format.
 */
#include "shared/models/hall_reservation_form_data.h"

#include "shared/json_record.h"

QJsonObject HallReservationFormData::toJson() const {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("start"), start},
        {QStringLiteral("end"), end},
        {QStringLiteral("guest_id"), guestId},
        {QStringLiteral("halls"), json::integerListJson(halls)},
        {QStringLiteral("cash_total"), cashTotal.toJsonNumber()},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("invoice_narration"), invoiceNarration},
    };
}
