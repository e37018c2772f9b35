/*
 * Checks the rules for choosing rooms on a booking form as plain values, without widgets or a
 * backend. A quote, which is a list of availability entries per room type, goes in, and a
 * selection of type counts and picked room ids comes out. The selection holds counts and picked
 * rooms apart, so the two can disagree until the rooms no longer offered are dropped. Further
 * tests cover the hour range, the order of the quote, the query keys and the nights of a stay. The
 * last one changes the time zone of the process and puts it back.
 */
#include "features/bookings/room_selection.h"
#include "shared/models/rooms_models.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace {

AvailabilityDataPerRoomType entry(qint64 type, qint64 available, QList<qint64> rooms, qint64 total = 0) {
    AvailabilityDataPerRoomType data;
    data.roomTypeId = type;
    data.roomTypeName = QStringLiteral("T%1").arg(type);
    data.available = available;
    data.availableRoomIdsIncludingUnassigned = rooms;
    data.pricing.total = Money::fromUnits(total);
    return data;
}

Room roomOf(qint64 id, qint64 type) {
    Room room;
    room.id = id;
    room.roomType.id = type;
    return room;
}

}  // namespace

TEST(RoomSelectionTest, CountsStopAtAvailableAndDecrementUnpicksTheEarliestRoomOfTheType) {
    const QList<AvailabilityDataPerRoomType> quote{entry(1, 2, {11, 12, 13}), entry(2, 1, {21})};
    const QList<Room> rooms{roomOf(11, 1), roomOf(12, 1), roomOf(13, 1), roomOf(21, 2)};
    SelectedRoomTypesAndRooms selection;
    selection.addOrIncrement(1, quote);
    selection.addOrIncrement(1, quote);
    selection.addOrIncrement(1, quote);  // only 2 available
    selection.addOrIncrement(2, quote);
    ASSERT_EQ(selection.roomTypes.size(), 2);
    EXPECT_EQ(selection.countOf(1), 2);
    EXPECT_EQ(selection.totalCount(), 3);

    // The total allows three rooms of type 1 although its count is 2.
    for (qint64 id : {13, 11, 21, 12}) {
        selection.updateRoomSelection(id, true);
    }
    // The picks were made in the order 13, 11, 21, 12, so 13 goes although 11 is the lower id. The
    // room list is passed along because the selection holds bare ids, which do not tell a room's
    // type.
    selection.removeOrDecrement(1, rooms);
    EXPECT_EQ(selection.countOf(1), 1);
    EXPECT_EQ(selection.rooms, (QList<qint64>{11, 21, 12})) << "the earliest-picked room of type 1 goes";

    selection.removeOrDecrement(3, rooms);  // not chosen: nothing happens
    EXPECT_EQ(selection.totalCount(), 2);

    selection.removeOrDecrement(1, rooms);
    EXPECT_EQ(selection.countOf(1), 0);
    EXPECT_EQ(selection.rooms, (QList<qint64>{21, 12}));
    // Room 12 is still in the quote, but its type's count has reached 0, so it is dropped as well.
    selection.dropRoomsNotOffered(quote);
    EXPECT_EQ(selection.rooms, (QList<qint64>{21})) << "a room no chip shows is not sent";
}

TEST(RoomSelectionTest, PreselectionTakesTheRoomWhenOfferedThenFreeTypesOnce) {
    const QList<AvailabilityDataPerRoomType> quote{entry(1, 1, {11}), entry(2, 0, {}), entry(3, 2, {31, 32})};
    // The room's own type leads and type 3 follows. The listed 1 is already chosen, 2 has nothing
    // available, and the second 3 does not raise the count to 2.
    SelectedRoomTypesAndRooms withRoom =
        SelectedRoomTypesAndRooms::preselected(quote, roomOf(11, 1), {3, 1, 2, 3});
    EXPECT_EQ(withRoom.rooms, QList<qint64>{11});
    ASSERT_EQ(withRoom.roomTypes.size(), 2);
    EXPECT_EQ(withRoom.roomTypes[0].roomTypeId, 1);
    EXPECT_EQ(withRoom.roomTypes[1].roomTypeId, 3);
    EXPECT_EQ(withRoom.roomTypes[1].count, 1);

    // Room 12 is not among the offered ids, so neither it nor its type is taken, although type 1
    // has a room available.
    const SelectedRoomTypesAndRooms notOffered =
        SelectedRoomTypesAndRooms::preselected(quote, roomOf(12, 1), {});
    EXPECT_TRUE(notOffered.roomTypes.isEmpty());
    EXPECT_TRUE(notOffered.rooms.isEmpty());
}

TEST(RoomSelectionTest, HoursMustBeAboveHalfAnHourAndAtMost22) {
    const QList<std::pair<double, bool>> cases{{0.25, false}, {0.5, false}, {0.75, true},
                                               {1.5, true},   {22, true},   {22.5, false}};
    for (const auto& [hours, accepted] : cases) {
        EXPECT_EQ(booking_form::hoursInRange(hours), accepted) << hours;
    }
}

TEST(RoomSelectionTest, QuoteListsFreeTypesFirstCheapestFirstKeepingTies) {
    const QList<AvailabilityDataPerRoomType> sorted =
        booking_form::sortForQuote({entry(1, 1, {}, 300), entry(2, 1, {}, 250), entry(3, 0, {}, 100),
                                    entry(4, 2, {}, 250), entry(5, -1, {}, 50)});
    QList<qint64> order;
    for (const AvailabilityDataPerRoomType& item : sorted) {
        order.append(item.roomTypeId);
    }
    // Types 2 and 4 tie at 250 and keep their input order. Price does not order the types without
    // free rooms: 3 at 100 stays ahead of 5 at 50.
    EXPECT_EQ(order, (QList<qint64>{2, 4, 1, 5, 3}));
    EXPECT_EQ(booking_form::totalAvailable(sorted), 3) << "negative counts are summed too";
}

TEST(RoomSelectionTest, AvailabilityQueryKeysInOrder) {
    const QDateTime start(QDate(2025, 3, 5), QTime(14, 0));
    const QDateTime end(QDate(2025, 3, 6), QTime(11, 0));
    using Query = QList<QPair<QString, QString>>;
    // A rate plan of 0 and a false flag leave their keys out. Comparing lists also fixes the order
    // of the keys.
    EXPECT_EQ(booking_form::availabilityQuery(start, end, 0, false), (Query{{"start", "2025-03-05T14:00:00"},
                                                                            {"end", "2025-03-06T11:00:00"},
                                                                            {"include_pricing", "true"}}));
    EXPECT_EQ(booking_form::availabilityQuery(start, end, 3, true), (Query{{"start", "2025-03-05T14:00:00"},
                                                                           {"end", "2025-03-06T11:00:00"},
                                                                           {"include_pricing", "true"},
                                                                           {"rate_plan", "3"},
                                                                           {"ignore_ota_block", "true"}}));
}

TEST(RoomSelectionTest, NightsAreCalendarDatesAcrossAClockChange) {
    const QByteArray previous = qgetenv("TZ");
    // The dates below are in local time, so the zone has to be set before they are built.
    qputenv("TZ", "Europe/Berlin");
    // The clocks go forward on 30 March 2025: 24-hour steps from 00:30 would skip a date.
    const QDateTime start(QDate(2025, 3, 29), QTime(0, 30));
    const QDateTime end(QDate(2025, 4, 1), QTime(11, 0));
    EXPECT_EQ(booking_form::stayNights(start, end, false),
              (QList<QDate>{QDate(2025, 3, 29), QDate(2025, 3, 30), QDate(2025, 3, 31)}));
    // With the last argument true, the start date alone counts, however late the end is.
    EXPECT_EQ(booking_form::stayNights(start, end, true), QList<QDate>{QDate(2025, 3, 29)});
    EXPECT_TRUE(
        booking_form::stayNights(start, QDateTime(QDate(2025, 3, 29), QTime(23, 0)), false).isEmpty());
    EXPECT_EQ(booking_form::pricePrefix(12, 0, QDate(2025, 3, 1)), "12__0__2025-03-01__");
    // An unset variable reads as empty, so it is unset again. The checks above are EXPECTs because
    // a failed ASSERT would return before this step and leave the zone changed for later tests.
    if (previous.isEmpty()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", previous);
    }
}
