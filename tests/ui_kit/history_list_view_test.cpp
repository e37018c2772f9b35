/*
 * Drives the load bookkeeping of HistoryListView with answers the test settles by hand. startLoad
 * gives out a ticket, finishLoad takes it back with the awaited task and a callback, and the
 * callback runs only while that ticket is still the newest. Settled counts the callbacks, so an
 * overtaken or dropped load shows up as zero calls.
 */
#include "core/completer.h"
#include "shared/ui/history_list_view.h"

#include <gtest/gtest.h>

#include <QString>

#include <stdexcept>

namespace {

// Taken by value, so the coroutine frame keeps its own handle, sharing its state with the test's
// completer, while it is suspended.
QCoro::Task<int> answerOf(Completer<int> answer) {
    co_return co_await answer;
}

struct Settled {
    int calls = 0;
    std::optional<int> last;

    // The lambda holds this, so a Settled must stay in place and outlive the load it is given to.
    std::function<void(std::optional<int>)> callback() {
        return [this](std::optional<int> answer) {
            ++calls;
            last = answer;
        };
    }
};

TEST(HistoryListView, OnlyTheNewestLoadIsHandedOnWhicheverAnswersFirst) {
    HistoryListView view;
    EXPECT_TRUE(view.isLoading());
    Completer<int> older;
    Completer<int> newer;
    Settled olderSettled;
    Settled newerSettled;
    const int olderTicket = view.startLoad(true);
    auto olderLoad = view.finishLoad<int>(olderTicket, answerOf(older), olderSettled.callback());
    const int newerTicket = view.startLoad(true);
    auto newerLoad = view.finishLoad<int>(newerTicket, answerOf(newer), newerSettled.callback());

    newer.complete(2);
    EXPECT_EQ(newerSettled.calls, 1);
    EXPECT_EQ(newerSettled.last, 2);
    EXPECT_FALSE(view.isLoading());
    older.complete(1);
    EXPECT_EQ(olderSettled.calls, 0);
}

TEST(HistoryListView, AFailureIsKeptUntilTheNextLoadAndDroppedLoadsEndTheLoading) {
    HistoryListView view;
    Completer<int> failing;
    Settled settled;
    auto load = view.finishLoad<int>(view.startLoad(true), answerOf(failing), settled.callback());
    failing.fail(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_EQ(settled.calls, 1);
    // A failure still runs the callback once, with no value; the text goes to error().
    EXPECT_EQ(settled.last, std::nullopt);
    ASSERT_TRUE(view.error().has_value());
    EXPECT_FALSE(view.error()->isEmpty());
    EXPECT_FALSE(view.isLoading());

    // A quiet reload clears the failure but does not show the loading indicator.
    Completer<int> set;
    Settled setAside;
    auto quiet = view.finishLoad<int>(view.startLoad(false), answerOf(set), setAside.callback());
    EXPECT_FALSE(view.error().has_value());
    EXPECT_FALSE(view.isLoading());
    // This newer ticket already outdates the quiet load; dropLoads then ends the indicator without
    // any answer, so the 3 below reaches nobody.
    view.startLoad(true);
    view.dropLoads();
    EXPECT_FALSE(view.isLoading());
    set.complete(3);
    EXPECT_EQ(setAside.calls, 0);
}

}  // namespace
