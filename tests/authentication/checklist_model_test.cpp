/*
 * Feeds short JSON texts to the checklist reader and hand-built steps to the progress figures,
 * then compares both with literal values. Progress counts whatever list it was given and does not
 * filter on its own. A caller that wants figures for the shown keys alone first takes renderable()
 * and builds a second progress from that list, as the mixed case does.
 */
#include "session/checklist_model.h"
#include "core/json_read.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

QJsonObject parse(const char* text) {
    // A text that does not parse, or whose root is no object, gives an empty object here, so a
    // typo in a test literal surfaces as a missing key and not as a parse failure.
    return QJsonDocument::fromJson(text).object();
}

ChecklistStep step(const char* key, bool done) {
    return ChecklistStep{QLatin1String(key), done, 0, 0};
}

TEST(ChecklistStepTest, ReadsStepsWithDefaults) {
    const ChecklistStep bare = ChecklistStep::fromJson(parse(R"({"key": "rooms"})"));
    EXPECT_EQ(bare, (ChecklistStep{"rooms", false, 0, 0}));
    const ChecklistStep nulls =
        ChecklistStep::fromJson(parse(R"({"key": "rooms", "done": null, "current": null, "target": null})"));
    EXPECT_EQ(nulls, bare);
    const ChecklistStep counted =
        ChecklistStep::fromJson(parse(R"({"key": "rooms", "current": 2, "target": 5})"));
    EXPECT_EQ(counted.current, 2);
    EXPECT_EQ(counted.target, 5);
    EXPECT_NE(counted, bare);
    // The two steps differ only in their counters, so unequal hashes show that the counters feed
    // the hash. Equal steps have to hash alike, which the next check covers.
    EXPECT_NE(qHash(counted), qHash(bare));
    EXPECT_EQ(qHash(bare), qHash(nulls));
}

TEST(ChecklistStepTest, RefusesMalformedSteps) {
    for (const char* text :
         {R"({"done": true})", R"({"key": null})", R"({"key": 3})", R"({"key": "rooms", "current": 2.5})",
          R"({"key": "rooms", "target": "5"})", R"({"key": "rooms", "done": "yes"})"}) {
        EXPECT_THROW(ChecklistStep::fromJson(parse(text)), JsonReadError) << text;
    }
    // One bad element makes the whole list throw; it is not skipped.
    const QJsonArray mixed = QJsonDocument::fromJson(R"([{"key": "rooms"}, "photos"])").array();
    EXPECT_THROW(ChecklistStep::listFromJson(mixed), JsonReadError);
}

TEST(ChecklistStepTest, ListKeepsTheBackendsOrder) {
    const QJsonArray list =
        QJsonDocument::fromJson(R"([{"key": "photos", "done": true}, {"key": "rooms"}, {"key": "demo"}])")
            .array();
    const QList<ChecklistStep> steps = ChecklistStep::listFromJson(list);
    ASSERT_EQ(steps.size(), 3);
    EXPECT_EQ(steps.at(0).key, "photos");
    EXPECT_EQ(steps.at(2).key, "demo");
}

TEST(ChecklistProgressTest, CountsOnlyShownSteps) {
    // "demo" is not among the shown keys, so two of the three steps remain, and one done out of
    // two gives 0.5.
    const ChecklistProgress mixed({step("expense", true), step("rooms", false), step("demo", false)});
    const QList<ChecklistStep> shown = mixed.renderable();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.at(0).key, "expense");
    EXPECT_EQ(shown.at(1).key, "rooms");
    const ChecklistProgress tile(shown);
    EXPECT_EQ(tile.doneCount(), 1);
    EXPECT_DOUBLE_EQ(tile.fraction(), 0.5);
    EXPECT_FALSE(tile.isComplete());
    EXPECT_TRUE(mixed.needsAttention());

    // Nothing here is shown, so nothing needs attention, yet isComplete() stays false because it
    // looks at the unfiltered steps.
    const ChecklistProgress onlyOthers({step("demo", false), step("legacy", false)});
    EXPECT_TRUE(onlyOthers.renderable().isEmpty());
    EXPECT_FALSE(onlyOthers.needsAttention());
    EXPECT_FALSE(onlyOthers.isComplete());

    // No steps at all count as complete, and the fraction is 1.0 instead of 0 / 0.
    const ChecklistProgress empty({});
    EXPECT_TRUE(empty.isComplete());
    EXPECT_DOUBLE_EQ(empty.fraction(), 1.0);
    EXPECT_FALSE(empty.needsAttention());

    QList<ChecklistStep> allShown;
    for (const QString& key : checklistShownKeys()) {
        allShown.append(ChecklistStep{key, true, 0, 0});
    }
    EXPECT_EQ(allShown.size(), 9);
    EXPECT_FALSE(ChecklistProgress(allShown).needsAttention());
    allShown.last().done = false;
    EXPECT_TRUE(ChecklistProgress(allShown).needsAttention());
    EXPECT_DOUBLE_EQ(ChecklistProgress(allShown).fraction(), 8.0 / 9.0);
}

}  // namespace
