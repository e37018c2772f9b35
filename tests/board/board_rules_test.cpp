/*
 * Exercises the rules behind the reservation board: the date window, the split of bookings, box
 * positions and colours, the rows and day figures of the grid, and the CSV exports. Grid tests
 * fill a ReservationGridInput, pass it to compute() and look boxes up by key, while CSV tests
 * parse the exported text back and compare fields. Tests whose result depends on today keep a
 * ScopedManualClock alive for their whole body. One test updates a single layout step by step and
 * compares it with a fresh one each time.
 */
#include "board_fixtures.h"
#include "core/clock.h"
#include "csv_reader.h"
#include "features/board/board_csv.h"
#include "features/board/reservation_grid_layout.h"
#include "features/bookings/board_window.h"
#include "shared/models/booking_values.h"

#include <gtest/gtest.h>

#include <utility>

using board::at;

namespace {

// The window starts at local midnight and ends at the midnight that many days later: seven days
// from Mar 1 end at Mar 8 0:00.
BookingRange window(QDate first, int days) {
    return bookingRangeFrom(QDateTime(first, QTime(0, 0)), days);
}

TEST(BoardWindowTest, WindowLengthsAndMoves) {
    const ScopedManualClock clock(QDateTime(QDate(2025, 3, 10), QTime(9, 30)));
    // Only the three choices count as a stored length.
    EXPECT_EQ(validWindowDays(21), std::nullopt);
    EXPECT_EQ(validWindowDays(7), std::nullopt);
    EXPECT_EQ(validWindowDays(56), 56);
    // 21 is no stored choice, so value_or() supplies the default length, 28 days.
    EXPECT_EQ(defaultBookingRange(validWindowDays(21).value_or(defaultBookingWindowDays)).days(), 28);

    // The default window opens four days before today at midnight, whatever the time of day: Mar
    // 10 9:30 gives Mar 6 0:00.
    const BookingRange start = defaultBookingRange(56);
    EXPECT_EQ(start.start, at(3, 6));
    // Shifting moves both ends by the same number of days, so the length stays 56.
    const BookingRange moved = shiftBookingRange(start, 7);
    EXPECT_EQ(moved.days(), 56);
    EXPECT_EQ(moved.start, at(3, 13));

    // 70 days are allowed, 71 are cut to 70.
    EXPECT_EQ(clampBookingRange(window(QDate(2025, 3, 1), 70)).days(), 70);
    EXPECT_EQ(clampBookingRange(window(QDate(2025, 3, 1), 71)).days(), 70);

    // The end date counts as inside the window.
    EXPECT_TRUE(bookingRangeIncludesToday(window(QDate(2025, 2, 10), 28)));  // ends Mar 10
    // Feb 9 plus 28 days is Mar 9, one day before today. The next window starts tomorrow and
    // misses today from the other side.
    EXPECT_FALSE(bookingRangeIncludesToday(window(QDate(2025, 2, 9), 28)));
    EXPECT_FALSE(bookingRangeIncludesToday(window(QDate(2025, 3, 11), 14)));
}

TEST(BoardWindowTest, SplitAndSelectedDay) {
    const ScopedManualClock clock(QDateTime(QDate(2025, 3, 10), QTime(9, 30)));
    const BoardBookings split = splitBoardBookings({
        board::booking(1, 12, at(3, 12, 14), at(3, 14, 11)),
        board::booking(2, std::nullopt, at(3, 8, 14), at(3, 9, 11), 20),  // no-show without room: unassigned
        board::booking(3, std::nullopt, at(3, 8, 14), at(3, 9, 11), 3),   // cancelled: neither
    });
    // The full list keeps the cancelled booking too, so it can be longer than the two others
    // together: 3 against 1 + 1.
    EXPECT_EQ(split.all.size(), 3);
    ASSERT_EQ(split.board.size(), 1);
    EXPECT_EQ(split.board.first().id, 1);
    ASSERT_EQ(split.unassigned.size(), 1);
    EXPECT_EQ(split.unassigned.first().id, 2);

    // A booked day wins over today: the stay from Mar 12 is chosen although Mar 10 lies in the
    // window. Without bookings today is taken, and if today is outside the window, the window's
    // first day.
    EXPECT_EQ(resolveSelectedDate(window(QDate(2025, 3, 6), 28), split.board), QDate(2025, 3, 12));
    EXPECT_EQ(resolveSelectedDate(window(QDate(2025, 3, 6), 28), {}), QDate(2025, 3, 10));
    EXPECT_EQ(resolveSelectedDate(window(QDate(2025, 4, 1), 14), {}), QDate(2025, 4, 1));
    // A stay that ends at a day's midnight does not count for that day.
    EXPECT_EQ(
        firstDateWithBooking(window(QDate(2025, 3, 14), 7), {board::booking(4, 12, at(3, 12), at(3, 14))}),
        std::nullopt);
}

TEST(GridGeometryTest, BoxPositionsAndCoverage) {
    const BookingRange range = window(QDate(2025, 3, 1), 7);  // Mar 1 .. Mar 8
    struct Case {
        QDateTime start;
        QDateTime end;
        std::optional<double> left;
        double width;
    };
    // At 64 pixels a day, the first stay starts 1 + 14/24 days into the window, which is 101.3333,
    // and lasts 45 hours, which is 1.875 * 64 = 120. Stays that cross an edge are cut there: the
    // third starts at 5 + 14/24 and gets only the 2 - 14/24 days left until Mar 8. An empty left
    // means that no box is expected.
    const Case cases[] = {
        {at(3, 2, 14), at(3, 4, 11), 101.3333, 120},             // day 2 14:00 to day 4 11:00
        {at(2, 27, 14), at(3, 3, 11), 0, (2 + 11 / 24.0) * 64},  // begun before the window
        {at(3, 6, 14), at(3, 12, 11), (5 + 14 / 24.0) * 64, (2 - 14 / 24.0) * 64},
        {at(2, 27), at(3, 1), std::nullopt, 0},  // ends where the window starts: no sliver
        {at(3, 8), at(3, 9), std::nullopt, 0},   // starts where it ends
    };
    for (const Case& c : cases) {
        const std::optional<BoxPosition> position = boxPosition(range, c.start, c.end, 64);
        ASSERT_EQ(position.has_value(), c.left.has_value()) << c.start.toString(Qt::ISODate).toStdString();
        if (position) {
            EXPECT_NEAR(position->left, *c.left, 0.001);
            EXPECT_NEAR(position->width, c.width, 0.001);
        }
    }
    // The departure day is not occupied: a stay from Mar 3 to Mar 5 takes Mar 4 but not Mar 5. A
    // stay within one day still occupies that day, which a plain test of start date <= day < end
    // date would miss.
    EXPECT_TRUE(occupiesDay(at(3, 3, 14), at(3, 5, 11), QDate(2025, 3, 4)));
    EXPECT_FALSE(occupiesDay(at(3, 3, 14), at(3, 5, 11), QDate(2025, 3, 5)));
    EXPECT_TRUE(occupiesDay(at(3, 3, 9), at(3, 3, 17), QDate(2025, 3, 3)));
}

TEST(GridGeometryTest, BoxColoursBySlotAndStage) {
    const std::optional<QDateTime> none;
    const std::optional<QDateTime> stamp = at(3, 1, 14);
    // Codes 0 and 1 share slot 0 (no stripe); 7 is clamped to slot 4.
    EXPECT_EQ(reservationBoxColors(none, none, 0, 1),
              (BoxColors{0xFF2563EB, 0xFF1D4FC4, std::nullopt, 0xFFFFFFFF}));
    EXPECT_EQ(reservationBoxColors(none, none, 1, 1).stripe, std::nullopt);
    EXPECT_EQ(reservationBoxColors(none, none, 3, 1).stripe, 0xFF9373DB);
    // One stamp means checked in, both mean checked out, and the same colour code gives a
    // different background at each stage.
    EXPECT_EQ(reservationBoxColors(stamp, none, 7, 1).background, 0xFFE0A23C);
    EXPECT_EQ(reservationBoxColors(stamp, stamp, 7, 1).background, 0xFFEECC94);
    // Invoiced wins over checked out.
    EXPECT_EQ(reservationBoxColors(stamp, stamp, 2, 2),
              (BoxColors{0xFFECCED8, std::nullopt, std::nullopt, 0xFF501A2D}));
}

TEST(GridLayoutTest, RowsBoxesAndGroupFigures) {
    const RoomType doubles = board::type(1, "Double");
    const RoomType suite = board::type(2, "Suite");
    const RoomType family = board::type(3, "Family");
    ReservationGridInput input;
    input.window = window(QDate(2025, 3, 1), 7);
    // Rooms of one type need not be adjacent: 12 comes after the suite and still belongs to the
    // same group as 11.
    input.rooms = {board::room(11, doubles),      board::room(21, suite),  board::room(12, doubles),
                   board::room(31, family),       board::room(32, family), board::room(33, family),
                   board::room(13, doubles, true)};
    input.bookings = {board::booking(1, 11, at(3, 2, 14), at(3, 4, 11)),
                      board::booking(2, 31, at(3, 1, 14), at(3, 3, 11), 1, 3),
                      board::booking(3, 32, at(3, 1, 14), at(3, 3, 11), 1, 3),
                      board::booking(4, 33, at(3, 1, 14), at(3, 3, 11), 1, 3),
                      board::booking(5, std::nullopt, at(3, 2, 14), at(3, 3, 11), 1, 3),
                      board::booking(6, 11, at(2, 20, 14), at(3, 20, 11))};
    // This is booking 2 in room 31, and the agency code is what gives its box the corner flag and
    // the longer tooltip checked below.
    input.bookings[1].folio.ota = QStringLiteral("BDC");
    BlockedRooms blocker;
    blocker.id = 9;
    blocker.start = at(3, 2);
    blocker.end = at(3, 4);
    blocker.rooms = {12};
    blocker.reason = QStringLiteral("Leak");
    input.blockers = {blocker};
    // Only Family is expanded, so the two doubles are folded into their group row and just their
    // day figures remain visible.
    input.expandedTypeIds = {3};
    input.labelFont = QFont();

    const ReservationGridLayout layout = ReservationGridLayout::compute(input);
    // Types in first-seen order; the one-room type gets a plain row; deleted rooms are out.
    std::vector<QString> rows;
    for (const GridRow& row : layout.rows()) {
        rows.push_back(row.kind == GridRow::Kind::group ? QStringLiteral("group ") + row.roomTypeName
                                                        : QStringLiteral("room ") + row.room->name);
    }
    EXPECT_EQ(rows, (std::vector<QString>{"group Double", "room R21", "group Family", "room R31", "room R32",
                                          "room R33"}));
    const GridRow& doubleGroup = layout.rows()[0];
    // Room 13 is deleted and does not count, which leaves 11 and 12.
    EXPECT_EQ(doubleGroup.roomCount, 2);
    // Mar 2: one double booked, the other blocked.
    const GroupDayFigures& mar2 = doubleGroup.days[1];
    // Bookings 1 and 6 both lie in room 11 that day, but the room counts once: 2 rooms - 1 booked
    // - 1 blocked = 0 free.
    EXPECT_EQ(mar2.free, 0);
    EXPECT_EQ(mar2.booked, 1);
    EXPECT_EQ(mar2.blocked, 1);
    // The shade is the booked share, 1 of 2 rooms; the blocked room adds nothing to it.
    EXPECT_DOUBLE_EQ(mar2.shade, 0.5);
    // Mar 2 for the family rooms: three booked and one waiting for a room.
    const GroupDayFigures& family2 = layout.rows()[2].days[1];
    // The booking without a room counts towards its type, so 3 rooms - 4 booked = -1. Free rooms
    // may go below zero to show the excess, while the shade stops at 1.0 instead of reaching 4/3.
    EXPECT_EQ(family2.free, -1);
    EXPECT_EQ(family2.booked, 4);
    EXPECT_DOUBLE_EQ(family2.shade, 1.0);
    EXPECT_TRUE(layout.rows()[2].expanded);
    EXPECT_TRUE(layout.rows()[3].indented);

    // Boxes of collapsed groups are not laid out; a stay run past the window's end is squared on the right.
    EXPECT_EQ(layout.boxByKey(QStringLiteral("calendar_reservation_1")), nullptr);
    const GridBox* flagged = layout.boxByKey(QStringLiteral("calendar_reservation_2"));
    ASSERT_NE(flagged, nullptr);
    EXPECT_TRUE(flagged->cornerFlag.has_value());
    // No agency labels were put into the input, so the tooltip shows the code itself.
    EXPECT_EQ(flagged->tooltip, QStringLiteral("Guest 2 · BDC"));
    // Room R31 is the fourth row, index 3. Rows are 48 pixels high and the box keeps 8 above and
    // below: 3 * 48 + 8 = 152 for the top, and 48 - 16 = 32 for the height.
    EXPECT_EQ(flagged->rect.top(), 3 * 48 + 8);
    EXPECT_EQ(flagged->rect.height(), 32);
    // Both lookups must return the very same stored box, not merely an equal one.
    EXPECT_EQ(layout.boxAt(flagged->rect.center()), flagged);
}

TEST(GridLayoutTest, DrawnWidthAndCornersOfCutStays) {
    const RoomType doubles = board::type(1, "Double");
    ReservationGridInput input;
    input.window = window(QDate(2025, 3, 1), 7);
    input.rooms = {board::room(11, doubles)};
    input.bookings = {board::booking(1, 11, at(3, 2, 14), at(3, 4, 11)),
                      board::booking(2, 11, at(2, 20, 14), at(3, 1, 11)),
                      board::booking(3, 11, at(3, 7, 14), at(3, 20, 11))};
    const ReservationGridLayout layout = ReservationGridLayout::compute(input);
    const GridBox* inside = layout.boxByKey(QStringLiteral("calendar_reservation_1"));
    // The box is drawn one pixel narrower than its computed width of 120.
    EXPECT_NEAR(inside->rect.width(), 119, 0.001);
    EXPECT_TRUE(inside->roundLeft && inside->roundRight);
    const GridBox* before = layout.boxByKey(QStringLiteral("calendar_reservation_2"));
    EXPECT_EQ(before->rect.left(), 0);
    EXPECT_FALSE(before->roundLeft);
    const GridBox* after = layout.boxByKey(QStringLiteral("calendar_reservation_3"));
    EXPECT_FALSE(after->roundRight);
    // The last day column ends at 7 * 64 = 448, and a stay cut there is drawn two pixels further,
    // to 450.
    EXPECT_NEAR(after->rect.right(), 7 * 64 + 2, 0.001);
}

// Blocker and hold answers change only the rows they touch: laid out that way, step after step, the grid is
// what a whole layout of the same data gives, whether a room's row is shown, folded into its group or
// unknown.
TEST(GridLayoutTest, NewBlockersAndHoldsLayOutAsAWholeLayoutDoes) {
    const RoomType doubles = board::type(1, "Double");
    const RoomType suite = board::type(2, "Suite");
    const RoomType family = board::type(3, "Family");
    ReservationGridInput input;
    input.window = window(QDate(2025, 3, 1), 7);
    input.rooms = {board::room(11, doubles),      board::room(12, doubles), board::room(21, suite),
                   board::room(13, doubles),      board::room(31, family),  board::room(32, family),
                   board::room(14, doubles, true)};
    input.bookings = {board::booking(1, 11, at(3, 2, 14), at(3, 4, 11)),
                      board::booking(2, 12, at(2, 27, 14), at(3, 3, 11)),
                      board::booking(3, 21, at(3, 5, 14), at(3, 12, 11)),
                      board::booking(4, 31, at(3, 1, 14), at(3, 3, 11), 1, 3),
                      board::booking(5, std::nullopt, at(3, 2, 14), at(3, 4, 11), 1, 1)};
    // BDC has a label and EXP, used by one hold below, has none, so both ways of naming an agency
    // occur.
    input.otas = {{"BDC", "Booking.com"}};
    input.expandedTypeIds = {1};  // the family rooms stay folded into their group
    input.labelFont.setPixelSize(11);

    using board::blocker;
    using board::hold;
    const BlockedRooms painting = blocker(1, {12}, at(3, 2), at(3, 4));
    // One blocker reaches three kinds of row: 21 is a single-room type with a plain row, 31 is
    // folded into its group, and 13 has a row of its own.
    const BlockedRooms wing = blocker(2, {21, 31, 13}, at(3, 3), at(3, 6));
    const BlockedRooms unknownRoom = blocker(3, {99}, at(3, 2), at(3, 3));
    const BlockedRooms outside = blocker(4, {11}, at(4, 1), at(4, 3));
    const BlockedRooms deletedRoom = blocker(5, {14, 11}, at(3, 6), at(3, 7));
    const OTABlock agency = hold(1, 11, at(3, 1), at(3, 3));
    const OTABlock folded = hold(2, 32, at(3, 4), at(3, 6), "EXP");
    const OTABlock single = hold(3, 21, at(3, 1), at(3, 2));
    // Each step holds the complete lists, not a difference: in the third step the painting blocker
    // is gone because it is no longer named.
    const struct {
        const char* name;
        QList<BlockedRooms> blockers;
        QList<OTABlock> holds;
    } steps[] = {
        {"a blocker", {painting}, {}},
        {"more of both", {painting, wing}, {agency, folded}},
        {"some gone, others new", {wing, unknownRoom, outside}, {agency, single}},
        {"the same again", {wing, unknownRoom, outside}, {agency, single}},
        {"a deleted room and a room twice", {deletedRoom, painting, painting}, {single, single}},
        {"none", {}, {}},
    };
    // Only the first layout is computed as a whole. It is then carried through the steps, so an
    // error left by one update can also show in a later comparison.
    ReservationGridLayout layout = ReservationGridLayout::compute(input);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // exchange() puts the new list into the input and returns the previous one. The update
        // needs both, since rows that lose a blocker or hold can be found only from the old lists.
        const QList<BlockedRooms> oldBlockers = std::exchange(input.blockers, step.blockers);
        const QList<OTABlock> oldHolds = std::exchange(input.holds, step.holds);
        layout.replaceBlockersAndHolds(input, oldBlockers, oldHolds);
        board::expectSameLayout(layout, ReservationGridLayout::compute(input));
    }
}

TEST(BookingValuesTest, StatusNightsAndLength) {
    const ScopedManualClock clock(QDateTime(QDate(2025, 3, 5), QTime(16, 0)));
    RoomReservationRead stay = board::booking(1, 11, at(3, 5, 14), at(3, 8, 11));
    // Nights are counted between dates, not from elapsed time: Mar 5 14:00 to Mar 8 11:00 is less
    // than three full days but gives 3.
    EXPECT_EQ(nightStayCount(stay), 3);
    EXPECT_EQ(stayDuration(stay), "3 nights");
    stay.checkin = at(3, 5, 15);
    EXPECT_EQ(statusAndColor(stay).label, "Checked In");
    // The guest is checked in either way; the label changes because the stay now began yesterday
    // and no longer today.
    stay.start = at(3, 4, 14);
    EXPECT_EQ(statusAndColor(stay).label, "In House");
    stay.checkout = at(3, 8, 10);
    EXPECT_EQ(statusAndColor(stay).label, "Checked Out");
    // Cancellation outranks both stamps, which are still set here.
    stay.statusRoom = 3;
    EXPECT_EQ(statusAndColor(stay).label, "Cancelled");

    // A zoned stay is counted in local dates.
    RoomReservationRead zoned = board::booking(2, 11, at(3, 5, 14).toUTC(), at(3, 6, 11).toUTC());
    EXPECT_EQ(nightStayCount(zoned), 1);
    EXPECT_EQ(stayDuration(zoned), "1 night");
    zoned.folio.invoiceByHour = true;
    // Billing by the hour switches the text from nights to elapsed time: 3 * 3600 + 1800 seconds
    // are 3 h 30 min.
    zoned.end = zoned.start.addSecs(3 * 3600 + 1800);
    EXPECT_EQ(stayDuration(zoned), "3 h 30 min");
}

BoardCsvContext csvContext() {
    const RoomType doubles = board::type(1, "Double");
    // The values are matched by position: rooms, room types, meal plan labels by code, agency
    // labels by code. A change in the order of the fields has to be followed here.
    return BoardCsvContext{
        {board::room(11, doubles)}, {doubles}, {{1, "Breakfast"}}, {{"BDC", "Booking.com"}}};
}

TEST(BoardCsvTest, DaySummaryReadsBack) {
    RoomReservationRead stay = board::booking(1, 11, at(3, 5, 14), at(3, 7, 11));
    stay.guest.party.name = QStringLiteral("Ana, \"Nena\" Souza");
    stay.mealPlan = 1;
    stay.notes = QStringLiteral("late arrival");
    RoomReservationRead leaving = board::booking(2, std::nullopt, at(3, 3, 14), at(3, 5, 11));
    leaving.folio.ota = QStringLiteral("BDC");
    // This stay ended on Mar 4, before the day asked for, so it is left out, while the one leaving
    // on Mar 5 is still listed.
    RoomReservationRead gone = board::booking(3, 11, at(3, 3, 14), at(3, 4, 11));
    // The displayed name must still hold the comma and the quote, otherwise the export would have
    // nothing to escape and the test would prove little.
    ASSERT_TRUE(stay.guest.party.toString().contains(QLatin1String(", \"")));
    const QString text =
        bookingSummaryCsv(QDate(2025, 3, 5), QDate(2025, 3, 5), {stay, leaving, gone}, csvContext());
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
    const QList<QStringList> rows = parseCsv(text);
    // A title row, the column names and two bookings make four rows.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QStringList{"", "Booking summary for Mar 5, 2025"}));
    EXPECT_EQ(rows[1].mid(0, 6), (QStringList{"", "Room", "Guest", "Status", "Dates", "Duration"}));
    // Earliest start first: the booking leaving on the 5th, then the arrival.
    EXPECT_EQ(rows[2],
              (QStringList{"1", "Unassigned (Double)", "Guest 2", "CONFIRMED", "Mar 3 14:00 to Mar 5 11:00",
                           "2 nights", "2", "0", "Booking.com", "", "", "", ""}));
    // The row number follows the sorted order, not the order of the input. A booking without an
    // agency code reads "Front Desk" as its source, and meal plan 1 is replaced by its label.
    EXPECT_EQ(rows[3], (QStringList{"2", "R11 (Double)", stay.guest.party.toString(), "CONFIRMED",
                                    "Mar 5 14:00 to Mar 7 11:00", "2 nights", "2", "0", "Front Desk",
                                    "Breakfast", "late arrival", "", ""}));
    // One day gives one date in the name, a window gives both ends, and the second is the day
    // after its last: Mar 1 plus 28 days is Mar 29.
    EXPECT_EQ(bookingSummaryFileName(QDate(2025, 3, 5)), "dovrel_booking_summery_2025-03-05.csv");
    EXPECT_EQ(bookingSummaryFileName(window(QDate(2025, 3, 1), 28)),
              "dovrel_booking_summery_2025-03-01_to_2025-03-29.csv");
}

TEST(BoardCsvTest, BreakfastListQuotesAndFilters) {
    RoomReservationRead stayed = board::booking(1, 11, at(3, 4, 14), at(3, 5, 11));
    stayed.guest.party.name = QStringLiteral("Ana \"Nena\"");
    stayed.kitchenNotes = QStringLiteral("no nuts, no gluten");
    stayed.adults = 2;
    stayed.children = 1;
    RoomReservationRead arrived = board::booking(2, 11, at(3, 5, 14), at(3, 7, 11));
    RoomReservationRead left = board::booking(3, 11, at(3, 4, 14), at(3, 5, 11));
    left.checkout = at(3, 5, 9);
    // Of these three stays only the first reaches the list for Mar 5: the second guest arrives
    // that afternoon and did not spend the night before, and the third has already checked out at
    // 9:00.
    const QList<RoomReservationRead> candidates = breakfastCandidates({stayed, arrived, left});
    const QString text = breakfastList(QDate(2025, 3, 5), candidates, csvContext());
    const QList<QStringList> rows = parseCsv(text);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{"", "Breakfast List for Mar 5, 2025"}));
    // The guest count is written as adults + children, and the kitchen note has to come back as
    // one field despite its comma.
    EXPECT_EQ(rows[2],
              (QStringList{"1", "R11 (Double)", stayed.guest.party.toString(),
                           "Mar 4 to Mar 5, 2025 (1 nights)", "2 + 1", "", "no nuts, no gluten", ""}));
    EXPECT_EQ(breakfastListFileName(QDate(2025, 3, 5)), "dovrel_breakfast_list_2025-03-05.csv");
}

}  // namespace
