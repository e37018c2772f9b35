/*
 * Checks the JSON form of room blockers and agency holds, and the service calls that carry them.
 * Blocker times have no zone and are read as local time, while hold times carry one and are kept
 * in UTC. Reading is strict: a bad key throws JsonReadError, and one bad element fails a whole
 * list. The two sample objects are valid, and the failure tests break a copy of them.
 */
#include "core/json_read.h"
#include "features/folios/blocked_rooms.h"
#include "features/folios/folio_service.h"
#include "features/folios/ota_block.h"
#include "test_helpers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

// One room is written as 14.0: a whole number in real form must be read as the id 14.
QJsonObject blockerJson() {
    return QJsonObject{{"id", 5},
                       {"start", "2025-03-01T00:00:00"},
                       {"end", "2025-03-04T00:00:00"},
                       {"rooms", QJsonArray{12, 14.0}},
                       {"reason", "Painting"}};
}

// The end has an offset of two hours, so 11:00+02:00 is the same moment as 09:00 in UTC.
QJsonObject holdJson() {
    return QJsonObject{{"id", 9},
                       {"uid", "abc-1"},
                       {"source", QJsonObject{{"id", 3}, {"room", 7}, {"ota", "EXP"}}},
                       {"start", "2025-06-03T14:00:00Z"},
                       {"end", "2025-06-05T11:00:00+02:00"}};
}

TEST(BlockedRoomsTest, ReadsAndWritesABlocker) {
    const BlockedRooms blocker = BlockedRooms::fromJson(blockerJson());
    EXPECT_EQ(blocker.id, 5);
    EXPECT_EQ(blocker.rooms, (QList<qint64>{12, 14}));
    EXPECT_EQ(blocker.start, QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    EXPECT_EQ(blocker.start.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(blocker.reason, "Painting");
    const QJsonObject written = blocker.toJson();
    // Writing adds the milliseconds that the input did not have, and still no zone suffix.
    EXPECT_EQ(written.value("start").toString(), "2025-03-01T00:00:00.000");
    EXPECT_EQ(written.value("rooms").toArray(), (QJsonArray{12, 14}));
}

// Each case spoils one key of a fresh copy, so the error can only come from that key.
TEST(BlockedRoomsTest, RefusesMissingNullAndMistypedKeys) {
    struct Case {
        const char* key;
        QJsonValue value;  // undefined = removed
    };
    for (const Case& c :
         {Case{"reason", QJsonValue::Undefined}, Case{"reason", QJsonValue::Null}, Case{"id", "5"},
          Case{"rooms", QJsonArray{12, "14"}}, Case{"start", "soon"}, Case{"end", QJsonValue::Undefined}}) {
        QJsonObject json = blockerJson();
        if (c.value.isUndefined()) {
            json.remove(c.key);
        } else {
            json.insert(c.key, c.value);
        }
        // Caught by hand instead of with EXPECT_THROW because the message is checked too: it must
        // start with the key, also when the fault is one element inside rooms.
        try {
            BlockedRooms::fromJson(json);
            ADD_FAILURE() << c.key << " was accepted";
        } catch (const JsonReadError& error) {
            EXPECT_TRUE(error.message().startsWith(c.key)) << error.message().toStdString();
        }
    }
}

TEST(OTABlockTest, ReadsAHoldWithItsSourceAndZonedMoments) {
    const OTABlock hold = OTABlock::fromJson(holdJson());
    EXPECT_EQ(hold.uid, "abc-1");
    EXPECT_EQ(hold.source.room, 7);
    EXPECT_EQ(hold.source.ota, "EXP");
    EXPECT_EQ(hold.start.timeSpec(), Qt::UTC);
    EXPECT_EQ(hold.end, QDateTime(QDate(2025, 6, 5), QTime(9, 0), Qt::UTC));
    const QJsonObject written = hold.toJson();
    EXPECT_EQ(written.value("end").toString(), "2025-06-05T09:00:00.000Z");
    EXPECT_EQ(written.value("source").toObject().value("ota").toString(), "EXP");

    QJsonObject broken = holdJson();
    // The source is there but lacks its ota, so the strictness has to reach into the nested
    // object.
    broken.insert("source", QJsonObject{{"id", 3}, {"room", 7}});
    EXPECT_THROW(OTABlock::fromJson(broken), JsonReadError);
}

using BlockerServiceTest = BackendTest;

// The checks on the sent requests go by position, so the five calls below must keep their order.
TEST_F(BlockerServiceTest, CreateUpdateDeleteAndFetch) {
    backend.on("POST", "/api/reservation-blocker/", ScriptedReply::json(201, blockerJson()));
    backend.on("PUT", "/api/reservation-blocker/5/", ScriptedReply::json(200, blockerJson()));
    backend.on("DELETE", "/api/reservation-blocker/5/", ScriptedReply::empty(204));
    backend.on("GET", "/api/reservation-blocker/", ScriptedReply::json(200, QJsonArray{blockerJson()}));
    backend.on("GET", "/api/ota/", ScriptedReply::json(200, QJsonArray{holdJson()}));

    // A new blocker has the id 0; the real one, 5, comes from the answer.
    BlockedRooms draft{
        0, QDate(2025, 3, 1).startOfDay(), QDate(2025, 3, 4).startOfDay(), {12, 14}, "Painting"};
    EXPECT_EQ(await(FolioService::createBlockedRooms(draft)).id, 5);
    await(FolioService::updateBlockedRooms(draft, 5));
    // The path takes its id from the record. The 204 has no body, and the caller gets an empty
    // result instead of a read error.
    EXPECT_TRUE(await(FolioService::deleteRoomBlocker(BlockedRooms::fromJson(blockerJson()))).isEmpty());
    const auto blockers =
        await(FolioService::fetchBlockedRooms({{"start", "2025-03-01"}, {"end", "2025-03-29"}}));
    const auto holds = await(FolioService::fetchOTABlocks({{"start", "2025-03-01"}, {"end", "2025-03-29"}}));
    EXPECT_EQ(blockers.items.size(), 1);
    EXPECT_FALSE(blockers.total.has_value());
    EXPECT_EQ(holds.items.first().source.ota, "EXP");

    const auto sent = backend.requests();
    ASSERT_EQ(sent.size(), 5);
    const QJsonObject created = sent[0].json().toObject();
    EXPECT_EQ(created, (QJsonObject{{"id", 0},
                                    {"start", "2025-03-01T00:00:00.000"},
                                    {"end", "2025-03-04T00:00:00.000"},
                                    {"rooms", QJsonArray{12, 14}},
                                    {"reason", "Painting"}}));
    // The path names 5 while the body keeps the draft's 0. The default of -1 tells a missing id
    // apart from a 0 that was sent.
    EXPECT_EQ(sent[1].json().toObject().value("id").toInt(-1), 0);
    EXPECT_EQ(sent[2].method, "DELETE");
    EXPECT_TRUE(sent[2].body.isEmpty());
    EXPECT_EQ(sent[3].query,
              (QList<QPair<QString, QString>>{{"start", "2025-03-01"}, {"end", "2025-03-29"}}));
    EXPECT_EQ(sent[4].path, "/api/ota/");
}

// A good blocker stands before the bad one, and the fetch must still throw instead of returning
// the part it could read.
TEST_F(BlockerServiceTest, OneBadElementFailsTheWholeList) {
    QJsonObject bad = blockerJson();
    bad.remove("reason");
    backend.on("GET", "/api/reservation-blocker/", ScriptedReply::json(200, QJsonArray{blockerJson(), bad}));
    EXPECT_THROW(await(FolioService::fetchBlockedRooms()), JsonReadError);
    // As with reservations, a list wrapped in an object is refused.
    backend.on("GET", "/api/ota/", ScriptedReply::json(200, QJsonObject{{"results", QJsonArray{}}}));
    EXPECT_THROW(await(FolioService::fetchOTABlocks({})), JsonReadError);
}

}  // namespace
