/*
 * Checks the booking records in both directions: which JSON each accepts, which defaults fill the
 * gaps, and what toJson writes. A test takes a complete fixture, removes or replaces keys on a
 * copy and reads the result, expecting either field values or a JsonReadError. Reading and writing
 * are not mirror images: amounts that arrive as text may leave as numbers, and a list of sessions
 * leaves as a single object. The nightly rate and the history entry follow rules of their own,
 * checked at the end.
 */
#include "shared/models/folio_models.h"
#include "folio_fixtures.h"
#include "record_checks.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;

TEST(RoomReservationReadTest, ReadsACompleteBooking) {
    const RoomReservationRead booking = RoomReservationRead::fromJson(reservationJson());
    EXPECT_EQ(booking.id, 42);
    EXPECT_EQ(booking.room, 12);
    // The text has no zone, so it is compared with a local time; created below ends in Z and must
    // stay in UTC.
    EXPECT_EQ(booking.checkin, QDateTime(QDate(2025, 3, 1), QTime(14, 5)));
    EXPECT_FALSE(booking.checkout.has_value());
    EXPECT_EQ(booking.created.timeSpec(), Qt::UTC);
    EXPECT_EQ(booking.kitchenNotes, "no nuts");
    EXPECT_TRUE(booking.skipDailyService);
    EXPECT_EQ(booking.boardStatus, 30);
    EXPECT_EQ(booking.guest.id, 8);
    EXPECT_EQ(booking.tags, (QList<qint64>{5, 6}));
    ASSERT_TRUE(booking.bookingSession.has_value());
    EXPECT_EQ(booking.bookingSession->advanceDeposit, 150_money);
    EXPECT_EQ(booking.folio.id, 7);
    EXPECT_EQ(booking.folio.ota, "BDC");
    EXPECT_DOUBLE_EQ(booking.folio.discount, 10.5);
    EXPECT_FALSE(booking.folio.invoiceRoomFolio.has_value());
    EXPECT_EQ(booking.folio.invoiceFoodFolio, 55);
}

TEST(RoomReservationReadTest, OptionalKeysTakeTheirDefaults) {
    // Each call returns an edited copy, so the removals are nested and carried along in json.
    QJsonObject json = without(without(reservationJson(), "skip_daily_service"), "board_status");
    json = without(without(json, "room"), "checkin");
    json = withValue(json, "folio.ota", QJsonValue());
    const RoomReservationRead booking = RoomReservationRead::fromJson(json);
    EXPECT_FALSE(booking.skipDailyService);
    EXPECT_FALSE(booking.boardStatus.has_value());
    EXPECT_FALSE(booking.room.has_value());
    EXPECT_FALSE(booking.checkin.has_value());
    // A null source text reads as an empty one, so users of the field need not tell null from
    // empty.
    EXPECT_EQ(booking.folio.ota, "");
    // A flag that is null counts as false, the same as one that is absent.
    EXPECT_FALSE(
        RoomReservationRead::fromJson(withValue(reservationJson(), "skip_daily_service", QJsonValue()))
            .skipDailyService);
    EXPECT_EQ(FolioEssential::fromJson(without(folioHeaderJson(), "ota")).ota, "");
    // A whole number held as a double is accepted as an id.
    EXPECT_EQ(RoomReservationRead::fromJson(withValue(reservationJson(), "room", 12.0)).room, 12);
}

TEST(RoomReservationReadTest, BookingSessionsRule) {
    // Reads a whole booking with the given value under booking_sessions, so the rule is tested
    // through the public reader.
    const auto sessionOf = [](const QJsonValue& value) {
        return RoomReservationRead::fromJson(withValue(reservationJson(), "booking_sessions", value))
            .bookingSession;
    };
    // Anything but a list with entries means no session and is no error: an absent key, null, an
    // empty list, a lone object or a number.
    EXPECT_FALSE(
        RoomReservationRead::fromJson(without(reservationJson(), "booking_sessions")).bookingSession);
    EXPECT_FALSE(sessionOf(QJsonValue()));
    EXPECT_FALSE(sessionOf(QJsonArray{}));
    // toJson writes the session in just this form, so a booking that was written and read again
    // comes back without its session.
    EXPECT_FALSE(sessionOf(sessionJson()));
    EXPECT_FALSE(sessionOf(5));
    QJsonObject second = sessionJson();
    second.insert("id", 99);
    // The first entry wins: with ids 4 and 99 the result is 4.
    EXPECT_EQ(sessionOf(QJsonArray{sessionJson(), second})->id, 4);
    // The first entry is not skipped when it is bad. It throws although a good session follows, so
    // one broken session refuses the booking.
    EXPECT_THROW(sessionOf(QJsonArray{5, sessionJson()}), JsonReadError);
    EXPECT_THROW(sessionOf(QJsonArray{without(sessionJson(), "token")}), JsonReadError);
}

TEST(RoomReservationReadTest, RequiredKeysAreChecked) {
    using K = JsonKind;
    // Each pair names a key and the kind of value it must hold, with dotted paths for keys inside
    // the guest and the folio. Keys that have a default, such as room, checkin and board_status,
    // are left out; a new required field belongs in this list.
    expectRequiredKeys(&RoomReservationRead::fromJson, reservationJson(),
                       {{"id", K::integer},
                        {"created", K::dateTime},
                        {"room_type", K::integer},
                        {"start", K::dateTime},
                        {"end", K::dateTime},
                        {"meal_plan", K::integer},
                        {"status_room", K::integer},
                        {"status_food", K::integer},
                        {"adults", K::integer},
                        {"children", K::integer},
                        {"notes", K::text},
                        {"kitchen_notes", K::text},
                        {"guest", K::object},
                        {"folio", K::object},
                        {"tags", K::list},
                        {"guest.id", K::integer},
                        {"folio.id", K::integer},
                        {"folio.display_id", K::integer},
                        {"folio.invoice_by_hour", K::boolean},
                        {"folio.merged_invoice", K::boolean},
                        {"folio.color_code", K::integer},
                        {"folio.notes", K::text},
                        {"folio.price_including_tax", K::boolean},
                        {"folio.discount", K::amount},
                        {"folio.discount_food", K::amount}});
    // Optional means that the key may be absent or null; a value that is present must still be a
    // date and time.
    EXPECT_THROW(RoomReservationRead::fromJson(withValue(reservationJson(), "checkin", "later")),
                 JsonReadError);
    // Ids in a list are not converted from text, so "5" is refused where 5 would be read.
    EXPECT_THROW(RoomReservationRead::fromJson(withValue(reservationJson(), "tags", QJsonArray{"5"})),
                 JsonReadError);
}

TEST(BookingEngineSessionTest, EveryKeyIsRequired) {
    using K = JsonKind;
    // The list covers all 19 keys of the session fixture, so unlike a booking a session has no key
    // that may be left out.
    expectRequiredKeys(&BookingEngineSession::fromJson, sessionJson(),
                       {{"id", K::integer},
                        {"created", K::dateTime},
                        {"reference", K::text},
                        {"token", K::text},
                        {"step", K::integer},
                        {"expires_at", K::dateTime},
                        {"room_type", K::integer},
                        {"check_in", K::dateTime},
                        {"check_out", K::dateTime},
                        {"adults", K::integer},
                        {"children", K::integer},
                        {"guest_name", K::text},
                        {"guest_email", K::text},
                        {"calculated_total_price", K::amount},
                        {"advance_deposit", K::amount},
                        {"reservation", K::integer},
                        {"folio", K::integer},
                        {"ip_address", K::text},
                        {"user_agent", K::text}});
}

TEST(RoomReservationReadTest, WriterSendsNumbersNullsAndOneSession) {
    // With the key removed from the input, the null below shows that the writer puts out an empty
    // field as null and does not drop it.
    QJsonObject input = without(reservationJson(), "board_status");
    const QJsonObject written = RoomReservationRead::fromJson(input).toJson();
    EXPECT_TRUE(written.value("board_status").isNull());
    EXPECT_TRUE(written.value("checkout").isNull());
    // Milliseconds are written even when they are zero. A local time gets no zone suffix and a UTC
    // time keeps its Z, so the kind of time survives the writing.
    EXPECT_EQ(written.value("checkin").toString(), "2025-03-01T14:05:00.000");
    EXPECT_EQ(written.value("created").toString(), "2025-02-20T09:16:00.000Z");
    EXPECT_EQ(written.value("booking_sessions").toObject().value("reference").toString(), "BE-7781");
    EXPECT_EQ(written.value("booking_sessions").toObject().value("advance_deposit").toDouble(), 150.0);
    const QJsonObject folio = written.value("folio").toObject();
    EXPECT_EQ(folio.value("discount").toDouble(), 10.5);
    EXPECT_TRUE(folio.value("invoice_room_folio").isNull());
    // The counts catch a key that is added to or lost from the writer: 13 in the folio header and
    // 21 in the booking, with the folio itself as one of them.
    EXPECT_EQ(folio.keys().size(), 13);
    EXPECT_EQ(written.keys().size(), 21);
}

TEST(NightlyRateReadTest, OverrideTextOrNumberRules) {
    // The override is lenient and the calculated price strict. An override may be a text or a
    // number, and an unusable one counts as none, while a price that is not a decimal text fails
    // the read.
    const QJsonObject night{
        {"date", "2025-03-01T00:00:00"}, {"calculated_price", "120.5"}, {"manual_override", "99"}};
    const NightlyRateRead rate = NightlyRateRead::fromJson(night);
    EXPECT_EQ(rate.manualOverride, 99_money);
    EXPECT_EQ(rate.calculatedPrice, 120.50_money);
    // One numeric override must not fail the whole folio.
    EXPECT_EQ(NightlyRateRead::fromJson(withValue(night, "manual_override", 99)).manualOverride, 99_money);
    // Three decimals are kept as they come, so reading does not round to cents.
    EXPECT_EQ(NightlyRateRead::fromJson(withValue(night, "manual_override", 45.125)).manualOverride,
              45.125_money);
    for (const QJsonValue& none : {QJsonValue("n/a"), QJsonValue(QJsonValue::Null), QJsonValue(true)}) {
        EXPECT_FALSE(NightlyRateRead::fromJson(withValue(night, "manual_override", none)).manualOverride);
    }
    EXPECT_FALSE(NightlyRateRead::fromJson(without(night, "manual_override")).manualOverride);
    EXPECT_THROW(NightlyRateRead::fromJson(withValue(night, "calculated_price", "n/a")), JsonReadError);
    // Even a plain number is refused for the calculated price, although the same kind of value is
    // fine for the override.
    EXPECT_THROW(NightlyRateRead::fromJson(withValue(night, "calculated_price", 120.5)), JsonReadError);

    // The calculated price as a text with exactly two decimals, the override as a number.
    const QJsonObject written = rate.toJson();
    // The date loses its time of day, "120.5" is padded to "120.50", and the override that came as
    // the text "99" leaves as the number 99.
    EXPECT_JSON_EQ(
        written,
        (QJsonObject{{"date", "2025-03-01"}, {"calculated_price", "120.50"}, {"manual_override", 99}}));
    // What the writer produces must be readable again, which holds only because the override is
    // accepted as a number and the date without a time.
    EXPECT_EQ(NightlyRateRead::fromJson(written).manualOverride, rate.manualOverride);
}

TEST(BookingHistoryRoomReservationTest, KeepsDateTextsAndReadsTheRoom) {
    // The end has no time of day, unlike the start. Both are kept as the texts that came, so
    // writing gives back the same form and nothing is added to a bare date.
    const QJsonObject json{{"id", 1},
                           {"start", "2025-03-01T14:00:00"},
                           {"end", "2025-03-03"},
                           {"room_type", 2},
                           {"folio", 7},
                           {"room", 12.0}};
    const BookingHistoryRoomReservation booking = BookingHistoryRoomReservation::fromJson(json);
    EXPECT_EQ(booking.end, "2025-03-03");
    EXPECT_EQ(booking.room, 12);
    EXPECT_JSON_EQ(booking.toJson(), withValue(json, "room", 12));
    // Only the room may be absent; a booking without its folio id is refused in the next line.
    EXPECT_FALSE(BookingHistoryRoomReservation::fromJson(without(json, "room")).room);
    EXPECT_THROW(BookingHistoryRoomReservation::fromJson(without(json, "folio")), JsonReadError);
}

}  // namespace
