/*
 * Reads the shared example records, writes them back and compares the result with the example
 * after the expected changes of form. Further tests take the same examples and remove, null or
 * retype single values to fix the defaults, the truncation and the refusals. The rest covers
 * labels, equality with hashing, and the records built without JSON. Several written forms differ
 * from the read ones, mostly text amounts that become numbers.
 */
#include "shared/models/rooms_models.h"
#include "examples.h"

#include <QSet>

namespace {

using json_edit::edited;
using json_edit::parse;
using json_edit::remove;

QJsonObject roomTypeJson() {
    return examples::roomType();
}
QJsonObject roomJson() {
    return examples::room();
}
QJsonObject ratePlanJson() {
    return examples::ratePlan();
}
QJsonObject seasonJson() {
    return examples::season();
}

// The room type as its writer gives it back: amounts as numbers.
QJsonObject roomTypeWritten() {
    // Each edit is returned, so it has to be carried into the next call. The edits are needed
    // because JSON equality treats the text "90.00" and the number 90 as different values.
    QJsonObject json = edited(roomTypeJson(), "price", 90.0);
    json = edited(json, "price_mode2", 3.0);
    return edited(json, "price_mode3", 15.5);
}

TEST(RoomsModelsTest, CompleteExamplesReadAndWriteBack) {
    const Room room = Room::fromJson(roomJson());
    EXPECT_EQ(room.id, 12);
    // The linked rooms are compared as an ordered list, so the reader has to keep the order of the
    // JSON array.
    EXPECT_EQ(room.blocks.ids(), (QList<qint64>{13, 14}));
    EXPECT_EQ(room.roomType.tax.title, "VAT");
    // The text form keeps both decimals, while the JSON writer gives the same amount as the number
    // 15.5.
    EXPECT_EQ(room.roomType.priceMode3.toDecimalText(), "15.50");
    EXPECT_EQ(room.roomType.properties.occInfants, 1);
    EXPECT_FALSE(room.roomType.syncChannelManager);
    EXPECT_EQ(room.roomType.onlineHoldback, 2);
    // Apart from the three amounts in the nested type, a read followed by a write must reproduce
    // the answer key for key. A field that is read but not written fails here.
    EXPECT_EQ(room.toJson(), edited(roomJson(), "room_type", roomTypeWritten()));

    // The multiplier changes form just as the amount does: "0.80" is read and 0.8 is written.
    QJsonObject planWritten = edited(ratePlanJson(), "price_multiplier", 0.8);
    planWritten = edited(planWritten, "absolute_amount", 70.0);
    const RatePlan plan = RatePlan::fromJson(ratePlanJson());
    EXPECT_EQ(plan.absoluteAmount, 70_money);
    EXPECT_EQ(plan.priceMultiplier, 0.8);
    EXPECT_EQ(plan.toJson(), planWritten);

    EXPECT_EQ(SeasonalOverride::fromJson(seasonJson()).toJson(),
              edited(seasonJson(), "price_multiplier", 1.25));
}

TEST(RoomsModelsTest, OptionalKeysTakeTheirDefaults) {
    QJsonObject json = roomTypeJson();
    // These four keys may be absent. The example has sync_channel_manager false and
    // online_holdback 2, so the true and 0 expected below can only be defaults.
    for (const char* key : {"sync_channel_manager", "online_holdback", "levy_basis", "photo_url"}) {
        json.remove(key);
    }
    // This replaces the whole properties object, leaving out both occupancy keys; they read as 0,
    // while `beds` stays required.
    json.insert("properties", parse(R"({"beds": 2})"));
    const RoomType roomType = RoomType::fromJson(json);
    EXPECT_TRUE(roomType.syncChannelManager);
    EXPECT_EQ(roomType.onlineHoldback, 0);
    EXPECT_EQ(roomType.levyBasis, 0);
    EXPECT_FALSE(roomType.photoUrl.has_value());
    EXPECT_EQ(roomType.properties, (RoomTypeProperties{2, 0, 0}));
    // The key is written as null, not left out: value() on a missing key gives Undefined, which is
    // not equal to Null.
    EXPECT_EQ(roomType.toJson().value("photo_url"), QJsonValue(QJsonValue::Null));

    // Here four keys are null and sell_online is missing altogether; the plan reader accepts both.
    const QJsonObject nulls = parse(R"({"id": 1, "name": "Walk-in", "active": false, "price_multiplier": null,
        "absolute_amount": null, "meal_plan": null, "room_types": null})")
                                  .toObject();
    const RatePlan plan = RatePlan::fromJson(nulls);
    EXPECT_FALSE(plan.priceMultiplier.has_value());
    EXPECT_EQ(plan.mealPlan, 5);
    EXPECT_TRUE(plan.roomTypes.isEmpty());
    EXPECT_FALSE(plan.sellOnline);
    // Writing makes the defaults explicit. The null meal plan returns as 5 and the null room type
    // list as [], but the multiplier and the amount stay null because having none is a state of
    // its own.
    EXPECT_EQ(plan.toJson(), parse(R"({"id": 1, "name": "Walk-in", "active": false, "price_multiplier": null,
        "absolute_amount": null, "meal_plan": 5, "room_types": [], "sell_online": false})")
                                 .toObject());
}

TEST(RoomsModelsTest, IntegersAreTruncated) {
    // Fractions are cut off, not rounded: 13.7 gives 13 and 2.9 gives 2, where rounding would give
    // 14 and 3.
    QJsonObject json = edited(roomJson(), "status", 2.0);
    json = edited(json, "blocks[0]", 13.7);
    json = edited(json, "room_type.properties.beds", 2.9);
    const Room room = Room::fromJson(json);
    EXPECT_EQ(room.status, 2);
    EXPECT_EQ(room.blocks.ids().first(), 13);
    EXPECT_EQ(room.roomType.properties.beds, 2);
}

TEST(RoomsModelsTest, ReadersRefuseMissingNullAndMistypedValues) {
    // The reader does not convert between types: 101 is no name, "1" is no status, and 0 or 1 is
    // no flag. A bare room type id is refused as well, although that is the form a room request
    // sends.
    json_edit::expectRefused(roomJson(), Room::fromJson,
                             {
                                 {"id", remove},
                                 {"name", QJsonValue::Null},
                                 {"name", 101},
                                 {"status", "1"},
                                 {"room_type", 3},
                                 {"blocks", remove},
                                 {"blocks[1]", "14"},
                                 {"deleted", 0},
                                 {"room_type.price", true},
                                 {"room_type.price", ""},
                                 {"room_type.price_mode3", "fifteen"},
                                 {"room_type.tax", remove},
                                 {"room_type.tax.title", QJsonValue::Null},
                                 {"room_type.properties", remove},
                                 {"room_type.properties.beds", remove},
                                 {"room_type.properties.occ_children", "1"},
                                 {"room_type.apply_discount", 1},
                                 {"room_type.sync_channel_manager", "yes"},
                                 {"room_type.photo_url", 7},
                             });
    // The multiplier must arrive as text or null, yet toJson() writes it as a number, so the JSON
    // a plan writes cannot be fed back to its own reader. The season reader below has the same
    // rule.
    json_edit::expectRefused(ratePlanJson(), RatePlan::fromJson,
                             {
                                 {"active", remove},
                                 {"price_multiplier", 0.8},
                                 {"absolute_amount", "seventy"},
                                 {"room_types[0]", "3"},
                                 {"sell_online", 1},
                             });
    json_edit::expectRefused(seasonJson(), SeasonalOverride::fromJson,
                             {
                                 {"description", remove},
                                 {"end_month", QJsonValue::Null},
                                 {"price_multiplier", 1.25},
                             });
}

TEST(RoomsModelsTest, RoomLabelShowsStatusIconAndDisabledMarks) {
    Room room = Room::fromJson(roomJson());
    struct Case {
        qint64 status;
        bool deleted;
        const char* expected;
    };
    // Status 1 has no icon but keeps the space, so its label starts with a blank. In the last case
    // the room and its type are both deleted and each gets its own mark.
    for (const Case& c :
         {Case{1, false, " 101 (Deluxe)"}, Case{2, false, "🧹 101 (Deluxe)"},
          Case{7, false, "🛠️ 101 (Deluxe)"}, Case{1, true, " 101 (disabled) (Deluxe (disabled))"}}) {
        // One room object serves all cases, so every field that shapes the label is set anew on
        // each pass; otherwise a value from the case before would carry over.
        room.status = c.status;
        room.deleted = c.deleted;
        room.roomType.deleted = c.deleted;
        EXPECT_EQ(room.toString(), QString::fromUtf8(c.expected));
    }
}

TEST(RoomsModelsTest, EqualityFollowsTheRecordsRules) {
    const Room room = Room::fromJson(roomJson());
    const Room copy = room;
    EXPECT_EQ(room, copy);
    // Equal rooms must have equal hashes, or a hashed container would fail to find a copy.
    EXPECT_EQ(qHash(room), qHash(copy));
    // Same JSON read twice: the linked-room lists are different lists.
    EXPECT_NE(room, Room::fromJson(roomJson()));

    const RoomType roomType = RoomType::fromJson(roomTypeJson());
    // The edits pile up on one object and touch only values that equality leaves out: holdback,
    // photo, levy basis, deleted flag, stock unit and tax title. After all six the type still
    // equals the first one and hashes the same.
    QJsonObject looser = edited(roomTypeJson(), "online_holdback", 0);
    looser = edited(looser, "photo_url", remove);
    looser = edited(looser, "levy_basis", 3);
    looser = edited(looser, "deleted", true);
    looser = edited(looser, "stock_keeping_unit", 1);
    looser = edited(looser, "tax.title", "Sales tax");
    EXPECT_EQ(roomType, RoomType::fromJson(looser));
    EXPECT_EQ(qHash(roomType), qHash(RoomType::fromJson(looser)));
    // Each of these changes one value that does count. The tax is compared by id, so 9 instead of
    // 2 makes a difference where a new title did not.
    EXPECT_NE(roomType, RoomType::fromJson(edited(roomTypeJson(), "properties.occ_children", 0)));
    EXPECT_NE(roomType, RoomType::fromJson(edited(roomTypeJson(), "tax.id", 9)));
    EXPECT_NE(roomType, RoomType::fromJson(edited(roomTypeJson(), "price_mode2", "4")));
    // Two equal elements collapse into one only if equality and hash agree for this type.
    EXPECT_EQ(QSet<RoomTypeProperties>({{2, 1, 1}, {2, 1, 1}}).size(), 1);
}

TEST(RoomsModelsTest, UnassignedRoomAndDefaultRatePlan) {
    const RoomType roomType = RoomType::fromJson(roomTypeJson());
    // The placeholder carries id 0, which is no stored room, and is tied to the type that made it.
    // It has no linked rooms.
    const Room placeholder = roomType.unassignedRoom();
    EXPECT_EQ(placeholder.id, 0);
    EXPECT_EQ(placeholder.name, "Unassigned");
    EXPECT_EQ(placeholder.status, 1);
    EXPECT_TRUE(placeholder.blocks.isEmpty());
    EXPECT_FALSE(placeholder.deleted);
    EXPECT_EQ(placeholder.roomType, roomType);

    const RoomType built(3, "Deluxe", "UNT", 100, Tax{2, "VAT"}, 90_money, 3_money, 15.50_money, true, false,
                         {2, 1, 1}, false, "https://photos.example/deluxe.jpg", 2);
    // The JSON is compared because == would overlook a wrong photo or holdback. The constructor
    // call gives no levy basis, so the 0 in the example has to be its default.
    EXPECT_EQ(built.toJson(), roomType.toJson());

    // The plan's multiplier of 1.0 leaves a price as it is, and its meal plan of 5 is the value a
    // null meal plan reads as.
    EXPECT_EQ(defaultRatePlan().toJson(), parse(R"({"id": 0, "name": "Standard", "active": true,
        "price_multiplier": 1.0, "absolute_amount": null, "meal_plan": 5, "room_types": [], "sell_online": false})")
                                              .toObject());
}

}  // namespace
