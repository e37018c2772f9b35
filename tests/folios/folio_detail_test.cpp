/*
 * Checks the detailed view of a folio, from the JSON answer to the records derived from it. Each
 * test starts from the shared folio fixture, edits a copy where it needs a broken or reduced
 * answer, and reads it with fromJson. The read is all or nothing: one bad booking, night or
 * deposit throws JsonReadError for the whole folio. From a folio that was read, the tests then
 * derive the held deposits, the guest counts, a booking in its listed form and a billing snapshot.
 */
#include "folio_fixtures.h"
#include "record_checks.h"
#include "shared/models/booking_next_action.h"
#include "shared/models/folio_balance.h"
#include "shared/models/folio_models.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;

TEST(FolioDetailReadTest, ReadsACompleteFolio) {
    const FolioDetailRead folio = FolioDetailRead::fromJson(folioDetailJson());
    EXPECT_EQ(folio.id, 7);
    EXPECT_EQ(folio.displayId, 1007);
    ASSERT_EQ(folio.reservations.size(), 2);
    const RoomReservationInsideFolioDetail& booking = folio.reservations.first();
    EXPECT_EQ(booking.priceGrid.size(), 1);
    EXPECT_EQ(booking.priceGrid.first().calculatedPrice, 120_money);
    EXPECT_EQ(booking.kitchenOrderTickets.first().id, 61);
    EXPECT_EQ(booking.bookingSession->reference, "BE-7781");
    EXPECT_EQ(folio.tags, QList<qint64>{9});
    EXPECT_EQ(folio.leadGuest.id, 8);
    EXPECT_EQ(folio.securityDeposits.size(), 3);
    EXPECT_EQ(folio.heldSecurityDeposits().size(), 2);
    // Of deposits 1, 2 and 3 the second is "returned", so 1 and 3 remain, in their original order.
    EXPECT_EQ(folio.heldSecurityDeposits().last().id, 3);
    // The cancelled booking counts too: 1 + 2 adults and 1 + 0 children.
    EXPECT_EQ(folio.totalAdultsAndChildren(), (std::pair<int, int>{3, 1}));

    const QJsonObject written = folio.toJson();
    EXPECT_EQ(written.value("reservations").toArray().size(), 2);
    EXPECT_EQ(written.value("discount").toDouble(), 10.5);
    // The answer holds the sessions as a list, but the writer puts out the one session it kept as
    // a plain object.
    EXPECT_EQ(written.value("reservations")[0].toObject().value("booking_sessions").toObject().value("id"),
              4);
}

TEST(FolioDetailReadTest, DepositsAreOptional) {
    // Undefined stands for a key that is absent and Null for a key that is present with null; both
    // must read as no deposits.
    for (const QJsonValue& deposits : {QJsonValue(QJsonValue::Undefined), QJsonValue(QJsonValue::Null)}) {
        QJsonObject json = folioDetailJson();
        if (deposits.isUndefined()) {
            json.remove("security_deposits");
        } else {
            json.insert("security_deposits", deposits);
        }
        const FolioDetailRead folio = FolioDetailRead::fromJson(json);
        EXPECT_TRUE(folio.securityDeposits.isEmpty());
        EXPECT_TRUE(folio.heldSecurityDeposits().isEmpty());
    }
}

TEST(FolioDetailReadTest, OneBadPartFailsTheWholeFolio) {
    using K = JsonKind;
    expectRequiredKeys(&FolioDetailRead::fromJson, folioDetailJson(),
                       {{"reservations", K::list},
                        {"tags", K::list},
                        {"lead_guest", K::object},
                        {"display_id", K::integer},
                        {"discount", K::amount},
                        {"merged_invoice", K::boolean}});
    // Array and object accessors return copies, so the edited booking goes back into the array and
    // the array back into the folio; otherwise the edit would be lost. A nullopt value removes the
    // key.
    const auto withFirstBooking = [](const QString& key, const std::optional<QJsonValue>& value) {
        QJsonObject json = folioDetailJson();
        QJsonArray bookings = json.value("reservations").toArray();
        bookings[0] = withValue(bookings[0].toObject(), key, value);
        json.insert("reservations", bookings);
        return json;
    };
    for (const char* key : {"price_grid", "kitchen_order_tickets", "guest", "notes", "status_room"}) {
        const QString message = readErrorOf(&FolioDetailRead::fromJson, withFirstBooking(key, std::nullopt));
        // The message must lead to the booking and the key, as in "reservations[0].guest", not
        // just say that the folio failed.
        EXPECT_TRUE(message.contains(QStringLiteral("reservations[0].") + key)) << message.toStdString();
    }
    // The date is good and only the price is unreadable, so the failure can come from nowhere but
    // the amount.
    const QJsonArray badNight{QJsonObject{{"date", "2025-03-01T00:00:00"}, {"calculated_price", "n/a"}}};
    EXPECT_THROW(FolioDetailRead::fromJson(withFirstBooking("price_grid", badNight)), JsonReadError);
    EXPECT_THROW(FolioDetailRead::fromJson(withValue(folioDetailJson(), "security_deposits", QJsonArray{5})),
                 JsonReadError);
}

// Booking 43 is the second one, with room status 3 and 2 adults, so a lookup that took the first
// booking would be noticed. A booking inside a folio carries no folio key, so the header of the
// listed form has to come from the folio around it.
TEST(FolioDetailReadTest, ConvertsABookingToItsListedForm) {
    const FolioDetailRead folio = FolioDetailRead::fromJson(folioDetailJson());
    const std::optional<RoomReservationRead> listed = folio.toRoomReservationRead(43);
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(listed->id, 43);
    EXPECT_EQ(listed->statusRoom, 3);
    EXPECT_EQ(listed->adults, 2);
    EXPECT_EQ(listed->kitchenNotes, "no nuts");
    EXPECT_EQ(listed->bookingSession->id, 4);
    EXPECT_EQ(listed->folio.id, 7);
    EXPECT_EQ(listed->folio.displayId, 1007);
    EXPECT_EQ(listed->folio.invoiceFoodFolio, 55);
    EXPECT_EQ(listed->guest.id, 8);
    // The listed form carries exactly the listed keys: no nightly rates, no kitchen tickets.
    EXPECT_FALSE(listed->toJson().contains("price_grid"));
    EXPECT_FALSE(listed->toJson().contains("kitchen_order_tickets"));
}

TEST(FolioDetailReadTest, AnIdTheFolioDoesNotHoldGivesNone) {
    const FolioDetailRead folio = FolioDetailRead::fromJson(folioDetailJson());
    EXPECT_FALSE(folio.toRoomReservationRead(999).has_value());
}

TEST(FolioBillingSnapshotTest, TakesTheFolioFlagsAndTheBalanceTotals) {
    const FolioDetailRead folio = FolioDetailRead::fromJson(folioDetailJson());
    // Filled by position, so the order of the values matters. The amounts fit together, 500 + 40 -
    // 300 = 240, and differ from one another, so a swapped total would show below.
    const FolioBalance balance{500_money, 40_money, 300_money, false, true, 240_money};
    const FolioBillingSnapshot snapshot = FolioBillingSnapshot::of(folio, balance);
    EXPECT_FALSE(snapshot.mergedInvoice);
    EXPECT_FALSE(snapshot.invoiceRoomFolio.has_value());
    EXPECT_EQ(snapshot.invoiceFoodFolio, 55);
    EXPECT_EQ(snapshot.foodTotal, 40_money);
    EXPECT_EQ(snapshot.due, 240_money);
    EXPECT_FALSE(snapshot.settled);
}

}  // namespace
