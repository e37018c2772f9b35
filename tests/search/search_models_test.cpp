/*
 * Checks the search models and the service that fetches them. The model tests read fixture JSON
 * into SearchResults and its hits, break it one key at a time, and write it back to compare keys
 * and value types. The service tests run against a scripted backend and look at the query that is
 * sent and at how cancelled or unreadable answers surface to the caller.
 */
#include "features/search/search_models.h"
#include "features/search/search_service.h"
#include "reader_cases.h"
#include "request_cases.h"
#include "search_fixtures.h"
#include "test_helpers.h"

#include <QJsonArray>

namespace {

using namespace searchFixtures;

TEST(SearchModelsTest, ReadsEveryHitKindStrictly) {
    const SearchResults results = SearchResults::fromJson(fullAnswer());
    EXPECT_EQ(results.query, "anna");
    EXPECT_EQ(results.totalCount(), 5);
    EXPECT_TRUE(results.sections.bookings.truncated);
    const BookingHit& booking = results.sections.bookings.results.first();
    EXPECT_EQ(booking.folioDisplayId, 1700);
    EXPECT_EQ(booking.reservationId, 1);
    EXPECT_EQ(booking.start->time(), QTime(14, 0));
    // The fixture's booking time has no zone suffix, so it must stay 14:00 local time and not be
    // shifted.
    EXPECT_EQ(booking.start->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(results.sections.tables.results.first().created.timeSpec(), Qt::UTC);
    EXPECT_EQ(results.sections.invoices.results.first().total, 180.50_money);
    EXPECT_FALSE(results.sections.invoices.results.first().folioId.has_value());
    EXPECT_TRUE(results.sections.receipts.results.first().isAdvance());

    // Integers take any number and are truncated; optional keys may be absent or null.
    QJsonObject sparse = json_edit::edited(bookingHit(12, QJsonValue()), "folio_id", 12.9);
    for (const char* key : {"guest_id", "start", "end", "status"}) {
        sparse.remove(key);
    }
    // The folio id 12.9 is cut to 12, not rounded to 13. The reservation id is present but null
    // while the four other keys are gone, so both forms of "no value" are covered.
    const BookingHit read = BookingHit::fromJson(sparse);
    EXPECT_EQ(read.folioId, 12);
    EXPECT_FALSE(read.reservationId || read.guestId || read.start || read.end || read.status);

    EXPECT_EQ(ReceiptHit::fromJson(receiptHit(1)).amount, 50_money);
    EXPECT_EQ(ReceiptHit::fromJson(json_edit::edited(receiptHit(1), "amount", "0.00")).amount, Money());
    EXPECT_FALSE(ReceiptHit::fromJson(receiptHit(1, "deposit")).isAdvance());
    EXPECT_FALSE(ReceiptHit::fromJson(receiptHit(1, "card_hold", QJsonValue())).folioId.has_value());
}

TEST(SearchModelsTest, AnyMissingOrMistypedRequiredKeyMakesTheAnswerUnreadable) {
    QJsonObject example = fullAnswer();
    // The list needs an element so that the "restricted[0]" entry below has something to replace
    // with a number.
    example["restricted"] = QJsonArray{"receipts"};
    // Each entry pairs a path with the value put there, or with a removal. They show the limits of
    // leniency: an amount may be text but not a boolean or an array, and a folio id may be a
    // fraction but not the text "700".
    json_edit::expectRefused(example, &SearchResults::fromJson,
                             {{"query", json_edit::remove},
                              {"primary", QJsonValue()},
                              {"restricted", "invoices"},
                              {"restricted[0]", 3},
                              {"sections.tables", json_edit::remove},
                              {"sections.bookings.truncated", QJsonValue()},
                              {"sections.bookings.results[0].guest_name", json_edit::remove},
                              {"sections.bookings.results[0].folio_id", "700"},
                              {"sections.invoices.results[0].total", true},
                              {"sections.receipts.results[0].amount", QJsonArray{}},
                              {"sections.tables.results[0].created", "yesterday"},
                              {"sections.guests.results[0]", "Anna"}});
}

TEST(SearchModelsTest, DerivedValues) {
    struct Case {
        QString primary;
        QStringList expected;
    };
    // The primary key moves to the front and the rest keep their fixed order, without a duplicate.
    // An empty primary adds nothing, while an unknown one such as "rooms" is still put first,
    // giving six keys.
    for (const Case& c : {Case{"invoices", {"invoices", "bookings", "tables", "receipts", "guests"}},
                          Case{"guests", {"guests", "bookings", "tables", "invoices", "receipts"}},
                          Case{"", {"bookings", "tables", "invoices", "receipts", "guests"}},
                          Case{"rooms", {"rooms", "bookings", "tables", "invoices", "receipts", "guests"}}}) {
        SearchResults results;
        results.primary = c.primary;
        EXPECT_EQ(results.orderedKeys(), c.expected) << c.primary.toStdString();
    }
    const SearchResults empty = SearchResults::fromJson(answer("zz", {}, "", QJsonArray{"invoices"}));
    EXPECT_EQ(empty.totalCount(), 0);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.restricted, QStringList{"invoices"});
}

TEST(SearchModelsTest, WritersUseTheReadersKeysWithNullsAndNumbers) {
    const SearchResults results = SearchResults::fromJson(fullAnswer());
    const QJsonObject written = results.toJson();
    const QJsonObject invoice = written["sections"]["invoices"]["results"].toArray().first().toObject();
    // QJsonObject returns its keys sorted, so this compares the key sets whatever the insertion
    // order. The differing invoice ids, 60 and 1, play no part.
    EXPECT_EQ(invoice.keys(), invoiceHit(1).keys());
    // The key must be written with a null: on this const object a missing key would read as
    // undefined, for which isNull() is false.
    EXPECT_TRUE(invoice["folio_id"].isNull());
    EXPECT_EQ(invoice["total"].toDouble(), 180.5);
    BookingHit sparse = results.sections.bookings.results.first();
    sparse.reservationId.reset();
    EXPECT_TRUE(sparse.toJson()["reservation_id"].isNull());
    EXPECT_EQ(written["sections"]["bookings"]["truncated"].toBool(), true);
}

class SearchServiceTest : public RequestCaseTest {};

TEST_F(SearchServiceTest, SendsTheTextThenTypeAndLimitOnlyWhenGiven) {
    const ScriptedReply reply = ScriptedReply::json(200, fullAnswer());
    expectRequests({
        {"text only",
         [] { await(SearchService::search("anna")); },
         "GET",
         "/api/search/",
         {{"q", "anna"}},
         {},
         reply},
        {"one section",
         [] { await(SearchService::search("anna", QString("bookings"), 25)); },
         "GET",
         "/api/search/",
         {{"q", "anna"}, {"type", "bookings"}, {"limit", "25"}},
         {},
         reply},
    });
}

TEST_F(SearchServiceTest, ACancelledTokenFailsWithTheCancelKindAndUnreadableAnswersRaiseReadErrors) {
    // Holding the answer back keeps the request running until the token is cancelled.
    backend.on("GET", "/api/search/", ScriptedReply::json(200, fullAnswer()).heldBack());
    auto token = std::make_shared<CancelToken>();
    // The token is a parameter and not a capture, because a coroutine keeps its parameters in its
    // frame, whereas captures would die with this temporary lambda while the task is still
    // suspended.
    auto running = [](std::shared_ptr<CancelToken> cancel) -> QCoro::Task<SearchResults> {
        auto request = SearchService::search("anna", std::nullopt, std::nullopt, cancel);
        co_return co_await request;
    }(token);
    ASSERT_TRUE(backend.waitForRequests(1));
    token->cancel();
    EXPECT_EQ(awaitHttpError(std::move(running)).kind, HttpErrorKind::cancel);

    // The status is 200, so the failure comes from reading the body, which lacks the other
    // required keys, and not from HTTP.
    backend.on("GET", "/api/search/", ScriptedReply::json(200, QJsonObject{{"query", "x"}}));
    EXPECT_THROW(await(SearchService::search("x")), JsonReadError);
}

}  // namespace
