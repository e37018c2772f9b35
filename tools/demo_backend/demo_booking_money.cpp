/*
 * Answers requests on a folio's advances, security deposits and booking extras, and hands the same
 * records to other code through the functions at the end. A request enters at answerMoney, which
 * matches the path, fetches the folio's lists and lets upsert or closeDeposit change them in
 * place. Those lists live in one shared hash and are filled on first access, whichever entry point
 * comes first. New advances and deposits, and deposit closings, are also reported to the drawer
 * functions. The part kept from a closed deposit becomes an advance, so it then counts in the
 * folio's prepayment total.
 */
#include "demo_booking_money.h"

#include "demo_areas.h"
#include "demo_drawer.h"
#include "demo_folio_billing.h"
#include "demo_money.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

// Prepayments, security deposits and extras of the demo folios, kept in memory: every folio starts with the
// same few records, and what staff add or close stays until the demo backend stops.
namespace {

// Moments are relative to the current day, so seeded records stay recent whenever the program
// runs: momentText(-2, 10) is two days ago at 10:15:00.
QString momentText(int dayOffset, int hour) {
    return QDateTime(QDate::currentDate().addDays(dayOffset), QTime(hour, 15))
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QJsonObject product(int id, const char* name, const char* price, bool deleted) {
    return QJsonObject{{"id", id},
                       {"name", QString::fromUtf8(name)},
                       {"unit", "UNT"},
                       {"stock_keeping_unit", 1},
                       {"tax", QJsonObject{{"id", 1}, {"title", "VAT"}}},
                       {"price", QString::fromLatin1(price)},
                       {"price_mode2", "0"},
                       {"price_mode3", "0"},
                       {"apply_discount", false},
                       {"deleted", deleted}};
}

// Both lists keep the order of entry. New records go to the end, which answerMoney relies on when
// it reads last() right after a create.
struct FolioMoney {
    QList<QJsonObject> advances;
    QList<QJsonObject> deposits;
    QHash<qint64, QList<QJsonObject>> addOns;  // by booking id
};

// A function-local static is built on the first call, so it is ready even if another static object
// reaches it during start-up.
QHash<qint64, FolioMoney>& folios() {
    static QHash<qint64, FolioMoney> all;
    return all;
}

// Returned by reference so that callers advance it with ++nextId(); the first id handed out is
// 901. Advances, deposits and extras of every folio draw from this one counter.
qint64& nextId() {
    static qint64 id = 900;
    return id;
}

QJsonObject advance(qint64 id, qint64 folioId, const char* amount, int mode, const char* reference,
                    const QString& docNo, int dayOffset) {
    return QJsonObject{{"id", id},
                       {"created", momentText(dayOffset, 10)},
                       {"amount", QString::fromLatin1(amount)},
                       {"payment_mode", mode},
                       {"reference", QString::fromUtf8(reference)},
                       {"doc_no_string", docNo},
                       {"folio_id", folioId},
                       {"folio_display_id", demoFolioDisplayId(folioId)},
                       {"guest_name", "Lena Fischer"},
                       {"status", "held"},
                       {"recorded_by_name", "Front desk"}};
}

// Builds a seeded deposit whose dependent fields follow from the arguments. Any status but "held"
// counts as closed and fills the closing time and name. The forfeited amount is compared as text,
// so "nothing kept" must be written exactly "0.00", or a PP- number appears. Only kind 2 gets an
// expiry, six days ahead; for other kinds the field is present but null.
QJsonObject deposit(qint64 id, int kind, const char* amount, int mode, const char* reference,
                    const char* status, const char* returned, const char* forfeited, int dayOffset) {
    const bool closed = QLatin1String(status) != QLatin1String("held");
    return QJsonObject{
        {"id", id},
        {"created", momentText(dayOffset, 14)},
        {"kind", kind},
        {"amount", QString::fromLatin1(amount)},
        {"payment_mode", mode},
        {"reference", QString::fromUtf8(reference)},
        {"expires_on", kind == 2 ? QJsonValue(momentText(6, 0)) : QJsonValue()},
        {"notes", ""},
        {"doc_no_string", QStringLiteral("SD-%1").arg(id)},
        {"status", QString::fromLatin1(status)},
        {"returned_amount", QString::fromLatin1(returned)},
        {"forfeited_amount", QString::fromLatin1(forfeited)},
        {"closed_at", closed ? QJsonValue(momentText(0, 11)) : QJsonValue()},
        {"forfeited_doc_no_string",
         QLatin1String(forfeited) != QLatin1String("0.00") ? QStringLiteral("PP-%1").arg(id) : QString()},
        {"guest_name", "Lena Fischer"},
        {"recorded_by_name", "Front desk"},
        {"closed_by_name", closed ? "Front desk" : ""}};
}

// Finds the folio's records, creating them on first access. The reference points into the hash,
// and a later insert for another folio may move the entries, so use it within one request and
// don't store it.
FolioMoney& folioMoney(qint64 folioId) {
    auto found = folios().find(folioId);
    if (found != folios().end()) {
        return *found;
    }
    FolioMoney money;
    // The empty entry is stored as well, so later calls find it and never seed this folio,
    // whatever demoFolioIsNew answers by then.
    if (demoFolioIsNew(folioId)) {
        // A folio opened today holds nothing yet.
        return folios().insert(folioId, money).value();
    }
    // Seeded ids derive from the folio id and are the same on each run: folio 12 gets advances 121
    // and 122, and deposits 121, 122 and 123. Advances and deposits may share a number because
    // they are looked up in separate lists.
    const qint64 base = folioId * 10;
    money.advances = {
        advance(base + 1, folioId, "150.00", 1, "Cash at arrival", QStringLiteral("AR-%1").arg(base + 1), -2),
        advance(base + 2, folioId, "80.50", 4, "Card ending 4242", QString(), -1)};
    // The three cover the main cases: an open deposit of kind 1, an open one of kind 2 with an
    // expiry, and a closed one whose 200.00 was split into 150.00 returned and 50.00 kept.
    money.deposits = {deposit(base + 1, 1, "100.00", 1, "", "held", "0.00", "0.00", -2),
                      deposit(base + 2, 2, "250.00", 4, "AUTH 884211 / 4242", "held", "0.00", "0.00", -1),
                      deposit(base + 3, 1, "200.00", 1, "", "part_forfeited", "150.00", "50.00", -4)};
    return folios().insert(folioId, money).value();
}

// Tests whether the booking has an entry, not whether its list is empty; otherwise a booking whose
// extras were all deleted would get the seeded ones back. The items 701 and 703 must exist in
// demoRoomAddons, where demoBookingExtras looks up their names.
QList<QJsonObject>& bookingAddOns(qint64 folioId, qint64 bookingId) {
    FolioMoney& money = folioMoney(folioId);
    if (!money.addOns.contains(bookingId) && demoFolioIsNew(folioId)) {
        money.addOns.insert(bookingId, {});
    } else if (!money.addOns.contains(bookingId)) {
        money.addOns.insert(bookingId, {QJsonObject{{"id", bookingId * 10 + 1},
                                                    {"item", 701},
                                                    {"price", "25.00"},
                                                    {"quantity", 2},
                                                    {"created", momentText(-1, 9)}},
                                        QJsonObject{{"id", bookingId * 10 + 2},
                                                    {"item", 703},
                                                    {"price", "45.00"},
                                                    {"quantity", 1},
                                                    {"created", momentText(0, 8)}}});
    }
    return money.addOns[bookingId];
}

QJsonArray listOf(const QList<QJsonObject>& records) {
    QJsonArray list;
    for (const QJsonObject& record : records) {
        list.append(record);
    }
    return list;
}

// The saved form of a posted record, as the service answers it: a new id (unless it replaces one), a receipt
// number, amounts as texts with the currency's decimals, and a new deposit held with nothing returned or kept
// yet.
QJsonObject saved(QJsonObject body, qint64 id, const QString& receiptPrefix) {
    body.insert("id", id);
    if (!receiptPrefix.isEmpty()) {
        body.insert("doc_no_string", QString(receiptPrefix + QString::number(id)));
    }
    // Only amounts present in the body are rewritten; a missing one is not added here.
    for (const char* key : {"amount", "price", "returned_amount", "forfeited_amount"}) {
        if (body.contains(QLatin1String(key))) {
            body.insert(QLatin1String(key), demoAmountText(body.value(QLatin1String(key))));
        }
    }
    // Replacements pass an empty prefix, so these zero defaults reach new deposits only.
    if (receiptPrefix == QLatin1String("SD-")) {
        for (const char* key : {"returned_amount", "forfeited_amount"}) {
            if (!body.contains(QLatin1String(key))) {
                body.insert(QLatin1String(key), demoMinorText(0));
            }
        }
    }
    if (!body.contains("status") && !receiptPrefix.isEmpty()) {
        body.insert("status", "held");
    }
    if (!body.contains("created")) {
        body.insert("created", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    }
    return body;
}

// Saves the record sent; `folioKeys` are what the service adds of the folio the record belongs to.
std::optional<ScriptedReply> upsert(QList<QJsonObject>& records, const RecordedRequest& request,
                                    std::optional<qint64> id, const QString& receiptPrefix,
                                    const QJsonObject& folioKeys = {}) {
    const QJsonObject body = request.json().toObject();
    // Without an id the record is created under a fresh one and appended; with an id the matching
    // record is replaced, or 404 is answered if there is none. The folio keys go in last and so
    // win over same-named fields in the body.
    if (!id) {
        QJsonObject record = saved(body, ++nextId(), receiptPrefix);
        for (auto it = folioKeys.begin(); it != folioKeys.end(); ++it) {
            record.insert(it.key(), it.value());
        }
        records.append(record);
        return ScriptedReply::json(201, record);
    }
    for (QJsonObject& record : records) {
        if (record.value("id").toInteger() == *id) {
            // Read the receipt number before the overwrite, since the replacement is built from
            // the body alone. The empty prefix passed to saved keeps it from issuing a new number.
            const QString docNo = record.value("doc_no_string").toString();
            record = saved(body, *id, QString());
            for (auto it = folioKeys.begin(); it != folioKeys.end(); ++it) {
                record.insert(it.key(), it.value());
            }
            if (!receiptPrefix.isEmpty()) {
                record.insert("doc_no_string", docNo);
            }
            return ScriptedReply::json(200, record);
        }
    }
    return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
}

// Closes a held deposit once; a second attempt gets 400 and changes nothing, so the drawer is not
// charged twice. The amounts come from the body's "returned" and "forfeited".
std::optional<ScriptedReply> closeDeposit(FolioMoney& money, qint64 id, const QJsonObject& body) {
    for (QJsonObject& record : money.deposits) {
        if (record.value("id").toInteger() != id) {
            continue;
        }
        if (record.value("status").toString() != QLatin1String("held")) {
            return ScriptedReply::json(400, QJsonObject{{"detail", "This deposit is already closed."}});
        }
        const qint64 returned = demoMinor(body.value("returned"));
        const qint64 kept = demoMinor(body.value("forfeited"));
        const bool hold = record.value("kind").toInt() == 2;
        // With nothing kept, kind 2 ends as "released" and other kinds as "returned". Once
        // something is kept the kind no longer matters: 150.00 returned and 50.00 kept gives
        // "part_forfeited", 0 returned and 200.00 kept gives "forfeited".
        QString status = hold ? QStringLiteral("released") : QStringLiteral("returned");
        if (kept > 0) {
            status = returned > 0 ? QStringLiteral("part_forfeited") : QStringLiteral("forfeited");
        }
        record.insert("status", status);
        record.insert("returned_amount", demoMinorText(returned));
        record.insert("forfeited_amount", demoMinorText(kept));
        record.insert("closed_at", QDateTime::currentDateTime().toString(Qt::ISODate));
        record.insert("closed_by_name", "Front desk");
        // What is handed back leaves the drawer; what is kept stays in it as takings.
        const int mode = record.value("payment_mode").toInt();
        const QString docNo = record.value("doc_no_string").toString();
        // For 150.00 returned and 50.00 kept, the deposit entry carries the full 200.00 and the
        // payment entry 50.00; the difference is the 150.00 handed back.
        demoDrawerRecord({QStringLiteral("deposit"), docNo, mode, returned + kept, true, true});
        demoDrawerRecord(
            {QStringLiteral("payment"), QStringLiteral("PP-%1").arg(id), mode, kept, false, false});
        if (kept > 0) {
            record.insert("forfeited_doc_no_string", QStringLiteral("PP-%1").arg(id));
            // The kept amount joins the advances under the same PP- number as the drawer's payment
            // entry, which ties the two together, and demoFolioPrepaymentMinor then includes it.
            money.advances.append(
                QJsonObject{{"id", ++nextId()},
                            {"created", QDateTime::currentDateTime().toString(Qt::ISODate)},
                            {"amount", demoMinorText(kept)},
                            {"payment_mode", record.value("payment_mode")},
                            {"reference", QStringLiteral("Retained from deposit %1").arg(id)},
                            {"doc_no_string", QStringLiteral("PP-%1").arg(id)},
                            {"folio_id", QJsonValue()},
                            {"folio_display_id", QJsonValue()},
                            {"status", "held"}});
        }
        return ScriptedReply::json(200, record);
    }
    return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
}

// A group that took no part in the match is captured as an empty string, which here means that the
// path named no record.
std::optional<qint64> optionalId(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<qint64>(text.toLongLong());
}

// Returns nullopt for a path that fits none of the three patterns, which differs from a 404 for a
// missing record. The patterns are anchored at both ends, so a path must fit completely, including
// its final slash.
std::optional<ScriptedReply> answerMoney(const RecordedRequest& request) {
    static const QRegularExpression advances(QStringLiteral("^/api/folio/(\\d+)/advance/(?:(\\d+)/)?$"));
    static const QRegularExpression deposits(
        QStringLiteral("^/api/folio/(\\d+)/security-deposit/(?:(\\d+)/)?(close/)?$"));
    static const QRegularExpression addOns(
        QStringLiteral("^/api/folio/(\\d+)/reservation/(\\d+)/addons/(?:(\\d+)/)?$"));
    const QString& method = request.method;
    if (const auto match = advances.match(request.path); match.hasMatch()) {
        FolioMoney& money = folioMoney(match.captured(1).toLongLong());
        if (method == QLatin1String("GET")) {
            return ScriptedReply::json(200, listOf(money.advances));
        }
        const qint64 folioId = match.captured(1).toLongLong();
        const std::optional<qint64> id = optionalId(match.captured(2));
        std::optional<ScriptedReply> reply =
            upsert(money.advances, request, id, QStringLiteral("AR-"),
                   QJsonObject{{"folio_id", folioId}, {"folio_display_id", demoFolioDisplayId(folioId)}});
        // Only a create reports to the drawer; replacing a record does not. upsert has just
        // appended the new record, so last() is the right one.
        if (!id && reply && reply->status == 201) {
            demoDrawerTakes(money.advances.last(), QStringLiteral("payment"), false);
        }
        return reply;
    }
    if (const auto match = deposits.match(request.path); match.hasMatch()) {
        FolioMoney& money = folioMoney(match.captured(1).toLongLong());
        const std::optional<qint64> id = optionalId(match.captured(2));
        // Closing has to be handled before the general save, or upsert would replace the whole
        // deposit with the short closing body.
        if (!match.captured(3).isEmpty() && id) {
            return closeDeposit(money, *id, request.json().toObject());
        }
        if (method == QLatin1String("GET")) {
            return ScriptedReply::json(200, listOf(money.deposits));
        }
        std::optional<ScriptedReply> reply = upsert(money.deposits, request, id, QStringLiteral("SD-"));
        if (!id && reply && reply->status == 201) {
            demoDrawerTakes(money.deposits.last(), QStringLiteral("deposit"), true);
        }
        return reply;
    }
    if (const auto match = addOns.match(request.path); match.hasMatch()) {
        QList<QJsonObject>& records =
            bookingAddOns(match.captured(1).toLongLong(), match.captured(2).toLongLong());
        const std::optional<qint64> id = optionalId(match.captured(3));
        if (method == QLatin1String("GET")) {
            return ScriptedReply::json(200, listOf(records));
        }
        if (method == QLatin1String("DELETE") && id) {
            // An id that matches nothing removes nothing and still gets 200.
            records.removeIf(
                [id](const QJsonObject& record) { return record.value("id").toInteger() == *id; });
            return ScriptedReply::json(200, QJsonObject{});
        }
        // The empty prefix leaves extras without a receipt number or a default status, and no
        // drawer entry is made for them.
        return upsert(records, request, id, QString());
    }
    return std::nullopt;
}

// Constructing this object hands answerMoney over during static initialisation. Nothing else here
// refers to that function, so the object must stay although its name is not used again.
const DemoArea moneyArea(&answerMoney);

}  // namespace

// The deleted product stays in the list with its flag set, so its name can still be found for
// extras that refer to it.
QJsonArray demoRoomAddons() {
    return QJsonArray{product(701, "Extra bed", "25.00", false), product(702, "Gym card", "10.00", false),
                      product(703, "Airport pickup", "45.00", false),
                      product(704, "Spa coupon", "60.00", false),
                      product(705, "Late check-out", "30.00", true)};
}

// Joins each extra to its product name; an item missing from the product list gets an empty name.
// The price is the one stored with the extra, not the product's, and is not multiplied by the
// quantity: the seeded "Extra bed" comes out as quantity 2 at 25.00.
QList<DemoFolioExtra> demoBookingExtras(qint64 folioId, qint64 bookingId) {
    QHash<qint64, QString> names;
    for (const QJsonValue& product : demoRoomAddons()) {
        names.insert(product.toObject().value("id").toInteger(), product.toObject().value("name").toString());
    }
    QList<DemoFolioExtra> extras;
    for (const QJsonObject& addOn : bookingAddOns(folioId, bookingId)) {
        extras.append(DemoFolioExtra{names.value(addOn.value("item").toInteger()),
                                     addOn.value("quantity").toDouble(), demoMinor(addOn.value("price"))});
    }
    return extras;
}

QJsonArray demoFolioDeposits(qint64 folioId) {
    return listOf(folioMoney(folioId).deposits);
}

QJsonArray demoFolioPrepayments(qint64 folioId) {
    return listOf(folioMoney(folioId).advances);
}

// Adds up every advance whatever its status. The seeded 150.00 and 80.50 give the equivalent of
// 230.50, and a new folio gives 0.
qint64 demoFolioPrepaymentMinor(qint64 folioId) {
    qint64 minor = 0;
    for (const QJsonObject& advance : folioMoney(folioId).advances) {
        minor += demoMinor(advance.value("amount"));
    }
    return minor;
}
