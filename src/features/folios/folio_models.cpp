/*
 * Converts booking, folio, booking session and nightly rate records between JSON objects and
 * structs. A full booking is put together in layers: the shared part is read and written by
 * readCommon and writeCommon, then RoomReservationRead adds its folio, while guest, session and
 * folio each convert themselves. Fields that may be missing become empty optionals or a default on
 * reading, and the optional ones go out as an explicit null, so their keys are still present. The
 * written shape is not a copy of the one read: some values change form on the way, as noted at the
 * fields concerned.
 */
#include "features/folios/folio_models.h"

#include "features/folios/folio_json.h"
#include "shared/json_record.h"

#include <QJsonArray>

#include <cmath>

using namespace folio_json;

namespace {

// The first element of a non-empty "booking_sessions" array is the booking's session; any other value means
// none. A first element that is not an object is a broken answer.
std::optional<BookingEngineSession> sessionFromBookingSessions(const QJsonObject& json) {
    const QJsonValue value = json.value("booking_sessions");
    // A missing key gives an undefined value, which is not an array either, so missing, null and
    // [] all end here as no session.
    if (!value.isArray() || value.toArray().isEmpty()) {
        return std::nullopt;
    }
    const QJsonObject first = json::asObject(value.toArray().first(), "booking_sessions[0]");
    // Only the first element counts: with two sessions in the array the second is dropped without
    // being looked at.
    return json::readNested(first, "booking_sessions[0]", &BookingEngineSession::fromJson);
}

QJsonValue optionalIntValue(const std::optional<int>& value) {
    // Tests for presence and not for the number, so a stored 0 goes out as 0 and only an empty
    // optional as null.
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

}  // namespace

// Each field goes through a required reader, so a session has no optional parts: reservation and
// folio must both carry an id, unlike the optional ids of FolioEssential.
BookingEngineSession BookingEngineSession::fromJson(const QJsonObject& json) {
    BookingEngineSession session;
    session.id = readId(json, "id");
    session.created = readMoment(json, "created");
    session.reference = json::requireString(json, "reference");
    session.token = json::requireString(json, "token");
    session.step = readInt(json, "step");
    session.expiresAt = readMoment(json, "expires_at");
    session.roomType = readId(json, "room_type");
    session.checkIn = readMoment(json, "check_in");
    session.checkOut = readMoment(json, "check_out");
    session.adults = readInt(json, "adults");
    session.children = readInt(json, "children");
    session.guestName = json::requireString(json, "guest_name");
    session.guestEmail = json::requireString(json, "guest_email");
    session.calculatedTotalPrice = json::requireDecimal(json, "calculated_total_price");
    session.advanceDeposit = json::requireDecimal(json, "advance_deposit");
    session.reservation = readId(json, "reservation");
    session.folio = readId(json, "folio");
    session.ipAddress = json::requireString(json, "ip_address");
    session.userAgent = json::requireString(json, "user_agent");
    return session;
}

QJsonObject BookingEngineSession::toJson() const {
    return QJsonObject{{"id", id},
                       {"created", momentValue(created)},
                       {"reference", reference},
                       {"token", token},
                       {"step", step},
                       {"expires_at", momentValue(expiresAt)},
                       {"room_type", roomType},
                       {"check_in", momentValue(checkIn)},
                       {"check_out", momentValue(checkOut)},
                       {"adults", adults},
                       {"children", children},
                       {"guest_name", guestName},
                       {"guest_email", guestEmail},
                       {"calculated_total_price", calculatedTotalPrice},
                       {"advance_deposit", advanceDeposit},
                       {"reservation", reservation},
                       {"folio", folio},
                       {"ip_address", ipAddress},
                       {"user_agent", userAgent}};
}

FolioEssential FolioEssential::fromJson(const QJsonObject& json) {
    FolioEssential folio;
    folio.id = readId(json, "id");
    folio.displayId = readId(json, "display_id");
    folio.invoiceByHour = json::requireBool(json, "invoice_by_hour");
    folio.mergedInvoice = json::requireBool(json, "merged_invoice");
    folio.colorCode = readInt(json, "color_code");
    // A folio without an ota holds an empty text here, so toJson sends a text for it, while the
    // missing ids below stay empty and go out as null.
    folio.ota = json::optionalString(json, "ota").value_or(QString());
    folio.notes = json::requireString(json, "notes");
    folio.priceIncludingTax = json::requireBool(json, "price_including_tax");
    folio.invoiceRoomFolio = readOptionalId(json, "invoice_room_folio");
    folio.invoiceFoodFolio = readOptionalId(json, "invoice_food_folio");
    folio.discount = json::requireDecimal(json, "discount");
    folio.discountFood = json::requireDecimal(json, "discount_food");
    folio.ratePlan = readOptionalId(json, "rate_plan");
    return folio;
}

QJsonObject FolioEssential::toJson() const {
    return QJsonObject{{"id", id},
                       {"display_id", displayId},
                       {"invoice_by_hour", invoiceByHour},
                       {"merged_invoice", mergedInvoice},
                       {"color_code", colorCode},
                       {"ota", ota},
                       {"notes", notes},
                       {"price_including_tax", priceIncludingTax},
                       {"invoice_room_folio", idValue(invoiceRoomFolio)},
                       {"invoice_food_folio", idValue(invoiceFoodFolio)},
                       {"discount", discount},
                       {"discount_food", discountFood},
                       {"rate_plan", idValue(ratePlan)}};
}

// Fills the fields shared by booking records and leaves the folio to the caller, since its form
// differs between records. Each field is assigned on every call, including the empty optionals, so
// nothing is left over from earlier contents.
void RoomReservationCommon::readCommon(const QJsonObject& json) {
    id = readId(json, "id");
    created = readMoment(json, "created");
    room = readOptionalId(json, "room");
    roomType = readId(json, "room_type");
    // The check-in and check-out stamps may be missing, while start and end are required. For
    // status codes outside BookingStatus the booking's progress is told from these two stamps, so
    // an empty one must stay empty and not get a default date.
    checkin = readOptionalMoment(json, "checkin");
    checkout = readOptionalMoment(json, "checkout");
    start = readMoment(json, "start");
    end = readMoment(json, "end");
    mealPlan = readInt(json, "meal_plan");
    statusRoom = readInt(json, "status_room");
    statusFood = readInt(json, "status_food");
    adults = readInt(json, "adults");
    children = readInt(json, "children");
    notes = json::requireString(json, "notes");
    kitchenNotes = json::requireString(json, "kitchen_notes");
    // A missing flag counts as false and is written back as an explicit false.
    skipDailyService = json::optionalBool(json, "skip_daily_service").value_or(false);
    const std::optional<qint64> board = json::optionalTruncatedInt(json, "board_status");
    // Narrowed by hand because the helper returns 64 bits; an empty value stays apart from status
    // 0.
    boardStatus = board ? std::optional<int>(static_cast<int>(*board)) : std::nullopt;
    guest = json::requireRecord(json, "guest", &Guest::fromJson);
    tags = json::requireTruncatedIntList(json, "tags");
    bookingSession = sessionFromBookingSessions(json);
}

// Adds the shared keys to the caller's object, so the caller can put its own keys beside them, as
// RoomReservationRead does with "folio". A QJsonObject keeps its keys sorted, so the order of
// these inserts has no effect on the output.
void RoomReservationCommon::writeCommon(QJsonObject& json) const {
    json.insert("id", id);
    json.insert("created", momentValue(created));
    json.insert("room", idValue(room));
    json.insert("room_type", roomType);
    json.insert("checkin", momentValue(checkin));
    json.insert("checkout", momentValue(checkout));
    json.insert("start", momentValue(start));
    json.insert("end", momentValue(end));
    json.insert("meal_plan", mealPlan);
    json.insert("status_room", statusRoom);
    json.insert("status_food", statusFood);
    json.insert("adults", adults);
    json.insert("children", children);
    json.insert("notes", notes);
    json.insert("kitchen_notes", kitchenNotes);
    json.insert("skip_daily_service", skipDailyService);
    json.insert("board_status", optionalIntValue(boardStatus));
    json.insert("guest", guest.toJson());
    json.insert("tags", idArray(tags));
    // The session goes out as a single object or null, without an array around it.
    json.insert("booking_sessions", bookingSession ? QJsonValue(bookingSession->toJson()) : QJsonValue::Null);
}

RoomReservationRead RoomReservationRead::fromJson(const QJsonObject& json) {
    RoomReservationRead booking;
    booking.readCommon(json);
    // The folio is a required nested record here, whereas a history booking carries just its id.
    booking.folio = json::requireRecord(json, "folio", &FolioEssential::fromJson);
    return booking;
}

QJsonObject RoomReservationRead::toJson() const {
    QJsonObject json;
    writeCommon(json);
    json.insert("folio", folio.toJson());
    return json;
}

BookingHistoryRoomReservation BookingHistoryRoomReservation::fromJson(const QJsonObject& json) {
    BookingHistoryRoomReservation booking;
    booking.id = readId(json, "id");
    // Start and end stay plain texts and are not parsed as moments, so toJson returns them exactly
    // as they came, with no shift to UTC and no added milliseconds.
    booking.start = json::requireString(json, "start");
    booking.end = json::requireString(json, "end");
    booking.roomType = readId(json, "room_type");
    booking.folio = readId(json, "folio");
    booking.room = readOptionalId(json, "room");
    return booking;
}

QJsonObject BookingHistoryRoomReservation::toJson() const {
    return QJsonObject{{"id", id},       {"start", start},       {"end", end}, {"room_type", roomType},
                       {"folio", folio}, {"room", idValue(room)}};
}

NightlyRateRead NightlyRateRead::fromJson(const QJsonObject& json) {
    NightlyRateRead rate;
    rate.date = readMoment(json, "date");
    rate.calculatedPrice = json::requireDecimal(json, "calculated_price");
    // An override that is not a number counts as none; only a text or null is accepted here.
    if (const std::optional<QString> text = json::optionalString(json, "manual_override")) {
        bool ok = false;
        // Spaces around the number are allowed and the decimal sign is a point whatever the system
        // language: " 120.50 " gives 120.5, while "120,50" and an empty text fail and leave no
        // override. "0" is a real override of zero.
        const double value = text->trimmed().toDouble(&ok);
        if (ok && std::isfinite(value)) {
            rate.manualOverride = value;
        }
    }
    return rate;
}

QJsonObject NightlyRateRead::toJson() const {
    // Only the calendar day is sent, taken in the moment's own time: local for a date read without
    // a zone, UTC for one read with a zone.
    return QJsonObject{{"date", date.date().toString("yyyy-MM-dd")},
                       {"calculated_price", QString::number(calculatedPrice, 'f', 2)},
                       {"manual_override", manualOverride ? QJsonValue(*manualOverride) : QJsonValue::Null}};
}
