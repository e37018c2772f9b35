#include "day_list_timing.h"

#include "app_localizations.h"
#include "core/http_client.h"
#include "features/folios/ui/room_reservations_box_view.h"
#include "session/session_token_store.h"
#include "session/user_config_inherited_widget.h"
#include "test_backend.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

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

// The signed-in session the day list reads its rooms and configuration from, served on loopback.
void serveSession(TestBackend& backend, const QList<Room>& rooms) {
    QFile file(QStringLiteral(DOVREL_BENCHMARK_USER_CONFIG));
    file.open(QIODevice::ReadOnly);
    QJsonObject config = QJsonDocument::fromJson(file.readAll()).object();
    config.insert(QStringLiteral("role"), 100);
    config.insert(QStringLiteral("minimum_app_version"), QStringLiteral("0.0.1"));
    config.remove(QStringLiteral("staff_role"));
    config.insert(QStringLiteral("require_staff_signin"), false);
    QJsonArray roomList;
    QJsonArray typeList;
    QSet<qint64> types;
    for (const Room& room : rooms) {
        const QJsonObject type{
            {"id", room.roomType.id},
            {"name", room.roomType.name},
            {"unit", "UNT"},
            {"stock_keeping_unit", 100},
            {"tax", QJsonObject{{"id", 2}, {"title", "VAT"}}},
            {"price", "90.00"},
            {"price_mode2", "3"},
            {"price_mode3", "15.50"},
            {"apply_discount", true},
            {"levy_basis", 0},
            {"deleted", false},
            {"properties", QJsonObject{{"beds", 2}, {"occ_children", 1}, {"occ_infants", 1}}},
            {"sync_channel_manager", false},
            {"online_holdback", 0},
            {"photo_url", ""}};
        roomList.append(QJsonObject{{"id", room.id},
                                    {"name", room.name},
                                    {"status", 1},
                                    {"blocks", QJsonArray()},
                                    {"deleted", false},
                                    {"room_type", type}});
        if (!types.contains(room.roomType.id)) {
            types.insert(room.roomType.id);
            typeList.append(type);
        }
    }
    QJsonObject essentials;
    for (const char* key : {"menu_categories", "room_addons", "inventory_stock_items", "halls", "tags",
                            "rate_plans", "taxes", "menu_items"}) {
        essentials.insert(QString::fromLatin1(key), QJsonArray());
    }
    essentials.insert(QStringLiteral("rooms"), roomList);
    essentials.insert(QStringLiteral("room_types"), typeList);
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/"), ScriptedReply::json(200, config));
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/essentials/"),
               ScriptedReply::json(200, essentials));
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/checklist/"),
               ScriptedReply::json(200, QJsonArray()));
    backend.on(QStringLiteral("GET"), QStringLiteral("/api/online-orders/summary/"),
               ScriptedReply::json(200, QJsonObject{{QStringLiteral("rooms_waiting"), 0}}));
}

void dayListRow(const char* name, double value) {
    std::printf("%-40s %9.2f %-4s %-22s %s\n", name, value, "ms", "< 50 ms", value < 50 ? "met" : "NOT MET");
}

}  // namespace

void timeDayList(const QList<RoomReservationRead>& bookings, const QList<Room>& rooms,
                 const QList<BlockedRooms>& blockers, const QList<OTABlock>& holds,
                 const QDateTime& windowStart, const QDateTime& windowEnd, int runs) {
    // The day list stores its toggles; keep them out of the user's own preferences.
    QTemporaryDir home;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.path());
    QSettings::setDefaultFormat(QSettings::NativeFormat);
    AppLocalizations::setCurrentLocale(QStringLiteral("en"));
    TestBackend backend;
    backend.listen();
    serveSession(backend, rooms);
    HttpClient client(backend.baseUrl());
    HttpClient::setInstance(&client);
    MemorySessionTokenStore store;
    store.set(QStringLiteral("benchmark"));
    {
        UserConfigInheritedWidget session(nullptr, &store, &client);
        if (!QCoro::waitFor(session.getUserInfo()) || session.rooms().size() != rooms.size()) {
            std::printf("day list: the session did not load\n");
            HttpClient::setInstance(nullptr);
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
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QCoreApplication::processEvents();
                view.repaint();
            };
            std::vector<double> dayChanges;
            for (int i = 0; i < runs; ++i) {
                input.selectedDate = firstDay.addDays(20 + i % 2);
                dayChanges.push_back(dayListMs([&] {
                    view.setInput(input);
                    settle();
                }));
            }
            auto* search = view.findChild<QLineEdit*>(QStringLiteral("list_search"));
            std::vector<double> keystrokes;
            const QString typed = QStringLiteral("guest number 41");
            for (int i = 0; i < runs; ++i) {
                const QString text = typed.left(1 + i % typed.size());
                keystrokes.push_back(dayListMs([&] {
                    search->setText(text);
                    settle();
                }));
            }
            search->clear();
            int shown = 0;
            for (const RoomReservationRead& booking : bookings) {
                shown +=
                    booking.start.date() <= input.selectedDate && booking.end.date() >= input.selectedDate;
            }
            if (rowsMode) {
                std::printf("\nDay list on the same property, 1400x900, about %d bookings on the day:\n",
                            shown);
            }
            dayListRow(rowsMode ? "(f) day change, rows" : "(h) day change, cards",
                       dayListMedian(dayChanges));
            dayListRow(rowsMode ? "(g) search keystroke, rows" : "(i) search keystroke, cards",
                       dayListMedian(keystrokes));
        }
    }
    HttpClient::setInstance(nullptr);
}
