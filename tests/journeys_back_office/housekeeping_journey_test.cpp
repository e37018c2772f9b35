/*
 * Marks one room dirty from the room overview, then creates a task from the task board, and checks
 * that each action sends its one POST with the values chosen on screen. The request mark is set
 * anew before the second submit, so the two writes are judged apart.
 */
#include "app_localizations.h"
#include "back_office_journey.h"

#include <QJsonArray>

namespace {

TEST_F(BackOfficeJourney, ARoomIsMarkedDirtyAndATaskIsCreatedEachWithOneRequest) {
    ASSERT_TRUE(open(QStringLiteral("/housekeeping"), QStringLiteral("housekeeping_rooms")));
    QMap<qint64, QWidget*> rooms;
    ASSERT_TRUE(app.waitUntil(
        [&] { return !(rooms = shownById(QStringLiteral("housekeeping_room_"))).isEmpty(); }, 10000));
    // QMap sorts by key, so firstKey and first below name the same entry: the id expected in the
    // request belongs to the widget clicked.
    const qint64 room = rooms.firstKey();
    qsizetype since = app.mark();
    // Counted before the click, so a message already shown cannot pass for the confirmation.
    const qsizetype barsBefore = app.snackBars().size();
    app.click(rooms.first());
    ASSERT_TRUE(app.click(QStringLiteral("room_action_dirty")));
    const QJsonObject change =
        onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/housekeeping/rooms/status/"));
    EXPECT_EQ(change.value("room_ids").toArray(), QJsonArray{room});
    EXPECT_EQ(change.value("action").toInteger(), 2);
    EXPECT_TRUE(
        app.waitForSnackBar(AppLocalizations::of(&app.window()).housekeepingRoomStatusUpdated(), barsBefore))
        << app.snackBars().join(" | ").toStdString();
    EXPECT_FALSE(shows(QStringLiteral("housekeeping_room_actions")));

    // A task for a room, from the task board.
    ASSERT_TRUE(open(QStringLiteral("/housekeeping/tasks"), QStringLiteral("housekeeping_tasks")));
    ASSERT_TRUE(app.click(QStringLiteral("housekeeping_fab")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("housekeeping_task_form"), 10000));
    const QVariant type = clickFirstChip(QStringLiteral("taskType"));
    const QVariant taskRoom = clickFirstChip(QStringLiteral("room"));
    // An invalid QVariant converts to 0, as does a missing JSON number, so without this check the
    // comparisons below could agree on nothing.
    ASSERT_TRUE(type.isValid() && taskRoom.isValid());
    since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject task = onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/housekeeping/"));
    EXPECT_EQ(task.value("task_type").toInteger(), type.toLongLong());
    EXPECT_EQ(task.value("room").toInteger(), taskRoom.toLongLong());
    // The key has to be present with an explicit null; a missing key reads as undefined, for which
    // isNull is false.
    EXPECT_TRUE(task.value("hall").isNull());
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("housekeeping_task_form")); }, 10000));
}

}  // namespace
