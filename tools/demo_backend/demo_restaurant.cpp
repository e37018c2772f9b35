// The demo restaurant: tables T1 to T8 and Terrace 1 (T8 taken out), three open orders whose tickets stand in
// every kitchen status, and a week of invoiced and cancelled orders. Orders, tickets and tables change in
// memory with every write.

#include "demo_areas.h"
#include "demo_money.h"
#include "demo_property.h"
#include "demo_table_orders.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// Categories and dishes carry a deleted flag instead of being removed, so that clients can also be
// shown retired entries.
QJsonObject category(qint64 id, const char* name, qint64 priority, bool deleted = false) {
    return QJsonObject{{"id", id}, {"name", name}, {"priority", priority}, {"deleted", deleted}};
}

// Prices are text with two decimals. The "0" in both mode prices means the dish has no price of
// its own there, and demoTableOrderCharges() then falls back to "price".
QJsonObject menuDish(qint64 id, const char* name, const char* price, qint64 categoryId,
                     bool deleted = false) {
    return QJsonObject{
        {"id", id},
        {"name", name},
        {"unit", "UNT"},
        {"stock_keeping_unit", 1},
        {"tax", QJsonObject{{"id", 1}, {"title", "VAT"}}},
        {"price", price},
        {"price_mode2", "0"},
        {"price_mode3", "0"},
        {"apply_discount", true},
        {"deleted", deleted},
        {"properties", QJsonObject{{"category", categoryId}, {"priority", 0}, {"best_seller", false}}}};
}

// Everything the restaurant changes at run time, held in memory until the process ends. The
// counters start above the seeded ids, so new records cannot collide with them: tables use 1 to 9,
// and dishes and categories, which share nextMenuId, stay below 700.
struct Restaurant {
    QJsonArray tables;
    QList<QJsonObject> orders;
    qint64 nextOrderId = 120;
    qint64 nextTicketId = 400;
    qint64 nextTableId = 20;
    QJsonArray categories;
    QJsonArray dishes;
    // Set once the property's own dishes have been merged into the list, so that this happens a
    // single time.
    bool dishesSeeded = false;
    qint64 nextMenuId = 700;
};

// Declared ahead because state() needs both while they are defined further down.
QJsonArray demoMenuCategories();
QJsonArray demoExtraDishes();

// Local time in ISO form, whole seconds and no offset. Readers parse it back with Qt::ISODate as
// local time, so the day filter in orders() works on local days.
QString localText(const QDateTime& moment) {
    return moment.toString(Qt::ISODate);
}

QJsonObject line(qint64 dish, qint64 quantity, bool cancelled = false) {
    return QJsonObject{
        {"menu_item", dish}, {"quantity", quantity}, {"cancelled", cancelled}, {"complimentary", false}};
}

// Takes the restaurant as a parameter because it also runs while state() is still building its
// static object; calling state() from here would re-enter that initialisation. The display number
// follows the id, so ticket 400 shows as 100.
QJsonObject ticket(Restaurant& state, const QDateTime& created, qint64 status, QJsonArray items) {
    const qint64 id = state.nextTicketId++;
    return QJsonObject{{"items", items},
                       {"id", id},
                       {"display_id", id - 300},
                       {"created", localText(created)},
                       {"status", status}};
}

// Like ticket(), it must work on the passed object and not call state(). Only status 2 gets an
// invoice number, derived from the id: order 123 gets 1023. Other orders hold null, and later code
// tells the two apart by asking whether the value is a number.
QJsonObject order(Restaurant& state, qint64 table, qint64 status, const QDateTime& created,
                  const char* customer, QJsonArray tickets) {
    const qint64 id = state.nextOrderId++;
    return QJsonObject{{"kitchen_order_tickets", tickets},
                       {"id", id},
                       {"display_id", id - 100},
                       {"table", table},
                       {"price_mode", 1},
                       {"status_food", status},
                       {"invoice_food", status == 2 ? QJsonValue(900 + id) : QJsonValue(QJsonValue::Null)},
                       {"created", localText(created)},
                       {"customer_name", customer},
                       {"customer_phone", ""},
                       {"discount_food", "0.00"},
                       {"split_bill", 1},
                       {"kitchen_notes", ""}};
}

// Built on the first call, and the same object is handed out from then on. Seeded times count back
// from that first call, so they do not move on while the backend runs. The ten seeded orders take
// ids 120 to 129, and their tickets 400 to 411.
Restaurant& state() {
    static Restaurant restaurant = [] {
        Restaurant r;
        for (int i = 1; i <= 8; ++i) {
            // T8 stays in the list with its flag set, so a client has to filter out deleted tables
            // itself.
            r.tables.append(
                QJsonObject{{"id", i}, {"name", QStringLiteral("T%1").arg(i)}, {"deleted", i == 8}});
        }
        r.tables.append(QJsonObject{{"id", 9}, {"name", "Terrace 1"}, {"deleted", false}});
        r.categories = demoMenuCategories();
        r.dishes = demoExtraDishes();
        const QDateTime now = QDateTime::currentDateTime();
        r.orders.append(
            order(r, 2, 1, now.addSecs(-25 * 60), "Maria",
                  QJsonArray{ticket(r, now.addSecs(-20 * 60), 5, QJsonArray{line(601, 2), line(611, 2)}),
                             ticket(r, now.addSecs(-15 * 60), 10, QJsonArray{line(602, 1)})}));
        // The 612 line is cancelled, so this order charges two lines: three of dish 603 and two of
        // 621.
        r.orders.append(order(
            r, 5, 1, now.addSecs(-95 * 60), "",
            QJsonArray{ticket(r, now.addSecs(-90 * 60), 15, QJsonArray{line(603, 3), line(612, 1, true)}),
                       ticket(r, now.addSecs(-60 * 60), 20, QJsonArray{line(621, 2)})}));
        // Dishes 501 and 504 are not in demoExtraDishes(); their names and prices have to come
        // from the dishes the property lists itself.
        r.orders.append(
            order(r, 9, 1, now.addSecs(-200 * 60), "Jonas Weber",
                  QJsonArray{ticket(r, now.addSecs(-190 * 60), 20, QJsonArray{line(501, 1), line(504, 2)})}));
        // One order a day for the past week, at tables 2 to 7 and then 1. The hour shifts back by
        // day % 3, so day 2 lies two hours earlier and day 3 at the present time of day. Day 3 is
        // the cancelled order (status 3) and has no invoice; the other six have one.
        for (int day = 1; day <= 7; ++day) {
            const QDateTime when = now.addDays(-day).addSecs(-3600 * (day % 3));
            r.orders.append(
                order(r, 1 + day % 7, day == 3 ? 3 : 2, when, day % 2 ? "Walk-in" : "",
                      QJsonArray{ticket(r, when.addSecs(600), 20, QJsonArray{line(601, 2), line(621, 1)})}));
        }
        return r;
    }();
    return restaurant;
}

ScriptedReply ok(const QJsonValue& body) {
    return ScriptedReply::json(200, body);
}

ScriptedReply notFound() {
    return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
}

// Returns a position, or -1 for an unknown id. Creating an order puts it at the front and shifts
// the rest, so a position must be used at once and not kept.
qsizetype orderIndex(qint64 id) {
    const QList<QJsonObject>& orders = state().orders;
    for (qsizetype i = 0; i < orders.size(); ++i) {
        if (orders[i].value("id").toInteger() == id) {
            return i;
        }
    }
    return -1;
}

// Keeps the stored sequence, in which orders created at run time come first. No match gives an
// empty array, not an error.
QJsonArray ordersWhere(const std::function<bool(const QJsonObject&)>& keep) {
    QJsonArray list;
    for (const QJsonObject& entry : state().orders) {
        if (keep(entry)) {
            list.append(entry);
        }
    }
    return list;
}

// Serves the table list and single tables. An empty result leaves the request to others, while a
// well-formed path with an unknown id gets 404.
std::optional<ScriptedReply> tables(const RecordedRequest& request) {
    static const QRegularExpression one(QStringLiteral("^/api/restaurant/tables/(\\d+)/$"));
    Restaurant& r = state();
    if (request.path == QLatin1String("/api/restaurant/tables/")) {
        if (request.method == QLatin1String("GET")) {
            return ok(r.tables);
        }
        if (request.method == QLatin1String("POST")) {
            QJsonObject table = request.json().toObject();
            // insert() replaces an existing key, so an id sent by the client is overwritten with
            // the server's own.
            table.insert("id", r.nextTableId++);
            r.tables.append(table);
            return ok(table);
        }
    }
    const QRegularExpressionMatch match = one.match(request.path);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const qint64 id = match.captured(1).toLongLong();
    for (qsizetype i = 0; i < r.tables.size(); ++i) {
        QJsonObject table = r.tables[i].toObject();
        if (table.value("id").toInteger() != id) {
            continue;
        }
        if (request.method == QLatin1String("PUT")) {
            // Only the name is taken over; other fields in the body are ignored. A body without a
            // name removes the key, because inserting an undefined value does so in QJsonObject.
            table.insert("name", request.json().toObject().value("name"));
        } else if (request.method == QLatin1String("DELETE")) {
            // The table is only marked, so orders that refer to it can still find its name in
            // demoTableOrderCharges().
            table.insert("deleted", true);
        }
        // The object taken from the array is a copy, so changes count only once it is written
        // back.
        r.tables[i] = table;
        return ok(table);
    }
    return notFound();
}

// Fixed routes are compared as method and path together, then come the move paths, then the single
// order. Cancelled and invoiced orders stay in the list and differ only in status_food.
std::optional<ScriptedReply> orders(const RecordedRequest& request) {
    static const QRegularExpression one(QStringLiteral("^/api/restaurant/reservations/(\\d+)/$"));
    static const QRegularExpression move(
        QStringLiteral("^/api/restaurant/reservations/(\\d+)/(change-table|transfer)/(\\d+)/$"));
    Restaurant& r = state();
    const QString route = request.method + QLatin1Char(' ') + request.path;
    // Status 1 marks an open order, so setting 2 or 3 elsewhere is what takes an order off this
    // list.
    if (route == QLatin1String("GET /api/restaurant/current-reservations/")) {
        return ok(ordersWhere([](const QJsonObject& o) { return o.value("status_food").toInteger() == 1; }));
    }
    if (route == QLatin1String("GET /api/restaurant/reservations/")) {
        const QDate start = QDate::fromString(request.queryValue("start"), Qt::ISODate);
        const QDate end = QDate::fromString(request.queryValue("end"), Qt::ISODate);
        return ok(ordersWhere([start, end](const QJsonObject& o) {
            const QDate day = QDateTime::fromString(o.value("created").toString(), Qt::ISODate).date();
            // Both ends are included, so the 3rd to the 5th covers three days. A bound that does
            // not parse is left open, and with neither bound every order is returned.
            return (!start.isValid() || day >= start) && (!end.isValid() || day <= end);
        }));
    }
    if (route == QLatin1String("POST /api/restaurant/reservations/")) {
        // A new order is open and has no tickets; these arrive later through tickets(). A missing
        // table_id is stored as table 0.
        const QJsonObject created = order(r, request.json().toObject().value("table_id").toInteger(), 1,
                                          QDateTime::currentDateTime(), "", QJsonArray{});
        r.orders.prepend(created);
        return ok(created);
    }
    // The method is not looked at here, only the path. The last number is the target table for
    // change-table.
    if (const QRegularExpressionMatch match = move.match(request.path); match.hasMatch()) {
        const qsizetype index = orderIndex(match.captured(1).toLongLong());
        if (index < 0) {
            return notFound();
        }
        if (match.captured(2) == QLatin1String("change-table")) {
            r.orders[index].insert("table", match.captured(3).toLongLong());
        } else {
            // The order leaves the current list, but invoice_food is untouched, so
            // demoTableOrderInvoices() does not list it on account of this step.
            r.orders[index].insert("status_food", 2);
        }
        return ok(QJsonObject{{"detail", "ok"}});
    }
    const QRegularExpressionMatch match = one.match(request.path);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const qsizetype index = orderIndex(match.captured(1).toLongLong());
    if (index < 0) {
        return notFound();
    }
    if (request.method == QLatin1String("PUT")) {
        const QJsonObject changes = request.json().toObject();
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            r.orders[index].insert(it.key(), it.key() == QLatin1String("discount_food")
                                                 ? QJsonValue(QString::number(it.value().toDouble(), 'f', 2))
                                                 : it.value());
        }
    } else if (request.method == QLatin1String("DELETE")) {
        // Cancelling keeps the record for the order history and answers with an empty object
        // instead of the order.
        r.orders[index].insert("status_food", 3);
        return ok(QJsonObject{});
    }
    return ok(r.orders[index]);
}

// Handles three writes: a ticket's status, the items of an existing ticket, and a new ticket.
// Tickets live inside their orders, so each change has to reach the stored order.
std::optional<ScriptedReply> tickets(const RecordedRequest& request) {
    static const QRegularExpression kot(QStringLiteral("^/api/kitchen/kot/([tr])/(\\d+)/(?:(\\d+)/)?$"));
    static const QRegularExpression status(QStringLiteral("^/api/kitchen/kot-status/(\\d+)/$"));
    Restaurant& r = state();
    // Searches every order, because a ticket id alone does not say which order holds it. Ticket
    // and list are copies, so both are written back, the ticket into the list and the list into
    // the order; skip either and the change is lost. An unknown id gives an empty result, which
    // callers turn into 404.
    const auto findTicket = [&r](qint64 ticketId, const std::function<void(QJsonObject&)>& change) {
        for (QJsonObject& entry : r.orders) {
            QJsonArray list = entry.value("kitchen_order_tickets").toArray();
            for (qsizetype i = 0; i < list.size(); ++i) {
                QJsonObject t = list[i].toObject();
                if (t.value("id").toInteger() == ticketId) {
                    change(t);
                    list[i] = t;
                    entry.insert("kitchen_order_tickets", list);
                    return std::optional<QJsonObject>(t);
                }
            }
        }
        return std::optional<QJsonObject>();
    };
    if (const QRegularExpressionMatch match = status.match(request.path); match.hasMatch()) {
        const qint64 next = request.json().toObject().value("status").toInteger();
        const auto changed =
            findTicket(match.captured(1).toLongLong(), [next](QJsonObject& t) { t.insert("status", next); });
        return changed ? ok(*changed) : notFound();
    }
    const QRegularExpressionMatch match = kot.match(request.path);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QJsonObject body = request.json().toObject();
    // A second number in the path names an existing ticket, whose items are replaced as a whole.
    // The first number is not used for the search.
    if (!match.captured(3).isEmpty()) {
        const auto changed = findTicket(match.captured(3).toLongLong(),
                                        [&body](QJsonObject& t) { t.insert("items", body.value("items")); });
        return changed ? ok(*changed) : notFound();
    }
    QJsonObject created = body;
    // The number is drawn before the order is looked up, so a request for an unknown order still
    // uses one up.
    const qint64 id = r.nextTicketId++;
    created.insert("id", id);
    created.insert("display_id", id - 300);
    // Id, display number and status are set after copying the body and so override what the client
    // sent. The other fields, the creation time included, are stored as received.
    created.insert("status", 5);
    // Only the "t" form attaches the ticket to an order. With "r" it is returned but not kept, so
    // a later status change for it finds nothing.
    if (match.captured(1) == QLatin1String("t")) {
        const qsizetype index = orderIndex(match.captured(2).toLongLong());
        if (index < 0) {
            return notFound();
        }
        QJsonArray list = r.orders[index].value("kitchen_order_tickets").toArray();
        list.append(created);
        r.orders[index].insert("kitchen_order_tickets", list);
    }
    return ok(created);
}

// Dishes and menu categories: the settings' writes change the lists the essentials and refetches serve.
std::optional<ScriptedReply> menu(const RecordedRequest& request) {
    // The optional categories part is the first group, which makes the id the second one.
    static const QRegularExpression one(QStringLiteral("^/api/menu/(categories/)?(\\d+)/$"));
    Restaurant& r = state();
    const bool categoryPath = request.path.startsWith(QLatin1String("/api/menu/categories/"));
    // A reference, so that the code below serves both kinds of record and its writes land in the
    // shared state.
    QJsonArray& list = categoryPath ? r.categories : r.dishes;
    if (request.path == QLatin1String("/api/menu/") ||
        request.path == QLatin1String("/api/menu/categories/")) {
        if (request.method == QLatin1String("GET")) {
            return ok(list);
        }
        if (request.method == QLatin1String("POST")) {
            QJsonObject record = request.json().toObject();
            record.insert("id", r.nextMenuId++);
            list.append(record);
            return ok(record);
        }
        return std::nullopt;
    }
    const QRegularExpressionMatch match = one.match(request.path);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const qint64 id = match.captured(2).toLongLong();
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject record = list[i].toObject();
        if (record.value("id").toInteger() != id) {
            continue;
        }
        if (request.method == QLatin1String("PUT")) {
            QJsonObject changes = request.json().toObject();
            // A PUT replaces the whole record, unlike the one for tables: fields the client leaves
            // out are gone. Only the id is forced back to the one in the path.
            changes.insert("id", id);
            record = changes;
        } else if (request.method == QLatin1String("DELETE")) {
            record.insert("deleted", true);
        }
        list[i] = record;
        return ok(record);
    }
    return notFound();
}

// Sends a request to its handler by path prefix. The tables test must stay ahead of the general
// restaurant one, which matches those paths too and would pass them to orders(), where they have
// no route.
const DemoArea restaurantArea([](const RecordedRequest& request) -> std::optional<ScriptedReply> {
    if (request.path.startsWith(QLatin1String("/api/restaurant/tables/"))) {
        return tables(request);
    }
    if (request.path.startsWith(QLatin1String("/api/restaurant/"))) {
        return orders(request);
    }
    if (request.path.startsWith(QLatin1String("/api/kitchen/"))) {
        return tickets(request);
    }
    if (request.path.startsWith(QLatin1String("/api/menu/"))) {
        return menu(request);
    }
    return std::nullopt;
});

// The menu comes with the session's essentials: the categories and the dishes beyond the breakfast ones the
// property already lists (dishes or categories saved in the settings are kept here too).
const DemoEssentialsArea restaurantMenu([](QJsonObject& essentials) {
    Restaurant& r = state();
    // On the first call the property's dishes go in front and the kept ones follow, including any
    // saved before this point. Without the flag, each later call would append the whole list
    // again.
    if (!r.dishesSeeded) {
        QJsonArray dishes = essentials.value(QStringLiteral("menu_items")).toArray();
        for (const QJsonValue& extra : r.dishes) {
            dishes.append(extra);
        }
        r.dishes = dishes;
        r.dishesSeeded = true;
    }
    // Both keys are overwritten on every call, so edits made through menu() show up the next time
    // the essentials are built.
    essentials.insert(QStringLiteral("menu_categories"), r.categories);
    essentials.insert(QStringLiteral("menu_items"), r.dishes);
});

// The last category is deleted, and so is the one dish that belongs to it, Pumpkin Soup.
QJsonArray demoMenuCategories() {
    return QJsonArray{category(1, "Breakfast", 1), category(2, "Mains", 2), category(3, "Drinks", 3),
                      category(4, "Seasonal", 4, true)};
}

// The fourth argument must be an id from demoMenuCategories(). The seeded orders name several of
// these ids, so renumbering a dish leaves their lines without a name or price.
QJsonArray demoExtraDishes() {
    return QJsonArray{
        menuDish(601, "Margherita Pizza", "11.00", 2), menuDish(602, "Grilled Salmon", "18.50", 2),
        menuDish(603, "Vegetable Curry", "12.00", 2),  menuDish(604, "Pumpkin Soup", "6.00", 4, true),
        menuDish(611, "Lemonade", "3.50", 3),          menuDish(612, "Sparkling Water", "2.50", 3),
        menuDish(621, "Tiramisu", "6.50", 2)};
}

}  // namespace

// Gathers what is needed to bill one order: table, customer, discount and a line for each dish not
// cancelled, over all its tickets whatever their kitchen status. For the seeded order 120 these
// are 2 x 11.00, 2 x 3.50 and 1 x 18.50, in all 47.50 before discount. An unknown order gives an
// empty result.
std::optional<DemoTableOrderCharges> demoTableOrderCharges(qint64 orderId) {
    const qsizetype index = orderIndex(orderId);
    if (index < 0) {
        return std::nullopt;
    }
    const QJsonObject& entry = state().orders[index];
    DemoTableOrderCharges charges;
    // Deleted tables are matched as well, so an order at a table since removed keeps its table
    // name.
    for (const QJsonValue& table : state().tables) {
        if (table.toObject().value("id").toInteger() == entry.value("table").toInteger()) {
            charges.tableName = table.toObject().value("name").toString();
        }
    }
    charges.customerName = entry.value("customer_name").toString();
    charges.created = QDateTime::fromString(entry.value("created").toString(), Qt::ISODate);
    // The discount is stored as text, so it is read as a string first; "7.50" becomes 7.5.
    charges.discountRate = entry.value("discount_food").toString().toDouble();
    // An order not yet invoiced holds null here, and invoiceId is then left as it was constructed.
    if (entry.value("invoice_food").isDouble()) {
        charges.invoiceId = entry.value("invoice_food").toInteger();
    }
    // The dishes as the session knows them, with the breakfast ones the property lists from the start.
    const QJsonArray dishes = demoEssentials().value(QStringLiteral("menu_items")).toArray();
    const qint64 mode = entry.value("price_mode").toInteger();
    // Modes other than 2 and 3 use the usual price.
    const QString modeKey = mode == 2   ? QStringLiteral("price_mode2")
                            : mode == 3 ? QStringLiteral("price_mode3")
                                        : QStringLiteral("price");
    for (const QJsonValue& kot : entry.value("kitchen_order_tickets").toArray()) {
        for (const QJsonValue& value : kot.toObject().value("items").toArray()) {
            const QJsonObject item = value.toObject();
            if (item.value("cancelled").toBool()) {
                continue;
            }
            DemoTableOrderLine line;
            line.quantity = item.value("quantity").toDouble();
            for (const QJsonValue& dish : dishes) {
                const QJsonObject menuItem = dish.toObject();
                if (menuItem.value("id").toInteger() != item.value("menu_item").toInteger()) {
                    continue;
                }
                line.name = menuItem.value("name").toString();
                // A dish without a price of its own for the mode is sold at its usual price.
                const qint64 modePrice = demoMinor(menuItem.value(modeKey));
                line.priceMinor = modePrice > 0 ? modePrice : demoMinor(menuItem.value("price"));
            }
            // This must follow the dish loop, which would otherwise set the price again. The line
            // itself stays, so a free dish still appears with its name and quantity.
            if (item.value("complimentary").toBool()) {
                line.priceMinor = 0;
            }
            charges.lines.append(line);
        }
    }
    return charges;
}

// Sets number and status together, so the order leaves the current list and appears in
// demoTableOrderInvoices(). A repeated call replaces the number, and an unknown order is ignored.
void demoTableOrderInvoiced(qint64 orderId, qint64 invoiceId) {
    const qsizetype index = orderIndex(orderId);
    if (index >= 0) {
        state().orders[index].insert("invoice_food", invoiceId);
        state().orders[index].insert("status_food", 2);
    }
}

// Pairs of order id and invoice id, in stored order. Before any writes these are the six invoiced
// orders of the past week, from 123 with 1023 to 129 with 1029; 125 is missing because it was
// cancelled.
QList<QPair<qint64, qint64>> demoTableOrderInvoices() {
    QList<QPair<qint64, qint64>> invoiced;
    // The const view keeps the loop from detaching, and so copying, the shared list.
    for (const QJsonObject& entry : std::as_const(state().orders)) {
        if (entry.value("invoice_food").isDouble()) {
            invoiced.append({entry.value("id").toInteger(), entry.value("invoice_food").toInteger()});
        }
    }
    return invoiced;
}
