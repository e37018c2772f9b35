/*
 * Reads a two-night calendar from one JSON text, breaks that text in single places to see the
 * reader refuse it, and compares written price changes with literal JSON. The reading tests start
 * from the same text, parsed anew for each use, so an edit in one does not reach the other.
 * Amounts may come in as text or as numbers but go out as two-decimal text.
 */
#include "shared/models/price_calendar_models.h"
#include "reader_cases.h"

namespace {

using json_edit::edited;
using json_edit::parse;
using json_edit::remove;

// The two base-row nights differ in form: the first sends its amounts as text, the second as bare
// numbers. The second row has an empty night list, which the reader accepts, although a missing
// list is refused.
const char* const calendarText = R"({
  "date_from": "2026-03-01", "date_to": "2026-03-02", "can_edit": true,
  "room_types": [{"room_type_id": 7, "name": "Deluxe", "rows": [
    {"rate_plan_id": null, "name": "Deluxe", "meal_plan": 5, "nights": [
      {"date": "2026-03-01", "price": "120.00", "rule_price": "100.00", "overridden": true},
      {"date": "2026-03-02", "price": 120, "rule_price": 100.5, "overridden": false}]},
    {"rate_plan_id": 12, "name": "Corporate", "meal_plan": 2, "nights": []}]}]
})";

QJsonObject calendarJson() {
    return parse(calendarText).toObject();
}

TEST(PriceCalendarModelsTest, ReadsRowsAndNightsWithAmountsAsTextsOrNumbers) {
    const PriceCalendar calendar = PriceCalendar::fromJson(calendarJson());
    ASSERT_EQ(calendar.roomTypes.size(), 1);
    const PriceCalendarRoomType& roomType = calendar.roomTypes.first();
    EXPECT_EQ(roomType.roomTypeId, 7);
    ASSERT_EQ(roomType.rows.size(), 2);
    // A null rate_plan_id is what makes this the base row; the row with id 12 belongs to a plan.
    EXPECT_TRUE(roomType.rows[0].isBaseRow());
    EXPECT_EQ(roomType.rows[1].ratePlanId, 12);
    const QList<PriceCalendarNight>& nights = roomType.rows[0].nights;
    // This stops the test before the indexing below if a night was dropped; QList does not
    // tolerate an index out of range.
    ASSERT_EQ(nights.size(), 2);
    EXPECT_EQ(nights[0].date, QDate(2026, 3, 1));
    // A manual override sent as a JSON number is kept, not dropped.
    EXPECT_EQ(nights[0].price, 120_money);
    // The number 120 must equal the text "120.00" of the first night, so both forms end up as the
    // same amount.
    EXPECT_EQ(nights[1].price, 120_money);
    EXPECT_EQ(nights[1].rulePrice, 100.50_money);
    EXPECT_TRUE(nights[0].overridden);
}

TEST(PriceCalendarModelsTest, RefusesMissingNullAndMistypedValues) {
    // Each entry pairs a path with the value put there, and `remove` takes the key away. An id
    // given as text is refused although an amount given as text is fine, and null is refused for
    // meal_plan but is valid for rate_plan_id.
    json_edit::expectRefused(calendarJson(), PriceCalendar::fromJson,
                             {
                                 {"date_from", remove},
                                 {"date_to", "soon"},
                                 {"room_types", QJsonValue::Null},
                                 {"room_types[0].room_type_id", "7"},
                                 {"room_types[0].name", remove},
                                 {"room_types[0].rows[0].rate_plan_id", "12"},
                                 {"room_types[0].rows[0].meal_plan", QJsonValue::Null},
                                 {"room_types[0].rows[0].nights", remove},
                                 {"room_types[0].rows[0].nights[0].date", "first of March"},
                                 {"room_types[0].rows[0].nights[0].price", QJsonValue::Null},
                                 {"room_types[0].rows[0].nights[0].price", "a lot"},
                                 {"room_types[0].rows[0].nights[1].rule_price", true},
                                 {"room_types[0].rows[0].nights[1].overridden", remove},
                             });
}

TEST(PriceCalendarModelsTest, ChangesWriteDatesAndTwoDecimalPrices) {
    struct Case {
        PriceOverrideChange change;
        const char* expected;
    };
    const QDate night(2026, 3, 3);
    for (
        const Case& c : {
            // Covers the empty and rounded values: no plan is written as null, 99.999 rounds up to
            // "100.00", and no price is written as null with its key kept. In the second case 3
            // March plus 4 days gives a date_to of 7 March.
            Case{
                {7, std::nullopt, night, night, 1234.50_money},
                R"({"room_type_id": 7, "rate_plan_id": null, "date_from": "2026-03-03", "date_to": "2026-03-03",
                      "price": "1234.50"})"},
            Case{
                {7, 12, night, night.addDays(4), Money::parse(u"99.999")},
                R"({"room_type_id": 7, "rate_plan_id": 12, "date_from": "2026-03-03", "date_to": "2026-03-07",
                      "price": "100.00"})"},
            Case{
                {7, 12, night, night, std::nullopt},
                R"({"room_type_id": 7, "rate_plan_id": 12, "date_from": "2026-03-03", "date_to": "2026-03-03",
                      "price": null})"},
        }) {
        // Comparing objects ignores key order and spacing but not types, so a price written as the
        // number 1234.5 would fail against "1234.50".
        EXPECT_EQ(c.change.toJson(), parse(c.expected).toObject()) << c.expected;
    }
}

}  // namespace
