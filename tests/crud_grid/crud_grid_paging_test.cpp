/*
 * Runs CrudGridPaging on a small record type against a scripted backend and checks both what it
 * asks for and what it then holds. fetchItems sends the request and turns the answer into a page,
 * while pageOf builds the answers. Overlaps are steered by holding answers back: a test starts a
 * load, waits until the request is recorded, asks for something else and then releases the answer.
 * Replies set with onOnce are used up in order before the lasting one set with on takes over, so
 * the order of those calls decides which load gets which answer.
 */
#include "shared/crud_grid_paging.h"
#include "test_helpers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

struct Item {
    int id = 0;
    QString name;
    bool operator==(const Item&) const = default;
};

// The total is the backend's count for the whole list, not the size of this page: 10 items may
// come with a count of 25, and paging goes on until that many are held.
QCoro::Task<CrudPage<Item>> fetchItems(QVariantMap args) {
    const HttpResponse response = co_await HttpClient::instance().get("/api/items/", crudFetchQuery(args));
    const QJsonObject body = response.object();
    CrudPage<Item> page;
    for (const QJsonValue& value : body.value("items").toArray()) {
        page.items.append({value.toObject().value("id").toInt(), value.toObject().value("name").toString()});
    }
    page.total = body.value("count").toInteger();
    co_return page;
}

// Ids run from first to first + count - 1, so pageOf(20, 5, 25) holds 20 to 24 and claims 25 in
// all. The total is passed through unchecked.
QJsonObject pageOf(int first, int count, int total) {
    QJsonArray items;
    for (int i = first; i < first + count; ++i) {
        items.append(QJsonObject{{"id", i}, {"name", QString("Item %1").arg(i)}});
    }
    return {{"items", items}, {"count", total}};
}

using Paging = CrudGridPaging<Item>;

// The arguments are taken by value, so the suspended coroutine keeps its own pointer and its own
// share of the flag. The flag turns true once reloadToEnd has finished; the paging has to outlive
// that.
QCoro::Task<> reloadToEndAndMark(Paging* paging, std::shared_ptr<bool> ended) {
    co_await paging->reloadToEnd(false);
    *ended = true;
}

class CrudGridPagingTest : public BackendTest {
protected:
    Paging::Options options(std::optional<int> limit = 10, QVariantMap filters = {}) {
        return Paging::Options{fetchItems, std::nullopt, std::move(filters), limit};
    }
    // Offsets come in the order the requests were recorded, which shows how many loads went out as
    // well as where each one started.
    QList<int> offsetsAsked() const {
        QList<int> offsets;
        for (const RecordedRequest& request : backend.requests("GET", "/api/items/")) {
            offsets.append(request.queryValue("offset").toInt());
        }
        return offsets;
    }
};

TEST_F(CrudGridPagingTest, PagesByLimitAndOffsetUntilTheTotalIsReached) {
    backend.onOnce("GET", "/api/items/", ScriptedReply::json(200, pageOf(0, 10, 25)));
    backend.onOnce("GET", "/api/items/", ScriptedReply::json(200, pageOf(10, 10, 25)));
    backend.onOnce("GET", "/api/items/", ScriptedReply::json(200, pageOf(20, 5, 25)));
    Paging paging(options(10, {{"room_reservation", 42}}));
    await(paging.reload(true));
    const RecordedRequest first = backend.requests().first();
    EXPECT_EQ(first.queryValue("limit"), "10");
    EXPECT_EQ(first.queryValue("offset"), "0");
    EXPECT_EQ(first.queryValue("room_reservation"), "42");
    EXPECT_EQ(paging.records.size(), 10);
    await(paging.loadNextPage());
    await(paging.loadNextPage());
    EXPECT_FALSE(paging.wantsNextPage());
    // With 10 + 10 + 5 = 25 records the total is reached, so this call sends nothing; a fourth
    // request would add an offset to the list below.
    await(paging.loadNextPage());
    EXPECT_EQ(offsetsAsked(), (QList<int>{0, 10, 20}));
    EXPECT_EQ(paging.records.size(), 25);
    EXPECT_EQ(paging.records.last().id, 24);
}

TEST_F(CrudGridPagingTest, WithoutLimitOnePageOf1000AndFiltersMayReplaceTheOffset) {
    backend.on("GET", "/api/items/", ScriptedReply::json(200, pageOf(0, 3, 3)));
    // The filter uses a key the paging fills in itself, and its 7 has to win over the 0 a first
    // page would ask for.
    Paging paging(options(std::nullopt, {{"offset", 7}}));
    await(paging.reload(true));
    EXPECT_FALSE(paging.wantsNextPage());
    EXPECT_EQ(backend.requests().first().queryValue("limit"), "1000");
    EXPECT_EQ(backend.requests().first().queryValue("offset"), "7");
}

// The first answer is held back, so its load still runs when two more reloads are asked for. They
// leave a single mark, reloadQueued, and one follow-up load serves both: 2 requests instead of 3,
// with the follow-up's 3 records replacing the first answer's 2.
TEST_F(CrudGridPagingTest, ReloadsRequestedMeanwhileCollapseIntoOne) {
    backend.onOnce("GET", "/api/items/", ScriptedReply::json(200, pageOf(0, 2, 2)).heldBack());
    backend.on("GET", "/api/items/", ScriptedReply::json(200, pageOf(0, 3, 3)));
    Paging paging(options());
    auto running = paging.reload(true);
    ASSERT_TRUE(backend.waitForRequests(1));
    await(paging.reload(false));  // released at once
    await(paging.reload(false));
    EXPECT_TRUE(paging.reloadQueued);
    backend.releaseHeld();
    // inFlight has to stay set until the follow-up is answered too; otherwise this wait could end
    // after the first answer, with 2 records.
    ASSERT_TRUE(waitUntil([&] { return !paging.inFlight; }));
    EXPECT_EQ(backend.count("GET", "/api/items/"), 2);
    EXPECT_EQ(paging.records.size(), 3);
}

TEST_F(CrudGridPagingTest, APageArrivingAfterAReloadStartedIsDropped) {
    backend.onOnce("GET", "/api/items/", ScriptedReply::json(200, pageOf(0, 10, 30)));
    backend.onOnce("GET", "/api/items/", ScriptedReply::json(200, pageOf(10, 10, 30)).heldBack());
    // Ids from 100 mark the reloaded list, so records of the old list's second page, 10 to 19,
    // could not pass for its own.
    backend.onOnce("GET", "/api/items/", ScriptedReply::json(200, pageOf(100, 10, 30)));
    Paging paging(options());
    await(paging.reload(true));
    auto paging2 = paging.loadNextPage();
    ASSERT_TRUE(backend.waitForRequests(2));
    // The reload completes while the next page is still unanswered: a pending page does not hold
    // it up.
    await(paging.reload(false));
    EXPECT_EQ(paging.records.first().id, 100);
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return !paging.loadingMore; }));
    EXPECT_EQ(paging.records.size(), 10);  // the old list's second page was not appended
    EXPECT_EQ(paging.pagesLoaded, 1);
}

TEST_F(CrudGridPagingTest, ANextPageAskedForWhileAReloadRunsLeavesEachRecordOnce) {
    backend.onOnce("GET", "/api/items/", ScriptedReply::json(200, pageOf(0, 2, 4)));
    backend.onOnce("GET", "/api/items/", ScriptedReply::json(200, pageOf(0, 2, 4)).heldBack());
    backend.on("GET", "/api/items/", ScriptedReply::json(200, pageOf(2, 2, 4)));
    Paging paging(options(2));
    await(paging.reload(true));
    auto reloading = paging.reload(false);
    ASSERT_TRUE(backend.waitForRequests(2));
    // loadNextPage is called twice in this test, yet a single request with offset 2 is expected.
    // This call must therefore send nothing; the page is fetched by the later call, once the
    // reload has settled.
    await(paging.loadNextPage());  // the end of the list scrolled into view meanwhile
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return !paging.inFlight; }));
    await(paging.loadNextPage());
    QList<int> ids;
    for (const Item& item : paging.records) {
        ids.append(item.id);
    }
    EXPECT_EQ(ids, (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(offsetsAsked(), (QList<int>{0, 0, 2}));
}

// The manual clock moves only when told to, so the limit is met to the millisecond: 3999 is too
// early, 4000 is enough. The plain reload at the start causes no rest, as the refresh right after
// it is let through.
TEST_F(CrudGridPagingTest, RefreshRestsForFourSecondsAfterTheAnswer) {
    ScopedManualClock clock;
    backend.on("GET", "/api/items/", ScriptedReply::json(200, pageOf(0, 2, 2)));
    Paging paging(options());
    await(paging.reload(true));
    await(paging.manualRefresh());
    EXPECT_EQ(backend.count("GET", "/api/items/"), 2);
    EXPECT_FALSE(paging.canRefresh());
    await(paging.manualRefresh());  // refused while resting
    EXPECT_EQ(backend.count("GET", "/api/items/"), 2);
    clock->advance(std::chrono::milliseconds(3999));
    EXPECT_FALSE(paging.canRefresh());
    clock->advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(paging.canRefresh());
    await(paging.manualRefresh());
    EXPECT_EQ(backend.count("GET", "/api/items/"), 3);
}

TEST_F(CrudGridPagingTest, AFailedLoadShowsTheBackendTextAndAFailedDeleteBringsTheRecordBack) {
    backend.onOnce("GET", "/api/items/", ScriptedReply::json(400, QJsonObject{{"detail", "No access."}}));
    backend.on("GET", "/api/items/", ScriptedReply::json(200, pageOf(0, 3, 3)));
    backend.on("DELETE", "/api/items/1/", ScriptedReply::json(409, QJsonObject{{"detail", "Item in use."}}));
    Paging paging(options());
    await(paging.reload(true));
    EXPECT_EQ(paging.errorText, "No access.");
    EXPECT_FALSE(paging.loading);
    await(paging.reload(false));
    EXPECT_TRUE(paging.errorText.isEmpty());
    ASSERT_EQ(paging.records.size(), 3);

    // The argument is an index; ids start at 0, so index 1 holds the item with id 1 and the
    // request goes to /api/items/1/. The item is taken by value because the coroutine must own it
    // while it is suspended.
    const auto outcome = await(paging.deleteAt(1, [](Item item) -> QCoro::Task<> {
        co_await HttpClient::instance().del(QString("/api/items/%1/").arg(item.id));
    }));
    EXPECT_FALSE(outcome.deleted);
    EXPECT_EQ(outcome.errorText, "Item in use.");
    EXPECT_EQ(paging.records.size(), 3);  // reloaded: the card is back
    // The three loads are the refused one, the good one and the one after the failed delete.
    EXPECT_EQ(backend.count("GET", "/api/items/"), 3);
}

// A write of unknown outcome waits for the list to stand loaded anew: when a reload already runs, the
// follow-up it queues is waited for too, not only the request to queue it.
TEST_F(CrudGridPagingTest, AReloadToEndWaitsForTheFollowUpOfAReloadAlreadyRunning) {
    // Both answers are held so that the test can stop between them: the first is released alone,
    // and the follow-up is looked at while still unanswered.
    backend.onOnce("GET", "/api/items/", ScriptedReply::json(200, pageOf(0, 2, 2)).heldBack());
    backend.onOnce("GET", "/api/items/", ScriptedReply::json(200, pageOf(0, 3, 3)).heldBack());
    Paging paging(options());
    auto running = paging.reload(true);
    ASSERT_TRUE(backend.waitForRequests(1));
    // The flag is shared with the coroutine, so it stays valid even if a failed assertion leaves
    // the test while the task is suspended.
    auto ended = std::make_shared<bool>(false);
    auto settling = reloadToEndAndMark(&paging, ended);
    backend.releaseFirstHeld();
    ASSERT_TRUE(backend.waitForRequests(2)) << "the follow-up load was not asked for";
    EXPECT_FALSE(*ended) << "ended before the list was loaded anew";
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return *ended; })) << "still waiting after the follow-up was answered";
    EXPECT_EQ(paging.records.size(), 3);
}

// A delete whose answer was lost may have been done: the message says so and the list is loaded anew.
TEST_F(CrudGridPagingTest, ADeleteWhoseAnswerIsLostSaysItMayHaveBeenDone) {
    backend.on("GET", "/api/items/", ScriptedReply::json(200, pageOf(0, 3, 3)));
    backend.on("DELETE", "/api/items/1/", ScriptedReply::dropped());
    Paging paging(options());
    await(paging.reload(true));
    const auto outcome = await(paging.deleteAt(1, [](Item item) -> QCoro::Task<> {
        co_await HttpClient::instance().del(QString("/api/items/%1/").arg(item.id));
    }));
    EXPECT_FALSE(outcome.deleted);
    // The message has two parts with a blank line between them: the connection error, then the
    // note that the outcome is unknown.
    EXPECT_EQ(outcome.errorText, connectionErrorText() + "\n\n" + unknownWriteOutcomeText());
    // A lost answer must not lead to a second delete, as the first may have been carried out. The
    // second GET is the reload that finds out.
    EXPECT_EQ(backend.count("DELETE", "/api/items/1/"), 1);
    EXPECT_EQ(backend.count("GET", "/api/items/"), 2);
}

}  // namespace
