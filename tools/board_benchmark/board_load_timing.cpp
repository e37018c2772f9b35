/*
 * Reloads a shown board against scripted answers and reports what one load costs in wall time,
 * thread processor time and full grid layouts. The session must load first, then the expanded room
 * types and the date range are stored, and only then is the board built. After one untimed load,
 * each timed one starts a fetch and runs the event loop until a filter on the grid's viewport sees
 * a paint with fresh data.
 */
#include "board_load_timing.h"

#include "benchmark_session.h"

#include "features/board/ui/room_reservations_grid.h"
#include "features/board/ui/room_reservations_home_container.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QJsonArray>
#include <QSettings>
#include <QStringList>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Sorts its own copy, so the caller's samples keep their run order. Of 15 values it returns index
// 7, the middle one; of an even count, the upper of the two middle ones. At least one value is
// needed.
double loadMedian(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Counts the calling thread alone, so work done on other threads is left out. A reading of 2 s and
// 500,000 ns gives 2000.5.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Notes the grid's first paint once everything awaited has been taken in: the frame the user sees the load
// in.
class FramePainted : public QObject {
public:
    FramePainted(QWidget* viewport, std::function<bool()> loaded) : loaded_(std::move(loaded)) {
        // Qt drops the filter when this object is destroyed at the end of a wait, so the next wait
        // starts with its own.
        viewport->installEventFilter(this);
    }
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_ && loaded_()) {
            painted_ =
                true;  // the paint runs on after the filter; the caller stops the clock once it returns
        }
        // False lets the paint go on to the viewport; true would swallow it and leave the frame
        // undrawn.
        return false;
    }

private:
    std::function<bool()> loaded_;
    bool painted_ = false;
};

// Runs until the grid shows a load started now: the bookings, blocker and hold answers all newer than those
// shown before.
void awaitLoad(RoomReservationHomeContainer& board, const std::function<void()>& start) {
    // These copies share storage with the board's lists and keep it alive, so a list that no
    // longer shares it has changed since. Storage is compared, not contents: each load brings the
    // same data, and equal values must still count as a new answer.
    const QList<RoomReservationRead> bookings = board.allBookings();
    const QList<BlockedRooms> blockers = board.blockers();
    const QList<OTABlock> holds = board.otaBlocks();
    FramePainted frame(board.grid()->viewport(), [&] {
        return !board.isLoading() && !board.allBookings().isSharedWith(bookings) &&
               !board.blockers().isSharedWith(blockers) && !board.otaBlocks().isSharedWith(holds);
    });
    start();
    while (!frame.painted()) {
        // Sleeps while nothing is pending; polling instead would inflate the thread's processor
        // time.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

QJsonArray listJson(const QList<BlockedRooms>& blockers) {
    QJsonArray list;
    for (const BlockedRooms& blocker : blockers) {
        list.append(blocker.toJson());
    }
    return list;
}

QJsonArray listJson(const QList<OTABlock>& holds) {
    QJsonArray list;
    for (const OTABlock& hold : holds) {
        list.append(hold.toJson());
    }
    return list;
}

}  // namespace

void timeBoardLoad(const QByteArray& bookingsAnswer, const QList<Room>& rooms,
                   const QList<BlockedRooms>& blockers, const QList<OTABlock>& holds,
                   const BookingRange& window, int runs) {
    BenchmarkBackend backend(rooms);
    backend.script([&](TestBackend& served) {
        ScriptedReply bookings;
        bookings.body = bookingsAnswer;
        served.on(QStringLiteral("GET"), QStringLiteral("/api/folio/reservations/"), bookings);
        served.on(QStringLiteral("GET"), QStringLiteral("/api/reservation-blocker/"),
                  ScriptedReply::json(200, listJson(blockers)));
        served.on(QStringLiteral("GET"), QStringLiteral("/api/ota/"),
                  ScriptedReply::json(200, listJson(holds)));
        served.on(QStringLiteral("GET"), QStringLiteral("/api/housekeeping/rooms/"),
                  ScriptedReply::json(200, QJsonArray()));
    });
    BenchmarkSession session(backend);
    if (!session.loaded(rooms.size())) {
        std::printf("board load: the session did not load\n");
        return;
    }
    // Every room type open, as in the layout and paint timings: all 6,000 boxes laid out.
    QStringList types;
    for (const Room& room : rooms) {
        if (!types.contains(QString::number(room.roomType.id))) {
            types.append(QString::number(room.roomType.id));
        }
    }
    QSettings().setValue(QStringLiteral("expandedRoomTypeIds"), types);
    // Static, so it is set before the board is constructed and reset only after the inner block
    // has destroyed the board.
    RoomReservationHomeContainer::lastRange() = window;
    std::vector<double> wall;
    std::vector<double> cpu;
    std::vector<int> layouts;
    {
        RoomReservationHomeContainer board;
        board.resize(1920, 1080);
        board.show();
        // The first load of the shown board (its frame, the empty grid) is not timed.
        awaitLoad(board, [] {});
        for (int i = 0; i < runs; ++i) {
            // The counter is not reset between loads, so one load's layouts are a difference: 4
            // before and 5 after make 1.
            const int laidOut = board.grid()->fullLayouts();
            QElapsedTimer timer;
            const double cpuBefore = threadCpuMs();
            timer.start();
            awaitLoad(board, [&board] { board.fetchReservations(board.range()); });
            wall.push_back(timer.nsecsElapsed() / 1e6);
            cpu.push_back(threadCpuMs() - cpuBefore);
            layouts.push_back(board.grid()->fullLayouts() - laidOut);
        }
    }
    RoomReservationHomeContainer::lastRange().reset();
    const double loadMs = loadMedian(wall);
    // The worst run is judged, since a median would hide a single load that laid the grid out
    // twice.
    const int mostLayouts = *std::max_element(layouts.begin(), layouts.end());
    std::printf(
        "\nWhole load of the board on the same property, every type open, 1920x1080 (bookings, "
        "blockers, holds):\n");
    std::printf("%-40s %9.2f %-4s %-22s %s\n", "(j) three answers -> painted frame", loadMs, "ms",
                "for comparison", "met");
    std::printf("%-40s %9.2f %-4s %-22s %s\n", "    GUI thread's processor time", loadMedian(cpu), "ms",
                "for comparison", "met");
    std::printf("%-40s %9d %-4s %-22s %s\n", "(k) whole-grid layouts per load", mostLayouts, "", "1",
                mostLayouts == 1 ? "met" : "NOT MET");
}
