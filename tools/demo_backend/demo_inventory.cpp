// The demo property's store: stock items, stock at two locations, and transactions with paging and the
// stock-item filter; a recorded transaction moves the stock. One transaction was issued to a booking.

#include "demo_areas.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// The state behind the inventory routes, one instance reached through store(). Stock quantities
// stay numbers here so that move() can add to them, while transactions hold theirs as text.
struct Store {
    QJsonArray items;
    QList<QJsonObject> stock;         // {id, item, location, quantity(double)}
    QList<QJsonObject> transactions;  // newest first
    // The counters have to stay above the ids in use: seeded items take 1 to 4, and the seeding
    // itself steps the other two, using 20 to 26 for stock rows and 40 to 53 for transactions.
    qint64 nextItemId = 5;
    qint64 nextStockId = 20;
    qint64 nextTransactionId = 40;
    bool seededBooking = false;
};

QJsonObject stockItem(qint64 id, const char* name, const char* unit, double parLevel) {
    return QJsonObject{{"id", id}, {"name", name}, {"unit", unit}, {"par_level", parLevel}};
}

// A side given as nullopt is sent as JSON null. The quantity becomes text with two decimals, so
// 1.5 reads 1.50.
QJsonObject transaction(qint64 id, int type, qint64 item, double quantity, std::optional<qint64> from,
                        std::optional<qint64> to, const QString& notes, int hoursAgo) {
    return QJsonObject{
        {"id", id},
        {"actor", "store@dovrel.example"},
        {"timestamp", QDateTime::currentDateTime().addSecs(-3600LL * hoursAgo).toString(Qt::ISODate)},
        {"transaction_type", type},
        {"item", item},
        {"quantity", QString::number(quantity, 'f', 2)},
        {"from_location", from ? QJsonValue(*from) : QJsonValue()},
        {"to_location", to ? QJsonValue(*to) : QJsonValue()},
        {"room_reservation", QJsonValue()},
        {"notes", notes},
    };
}

Store& store() {
    static Store s = [] {
        Store seeded;
        seeded.items = QJsonArray{stockItem(1, "Bath towel", "pcs", 40), stockItem(2, "Bed sheet", "pcs", 30),
                                  stockItem(3, "Shampoo", "l", 5), stockItem(4, "Coffee beans", "kg", 2.5)};
        const struct {
            qint64 item;
            qint64 location;
            double quantity;
        } rows[] = {{1, 5, 80}, {2, 5, 45}, {1, 15, 12}, {3, 5, 7.5}, {4, 5, 3}, {2, 15, 6}, {1, 5, 4}};
        for (const auto& row : rows) {
            seeded.stock.append(QJsonObject{{"id", seeded.nextStockId++},
                                            {"item", row.item},
                                            {"location", row.location},
                                            {"quantity", row.quantity}});
        }
        // The remainder by 4 picks the item and by 3 the kind of transaction: i = 3 gives type 50
        // with 13 units of item 4, 23 hours ago. Ages grow with i, so appending keeps newest
        // first. These entries don't pass through move(), so the rows above stay as written.
        for (int i = 0; i < 14; ++i) {
            const qint64 item = 1 + i % 4;
            if (i % 3 == 0) {
                seeded.transactions.append(
                    transaction(seeded.nextTransactionId++, 50, item, 10 + i, std::nullopt, 5,
                                i == 0 ? QStringLiteral("Weekly delivery") : QString(), 2 + i * 7));
            } else if (i % 3 == 1) {
                seeded.transactions.append(
                    transaction(seeded.nextTransactionId++, 10, item, 2, 5, 15, QString(), 2 + i * 7));
            } else {
                seeded.transactions.append(transaction(seeded.nextTransactionId++, 60, item, 1.5, 15,
                                                       std::nullopt, QStringLiteral("Used in rooms"),
                                                       2 + i * 7));
            }
        }
        return seeded;
    }();
    return s;
}

// The booking transaction is the one the board's demo issues to its first booking.
void seedBookingTransaction(Store& s) {
    // Runs on a listing and not inside store(): the probe may reach answer() below, which calls
    // store(), and entering a static's initialiser again while it runs is undefined behaviour.
    if (s.seededBooking) {
        return;
    }
    // Set before the probe, because the same path through answer() may lead back here and would
    // otherwise recurse without end. It stays set even if no area has a booking transaction, so
    // there's no second try.
    s.seededBooking = true;
    RecordedRequest probe;
    probe.method = QStringLiteral("GET");
    probe.path = QStringLiteral("/api/inventory/transaction/");
    probe.query = {{QStringLiteral("room_reservation"), QStringLiteral("0")}};
    for (const DemoAnswer& area : demoAreas()) {
        if (std::optional<ScriptedReply> reply = area(probe)) {
            const QJsonArray items = QJsonDocument::fromJson(reply->body).object().value("items").toArray();
            // A seeded transaction from store() has a null room_reservation, so a reply that
            // starts with one is passed over and the search goes on.
            if (items.isEmpty() || !items.first().toObject().value("room_reservation").isObject()) {
                continue;
            }
            QJsonObject issued = items.first().toObject();
            // The copy takes its id from this store's counter so that it can't clash with the ones
            // handed out here.
            issued.insert("id", s.nextTransactionId++);
            issued.insert("from_location", 5);
            s.transactions.prepend(issued);
            return;
        }
    }
}

QJsonArray stockRows(const Store& s) {
    QJsonArray rows;
    for (const QJsonObject& row : s.stock) {
        // Works on a copy, so the stored row keeps its number and only the reply has text such as
        // 7.50.
        QJsonObject sent = row;
        sent.insert("quantity", QString::number(row.value("quantity").toDouble(), 'f', 2));
        rows.append(sent);
    }
    return rows;
}

// quantity is signed, and only the first matching row changes: taking 2 of item 1 from location 5
// turns its 80 into 78 and leaves the second row, with 4, alone. A pair with no row gets a new one
// holding that quantity.
void move(Store& s, qint64 item, qint64 location, double quantity) {
    for (QJsonObject& row : s.stock) {
        if (row.value("item").toInteger() == item && row.value("location").toInteger() == location) {
            row.insert("quantity", row.value("quantity").toDouble() + quantity);
            return;
        }
    }
    s.stock.append(
        QJsonObject{{"id", s.nextStockId++}, {"item", item}, {"location", location}, {"quantity", quantity}});
}

QString queryValue(const RecordedRequest& request, const char* key) {
    for (const auto& [name, value] : request.query) {
        if (name == QLatin1String(key)) {
            return value;
        }
    }
    return {};
}

std::optional<ScriptedReply> answer(const RecordedRequest& request) {
    // Checked before store() so that a request for another area is passed on without building the
    // stock.
    if (!request.path.startsWith(QLatin1String("/api/inventory/"))) {
        return std::nullopt;
    }
    Store& s = store();
    const QString route = request.method + QLatin1Char(' ') + request.path;
    if (route == QLatin1String("GET /api/inventory/")) {
        return ScriptedReply::json(200, stockRows(s));
    }
    if (route == QLatin1String("GET /api/inventory/stock-item/")) {
        return ScriptedReply::json(200, s.items);
    }
    if (route == QLatin1String("POST /api/inventory/stock-item/")) {
        QJsonObject item = request.json().toObject();
        if (item.value("name").toString().trimmed().isEmpty()) {
            return ScriptedReply::json(400,
                                       QJsonObject{{"name", QJsonArray{"This field may not be blank."}}});
        }
        item.insert("id", s.nextItemId++);
        s.items.append(item);
        return ScriptedReply::json(201, item);
    }
    if (request.method == QLatin1String("PUT") &&
        request.path.startsWith(QLatin1String("/api/inventory/stock-item/"))) {
        const qint64 id = request.path.section(QLatin1Char('/'), 4, 4).toLongLong();
        for (qsizetype i = 0; i < s.items.size(); ++i) {
            if (s.items.at(i).toObject().value("id").toInteger() == id) {
                QJsonObject item = request.json().toObject();
                // The body replaces the whole item, so fields it leaves out are gone; only the id
                // is put back, from the path.
                item.insert("id", id);
                s.items.replace(i, item);
                return ScriptedReply::json(200, item);
            }
        }
        return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
    }
    if (route == QLatin1String("GET /api/inventory/transaction/")) {
        seedBookingTransaction(s);
        const QString item = queryValue(request, "stock_item");
        QList<QJsonObject> matching;
        for (const QJsonObject& t : s.transactions) {
            if (item.isEmpty() || t.value("item").toInteger() == item.toLongLong()) {
                matching.append(t);
            }
        }
        // An absent or zero limit becomes 1. With 15 matches, offset 10 and limit 10 stop at 15
        // and give 5 rows; an offset past the end gives an empty page. count stays at 15, the
        // total before paging.
        const qsizetype limit = std::max<qsizetype>(1, queryValue(request, "limit").toLongLong());
        const qsizetype offset = queryValue(request, "offset").toLongLong();
        QJsonArray page;
        for (qsizetype i = offset; i < std::min(offset + limit, matching.size()); ++i) {
            page.append(matching.at(i));
        }
        return ScriptedReply::json(200, QJsonObject{{"items", page}, {"count", matching.size()}});
    }
    if (route == QLatin1String("POST /api/inventory/transaction/")) {
        QJsonObject sent = request.json().toObject();
        const qint64 item = sent.value("item").toInteger();
        const double quantity = sent.value("quantity").toDouble();
        // A side moves only if it's a number, so null or a missing key is skipped. Sending 2 of
        // item 1 from 5 to 15 calls move() twice: with the seeded stock, 80 becomes 78 and 12
        // becomes 14.
        if (sent.value("from_location").isDouble()) {
            move(s, item, sent.value("from_location").toInteger(), -quantity);
        }
        if (sent.value("to_location").isDouble()) {
            move(s, item, sent.value("to_location").toInteger(), quantity);
        }
        // Written over whatever was sent, so id, actor and the quantity text have the same form as
        // in the seeded entries.
        sent.insert("id", s.nextTransactionId++);
        sent.insert("actor", "store@dovrel.example");
        sent.insert("quantity", QString::number(quantity, 'f', 2));
        sent.insert("room_reservation", QJsonValue());
        s.transactions.prepend(sent);
        return ScriptedReply::json(201, sent);
    }
    return std::nullopt;
}

const DemoArea inventory(&answer);

const DemoConfigArea storeLists([](QJsonObject& config) {
    // The seeding uses locations 5 and 15 and types 10, 50 and 60, so those codes must stay in
    // step with it.
    config.insert("inventory_locations", QJsonArray{QJsonArray{5, "Main store"}, QJsonArray{15, "Guest room"},
                                                    QJsonArray{1, "Kitchen"}});
    config.insert(
        "inventory_transaction_types",
        QJsonArray{QJsonArray{10, "Transfer"}, QJsonArray{50, "Purchase"}, QJsonArray{60, "Consumption"},
                   QJsonArray{70, "Damaged"}, QJsonArray{80, "Lost"}});
});

const DemoEssentialsArea storeItems([](QJsonObject& lists) {
    // Reads the items as they are when the callback runs, so ones added by then are included.
    lists.insert("inventory_stock_items", store().items);
});

}  // namespace
