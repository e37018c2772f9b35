/*
 * Builds folio and booking records from backend JSON, writes them back, and answers a few
 * questions about a loaded folio. Where a record has a fromReader, its fromJson only wraps the
 * object and passes it on, so the field rules stand in one place. Both booking forms share
 * readCommon and writeCommon, then add their own part: the folio header, or the nightly rates and
 * kitchen orders. The whole folio reads its header from its own top level and then its nested
 * lists. The query methods at the end return copies and change nothing.
 */
#include "shared/models/folio_models.h"

#include "core/currency.h"
#include "core/utilities.h"
#include "shared/json_record.h"
#include "shared/models/folio_json.h"

#include <QJsonArray>

#include <cmath>

using namespace folio_json;

namespace {

// The first element of a non-empty "booking_sessions" array is the booking's session; any other value means
// none. A first element that is not an object is a broken answer.
std::optional<BookingEngineSession> sessionFromBookingSessions(const json::ObjectReader& json) {
    const json::Value value = json.value("booking_sessions");
    // The size test must come before at(0), which needs an element to return; an empty array is an
    // ordinary booking without a session.
    if (value.kind != json::ValueKind::array || value.array->size() == 0) {
        return std::nullopt;
    }
    const json::Value first = value.array->at(0);
    if (first.kind != json::ValueKind::object) {
        throw JsonReadError(QStringLiteral("booking_sessions[0]: expected an object"));
    }
    return json::readNestedRecord(*first.object, "booking_sessions[0]", &BookingEngineSession::fromReader);
}

}  // namespace

BookingEngineSession BookingEngineSession::fromJson(const QJsonObject& json) {
    return fromReader(json::QJsonObjectReader(json));
}

// No field is optional here, unlike in the records below: a session is read through helpers that
// require each key, with moments passing through the shared UTC rule.
BookingEngineSession BookingEngineSession::fromReader(const json::ObjectReader& json) {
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
    session.calculatedTotalPrice = json::requireMoney(json, "calculated_total_price");
    session.advanceDeposit = json::requireMoney(json, "advance_deposit");
    session.reservation = readId(json, "reservation");
    session.folio = readId(json, "folio");
    session.ipAddress = json::requireString(json, "ip_address");
    session.userAgent = json::requireString(json, "user_agent");
    return session;
}

// Mirrors fromReader key for key; a field added to one belongs in the other. Moments go out as
// texts with milliseconds, and both amounts as JSON numbers.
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
                       {"calculated_total_price", calculatedTotalPrice.toJsonNumber()},
                       {"advance_deposit", advanceDeposit.toJsonNumber()},
                       {"reservation", reservation},
                       {"folio", folio},
                       {"ip_address", ipAddress},
                       {"user_agent", userAgent}};
}

FolioEssential FolioEssential::fromJson(const QJsonObject& json) {
    return fromReader(json::QJsonObjectReader(json));
}

FolioEssential FolioEssential::fromReader(const json::ObjectReader& json) {
    FolioEssential folio;
    folio.id = readId(json, "id");
    folio.displayId = readId(json, "display_id");
    folio.invoiceByHour = json::requireBool(json, "invoice_by_hour");
    folio.mergedInvoice = json::requireBool(json, "merged_invoice");
    folio.colorCode = readInt(json, "color_code");
    // A null or absent value becomes an empty text, so code testing for a front-desk booking has
    // one case to check. toJson then writes "" rather than null.
    folio.ota = json::optionalString(json, "ota").value_or(QString());
    folio.notes = json::requireString(json, "notes");
    folio.priceIncludingTax = json::requireBool(json, "price_including_tax");
    // None means the folio has no such invoice, which must stay distinct from an id; toJson writes
    // it as null.
    folio.invoiceRoomFolio = readOptionalId(json, "invoice_room_folio");
    folio.invoiceFoodFolio = readOptionalId(json, "invoice_food_folio");
    // Both discounts are plain doubles, not Money, and are written back as they are.
    folio.discount = json::requireDecimalOrNumber(json, "discount");
    folio.discountFood = json::requireDecimalOrNumber(json, "discount_food");
    folio.ratePlan = readOptionalId(json, "rate_plan");
    return folio;
}

// The key order holds only while the result stays an OrderedJsonObject. The booking and folio
// writers below call toObject(), and a QJsonObject keeps its keys sorted instead.
OrderedJsonObject FolioEssential::toJson() const {
    return OrderedJsonObject{{"id", id},
                             {"display_id", displayId},
                             {"invoice_by_hour", invoiceByHour},
                             {"merged_invoice", mergedInvoice},
                             {"color_code", colorCode},
                             {"ota", ota},
                             {"notes", notes},
                             {"price_including_tax", priceIncludingTax},
                             {"invoice_room_folio", json::valueOrNull(invoiceRoomFolio)},
                             {"invoice_food_folio", json::valueOrNull(invoiceFoodFolio)},
                             {"discount", discount},
                             {"discount_food", discountFood},
                             {"rate_plan", json::valueOrNull(ratePlan)}};
}

// Fills the shared members in place. It is called on a freshly made derived record, which then
// reads its own keys from the same object.
void RoomReservationCommon::readCommon(const json::ObjectReader& json) {
    id = readId(json, "id");
    created = readMoment(json, "created");
    // The room may be none while the room type is required: an unassigned booking still has a
    // type.
    room = readOptionalId(json, "room");
    roomType = readId(json, "room_type");
    // These are the stamps of what has happened, so either may be none; start and end below are
    // the booked stay and are required.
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
    // An absent flag counts as false, so daily service is not skipped unless the backend says so.
    skipDailyService = json::optionalBool(json, "skip_daily_service").value_or(false);
    // Read as a 64-bit optional and narrowed only when present, which keeps "no board status"
    // apart from status 0.
    const std::optional<qint64> board = json::optionalTruncatedInt(json, "board_status");
    boardStatus = board ? std::optional<int>(static_cast<int>(*board)) : std::nullopt;
    guest = json::requireRecord(json, "guest", &Guest::fromReader);
    tags = json::requireTruncatedIntList(json, "tags");
    bookingSession = sessionFromBookingSessions(json);
}

// Adds to the caller's object instead of returning one, so a derived writer can go on inserting.
// QJsonObject::insert replaces an existing key, so a derived key must not reuse a name written
// here.
void RoomReservationCommon::writeCommon(QJsonObject& json) const {
    json.insert("id", id);
    json.insert("created", momentValue(created));
    json.insert("room", json::valueOrNull(room));
    json.insert("room_type", roomType);
    // A stamp that is not set goes out as null, not as a missing key.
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
    json.insert("board_status", json::valueOrNull(boardStatus));
    json.insert("guest", guest.toJson());
    json.insert("tags", json::integerListJson(tags));
    json.insert("booking_sessions", bookingSession ? QJsonValue(bookingSession->toJson()) : QJsonValue::Null);
}

RoomReservationRead RoomReservationRead::fromJson(const QJsonObject& json) {
    return fromReader(json::QJsonObjectReader(json));
}

RoomReservationRead RoomReservationRead::fromReader(const json::ObjectReader& json) {
    RoomReservationRead booking;
    // The booking's own keys and the "folio" object sit side by side in the same JSON, so both
    // reads take the same reader.
    booking.readCommon(json);
    booking.folio = json::requireRecord(json, "folio", &FolioEssential::fromReader);
    return booking;
}

QJsonObject RoomReservationRead::toJson() const {
    QJsonObject json;
    writeCommon(json);
    // The header is nested under "folio" here, whereas FolioDetailRead writes the same keys at its
    // top level.
    json.insert("folio", folio.toJson().toObject());
    return json;
}

BookingHistoryRoomReservation BookingHistoryRoomReservation::fromJson(const QJsonObject& json) {
    BookingHistoryRoomReservation booking;
    booking.id = readId(json, "id");
    // Read as plain text, not through readMoment, so no zone conversion touches the dates and
    // toJson returns the same characters.
    booking.start = json::requireString(json, "start");
    booking.end = json::requireString(json, "end");
    booking.roomType = readId(json, "room_type");
    booking.folio = readId(json, "folio");
    booking.room = readOptionalId(json, "room");
    return booking;
}

QJsonObject BookingHistoryRoomReservation::toJson() const {
    return QJsonObject{{"id", id},       {"start", start},
                       {"end", end},     {"room_type", roomType},
                       {"folio", folio}, {"room", json::valueOrNull(room)}};
}

NightlyRateRead NightlyRateRead::fromJson(const QJsonObject& json) {
    NightlyRateRead rate;
    rate.date = readMoment(json, "date");
    // The calculated price must come as a text, which is then parsed; unlike the override below,
    // it is not optional.
    rate.calculatedPrice = Money::fromJson(json::requireString(json, "calculated_price"), "calculated_price");
    // The override comes as a decimal text or a JSON number; anything that is not an amount counts as none
    // rather than failing the whole folio.
    const QJsonValue override = json.value("manual_override");
    // A null, a boolean or an absent key matches neither branch, so the override stays none and
    // the calculated price applies.
    if (override.isString()) {
        rate.manualOverride = Money::parse(override.toString());
    } else if (override.isDouble()) {
        rate.manualOverride = Money::fromDouble(override.toDouble());
    }
    return rate;
}

QJsonObject NightlyRateRead::toJson() const {
    // Only the calendar day goes out; the time of day held in the moment is dropped.
    return QJsonObject{{"date", pythonDateFmt.format(date.date())},
                       {"calculated_price", propertyAmountText(calculatedPrice)},
                       {"manual_override", manualOverride ? manualOverride->toJsonNumber() : QJsonValue()}};
}

RoomReservationInsideFolioDetail RoomReservationInsideFolioDetail::fromJson(const QJsonObject& json) {
    RoomReservationInsideFolioDetail booking;
    // The temporary reader lives until the end of this statement, which is long enough because
    // readCommon copies values into the record.
    booking.readCommon(json::QJsonObjectReader(json));
    // Both lists are required, so a booking without rates or orders is expected to carry empty
    // arrays.
    booking.priceGrid = json::requireRecordList(json, "price_grid", &NightlyRateRead::fromJson);
    booking.kitchenOrderTickets =
        json::requireRecordList(json, "kitchen_order_tickets", &KitchenOrderTicket::fromJson);
    return booking;
}

QJsonObject RoomReservationInsideFolioDetail::toJson() const {
    QJsonObject json;
    writeCommon(json);
    json.insert("price_grid", json::recordListJson(priceGrid));
    json.insert("kitchen_order_tickets", json::recordListJson(kitchenOrderTickets));
    return json;
}

FolioDetailRead FolioDetailRead::fromJson(const QJsonObject& json) {
    FolioDetailRead folio;
    // Assigns only the header part of the folio through its base class; the members added by
    // FolioDetailRead are filled in below. The header keys come from the same object, not from a
    // nested one.
    static_cast<FolioEssential&>(folio) = FolioEssential::fromJson(json);
    folio.reservations =
        json::requireRecordList(json, "reservations", &RoomReservationInsideFolioDetail::fromJson);
    folio.tags = json::requireTruncatedIntList(json, "tags");
    folio.leadGuest = json::requireRecord(json, "lead_guest", &Guest::fromJson);
    // This list alone may be left out. The test comes first because requireRecordList expects the
    // key; without it the deposits stay an empty list.
    if (json::optionalArray(json, "security_deposits")) {
        folio.securityDeposits =
            json::requireRecordList(json, "security_deposits", &SecurityDeposit::fromJson);
    }
    return folio;
}

QJsonObject FolioDetailRead::toJson() const {
    // The base class must be named: a bare toJson() would call this method again without end.
    QJsonObject json = FolioEssential::toJson().toObject();
    json.insert("reservations", json::recordListJson(reservations));
    json.insert("tags", json::integerListJson(tags));
    json.insert("lead_guest", leadGuest.toJson());
    // Written even when empty, so the key is present in the output though reading does not demand
    // it.
    json.insert("security_deposits", json::recordListJson(securityDeposits));
    return json;
}

QList<SecurityDeposit> FolioDetailRead::heldSecurityDeposits() const {
    QList<SecurityDeposit> held;
    for (const SecurityDeposit& deposit : securityDeposits) {
        // The deposit itself decides whether it is held; the result keeps the folio's order and is
        // empty when none is.
        if (deposit.isHeld()) {
            held.append(deposit);
        }
    }
    return held;
}

std::pair<int, int> FolioDetailRead::totalAdultsAndChildren() const {
    std::pair<int, int> total{0, 0};
    // Bookings with 2 adults and 1 child and with 1 adult and 0 children give (3, 1); a folio
    // without bookings gives (0, 0). Filter the list first if cancelled bookings should not count.
    for (const RoomReservationInsideFolioDetail& booking : reservations) {
        total.first += booking.adults;
        total.second += booking.children;
    }
    return total;
}

std::optional<RoomReservationRead> FolioDetailRead::toRoomReservationRead(qint64 bookingId) const {
    for (const RoomReservationInsideFolioDetail& booking : reservations) {
        if (booking.id == bookingId) {
            RoomReservationRead listed;
            // Copies just the shared members, since the listed form has no place for nightly rates
            // or kitchen orders.
            static_cast<RoomReservationCommon&>(listed) = booking;
            // Takes the header out of this folio in the same way. The result is a separate copy,
            // so later changes to the folio do not reach it.
            listed.folio = static_cast<const FolioEssential&>(*this);
            return listed;
        }
    }
    return std::nullopt;
}
