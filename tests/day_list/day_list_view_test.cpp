/*
 * Drives the day list widget as a user would, against a scripted backend and a clock stopped on 10
 * March 2025. Most tests call open() with a known set of bookings, act on cards, painted rows, the
 * search field or the day strip, and then compare the widgets, the recorded requests and the
 * messages. The view reports back through callbacks that the fixture only counts or stores, so a
 * reload brings no new data unless a test calls setInput itself. Cards are real child widgets,
 * while rows are painted by BookingListRows blocks and are looked up by key. Booking cards, the
 * action bar and the payment dialog are also tested on their own.
 */
#include "../board/board_fixtures.h"
#include "../folios/answering_dialogs.h"
#include "../folios/folio_fixtures.h"
#include "../folios/session_backend_test.h"
#include "core/utilities.h"
#include "features/day_list/ui/booking_list_parts.h"
#include "features/day_list/ui/booking_list_rows.h"
#include "features/day_list/ui/room_reservations_box_view.h"
#include "screenshots.h"
#include "session/ui/reservation_mini_view.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/booking_action_bar.h"
#include "shared/ui/booking_engine_payment_dialog.h"
#include "shared/ui/snack_bar_messenger.h"
#include "tool_tip_text.h"

#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace board;

namespace {

// Day 10 March 2025 of the window 6 March .. 3 April.
QList<RoomReservationRead> fixtureDay() {
    // Each booking has its own part on 10 March: 1 stays on, 2 arrives, 3 leaves, 4 arrives
    // without a room, 5 is cancelled, 6 is hourly, 7 comes and goes the same day, and 8 ends at
    // the next midnight. The folio id is the booking id plus 100, which is where request paths
    // such as folio/102/reservation/2 come from.
    RoomReservationRead continuing = booking(1, 12, at(3, 9, 14), at(3, 11, 11));
    continuing.checkin = at(3, 9, 15);
    RoomReservationRead arriving = booking(2, 14, at(3, 10, 14), at(3, 12, 11));
    // Room 14 has the same value in the room board of the rows test, where the check-in button of
    // this booking is drawn as not ready.
    arriving.boardStatus = 20;
    RoomReservationRead leaving = booking(3, 15, at(3, 8, 14), at(3, 10, 11));
    leaving.checkin = at(3, 8, 15);
    RoomReservationRead unassigned = booking(4, std::nullopt, at(3, 10, 14), at(3, 11, 11));
    RoomReservationRead cancelled = booking(5, 14, at(3, 10, 14), at(3, 12, 11), 3);
    RoomReservationRead hourly = booking(6, 15, at(3, 10, 10), at(3, 10, 12));
    hourly.folio.invoiceByHour = true;
    // Without the hourly flag this counts as an ordinary stay, so it appears under both check-ins
    // and check-outs.
    RoomReservationRead dayUse = booking(7, 12, at(3, 10, 9), at(3, 10, 18));
    RoomReservationRead toMidnight = booking(8, 15, at(3, 9, 14), at(3, 11, 0));
    toMidnight.checkin = at(3, 9, 14);
    // Tests change booking 2 through index 1, so keep the order when adding bookings.
    return {continuing, arriving, leaving, unassigned, cancelled, hourly, dayUse, toMidnight};
}

QJsonObject folioWithDeposits(QJsonArray deposits) {
    // The check-out tests need only the deposits from this answer. insert() replaces any value the
    // fixture already has under the key.
    QJsonObject json = fixtures::folioDetailJson(101);
    json.insert("security_deposits", deposits);
    return json;
}

// The amount is passed as decimal text, and the state is held, the one that the check-out warning
// adds up.
QJsonObject heldDeposit(qint64 id, const char* amount) {
    QJsonObject json = fixtures::depositJson(id, "held");
    json.insert("amount", amount);
    return json;
}

// open() reads roomBoard and holds, so a test sets them before calling it. The callbacks write to
// reloads, selectedDates and openedFolios, which tests use both as results and as signals to wait
// for.
class DayListTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        // Makes 10 March today, the default selected day. The steps offered and the right-now
        // figures depend on that.
        clock = std::make_unique<ScopedManualClock>(QDateTime(QDate(2025, 3, 10), QTime(9, 30)));
        // The opener is static and so shared by every view. This one notes the folio and the tab
        // and returns at once, so no real screen opens and the code waiting for it carries on.
        RoomReservationsBoxView::setFolioScreenOpener(
            [this](QWidget*, FolioDetailRead folio, FolioBalance, int tab) -> QCoro::Task<QVariant> {
                openedFolios.append({folio.id, tab});
                co_return QVariant();
            });
    }
    void TearDown() override {
        // The view goes first, while the opener, the clock and the backend it may still use are in
        // place. Resetting the opener keeps later tests from calling a lambda that holds a dead
        // fixture.
        view.reset();
        RoomReservationsBoxView::setFolioScreenOpener({});
        clock.reset();
        SessionBackendTest::TearDown();
    }

    // Each call builds a new view and destroys the one before, so widget pointers from an earlier
    // open() must not be used afterwards. The returned pointer does not own the view.
    RoomReservationsBoxView* open(int width = 1400, QDate selected = QDate(2025, 3, 10), bool rows = false,
                                  QList<RoomReservationRead> bookings = fixtureDay()) {
        // The reload callback only counts. After a step succeeds, the view still has the old
        // bookings, and the step's button can be there again.
        view = std::make_unique<RoomReservationsBoxView>(
            [this]() -> QCoro::Task<> {
                ++reloads;
                co_return;
            },
            [this](QDate date) { selectedDates.append(date); });
        // The width decides between the full and the narrow row layout, and the height of 900
        // limits how many cards are in view.
        view->resize(width, 900);
        BoxViewInput input;
        input.reservations = std::move(bookings);
        // The end is exclusive: the window holds 28 days, from 6 March to 2 April.
        input.window = BookingRange{at(3, 6), at(4, 3)};
        input.selectedDate = selected;
        input.rowsMode = rows;
        input.roomBoard = roomBoard;
        input.holds = holds;
        view->setInput(input);
        view->show();
        // Lets pending layout and deferred work run, so that callers find the widgets in place.
        QCoreApplication::processEvents();
        return view.get();
    }

    // Returns null when the section is not in the list, which tests use to check that a section is
    // absent.
    QWidget* section(const char* key) const { return view->findChild<QWidget*>(QString::fromLatin1(key)); }
    QString sectionTitle(const char* key) const {
        QWidget* header = section(key);
        return header ? header->findChild<QLabel*>("section_title")->text() : QString();
    }
    // The shown button of a booking's step; cards kept for reuse wait hidden.
    BookingListActionButton* shownAction(const QString& key) const {
        for (auto* holder : view->findChildren<BookingListActionButton*>(key)) {
            // isVisibleTo asks whether the button would show along with the view, so it rules out
            // hidden spare cards without depending on the state of the window.
            if (holder->isVisibleTo(view.get())) {
                return holder;
            }
        }
        return nullptr;
    }
    // Null both when the booking shows no step and when its holder has no button at the moment, so
    // tests check it before clicking where that can happen.
    QPushButton* actionButton(qint64 id) const {
        auto* holder = shownAction(QStringLiteral("list_action_%1").arg(id));
        return holder ? holder->findChild<QPushButton*>("list_action_button") : nullptr;
    }
    // What the painted rows show under a key, with the block that paints it.
    std::pair<BookingListRows*, std::optional<BookingListRows::Item>> listItem(const QString& key) const {
        // The item comes back by value and is a snapshot. After a click or new data, ask again to
        // see a changed busy state, while the block pointer can be kept as long as the view lives.
        for (BookingListRows* rows : view->shownRows()) {
            if (std::optional<BookingListRows::Item> found = rows->item(key)) {
                return {rows, found};
            }
        }
        return {nullptr, std::nullopt};
    }
    // Gives one string per message bar, with the texts of its labels joined. Bars still waiting
    // their turn are included, so the size is the number of messages handed over and not yet gone.
    QStringList snackTexts() const {
        QStringList texts;
        for (SnackBar* bar : view->window()->findChildren<SnackBar*>()) {
            QStringList parts;
            for (QLabel* label : bar->findChildren<QLabel*>()) {
                parts.append(label->text());
            }
            texts.append(parts.join(' '));
        }
        return texts;
    }

    std::unique_ptr<ScopedManualClock> clock;
    std::unique_ptr<RoomReservationsBoxView> view;
    // Empty by default, and then the view leaves out the right-now summary.
    QList<RoomBoardRow> roomBoard;
    QList<OTABlock> holds;
    // Counts calls of the reload callback. Most tests wait on it, since a successful step ends
    // with a reload.
    int reloads = 0;
    QList<QDate> selectedDates;
    // Pairs of folio id and the tab the folio screen was asked to open.
    QList<QPair<qint64, int>> openedFolios;
};

}  // namespace

// The counts follow from fixtureDay. Bookings 2, 4 and 7 are check-ins, 3 and 7 check-outs, 6 is
// hourly, 1 continues and 5 is cancelled: eight entries, seven bookings. Rooms sold are 1, 2, 4
// and 8, the four that stay the night, so booking 8 counts there although no section lists it.
TEST_F(DayListTest, SectionsCountsAndSearch) {
    open();
    EXPECT_EQ(view->allCount(), 7);   // the same-day stay once, the midnight leaver in no list
    EXPECT_EQ(view->toDoCount(), 5);  // 2, 3, 4, 6, 7
    EXPECT_EQ(view->findChild<QToolButton*>("list_filter_all")->text(), "All (7)");
    EXPECT_EQ(view->findChild<QToolButton*>("list_filter_todo")->text(), "To do (5)");
    EXPECT_EQ(sectionTitle("section_hourly"), "1 Hourly Bookings");
    EXPECT_TRUE(section("section_check_ins"));
    // The three are bookings 2, 4 and 7. None has a check-in stamp yet.
    EXPECT_EQ(section("section_check_ins")->findChild<QLabel*>("section_progress")->text(), "0 of 3 arrived");
    EXPECT_EQ(section("section_check_outs")->findChild<QLabel*>("section_progress")->text(), "0 of 2 left");
    EXPECT_TRUE(sectionTitle("section_continuing").endsWith(" · 1"));
    EXPECT_EQ(sectionTitle("section_cancelled"), "1 Cancelled");
    EXPECT_TRUE(shownAction("list_action_7"));  // both check-in and check-out
    // Booking 5 has no step, and its section starts collapsed.
    EXPECT_FALSE(shownAction("list_action_5"));
    EXPECT_TRUE(view->findChild<QWidget*>("summary_right_now") == nullptr);  // no room board
    // the stay ending exactly at midnight still counts as staying the night
    EXPECT_EQ(view->findChild<QWidget*>("summary_sold")->findChild<QLabel*>("summary_value")->text(), "4");
    saveShot(*view, "day_list_cards");
    // Kept to compare addresses after the search is cleared: equal pointers mean the card was
    // reused and not built again.
    BookingListActionButton* leaving = shownAction("list_action_3");

    // The spaces around the word must be ignored. Booking 4 has no room and is found by the word
    // shown in its place.
    view->findChild<QLineEdit*>("list_search")->setText(" Unassigned ");
    QCoreApplication::processEvents();
    // Searching narrows what is shown but not the totals, so the count and the filter's text stay
    // at 7.
    EXPECT_EQ(view->allCount(), 7);
    EXPECT_TRUE(shownAction("list_action_4"));
    EXPECT_FALSE(shownAction("list_action_2"));
    // A section without a match disappears together with its header.
    EXPECT_FALSE(section("section_hourly"));
    EXPECT_EQ(view->findChild<QToolButton*>("list_filter_all")->text(), "All (7)");

    view->findChild<QLineEdit*>("list_search")->setText("nobody");
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->findChild<QLabel*>("day_list_no_matches"));

    view->findChild<QLineEdit*>("list_search")->clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(shownAction("list_action_3"), leaving);  // keystrokes reuse the cards already built
    // The filter keeps bookings that have a step, so the continuing and cancelled sections go as a
    // whole.
    view->findChild<QToolButton*>("list_filter_todo")->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(section("section_continuing"));
    EXPECT_FALSE(section("section_cancelled"));
    saveShot(*view, "day_list_todo");
}

// Goes through the stored toggles twice: the first view writes them, and a second one must start
// from them.
TEST_F(DayListTest, TogglesAreStoredAndTheStripScrollsToTheSelectedDay) {
    open();
    EXPECT_FALSE(shownAction("list_action_1"));
    // continuing open, cancelled closed by default
    EXPECT_TRUE(view->findChild<QWidget*>("section_continuing"));
    EXPECT_FALSE(view->findChild<ReservationMiniView*>() == nullptr);
    // The header is there even when the section is closed, so the toggle can be reached. The click
    // must reach QSettings at once, not only when the view closes.
    section("section_cancelled")->findChild<QToolButton*>("section_toggle")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(QSettings().value("folio_list_cancelled_expanded").toBool());
    section("section_continuing")->findChild<QToolButton*>("section_toggle")->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(QSettings().value("folio_list_continuing_expanded").toBool());

    auto* strip = qobject_cast<QScrollArea*>(view->dayStrip());
    ASSERT_TRUE(strip);
    EXPECT_TRUE(
        waitUntil([&] { return strip->horizontalScrollBar()->value() == 3 * view->stripPitch(); }, 2000));
    // 10 March is the fifth day of the window, index 4, and its target is 3 pitches, which leaves
    // one earlier day in view. The first day has none before it and stays at 0.
    EXPECT_EQ(view->stripTargetFor(QDate(2025, 3, 6)), 0);
    // A date outside the window has no target, which is different from a target of 0.
    EXPECT_FALSE(view->stripTargetFor(QDate(2025, 3, 1)).has_value());

    // A new day list reads the stored toggles back.
    open();
    EXPECT_TRUE(section("section_cancelled"));
    // Opening the cancelled section shows the card but must not create a step for it.
    EXPECT_EQ(section("section_cancelled")->findChildren<QWidget*>("list_action_5").size(), 0);
    auto* day = view->findChild<QAbstractButton*>("day_button_2025-03-12");
    ASSERT_TRUE(day);
    // A click reports the date through the callback, exactly once.
    day->click();
    EXPECT_EQ(selectedDates, QList<QDate>{QDate(2025, 3, 12)});
}

// At rest the strip shows each day whole or not at all, whatever its width: a day cut at the view's edge
// would read as another ("2" of "27"). Looked at on a day in the middle of the window and on its last day,
// where the strip ends.
TEST_F(DayListTest, AtRestTheStripShowsNoDayInPart) {
    // 1013 is there as an uneven width, so that the result does not depend on round numbers.
    for (const int width : {700, 1013, 1400}) {
        for (const QDate& selected : {QDate(2025, 3, 10), QDate(2025, 4, 2)}) {
            SCOPED_TRACE(
                QStringLiteral("%1 px, %2").arg(width).arg(selected.toString(Qt::ISODate)).toStdString());
            open(width, selected);
            auto* strip = qobject_cast<QScrollArea*>(view->dayStrip());
            ASSERT_TRUE(strip);
            QScrollBar* bar = strip->horizontalScrollBar();
            // The target is optional. Comparing it directly means that a missing target makes the
            // wait fail with the message below instead of being dereferenced.
            ASSERT_TRUE(waitUntil([&] { return bar->value() == view->stripTargetFor(selected); }, 2000))
                << "the strip at " << bar->value() << ", not at its target";
            const QRect shown = strip->viewport()->rect();
            int whole = 0;
            for (QAbstractButton* day : strip->widget()->findChildren<QAbstractButton*>()) {
                // Maps the button into the viewport's coordinates, so the scroll position is
                // already included in the comparison.
                const QRect box(day->mapTo(strip->viewport(), QPoint(0, 0)), day->size());
                // Only two positions are right: fully inside or fully outside.
                EXPECT_TRUE(shown.contains(box) || !shown.intersects(box))
                    << day->objectName().toStdString() << " shows in part";
                whole += shown.contains(box) ? 1 : 0;
            }
            // The division drops the remainder. With a pitch of 70, for example, a viewport of 700
            // must show ten whole days. This also catches a strip that hides cut days by leaving a
            // gap.
            EXPECT_EQ(whole, shown.width() / view->stripPitch()) << "the view is not filled with whole days";
        }
    }
}

// The strip scrolls to the selected day when the view starts and when the day or the window changes; new data
// for the same day (a quick action's reload), with the keyboard on the day's button, and the view hidden and
// shown again (a page opened over it) leave it where the user scrolled it.
TEST_F(DayListTest, TheStripMovesOnlyForANewDayOrWindow) {
    open();
    auto* strip = qobject_cast<QScrollArea*>(view->dayStrip());
    ASSERT_TRUE(strip);
    QScrollBar* bar = strip->horizontalScrollBar();
    // The first scroll has to finish before the test moves the bar, or it would overwrite the
    // user's position.
    ASSERT_TRUE(waitUntil([&] { return bar->value() == 3 * view->stripPitch(); }, 2000)) << "on start";
    // Keyboard focus can be checked only in an active window.
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    // Stands for the user's own scrolling. The later checks look for exactly this value.
    bar->setValue(600);
    auto* day = view->findChild<QAbstractButton*>("day_button_2025-03-10");
    ASSERT_TRUE(day);
    day->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(day->hasFocus());

    // Same window and same day as in open(), with only booking 2 now checked in. A different
    // window here would count as a reason to scroll.
    BoxViewInput input;
    input.reservations = fixtureDay();
    input.reservations[1].checkin = at(3, 10, 15);
    input.window = BookingRange{at(3, 6), at(4, 3)};
    input.selectedDate = QDate(2025, 3, 10);
    view->setInput(input);
    // The button is looked up by name again because new data replaces the day buttons, and the
    // earlier pointer may no longer be valid.
    EXPECT_EQ(QApplication::focusWidget(), view->findChild<QAbstractButton*>("day_button_2025-03-10"))
        << "the day keeps the keyboard on its new button";
    ASSERT_TRUE(screenAtRest());  // an animation started would have moved the strip and ended
    EXPECT_EQ(bar->value(), 600) << "new data for the same day";

    // Hiding and showing must not be taken for a first start, which would scroll back to the
    // selected day.
    view->hide();
    view->show();
    ASSERT_TRUE(screenAtRest());  // an animation started would have moved the strip and ended
    EXPECT_EQ(bar->value(), 600) << "shown again";

    input.selectedDate = QDate(2025, 3, 20);
    view->setInput(input);
    // The target can be dereferenced here because 20 March lies inside the window.
    EXPECT_TRUE(waitUntil([&] { return bar->value() == *view->stripTargetFor(QDate(2025, 3, 20)); }, 2000))
        << "a new day";
}

// A booking card as the day list and the folio screen draw it, one row per kind of booking: the title, the
// frame and the stripe by status and assignment; the guest struck through once cancelled or a no-show; the
// meal plan line; and a dates line that wraps on a narrow card instead of cutting a date.
TEST_F(DayListTest, BookingCardsAreDrawnByTheirStatusAndAssignment) {
    struct Case {
        const char* name;
        // Empty for an unassigned booking. The card then shows the room type as its title and says
        // Unassigned in the tooltip.
        std::optional<qint64> room;
        int status;
        QString title;
        QColor titleColor;
        QColor stripe;  // invalid: none
        QColor frame;
        double frameWidth;
        bool struck;
    };
    const QColor ink(0x22, 0x30, 0x4A);
    const QColor amber(0x8A, 0x53, 0x00);
    const QColor pale(0xD5, 0xD9, 0xDF);
    const QColor frame(0xE4, 0xE7, 0xEC);
    // Only a confirmed booking with a room takes the folio's colour for its stripe. Invoiced,
    // cancelled and no-show cards share the pale one, and an unassigned card has no stripe but a
    // wider amber frame. Status 20 is a no-show and 3 is cancelled.
    const Case cases[] = {
        {"confirmed", 12, 1, "12", ink, bookingFolioColor(3), frame, 1.0, false},
        {"invoiced", 12, 2, "12", ink, pale, frame, 1.0, false},
        {"cancelled", 14, 3, "14", ink, pale, frame, 1.0, true},
        {"no-show", 15, 20, "15", ink, pale, frame, 1.0, true},
        {"unassigned", std::nullopt, 1, "Type 1", amber, QColor(), QColor(0xE3, 0xB6, 0x5E), 1.5, false},
    };
    // Parent of the cards. Each card is a local of the loop and is destroyed before the holder,
    // which Qt allows because a dying child removes itself from its parent.
    QWidget holder;
    holder.resize(700, 400);
    holder.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoomReservationRead reservation = booking(40, c.room, at(3, 10, 14), at(3, 14, 11), c.status);
        reservation.folio.colorCode = 3;
        reservation.mealPlan = 2;
        reservation.children = 1;
        reservation.folio.ota = QStringLiteral("BDC");
        auto* button = new QPushButton(QStringLiteral("Check in"));
        ReservationMiniView card(DisplaySize::medium, reservation, button, &holder);
        card.setFixedWidth(250);
        // The holder has no layout, so the test sets the size itself. The height must come from
        // the width, since the dates line wraps at 250 pixels and makes the card taller.
        card.resize(250, card.heightForWidth(250));
        card.show();
        QCoreApplication::processEvents();
        auto* title = card.findChild<QLabel*>("mini_view_title");
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), c.title);
        EXPECT_EQ(shownToolTip(title->toolTip()), c.room ? c.title : QStringLiteral("Unassigned"));
        EXPECT_EQ(title->palette().color(QPalette::WindowText), c.titleColor);
        // For the unassigned card both sides are invalid colours, which compare as equal.
        EXPECT_EQ(card.stripeColor(), c.stripe);
        EXPECT_EQ(card.frameColor(), c.frame);
        EXPECT_EQ(card.frameWidth(), c.frameWidth);
        auto* guest = card.findChild<QLabel*>("mini_view_guest");
        ASSERT_TRUE(guest);
        EXPECT_EQ(guest->font().strikeOut(), c.struck);
        EXPECT_EQ(guest->palette().color(QPalette::WindowText), c.struck ? QColor(0x9E, 0x9E, 0x9E) : ink);
        EXPECT_EQ(card.findChild<QLabel*>("mini_view_meal_plan")->text(), "Bed and breakfast");
        // Painted: the stripe down the left edge, the frame along the top.
        const QImage painted = card.grab().toImage();
        // The pixel is taken halfway down, away from the corners and the top frame. Without a
        // stripe it is taken at x = 3, past the 1.5 wide frame, and must be the white of the card.
        if (c.stripe.isValid()) {
            EXPECT_EQ(painted.pixelColor(2, painted.height() / 2), c.stripe);
        } else {
            EXPECT_EQ(painted.pixelColor(3, painted.height() / 2), QColor(Qt::white));
        }
        // The dates line wraps on this narrow card: every part whole, inside the card.
        auto* dates = card.findChild<QWidget*>("mini_view_dates");
        ASSERT_TRUE(dates);
        // Width alone would not reveal a line running past the edge, so the loop below also checks
        // the position within the card.
        EXPECT_GE(dates->width(), dates->sizeHint().width()) << "the dates are not cut";
        for (QWidget* part : {dates, card.findChild<QWidget*>("mini_view_stay")}) {
            const QRect inCard(part->mapTo(&card, QPoint(0, 0)), part->size());
            EXPECT_TRUE(card.rect().contains(inCard)) << part->objectName().toStdString();
        }
        EXPECT_EQ(shownToolTip(card.flagToolTip()), "Booking.com");
        // The test never shows the button itself, so it can be visible only because the card
        // placed it.
        EXPECT_TRUE(button->isVisible()) << "the trailing view ends the guest line";
    }
}

// A travel agency's hold on the day list: its room, agency and dates one under the other, the card as tall
// as the three lines.
TEST_F(DayListTest, AHoldCardShowsItsLinesOneUnderTheOther) {
    // Set before open(), which copies the holds into the view's input.
    holds = {hold(9, 14, at(3, 10), at(3, 13))};
    open();
    auto* card = view->findChild<QWidget*>("ota_hold_9");
    ASSERT_TRUE(card && card->isVisible());
    // Laid out once the list has settled.
    waitUntil([&] { return card->height() >= card->sizeHint().height(); }, 1000);
    // An empty QRect has its bottom at -1, so the first line passes the check below even when it
    // starts at 0.
    QRect previous;
    int lines = 0;
    // The order of the names is the expected order from top to bottom, since each line must start
    // below the one before.
    for (const char* name : {"ota_hold_room", "ota_hold_agency", "ota_hold_dates"}) {
        auto* line = card->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(line && line->isVisible()) << name;
        EXPECT_TRUE(card->rect().contains(line->geometry())) << name;
        EXPECT_GE(line->height(), line->sizeHint().height()) << name;
        EXPECT_GT(line->geometry().top(), previous.bottom()) << name;
        previous = line->geometry();
        lines += line->height();
    }
    // Guards against lines that are tall enough themselves but squeezed into a card that is too
    // low.
    EXPECT_GE(card->height(), lines);
    EXPECT_EQ(card->findChild<QLabel*>("ota_hold_room")->text(), "14");
    saveShot(*view, "day_list_hold_card");
}

TEST_F(DayListTest, TodayFiguresRowsAndEmptyDays) {
    // A filled room board is what brings up the right-now summary. It must be set before open(),
    // and it stays set for the later views in this test.
    roomBoard = {RoomBoardRow{12, "12", "Type 1", 0, 30}, RoomBoardRow{14, "14", "Type 1", 0, 20},
                 RoomBoardRow{15, "15", "Type 1", 0, 70}};
    open(1400, QDate(2025, 3, 10), true);
    ASSERT_TRUE(view->findChild<QWidget*>("summary_right_now"));
    EXPECT_EQ(view->findChild<QWidget*>("summary_ooo")->toolTip(), "Out of order");
    const auto row = listItem("list_row_4").second;
    ASSERT_TRUE(row);
    // A booking without a room has no stripe in the rows either, matching the card.
    EXPECT_FALSE(row->stripe.has_value());
    EXPECT_EQ(row->layout, BookingListRow::Layout::full);
    EXPECT_EQ(listItem("list_row_3").second->stripe, bookingFolioColor(1));
    // Rows have no child widget for a button, so its look, text and place come from the painted
    // item.
    const auto amber = listItem("list_action_2").second;
    ASSERT_TRUE(amber && amber->action);
    EXPECT_EQ(amber->action->form, BookingListActionLook::Form::notReady);
    EXPECT_TRUE(amber->action->toolTip.startsWith("Room 14 is"));
    EXPECT_FALSE(listItem("list_action_1").second);  // a continuing stay has no step
    // The painted button answers the pointer as a widget would: its tooltip and the hand over it.
    BookingListRows* checkIns = listItem("list_action_2").first;
    const QPoint onButton = amber->rect.center();
    // The events are sent straight to the block with positions in its own coordinates, so the test
    // does not depend on where the real pointer is.
    QHelpEvent help(QEvent::ToolTip, onButton, checkIns->mapToGlobal(onButton));
    QCoreApplication::sendEvent(checkIns, &help);
    EXPECT_TRUE(shownToolTip(QToolTip::text()).startsWith("Room 14 is"));
    QMouseEvent move(QEvent::MouseMove, QPointF(onButton), QPointF(checkIns->mapToGlobal(onButton)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(checkIns, &move);
    EXPECT_EQ(checkIns->cursor().shape(), Qt::PointingHandCursor);
    saveShot(*view, "day_list_rows_today");

    // Replaces the view, so checkIns from the wide one is gone. At 640 pixels the same booking has
    // to use the narrow layout.
    open(640, QDate(2025, 3, 10), true);
    EXPECT_EQ(listItem("list_row_2").second->layout, BookingListRow::Layout::narrow);
    saveShot(*view, "day_list_rows_narrow");

    // None of the fixture's bookings touches 20 March, so the empty page takes the place of the
    // sections.
    open(1400, QDate(2025, 3, 20));
    EXPECT_TRUE(view->findChild<QWidget*>("day_list_empty"));
    saveShot(*view, "day_list_empty");
    EXPECT_EQ(BookingListSectionHeader::joinedRoomNames({"101", "102"}), "101, \n102");
}

TEST_F(DayListTest, DoubleClickedCheckInSendsOnePutThenReloads) {
    // The answer is held back so that the step is still running when the second click comes. An
    // immediate answer could finish first and make the second click a new, valid one.
    backend.on("PUT", "/api/folio/102/reservation/2/check-in/",
               ScriptedReply::json(200, fixtures::folioDetailJson(104)).heldBack());
    open();
    QPushButton* button = actionButton(2);
    ASSERT_TRUE(button);
    button->click();
    QCoreApplication::processEvents();
    // the spinner replaced the button; a second press on the old one sends nothing
    EXPECT_TRUE(view->busyReservations().contains(2));
    // Both outcomes are fine: there is no button while the spinner shows, or there is one that
    // sends nothing. The request count at the end decides.
    if (QPushButton* again = actionButton(2)) {
        again->click();
    }
    // Waits until the request has reached the backend, as only then is there an answer to release.
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    // another booking's button still works meanwhile
    EXPECT_TRUE(actionButton(3) && actionButton(3)->isEnabled());
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return reloads == 1; }));
    // Counted after the reload, when a second request would already have been recorded.
    EXPECT_EQ(backend.count("PUT", "/api/folio/102/reservation/2/check-in/"), 1);
    EXPECT_TRUE(backend.requests("PUT", "/api/folio/102/reservation/2/check-in/").first().body.isEmpty());
    // The booking must be released again after success, or its step would stay blocked.
    EXPECT_FALSE(view->busyReservations().contains(2));
    EXPECT_TRUE(snackTexts().join('|').contains("Guest checked-in successfully."));
}

TEST_F(DayListTest, PaintedRowsAnswerTheMouseAndTheKeyboard) {
    // Held back so that the busy row can be looked at. The check-out below answers at once, since
    // it is used only for the keyboard.
    backend.on("PUT", "/api/folio/102/reservation/2/check-in/",
               ScriptedReply::json(200, fixtures::folioDetailJson(104)).heldBack());
    backend.on("PUT", "/api/folio/103/reservation/3/check-out/",
               ScriptedReply::json(200, fixtures::folioDetailJson(103)));
    open(1400, QDate(2025, 3, 10), true);
    EXPECT_FALSE(listItem("list_row_5").first);  // the collapsed cancelled section paints nothing
    // The block is used to the end of the test, while the item only supplies the position of the
    // button.
    auto [checkIns, button] = listItem("list_action_2");
    ASSERT_TRUE(checkIns && button);
    EXPECT_FALSE(checkIns->spinning());
    // a double click as the window system delivers it: press, release, double click, release
    QTest::mouseClick(checkIns, Qt::LeftButton, {}, button->rect.center());
    // A double click brings its own event in place of a second press. A row that treats it as
    // another click would send the request twice.
    QTest::mouseDClick(checkIns, Qt::LeftButton, {}, button->rect.center());
    QTest::mouseRelease(checkIns, Qt::LeftButton, {}, button->rect.center());
    QCoreApplication::processEvents();
    // The item is fetched again because the first copy still holds the state from before the
    // click.
    EXPECT_TRUE(listItem("list_action_2").second->busy);
    EXPECT_TRUE(checkIns->spinning());
    // A separate click on the busy button must be ignored as well, which the count of one request
    // confirms below.
    QTest::mouseClick(checkIns, Qt::LeftButton, {}, button->rect.center());
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return reloads == 1; }));
    EXPECT_EQ(backend.count("PUT", "/api/folio/102/reservation/2/check-in/"), 1);
    EXPECT_FALSE(listItem("list_action_2").second->busy);
    // The spinner must stop with the last busy row, not only be hidden.
    EXPECT_FALSE(checkIns->spinning());

    // Down from the last check-in reaches the first check-out; Right moves onto its button, Space presses it.
    checkIns->focusEdge(false);
    // Each section is a block of its own, so moving past its last row has to hand the focus over
    // to the next block.
    QTest::keyClick(checkIns, Qt::Key_Down);
    BookingListRows* checkOuts = listItem("list_row_3").first;
    ASSERT_TRUE(checkOuts && checkOuts != checkIns);
    EXPECT_TRUE(checkOuts->hasFocus());
    // focusedRow is an index into the rows of that block. value() returns a default row for an
    // index out of range, so a wrong focus fails the check instead of crashing.
    EXPECT_EQ(checkOuts->rows().value(checkOuts->focusedRow()).id, 3);
    // The focus can be on the row or on its button. Space here must run the check-out, not an
    // action of the row.
    QTest::keyClick(checkOuts, Qt::Key_Right);
    EXPECT_TRUE(checkOuts->actionFocused());
    QTest::keyClick(checkOuts, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return reloads == 2; }));
    EXPECT_EQ(backend.count("PUT", "/api/folio/103/reservation/3/check-out/"), 1);

    // A search keystroke hands the same blocks new rows.
    view->findChild<QLineEdit*>("list_search")->setText("unassigned");
    QCoreApplication::processEvents();
    // The same address shows that the block was kept and given other rows, so a keystroke in the
    // search does not rebuild the list.
    EXPECT_EQ(listItem("list_row_4").first, checkIns);
    EXPECT_FALSE(listItem("list_row_2").first);
}

// Builds a section far longer than the view to check that cards are made only when scrolled near.
// All 120 stays share room 12, since the list does not care about overlaps.
TEST_F(DayListTest, LongCardSectionsBuildTheCardsInView) {
    QList<RoomReservationRead> arrivals;
    for (qint64 id = 1; id <= 120; ++id) {
        arrivals.append(booking(id, 12, at(3, 10, 14), at(3, 12, 11)));
    }
    open(1400, QDate(2025, 3, 10), false, arrivals);
    // Counts all cards that exist, shown or hidden, because the limit is about how many are built.
    const auto built = [this] { return view->findChildren<ReservationMiniView*>().size(); };
    EXPECT_GT(built(), 0);
    EXPECT_LT(built(), 60);
    EXPECT_FALSE(actionButton(120));
    auto* scroll = view->findChild<QScrollArea*>("day_list_scroll");
    // The scroll range must cover the whole section while most cards are still missing, so the
    // space for them is reserved in advance.
    ASSERT_TRUE(waitUntil([&] { return scroll->verticalScrollBar()->maximum() > 2000; }));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    ASSERT_TRUE(actionButton(120));
    EXPECT_EQ(actionButton(120)->text(), "Check In");
    // Jumping to the end must not build the cards that were skipped on the way.
    EXPECT_LT(built(), 120);
}

// A card shown again after a change of day is the one built before, in its place, and its step still shows
// that it runs; new data never shows a card built from the old.
TEST_F(DayListTest, CardsComeBackAfterADayChangeAndGoWithNewData) {
    backend.on("PUT", "/api/folio/102/reservation/2/check-in/",
               ScriptedReply::json(200, fixtures::folioDetailJson(104)).heldBack());
    open();
    // Several cards can have the same name when old ones are kept hidden, so only the one on show
    // is returned.
    const auto shownCard = [this](qint64 id) -> ReservationMiniView* {
        for (auto* card :
             view->findChildren<ReservationMiniView*>(QStringLiteral("reservation_mini_view_%1").arg(id))) {
            if (card->isVisibleTo(view.get())) {
                return card;
            }
        }
        return nullptr;
    };
    // A QPointer turns null when its card is deleted. The comparison below therefore also fails if
    // the card was destroyed and a new one happened to get the same address.
    const QPointer<ReservationMiniView> arriving = shownCard(2);
    ASSERT_TRUE(arriving);
    // Taken from the view, so that only the day changes and the bookings stay the same data.
    BoxViewInput input = view->input();
    // 13 March has none of the bookings, so the card leaves the screen before the 10th is selected
    // again.
    for (const QDate day : {QDate(2025, 3, 13), QDate(2025, 3, 10)}) {
        input.selectedDate = day;
        view->setInput(input);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(shownCard(2), arriving.data());
    ASSERT_TRUE(actionButton(2));
    actionButton(2)->click();
    QCoreApplication::processEvents();
    // A reused card must still be connected to its booking: the click has to show up as busy on
    // this very card.
    EXPECT_TRUE(shownAction(QStringLiteral("list_action_2"))->isBusy());
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return reloads == 1; }));

    // The board hands the reloaded bookings: a guest renamed meanwhile shows by the new name.
    QList<RoomReservationRead> reloaded = fixtureDay();
    // Index 1 is booking 2. Only the name differs, the kind of change that would go unnoticed if
    // the old card were kept by id alone.
    reloaded[1].guest.party.name = QStringLiteral("Renamed Guest");
    // input still has 10 March selected from the last round of the loop, so just the bookings are
    // new.
    input.reservations = reloaded;
    view->setInput(input);
    QCoreApplication::processEvents();
    ReservationMiniView* card = shownCard(2);
    ASSERT_TRUE(card);
    QStringList texts;
    for (QLabel* label : card->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    EXPECT_TRUE(texts.contains("Renamed Guest")) << qPrintable(texts.join('|'));
}

// The answer to the check-out has two held deposits, 50.00 + 25.50 = 75.50, and a returned one
// that must not be counted.
TEST_F(DayListTest, CheckOutWarnsAboutHeldDepositsBeforeSuccess) {
    backend.on("PUT", "/api/folio/103/reservation/3/check-out/",
               ScriptedReply::json(200, folioWithDeposits({heldDeposit(1, "50.00"), heldDeposit(2, "25.50"),
                                                           fixtures::depositJson(3, "returned")})));
    open();
    // Drops what opening the view requested, so that the list below starts with the check-out.
    backend.clearRequests();
    actionButton(3)->click();
    ASSERT_TRUE(waitUntil([&] { return reloads == 1; }));
    QStringList order;
    // Keeps only folio and room requests, so that other traffic does not disturb the comparison.
    // The rooms are fetched after the check-out, and the folio is not fetched again because the
    // answer already contains it.
    for (const RecordedRequest& request : backend.requests()) {
        if (request.path.startsWith("/api/folio/") || request.path == "/api/rooms/") {
            order.append(request.method + ' ' + request.path);
        }
    }
    EXPECT_EQ(order, QStringList({"PUT /api/folio/103/reservation/3/check-out/", "GET /api/rooms/"}));
    // The warning comes first: the messenger shows its bars in the order they were handed over.
    SnackBar* first = SnackBarMessenger::of(view.get())->current();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type(), MessageType::warning);
    QStringList firstText;
    for (QLabel* label : first->findChildren<QLabel*>()) {
        firstText.append(label->text());
    }
    EXPECT_TRUE(firstText.join(' ').contains("2 security deposits totalling 75.50"));
    EXPECT_EQ(snackTexts().size(), 2);
    EXPECT_TRUE(snackTexts().join('|').contains("Guest checked-out successfully."));
}

TEST_F(DayListTest, FailuresAndUnreadableAnswers) {
    // A refused step shows the server's own detail text after the Error prefix, and must neither
    // reload nor leave the booking busy.
    backend.on("PUT", "/api/folio/102/reservation/2/check-in/",
               ScriptedReply::json(400, QJsonObject{{"detail", "Room is not clean"}}));
    // an answer that is no folio still means the check-out happened
    backend.on("PUT", "/api/folio/103/reservation/3/check-out/", ScriptedReply::json(200, QJsonArray{}));
    // The rooms are fetched after a check-out. A failure there must stop neither the success
    // message nor the reload.
    backend.on("GET", "/api/rooms/", ScriptedReply::json(500, QJsonObject{}));
    open();
    actionButton(2)->click();
    // A failed step never reloads, so the test waits for the busy mark to go instead of the
    // counter.
    ASSERT_TRUE(waitUntil([&] { return !view->busyReservations().contains(2); }));
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(snackTexts().join('|').contains("Error - Room is not clean"));

    actionButton(3)->click();
    ASSERT_TRUE(waitUntil([&] { return reloads == 1; }));
    EXPECT_TRUE(snackTexts().join('|').contains("Guest checked-out successfully."));
    // An answer that cannot be read as a folio yields no deposits to warn about.
    EXPECT_FALSE(snackTexts().join('|').contains("security deposit"));
}

// Covers the three steps that need more than a plain request: a dialog first, a body with the
// booking's id, and a screen that opens on fetched data.
TEST_F(DayListTest, ConfirmAssignAndManageFolio) {
    QList<RoomReservationRead> bookings = fixtureDay();
    // Status 10 with a booking session that claims 40.00 leads to the step of confirming the
    // payment.
    RoomReservationRead online = booking(9, 12, at(3, 10, 14), at(3, 12, 11), 10);
    online.bookingSession = BookingEngineSession::fromJson(fixtures::sessionJson("40.00"));
    // Checked out today without an invoice, so the remaining step is to open the folio.
    RoomReservationRead leftToday = booking(10, 14, at(3, 8, 14), at(3, 10, 11));
    leftToday.checkin = at(3, 8, 15);
    leftToday.checkout = at(3, 10, 9);
    bookings.append({online, leftToday});
    backend.on("POST", "/api/folio/109/reservation/9/confirm-booking-engine-payment/",
               ScriptedReply::json(200, fixtures::folioDetailJson(109)));
    backend.on("POST", "/api/folio/104/auto-assign/",
               ScriptedReply::json(200, fixtures::folioDetailJson(104)));
    // Managing the folio needs both the folio and its invoices before the screen opens. Each is
    // requested once.
    backend.on("GET", "/api/folio/detail/110/",
               ScriptedReply::json(200, fixtures::folioDetailJson(110, true)));
    backend.on("GET", "/api/invoice/folio/110/",
               ScriptedReply::json(200, fixtures::invoiceJson(5, "100.00", "0.00", "100.00", false)));
    AnsweringDialogs dialogs;
    // The dialogs are answered by the helper, first with a refusal. The flag is changed later for
    // the second attempt.
    dialogs.accept = false;
    open(1400, QDate(2025, 3, 10), false, bookings);

    actionButton(9)->click();  // Back in the dialog sends nothing
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.opened, 1);
    EXPECT_EQ(backend.count("POST", "/api/folio/109/reservation/9/confirm-booking-engine-payment/"), 0);
    dialogs.accept = true;
    actionButton(9)->click();
    ASSERT_TRUE(waitUntil([&] { return reloads == 1; }));
    const RecordedRequest confirm =
        backend.requests("POST", "/api/folio/109/reservation/9/confirm-booking-engine-payment/").first();
    // The body is an empty JSON object, unlike the check-in, which sends no body at all.
    EXPECT_EQ(confirm.json(), QJsonValue(QJsonObject()));

    actionButton(4)->click();
    ASSERT_TRUE(waitUntil([&] { return reloads == 2; }));
    // The body is a bare array of booking ids, and it holds only the one that was clicked,
    // although the request goes to the folio.
    EXPECT_EQ(backend.requests("POST", "/api/folio/104/auto-assign/").first().json(),
              QJsonValue(QJsonArray{4}));

    auto* manage = actionButton(10);
    ASSERT_TRUE(manage);
    EXPECT_TRUE(manage->text().startsWith("Manage Folio"));
    manage->click();
    // The recording opener returns at once, so the reload arrives without anyone closing a screen.
    ASSERT_TRUE(waitUntil([&] { return reloads == 3; }));
    EXPECT_EQ(backend.count("GET", "/api/folio/detail/110/"), 1);
    EXPECT_EQ(backend.count("GET", "/api/invoice/folio/110/"), 1);
    ASSERT_EQ(openedFolios.size(), 1);
    // The cast gives the pair the same type as the list's elements, since a plain 110 would make a
    // pair of two ints.
    EXPECT_EQ(openedFolios[0], qMakePair(qint64(110), 3));
}

TEST_F(DayListTest, ActionBarStatesAndPaymentDialog) {
    // Creates a bar without a parent or handlers. Adding it to the column below hands it over to
    // the gallery, which then deletes it.
    const auto bar = [](BookingAction action, BookingActionBlocker blocker, int rooms = 1) {
        BookingNextAction next;
        next.action = action;
        next.blocker = blocker;
        next.totalRooms = rooms;
        next.siblingsInHouse = 2;
        next.due = 80_money;
        return new BookingActionBar(next, 1045, "US", {});
    };
    QWidget gallery;
    auto* column = new QVBoxLayout(&gallery);
    BookingActionBar* none = bar(BookingAction::none, BookingActionBlocker::none);
    BookingActionBar* checkIn = bar(BookingAction::checkIn, BookingActionBlocker::none);
    BookingActionBar* locked =
        bar(BookingAction::generateRoomInvoice, BookingActionBlocker::siblingsInHouse, 3);
    int billed = 0;
    BookingNextAction bill;
    bill.action = BookingAction::settleInvoice;
    bill.due = 80_money;
    // Only this bar has a handler, so billed counts presses on this one alone.
    auto* settle = new BookingActionBar(bill, 1045, "US", {.onBill = [&billed]() -> QCoro::Task<> {
                                            ++billed;
                                            co_return;
                                        }});
    for (QWidget* part : {static_cast<QWidget*>(none), static_cast<QWidget*>(checkIn),
                          static_cast<QWidget*>(locked), static_cast<QWidget*>(settle)}) {
        column->addWidget(part);
    }
    gallery.resize(520, 400);
    gallery.show();
    // With no step the bar hides itself, and showing the gallery must not bring it back.
    EXPECT_TRUE(none->isHidden());
    EXPECT_TRUE(checkIn->findChild<QPushButton*>("booking_check_in"));
    // The step after the current one is shown ahead but disabled: check-out cannot be pressed
    // before check-in.
    auto* following = checkIn->findChild<QPushButton*>("booking_check_out");
    ASSERT_TRUE(following);
    EXPECT_FALSE(following->isEnabled());
    auto* panel = locked->findChild<QPushButton*>("booking_bill");
    ASSERT_TRUE(panel);
    // The locked bar explains itself on the button, in the words the label test expects for 3
    // rooms with 2 still in house.
    EXPECT_EQ(panel->findChild<QLabel*>("booking_action_subtitle")->text(),
              "Check out 2 more rooms on this folio first");
    // Pressing the locked bar must add nothing to billed. The next press, on the open bar, brings
    // it to exactly 1.
    panel->click();
    settle->findChild<QPushButton*>("booking_bill")->click();
    EXPECT_EQ(billed, 1);
    saveShot(gallery, "booking_action_bar_states");

    // The two amounts lie on either side of the rounding limit: 0.004 becomes 0.00 and asks only
    // to confirm the booking, while 0.005 becomes 0.01 and asks whether the money was received.
    BookingEngineSession session = BookingEngineSession::fromJson(fixtures::sessionJson("0.004"));
    BookingEnginePaymentDialog noDeposit({}, session);
    EXPECT_EQ(noDeposit.findChild<QLabel*>("payment_dialog_title")->text(), "Confirm Booking");
    session.advanceDeposit = *Money::parse(u"0.005");
    BookingEnginePaymentDialog paid({}, session);
    EXPECT_EQ(paid.findChild<QLabel*>("payment_dialog_title")->text(), "Received 0.01?");
    EXPECT_TRUE(paid.findChild<QLabel*>("payment_dialog_body")->text().contains("Anna Souza confirmed"));
}
