// The reservation board on a large property, timed: 300 rooms in 20 types and 6,000 bookings over a 56-day
// window, with blockers and holds, made from a fixed seed as the JSON the backend sends. Prints the median of
// 15 runs of each step beside its target, and a whole load of the board. Run it from an optimised build (see
// the README).
#include "app/theme.h"
#include "board_load_timing.h"
#include "core/clock.h"
#include "day_list_timing.h"
#include "demo_large_property.h"
#include "features/board/reservation_grid_layout.h"
#include "features/board/ui/room_reservations_grid.h"
#include "features/folios/folio_service.h"
#include "shared/models/folio_models.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int typeCount = large_property::typeCount;
constexpr int roomsPerType = large_property::roomsPerType;
constexpr int bookingCount = large_property::bookingCount;
constexpr int windowDays = 56;
constexpr int runs = 15;
const QDate firstDay(2025, 3, 1);

QList<Room> makeRooms() {
    QList<Room> rooms;
    for (int t = 1; t <= typeCount; ++t) {
        RoomType type;
        type.id = t;
        type.name = QStringLiteral("Type %1").arg(t);
        for (int r = 0; r < roomsPerType; ++r) {
            Room room;
            room.id = (t - 1) * roomsPerType + r + 1;
            room.name = QString::number(100 * t + r);
            room.roomType = type;
            rooms.append(room);
        }
    }
    return rooms;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double timeMs(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

long peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return 0;
}

// Qt's parser and the QJsonObject entry points, as every other screen reads bookings: shown for comparison.
QList<RoomReservationRead> readBookingsWithQt(const QByteArray& bytes) {
    const QJsonArray array = QJsonDocument::fromJson(bytes).array();
    QList<RoomReservationRead> bookings;
    bookings.reserve(array.size());
    for (const QJsonValue& value : array) {
        bookings.append(RoomReservationRead::fromJson(value.toObject()));
    }
    return bookings;
}

void row(const char* name, double value, const char* unit, const QString& target, bool met) {
    std::printf("%-40s %9.2f %-4s %-22s %s\n", name, value, unit, qPrintable(target),
                met ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
    pinLocalTimeZone();  // as the client does
    QApplication app(argc, argv);
    Theme::apply(app);  // the client's style, fonts and slim scroll bars, which (c) and (d) paint
    const long baseline = peakKiB();
    // The demo's large property, as its backend answers for this window.
    const QByteArray answer = large_property::bookingsAnswer(firstDay, windowDays);
    const QList<Room> rooms = makeRooms();
    QList<BlockedRooms> blockers;
    QList<OTABlock> holds;
    for (int i = 0; i < 30; ++i) {
        BlockedRooms blocker;
        blocker.id = i + 1;
        blocker.start = QDateTime(firstDay.addDays(i), QTime(0, 0));
        blocker.end = blocker.start.addDays(3);
        blocker.rooms = {i * 10 + 1, i * 10 + 2};
        blocker.reason = QStringLiteral("Maintenance work %1").arg(i);
        blockers.append(blocker);
        OTABlock hold;
        hold.id = i + 1;
        hold.source.room = i * 10 + 5;
        hold.source.ota = QStringLiteral("BDC");
        hold.start = QDateTime(firstDay.addDays(i + 2), QTime(0, 0));
        hold.end = hold.start.addDays(4);
        holds.append(hold);
    }
    const long afterData = peakKiB();
    const BookingRange window{QDateTime(firstDay, QTime(0, 0)),
                              QDateTime(firstDay.addDays(windowDays), QTime(0, 0))};
    // "--only read", "--only load" or "--only day-list" runs that part alone, for a profiler.
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype only = arguments.indexOf(QStringLiteral("--only")); only >= 0) {
        const QString part = arguments.value(only + 1);
        if (part == QLatin1String("read")) {
            std::vector<double> reading;
            for (int i = 0; i < runs; ++i) {
                reading.push_back(timeMs([&] { FolioService::readReservationsAnswer(answer); }));
            }
            row("(a) answer bytes -> records", median(reading), "ms", QString(), true);
        } else if (part == QLatin1String("load")) {
            timeBoardLoad(answer, rooms, blockers, holds, window, runs);
        } else if (part == QLatin1String("day-list")) {
            // "--shots FOLDER" saves the day list as it shows, to compare two builds' looks.
            const qsizetype shots = arguments.indexOf(QStringLiteral("--shots"));
            timeDayList(FolioService::readReservationsAnswer(answer), rooms, blockers, holds, window.start,
                        window.end, runs, shots >= 0 ? arguments.value(shots + 1) : QString());
        }
        return 0;
    }

    ReservationGridView grid;
    grid.resize(1920, 1080);
    QList<qint64> allTypes;
    for (int t = 1; t <= typeCount; ++t) {
        allTypes.append(t);
    }

    std::vector<double> reading;
    std::vector<double> readingWithQt;
    std::vector<double> laying;
    QList<RoomReservationRead> bookings;
    // The board's own load: the undecoded answer read by the service's function.
    for (int i = 0; i < runs; ++i) {
        reading.push_back(timeMs([&] { bookings = FolioService::readReservationsAnswer(answer); }));
    }
    ReservationGridInput input;
    input.window = window;
    input.rooms = rooms;
    input.bookings = bookings;
    input.blockers = blockers;
    input.holds = holds;
    input.dayWidth = grid_metrics::dayWidth;
    input.expandedTypeIds = allTypes;
    QFont labelFont = QApplication::font();
    labelFont.setPixelSize(11);
    input.labelFont = labelFont;
    for (int i = 0; i < runs; ++i) {
        laying.push_back(timeMs([&] { ReservationGridLayout::compute(input); }));
    }

    // The widget stores the expanded set the user chose; all groups open here.
    grid.setData(input, firstDay.addDays(10));
    for (qint64 type : allTypes) {
        if (!grid.expandedTypeIds().contains(type)) {
            grid.toggleType(type);
        }
    }
    QImage canvas(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    grid.viewport()->render(&canvas);  // warms fonts and caches once
    std::vector<double> painting;
    std::vector<double> scrolling;
    for (int i = 0; i < runs; ++i) {
        grid.horizontalScrollBar()->setValue(0);
        grid.verticalScrollBar()->setValue(0);
        painting.push_back(timeMs([&] { grid.viewport()->render(&canvas); }));
    }
    // A scroll step on the shown window, as the user sees it: the pixels still in view move in the window's
    // backing store and the uncovered strips are painted, until the window's update is done.
    grid.show();
    QCoreApplication::processEvents();
    // One wheel notch moves one axis, and the window updates before the next; so does each step here.
    for (int i = 0; i < runs; ++i) {
        grid.horizontalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        grid.verticalScrollBar()->setValue(0);
        QCoreApplication::processEvents();
        scrolling.push_back(timeMs([&] {
            grid.verticalScrollBar()->setValue(48);
            QCoreApplication::processEvents();
            grid.horizontalScrollBar()->setValue(64);
            QCoreApplication::processEvents();
        }));
    }

    // The floor: as many plain rectangles and texts as one full paint of the grid draws (its viewport is the
    // window less the scroll bars).
    const double daysAreaWidth = grid.viewport()->width() - grid_metrics::nameColumnWidth;
    const int visibleDays = static_cast<int>(daysAreaWidth / grid_metrics::dayWidth) + 1;
    const int visibleRows =
        static_cast<int>((grid.viewport()->height() - grid_metrics::headerHeight) / grid_metrics::rowHeight) +
        1;
    int texts = visibleDays * 3 + visibleRows;
    int rects = visibleDays + visibleRows;
    for (int r = 0; r < visibleRows && r < static_cast<int>(grid.layout().rows().size()); ++r) {
        const GridRow& gridRow = grid.layout().rows()[static_cast<size_t>(r)];
        if (gridRow.kind == GridRow::Kind::group) {
            // The free counts on shaded days, the fold arrow and a badge on each day with blocked rooms.
            texts += visibleDays + 1;
            rects += visibleDays;
            for (int d = 0; d < visibleDays && d < static_cast<int>(gridRow.days.size()); ++d) {
                if (gridRow.days[static_cast<size_t>(d)].blocked > 0) {
                    ++texts;
                    ++rects;
                }
            }
        } else {
            for (int index : gridRow.boxes) {
                if (grid.layout().boxes()[static_cast<size_t>(index)].rect.left() < daysAreaWidth) {
                    ++texts;
                    ++rects;
                }
            }
        }
    }
    std::vector<double> floor;
    for (int i = 0; i < runs; ++i) {
        floor.push_back(timeMs([&] {
            QPainter painter(&canvas);
            painter.setFont(labelFont);
            for (int k = 0; k < rects; ++k) {
                painter.fillRect(QRectF((k * 37) % 1860, (k * 53) % 1040, 60, 32), QColor(0xE4, 0xE6, 0xE9));
            }
            for (int k = 0; k < texts; ++k) {
                painter.drawText(QPointF((k * 41) % 1860, 20 + (k * 29) % 1040),
                                 QStringLiteral("Guest %1").arg(k));
            }
        }));
    }
    const double addedMiB = (peakKiB() - afterData) / 1024.0;
    // After the memory reading: Qt's documents would raise the peak the board itself no longer reaches.
    for (int i = 0; i < runs; ++i) {
        readingWithQt.push_back(timeMs([&] { readBookingsWithQt(answer); }));
    }

    const double readMs = median(reading);
    const double layoutMs = median(laying);
    const double paintMs = median(painting);
    const double scrollMs = median(scrolling);
    const double floorMs = median(floor);
    std::printf("Reservation board: %d rooms in %d types, %d bookings, %lld answer bytes, %d-day window\n",
                typeCount * roomsPerType, typeCount, bookingCount, static_cast<long long>(answer.size()),
                windowDays);
    std::printf("medians of %d runs; data made before timing took %.1f MiB\n\n", runs,
                (afterData - baseline) / 1024.0);
    row("(a) answer bytes -> records", readMs, "ms", QString(), true);
    row("    Qt's parser and reader, same answer", median(readingWithQt), "ms",
        QStringLiteral("for comparison"), true);
    row("(b) records -> grid layout", layoutMs, "ms", QString(), true);
    row("(a)+(b)", readMs + layoutMs, "ms", QStringLiteral("<= 80 ms"), readMs + layoutMs <= 80);
    row("(c) full paint 1920x1080", paintMs, "ms", QStringLiteral("<= 8 ms, <= 2x floor"),
        paintMs <= 8 && paintMs <= 2 * floorMs);
    row("    floor: bare QPainter, same draws", floorMs, "ms",
        QStringLiteral("%1 rects, %2 texts").arg(rects).arg(texts), true);
    row("(d) scroll 48 down, then 64 right", scrollMs, "ms", QStringLiteral("<= 4 ms"), scrollMs <= 4);
    row("(e) peak memory added (VmHWM)", addedMiB, "MiB", QStringLiteral("<= 60 MiB"), addedMiB <= 60);
    timeBoardLoad(answer, rooms, blockers, holds, input.window, runs);
    timeDayList(bookings, rooms, blockers, holds, input.window.start, input.window.end, runs);
    return 0;
}
