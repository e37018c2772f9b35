// The online room orders of the demo property: 150 bookings made on the booking page, the website and
// through Google, over every status, some overbooked. Confirming one turns it confirmed for the rest of the
// run, and the side menu's waiting count follows. Three pages of fifty, so paging through them can be tried.
#include "demo_areas.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace {

// The status is held twice: in the row sent to the client and beside it for filtering and
// counting. Change both together, or the list and the waiting count will disagree.
struct DemoOrder {
    QJsonObject json;
    QString status;
};

// Fills the list on the first call and afterwards returns the same one, by reference, so that a
// confirmation lasts. The dates are therefore those of the first call.
QList<DemoOrder>& demoOrders() {
    static QList<DemoOrder> orders;
    if (!orders.isEmpty()) {
        return orders;
    }
    const QStringList names{"Hannah Berg", "Oskar Lind",   "Yuki Tanaka", "Priya Nair",   "Samuel Ortiz",
                            "Greta Holm",  "Louis Martin", "Aiko Sato",   "Daniel Costa", "Maja Novak",
                            "Ravi Patel",  "Chloe Dubois", "Mateo Ruiz",  "Freya Olsen",  "Leo Marchetti"};
    const QStringList rooms{"Deluxe Double", "Standard Twin", "Family Suite", "Deluxe Double · 2 rooms",
                            "Single"};
    // Order i takes entry i % 10. Three of the ten are waiting, so 45 of the 150 orders wait at
    // the start.
    const QStringList statuses{"waiting",   "confirmed", "confirmed", "cancelled", "waiting",
                               "confirmed", "no_show",   "removed",   "confirmed", "waiting"};
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 150; ++i) {
        const int id = 4000 + i;
        const QString status = statuses.at(i % statuses.size());
        const bool website = i % 4 == 1;
        // The website wins where both remainders fit: 17 is 1 modulo 4 and 2 modulo 5, and counts
        // as a website order.
        const bool google = !website && i % 5 == 2;
        // Arrivals run from 3 days ago to 19 days ahead.
        const QDate checkIn = today.addDays(i % 23 - 3);
        const int nights = 1 + i % 4;
        // Some waiting orders have no reservation yet: order 4004 is waiting and 4 % 7 is 4, so
        // its reservation_id is null.
        const bool hasBooking = !(status == "waiting" && i % 7 == 4);
        const QString deposit = i % 3 == 0 ? QStringLiteral("0.00") : QStringLiteral("%1.50").arg(20 + i * 3);
        // The whole division (150 - i) / 8 dates the first order 18 days back and the last ones
        // today, so higher ids are never from an earlier day. The folio and reservation ids use
        // the same i, which ties each pair to one order.
        QJsonObject json{
            {"id", id},
            {"created",
             QDateTime(today.addDays(-(150 - i) / 8), QTime(8 + i % 12, (i * 7) % 60)).toString(Qt::ISODate)},
            {"reference", QStringLiteral("BE-%1").arg(7300 + i * 13)},
            {"status", status},
            {"channel", website ? "website_api" : "booking_engine"},
            {"source", google ? "google" : (website ? "website" : "direct")},
            {"external_reference", website ? QStringLiteral("WEB-%1").arg(1200 + i) : QString()},
            {"guest_name", names.at(i % names.size())},
            {"guest_email", QStringLiteral("guest%1@example.com").arg(i)},
            {"guest_phone", QStringLiteral("+41 79 555 %1").arg(1000 + i)},
            {"customer_notes", i % 6 == 0 ? QStringLiteral("Arriving late, around 23:00.") : QString()},
            {"check_in", checkIn.toString(Qt::ISODate)},
            {"check_out", checkIn.addDays(nights).toString(Qt::ISODate)},
            {"nights", nights},
            {"adults", 1 + i % 3},
            {"children", i % 4 == 0 ? 1 : 0},
            {"room", rooms.at(i % rooms.size())},
            {"total", QStringLiteral("%1.00").arg(nights * (95 + (i % 5) * 20))},
            {"advance_deposit", deposit},
            {"overbooked", i % 11 == 3},
            {"folio_id", 900 + i},
            {"folio_display_id", 2300 + i},
            {"reservation_id", hasBooking ? QJsonValue(5000 + i) : QJsonValue()},
        };
        orders.append(DemoOrder{json, status});
    }
    return orders;
}

bool matchesFilter(const DemoOrder& order, const QString& filter) {
    return filter.isEmpty() || filter == QLatin1String("all") || order.status == filter;
}

// Counted anew on each request, so a confirmation lowers it without further bookkeeping.
int waitingCount() {
    int count = 0;
    for (const DemoOrder& order : demoOrders()) {
        count += order.status == QLatin1String("waiting") ? 1 : 0;
    }
    return count;
}

// The confirmation answers with the whole folio; the demo lends the folio the board keeps for its first stay.
std::optional<ScriptedReply> borrowedFolio(const RecordedRequest& request) {
    // Works on a copy turned into a plain read of folio 701 and offers it to the areas in turn;
    // the first reply wins. The answerer below doesn't handle that path, so asking it here can't
    // loop back.
    RecordedRequest read = request;
    read.method = QStringLiteral("GET");
    read.path = QStringLiteral("/api/folio/detail/701/");
    read.body.clear();
    for (const DemoAnswer& area : demoAreas()) {
        if (std::optional<ScriptedReply> reply = area(read)) {
            return reply;
        }
    }
    return ScriptedReply::json(400, QJsonObject{{"detail", "The folio could not be read."}});
}

std::optional<ScriptedReply> answerOnlineOrders(const RecordedRequest& request) {
    const QString route = request.method + QLatin1Char(' ') + request.path;
    if (route == QLatin1String("GET /api/online-orders/summary/")) {
        return ScriptedReply::json(200, QJsonObject{{"rooms_waiting", waitingCount()}});
    }
    if (route == QLatin1String("GET /api/online-orders/rooms/")) {
        const QString filter = request.queryValue(QStringLiteral("status"));
        // A missing or unreadable limit becomes 1, not unlimited, and a negative offset becomes 0.
        const int limit = std::max(1, request.queryValue(QStringLiteral("limit")).toInt());
        const int offset = std::max(0, request.queryValue(QStringLiteral("offset")).toInt());
        QJsonArray items;
        int count = 0;
        for (const DemoOrder& order : demoOrders()) {
            if (!matchesFilter(order, filter)) {
                continue;
            }
            // Before it is raised, count is the position among the matches. It goes on past the
            // page, so it ends as the total: limit 50 and offset 50 without a filter send the
            // matches 50 to 99 and a count of 150.
            if (count >= offset && count < offset + limit) {
                items.append(order.json);
            }
            ++count;
        }
        return ScriptedReply::json(200, QJsonObject{{"items", items}, {"count", count}});
    }
    // Empty parts are dropped, so the slashes at either end don't shift the positions: the folio
    // is part 2 and the reservation part 4.
    const QStringList parts = request.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // api folio <folio> reservation <booking> confirm-booking-engine-payment
    if (request.method == QLatin1String("POST") && parts.size() == 6 && parts[1] == "folio" &&
        parts[5] == "confirm-booking-engine-payment") {
        for (DemoOrder& order : demoOrders()) {
            // Both ids must belong to the same order, such as 905 with 5005; a pair that fits none
            // is left unanswered.
            if (order.json.value("folio_id").toInteger() == parts[2].toLongLong() &&
                order.json.value("reservation_id").toInteger() == parts[4].toLongLong()) {
                // The order is changed before the folio is fetched, so it stays confirmed whatever
                // that reply is. Confirming it again changes nothing.
                order.status = QStringLiteral("confirmed");
                order.json.insert("status", order.status);
                return borrowedFolio(request);
            }
        }
    }
    return std::nullopt;
}

const DemoArea onlineOrdersArea(&answerOnlineOrders);

}  // namespace
