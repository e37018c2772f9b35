// The demo property's event spaces: three halls and one disabled, three add-on products, and two months of
// bookings (one over two halls, one invoiced, one cancelled, some with offline rent still due, some with
// extras and a prepayment). Availability is worked out from the bookings; bookings, cash payments, extras,
// prepayments, halls and add-ons can be changed.

#include "demo_areas.h"
#include "demo_drawer.h"
#include "demo_hall_bookings.h"
#include "demo_money.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

// All the state of the event spaces. Requests, the essentials and the invoice functions at the end
// work on this one object, filled by seedHalls(). Bookings hold hall ids and product ids, not
// copies, so names are looked up here. Halls and add-ons are marked as deleted and cancelled
// bookings keep their place, so ids held elsewhere still resolve.
struct HallDesk {
    QJsonArray halls;
    QJsonArray addons;
    QList<QJsonObject> bookings;
    // Guest records already fetched from the register; guestById() looks here first and adds those
    // it has to fetch.
    QList<QJsonObject> guests;
    qint64 nextBookingId = 1;
    qint64 nextPaymentId = 1;
    // The hall and add-on counters start above the seeded ids (1 to 4 and 901 to 903), so a new
    // entry cannot take a seeded one's id.
    qint64 nextHallId = 10;
    qint64 nextAddonId = 910;
    qint64 nextItemId = 1;  // extras and prepayments of bookings
    bool seeded = false;
};

// Returns the one shared desk, built on first use. It may still be empty, so entry points call
// seedHalls() before they rely on its content.
HallDesk& desk() {
    static HallDesk d;
    return d;
}

// Amounts are stored as text in the bookings, as clients receive them; recompute() parses them
// back to numbers.
QString hallMoney(double value) {
    return demoAmountText(value);
}

// The deleted flag is part of the record: such a hall is still listed, but freeHalls() does not
// offer it.
QJsonObject hallJson(qint64 id, const char* name, bool deleted = false) {
    return {{"id", id}, {"name", QString::fromLatin1(name)}, {"deleted", deleted}};
}

// Builds a product in the shape the add-on list answers. listWrite() sets the same two extra price
// modes to "0.00" for products added later.
QJsonObject hallAddonJson(qint64 id, const QString& name, double price) {
    return {{"id", id},
            {"name", name},
            {"unit", "UNT"},
            {"stock_keeping_unit", 100},
            {"tax", QJsonObject{{"id", 1}, {"title", "VAT 7%"}}},
            {"price", hallMoney(price)},
            {"price_mode2", "0.00"},
            {"price_mode3", "0.00"},
            {"apply_discount", true},
            {"levy_basis", 0},
            {"deleted", false}};
}

// The guests come from the guest register's own answer, so a booking's guest opens there too.
QList<QJsonObject> registerGuests(QList<QPair<QString, QString>> query) {
    // Asks the other areas in process, with no network call: the request is passed to each area
    // until one answers. Should this area be asked too, its path test returns before seedHalls(),
    // so seeding does not call itself.
    RecordedRequest request;
    request.method = QStringLiteral("GET");
    request.path = QStringLiteral("/api/guests/");
    request.query = std::move(query);
    for (const DemoAnswer& area : demoAreas()) {
        if (std::optional<ScriptedReply> reply = area(request)) {
            QList<QJsonObject> guests;
            for (const QJsonValue& guest :
                 QJsonDocument::fromJson(reply->body).object().value("items").toArray()) {
                guests.append(guest.toObject());
            }
            return guests;
        }
    }
    return {};
}

// Looks in the cache, then asks the register with "include", which answers the guest even when it
// is outside the page or disabled. That answer also lists other guests, so the id is checked again
// before the record is cached.
QJsonObject guestById(qint64 id) {
    for (const QJsonObject& guest : desk().guests) {
        if (guest.value("id").toInteger() == id) {
            return guest;
        }
    }
    for (const QJsonObject& guest : registerGuests({{QStringLiteral("include"), QString::number(id)}})) {
        if (guest.value("id").toInteger() == id) {
            desk().guests.append(guest);
            return guest;
        }
    }
    // An unknown id falls back to the first cached guest, so a booking still shows somebody; with
    // no guests at all the record is empty.
    return desk().guests.isEmpty() ? QJsonObject() : desk().guests.first();
}

// Derives the paid sum and the rent still due from the payments and the total. It must run after
// each change to either, or the stored sums go stale. The wedding's 4800 with 1500 paid leaves
// 3300 due; overpaying leaves 0, not a negative amount. Extras and prepayments do not count here.
void recompute(QJsonObject& booking) {
    double paid = 0;
    for (const QJsonValue& payment : booking.value("cash_payments").toArray()) {
        paid += payment.toObject().value("amount").toString().toDouble();
    }
    const double total = booking.value("cash_total").toString().toDouble();
    booking.insert("cash_payment_sum", hallMoney(paid));
    booking.insert("cash_payment_due", hallMoney(std::max(0.0, total - paid)));
}

// Stores a day as its midnight, without an offset; bookingDay() reads the date back from this
// text.
QString dayStart(const QDate& day) {
    return QDateTime(day, QTime(0, 0)).toString(Qt::ISODate);
}

// Builds a complete booking but does not add it to the desk; the caller appends it. Each call uses
// up a booking id. A caller that sets payments afterwards has to call recompute() again.
QJsonObject newBooking(qint64 guestId, const QDate& start, const QDate& end, QJsonArray halls, double rent,
                       const QString& notes) {
    // Every key is present from the start, empty or null. The null invoice matters: itemAnswer()
    // takes it to mean that extras and prepayments may still be changed.
    QJsonObject booking{
        {"id", desk().nextBookingId++},
        {"guest", guestById(guestId)},
        {"start", dayStart(start)},
        {"end", dayStart(end)},
        {"advances", QJsonArray()},
        {"addons", QJsonArray()},
        {"cash_payments", QJsonArray()},
        {"invoice_payment_status", QJsonObject{{"amount", "0.00"}, {"paid", "0.00"}, {"due", "0.00"}}},
        {"notes", notes},
        {"invoice_narration", ""},
        {"invoice", QJsonValue::Null},
        {"cash_total", hallMoney(rent)},
        {"status_room", 1},
        {"halls", halls}};
    recompute(booking);
    return booking;
}

// The time is 11:30 local, converted to UTC, so the hour in the text depends on the machine's time
// zone; momentOf() writes local time instead.
QJsonObject cashPayment(const QDate& day, const char* description, double amount) {
    const QString moment = QDateTime(day, QTime(11, 30)).toUTC().toString(Qt::ISODateWithMs);
    return {{"id", desk().nextPaymentId++},
            {"created", moment},
            {"date", moment},
            {"description", QString::fromLatin1(description)},
            {"amount", hallMoney(amount)}};
}

QString momentOf(const QDate& day) {
    return QDateTime(day, QTime(10, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// The price is copied into the booking, so changing the product's price later does not alter what
// was sold.
QJsonObject bookingAddon(qint64 item, double price, qint64 quantity, const QDate& day) {
    return {{"id", desk().nextItemId++},
            {"item", item},
            {"price", hallMoney(price)},
            {"quantity", quantity},
            {"created", momentOf(day)}};
}

// Needs a booking that already has its guest, since the guest's name is copied from it.
QJsonObject bookingAdvance(const QJsonObject& booking, double amount, int mode, const char* reference,
                           const QDate& day) {
    // Taken once and used twice, as the id and in the document number. In the seed the wedding's
    // two extras take 1 and 2, so its prepayment is 3 and prints as AR-H3.
    const qint64 id = desk().nextItemId++;
    return {{"id", id},
            {"created", momentOf(day)},
            {"amount", hallMoney(amount)},
            {"payment_mode", mode},
            {"reference", QString::fromUtf8(reference)},
            {"doc_no_string", QStringLiteral("AR-H%1").arg(id)},
            {"folio_id", QJsonValue()},
            {"folio_display_id", QJsonValue()},
            {"guest_name", booking.value("guest").toObject().value("party").toObject().value("name")},
            {"status", "held"},
            {"recorded_by_name", "Front desk"}};
}

void seedHalls() {
    HallDesk& d = desk();
    if (d.seeded) {
        return;
    }
    // Set before the filling starts, so that a call coming back here while the guests are fetched
    // returns at once and does not seed twice.
    d.seeded = true;
    d.halls = QJsonArray{hallJson(1, "Grand Hall"), hallJson(2, "Garden Terrace"), hallJson(3, "Boardroom"),
                         hallJson(4, "Old Ballroom", true)};
    d.addons = QJsonArray{hallAddonJson(901, "Catering (per guest)", 35), hallAddonJson(902, "Projector", 60),
                          hallAddonJson(903, "Decoration", 250)};
    // The first twelve guests of the register; this must come before the first newBooking(), which
    // looks its guest up in this list.
    d.guests = registerGuests(
        {{QStringLiteral("limit"), QStringLiteral("12")}, {QStringLiteral("offset"), QStringLiteral("0")}});
    // Wraps around when the register answers fewer guests than the seed uses: with five guests,
    // index 7 takes the third. With none, id 1 is used.
    const auto guestId = [&d](int index) {
        return d.guests.isEmpty() ? qint64(1) : d.guests.at(index % d.guests.size()).value("id").toInteger();
    };
    // All dates are counted from today, so whenever the demo starts there are past, coming and
    // just ending bookings.
    const QDate today = QDate::currentDate();
    QJsonObject wedding = newBooking(guestId(0), today.addDays(3), today.addDays(5), {1, 2}, 4800,
                                     QStringLiteral("Wedding reception, 180 guests, vegetarian menu."));
    QJsonArray weddingPayments{cashPayment(today.addDays(-10), "Deposit in cash", 1500)};
    wedding.insert("cash_payments", weddingPayments);
    wedding.insert("addons", QJsonArray{bookingAddon(901, 35, 180, today.addDays(-10)),
                                        bookingAddon(903, 250, 1, today.addDays(-10))});
    wedding.insert("advances",
                   QJsonArray{bookingAdvance(wedding, 500, 4, "Card ending 4242", today.addDays(-10))});
    // newBooking() worked out the sums without payments, so they are done again now that the
    // deposit is in.
    recompute(wedding);
    d.bookings.append(wedding);

    QJsonObject board = newBooking(guestId(1), today.addDays(-1), today, {3}, 300, QString());
    board.insert("cash_payments", QJsonArray{cashPayment(today.addDays(-1), "Paid at the desk", 300)});
    board.insert("addons", QJsonArray{bookingAddon(902, 60, 1, today.addDays(-2))});
    // An invoice id on the booking locks its extras and prepayments and makes demoHallInvoices()
    // report it.
    board.insert("invoice", 7001);
    recompute(board);
    d.bookings.append(board);

    QJsonObject cancelled = newBooking(guestId(2), today.addDays(8), today.addDays(9), {2}, 900,
                                       QStringLiteral("Cancelled by phone."));
    // Status 3 is what the cancel path sets too; freeHalls() passes over such a booking, so its
    // hall is free on those days.
    cancelled.insert("status_room", 3);
    d.bookings.append(cancelled);

    // Agreed rent of 0: nothing is due, although no payment was made.
    d.bookings.append(newBooking(guestId(3), today.addDays(1), today.addDays(2), {3}, 0, QString()));
    d.bookings.append(newBooking(guestId(4), today.addDays(12), today.addDays(14), {1}, 2500,
                                 QStringLiteral("Conference, projector and coffee breaks.")));
    QJsonObject party = newBooking(guestId(5), today.addDays(20), today.addDays(21), {2}, 1200, QString());
    party.insert("cash_payments", QJsonArray{cashPayment(today.addDays(-2), "Advance", 400)});
    // Updates the sums after the advance: 1200 less 400 leaves 800 due.
    recompute(party);
    d.bookings.append(party);
    d.bookings.append(newBooking(guestId(6), today.addDays(30), today.addDays(33), {1, 3}, 6000,
                                 QStringLiteral("Trade fair, three days.")));
    d.bookings.append(newBooking(guestId(7), today.addDays(45), today.addDays(46), {3}, 250, QString()));
    d.bookings.append(newBooking(guestId(8), today.addDays(52), today.addDays(54), {2}, 1800, QString()));
}

// Gives a position in the list, or nothing for an unknown id. Bookings are appended but not
// removed, so a position stays right after later additions, where a reference could dangle.
std::optional<qsizetype> bookingIndex(qint64 id) {
    for (qsizetype i = 0; i < desk().bookings.size(); ++i) {
        if (desk().bookings.at(i).value("id").toInteger() == id) {
            return i;
        }
    }
    return std::nullopt;
}

QDate bookingDay(const QJsonObject& booking, const char* key) {
    return QDateTime::fromString(booking.value(key).toString(), Qt::ISODate).date();
}

// Tests each hall that is not deleted against all the bookings and answers the ids of those
// without an overlap.
QJsonArray freeHalls(const RecordedRequest& request) {
    const QDate start = QDate::fromString(request.queryValue("start"), Qt::ISODate);
    const QDate end = QDate::fromString(request.queryValue("end"), Qt::ISODate);
    // The booking being edited is left out, or it would block its own halls. Without the parameter
    // this is 0, which no booking has, as ids start at 1.
    const qint64 ignored = request.queryValue("ignore_reservation").toLongLong();
    QJsonArray free;
    for (const QJsonValue& hallValue : desk().halls) {
        const QJsonObject hall = hallValue.toObject();
        if (hall.value("deleted").toBool()) {
            continue;
        }
        const qint64 id = hall.value("id").toInteger();
        bool busy = false;
        for (const QJsonObject& booking : desk().bookings) {
            if (booking.value("id").toInteger() == ignored || booking.value("status_room").toInt() == 3 ||
                !booking.value("halls").toArray().contains(id)) {
                continue;
            }
            // Days overlap when each starts before the other ends; a booking's last day is a change-over day.
            if (bookingDay(booking, "start") < end && start < bookingDay(booking, "end")) {
                busy = true;
            }
        }
        if (!busy) {
            free.append(id);
        }
    }
    return free;
}

// Creates a booking without an id and changes one with it. The work is done on a local copy that
// is stored at the end, so a refused request leaves the desk as it was and uses up no booking id.
ScriptedReply saveBooking(const RecordedRequest& request, std::optional<qint64> id) {
    const QJsonObject body = request.json().toObject();
    if (body.value("halls").toArray().isEmpty()) {
        return ScriptedReply::json(400,
                                   QJsonObject{{"halls", QJsonArray{"Choose at least one event space."}}});
    }
    const QDate start = QDate::fromString(body.value("start").toString(), Qt::ISODate);
    const QDate end = QDate::fromString(body.value("end").toString(), Qt::ISODate);
    QJsonObject booking;
    if (id) {
        const auto index = bookingIndex(*id);
        if (!index) {
            return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
        }
        // Starting from the stored booking keeps what the form does not send: payments, extras,
        // prepayments, status and invoice.
        booking = desk().bookings.at(*index);
    } else {
        // Supplies the id and the empty lists; the halls and rent given here are placeholders,
        // overwritten below.
        booking = newBooking(body.value("guest_id").toInteger(), start, end, {}, 0, QString());
    }
    booking.insert("guest", guestById(body.value("guest_id").toInteger()));
    booking.insert("start", dayStart(start));
    booking.insert("end", dayStart(end));
    booking.insert("halls", body.value("halls"));
    booking.insert("cash_total", hallMoney(body.value("cash_total").toDouble()));
    booking.insert("notes", body.value("notes").toString());
    booking.insert("invoice_narration", body.value("invoice_narration").toString());
    // The rent may have changed, so the due amount has to follow.
    recompute(booking);
    if (id) {
        desk().bookings[*bookingIndex(*id)] = booking;
    } else {
        desk().bookings.append(booking);
    }
    return ScriptedReply::json(id ? 200 : 201, booking);
}

// Adds, replaces or removes a cash payment of the booking at the given position, which the caller
// has checked. Saving answers the whole booking with its new sums; deleting answers only a
// confirmation. Other methods give nothing.
std::optional<ScriptedReply> paymentAnswer(const RecordedRequest& request, qsizetype index,
                                           std::optional<qint64> paymentId) {
    QJsonObject& booking = desk().bookings[index];
    // A copy of the list: each branch that changes it must put it back into the booking and then
    // call recompute().
    QJsonArray payments = booking.value("cash_payments").toArray();
    if (request.method == "POST" || request.method == "PUT") {
        QJsonObject payment = request.json().toObject();
        payment.insert("amount", hallMoney(payment.value("amount").toDouble()));
        // The id comes from the path if there is one; otherwise a new number is taken, and one
        // sent in the body is overwritten.
        payment.insert("id", paymentId ? *paymentId : desk().nextPaymentId++);
        bool replaced = false;
        for (qsizetype i = 0; paymentId && i < payments.size(); ++i) {
            if (payments.at(i).toObject().value("id").toInteger() == *paymentId) {
                payments[i] = payment;
                replaced = true;
            }
        }
        // Covers a new payment, and also an id that no payment has: the payment is then added
        // under that id.
        if (!replaced) {
            payments.append(payment);
        }
    } else if (request.method == "DELETE" && paymentId) {
        for (qsizetype i = 0; i < payments.size(); ++i) {
            if (payments.at(i).toObject().value("id").toInteger() == *paymentId) {
                payments.removeAt(i);
                break;
            }
        }
        booking.insert("cash_payments", payments);
        recompute(booking);
        return ScriptedReply::json(200, QJsonObject{{"deleted", true}});
    } else {
        return std::nullopt;
    }
    booking.insert("cash_payments", payments);
    recompute(booking);
    return ScriptedReply::json(200, booking);
}

// An extra or a prepayment of a booking, saved as the service saves it; an invoiced booking's are locked.
std::optional<ScriptedReply> itemAnswer(const RecordedRequest& request, QJsonObject& booking,
                                        const QString& kind, std::optional<qint64> itemId) {
    // The two kinds share all the steps and differ only in the list they use and the extra fields
    // of a prepayment. The path pattern in answer() lets only "advance" and "addon" through.
    const bool advance = kind == QLatin1String("advance");
    const QString key = advance ? QStringLiteral("advances") : QStringLiteral("addons");
    QJsonArray records = booking.value(key).toArray();
    // Comes before the invoice check, so that an invoiced booking's extras and prepayments can
    // still be read.
    if (request.method == "GET") {
        return ScriptedReply::json(200, records);
    }
    // demoHallInvoiceVoided() sets the invoice back to null, which opens the booking for changes
    // again.
    if (!booking.value("invoice").isNull()) {
        return ScriptedReply::json(400, QJsonObject{{"detail", "This booking is invoiced already."}});
    }
    qsizetype found = -1;
    for (qsizetype i = 0; itemId && i < records.size(); ++i) {
        if (records.at(i).toObject().value("id").toInteger() == *itemId) {
            found = i;
        }
    }
    // After this check, an id in the path means that found is a valid position, which the removal
    // and the replacement below rely on.
    if (itemId && found < 0) {
        return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
    }
    if (request.method == "DELETE" && itemId) {
        records.removeAt(found);
        booking.insert(key, records);
        return ScriptedReply::json(200, QJsonObject{});
    }
    if (request.method != "POST" && request.method != "PUT") {
        return std::nullopt;
    }
    QJsonObject record = request.json().toObject();
    const QJsonObject before = found >= 0 ? records.at(found).toObject() : QJsonObject();
    // A new number is taken only without an id in the path, so editing keeps the id and uses up
    // none.
    record.insert("id", itemId ? *itemId : desk().nextItemId++);
    // A prepayment carries "amount" and an extra "price"; whichever is present is brought to the
    // stored text form.
    for (const char* amountKey : {"amount", "price"}) {
        if (record.contains(QLatin1String(amountKey))) {
            record.insert(QLatin1String(amountKey), demoAmountText(record.value(QLatin1String(amountKey))));
        }
    }
    // These fields are set here whatever the body says. When an existing prepayment is edited, its
    // document number and status are carried over from the old record; a new one gets a number
    // from its id and the status "held".
    if (advance) {
        record.insert("doc_no_string",
                      itemId ? before.value("doc_no_string")
                             : QJsonValue(QStringLiteral("AR-H%1").arg(record.value("id").toInteger())));
        record.insert("folio_id", QJsonValue());
        record.insert("folio_display_id", QJsonValue());
        record.insert("guest_name",
                      booking.value("guest").toObject().value("party").toObject().value("name"));
        record.insert("status", before.value("status").toString(QStringLiteral("held")));
        record.insert("recorded_by_name", "Front desk");
    }
    if (found >= 0) {
        records[found] = record;
    } else {
        records.append(record);
    }
    booking.insert(key, records);
    // Only a new prepayment is passed to the drawer. Passing an edited one as well would hand the
    // same money over twice.
    if (advance && !itemId) {
        demoDrawerTakes(record, QStringLiteral("payment"), false);
    }
    return ScriptedReply::json(itemId ? 200 : 201, record);
}

// Writes to either the halls or the add-ons; the caller passes the list together with its own
// counter, and the two must belong together. An unknown id, or a method that is not handled, gives
// nothing.
std::optional<ScriptedReply> listWrite(QJsonArray& list, const RecordedRequest& request,
                                       std::optional<qint64> id, qint64& nextId) {
    if (request.method == "POST") {
        QJsonObject record = request.json().toObject();
        record.remove("tax_id");
        record.remove("properties");
        record.insert("id", nextId++);
        // Only add-ons have a price, so a hall is stored without the price fields.
        if (record.contains("price")) {
            record.insert("price", hallMoney(record.value("price").toDouble()));
            record.insert("price_mode2", "0.00");
            record.insert("price_mode3", "0.00");
        }
        list.append(record);
        return ScriptedReply::json(201, record);
    }
    for (qsizetype i = 0; id && i < list.size(); ++i) {
        QJsonObject record = list.at(i).toObject();
        if (record.value("id").toInteger() != *id) {
            continue;
        }
        if (request.method == "DELETE") {
            // The entry is marked and stays in the list, so bookings that use it can still be
            // billed under its name.
            record.insert("deleted", true);
            list[i] = record;
            return ScriptedReply::json(200, QJsonObject{{"deleted", true}});
        }
        if (request.method == "PUT") {
            QJsonObject body = request.json().toObject();
            // Merges key by key: fields the body leaves out keep their value. The id cannot be
            // changed, and "tax_id" and "properties" are not stored, as when adding.
            for (auto it = body.begin(); it != body.end(); ++it) {
                if (it.key() != "id" && it.key() != "tax_id" && it.key() != "properties") {
                    record.insert(it.key(), it.key() == "price" ? QJsonValue(hallMoney(it.value().toDouble()))
                                                                : QJsonValue(it.value()));
                }
            }
            list[i] = record;
            return ScriptedReply::json(200, record);
        }
    }
    return std::nullopt;
}

std::optional<ScriptedReply> answer(const RecordedRequest& request) {
    // Has to come before seedHalls(): seeding sends a guest request round the areas, and this test
    // turns such a request away without touching the desk.
    if (!request.path.startsWith("/api/hall")) {
        return std::nullopt;
    }
    seedHalls();
    HallDesk& d = desk();
    if (request.path == "/api/hall-reservation/") {
        if (request.method == "GET") {
            const QDate start = QDate::fromString(request.queryValue("start"), Qt::ISODate);
            const QDate end = QDate::fromString(request.queryValue("end"), Qt::ISODate);
            QJsonArray list;
            for (const QJsonObject& booking : d.bookings) {
                // A missing or unreadable date sets no limit on that side. Unlike in freeHalls(),
                // the limits are inclusive, so a booking that ends on the first day asked for is
                // still listed. Cancelled bookings are listed too.
                if ((!start.isValid() || bookingDay(booking, "end") >= start) &&
                    (!end.isValid() || bookingDay(booking, "start") <= end)) {
                    list.append(booking);
                }
            }
            return ScriptedReply::json(200, list);
        }
        if (request.method == "POST") {
            return saveBooking(request, std::nullopt);
        }
    }
    // For /api/hall-reservation/1/advance/3/ the captures are "1", "advance" and "3"; without an
    // item id the last is empty, which means the whole list or a new entry.
    static const QRegularExpression items(
        QStringLiteral("^/api/hall-reservation/(\\d+)/(advance|addon)/(?:(\\d+)/)?$"));
    if (const QRegularExpressionMatch match = items.match(request.path); match.hasMatch()) {
        const auto index = bookingIndex(match.captured(1).toLongLong());
        if (!index) {
            return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
        }
        // The booking is passed by reference, so itemAnswer() changes it in place in the desk.
        return itemAnswer(
            request, d.bookings[*index], match.captured(2),
            match.captured(3).isEmpty() ? std::nullopt : std::optional(match.captured(3).toLongLong()));
    }
    // Takes the booking itself, its cancelling and its cash payments. The payment capture includes
    // its slash, "5/", which is why one character is cut off below before it is read as a number.
    static const QRegularExpression one(
        QStringLiteral("^/api/hall-reservation/(\\d+)/?(cancel/|cash-payment/(\\d+/)?)?$"));
    if (const QRegularExpressionMatch match = one.match(request.path); match.hasMatch()) {
        const qint64 id = match.captured(1).toLongLong();
        const auto index = bookingIndex(id);
        if (!index) {
            return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
        }
        const QString rest = match.captured(2);
        if (rest.isEmpty() && request.method == "GET") {
            return ScriptedReply::json(200, d.bookings.at(*index));
        }
        if (rest.isEmpty() && request.method == "PUT") {
            return saveBooking(request, id);
        }
        if (rest == "cancel/" && request.method == "DELETE") {
            // Cancelling only changes the status; the payments, extras and prepayments stay on the
            // booking.
            d.bookings[*index].insert("status_room", 3);
            return ScriptedReply::json(200, d.bookings.at(*index));
        }
        if (rest.startsWith("cash-payment/")) {
            const QString payment = match.captured(3);
            return paymentAnswer(
                request, *index,
                payment.isEmpty() ? std::nullopt : std::optional(payment.chopped(1).toLongLong()));
        }
    }
    if (request.path == "/api/hall/availability/" && request.method == "GET") {
        return ScriptedReply::json(200, freeHalls(request));
    }
    if (request.path == "/api/hall/" && request.method == "GET") {
        return ScriptedReply::json(200, d.halls);
    }
    if (request.path == "/api/hall/addons/" && request.method == "GET") {
        return ScriptedReply::json(200, d.addons);
    }
    // For /api/hall/addons/902/ the captures are "addons/" and "902/"; an empty first capture
    // means the halls. Reading the lists is answered above, so this is left with the writes.
    static const QRegularExpression item(QStringLiteral("^/api/hall/(addons/)?(\\d+/)?$"));
    if (const QRegularExpressionMatch match = item.match(request.path); match.hasMatch()) {
        const QString idText = match.captured(2);
        const std::optional<qint64> id =
            idText.isEmpty() ? std::nullopt : std::optional(idText.chopped(1).toLongLong());
        if (match.captured(1).isEmpty()) {
            return listWrite(d.halls, request, id, d.nextHallId);
        }
        return listWrite(d.addons, request, id, d.nextAddonId);
    }
    return std::nullopt;
}

const DemoArea hallsArea(&answer);

// Adds the halls to the essentials each time these are put together, so halls added or changed
// meanwhile are included. It seeds first, as the essentials may be asked for before any hall
// request.
const DemoEssentialsArea hallEssentials([](QJsonObject& essentials) {
    seedHalls();
    essentials.insert(QStringLiteral("halls"), desk().halls);
});

}  // namespace

// Collects the charges from the booking and the desk's lists at the time of the call. The rent and
// its cash payments are not passed on.
std::optional<DemoHallCharges> demoHallCharges(qint64 bookingId) {
    seedHalls();
    const auto index = bookingIndex(bookingId);
    if (!index) {
        return std::nullopt;
    }
    const QJsonObject& booking = desk().bookings.at(*index);
    DemoHallCharges charges;
    charges.buyer = booking.value("guest").toObject().value("party").toObject();
    charges.guestName = charges.buyer.value("name").toString();
    charges.title = booking.value("invoice_narration").toString();
    // Without a narration the hall names are joined in the booking's order: halls 1 and 2 give
    // "Grand Hall, Garden Terrace". Deleted halls are still found, since they stay in the list.
    if (charges.title.isEmpty()) {
        QStringList names;
        for (const QJsonValue& id : booking.value("halls").toArray()) {
            for (const QJsonValue& hall : std::as_const(desk().halls)) {
                if (hall.toObject().value("id").toInteger() == id.toInteger()) {
                    names.append(hall.toObject().value("name").toString());
                }
            }
        }
        charges.title = names.join(QStringLiteral(", "));
    }
    // An extra's name comes from the product as it is now, but price and quantity from the
    // booking. The name stays empty if no product has that id.
    for (const QJsonValue& value : booking.value("addons").toArray()) {
        const QJsonObject addon = value.toObject();
        QString name;
        for (const QJsonValue& product : std::as_const(desk().addons)) {
            if (product.toObject().value("id").toInteger() == addon.value("item").toInteger()) {
                name = product.toObject().value("name").toString();
            }
        }
        charges.extras.append(
            DemoFolioExtra{name, addon.value("quantity").toDouble(), demoMinor(addon.value("price"))});
    }
    charges.advances = booking.value("advances").toArray();
    // A JSON number reports itself as a double, so this tells an invoice id from null; without
    // one, invoiceId stays unset.
    if (booking.value("invoice").isDouble()) {
        charges.invoiceId = booking.value("invoice").toInteger();
    }
    return charges;
}

// Storing the id is all it takes to lock the booking, since itemAnswer() tests this field. An
// unknown booking is ignored.
void demoHallInvoiced(qint64 bookingId, qint64 invoiceId) {
    if (const auto index = bookingIndex(bookingId)) {
        desk().bookings[*index].insert("invoice", invoiceId);
    }
}

// The booking is found by its invoice, as the caller need not know which booking was billed. Its
// extras and prepayments are kept and can be changed again.
void demoHallInvoiceVoided(qint64 invoiceId) {
    for (QJsonObject& booking : desk().bookings) {
        if (booking.value("invoice").isDouble() && booking.value("invoice").toInteger() == invoiceId) {
            booking.insert("invoice", QJsonValue::Null);
        }
    }
}

// Gives pairs of booking id and invoice id, in that order; freshly seeded, the only pair is 2 and
// 7001.
QList<QPair<qint64, qint64>> demoHallInvoices() {
    seedHalls();
    QList<QPair<qint64, qint64>> invoiced;
    for (const QJsonObject& booking : std::as_const(desk().bookings)) {
        if (booking.value("invoice").isDouble()) {
            invoiced.append({booking.value("id").toInteger(), booking.value("invoice").toInteger()});
        }
    }
    return invoiced;
}
