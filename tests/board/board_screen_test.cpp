/*
 * Drives the reservation board in a real window against a scripted backend, and its range bar and
 * grid on their own. The fixture sets the time to 10 March 2025, 9:30, gives each endpoint a
 * standing answer and fills the board's static hooks; a test then opens the board through a
 * navigator, acts on it and compares requests, stored settings and visible state. Answers are
 * delayed or held back to fix the order in which they arrive. The plain tests below feed the range
 * bar and the grid directly, and the grid ones compare layouts or pixels with a reference drawn
 * another way.
 */
#include "../folios/answering_dialogs.h"
#include "../folios/folio_fixtures.h"
#include "../folios/session_backend_test.h"
#include "app/feature_connections.h"
#include "app/theme.h"
#include "board_fixtures.h"
#include "features/board/ui/booking_range_bar.h"
#include "features/board/ui/room_reservations_grid.h"
#include "features/board/ui/room_reservations_home_container.h"
#include "features/bookings/ui/folio_and_bulk_reservation_form.h"
#include "features/day_list/ui/room_reservations_box_view.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/models/booking_status.h"
#include "shared/services/app_update.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QToolButton>

namespace {

using Query = QList<QPair<QString, QString>>;

// Starts from the shared reservation fixture and overwrites the fields the board's tests depend
// on. The room is a QJsonValue and not a number so that a test can pass null for a booking without
// a room. Check-in is set to null and the sessions to an empty list, so nothing from the shared
// fixture makes the guest look arrived.
QJsonObject stay(qint64 id, QJsonValue room, const char* start, const char* end, int status = 1) {
    QJsonObject json = fixtures::reservationJson(id);
    json.insert("room", room);
    json.insert("start", start);
    json.insert("end", end);
    json.insert("status_room", status);
    json.insert("checkin", QJsonValue());
    json.insert("booking_sessions", QJsonArray{});
    return json;
}

// Blocks one room from 9 to 12 March, dates that lie inside the opening window of 6 March to 3
// April. Tests tell blockers apart by id and move them between rooms to see which rows change.
QJsonObject blockerJson(qint64 id, int room) {
    return QJsonObject{{"id", id},
                       {"start", "2025-03-09T00:00:00"},
                       {"end", "2025-03-12T00:00:00"},
                       {"rooms", QJsonArray{room}},
                       {"reason", "Painting"}};
}

// A travel agency's hold on room 14 over two nights from the window's fifth day, at midnight as agencies
// send.
QJsonObject holdJson(qint64 id) {
    // The room sits inside the source object here, whereas a blocker has a list of rooms and a
    // booking a plain room field. The midnight times matter to the conversion test, which expects
    // them to be replaced by real check-in and check-out times.
    return QJsonObject{{"id", id},
                       {"uid", "hold-1"},
                       {"source", QJsonObject{{"id", 3}, {"room", 14}, {"ota", "BDC"}}},
                       {"start", "2025-03-10T00:00:00"},
                       {"end", "2025-03-12T00:00:00"}};
}

// Owns the clock and the navigator, and through the navigator the board under test. The board's
// openers, its day list factory and its last range are static, so they outlive any one board and
// must be set before a test and cleared after it.
class BoardScreenTest : public SessionBackendTest {
protected:
    // The base class goes first because the backend's address is needed below. The clock must be
    // set before a board opens, since the opening window is counted from today: 10 March gives a
    // window that starts four days earlier, on 6 March.
    void SetUp() override {
        SessionBackendTest::SetUp();
        clock = std::make_unique<ScopedManualClock>(QDateTime(QDate(2025, 3, 10), QTime(9, 30)));
        // The last range survives the board that set it. Without this reset a test that moved the
        // window would decide where the next test's board opens.
        RoomReservationHomeContainer::lastRange().reset();
        RoomReservationHomeContainer::setDayListFactory(&boardDayList);
        SoftUpdateCheck::setVersionFileUrl(backend.baseUrl().resolved(QUrl(QStringLiteral("/version.json"))));
        // Stands in for the booking form by noting the presets and finishing at once. To the board
        // this looks like a form that was opened and closed straight away, so the reload that
        // follows a closed form comes without further action from the test.
        RoomReservationHomeContainer::setBookingFormOpener(
            [this](QWidget*, BookingFormPresets presets) -> QCoro::Task<> {
                opened.append(presets);
                co_return;
            });
        // Replies given with on() stay in force until another on() replaces them; a reply queued
        // with onOnce() is used up first, by the next matching request. Booking 42 has room 12 and
        // covers today, while 43 has no room and status 20, so the two take different paths on the
        // board.
        backend.on(
            "GET", "/api/folio/reservations/",
            ScriptedReply::json(
                200, QJsonArray{stay(42, 12, "2025-03-08T14:00:00", "2025-03-11T11:00:00"),
                                stay(43, QJsonValue(), "2025-03-10T14:00:00", "2025-03-12T11:00:00", 20)}));
        backend.on("GET", "/api/reservation-blocker/",
                   ScriptedReply::json(200, QJsonArray{blockerJson(5, 15)}));
        backend.on("GET", "/api/ota/", ScriptedReply::json(200, QJsonArray{}));
        backend.on("GET", "/api/housekeeping/rooms/", ScriptedReply::json(200, QJsonArray{}));
    }
    // The navigator goes first, so the board is destroyed while its hooks, the clock and the
    // backend still exist. The form opener captures this fixture, so it has to be emptied before
    // the fixture is gone.
    void TearDown() override {
        navigator.reset();
        RoomReservationHomeContainer::setBookingFormOpener({});
        RoomReservationHomeContainer::setQuickCheckOpener({});
        RoomReservationHomeContainer::setDayListFactory({});
        SoftUpdateCheck::setVersionFileUrl(QUrl());
        clock.reset();
        SessionBackendTest::TearDown();
    }

    // The navigator makes the board as its base page and keeps it, so the returned pointer is
    // valid only until the navigator is reset. To open a second board, reset the navigator first:
    // the assignment here would otherwise build the new one while the old one is still alive.
    RoomReservationHomeContainer* open(int width = 1400) {
        navigator = std::make_unique<Navigator>("test");
        navigator->setBase([] { return new RoomReservationHomeContainer; });
        navigator->resize(width, 760);
        navigator->show();
        return qobject_cast<RoomReservationHomeContainer*>(navigator->basePage());
    }

    // The board's own loads, in the order they reached the backend.
    QList<RecordedRequest> boardRequests() const {
        // Filters by path so that other requests to the same backend, such as those of the
        // session, do not disturb the counts and positions the tests check.
        QList<RecordedRequest> kept;
        for (const RecordedRequest& request : backend.requests()) {
            if (request.path == "/api/folio/reservations/" || request.path == "/api/reservation-blocker/" ||
                request.path == "/api/ota/" || request.path == "/api/housekeeping/rooms/") {
                kept.append(request);
            }
        }
        return kept;
    }

    // Waits on the housekeeping request because it is the last of the four a load sends. The count
    // runs over the whole test and not per load, so after a second load the caller passes 2; with
    // 1 the wait could end on the first load's request. It does not wait for the blocker or hold
    // answers to be applied, and tests that need them wait again.
    bool loaded(RoomReservationHomeContainer* board, int housekeepingLoads = 1) {
        return waitUntil([&] {
            return !board->isLoading() &&
                   backend.count("GET", "/api/housekeeping/rooms/") >= housekeepingLoads;
        });
    }

    std::unique_ptr<ScopedManualClock> clock;
    std::unique_ptr<Navigator> navigator;
    QList<BookingFormPresets> opened;
};

TEST_F(BoardScreenTest, LoadsTheWindowThenItsBlockersHoldsAndRoomStates) {
    RoomReservationHomeContainer* board = open();
    ASSERT_TRUE(loaded(board));
    // Being loaded means the bookings are in; the blockers arrive on their own and need their own
    // wait.
    ASSERT_TRUE(waitUntil([&] { return board->blockers().size() == 1; }));
    const QList<RecordedRequest> requests = boardRequests();
    // An assertion and not an expectation, because the lines below index the list up to 3.
    ASSERT_EQ(requests.size(), 4);
    // The window is 28 days: 6 March plus 28 is 3 April. The pairs are compared as a list, so the
    // order of start and end in the query is checked as well as the values.
    const Query window{{"start", "2025-03-06"}, {"end", "2025-04-03"}};
    EXPECT_EQ(requests[0].path, "/api/folio/reservations/");
    EXPECT_EQ(requests[0].query, window);
    EXPECT_EQ(requests[1].path, "/api/reservation-blocker/");
    EXPECT_EQ(requests[1].query, window);
    EXPECT_EQ(requests[2].path, "/api/ota/");
    EXPECT_EQ(requests[2].query, window);
    EXPECT_EQ(requests[3].path, "/api/housekeeping/rooms/");

    // The no-show without a room waits for a room; it is off the grid.
    EXPECT_EQ(board->boardBookings().size(), 1);
    ASSERT_EQ(board->unassigned().size(), 1);
    EXPECT_TRUE(board->findChild<QWidget*>("bookings_unassigned_alert")->isVisible());
    EXPECT_EQ(board->findChild<QLabel*>("bookings_unassigned_badge")->text(), "1");
    EXPECT_EQ(board->selectedDate(), QDate(2025, 3, 10));
    saveShot(*navigator, "board_grid");

    // Zooming widens a day from 64 to 112 pixels and stores the choice in the settings at once.
    board->toggleZoom();
    EXPECT_EQ(board->grid()->dayWidth(), 112);
    EXPECT_TRUE(QSettings().value("calendarZoomedIn").toBool());
    saveShot(*navigator, "board_grid_zoomed");
}

TEST_F(BoardScreenTest, StoredLengthCountsOnlyAsAChoiceAndMovesKeepIt) {
    // 21 is not one of the lengths on offer (14, 28 and 56), so the board must ignore it and open
    // with 28 days.
    QSettings().setValue("bookingWindowDays", 21);
    RoomReservationHomeContainer* board = open();
    ASSERT_TRUE(loaded(board));
    EXPECT_EQ(board->range().days(), 28);

    // The new length keeps the start on 6 March, and the move then shifts it by seven days to 13
    // March without falling back to 28 days.
    board->setWindowDays(56);
    board->moveWeek(1);
    ASSERT_TRUE(loaded(board, 2));
    EXPECT_EQ(board->range().days(), 56);
    EXPECT_EQ(board->range().start, QDateTime(QDate(2025, 3, 13), QTime(0, 0)));
    EXPECT_EQ(QSettings().value("bookingWindowDays").toInt(), 56);
    // A board opened later in the run starts on the moved window.
    navigator.reset();
    RoomReservationHomeContainer* again = open();
    EXPECT_EQ(again->range().start, QDateTime(QDate(2025, 3, 13), QTime(0, 0)));
    // Going to today does more than move the window: it also clears the remembered range, so that
    // a board opened later starts from its own today again.
    again->goToToday();
    EXPECT_FALSE(RoomReservationHomeContainer::lastRange().has_value());
}

// The segment of the window's length is the one that looks chosen, 28 days included; a segment that has the
// keyboard's focus is ringed, never filled as the chosen one is.
TEST_F(BoardScreenTest, TheWindowsLengthIsTheSegmentThatLooksChosen) {
    RoomReservationHomeContainer* board = open();
    ASSERT_TRUE(loaded(board));
    // In the application's theme, as the client shows the board.
    board->setStyleSheet(Theme::styleSheet());
    // Reads one pixel at mid-width, four rows from the top, to get the segment's fill and not its
    // label. A focus ring thick enough to reach that row would be taken for the fill, so this
    // depends on the theme's border width.
    const auto fillOf = [](QAbstractButton* segment) {
        const QImage image = segment->grab().toImage();
        return image.pixelColor(image.width() / 2, 4);
    };
    // 28 comes first because the board opens with it, so the first pass checks the untouched
    // opening state and the other two check a change of length.
    for (int days : {28, 14, 56}) {
        if (board->range().days() != days) {
            board->setWindowDays(days);
            // Waits for the load as well as for the range, so that the segments are not sampled in
            // the middle of a reload.
            ASSERT_TRUE(waitUntil([&] { return board->range().days() == days && !board->isLoading(); }));
        }
        QList<QAbstractButton*> segments;
        for (int choice : bookingWindowChoices) {
            segments.append(
                board->findChild<QAbstractButton*>(QStringLiteral("booking_range_length_%1").arg(choice)));
            ASSERT_TRUE(segments.last() && segments.last()->isVisible());
        }
        for (int i = 0; i < segments.size(); ++i) {
            EXPECT_EQ(segments[i]->isChecked(), bookingWindowChoices[i] == days) << days << " days, " << i;
        }
        // The indexes follow the order of the choices, 14, 28 and 56. The other segment is the
        // next one round, so 56 days (index 2) is compared with index 0 and never with itself.
        const int chosenIndex = days == 14 ? 0 : days == 28 ? 1 : 2;
        const int otherIndex = (chosenIndex + 1) % 3;
        const QColor chosenFill = fillOf(segments[chosenIndex]);
        EXPECT_NE(chosenFill, fillOf(segments[otherIndex])) << days << " days: the chosen segment stands out";
        // Focus is given with the Tab reason, as the keyboard would give it. The chosen segment's
        // colour was sampled before this, so the last check also shows that moving the focus
        // leaves its fill alone.
        segments[otherIndex]->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_NE(fillOf(segments[otherIndex]), chosenFill) << days << " days: focus does not look chosen";
        EXPECT_EQ(fillOf(segments[chosenIndex]), chosenFill);
    }
}

TEST_F(BoardScreenTest, OnlyTheNewestOfTwoQuickMovesApplies) {
    RoomReservationHomeContainer* board = open();
    ASSERT_TRUE(loaded(board));
    // The two replies are used up in the order the requests arrive: the first move gets booking 51
    // after 400 ms, the second gets 52 at once. The older answer therefore lands last, when the
    // board must already refuse it.
    backend.onOnce(
        "GET", "/api/folio/reservations/",
        ScriptedReply::json(200, QJsonArray{stay(51, 12, "2025-03-14T14:00:00", "2025-03-15T11:00:00")})
            .delayed(400));
    backend.onOnce(
        "GET", "/api/folio/reservations/",
        ScriptedReply::json(200, QJsonArray{stay(52, 14, "2025-03-21T14:00:00", "2025-03-22T11:00:00")}));
    board->moveWeek(1);
    board->moveWeek(1);
    // Three requests are one for opening and one for each move, so neither move was merged with or
    // swallowed by the other.
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/folio/reservations/") == 3; }));
    ASSERT_TRUE(waitUntil([&] { return !board->isLoading(); }));
    // The board stops loading as soon as the newest answer is in, which can be before the delayed
    // one arrives. Without this wait the test could pass before the stale answer had a chance to
    // overwrite anything.
    ASSERT_TRUE(screenAtRest()) << "the late answer in";
    ASSERT_EQ(board->allBookings().size(), 1);
    EXPECT_EQ(board->allBookings().first().id, 52);
    // Two moves of seven days from 6 March: both count for the window even though only one answer
    // is applied.
    EXPECT_EQ(board->range().start, QDateTime(QDate(2025, 3, 20), QTime(0, 0)));
}

TEST_F(BoardScreenTest, ABlockerAnswerForAMovedWindowIsDropped) {
    backend.onOnce("GET", "/api/reservation-blocker/",
                   ScriptedReply::json(200, QJsonArray{blockerJson(7, 14)}).delayed(400));
    backend.on("GET", "/api/reservation-blocker/", ScriptedReply::json(200, QJsonArray{}));
    RoomReservationHomeContainer* board = open();
    // The move has to wait until the first window's blocker request is out. Blockers are asked for
    // after the bookings, so moving earlier could hand the delayed reply to the second window and
    // test nothing.
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/reservation-blocker/") == 1; }));
    board->moveWeek(1);
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/reservation-blocker/") == 2; }));
    ASSERT_TRUE(screenAtRest()) << "the late answer in";
    // The second window's answer is empty, so a blocker here could only be number 7 from the
    // window the board has left.
    EXPECT_TRUE(board->blockers().isEmpty());
}

TEST_F(BoardScreenTest, AFailedLoadShowsTheNoticeAndRefreshLoadsAgain) {
    backend.on("GET", "/api/folio/reservations/",
               ScriptedReply::json(500, QJsonObject{{"detail", "Server down"}}));
    RoomReservationHomeContainer* board = open();
    // Failure is a state of its own on the board, apart from loading, and the notice shows the
    // detail text of the server's answer.
    ASSERT_TRUE(waitUntil([&] { return board->hasFailed(); }));
    auto* text = board->findChild<QLabel*>("full_page_notice_text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Server down");
    // The tool bar stays usable.
    EXPECT_TRUE(board->findChild<QWidget*>("bookings_create_fab")->isVisible());
    saveShot(*navigator, "board_error");

    backend.on("GET", "/api/folio/reservations/", ScriptedReply::json(200, QJsonArray{}));
    QTest::mouseClick(board->findChild<QPushButton*>("full_page_notice_refresh"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !board->hasFailed() && !board->isLoading(); }));
    // Exactly two: the failed load is not repeated by itself, and one press of the button asks
    // once.
    EXPECT_EQ(backend.count("GET", "/api/folio/reservations/"), 2);
}

TEST_F(BoardScreenTest, CheckRatesOpensTheFormWithTheQuoteAndReloadsAfter) {
    // The counter is shared because the opener is kept in a static hook and holds its own copy of
    // what it captures; both copies point to the same number.
    auto asked = std::make_shared<int>(0);
    RoomReservationHomeContainer::setQuickCheckOpener([asked](QWidget*)
                                                          -> QCoro::Task<
                                                              std::optional<QuickAvailabilityResult>> {
        ++*asked;
        RatePlan plan;
        plan.id = 3;
        co_return QuickAvailabilityResult{DateRange{QDate(2025, 3, 12), QDate(2025, 3, 14)}, {1, 4}, plan};
    });
    RoomReservationHomeContainer* board = open();
    ASSERT_TRUE(loaded(board));
    // Taken before the check is opened, so that the reload after the form can be told from the
    // opening load.
    const int loads = backend.count("GET", "/api/folio/reservations/");
    board->openQuickCheck();
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    EXPECT_EQ(*asked, 1);
    // The quote has dates only, and the form gets them as midnights. It names room types 1 and 4
    // but no single room, so the room preset must stay empty.
    EXPECT_EQ(opened.first().stay->start, QDateTime(QDate(2025, 3, 12), QTime(0, 0)));
    EXPECT_EQ(opened.first().stay->end, QDateTime(QDate(2025, 3, 14), QTime(0, 0)));
    EXPECT_EQ(opened.first().roomTypeIds, (QList<qint64>{1, 4}));
    EXPECT_EQ(opened.first().ratePlan, std::optional<qint64>(3));
    EXPECT_FALSE(opened.first().room.has_value());
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/folio/reservations/") > loads; }));

    // Closed without "Book": no form.
    RoomReservationHomeContainer::setQuickCheckOpener(
        [](QWidget*) -> QCoro::Task<std::optional<QuickAvailabilityResult>> { co_return std::nullopt; });
    board->openQuickCheck();
    // Waits for the screen to settle, since the proof here is that nothing happens: the form count
    // stays at the one from the first part.
    ASSERT_TRUE(screenAtRest());
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(BoardScreenTest, GridTapsOpenTheFormToggleGroupsAndSelectDays) {
    RoomReservationHomeContainer* board = open();
    ASSERT_TRUE(loaded(board));
    ReservationGridView* grid = board->grid();
    QWidget* viewport = grid->viewport();
    // All rooms are of one type: it opens expanded without storing it.
    EXPECT_EQ(grid->expandedTypeIds(), QList<qint64>{1});
    EXPECT_FALSE(QSettings().contains("expandedRoomTypeIds"));

    // An empty cell of room 14 on the window's third day: that day to the next.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, grid->cellRect(14, 2).center());
    ASSERT_TRUE(waitUntil([&] { return opened.size() == 1; }));
    ASSERT_TRUE(opened.first().room.has_value());
    EXPECT_EQ(opened.first().room->id, 14);
    EXPECT_EQ(opened.first().stay->start, QDateTime(QDate(2025, 3, 8), QTime(0, 0)));
    EXPECT_EQ(opened.first().stay->end, QDateTime(QDate(2025, 3, 9), QTime(0, 0)));
    EXPECT_EQ(opened.first().checkIn, QTime(14, 0));

    // The booking box of room 12 opens the booking, not the form.
    const QRect box = grid->rectForKey("calendar_reservation_42");
    ASSERT_FALSE(box.isEmpty());

    QTest::mouseClick(viewport, Qt::LeftButton, {}, grid->rectForKey("room_type_group_1").center());
    EXPECT_TRUE(grid->expandedTypeIds().isEmpty());
    // Closing the last group stores an empty list, which is different from the missing key checked
    // above. The boxes of a closed group have no rectangle, which is how the next line sees that
    // booking 42 is hidden.
    EXPECT_EQ(QSettings().value("expandedRoomTypeIds").toStringList(), QStringList{});
    EXPECT_TRUE(grid->rectForKey("calendar_reservation_42").isEmpty());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, grid->rectForKey("room_type_group_1").center());
    EXPECT_EQ(QSettings().value("expandedRoomTypeIds").toStringList(), QStringList{"1"});

    // Scrolled sideways, the header and the name column stay where they are.
    const QRect groupName = grid->rectForKey("room_type_group_1");
    // Scrolls by three whole day columns of 64 pixels. Column 3 then starts at 56 + 3 * 64 - 192 =
    // 56, directly beside the 56-pixel name column, and a click on it must pick 9 March, three
    // days after the window's start.
    grid->horizontalScrollBar()->setValue(3 * 64);
    EXPECT_EQ(grid->rectForKey("room_type_group_1"), groupName);
    EXPECT_EQ(grid->headerCellRect(3).left(), 56);
    EXPECT_EQ(grid->headerCellRect(3).top(), 0);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, grid->headerCellRect(3).center());
    EXPECT_EQ(board->selectedDate(), QDate(2025, 3, 9));
    // Clicks the group name while the grid is still scrolled: hit testing has to leave the name
    // column out of the sideways offset, or this click would land on a day instead.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, grid->rectForKey("room_type_group_1").center());
    EXPECT_TRUE(grid->expandedTypeIds().isEmpty());
}

TEST_F(BoardScreenTest, ViewButtonOpensTheDayListWithTheWindowsBookings) {
    RoomReservationHomeContainer* board = open();
    ASSERT_TRUE(loaded(board));
    board->findChild<QToolButton*>("bookings_view_toggle")->click();
    EXPECT_EQ(QSettings().value("preferredUiNew").toString(), "box");
    auto* dayList = qobject_cast<RoomReservationsBoxView*>(board->dayList());
    ASSERT_NE(dayList, nullptr);
    ASSERT_TRUE(dayList->isVisible());
    // 42 stays on over today, the no-show 43 is listed as cancelled
    EXPECT_EQ(dayList->allCount(), 2);
    EXPECT_EQ(dayList->input().selectedDate, QDate(2025, 3, 10));
    // A day picked in the list goes up to the board, which hands it back to the list in its input.
    // Both sides are checked so that a break in either direction shows.
    dayList->findChild<QAbstractButton*>("day_button_2025-03-11")->click();
    EXPECT_EQ(board->selectedDate(), QDate(2025, 3, 11));
    EXPECT_EQ(dayList->input().selectedDate, QDate(2025, 3, 11));
    saveShot(*navigator, "board_day_list");
}

// A load lays the grid out once: its bookings answer does; the blocker and hold answers, whether they come
// before or after it (here those of the load before, released while the reload's bookings are awaited), lay
// out only the rows they touch. The grid ends as a whole layout of what the board holds shows it.
TEST_F(BoardScreenTest, OneLoadLaysTheGridOutOnceWhicheverAnswerComesFirst) {
    // Blocker 5 and hold 8 belong to the opening load and are kept back; the standing replies,
    // blocker 6 and no holds, then serve the reload.
    backend.onOnce("GET", "/api/reservation-blocker/",
                   ScriptedReply::json(200, QJsonArray{blockerJson(5, 15)}).heldBack());
    backend.onOnce("GET", "/api/ota/", ScriptedReply::json(200, QJsonArray{holdJson(8)}).heldBack());
    backend.on("GET", "/api/reservation-blocker/", ScriptedReply::json(200, QJsonArray{blockerJson(6, 12)}));
    RoomReservationHomeContainer* board = open();
    // Passes although two answers are still held, because the board counts as loaded once its
    // bookings are in.
    ASSERT_TRUE(loaded(board));
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 2; }));
    ReservationGridView* grid = board->grid();
    // The opening load has already laid the grid out, so only the difference from here on is
    // checked.
    const int layouts = grid->fullLayouts();

    backend.onOnce(
        "GET", "/api/folio/reservations/",
        ScriptedReply::json(200, QJsonArray{stay(42, 12, "2025-03-08T14:00:00", "2025-03-11T11:00:00"),
                                            stay(44, 14, "2025-03-09T14:00:00", "2025-03-13T11:00:00")})
            .heldBack());
    QTest::mouseClick(board->findChild<QToolButton*>("bookings_refresh"), Qt::LeftButton);
    // The third held answer is the reload's bookings. Only when it is waiting too are all three
    // let go, so the old blocker and hold answers meet a reload that is under way.
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 3; }));
    backend.releaseHeld();
    // Describes the final state and not a step on the way: blocker 6 in place of 5, hold 8 gone
    // again, and the second hold request made.
    ASSERT_TRUE(waitUntil([&] {
        return !board->isLoading() && backend.count("GET", "/api/ota/") == 2 &&
               board->blockers().size() == 1 && board->blockers().first().id == 6 &&
               board->otaBlocks().isEmpty();
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(grid->fullLayouts() - layouts, 1);
    EXPECT_FALSE(grid->rectForKey("calendar_reservation_44").isEmpty());
    EXPECT_FALSE(grid->rectForKey("calendar_blocker_6").isEmpty());
    EXPECT_TRUE(grid->rectForKey("calendar_blocker_5").isEmpty());

    // Builds a reference from what the board now holds and lays it out in one go in a separate
    // grid. If a partial layout left an old box behind or missed a row, the two would differ.
    ReservationGridInput whole;
    whole.window = board->range();
    whole.rooms = session->rooms();
    whole.bookings = board->boardBookings();
    whole.blockers = board->blockers();
    whole.holds = board->otaBlocks();
    whole.otas = session->userConfig()->otas;
    ReservationGridView expected;
    expected.setData(whole, board->selectedDate());
    board::expectSameLayout(grid->layout(), expected.layout());
    // The reference is given the same size before drawing, since images of different sizes never
    // compare equal.
    expected.resize(grid->size());
    EXPECT_TRUE(grid->viewport()->grab().toImage() == expected.viewport()->grab().toImage());
}

// The grid's hold box and the day list's hold card lead to one dialog, whose "Convert to Booking" opens the
// new-booking form for the hold at the configuration's check-in and check-out times; once the form is closed
// the board loads again.
TEST_F(BoardScreenTest, BothHoldViewsConvertTheHoldInTheNewBookingForm) {
    // The real form, pushed on the navigator.
    RoomReservationHomeContainer::setBookingFormOpener(&openBoardBookingForm);
    backend.on("GET", "/api/ota/", ScriptedReply::json(200, QJsonArray{holdJson(8)}));
    for (const bool fromDayList : {false, true}) {
        SCOPED_TRACE(fromDayList ? "day list" : "grid");
        // The board reads this setting when it opens, so it has to be written before open() in
        // each pass.
        QSettings().setValue("preferredUiNew", fromDayList ? "box" : "calendarNormal");
        RoomReservationHomeContainer* board = open();
        ASSERT_TRUE(loaded(board));
        ASSERT_TRUE(waitUntil([&] { return board->otaBlocks().size() == 1; }));
        if (fromDayList) {
            auto* card = board->dayList()->findChild<QAbstractButton*>("ota_hold_8");
            ASSERT_TRUE(card && card->isVisible());
            QTest::mouseClick(card, Qt::LeftButton);
        } else {
            ReservationGridView* grid = board->grid();
            const GridBox* hold = nullptr;
            for (const GridBox& box : grid->layout().boxes()) {
                // The boxes of bookings, blockers and holds share one list. Only one hold is
                // scripted, so keeping the last match finds it.
                hold = box.kind == GridBox::Kind::hold ? &box : hold;
            }
            ASSERT_NE(hold, nullptr);
            // Box rectangles are measured from the top left of the scrolled content, without the
            // name column and the header. Adding both and taking off the scroll offsets gives the
            // point in the viewport that the mouse needs.
            const QPointF origin(grid_metrics::nameColumnWidth - grid->horizontalScrollBar()->value(),
                                 grid_metrics::headerHeight - grid->verticalScrollBar()->value());
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              hold->rect.translated(origin).center().toPoint());
        }
        QPushButton* convert = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            convert = board->findChild<QPushButton*>("ota_block_convert");
            return convert && convert->isVisible();
        }));
        const int loads = backend.count("GET", "/api/folio/reservations/");
        QTest::mouseClick(convert, Qt::LeftButton);
        FolioAndBulkReservationForm* form = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            form = qobject_cast<FolioAndBulkReservationForm*>(navigator->top());
            return form != nullptr;
        }));
        // The hold's dialog closed before the form opened.
        const QDialog* dialog = board->findChild<QDialog*>("ota_block_dialog");
        EXPECT_TRUE(!dialog || !dialog->isVisible());
        EXPECT_EQ(form->mode(), FolioAndBulkReservationForm::Mode::fromHold);
        // The hold runs from midnight on the 10th to midnight on the 12th; the form keeps the days
        // and sets 14:00 for arrival and 11:00 for departure.
        EXPECT_EQ(form->bookingStart(), QDateTime(QDate(2025, 3, 10), QTime(14, 0)));
        EXPECT_EQ(form->bookingEnd(), QDateTime(QDate(2025, 3, 12), QTime(11, 0)));
        EXPECT_NE(form->findChild<QWidget*>("booking_hold_details"), nullptr);
        // Lets outstanding requests finish first, so that the unchanged count really means the
        // board does not reload while the form is still open.
        ASSERT_TRUE(requestsAnswered(backend));
        EXPECT_EQ(backend.count("GET", "/api/folio/reservations/"), loads);

        // Taking the form off the navigator is what closes it for the board, and exactly one more
        // load must follow.
        navigator->pop();
        EXPECT_TRUE(waitUntil([&] { return backend.count("GET", "/api/folio/reservations/") == loads + 1; }));
        ASSERT_TRUE(loaded(board, 2));
        // Destroys this pass's board before the next open(), which would otherwise create its
        // successor beside it.
        navigator.reset();
    }
}

// The two "Booking Summary" entries stand under captions naming the day and the window: plain text, which
// neither the pointer nor the keyboard can choose.
TEST_F(BoardScreenTest, MoreMenuCaptionsAreTextThatCannotBeChosen) {
    RoomReservationHomeContainer* board = open();
    ASSERT_TRUE(loaded(board));
    QTest::mouseClick(board->findChild<QToolButton*>("bookings_more"), Qt::LeftButton);
    auto* menu = board->findChild<QMenu*>("bookings_menu");
    ASSERT_TRUE(waitUntil([&] { return menu->isVisible(); }));
    QStringList captions;
    // These are the labels inside the menu. The actions that carry them have the same names
    // without the ending "_text", and those are the names the keyboard walk below collects.
    for (const char* name : {"bookings_day_reports_caption_text", "bookings_range_reports_caption_text"}) {
        auto* caption = menu->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(caption, nullptr) << name;
        EXPECT_TRUE(caption->isVisible());
        EXPECT_EQ(caption->textFormat(), Qt::PlainText);
        captions.append(caption->text());
    }
    EXPECT_EQ(captions,
              (QStringList{"Download reports for Mon, Mar 10", "Download reports for Mar 6 – Apr 3"}));
    saveShot(*menu, "board_more_menu");

    // Down walks the entries and skips the captions; both summaries are reached.
    QStringList walked;
    // Presses Down twice as often as there are actions, enough to pass every entry from any
    // starting point and to wrap round. The active action can be null, so it is checked before its
    // name is taken.
    for (int i = 0; i < 2 * menu->actions().size(); ++i) {
        QTest::keyClick(menu, Qt::Key_Down);
        if (QAction* active = menu->activeAction()) {
            walked.append(active->objectName());
        }
    }
    EXPECT_FALSE(walked.contains("bookings_day_reports_caption"));
    EXPECT_FALSE(walked.contains("bookings_range_reports_caption"));
    EXPECT_TRUE(walked.contains("bookings_day_summary_menu"));
    EXPECT_TRUE(walked.contains("bookings_range_summary_menu"));
    for (QAction* action : menu->actions()) {
        if (action->objectName().endsWith("_caption")) {
            EXPECT_FALSE(action->isEnabled()) << qPrintable(action->objectName());
        }
    }
    // A click on a caption leaves the menu open and downloads nothing.
    QWidget* dayCaption = menu->findChild<QLabel*>("bookings_day_reports_caption_text");
    QTest::mouseClick(dayCaption, Qt::LeftButton);
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

TEST_F(BoardScreenTest, EmptyWindowAndNarrowBar) {
    // Both standing replies are emptied, because the fixture's booking and blocker would otherwise
    // put something in the window. At 640 pixels the bar is also too narrow for the length
    // segments, so they must be hidden.
    backend.on("GET", "/api/folio/reservations/", ScriptedReply::json(200, QJsonArray{}));
    backend.on("GET", "/api/reservation-blocker/", ScriptedReply::json(200, QJsonArray{}));
    RoomReservationHomeContainer* board = open(640);
    ASSERT_TRUE(loaded(board));
    ASSERT_TRUE(waitUntil([&] { return board->findChild<QWidget*>("empty_window_got_it") != nullptr; }));
    EXPECT_TRUE(board->findChild<QWidget*>("empty_window_banner")->isVisible());
    EXPECT_FALSE(board->rangeBar()->findChild<QWidget*>("booking_range_length")->isVisible());
    saveShot(*navigator, "board_empty_narrow");
    QTest::mouseClick(board->findChild<QPushButton*>("empty_window_got_it"), Qt::LeftButton);
    EXPECT_TRUE(QSettings().value("firstBookingHintDismissed").toBool());
    // Looked up straight after the click with no wait, so the click itself has to take the button
    // out of the board's tree. One that was only hidden, or still a child awaiting deferred
    // deletion, would be found here.
    EXPECT_EQ(board->findChild<QWidget*>("empty_window_got_it"), nullptr);
}

TEST(BookingRangeBarTest, LayoutsYearsAndSegments) {
    // The bar is used without a board, so the test tells it the range and whether today is in it.
    // The first range runs over New Year: the end shows its year and the start does not.
    const ScopedManualClock clock(QDateTime(QDate(2025, 12, 20), QTime(9, 0)));
    BookingRangeBar bar;
    const BookingRange crossing{QDateTime(QDate(2025, 12, 26), QTime(0, 0)),
                                QDateTime(QDate(2026, 1, 23), QTime(0, 0))};
    bar.setRange(crossing);
    bar.setIncludesToday(false);
    // 539 pixels is still compact and 700 is wide, so the switch between the two layouts lies
    // somewhere between them.
    bar.resize(539, 40);
    bar.show();
    EXPECT_FALSE(bar.isWide());
    EXPECT_EQ(bar.startText(), "Dec 26");
    EXPECT_EQ(bar.endText(), "Jan 23, 2026");
    EXPECT_TRUE(bar.findChild<QWidget*>("back_to_today")->isVisible());
    saveShot(bar, "booking_range_bar_compact");
    bar.resize(700, 40);
    EXPECT_TRUE(bar.isWide());
    saveShot(bar, "booking_range_bar_wide");

    // The dates box keeps its width while the window moves within a year.
    const int width = bar.datesBoxWidth();
    bar.setRange({QDateTime(QDate(2025, 5, 1), QTime(0, 0)), QDateTime(QDate(2025, 5, 29), QTime(0, 0))});
    EXPECT_EQ(bar.datesBoxWidth() < width, true);  // no year on the end now
    const int sameYear = bar.datesBoxWidth();
    // March and May have names of different widths, yet the box must measure the same. Otherwise
    // the buttons around it would shift under the pointer while someone steps through the weeks.
    bar.setRange({QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 29), QTime(0, 0))});
    EXPECT_EQ(bar.datesBoxWidth(), sameYear);

    // A length none of the choices selects no segment; choosing one asks for it, the selected one again does
    // not.
    bar.setRange({QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 22), QTime(0, 0))});
    QList<int> chosen;
    QObject::connect(&bar, &BookingRangeBar::windowDaysChosen, [&](int days) { chosen.append(days); });
    for (int days : {14, 28, 56}) {
        EXPECT_FALSE(
            bar.findChild<QToolButton*>(QStringLiteral("booking_range_length_%1").arg(days))->isChecked());
    }
    bar.findChild<QToolButton*>("booking_range_length_28")->click();
    // The click only sends a signal; the range stays as it is until the owner sets it. This line
    // plays the owner's part by setting 28 days, after which the second click on that segment must
    // send nothing, leaving a single 28 in the list.
    bar.setRange({QDateTime(QDate(2025, 3, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 29), QTime(0, 0))});
    bar.findChild<QToolButton*>("booking_range_length_28")->click();
    EXPECT_EQ(chosen, QList<int>{28});
}

}  // namespace

namespace {

// Scrolling moves the pixels still in view and paints only the uncovered strips: what the window shows must
// then be exactly what a full paint of the same position draws.
TEST(ReservationGridScrollTest, MovedPixelsMatchAFullPaint) {
    const RoomType twin = board::type(1, "Twin");
    const RoomType suite = board::type(2, "Suite");
    ReservationGridInput input;
    for (qint64 id = 1; id <= 24; ++id) {
        input.rooms.append(board::room(id, id <= 12 ? twin : suite));
    }
    // Spreads two-night stays over the rooms. Stepping by 7 through 24 rooms visits each room once
    // before repeating: booking 1 goes to room 8 from 2 to 4 March, and booking 25 comes back to
    // room 8 from 6 to 8 March, so the two do not overlap.
    for (qint64 id = 1; id <= 40; ++id) {
        input.bookings.append(board::booking(id, (id * 7) % 24 + 1, board::at(3, 1 + int(id % 20), 14),
                                             board::at(3, 3 + int(id % 20), 11), 1, id % 2 + 1));
    }
    input.window = {board::at(3, 1), board::at(3, 29)};
    input.expandedTypeIds = {1, 2};
    input.labelFont.setPixelSize(11);
    ReservationGridView grid;
    grid.setData(input, QDate(2025, 3, 5));
    // Opens whichever groups the view has not expanded, since rows of a closed group would leave
    // too little to scroll.
    for (qint64 type : {1, 2}) {
        if (!grid.expandedTypeIds().contains(type)) {
            grid.toggleType(type);
        }
    }
    grid.resize(700, 500);
    grid.show();
    // The comparison reads pixels from the screen, so the window must really be shown before the
    // scrolling starts.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    QCoreApplication::processEvents();
    // Moves down and right, then partly back, so strips are uncovered on different sides. Events
    // are processed after each axis, because two moves handled together could be painted as one
    // and skip the case being tested.
    for (const auto& [dx, dy] : {std::pair{0, 48}, {64, 0}, {0, 96}, {128, 0}, {-64, -48}}) {
        grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->value() + dx);
        QCoreApplication::processEvents();
        grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->value() + dy);
        QCoreApplication::processEvents();
    }
    // The viewport's place inside the grid, used to cut the frame and scroll bars out of the
    // window's picture.
    const QRect area(grid.viewport()->mapTo(&grid, QPoint()), grid.viewport()->size());
    // Grabbing the window reads the pixels already on the screen, moved ones included, while
    // grab() on the viewport paints everything afresh. Both are turned into one format so that
    // they can be compared directly.
    const QImage shown =
        grid.screen()->grabWindow(grid.winId()).toImage().copy(area).convertToFormat(QImage::Format_RGB32);
    const QImage fresh = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), fresh.size());
    EXPECT_TRUE(shown == fresh);
}

// Blockers and holds handed to a laid-out grid lay out only the rows they touch; before or after the
// bookings, the grid then shows what one whole layout of the same data shows, and the bookings are laid out
// once.
TEST(ReservationGridPaintTest, BlockersAndHoldsShowAsInAWholeLayoutWhicheverComesFirst) {
    const RoomType twin = board::type(1, "Twin");
    const RoomType suite = board::type(2, "Suite");
    ReservationGridInput first;
    for (qint64 id = 1; id <= 8; ++id) {
        first.rooms.append(board::room(id, id <= 6 ? twin : suite));
    }
    for (qint64 id = 1; id <= 12; ++id) {
        first.bookings.append(board::booking(id, id % 8 + 1, board::at(3, 1 + int(id % 9), 14),
                                             board::at(3, 3 + int(id % 9), 11), 1, id % 8 + 1 <= 6 ? 1 : 2));
    }
    first.window = {board::at(3, 1), board::at(3, 15)};
    first.labelFont.setPixelSize(11);
    // The reload differs from the first data in two rows: booking 12 leaves room 5, and booking 40
    // is added in room 3. The number of bookings stays at 12, so a check of the count alone would
    // not notice the change.
    ReservationGridInput reload = first;
    reload.bookings.removeLast();
    reload.bookings.append(board::booking(40, 3, board::at(3, 4, 14), board::at(3, 9, 11)));
    // One blocker covers rooms 2 and 7, which lie in different type groups, so a single item
    // touches rows that are not neighbours.
    const QList<BlockedRooms> blockers{board::blocker(1, {2, 7}, board::at(3, 2), board::at(3, 5))};
    const QList<OTABlock> holds{board::hold(1, 5, board::at(3, 6), board::at(3, 9)),
                                board::hold(2, 8, board::at(3, 2), board::at(3, 4), "EXP")};
    // Gives each grid the same size before drawing it, so that the pictures can be compared pixel
    // by pixel.
    const auto shown = [](ReservationGridView& grid) {
        grid.resize(1000, 560);
        return grid.viewport()->grab().toImage();
    };
    // Only a stored expanded set is the same for every grid made here.
    QSettings().setValue("expandedRoomTypeIds", QStringList{"1", "2"});

    ReservationGridInput whole = reload;
    whole.blockers = blockers;
    whole.holds = holds;
    ReservationGridView expected;
    expected.setData(whole, QDate(2025, 3, 4));

    ReservationGridView after;  // the bookings, then the blockers and then the holds
    ReservationGridInput input = reload;
    after.setData(input, QDate(2025, 3, 4));
    input.blockers = blockers;
    after.setData(input, QDate(2025, 3, 4));
    input.holds = holds;
    after.setData(input, QDate(2025, 3, 4));
    // Three calls but one whole layout: the first call makes it, and the two that add only
    // blockers or holds must touch just their own rows.
    EXPECT_EQ(after.fullLayouts(), 1);
    board::expectSameLayout(after.layout(), expected.layout());
    EXPECT_TRUE(shown(after) == shown(expected));

    ReservationGridView before;  // the blockers and holds arrive while the reload's bookings are awaited
    // Starting again from the first data also drops the blockers and holds left in this variable
    // by the part above. They are then added in the opposite order, holds first.
    input = first;
    before.setData(input, QDate(2025, 3, 4));
    input.holds = holds;
    before.setData(input, QDate(2025, 3, 4));
    input.blockers = blockers;
    before.setData(input, QDate(2025, 3, 4));
    EXPECT_EQ(before.fullLayouts(), 1);
    // Only now do the bookings change, which calls for a second whole layout. It must keep the
    // blockers and holds that came in earlier.
    input.bookings = reload.bookings;
    before.setData(input, QDate(2025, 3, 4));
    EXPECT_EQ(before.fullLayouts(), 2);
    board::expectSameLayout(before.layout(), expected.layout());
    EXPECT_TRUE(shown(before) == shown(expected));
    saveShot(before, "grid_blockers_and_holds");
    // Removes the stored set so that grids made by later tests do not inherit it.
    QSettings().remove("expandedRoomTypeIds");
}

// Boxes are drawn from ends drawn once and copied; they must look as boxes drawn outright do, in every look
// (stripe, border, flag, hatching, square ends at the window's edges, short boxes) and at every position
// within a pixel that hours give.
TEST(ReservationGridPaintTest, CopiedBoxPartsLookAsBoxesDrawnOutright) {
    const RoomType twin = board::type(1, "Twin");
    ReservationGridInput input;
    for (qint64 id = 1; id <= 9; ++id) {
        input.rooms.append(board::room(id, twin));
    }
    // Returns a reference to the booking just added so that a line can change one more field. The
    // list may move its items when it grows, so the reference must not be used after the next
    // call.
    const auto add = [&input](qint64 id, qint64 room, QDateTime start,
                              QDateTime end) -> RoomReservationRead& {
        input.bookings.append(board::booking(id, room, std::move(start), std::move(end)));
        input.bookings.last().folio.colorCode = static_cast<int>(id % 5);
        return input.bookings.last();
    };
    add(1, 1, board::at(3, 2, 14), board::at(3, 5, 11)).folio.ota = QStringLiteral("BDC");
    // Begins on 26 February, before the window opens on 1 March, so its left end is cut square;
    // booking 7 below runs past the window's end and is cut on the right. The odd hours give
    // fractional positions: at 64 pixels a day, 1:00 is about 2.67 pixels into the day.
    add(2, 2, board::at(2, 26, 14), board::at(3, 3, 1));
    add(3, 3, board::at(3, 2, 13), board::at(3, 6, 10)).checkin = board::at(3, 2, 15);
    RoomReservationRead& out = add(4, 4, board::at(3, 3, 2), board::at(3, 4, 23));
    out.checkin = board::at(3, 3, 15);
    out.checkout = board::at(3, 4, 10);
    add(5, 5, board::at(3, 1, 12), board::at(3, 3, 12)).statusRoom = BookingStatus::invoiced;
    // Only three hours long, which at 64 pixels a day is 8 pixels, the short box whose two ends
    // come close together.
    add(6, 6, board::at(3, 4, 10), board::at(3, 4, 13));
    add(7, 7, board::at(3, 10, 14), board::at(4, 20, 11)).folio.ota = QStringLiteral("EXP");
    BlockedRooms blocker;
    blocker.id = 1;
    blocker.start = board::at(3, 2);
    blocker.end = board::at(3, 5);
    blocker.rooms = {8};
    blocker.reason = QStringLiteral("Painting");
    input.blockers.append(blocker);
    OTABlock hold;
    hold.id = 1;
    hold.source.room = 9;
    hold.source.ota = QStringLiteral("BDC");
    hold.start = board::at(3, 3, 14);
    hold.end = board::at(3, 6, 11);
    input.holds.append(hold);
    input.window = {board::at(3, 1), board::at(3, 15)};
    input.labelFont.setPixelSize(11);

    for (double dayWidth : {grid_metrics::dayWidth, grid_metrics::zoomedDayWidth}) {
        SCOPED_TRACE(dayWidth);
        input.dayWidth = dayWidth;
        ReservationGridView grid;
        grid.resize(1000, 560);
        grid.setData(input, QDate(2025, 3, 4));
        if (!grid.expandedTypeIds().contains(1)) {
            grid.toggleType(1);
        }
        // Seven bookings, one blocker and one hold. A closed group or a dropped item would leave
        // less to compare, and the pictures could then agree for the wrong reason.
        ASSERT_EQ(grid.layout().boxes().size(), 9u);
        const QImage copied = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // Switches the same grid to drawing each box directly, so layout, size and data are
        // identical and only the way of drawing differs.
        grid.setBoxPartsCopied(false);
        const QImage outright = grid.viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(copied.size(), outright.size());
        // Blending an edge onto a clear image first rounds a little differently; a misplaced or missing part
        // differs by far more.
        int worst = 0;
        QPoint worstAt;
        for (int y = 0; y < copied.height(); ++y) {
            for (int x = 0; x < copied.width(); ++x) {
                const QRgb a = copied.pixel(x, y);
                const QRgb b = outright.pixel(x, y);
                // Takes the largest gap in any one colour channel. Pixels of (10, 200, 50) and
                // (12, 190, 50) differ by 10, not by 12 or by an average, so a shift in one colour
                // cannot be hidden by the other two.
                const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                 std::abs(qBlue(a) - qBlue(b))});
                if (difference > worst) {
                    worst = difference;
                    worstAt = QPoint(x, y);
                }
            }
        }
        // One bad pixel is enough to fail, and its position is printed so that the box can be
        // found in the saved picture.
        EXPECT_LE(worst, 40) << "at " << worstAt.x() << "," << worstAt.y();
        // Turns copying on again so that the saved picture shows boxes put together from copied
        // parts.
        grid.setBoxPartsCopied(true);
        saveShot(grid, dayWidth == grid_metrics::dayWidth ? "grid_box_parts" : "grid_box_parts_zoomed");
    }
}

}  // namespace
