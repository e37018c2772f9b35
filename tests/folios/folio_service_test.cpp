/*
 * Runs the folio service calls against a scripted backend and checks both directions: the request
 * that goes out and what the caller gets from the answer. One table covers the method, path, query
 * and body of the operations; the later tests look at how answers become records, how failures
 * reach the caller, and how a balance is added up from one or two invoices. A reply has to be
 * scripted with backend.on before the call that needs it. Where the order of answers matters, the
 * room reply is held back, the test waits until both requests are out, and only then releases it
 * and awaits the result.
 */
#include "features/folios/folio_service.h"
#include "core/json_read.h"
#include "folio_fixtures.h"
#include "request_cases.h"
#include "test_helpers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace {

using namespace fixtures;

// A request case whose reply is a 200 with the given JSON answer.
struct FolioRequestCase {
    const char* name;
    // Runs the operation to its end, await included. Lambdas that capture by reference use locals
    // of the test body, so the cases must not outlive that test.
    std::function<void()> call;
    QString method;
    QString path;
    QList<QPair<QString, QString>> query;
    // The body expected on the wire. Undefined (noBody) means none, which is a different
    // expectation from an empty object or an empty array; the table has cases of each.
    QJsonValue body;
    // Has to be readable by the operation under test, because the call awaits and parses it: an
    // object where one record is read, an array where a list is.
    QJsonValue answer;
};

// Used both as the scripted answer and as the source of the payment that is sent, so it must stay
// readable by AdvancePayment::fromJson.
QJsonObject advanceJson() {
    return QJsonObject{{"id", 5},
                       {"created", "2025-03-01T10:00:00"},
                       {"amount", "50.00"},
                       {"payment_mode", 1},
                       {"reference", "R1"}};
}

// Like advanceJson, both an answer and the source of the record sent. The price is text while the
// quantity is a number.
QJsonObject addOnJson() {
    return QJsonObject{
        {"id", 5}, {"item", 3}, {"price", "12.00"}, {"quantity", 2}, {"created", "2025-03-01T10:00:00"}};
}

// Undefined has to be named here: a default QJsonValue is null, which is a JSON value in its own
// right.
const QJsonValue noBody(QJsonValue::Undefined);

class FolioServiceTest : public BackendTest {
protected:
    // Turns each case into a RequestCase whose answer is wrapped in a 200 reply, then hands the
    // list to the free function. The leading :: on that call is needed because this member hides
    // the function of the same name, and without it the call would look only at the member.
    void expectRequests(const QList<FolioRequestCase>& cases) {
        QList<RequestCase> requests;
        for (const FolioRequestCase& c : cases) {
            requests.append(
                {c.name, c.call, c.method, c.path, c.query, c.body, ScriptedReply::json(200, c.answer)});
        }
        ::expectRequests(backend, requests);
    }
};

// The records and bodies are built first because the lambdas in the table refer to them. Where the
// expected body is the record's own toJson(), the case pins the route and the fact that the record
// is sent, but not the spelling of its fields; updateBody and gridBody are written out by hand and
// pin that too.
TEST_F(FolioServiceTest, EveryOperationSendsItsRequest) {
    const QJsonObject folio = folioDetailJson();
    // The null rooms and the empty ota must arrive as written: the keys are neither dropped nor
    // filled in.
    const QJsonObject newFolio{{"lead_guest", 8}, {"rooms", QJsonValue()}, {"ota", ""}};
    const AdvancePayment payment = AdvancePayment::fromJson(advanceJson());
    const SecurityDeposit deposit = SecurityDeposit::fromJson(depositJson(3, "held"));
    const AddOn addOn = AddOn::fromJson(addOnJson());
    // Only some fields are set, so that the defaults of the others show up in updateBody.
    ReservationUpdateOut update;
    update.roomType = 2;
    update.guest = 8;
    update.start = QDateTime(QDate(2025, 3, 1), QTime(14, 0));
    update.end = QDateTime(QDate(2025, 3, 3), QTime(11, 0));
    update.mealPlan = 1;
    update.adults = 2;
    // The unset room goes out as null, children as 0, the notes as empty text and the flag as
    // false, so an update names every one of these keys. Times are written as local time with
    // milliseconds and no zone suffix: 14:00 on 1 March becomes 2025-03-01T14:00:00.000.
    const QJsonObject updateBody{{"room", QJsonValue()},
                                 {"room_type", 2},
                                 {"guest", 8},
                                 {"start", "2025-03-01T14:00:00.000"},
                                 {"end", "2025-03-03T11:00:00.000"},
                                 {"meal_plan", 1},
                                 {"adults", 2},
                                 {"children", 0},
                                 {"notes", ""},
                                 {"kitchen_notes", ""},
                                 {"skip_daily_service", false}};
    // Booking 43 has no prices on purpose: it must still appear in the body, with an empty list.
    const QList<FolioPriceGridUpdate> grid{
        {42, {{QDate(2025, 3, 1), 1500_money, true}, {QDate(2025, 3, 2), 99.50_money, false}}}, {43, {}}};
    // Prices are expected as JSON numbers, so 99.50 is written as 99.5, unlike the deposit amounts
    // further down, which go as text with two decimals.
    const QJsonArray gridBody{
        QJsonObject{
            {"reservation_id", 42},
            {"prices",
             QJsonArray{QJsonObject{{"date", "2025-03-01"}, {"price", 1500}, {"manual_override", true}},
                        QJsonObject{{"date", "2025-03-02"}, {"price", 99.5}, {"manual_override", false}}}}},
        QJsonObject{{"reservation_id", 43}, {"prices", QJsonArray{}}}};
    // Ends in a slash, so the suffixes added below must not start with one; used alone it is the
    // path for updating or cancelling the booking.
    const QString booking = "/api/folio/7/reservation/42/";
    // The id 5 matters for the removal case: deleteRoomBlocker gets the whole record and has to
    // take the id in the path from it.
    const BlockedRooms blocker{
        5, QDate(2025, 3, 1).startOfDay(), QDate(2025, 3, 4).startOfDay(), {12}, "Paint"};
    const QJsonObject blockerBody = blocker.toJson();

    expectRequests({
        {"reservations of a window",
         [] {
             // The start carries a time of 14:30, yet the query holds just the date 2025-03-01.
             // The end date goes out as given, with no day added.
             await(FolioService::fetchReservations(QDateTime(QDate(2025, 3, 1), QTime(14, 30)),
                                                   QDate(2025, 3, 29).startOfDay()));
         },
         "GET",
         "/api/folio/reservations/",
         {{"start", "2025-03-01"}, {"end", "2025-03-29"}},
         noBody,
         QJsonArray{reservationJson()}},
        {"folio detail",
         [] { await(FolioService::fetchFolioDetail(7)); },
         "GET",
         "/api/folio/detail/7/",
         {},
         noBody,
         folio},
        {"new folio",
         [&] { await(FolioService::createFolio(newFolio)); },
         "POST",
         "/api/folio/",
         {},
         newFolio,
         folio},
        {"add bookings",
         [&] { await(FolioService::addBookingsToFolio(7, newFolio)); },
         "PATCH",
         "/api/folio/7/reservation/",
         {},
         newFolio,
         folio},
        {"check in",
         [] { await(FolioService::checkInOutRoomReservation(7, 42, CheckInOutKind::in, false)); },
         "PUT",
         booking + "check-in/",
         {},
         noBody,
         folio},
        {"check out",
         [] { await(FolioService::checkInOutRoomReservation(7, 42, CheckInOutKind::out, false)); },
         "PUT",
         booking + "check-out/",
         {},
         noBody,
         folio},
        {"undo check-in",
         [] { await(FolioService::checkInOutRoomReservation(7, 42, CheckInOutKind::in, true)); },
         "DELETE",
         booking + "check-in/",
         {},
         noBody,
         folio},
        {"undo check-out",
         [] { await(FolioService::checkInOutRoomReservation(7, 42, CheckInOutKind::out, true)); },
         "DELETE",
         "/api/folio/7/reservation/42/check-out/",
         {},
         noBody,
         folio},
        {"accept an online booking",
         [] { await(FolioService::confirmBookingEnginePayment(7, 42)); },
         "POST",
         booking + "confirm-booking-engine-payment/",
         {},
         QJsonObject(),
         folio},
        {"prepayments",
         [] { await(FolioService::fetchAdvancePayments(7)); },
         "GET",
         "/api/folio/7/advance/",
         {},
         noBody,
         QJsonArray{advanceJson()}},
        {"new prepayment",
         [&] { await(FolioService::createAdvancePayment(payment, 7)); },
         "POST",
         "/api/folio/7/advance/",
         {},
         payment.toJson(),
         advanceJson()},
        {"prepayment update",
         [&] { await(FolioService::updateAdvancePayment(payment, 5, 7)); },
         "PUT",
         "/api/folio/7/advance/5/",
         {},
         payment.toJson(),
         advanceJson()},
        {"deposits",
         [] { await(FolioService::fetchSecurityDeposits(7)); },
         "GET",
         "/api/folio/7/security-deposit/",
         {},
         noBody,
         QJsonArray{depositJson(3, "held")}},
        {"new deposit",
         [&] { await(FolioService::createSecurityDeposit(deposit, 7)); },
         "POST",
         "/api/folio/7/security-deposit/",
         {},
         deposit.toJson(),
         depositJson(3, "held")},
        {"deposit update",
         [&] { await(FolioService::updateSecurityDeposit(deposit, 7, 3)); },
         "PUT",
         "/api/folio/7/security-deposit/3/",
         {},
         deposit.toJson(),
         depositJson(3, "held")},
        {"deposit close",
         [] { await(FolioService::closeSecurityDeposit(7, 3, 10_money, Money())); },
         "POST",
         "/api/folio/7/security-deposit/3/close/",
         {},
         QJsonObject{{"returned", "10.00"}, {"forfeited", "0.00"}},
         depositJson(3, "returned")},
        {"deposit part forfeited",
         [] {
             // 12.345 has half a cent, which must go up to 12.35, where rounding to the even cent
             // would give 12.34. 87.6 must be padded to 87.60.
             await(
                 FolioService::closeSecurityDeposit(7, 3, *Money::parse(u"12.345"), *Money::parse(u"87.6")));
         },
         "POST",
         "/api/folio/7/security-deposit/3/close/",
         {},
         QJsonObject{{"returned", "12.35"}, {"forfeited", "87.60"}},
         depositJson(3, "part_forfeited")},
        {"check in all",
         [] { await(FolioService::folioBulkAction(7, BulkUpdateActionType::checkInAll)); },
         "POST",
         "/api/folio/7/bulk-operation/",
         {},
         QJsonObject{{"action", "checkInAll"}},
         folio},
        {"check out all",
         [] { await(FolioService::folioBulkAction(7, BulkUpdateActionType::checkOutAll)); },
         "POST",
         "/api/folio/7/bulk-operation/",
         {},
         QJsonObject{{"action", "checkOutAll"}},
         folio},
        {"cancel all",
         [] { await(FolioService::folioBulkAction(7, BulkUpdateActionType::cancelAll)); },
         "POST",
         "/api/folio/7/bulk-operation/",
         {},
         QJsonObject{{"action", "cancelAll"}},
         folio},
        {"auto-assign",
         [] {
             // The ids are out of numeric order on purpose: the body is a bare array that keeps
             // the caller's order.
             await(FolioService::autoAssignRooms(7, {43, 42}));
         },
         "POST",
         "/api/folio/7/auto-assign/",
         {},
         QJsonArray{43, 42},
         folio},
        {"auto-assign nothing",
         [] { await(FolioService::autoAssignRooms(7, {})); },
         "POST",
         "/api/folio/7/auto-assign/",
         {},
         QJsonArray{},
         folio},
        {"folio update",
         [&] {
             // Same pairs as newFolio, but handed over in an ordered object. The expected body is
             // a QJsonObject, which does not keep insertion order, so this case says nothing about
             // the order of the keys.
             await(FolioService::updateFolio(
                 7, OrderedJsonObject{{"lead_guest", 8}, {"rooms", QJsonValue()}, {"ota", ""}}));
         },
         "PUT",
         "/api/folio/7/",
         {},
         newFolio,
         folio},
        {"booking update",
         [&] { await(FolioService::updateRoomReservation(7, 42, update)); },
         "PUT",
         booking,
         {},
         updateBody,
         folio},
        {"cancel a booking",
         [] { await(FolioService::cancelRoomReservation(7, 42)); },
         "DELETE",
         booking,
         {},
         noBody,
         folio},
        {"price grid",
         [&] { await(FolioService::updateFolioPriceGrid(7, grid)); },
         "PUT",
         "/api/folio/7/prices/",
         {},
         gridBody,
         folio},
        {"empty price grid",
         [] { await(FolioService::updateFolioPriceGrid(7, {})); },
         "PUT",
         "/api/folio/7/prices/",
         {},
         QJsonArray{},
         folio},
        {"extras",
         [] { await(FolioService::fetchAddOns(7, 42)); },
         "GET",
         booking + "addons/",
         {},
         noBody,
         QJsonArray{addOnJson()}},
        {"new extra",
         [&] { await(FolioService::createRoomReservationAddon(7, addOn, 42)); },
         "POST",
         booking + "addons/",
         {},
         addOn.toJson(),
         addOnJson()},
        {"extra update",
         [&] { await(FolioService::updateRoomReservationAddOn(7, addOn, 5, 42)); },
         "PUT",
         booking + "addons/5/",
         {},
         addOn.toJson(),
         addOnJson()},
        {"extra removal",
         [] { await(FolioService::deleteRoomReservationAddon(7, 5, 42)); },
         "DELETE",
         booking + "addons/5/",
         {},
         noBody,
         QJsonObject()},
        {"blockers",
         [] {
             // The query pairs are passed through as text, in the order given.
             await(FolioService::fetchBlockedRooms({{"limit", "1000"}, {"offset", "0"}}));
         },
         "GET",
         "/api/reservation-blocker/",
         {{"limit", "1000"}, {"offset", "0"}},
         noBody,
         QJsonArray{}},
        {"holds",
         [] {
             // The caller supplies the dates already formatted here, unlike fetchReservations,
             // which takes moments and cuts them down to dates.
             await(FolioService::fetchOTABlocks({{"start", "2025-03-01"}, {"end", "2025-03-29"}}));
         },
         "GET",
         "/api/ota/",
         {{"start", "2025-03-01"}, {"end", "2025-03-29"}},
         noBody,
         QJsonArray{}},
        {"new blocker",
         [&] { await(FolioService::createBlockedRooms(blocker)); },
         "POST",
         "/api/reservation-blocker/",
         {},
         blockerBody,
         blockerBody},
        {"blocker update",
         [&] { await(FolioService::updateBlockedRooms(blocker, 5)); },
         "PUT",
         "/api/reservation-blocker/5/",
         {},
         blockerBody,
         blockerBody},
        {"blocker removal",
         [&] { await(FolioService::deleteRoomBlocker(blocker)); },
         "DELETE",
         "/api/reservation-blocker/5/",
         {},
         noBody,
         QJsonObject()},
    });
}

// Looks at the type of the price in the body that was sent: 1500 has to be a JSON number, not the
// text "1500.00".
TEST_F(FolioServiceTest, NightlyPricesGoAsJsonNumbers) {
    backend.on("PUT", "/api/folio/7/prices/", ScriptedReply::json(200, folioDetailJson()));
    await(FolioService::updateFolioPriceGrid(7, {{42, {{QDate(2025, 3, 1), 1500_money, true}}}}));
    // Walks first booking, its prices, first night. A wrong shape along the way yields an
    // undefined value, which fails the isDouble check instead of crashing.
    const QJsonValue price = backend.requests().first().json()[0]["prices"][0]["price"];
    EXPECT_TRUE(price.isDouble());
    EXPECT_EQ(price.toDouble(), 1500);
}

TEST_F(FolioServiceTest, AnswersAreReadIntoRecords) {
    // Two different ids, so that the check on the second one shows that each element is read on
    // its own and the order of the answer is kept.
    backend.on("GET", "/api/folio/reservations/",
               ScriptedReply::json(200, QJsonArray{reservationJson(42), reservationJson(44)}));
    const QList<RoomReservationRead> bookings = await(
        FolioService::fetchReservations(QDate(2025, 3, 1).startOfDay(), QDate(2025, 3, 29).startOfDay()));
    // Must stop the test on a mismatch, because the next line indexes the second element.
    ASSERT_EQ(bookings.size(), 2);
    EXPECT_EQ(bookings[1].id, 44);

    // Scripts the same route again; the next call gets this answer. An empty array is a valid
    // result and gives an empty list, not an error.
    backend.on("GET", "/api/folio/reservations/", ScriptedReply::json(200, QJsonArray{}));
    EXPECT_TRUE(
        await(FolioService::fetchReservations(QDate(2025, 3, 1).startOfDay(), QDate(2025, 3, 2).startOfDay()))
            .isEmpty());

    // The check-in answers with the whole folio, so the caller gets all its bookings back and not
    // just booking 42.
    backend.on("PUT", "/api/folio/7/reservation/42/check-in/", ScriptedReply::json(200, folioDetailJson()));
    EXPECT_EQ(
        await(FolioService::checkInOutRoomReservation(7, 42, CheckInOutKind::in, false)).reservations.size(),
        2);

    // A bare array carries no overall count, so total stays without a value even though one item
    // was read.
    backend.on("GET", "/api/folio/7/security-deposit/",
               ScriptedReply::json(200, QJsonArray{depositJson(1, "held")}));
    const auto deposits = await(FolioService::fetchSecurityDeposits(7));
    EXPECT_EQ(deposits.items.size(), 1);
    EXPECT_FALSE(deposits.total.has_value());

    // The same holds for an empty array: no items, and a total that is unset rather than zero.
    backend.on("GET", "/api/folio/7/reservation/42/addons/", ScriptedReply::json(200, QJsonArray{}));
    const auto extras = await(FolioService::fetchAddOns(7, 42));
    EXPECT_TRUE(extras.items.isEmpty());
    EXPECT_FALSE(extras.total.has_value());
}

// Covers both kinds of failure: an error status, which arrives as an HTTP error with its code, and
// a 200 whose JSON does not have the expected shape, which arrives as JsonReadError.
TEST_F(FolioServiceTest, FailuresAndUnreadableAnswersReachTheCaller) {
    backend.on("GET", "/api/folio/detail/7/", ScriptedReply::json(403, QJsonObject{{"detail", "No"}}));
    EXPECT_EQ(awaitHttpError(FolioService::fetchFolioDetail(7)).statusCode(), 403);

    // The first booking in the answer is readable and the second has null notes. The call must
    // throw instead of returning the one good booking.
    QJsonObject broken = reservationJson();
    broken.insert("notes", QJsonValue());
    backend.on("GET", "/api/folio/reservations/",
               ScriptedReply::json(200, QJsonArray{reservationJson(), broken}));
    EXPECT_THROW(
        await(FolioService::fetchReservations(QDateTime::currentDateTime(), QDateTime::currentDateTime())),
        JsonReadError);
    // A list wrapped in an object under "results" is refused here: this call reads a bare array
    // only.
    backend.on("GET", "/api/folio/reservations/",
               ScriptedReply::json(200, QJsonObject{{"results", QJsonArray{}}}));
    EXPECT_THROW(
        await(FolioService::fetchReservations(QDateTime::currentDateTime(), QDateTime::currentDateTime())),
        JsonReadError);
    // The outer array is right but its elements are numbers, so the failure comes from reading the
    // items.
    backend.on("GET", "/api/folio/7/reservation/42/addons/", ScriptedReply::json(200, QJsonArray{1, 2}));
    EXPECT_THROW(await(FolioService::fetchAddOns(7, 42)), JsonReadError);
    // The reverse mismatch: a bulk action reads one folio object, so an array is refused, even an
    // empty one.
    backend.on("POST", "/api/folio/7/bulk-operation/", ScriptedReply::json(200, QJsonArray{}));
    EXPECT_THROW(await(FolioService::folioBulkAction(7, BulkUpdateActionType::cancelAll)), JsonReadError);
}

// The merged flag of the folio decides how many invoices fetchFolioBalance asks for, so each test
// picks it through folio().
class FolioBalanceTest : public BackendTest {
protected:
    // Folio 7 in both forms; the 7 is also the id in the invoice paths that the tests script.
    FolioDetailRead folio(bool merged) { return FolioDetailRead::fromJson(folioDetailJson(7, merged)); }
};

// With a merged folio the one invoice supplies every figure. The food total must be 0.00, and no
// request may go to the kitchen path, for which nothing is scripted here.
TEST_F(FolioBalanceTest, AMergedFolioAsksForTheRoomInvoiceOnly) {
    // After the id come the total, the paid and due amounts and the settled flag, as the checks
    // below show.
    backend.on("GET", "/api/invoice/folio/7/",
               ScriptedReply::json(200, invoiceJson(77, "500.00", "200.00", "300.00", false)));
    const FolioBalance balance = await(FolioService::fetchFolioBalance(folio(true)));
    // Stops the test on a mismatch, since first() needs a request to look at.
    ASSERT_EQ(backend.requests().size(), 1);
    EXPECT_EQ(backend.requests().first().method, "GET");
    EXPECT_EQ(backend.requests().first().path, "/api/invoice/folio/7/");
    EXPECT_EQ(balance.roomTotal.toDecimalText(), "500.00");
    EXPECT_EQ(balance.foodTotal.toDecimalText(), "0.00");
    EXPECT_EQ(balance.paid.toDecimalText(), "200.00");
    EXPECT_EQ(balance.due.toDecimalText(), "300.00");
    EXPECT_FALSE(balance.settled);
    EXPECT_TRUE(balance.hasRoomInvoice);
}

// The room reply is held back to show that the two requests do not wait for each other. If the
// food request were sent only after the room answer, the second request would never come and
// waitForRequests(2) would fail. The balance then adds both: total 500.00 and 40.50 kept apart,
// paid 200.00 + 0.50 = 200.50, due 300.00 + 40.00 = 340.00.
TEST_F(FolioBalanceTest, AnUnmergedFolioAsksForBothDraftsTogether) {
    backend.on(
        "GET", "/api/invoice/folio/7/",
        ScriptedReply::json(200, invoiceJson(QJsonValue::Undefined, "500.00", "200.00", "300.00", true))
            .heldBack());
    backend.on("GET", "/api/invoice/kitchen/r/7/",
               ScriptedReply::json(200, invoiceJson(0, "40.50", "0.50", "40.00", false)));
    // Kept without awaiting, because the room answer cannot arrive until releaseHeld is called
    // further down.
    auto pending = FolioService::fetchFolioBalance(folio(false));
    // The food draft is asked for while the room draft is still unanswered.
    ASSERT_TRUE(backend.waitForRequests(2));
    EXPECT_EQ(backend.requests()[0].path, "/api/invoice/folio/7/");
    EXPECT_EQ(backend.requests()[1].path, "/api/invoice/kitchen/r/7/");
    // Has to come before the await, which needs the room answer to finish.
    backend.releaseHeld();
    const FolioBalance balance = await(std::move(pending));
    EXPECT_EQ(balance.roomTotal.toDecimalText(), "500.00");
    EXPECT_EQ(balance.foodTotal.toDecimalText(), "40.50");
    EXPECT_EQ(balance.paid.toDecimalText(), "200.50");
    EXPECT_EQ(balance.due.toDecimalText(), "340.00");
    // The room draft says settled and the food draft does not, so an unsettled food draft leaves
    // the flag true.
    EXPECT_TRUE(balance.settled);
    // The room draft has no id at all, which counts as no invoice.
    EXPECT_FALSE(balance.hasRoomInvoice);
}

TEST_F(FolioBalanceTest, BothDraftsAddUpToExactCents) {
    // As reals, 0.10 + 0.20 is a hair above 0.30.
    backend.on("GET", "/api/invoice/folio/7/",
               ScriptedReply::json(200, invoiceJson(77, "0.10", "0.10", "0.10", false)));
    backend.on("GET", "/api/invoice/kitchen/r/7/",
               ScriptedReply::json(200, invoiceJson(78, "0.20", "0.20", "0.20", false)));
    const FolioBalance balance = await(FolioService::fetchFolioBalance(folio(false)));
    // Compares money values directly, so 0.10 + 0.20 has to equal 0.30 with no tolerance.
    EXPECT_EQ(balance.paid, 0.30_money);
    EXPECT_EQ(balance.due, 0.30_money);
}

// The counterpart of the missing id above: an id of 0 is present and readable, but still means
// that there is no room invoice, whereas 77 in the merged test means there is one.
TEST_F(FolioBalanceTest, RoomInvoiceIdZeroMeansNotGenerated) {
    backend.on("GET", "/api/invoice/folio/7/",
               ScriptedReply::json(200, invoiceJson(0, "0.00", "0.00", "0.00", false)));
    EXPECT_FALSE(await(FolioService::fetchFolioBalance(folio(true))).hasRoomInvoice);
}

// First means first to arrive, not first to be asked for: the room request goes out first but its
// 500 is held back, so the food error 404 is the one the caller gets.
TEST_F(FolioBalanceTest, FailsWithTheFirstErrorAfterBothFinish) {
    backend.on("GET", "/api/invoice/folio/7/",
               ScriptedReply::json(500, QJsonObject{{"detail", "room"}}).heldBack());
    backend.on("GET", "/api/invoice/kitchen/r/7/", ScriptedReply::json(404, QJsonObject{{"detail", "food"}}));
    auto pending = FolioService::fetchFolioBalance(folio(false));
    ASSERT_TRUE(backend.waitForRequests(2));
    // Without this wait the release could let the room's 500 overtake the food answer, and the
    // outcome would depend on timing.
    ASSERT_TRUE(requestsAnswered(backend)) << "the food answer in before the room answer";
    backend.releaseHeld();
    EXPECT_EQ(awaitHttpError(std::move(pending)).statusCode(), 404);

    // Now the room answer is good and the food answer is a 200 that lacks its amounts. The caller
    // gets the read error, not a balance made from the room figures alone.
    backend.on("GET", "/api/invoice/folio/7/",
               ScriptedReply::json(200, invoiceJson(77, "1.00", "1.00", "0.00", true)));
    backend.on("GET", "/api/invoice/kitchen/r/7/", ScriptedReply::json(200, QJsonObject{{"id", 3}}));
    EXPECT_THROW(await(FolioService::fetchFolioBalance(folio(false))), JsonReadError);
}

}  // namespace
