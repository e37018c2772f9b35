/*
 * Measures how long the day list takes to show a new state, first in rows mode and then in cards
 * mode, with a new view for each. Each timed step changes the input or the search text and then
 * settles, which brings layout and painting inside the measured call. The order matters: two
 * alternating days come first, then days not yet seen, then a return to the starting day for the
 * keystrokes and the booking count.
 */
#include "day_list_timing.h"

#include "benchmark_session.h"

#include "features/day_list/ui/room_reservations_box_view.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Takes the upper middle value of an even count and needs at least one value.
double dayListMedian(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double dayListMs(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e6;
}

void dayListRow(const char* name, double value) {
    // The limit is strict and tested before rounding, so 49.999 prints as 50.00 and is still met.
    std::printf("%-40s %9.2f %-4s %-22s %s\n", name, value, "ms", "< 50 ms", value < 50 ? "met" : "NOT MET");
}

}  // namespace

void timeDayList(const QList<RoomReservationRead>& bookings, const QList<Room>& rooms,
                 const QList<BlockedRooms>& blockers, const QList<OTABlock>& holds,
                 const QDateTime& windowStart, const QDateTime& windowEnd, int runs,
                 const QString& shotsFolder) {
    BenchmarkBackend backend(rooms);
    {
        BenchmarkSession session(backend);
        if (!session.loaded(rooms.size())) {
            std::printf("day list: the session did not load\n");
            return;
        }
        const QDate firstDay = windowStart.date();
        for (const bool rowsMode : {true, false}) {
            RoomReservationsBoxView view([]() -> QCoro::Task<> { co_return; }, [](QDate) {});
            view.resize(1400, 900);
            BoxViewInput input;
            input.reservations = bookings;
            input.window = {windowStart, windowEnd};
            input.blockers = blockers;
            input.holds = holds;
            input.rowsMode = rowsMode;
            input.selectedDate = firstDay.addDays(20);
            view.setInput(input);
            view.show();
            QCoreApplication::processEvents();
            // What one step costs until the user sees it: the new state built, laid out and painted once.
            const auto settle = [&view] {
                // Pending layout requests go first, so the repaint meets the new geometry.
                // repaint() paints before it returns, where update() would only queue the work and
                // could leave it out of the time.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
                view.repaint();
            };
            // Everything built that a view's first frame leaves for later, then the view as it shows.
            const auto shoot = [&] {
                if (shotsFolder.isEmpty()) {
                    return;
                }
                for (int pass = 0; pass < 3; ++pass) {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    QCoreApplication::processEvents();
                }
                view.grab().save(QStringLiteral("%1/day_list_%2_%3.png")
                                     .arg(shotsFolder,
                                          rowsMode ? QStringLiteral("rows") : QStringLiteral("cards"),
                                          input.selectedDate.toString(Qt::ISODate)));
            };
            settle();
            shoot();
            std::vector<double> dayChanges;
            for (int i = 0; i < runs; ++i) {
                // Alternates between days 20 and 21. Run 0 sets day 20, which is already showing,
                // so it is no real change; over 15 runs the median hardly feels it.
                input.selectedDate = firstDay.addDays(20 + i % 2);
                dayChanges.push_back(dayListMs([&] {
                    view.setInput(input);
                    settle();
                }));
            }
            // Days not shown before in this view: every card in view built, none taken back.
            std::vector<double> newDays;
            for (int i = 0; i < runs; ++i) {
                // Starts past the two days already used: 15 runs take days 22 to 36, so a longer
                // series needs a longer window to stay among the bookings.
                input.selectedDate = firstDay.addDays(22 + i);
                newDays.push_back(dayListMs([&] {
                    view.setInput(input);
                    settle();
                }));
                // Saved after the time is recorded, so the picture costs the sample nothing.
                if (i == 0) {
                    shoot();
                }
            }
            input.selectedDate = firstDay.addDays(20);
            view.setInput(input);
            settle();
            // Found by object name, which has to match the one the view gives its search field.
            auto* search = view.findChild<QLineEdit*>(QStringLiteral("list_search"));
            std::vector<double> keystrokes;
            const QString typed = QStringLiteral("guest number 41");
            for (int i = 0; i < runs; ++i) {
                // The text grows by one character a run and wraps after the phrase's 15: run 0
                // sets "g", run 14 the whole phrase, run 15 "g" again.
                const QString text = typed.left(1 + i % typed.size());
                keystrokes.push_back(dayListMs([&] {
                    search->setText(text);
                    settle();
                }));
            }
            search->clear();
            int shown = 0;
            for (const RoomReservationRead& booking : bookings) {
                // Both end dates count, so a booking from day 18 to day 20 is included on day 20.
                shown +=
                    booking.start.date() <= input.selectedDate && booking.end.date() >= input.selectedDate;
            }
            // Rows mode runs first, so the heading appears once, above the lines of both modes.
            if (rowsMode) {
                std::printf("\nDay list on the same property, 1400x900, about %d bookings on the day:\n",
                            shown);
            }
            dayListRow(rowsMode ? "(f) day change, rows" : "(h) day change, cards",
                       dayListMedian(dayChanges));
            dayListRow(rowsMode ? "(g) search keystroke, rows" : "(i) search keystroke, cards",
                       dayListMedian(keystrokes));
            std::printf("%-40s %9.2f %-4s %-22s %s\n",
                        rowsMode ? "    change to a day not shown yet, rows"
                                 : "    change to a day not shown yet, cards",
                        dayListMedian(newDays), "ms", "for comparison", "met");
        }
    }
}
