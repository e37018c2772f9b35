/*
 * Checks the plain rules behind the room forms: splitting bulk names, collecting links from both
 * sides, mapping a tab query to an index and printing a default rate. The tests walk tables of
 * inputs and expected values, so a new rule is usually one more row. The rate test also touches
 * shared state, the current locale, which it sets first and resets at the end.
 */
#include "features/rooms_setup/room_form_rules.h"
#include "app_localizations.h"
#include "features/rooms_setup/ui/rooms_configuration.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

Room roomWithLinks(qint64 id, QList<qint64> blocks) {
    Room room;
    room.id = id;
    room.name = QString::number(id);
    room.blocks = RoomBlocks(std::move(blocks));
    return room;
}

TEST(RoomFormRules, BulkNamesAreTrimmedPiecesWithoutBlanksAndWithDuplicates) {
    struct Case {
        const char* text;
        QStringList names;
    };
    const Case cases[] = {
        {"101, 102 ,, 103, ", {"101", "102", "103"}},
        {",,,", {}},
        {"", {}},
        {"  ", {}},
        {"A1,A1, A1", {"A1", "A1", "A1"}},
        {"Apt 1\n, House 3", {"Apt 1", "House 3"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseBulkRoomNames(QString::fromUtf8(c.text)), c.names) << c.text;
    }
}

TEST(RoomFormRules, LinkedRoomsStartWithOwnLinksThenRoomsThatListThisOneOnce) {
    struct Case {
        const char* name;
        Room room;
        QList<Room> rooms;
        QList<qint64> linked;
    };
    // Room 7 lists 3 and 9 itself. In the last case 9, 4 and 3 all list 7, but 9 and 3 are already
    // its own links, so just 4 is appended, giving {3, 9, 4}.
    const Room seven = roomWithLinks(7, {3, 9});
    const Case cases[] = {
        {"no links anywhere", roomWithLinks(7, {}), {roomWithLinks(3, {}), roomWithLinks(7, {})}, {}},
        {"own links only", seven, {roomWithLinks(3, {}), seven, roomWithLinks(9, {})}, {3, 9}},
        {"listed by another room",
         roomWithLinks(7, {}),
         {roomWithLinks(5, {7}), roomWithLinks(7, {}), roomWithLinks(2, {1, 7})},
         {5, 2}},
        {"both sides recorded, no duplicate",
         seven,
         {roomWithLinks(9, {7}), seven, roomWithLinks(4, {7}), roomWithLinks(3, {7})},
         {3, 9, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(initialLinkedRooms(c.room, c.rooms), c.linked) << c.name;
    }
}

TEST(RoomFormRules, TabQueryOpensItsTabOrTheFirst) {
    // No query and an empty one both open tab 0, as do 4, -1 and text that is not a whole number.
    const std::pair<std::optional<QString>, int> cases[] = {
        {std::nullopt, 0},        {QString(), 0},
        {QStringLiteral("1"), 1}, {QStringLiteral("3"), 3},
        {QStringLiteral("4"), 0}, {QStringLiteral("-1"), 0},
        {QStringLiteral("x"), 0}, {QStringLiteral("1.5"), 0},
    };
    for (const auto& [query, tab] : cases) {
        EXPECT_EQ(RoomsConfiguration::tabFromQuery(query), tab) << query.value_or("<none>").toStdString();
    }
}

TEST(RoomFormRules, DefaultRateHasTwoDecimalsAndNoCurrency) {
    // The locale is set before any text is made and cleared after the loop. EXPECT lets a failing
    // case run on to that reset.
    AppLocalizations::setCurrentLocale(QStringLiteral("en"));
    const std::pair<Money, const char*> cases[] = {{1500_money, "Default Rate: 1500.00"},
                                                   {99.50_money, "Default Rate: 99.50"}};
    for (const auto& [price, text] : cases) {
        Room room;
        room.roomType.price = price;
        EXPECT_EQ(RoomListPage::defaultRateText(room), QString::fromUtf8(text));
    }
    AppLocalizations::setCurrentLocale(QString());
}

}  // namespace
