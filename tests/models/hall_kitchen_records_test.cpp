/*
 * Checks halls, hall bookings, cash payments and kitchen tickets as they are read from JSON,
 * compared and written back. The cash payment sample is tested alone and also nested in the
 * booking sample, whose guest comes from the shared fixtures. Tests of failing input change one
 * key of a valid sample and look at the path with which the error message begins. The test of a
 * new ticket needs a manual clock, since the ticket takes its creation time from the clock.
 */
#include "core/clock.h"
#include "model_fixtures.h"
#include "record_checks.h"
#include "shared/models/cash_payment.h"
#include "shared/models/hall.h"
#include "shared/models/hall_reservation.h"
#include "shared/models/kitchen_order_ticket.h"

#include <gmock/gmock.h>

namespace {

QJsonObject cashPaymentJson() {
    return QJsonObject{{"id", 4},
                       {"created", "2024-05-02T10:00:00"},
                       {"date", "2024-05-02T00:00:00"},
                       {"description", "Balance"},
                       {"amount", "2000.00"}};
}

// The start and end carry an offset and the creation times do not, so both forms are read. The
// advance has null folio keys, which must be accepted. The cash figures agree with each other:
// 2000.00 paid and 3000.00 due make the total of 5000.00.
QJsonObject hallBookingJson() {
    return QJsonObject{
        {"id", 61},
        {"guest", guestJson()},
        {"start", "2024-05-10T18:00:00+05:30"},
        {"end", "2024-05-11T23:30:00+05:30"},
        {"advances", QJsonArray{QJsonObject{{"id", 14},
                                            {"created", "2024-03-01T09:30:00"},
                                            {"amount", "500"},
                                            {"payment_mode", 2},
                                            {"reference", "UTR 1"},
                                            {"doc_no_string", "ADV-14"},
                                            {"folio_id", QJsonValue()},
                                            {"folio_display_id", QJsonValue()},
                                            {"guest_name", "Anna"},
                                            {"status", "held"},
                                            {"recorded_by_name", "Amir"}}}},
        {"addons", QJsonArray{QJsonObject{{"id", 3},
                                          {"item", 17},
                                          {"price", "250.5"},
                                          {"quantity", 2},
                                          {"created", "2024-05-01T08:00:00"}}}},
        {"cash_payments", QJsonArray{cashPaymentJson()}},
        {"invoice_payment_status", QJsonObject{{"amount", "1000"}, {"paid", "500"}, {"due", "500"}}},
        {"notes", "Wedding"},
        {"invoice_narration", "Hall rent"},
        {"invoice", 900},
        {"cash_total", "5000.00"},
        {"cash_payment_sum", "2000.00"},
        {"cash_payment_due", "3000.00"},
        {"status_room", 1},
        {"halls", QJsonArray{2, 5}},
    };
}

TEST(HallRecord, ReadsWritesComparesAndNames) {
    const QJsonObject json{{"id", 2}, {"name", "Garden"}, {"deleted", true}};
    const Hall hall = Hall::fromJson(json);
    EXPECT_JSON_EQ(hall.toJson(), json);
    EXPECT_EQ(hall.toString(), "Garden (disabled)");
    // The copy differs from the hall just in the flag, which shows that the flag counts in the
    // comparison. Once it is set again, the two must be equal and hash alike.
    Hall enabled = hall;
    enabled.deleted = false;
    EXPECT_EQ(enabled.toString(), "Garden");
    EXPECT_NE(hall, enabled);
    enabled.deleted = true;
    EXPECT_EQ(hall, enabled);
    EXPECT_EQ(qHash(hall), qHash(enabled));
    expectRequiredKeys(&Hall::fromJson, json,
                       {{"id", JsonKind::integer}, {"name", JsonKind::text}, {"deleted", JsonKind::boolean}});
}

TEST(CashPaymentRecord, ReadsWritesAndChecksKeys) {
    const CashPayment payment = CashPayment::fromJson(cashPaymentJson());
    EXPECT_EQ(payment.amount.toDecimalText(), "2000.00");
    // Just the amount changes its form, from "2000.00" to 2000. The times have no offset in the
    // input and must not gain one on the way out.
    EXPECT_JSON_EQ(payment.toJson(), withValue(cashPaymentJson(), "amount", 2000));
    expectRequiredKeys(&CashPayment::fromJson, cashPaymentJson(),
                       {{"id", JsonKind::integer},
                        {"created", JsonKind::dateTime},
                        {"date", JsonKind::dateTime},
                        {"description", JsonKind::text},
                        {"amount", JsonKind::amount}});
}

TEST(HallReservationRecord, ReadsAndWritesBack) {
    const HallReservation booking = HallReservation::fromJson(hallBookingJson());
    // The mixed case and the doubled space stay in the name; reading a guest does not tidy it.
    EXPECT_EQ(booking.guest.party.name, "ANNA maria  de souza");
    EXPECT_EQ(booking.halls, (QList<qint64>{2, 5}));
    EXPECT_EQ(booking.invoice, 900);
    EXPECT_FALSE(booking.isCancelled());
    // Stops the test here if the list is not filled, because the first element is used further
    // down.
    ASSERT_EQ(booking.cashPayments.size(), 1);

    const QJsonObject written = booking.toJson();
    EXPECT_EQ(written.value("cash_payment_due"), QJsonValue(3000));
    EXPECT_EQ(written.value("addons").toArray().at(0).toObject().value("price"), QJsonValue(250.5));
    // The offset is written back as it came, not converted to UTC or to the local zone.
    EXPECT_EQ(written.value("start").toString(), "2024-05-10T18:00:00+05:30");
    // The nested parts are compared with what those records write themselves, so this test does
    // not repeat their layout.
    EXPECT_JSON_EQ(written.value("guest"), booking.guest.toJson());
    EXPECT_JSON_EQ(written.value("cash_payments"), QJsonArray{booking.cashPayments[0].toJson()});
}

TEST(HallReservationRecord, RequiredKeysAndNestedFailures) {
    // "invoice" is not in the list because it may be null. For the lists just the kind is checked
    // here; faults in their elements are covered below.
    expectRequiredKeys(&HallReservation::fromJson, hallBookingJson(),
                       {{"id", JsonKind::integer},
                        {"guest", JsonKind::object},
                        {"guest.party", JsonKind::object},
                        {"start", JsonKind::dateTime},
                        {"end", JsonKind::dateTime},
                        {"advances", JsonKind::list},
                        {"addons", JsonKind::list},
                        {"cash_payments", JsonKind::list},
                        {"invoice_payment_status", JsonKind::object},
                        {"invoice_payment_status.due", JsonKind::amount},
                        {"notes", JsonKind::text},
                        {"invoice_narration", JsonKind::text},
                        {"cash_total", JsonKind::amount},
                        {"cash_payment_sum", JsonKind::amount},
                        {"cash_payment_due", JsonKind::amount},
                        {"status_room", JsonKind::integer},
                        {"halls", JsonKind::list}});
    // Replaces one key of the valid booking and returns the message of the failed read. It is
    // turned into a std::string, which the StartsWith matcher can work with.
    const auto failing = [](const char* key, const QJsonValue& value) {
        return readErrorOf(&HallReservation::fromJson, withValue(hallBookingJson(), key, value))
            .toStdString();
    };
    EXPECT_THAT(failing("cash_payments", QJsonArray{without(cashPaymentJson(), "date")}),
                ::testing::StartsWith("cash_payments[0].date"));
    // Several keys are missing from this advance, and the test leaves open which is reported
    // first. The prefix ends at the dot for that reason.
    EXPECT_THAT(failing("advances", QJsonArray{QJsonObject{{"id", 1}}}),
                ::testing::StartsWith("advances[0]."));
    // The first element is valid, so the index in the message has to be that of the failing one. A
    // digit in quotes does not pass for a whole number.
    EXPECT_THAT(failing("halls", QJsonArray{2, "5"}), ::testing::StartsWith("halls[1]"));
    // The invoice may be null, but a text in its place is still refused.
    EXPECT_THAT(failing("invoice", "900"), ::testing::StartsWith("invoice"));
}

TEST(HallReservationRecord, InvoiceMayBeNullAndAnyStatusReads) {
    QJsonObject input = withValue(hallBookingJson(), "invoice", QJsonValue());
    // Status 3 is the one that isCancelled answers to here; the sample's 1 is not cancelled.
    input.insert("status_room", 3);
    const HallReservation booking = HallReservation::fromJson(input);
    EXPECT_FALSE(booking.invoice.has_value());
    EXPECT_TRUE(booking.isCancelled());
    // A booking without an invoice still writes the key, with null as its value, instead of
    // leaving it out.
    EXPECT_TRUE(booking.toJson().value("invoice").isNull());
    EXPECT_TRUE(booking.toJson().contains("invoice"));
    // A status with no known meaning is kept as its number, so it does not make the whole booking
    // unreadable.
    EXPECT_EQ(HallReservation::fromJson(withValue(input, "status_room", 42)).statusRoom, 42);
}

TEST(HallReservationRecord, FormDataKeepsTheStoredDates) {
    const HallReservation booking = HallReservation::fromJson(hallBookingJson());
    // The dates are taken in the offset they were stored with. The end, 23:30 at +05:30, is 18:00
    // in UTC and already 01:00 on the 12th at +07:00, so converting to the local zone first could
    // move the day. The guest is reduced to the id, and the payments, advances and addons are not
    // part of the form.
    EXPECT_JSON_EQ(booking.toFormData().toJson(), (QJsonObject{{"id", 61},
                                                               {"start", "2024-05-10"},
                                                               {"end", "2024-05-11"},
                                                               {"guest_id", 8},
                                                               {"halls", QJsonArray{2, 5}},
                                                               {"cash_total", 5000},
                                                               {"notes", "Wedding"},
                                                               {"invoice_narration", "Hall rent"}}));
}

TEST(KitchenOrderTicketRecord, ReadsWritesAndChecksKeys) {
    const QJsonObject item{{"menu_item", 12}, {"quantity", 2}, {"cancelled", false}, {"complimentary", true}};
    const QJsonObject json{{"items", QJsonArray{item}},
                           {"id", 70},
                           {"display_id", 7},
                           {"created", "2024-05-10T19:05:00"},
                           {"status", KitchenOrderTicket::cookingStatus}};
    // The sample holds no amounts, so the ticket must write back exactly what it read.
    const KitchenOrderTicket ticket = KitchenOrderTicket::fromJson(json);
    ASSERT_EQ(ticket.items.size(), 1);
    EXPECT_TRUE(ticket.items[0].complimentary);
    EXPECT_JSON_EQ(ticket.toJson(), json);
    expectRequiredKeys(&KitchenOrderTicket::fromJson, json,
                       {{"items", JsonKind::list},
                        {"id", JsonKind::integer},
                        {"display_id", JsonKind::integer},
                        {"created", JsonKind::dateTime},
                        {"status", JsonKind::integer}});
    // The check above treats "items" as one list, so the keys of a single line are checked on
    // their own.
    expectRequiredKeys(&KotItem::fromJson, item,
                       {{"menu_item", JsonKind::integer},
                        {"quantity", JsonKind::integer},
                        {"cancelled", JsonKind::boolean},
                        {"complimentary", JsonKind::boolean}});
    // The key is required, but an empty list satisfies it.
    EXPECT_TRUE(KitchenOrderTicket::fromJson(withValue(json, "items", QJsonArray{})).items.isEmpty());
}

TEST(KitchenOrderTicketRecord, NewTicketAndLine) {
    // Must stand before newTicket is called: it fixes the time, so the creation time can be
    // compared exactly instead of within a margin.
    ScopedManualClock clock(QDateTime(QDate(2024, 5, 10), QTime(19, 0)));
    const KitchenOrderTicket ticket = KitchenOrderTicket::newTicket();
    EXPECT_TRUE(ticket.items.isEmpty());
    // Both ids and the status start at 0 in a ticket that was not read from JSON.
    EXPECT_EQ(ticket.id, 0);
    EXPECT_EQ(ticket.displayId, 0);
    EXPECT_EQ(ticket.status, 0);
    EXPECT_EQ(ticket.created, QDateTime(QDate(2024, 5, 10), QTime(19, 0)));
    const KotItem line;
    // A new line stands for one piece, not zero, and neither flag is set.
    EXPECT_EQ(line.quantity, 1);
    EXPECT_FALSE(line.cancelled || line.complimentary);
}

}  // namespace
