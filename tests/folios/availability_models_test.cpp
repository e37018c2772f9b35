/*
 * Pins how room-type availability is read from backend JSON and written back. The tests start from
 * one valid example, change it by path with json_edit and pass it to fromJson, then check fields,
 * the output of toJson or a refusal. Reading takes amounts as text or as numbers while writing
 * gives numbers, so the round trip is compared with an edited example and not with the raw one.
 */
#include "shared/models/availability_models.h"
#include "reader_cases.h"

#include <QTimeZone>

namespace {

using json_edit::parse;
using json_edit::remove;

// The first night has no zone and the second ends in Z, so one example covers both local and UTC
// reading. Amounts are text here, and 90.00 plus 95.50 gives the total 185.50.
const char* const availabilityExample = R"({
  "desc": "Sea view", "room_type_id": 4, "room_type_name": "Deluxe", "total": 5, "available": 2,
  "available_room_ids_including_unassigned": [11, 12],
  "available_room_ids_including_unassigned_names": ["101", "102"],
  "blocked": 1,
  "pricing": {"nightly_prices": [{"date": "2026-03-01T00:00:00", "price": "90.00"},
                                 {"date": "2026-03-02T00:00:00Z", "price": "95.50"}],
              "total": "185.50"}
})";

QJsonObject example() {
    return parse(availabilityExample).toObject();
}

TEST(AvailabilityModelsTest, ReadsAndWritesBackWithAmountsAsNumbers) {
    const AvailabilityDataPerRoomType data = AvailabilityDataPerRoomType::fromJson(example());
    EXPECT_EQ(data.roomTypeId, 4);
    EXPECT_EQ(data.available, 2);
    EXPECT_EQ(data.availableRoomIdsIncludingUnassignedNames, (QList<QString>{"101", "102"}));
    ASSERT_EQ(data.pricing.nightlyPrices.size(), 2);
    EXPECT_EQ(data.pricing.nightlyPrices[0].date.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(data.pricing.nightlyPrices[1].date,
              QDateTime(QDate(2026, 3, 2), QTime(0, 0), QTimeZone::utc()));

    // The output differs from the input in three places: the total becomes the number 185.5, and
    // both nights get a numeric price and a date with milliseconds. The Z stays on the second
    // night alone, and the other keys must come back unchanged.
    QJsonObject expected = example();
    expected = json_edit::edited(expected, "pricing.total", 185.5);
    expected = json_edit::edited(expected, "pricing.nightly_prices[0]",
                                 parse(R"({"date": "2026-03-01T00:00:00.000", "price": 90})"));
    expected = json_edit::edited(expected, "pricing.nightly_prices[1]",
                                 parse(R"({"date": "2026-03-02T00:00:00.000Z", "price": 95.5})"));
    EXPECT_EQ(data.toJson(), expected);
}

// What the writer wrote, numbers included, reads back to the same prices.
TEST(AvailabilityModelsTest, AmountsWrittenAsNumbersReadBack) {
    const AvailabilityDataPerRoomType data = AvailabilityDataPerRoomType::fromJson(example());
    const AvailabilityDataPerRoomType again = AvailabilityDataPerRoomType::fromJson(data.toJson());
    EXPECT_EQ(again.pricing.total, 185.50_money);
    ASSERT_EQ(again.pricing.nightlyPrices.size(), 2);
    EXPECT_EQ(again.pricing.nightlyPrices[1].price, 95.50_money);
    EXPECT_EQ(again.toJson(), data.toJson());
}

// The fraction is cut off, not rounded, so 5.9 reads as 5. A date with an offset is moved to UTC:
// 05:30 less 5 hours 30 minutes is midnight, written with Z.
TEST(AvailabilityModelsTest, IntegersAreTruncatedAndOffsetsBecomeUtc) {
    QJsonObject json = json_edit::edited(example(), "available", 0);
    json = json_edit::edited(json, "total", 5.9);
    json = json_edit::edited(json, "pricing.nightly_prices[0].date", "2026-03-01T05:30:00+05:30");
    const AvailabilityDataPerRoomType data = AvailabilityDataPerRoomType::fromJson(json);
    EXPECT_EQ(data.available, 0);
    EXPECT_EQ(data.total, 5);
    EXPECT_EQ(data.pricing.nightlyPrices[0].toJson().value("date"), "2026-03-01T00:00:00.000Z");
}

// Each row names one path and one bad value for it. A numeric text is a valid amount, so "a lot"
// and the empty string are listed beside values of the wrong type.
TEST(AvailabilityModelsTest, RefusesMissingNullAndMistypedValues) {
    json_edit::expectRefused(example(), AvailabilityDataPerRoomType::fromJson,
                             {
                                 {"desc", remove},
                                 {"room_type_id", QJsonValue::Null},
                                 {"room_type_id", "4"},
                                 {"room_type_name", 4},
                                 {"blocked", true},
                                 {"available_room_ids_including_unassigned[1]", "12"},
                                 {"available_room_ids_including_unassigned_names[0]", 101},
                                 {"pricing", remove},
                                 {"pricing", parse("[]")},
                                 {"pricing.total", true},
                                 {"pricing.total", "a lot"},
                                 {"pricing.nightly_prices[1].price", QJsonArray{}},
                                 {"pricing.nightly_prices[1].price", ""},
                                 {"pricing.nightly_prices[0].date", "yesterday"},
                                 {"pricing.nightly_prices[0]", 3},
                             });
}

TEST(AvailabilityModelsTest, SelectedRoomTypeWritesIdAndCount) {
    EXPECT_EQ((SelectedRoomType{7, 2}.toJson()), parse(R"({"room_type_id": 7, "count": 2})").toObject());
}

}  // namespace
