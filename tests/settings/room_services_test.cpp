/*
 * Runs the room service calls against a scripted backend and checks both what is sent and what is
 * returned. One large table covers the successful calls, pairing each with its method, path,
 * query, body and reply. Separate tests then look at the bulk body, an empty success and the
 * failures. Expected bodies come from the shared examples, edited where a request differs from an
 * answer, or from the record's own writer.
 */
#include "shared/services/room_services.h"
#include "examples.h"
#include "request_cases.h"
#include "test_helpers.h"

namespace {

using RoomServiceTest = RequestCaseTest;

using json_edit::parse;

QJsonArray listOf(const QJsonObject& element) {
    return QJsonArray{element};
}

// The expected body differs from the answer in two places: the nested room type shrinks to its id,
// 3, and the id is 0 because the table test clears it before sending. Create and update share this
// body.
QJsonObject roomBody() {
    QJsonObject body = examples::room();
    body.insert("room_type", 3);
    body.insert("id", 0);
    return body;
}

// Amounts that arrive as text, such as "15.50", leave as numbers, here 15.5. The nested tax object
// stays in the body and its id is repeated beside it as tax_id.
QJsonObject roomTypeBody() {
    QJsonObject body = examples::roomType();
    body.insert("price", 90.0);
    body.insert("price_mode2", 3.0);
    body.insert("price_mode3", 15.5);
    body.insert("tax_id", 2);
    return body;
}

// Follows the same pattern as the room type body: amounts become numbers and tax_id is added next
// to the tax object.
QJsonObject addonBody() {
    QJsonObject body = examples::product();
    body.insert("price", 12.0);
    body.insert("price_mode2", 0.0);
    body.insert("price_mode3", 0.0);
    body.insert("tax_id", 2);
    // The example answer has no properties key, yet the request carries an empty object for it.
    body.insert("properties", QJsonObject());
    return body;
}

TEST_F(RoomServiceTest, EachOperationSendsItsRequest) {
    Room room = Room::fromJson(examples::room());
    // With id 0 on the record, the 12 in the update path can only come from the separate argument,
    // and the 12 returned by createRoom only from the reply.
    room.id = 0;
    const RoomType roomType = RoomType::fromJson(examples::roomType());
    const Product addon = Product::fromJson(examples::product());
    const RatePlan plan = RatePlan::fromJson(examples::ratePlan());
    const SeasonalOverride season = SeasonalOverride::fromJson(examples::season());
    const QJsonObject ok{{"ok", true}};
    // These are JSON texts, not objects, and the request sends them as an array of strings. The
    // reply holds one room for three entries, so the expected size of 1 shows that the result is
    // taken from the reply.
    const QList<QString> bulk{R"({"name":"101","room_type":3,"status":1})",
                              R"({"name":"102","room_type":3,"status":1})",
                              R"({"name":"103","room_type":3,"status":1})"};
    // Whole and fractional factors are mixed because the map has to reach the body unchanged.
    const QJsonObject weekdays = parse(R"({"monday": 1, "tuesday": 1, "wednesday": 1, "thursday": 1.1,
        "friday": 1.2, "saturday": 1.3, "sunday": 1})")
                                     .toObject();
    // Undefined stands for a request without a body. Null would not do, since it is itself a valid
    // JSON value.
    const QJsonValue none = QJsonValue(QJsonValue::Undefined);
    // An empty room_types list is a valid calendar, so this entry can concentrate on how the dates
    // reach the query.
    const QJsonObject calendar =
        parse(R"({"date_from": "2026-03-01", "date_to": "2026-03-14", "room_types": []})").toObject();
    // Total and available differ, 2 against 1, so the check on `available` would notice if the two
    // fields were swapped.
    const QJsonObject availability =
        parse(R"({"desc": "", "room_type_id": 3, "room_type_name": "Deluxe", "total": 2,
        "available": 1, "available_room_ids_including_unassigned": [12],
        "available_room_ids_including_unassigned_names": ["101"], "blocked": 0,
        "pricing": {"nightly_prices": [], "total": "0.00"}})")
            .toObject();
    const PriceOverrideChange change{3, std::nullopt, QDate(2026, 3, 2), QDate(2026, 3, 2), 110_money};

    // The fields of an entry are label, call, method, path, query, expected body and scripted
    // reply, in that order. Lambdas marked [&] refer to the locals above, so those must stay alive
    // until this call returns. Calls whose result is ignored are still awaited, which brings a
    // failed request or an unreadable reply to the surface.
    expectRequests({
        {"fetchRooms",
         [] { EXPECT_EQ(await(RoomService::fetchRooms()).size(), 1); },
         "GET",
         "/api/rooms/",
         {},
         none,
         ScriptedReply::json(200, listOf(examples::room()))},
        {"createRoom",
         [&] { EXPECT_EQ(await(RoomService::createRoom(room)).id, 12); },
         "POST",
         "/api/rooms/",
         {},
         roomBody(),
         ScriptedReply::json(201, examples::room())},
        {"updateRoom",
         [&] { await(RoomService::updateRoom(room, 12)); },
         "PUT",
         "/api/rooms/12/",
         {},
         roomBody(),
         ScriptedReply::json(200, examples::room())},
        {"deleteRoom",
         [&] { EXPECT_EQ(await(RoomService::deleteRoom(Room::fromJson(examples::room()))), ok); },
         "DELETE",
         "/api/rooms/12/",
         {},
         none,
         ScriptedReply::json(200, ok)},
        {"createRoomsInBulk",
         [&] { EXPECT_EQ(await(RoomService::createRoomsInBulk(bulk)).size(), 1); },
         "POST",
         "/api/rooms/bulk/",
         {},
         QJsonArray::fromStringList(bulk),
         ScriptedReply::json(201, listOf(examples::room()))},
        {"fetchAvailability",
         [] {
             // The caller's map becomes the query as it stands: the same four pairs are expected
             // below, with the flag and the plan id already in text form.
             const auto types = await(RoomService::fetchAvailability({{"start", "2026-03-01T00:00:00"},
                                                                      {"end", "2026-03-03T00:00:00"},
                                                                      {"include_pricing", "true"},
                                                                      {"rate_plan", "4"}}));
             EXPECT_EQ(types.first().available, 1);
         },
         "GET", "/api/rooms/availability/",
         QueryParams{{"start", "2026-03-01T00:00:00"},
                     {"end", "2026-03-03T00:00:00"},
                     {"include_pricing", "true"},
                     {"rate_plan", "4"}},
         none, ScriptedReply::json(200, listOf(availability))},
        {"fetchRoomTypes",
         [] { EXPECT_EQ(await(RoomService::fetchRoomTypes()).size(), 1); },
         "GET",
         "/api/rooms/types/",
         {},
         none,
         ScriptedReply::json(200, listOf(examples::roomType()))},
        {"createRoomType",
         [&] { await(RoomService::createRoomType(roomType)); },
         "POST",
         "/api/rooms/types/",
         {},
         roomTypeBody(),
         ScriptedReply::json(201, examples::roomType())},
        {"updateRoomType",
         [&] { await(RoomService::updateRoomType(roomType, 3)); },
         "PUT",
         "/api/rooms/types/3/",
         {},
         roomTypeBody(),
         ScriptedReply::json(200, examples::roomType())},
        {"deleteRoomType",
         [&] { await(RoomService::deleteRoomType(roomType)); },
         "DELETE",
         "/api/rooms/types/3/",
         {},
         none,
         ScriptedReply::json(200, ok)},
        {"fetchAddons",
         [] { EXPECT_EQ(await(RoomService::fetchAddons()).first().levyBasis, 1); },
         "GET",
         "/api/rooms/addons/",
         {},
         none,
         ScriptedReply::json(200, listOf(examples::product()))},
        {"createAddon",
         [&] { await(RoomService::createAddon(addon)); },
         "POST",
         "/api/rooms/addons/",
         {},
         addonBody(),
         ScriptedReply::json(201, examples::product())},
        {"updateAddon",
         [&] { await(RoomService::updateAddon(addon, 6)); },
         "PUT",
         "/api/rooms/addons/6/",
         {},
         addonBody(),
         ScriptedReply::json(200, examples::product())},
        {"deleteAddon",
         [&] { await(RoomService::deleteAddon(addon)); },
         "DELETE",
         "/api/rooms/addons/6/",
         {},
         none,
         ScriptedReply::json(200, ok)},
        {"createRatePlan",
         [&] { EXPECT_EQ(await(RoomService::createRatePlan(plan)).id, 4); },
         "POST",
         "/api/price-modifiers/rate-plans/",
         {},
         plan.toJson(),
         ScriptedReply::json(201, examples::ratePlan())},
        {"updateRatePlan",
         [&] { await(RoomService::updateRatePlan(plan, 4)); },
         "PUT",
         "/api/price-modifiers/rate-plans/4/",
         {},
         plan.toJson(),
         ScriptedReply::json(200, examples::ratePlan())},
        {"fetchSeasonalOverrides",
         [] { EXPECT_EQ(await(RoomService::fetchSeasonalOverrides()).size(), 1); },
         "GET",
         "/api/price-modifiers/seasonal-override/",
         {},
         none,
         ScriptedReply::json(200, listOf(examples::season()))},
        {"createSeasonalOverride",
         [&] { await(RoomService::createSeasonalOverride(season)); },
         "POST",
         "/api/price-modifiers/seasonal-override/",
         {},
         season.toJson(),
         ScriptedReply::json(201, examples::season())},
        {"updateSeasonalOverride",
         [&] { await(RoomService::updateSeasonalOverride(season, 9)); },
         "PUT",
         "/api/price-modifiers/seasonal-override/9/",
         {},
         season.toJson(),
         ScriptedReply::json(200, examples::season())},
        {"deleteSeasonalOverride",
         [&] { await(RoomService::deleteSeasonalOverride(season)); },
         "DELETE",
         "/api/price-modifiers/seasonal-override/9/",
         {},
         none,
         ScriptedReply::json(200, ok)},
        {"updateWeekdayOverrides",
         [&] { await(RoomService::updateWeekdayOverrides(weekdays)); },
         "PUT",
         "/api/price-modifiers/week-days/",
         {},
         weekdays,
         ScriptedReply::json(200, ok)},
        {"fetchPriceCalendar",
         [] {
             // The braces build dates from year, month and day, and the query must show them
             // padded: {2026, 3, 1} becomes "2026-03-01".
             EXPECT_TRUE(
                 await(RoomService::fetchPriceCalendar({2026, 3, 1}, {2026, 3, 14})).roomTypes.isEmpty());
         },
         "GET", "/api/price-modifiers/price-calendar/",
         QueryParams{{"date_from", "2026-03-01"}, {"date_to", "2026-03-14"}}, none,
         ScriptedReply::json(200, calendar)},
        {"savePriceOverrides",
         [&] { await(RoomService::savePriceOverrides({change})); },
         "PUT",
         "/api/price-modifiers/price-overrides/",
         {},
         QJsonObject{{"changes", QJsonArray{change.toJson()}}},
         ScriptedReply::json(200, ok)},
        {"savePriceOverrides empty",
         [] { await(RoomService::savePriceOverrides({})); },
         "PUT",
         "/api/price-modifiers/price-overrides/",
         {},
         parse(R"({"changes": []})"),
         ScriptedReply::json(200, ok)},
    });
}

TEST_F(RoomServiceTest, BulkBodyIsAnArrayOfTexts) {
    // The reply is registered before the call that needs it. Being an empty array, it also gives
    // an empty result although two entries are sent.
    backend.on("POST", "/api/rooms/bulk/", ScriptedReply::json(201, QJsonArray()));
    const QString entry = RoomService::bulkRoomEntry("101", 3);
    // This compares exact text, so key order and the lack of spaces count here. The entry carries
    // status 1 although the caller passes only a name and a type id.
    EXPECT_EQ(entry, R"({"name":"101","room_type":3,"status":1})");
    // The quotes in the second name are escaped once inside the entry and again when the entry
    // becomes a string in the outer array. Joining the text by hand without escaping would break
    // at this name.
    EXPECT_TRUE(await(RoomService::createRoomsInBulk({entry, RoomService::bulkRoomEntry("Rose \"A\"", 4)}))
                    .isEmpty());
    const QJsonArray sent = backend.requests().first().json().toArray();
    ASSERT_EQ(sent.size(), 2);
    // Without this check an entry sent as an object would show up only as an empty text below,
    // because toString() on a value that is not a string gives an empty one.
    ASSERT_TRUE(sent.at(1).isString());
    // Parsing the inner text undoes the second level of escaping, and the comparison then ignores
    // key order.
    EXPECT_EQ(parse(sent.at(1).toString().toUtf8()),
              parse(R"({"name": "Rose \"A\"", "room_type": 4, "status": 1})"));
}

TEST_F(RoomServiceTest, EmptySuccessIsAnEmptyMap) {
    // A 204 reply has no body to parse; for a delete that counts as success and yields an empty
    // map. The update further down gets the same reply and must fail, because it has to return a
    // room.
    backend.on("DELETE", "/api/rooms/types/3/", ScriptedReply::empty(204));
    EXPECT_TRUE(await(RoomService::deleteRoomType(RoomType::fromJson(examples::roomType()))).isEmpty());
}

TEST_F(RoomServiceTest, FailuresReachTheCaller) {
    // The 400 must arrive as an HttpError that keeps its status code, so a caller can tell a
    // refusal from an unreadable answer.
    backend.on("POST", "/api/rooms/",
               ScriptedReply::json(400, parse(R"({"name": ["This field is required."]})")));
    const HttpError refused = awaitHttpError(RoomService::createRoom(Room::fromJson(examples::room())));
    EXPECT_EQ(refused.statusCode(), 400);

    // One unreadable room spoils the whole list: the first element is complete, the second lacks
    // `blocks`, and the fetch throws instead of returning the good one.
    QJsonObject broken = examples::room();
    broken.remove("blocks");
    backend.on("GET", "/api/rooms/", ScriptedReply::json(200, QJsonArray{examples::room(), broken}));
    EXPECT_THROW(await(RoomService::fetchRooms()), JsonReadError);

    // A single object where a list is expected is an error, even though the object itself is a
    // valid room type. It is not wrapped into a list of one.
    backend.on("GET", "/api/rooms/types/", ScriptedReply::json(200, examples::roomType()));
    EXPECT_THROW(await(RoomService::fetchRoomTypes()), JsonReadError);

    // This is the opposite mismatch, an array where a map is expected. The empty argument in the
    // call is accepted, so the error comes from the reply.
    backend.on("PUT", "/api/price-modifiers/week-days/", ScriptedReply::json(200, QJsonArray()));
    EXPECT_THROW(await(RoomService::updateWeekdayOverrides({})), JsonReadError);

    // Status 204 is a success, but without a body there is no room to read, so this surfaces as
    // JsonReadError and not as HttpError.
    backend.on("PUT", "/api/rooms/12/", ScriptedReply::empty(204));
    EXPECT_THROW(await(RoomService::updateRoom(Room::fromJson(examples::room()), 12)), JsonReadError);

    // Deleting something that is already gone is still reported: the 404 reaches the caller and is
    // not turned into success.
    backend.on("DELETE", "/api/rooms/addons/6/",
               ScriptedReply::json(404, parse(R"({"detail": "Not found."})")));
    EXPECT_EQ(awaitHttpError(RoomService::deleteAddon(Product::fromJson(examples::product()))).statusCode(),
              404);
}

}  // namespace
