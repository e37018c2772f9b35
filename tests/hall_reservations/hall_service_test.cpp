/*
 * Checks the calls of the booking service at the level of requests and JSON, without widgets.
 * Scripted replies feed each awaited call; the tests then compare the recorded method, path, query
 * or body, or the records read from the answer. Money gets the closest look: it is written as a
 * JSON number but accepted as decimal text or as a number, and an amount in another form makes the
 * whole read fail.
 */
#include "features/hall_reservations/hall_service.h"
#include "core/json_read.h"
#include "hall_fixtures.h"
#include "test_helpers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

class HallServiceTest : public BackendTest {};

const QDate serviceDay(2025, 6, 12);

TEST_F(HallServiceTest, EveryPathNamesTheBookingBeforeTheItem) {
    const QJsonObject bookingAnswer = hallFixtures::booking(42, serviceDay, serviceDay.addDays(1), {3});
    // The calls in the table that read an answer read a booking, so one fallback reply serves them
    // all.
    backend.setFallback(ScriptedReply::json(200, bookingAnswer));
    CashPayment payment;
    payment.amount = 10_money;
    AddOn addOn;
    AdvancePayment advance;
    struct Case {
        const char* method;
        const char* path;
        std::function<void()> call;
    };
    // Argument order differs between the calls: updating a payment takes the booking id before the
    // payment id, deleting one takes the payment id first. The ids 42 and 7 differ so that a swap
    // would show up as /7/cash-payment/42/. Paths are compared exactly, including the missing
    // slash at the end of the GET.
    const Case cases[] = {
        {"GET", "/api/hall-reservation/42", [] { await(HallService::fetchHallReservation(42)); }},
        {"PUT", "/api/hall-reservation/42/cash-payment/7/",
         [&] { await(HallService::updateCashPayment(payment, 42, 7)); }},
        {"DELETE", "/api/hall-reservation/42/cash-payment/7/",
         [] { await(HallService::deleteCashPayment(7, 42)); }},
        {"POST", "/api/hall-reservation/42/cash-payment/",
         [&] { await(HallService::createCashPayment(payment, 42)); }},
        {"DELETE", "/api/hall-reservation/42/cancel/", [] { await(HallService::cancelHallReservation(42)); }},
        {"DELETE", "/api/hall-reservation/42/addon/5/",
         [] { await(HallService::deleteHallReservationAddon(5, 42)); }},
        {"PUT", "/api/hall-reservation/42/", [] { await(HallService::updateHallReservation({}, 42)); }},
    };
    for (const Case& c : cases) {
        // Clearing before each call makes the size check mean one request per call and keeps the
        // first recorded request the current one.
        backend.clearRequests();
        c.call();
        ASSERT_EQ(backend.requests().size(), 1) << c.path;
        EXPECT_EQ(backend.requests().first().method, QString::fromLatin1(c.method)) << c.path;
        EXPECT_EQ(backend.requests().first().path, QString::fromLatin1(c.path));
    }
    // The extras and prepayments answer their own records.
    backend.setFallback(ScriptedReply::json(200, QJsonObject{{"id", 5},
                                                             {"item", 901},
                                                             {"price", "60.00"},
                                                             {"quantity", 1},
                                                             {"created", "2025-06-01T10:00:00Z"}}));
    backend.clearRequests();
    // Here the item id comes before the booking id, yet the booking still leads in the path.
    await(HallService::updateHallReservationAddOn(addOn, 5, 42));
    EXPECT_EQ(backend.requests().first().path, "/api/hall-reservation/42/addon/5/");
}

TEST_F(HallServiceTest, SavingSendsTheFormBodyWithTheRentAsANumber) {
    // The reply is deliberately not a booking: creating one succeeds without reading a booking
    // from the answer.
    backend.on("POST", "/api/hall-reservation/", ScriptedReply::json(201, QJsonObject{{"unexpected", true}}));
    HallReservationFormData data;
    data.start = "2025-06-12";
    data.end = "2025-06-13";
    data.guestId = 9;
    data.halls = {3};
    data.cashTotal = 12.50_money;
    await(HallService::createHallReservation(data));
    const QJsonObject body = backend.requests("POST", "/api/hall-reservation/").first().json().toObject();
    EXPECT_EQ(body.value("id").toInteger(), 0);
    EXPECT_TRUE(body.value("cash_total").isDouble());
    EXPECT_EQ(body.value("cash_total").toDouble(), 12.5);
    EXPECT_EQ(body.value("halls").toArray(), QJsonArray{3});
    // No notes were set, and the fallback shows that they are sent as an empty text and not left
    // out.
    EXPECT_EQ(body.value("notes").toString("missing"), "");
}

TEST_F(HallServiceTest, AvailabilityReadsHallIdsAndRefusesOtherShapes) {
    backend.onOnce("GET", "/api/hall/availability/", ScriptedReply::json(200, QJsonArray{3, 5}));
    const QList<qint64> ids = await(HallService::fetchAvailableHalls(
        {{"start", "2025-06-12"}, {"end", "2025-06-13"}, {"ignore_reservation", "42"}}));
    EXPECT_EQ(ids, (QList<qint64>{3, 5}));
    const RecordedRequest sent = backend.requests("GET", "/api/hall/availability/").first();
    // The query is compared as a list, so the parameters must also keep the order in which they
    // were given.
    EXPECT_EQ(sent.query, (QList<QPair<QString, QString>>{
                              {"start", "2025-06-12"}, {"end", "2025-06-13"}, {"ignore_reservation", "42"}}));

    // One id given as text spoils the whole answer; the valid 3 is not returned on its own.
    backend.onOnce("GET", "/api/hall/availability/", ScriptedReply::json(200, QJsonArray{3, "5"}));
    EXPECT_THROW(await(HallService::fetchAvailableHalls({})), JsonReadError);
}

TEST_F(HallServiceTest, BookingsComeWithoutCountAndAPaymentAmountAsNumberReadsExactly) {
    backend.onOnce("GET", "/api/hall-reservation/", ScriptedReply::json(200, QJsonArray()));
    const CrudPage<HallReservation> empty =
        await(HallService::fetchHallReservations({{"start", "2025-06-10"}, {"end", "2025-06-20"}}));
    EXPECT_TRUE(empty.items.isEmpty());
    // The backend answers with a bare array, which carries no total. The total therefore stays
    // unset and is not reported as 0.
    EXPECT_FALSE(empty.total.has_value());
    EXPECT_EQ(backend.requests().first().queryValue("end"), "2025-06-20");

    QJsonObject payment = hallFixtures::payment(7, "25.50");
    backend.onOnce(
        "GET", "/api/hall-reservation/",
        ScriptedReply::json(200, QJsonArray{hallFixtures::booking(1, serviceDay, serviceDay, {1}, "50.00",
                                                                  "25.50", "24.50", {payment})}));
    const CrudPage<HallReservation> read = await(HallService::fetchHallReservations());
    ASSERT_EQ(read.items.first().cashPayments.size(), 1);
    // Comparing the decimal text also checks the second decimal place, which a comparison of
    // doubles would not show.
    EXPECT_EQ(read.items.first().cashPayments.first().amount.toDecimalText(), "25.50");
    EXPECT_TRUE(read.items.first().cashPayments.first().toJson().value("amount").isDouble());

    // What the client writes, a number, reads back exactly; an amount that is neither fails the read.
    payment.insert("amount", 25.5);
    backend.onOnce(
        "GET", "/api/hall-reservation/",
        ScriptedReply::json(200, QJsonArray{hallFixtures::booking(1, serviceDay, serviceDay, {1}, "50.00",
                                                                  "25.50", "24.50", {payment})}));
    EXPECT_EQ(await(HallService::fetchHallReservations()).items.first().cashPayments.first().amount,
              25.50_money);
    // A comma is no decimal separator here. The text is neither read as 25 nor as zero; it raises
    // the error instead.
    payment.insert("amount", "25,50");
    backend.onOnce(
        "GET", "/api/hall-reservation/",
        ScriptedReply::json(200, QJsonArray{hallFixtures::booking(1, serviceDay, serviceDay, {1}, "50.00",
                                                                  "25.50", "24.50", {payment})}));
    EXPECT_THROW(await(HallService::fetchHallReservations()), JsonReadError);
}

TEST_F(HallServiceTest, AddonBodyCarriesTheTaxIdAndEmptyProperties) {
    Product addon;
    addon.name = "Projector";
    addon.tax.id = 4;
    addon.tax.title = "VAT";
    const QJsonObject body = HallService::addonBody(addon);
    // The tax id goes out twice, as a field of its own and inside the nested tax object, and both
    // have to hold the 4 set above.
    EXPECT_EQ(body.value("tax_id").toInteger(), 4);
    EXPECT_EQ(body.value("tax").toObject().value("id").toInteger(), 4);
    EXPECT_EQ(body.value("properties").toObject(), QJsonObject());
}

}  // namespace
