#include "../folios/session_backend_test.h"
#include "features/housekeeping/ui/board_parts.h"
#include "features/housekeeping/ui/housekeeping_rooms_screen.h"
#include "features/housekeeping/ui/housekeeping_task_form.h"
#include "features/housekeeping/ui/housekeeping_tasks_screen.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/form_state.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"

#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using Query = QList<QPair<QString, QString>>;

// Presses the named button of every dialog the screens open.
class ClickingDialogs : public DialogProvider {
public:
    // The provider is global, so the object must exist before a screen opens a dialog and outlive
    // that call. Tests declare it first in their body, and its destructor unregisters it.
    ClickingDialogs() { DialogProvider::setInstance(this); }
    ~ClickingDialogs() override { DialogProvider::setInstance(nullptr); }

    // The dialog is never shown. The button is clicked at once and the result read straight after,
    // so the awaiting screen continues without an event loop of its own. If no button has the
    // wanted name, the dialog's untouched result is returned and enabled keeps its earlier value.
    QCoro::Task<int> run(QDialog* dialog) override {
        ++opened;
        dialogs.append(dialog->objectName());
        if (auto* button = dialog->findChild<QPushButton*>(press)) {
            // Recorded before the click, because clicking a disabled button does nothing and would
            // leave no trace.
            enabled = button->isEnabled();
            button->click();
        }
        const int result = dialog->result();
        // Deletion is deferred so that events still pending for the dialog do not meet a destroyed
        // object.
        dialog->deleteLater();
        co_return result;
    }

    // Object name of the button to press. A test may change it between two dialogs.
    QString press;
    // State of the last button found, not of the last dialog opened.
    bool enabled = false;
    int opened = 0;
    QStringList dialogs;
};

// Joins the text of every non-empty label in the current snack bar, and returns an empty string
// when none is showing.
QString snackText(QWidget* page) {
    SnackBar* bar = SnackBarMessenger::of(page)->current();
    if (!bar) {
        return {};
    }
    QStringList texts;
    for (QLabel* label : bar->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            texts.append(label->text());
        }
    }
    return texts.join(QLatin1Char(' '));
}

// The room name is the id as text, and the optional flags are left out, so they take their
// defaults.
QJsonObject boardRow(int id, int status, const char* type = "Twin") {
    return QJsonObject{{"room_id", id},  {"room_name", QString::number(id)}, {"room_type_name", type},
                       {"condition", 1}, {"board_status", status},           {"open_task_count", 0}};
}

// A null serviceDate pointer becomes a JSON null. The pointer is tested first because it must not
// be read as a string.
QJsonObject taskJson(int id, QJsonValue room, QJsonValue hall, QJsonValue staff, const char* serviceDate,
                     int status = 1, int type = 1) {
    return QJsonObject{{"id", id},
                       {"created", "2025-03-03T08:00:00"},
                       {"updated", "2025-03-03T09:00:00"},
                       {"task_type", type},
                       {"status", status},
                       {"notes", "Towels"},
                       {"room", room},
                       {"hall", hall},
                       {"assigned_staff", staff},
                       {"service_date", serviceDate ? QJsonValue(serviceDate) : QJsonValue()},
                       {"trigger", 10}};
}

class HousekeepingBoardsTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        // The fixed date makes the default task range predictable: 1 to 4 March.
        clock = std::make_unique<ScopedManualClock>(QDateTime(QDate(2025, 3, 4), QTime(10, 0)));
        // The types alternate Twin, Suite, Twin, Suite, which lets a test tell grouping by type
        // from plain answer order. Each room has a different status, so a status filter leaves one
        // row at most.
        backend.on("GET", "/api/housekeeping/rooms/",
                   ScriptedReply::json(200, QJsonArray{boardRow(12, 20), boardRow(14, 10, "Suite"),
                                                       boardRow(15, 40), boardRow(16, 70, "Suite")}));
        backend.on(
            "GET", "/api/rooms/",
            ScriptedReply::json(200, QJsonArray{fixtures::room(12), fixtures::room(14), fixtures::room(15)}));
        backend.on("GET", "/api/hall/",
                   ScriptedReply::json(
                       200, QJsonArray{QJsonObject{{"id", 3}, {"name", "Garden"}, {"deleted", false}}}));
        backend.on(
            "GET", "/api/housekeeping/staff/",
            ScriptedReply::json(200, QJsonArray{QJsonObject{{"id", 1}, {"label", "Priya"}, {"role", 20}}}));
        // The two tasks differ in assignee, status and day. Task 7 has status 1, which the
        // single-task dialog check relies on.
        backend.on(
            "GET", "/api/housekeeping/",
            ScriptedReply::json(
                200, QJsonArray{taskJson(7, 12, QJsonValue(), 1, "2025-03-04T00:00:00"),
                                taskJson(8, 14, QJsonValue(), QJsonValue(), "2025-03-03T00:00:00", 2)}));
    }
    // The navigator goes first, so that its screens are destroyed while the clock and backend they
    // use still exist. The form opener is static and would otherwise carry over into the next
    // test.
    void TearDown() override {
        navigator.reset();
        HousekeepingTasksScreen::setTaskFormOpener({});
        clock.reset();
        SessionBackendTest::TearDown();
    }

    // Shows the screen as the navigator's base page, and the navigator keeps it. The first load is
    // still running on return, so callers wait for isLoading() to turn false. The cast gives null
    // if the base page is of another type.
    template <typename Screen>
    Screen* open(int width = 1400) {
        navigator = std::make_unique<Navigator>("test");
        navigator->setBase([] { return new Screen; });
        navigator->resize(width, 800);
        navigator->show();
        return qobject_cast<Screen*>(navigator->basePage());
    }

    std::unique_ptr<ScopedManualClock> clock;
    std::unique_ptr<Navigator> navigator;
};

TEST_F(HousekeepingBoardsTest, RoomBoardCountsFiltersAndGroups) {
    auto* screen = open<HousekeepingRoomsScreen>();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    saveShot(*navigator, QStringLiteral("housekeeping_rooms_1400"));
    auto* pill40 = screen->findChild<SummaryPill*>(QStringLiteral("housekeeping_rooms_pill_40"));
    ASSERT_NE(pill40, nullptr);
    // Room 15 is the only one with status 40.
    EXPECT_EQ(pill40->value(), QStringLiteral("1"));
    // A status that no room has still gets its pill, showing zero.
    EXPECT_EQ(screen->findChild<SummaryPill*>(QStringLiteral("housekeeping_rooms_pill_50"))->value(), "0");
    // Sections follow the first occurrence of each type: 12 and 15 together although 14 stands between.
    QStringList counts;
    for (QLabel* label : screen->findChildren<QLabel*>(QStringLiteral("housekeeping_room_type_count"))) {
        counts.append(label->text());
    }
    EXPECT_EQ(counts, (QStringList{"(2)", "(2)"}));
    pill40->click();
    EXPECT_EQ(screen->shownRows().size(), 1);
    // The "all" pill counts the whole board, not the single row the filter leaves.
    EXPECT_EQ(screen->findChild<SummaryPill*>(QStringLiteral("housekeeping_rooms_pill_all"))->value(), "4");
    // Pressing the active pill again lifts the filter, and all four rows return.
    screen->findChild<SummaryPill*>(QStringLiteral("housekeeping_rooms_pill_40"))->click();
    EXPECT_EQ(screen->shownRows().size(), 4);
}

// Runs the same bulk change twice, first accepted and then refused by the server, and compares the
// order of requests, the message and the selection afterwards.
TEST_F(HousekeepingBoardsTest, MarkDirtyOnThreeSelectedRoomsSendsOneRequestThenReloadsOnce) {
    ClickingDialogs dialogs;
    dialogs.press = QStringLiteral("room_action_dirty");
    auto* screen = open<HousekeepingRoomsScreen>();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    screen->toggleSelecting();
    screen->tapRoom(12);
    screen->tapRoom(15);
    screen->setFilter(10);  // a selected room hidden by the filter is still sent
    screen->tapRoom(14);
    auto* fab = screen->findChild<QPushButton*>(QStringLiteral("housekeeping_rooms_fab"));
    ASSERT_TRUE(fab->isVisible());
    // The count covers the whole selection, including rooms 12 and 15, which the filter for status
    // 10 now hides.
    EXPECT_EQ(fab->text(), QStringLiteral("Change 3 rooms"));
    saveShot(*navigator, QStringLiteral("housekeeping_rooms_selecting"));

    // The first round uses the selection made above. It ends select mode, so the second round has
    // to build the selection again, in the same order.
    for (const int status : {200, 500}) {
        SCOPED_TRACE(status);
        if (!screen->isSelecting()) {
            screen->toggleSelecting();
            for (qint64 room : {12, 15, 14}) {
                screen->tapRoom(room);
            }
        }
        // A message left from the first round could be read as the result of the second, so it is
        // dismissed and the events processed.
        if (SnackBar* shown = SnackBarMessenger::of(screen)->current()) {
            shown->dismiss();
            QApplication::processEvents();
        }
        backend.on("POST", "/api/housekeeping/rooms/status/",
                   ScriptedReply::json(status, QJsonObject{{"detail", "Nope"}}));
        backend.clearRequests();
        screen->findChild<QPushButton*>(QStringLiteral("housekeeping_rooms_fab"))->click();
        // Both conditions are needed: the request is counted when it is sent, while loading ends
        // only once its answer has been handled.
        ASSERT_TRUE(waitUntil(
            [&] { return backend.count("GET", "/api/housekeeping/rooms/") == 1 && !screen->isLoading(); }));
        QStringList order;
        for (const RecordedRequest& request : backend.requests()) {
            order.append(request.method + QLatin1Char(' ') + request.path);
        }
        // After success the session's rooms are fetched before the board is reloaded. After a
        // failure only the board is reloaded, which brings back the server's state.
        const QStringList expected =
            status == 200
                ? QStringList{"POST /api/housekeeping/rooms/status/", "GET /api/rooms/",
                              "GET /api/housekeeping/rooms/"}
                : QStringList{"POST /api/housekeeping/rooms/status/", "GET /api/housekeeping/rooms/"};
        EXPECT_EQ(order, expected);
        const RecordedRequest post = backend.requests("POST", "/api/housekeeping/rooms/status/").first();
        // Ids go out in the order they were tapped, 12, 15, 14, and not in board order. Marking
        // dirty is action 2.
        EXPECT_EQ(post.json().toObject(), (QJsonObject{{"room_ids", QJsonArray{12, 15, 14}}, {"action", 2}}));
        // On failure the message is the app's own; the "Nope" from the reply is not shown.
        EXPECT_EQ(snackText(screen),
                  status == 200 ? QStringLiteral("Room status updated") : QStringLiteral("Failed to update"));
        // Select mode ends in both rounds, so a refused change has to be selected afresh.
        EXPECT_FALSE(screen->isSelecting());
        EXPECT_TRUE(screen->selectedRoomIds().isEmpty());
    }
}

// Holds the answer to a status change back, to look at the board while the request is still open.
TEST_F(HousekeepingBoardsTest, WhileAStatusChangeRunsTheBoardShowsItsOverlayAndTakesNoSecondChange) {
    ClickingDialogs dialogs;
    dialogs.press = QStringLiteral("room_action_clean");
    auto* screen = open<HousekeepingRoomsScreen>();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    auto* overlay = screen->findChild<FullScreenTransparentProgress*>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->isVisible());
    // The held reply keeps the change running until releaseHeld(), so the checks in between do not
    // depend on timing.
    backend.on("POST", "/api/housekeeping/rooms/status/", ScriptedReply::json(200, QJsonObject{}).heldBack());
    backend.clearRequests();

    // Outside select mode a tap opens the dialog for that one room directly.
    screen->tapRoom(12);
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", "/api/housekeeping/rooms/status/") == 1; }));
    EXPECT_TRUE(overlay->isVisible());
    // Two ways to start a second change are tried, a tap and a direct call. Neither may open a
    // dialog or send a request, so both counts stay at one.
    screen->tapRoom(14);
    auto again = screen->changeStatus({15}, RoomStatusAction::markDirty);
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(dialogs.opened, 1);
    EXPECT_EQ(backend.count("POST", "/api/housekeeping/rooms/status/"), 1);

    backend.releaseHeld();
    ASSERT_TRUE(waitUntil(
        [&] { return backend.count("GET", "/api/housekeeping/rooms/") == 1 && !screen->isLoading(); }));
    // Lets the remaining events run, so that the overlay is checked after the change has fully
    // ended.
    QApplication::processEvents();
    EXPECT_FALSE(overlay->isVisible());
    // The next change needs a reply that is not held back, or it would never finish.
    backend.on("POST", "/api/housekeeping/rooms/status/", ScriptedReply::json(200, QJsonObject{}));
    // Shows that the block is lifted after the reload; a lock that stayed set would stop this tap
    // as well.
    screen->tapRoom(14);
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", "/api/housekeeping/rooms/status/") == 2; }));
    EXPECT_EQ(dialogs.opened, 2);
    // The count is two because requests were not cleared after the first change. Waiting here
    // keeps the test from ending before the second reload has been sent.
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/housekeeping/rooms/") == 2; }));
}

TEST_F(HousekeepingBoardsTest, TaskBoardFirstLoadFlagsAndStaleAnswers) {
    auto* screen = open<HousekeepingTasksScreen>();
    // Staff arrive by their own request, so the end of the task load alone does not prove that
    // they are there.
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading() && screen->staff().size() == 1; }));
    saveShot(*navigator, QStringLiteral("housekeeping_tasks_1400"));
    const RecordedRequest first = backend.requests("GET", "/api/housekeeping/").first();
    // The screen asks for the default range, three days back from the fixed 4 March.
    EXPECT_EQ(first.query, (Query{{"start", "2025-03-01"}, {"end", "2025-03-04"}}));
    EXPECT_EQ(backend.count("GET", "/api/housekeeping/staff/"), 1);

    // "All Incomplete" then "Mine": open_only comes before mine. The first answer arrives late and is
    // dropped.
    backend.clearRequests();
    // Only the next request gets this slow answer, with task 99. The request after it falls back
    // to the fixture's reply with tasks 7 and 8 and so overtakes it.
    backend.onOnce(
        "GET", "/api/housekeeping/",
        ScriptedReply::json(200, QJsonArray{taskJson(99, 12, QJsonValue(), 1, nullptr)}).delayed(300));
    screen->findChild<QToolButton*>(QStringLiteral("housekeeping_incomplete"))->click();
    screen->toggleMine();
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/housekeeping/") == 2; }));
    const QList<RecordedRequest> loads = backend.requests("GET", "/api/housekeeping/");
    // Start and end fill the first two places, so mid(2) leaves just the flags.
    EXPECT_EQ(loads[0].query.mid(2), (Query{{"open_only", "true"}}));
    EXPECT_EQ(loads[1].query.mid(2), (Query{{"open_only", "true"}, {"mine", "true"}}));
    // The slow answer must have arrived before the list is checked, otherwise the test would pass
    // without ever meeting it.
    ASSERT_TRUE(screenAtRest()) << "the late answer in";
    // Two tasks starting with 7 are the newer answer; had the late one won, the list would hold
    // task 99 alone.
    ASSERT_EQ(screen->allTasks().size(), 2);
    EXPECT_EQ(screen->allTasks().first().id, 7);

    // The total pill resets mine but keeps open only.
    backend.clearRequests();
    screen->findChild<SummaryPill*>(QStringLiteral("housekeeping_pill_total"))->click();
    ASSERT_TRUE(
        waitUntil([&] { return backend.count("GET", "/api/housekeeping/") == 1 && !screen->isLoading(); }));
    EXPECT_EQ(backend.requests("GET", "/api/housekeeping/").first().query.mid(2),
              (Query{{"open_only", "true"}}));
    EXPECT_FALSE(screen->mine());
}

// A width of 699 must give the narrow layout and 1000 the wide one. The same screen is resized, so
// the switch has to work on a live page and not just when it is built.
TEST_F(HousekeepingBoardsTest, NarrowBoardMovesRefreshAndDownloadIntoMore) {
    auto* screen = open<HousekeepingTasksScreen>(699);
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    saveShot(*navigator, QStringLiteral("housekeeping_tasks_699"));
    EXPECT_TRUE(screen->findChild<QToolButton*>(QStringLiteral("housekeeping_more"))->isVisible());
    EXPECT_FALSE(screen->findChild<QToolButton*>(QStringLiteral("housekeeping_refresh"))->isVisible());
    navigator->resize(1000, 800);
    // The resize takes effect through events, so they are processed before visibility is read.
    QApplication::processEvents();
    EXPECT_FALSE(screen->findChild<QToolButton*>(QStringLiteral("housekeeping_more"))->isVisible());
    EXPECT_TRUE(screen->findChild<QToolButton*>(QStringLiteral("housekeeping_refresh"))->isVisible());
}

// Both bulk actions reload the tasks, but only a status change also refetches rooms and halls.
TEST_F(HousekeepingBoardsTest, BulkStatusRefetchesRoomsAndHallsButAssignmentDoesNot) {
    ClickingDialogs dialogs;
    auto* screen = open<HousekeepingTasksScreen>();
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading() && screen->staff().size() == 1; }));
    backend.on("POST", "/api/housekeeping/bulk-update-status/", ScriptedReply::json(200, QJsonObject{}));
    backend.on("POST", "/api/housekeeping/bulk-assign/", ScriptedReply::json(200, QJsonObject{}));

    // One row per action: the dialog button, the route, the exact body, and whether rooms and
    // halls are fetched again.
    struct Case {
        const char* press;
        const char* path;
        QJsonObject body;
        bool refetch;
    };
    const QList<Case> cases{
        {"housekeeping_status_3", "/api/housekeeping/bulk-update-status/",
         QJsonObject{{"status", 3}, {"task_ids", QJsonArray{8, 7}}}, true},
        {"housekeeping_unassign", "/api/housekeeping/bulk-assign/",
         QJsonObject{{"assigned_staff", QJsonValue()}, {"task_ids", QJsonArray{8, 7}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        dialogs.press = QString::fromLatin1(c.press);
        screen->toggleMultiSelect();
        // Tapped against the board's order, so the body [8, 7] proves that the ids follow the
        // taps.
        screen->tapTask(8);
        screen->tapTask(7);
        auto* fab = screen->findChild<QPushButton*>(QStringLiteral("housekeeping_fab"));
        EXPECT_EQ(fab->text(), QStringLiteral("Change Task Status"));
        backend.clearRequests();
        fab->click();
        // The hall request is part of the wait only where one is expected; in the other case it
        // would never come.
        ASSERT_TRUE(waitUntil([&] {
            return backend.count("GET", "/api/housekeeping/") == 1 && !screen->isLoading() &&
                   (!c.refetch || backend.count("GET", "/api/hall/") == 1);
        }));
        // Waiting for rest matters most for the assignment: an unwanted refetch still on its way
        // would otherwise be missed by the zero counts.
        ASSERT_TRUE(screenAtRest());
        EXPECT_TRUE(dialogs.enabled);
        EXPECT_EQ(backend.requests("POST", c.path).first().json().toObject(), c.body);
        EXPECT_EQ(backend.count("GET", "/api/rooms/"), c.refetch ? 1 : 0);
        EXPECT_EQ(backend.count("GET", "/api/hall/"), c.refetch ? 1 : 0);
        EXPECT_FALSE(screen->isMultiSelect());
    }

    // The single-task dialog cannot choose the current status.
    dialogs.press = QStringLiteral("housekeeping_status_1");
    // The first task is number 7 with status 1, the very status whose button is looked up. The
    // flag was true after the loop, so false here means that the button was found and is disabled.
    auto single = screen->openStatusDialog(screen->allTasks().first());
    EXPECT_FALSE(dialogs.enabled);
}

// Submits one edit and one new task through the real form, then checks the body sent, the value
// the page closes with and the message shown.
TEST_F(HousekeepingBoardsTest, FormSendsCreateAndFiveKeyUpdate) {
    HousekeepingTask existing;
    existing.id = 7;
    existing.taskType = 2;
    existing.status = 3;
    existing.notes = QStringLiteral("Old");
    existing.room = 12;
    existing.assignedStaff = 5;
    backend.on("PUT", "/api/housekeeping/7/",
               ScriptedReply::json(200, taskJson(7, QJsonValue(), 3, QJsonValue(), nullptr)));
    backend.on("POST", "/api/housekeeping/",
               ScriptedReply::json(201, taskJson(9, 12, QJsonValue(), QJsonValue(), nullptr)));
    // No board is open in this test to load the halls, so they are fetched before the form offers
    // them.
    await(session->fetchHalls());

    // An edit without staff keeps the assignee; room switched to hall sends "room": null.
    auto* edit = new HousekeepingTaskForm(existing, {});
    navigator = std::make_unique<Navigator>("test");
    navigator->setBase([] { return new QWidget; });
    navigator->resize(1000, 800);
    navigator->show();
    // The completer finishes when the pushed page closes, which is how the test notices a
    // successful save.
    Completer<QVariant> editClosed = navigator->push([edit] { return edit; });
    EXPECT_EQ(edit->taskFor(), TaskFor::room);
    edit->form()->setValue(QStringLiteral("roomOrHall"), static_cast<int>(TaskFor::hall));
    // Lets the form react to the switch from room to hall before the hall field is filled.
    QApplication::processEvents();
    EXPECT_EQ(edit->taskFor(), TaskFor::hall);
    edit->form()->setValue(QStringLiteral("hall"), 3);
    edit->form()->setValue(QStringLiteral("notes"), QString());
    saveShot(*navigator, QStringLiteral("housekeeping_task_form"));
    edit->page()->submit();
    ASSERT_TRUE(waitUntil([&] { return editClosed.isCompleted(); }));
    // Staff 5 survives although the form was given an empty staff list. The status 3 of the task
    // is not part of an update.
    EXPECT_EQ(
        backend.requests("PUT", "/api/housekeeping/7/").first().json().toObject(),
        (QJsonObject{
            {"task_type", 2}, {"notes", ""}, {"room", QJsonValue()}, {"hall", 3}, {"assigned_staff", 5}}));
    // Saving a task refetches the rooms once.
    EXPECT_EQ(backend.count("GET", "/api/rooms/"), 1);

    // A new task with staff, refetch failing: stored, so the form still closes as saved and warns.
    backend.on("GET", "/api/rooms/", ScriptedReply::json(500, QJsonObject{}));
    auto* create = new HousekeepingTaskForm(std::nullopt, {HousekeepingStaff{1, "Priya", 20}});
    Completer<QVariant> created = navigator->push([create] { return create; });
    auto result = std::make_shared<QVariant>();
    // The closing value can only be awaited in a coroutine. Completer and target are passed as
    // parameters and not captured, because parameters are copied into the coroutine frame and live
    // as long as it does.
    auto waiter = [](Completer<QVariant> closed, std::shared_ptr<QVariant> out) -> QCoro::Task<> {
        *out = co_await closed;
    };
    auto waiting = waiter(created, result);
    EXPECT_EQ(create->taskFor(), TaskFor::room);
    create->form()->setValue(QStringLiteral("taskType"), 1);
    create->form()->setValue(QStringLiteral("room"), 14);
    create->form()->setValue(QStringLiteral("notes"), QStringLiteral("Extra towels, twin beds"));
    create->page()->submit();
    ASSERT_TRUE(waitUntil([&] { return created.isCompleted(); }));
    const QJsonObject sent = backend.requests("POST", "/api/housekeeping/").first().json().toObject();
    // The new task is sent with id 0 and with 1 for both status and trigger, none of which the
    // test filled in.
    EXPECT_EQ(sent.keys().size(), 13);
    EXPECT_EQ(sent.value("id"), 0);
    EXPECT_EQ(sent.value("status"), 1);
    EXPECT_EQ(sent.value("trigger"), 1);
    EXPECT_EQ(sent.value("room"), 14);
    EXPECT_TRUE(sent.value("hall").isNull());
    // A staff list was supplied, but nobody was chosen, so the assignee is null and not the first
    // entry.
    EXPECT_TRUE(sent.value("assigned_staff").isNull());
    EXPECT_EQ(sent.value("notes"), "Extra towels, twin beds");
    // The page closing and the waiter resuming are separate steps, so the value is waited for on
    // its own.
    ASSERT_TRUE(waitUntil([&] { return result->isValid(); }));
    // True means saved. The failed room refetch changes only the message, since reporting failure
    // could lead the user to create the task twice.
    EXPECT_EQ(*result, QVariant(true));
    EXPECT_EQ(snackText(navigator.get()),
              QStringLiteral(
                  "Task saved, but the room list could not be refreshed. Refresh to see the latest rooms."));
}

// With no room set, the form starts on the hall side, whether a hall is given or both are empty.
// The form is never shown, so the choice must already be made on construction.
TEST_F(HousekeepingBoardsTest, FormForHallTaskOrNeitherStartsWithEventSpace) {
    for (const std::optional<qint64> hall : {std::optional<qint64>(3), std::optional<qint64>()}) {
        HousekeepingTask task;
        task.id = 4;
        task.hall = hall;
        HousekeepingTaskForm form(task, {});
        EXPECT_EQ(form.taskFor(), TaskFor::hall);
    }
}

}  // namespace
