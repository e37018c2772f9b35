// The demo property's expenses of the last weeks with paging, filters and changes, and its vendors (more than
// one page of them, so an expense can name a vendor the form's first page lacks).

#include "demo_areas.h"
#include "demo_drawer.h"
#include "demo_money.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

// Answers requests under /api/expense/ from one in-memory Office, seeded on first use and then
// changed in place, so a saved or deleted record shows in later lists until the process ends.
// answer() sorts requests by path and method, vendors before expenses. Lists go through page(),
// which cuts out one page but reports the full count. saveExpense() serves both new and edited
// expenses and passes a new one on to the cash drawer. Requests that fit no branch get nullopt.
struct Office {
    QList<QJsonObject> expenses;  // newest first
    QList<QJsonObject> vendors;
    qint64 nextExpenseId = 1;
    qint64 nextVendorId = 1;
};

// An empty address also empties city and postcode, so the three are filled or blank together;
// address is dereferenced and must not be null.
QJsonObject vendor(qint64 id, const QString& name, const char* address) {
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"email", ""},
                       {"contact_number_country_code", 49},
                       {"contact_number", 1701234500 + id},
                       {"address", address},
                       {"city_district_town", *address ? "Berlin" : ""},
                       {"pincode", *address ? "10115" : ""},
                       {"state", ""},
                       {"country", "DE"},
                       {"tax_number", ""}};
}

// An unknown id gives an empty name rather than an error, so an expense can be saved with a vendor
// that is not in the list.
QString vendorName(const Office& office, qint64 id) {
    for (const QJsonObject& v : office.vendors) {
        if (v.value("id").toInteger() == id) {
            return v.value("name").toString();
        }
    }
    return {};
}

Office& office() {
    // The lambda runs once, on the first call; later calls get the same object by reference, which
    // is what makes edits last. Vendors are seeded before expenses because vendorName() looks them
    // up in the half-built office.
    static Office o = [] {
        Office seeded;
        const char* names[] = {"Spree Linen Service", "Kiez Bakery", "Havel Plumbing", "Stadtwerke Energy",
                               "Mitte Office Supplies"};
        for (int i = 0; i < 20; ++i) {
            const QString name =
                i < 5 ? QString::fromLatin1(names[i]) : QStringLiteral("Supplier %1").arg(i + 1);
            seeded.vendors.append(vendor(seeded.nextVendorId++, name, i % 2 == 0 ? "Torstrasse 12" : ""));
        }
        const QDate today = QDate::currentDate();
        // Index i is dated i days back, which gives the newest-first order. Expenses 5, 11 and 23
        // name vendor 20; 17 would too, but 17 % 7 == 3 leaves it without a vendor.
        for (int i = 0; i < 24; ++i) {
            // The last vendor is beyond the vendors' first page of 15.
            const qint64 vendorId = i % 6 == 5 ? 20 : (i % 5) + 1;
            QString notes;
            if (i == 1) {
                notes = QStringLiteral("Towels, sheets and pillow cases\nsecond delivery");
            } else if (i % 4 == 0) {
                notes = QStringLiteral("Monthly invoice");
            }
            // The cents are padded to two digits: i = 1 gives 40 + 37 and 7, so "77.07" and not
            // "77.7".
            seeded.expenses.append(QJsonObject{
                {"id", seeded.nextExpenseId++},
                {"vendor", i % 7 == 3 ? QJsonValue() : QJsonValue(vendorId)},
                {"vendor_name", i % 7 == 3 ? QJsonValue() : QJsonValue(vendorName(seeded, vendorId))},
                {"category", 1 + i % 3},
                {"amount",
                 QStringLiteral("%1.%2").arg(40 + i * 37).arg(i * 7 % 100, 2, 10, QLatin1Char('0'))},
                {"date", today.addDays(-i).toString(Qt::ISODate)},
                {"payment_mode", 1 + i % 3},
                {"notes", notes},
                {"recorded_by", 1},
                {"created", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}});
        }
        return seeded;
    }();
    return o;
}

// A missing key and an empty value both come back empty; the list filters read that as "no
// filter".
QString queryValue(const RecordedRequest& request, const char* key) {
    for (const auto& [name, value] : request.query) {
        if (name == QLatin1String(key)) {
            return value;
        }
    }
    return {};
}

// The default page of the backend is 15 entries.
QJsonObject page(const QList<QJsonObject>& all, const RecordedRequest& request) {
    const QString limitText = queryValue(request, "limit");
    // A limit of zero, below zero or not a number becomes 1.
    const qsizetype limit = limitText.isEmpty() ? 15 : std::max<qsizetype>(1, limitText.toLongLong());
    const qsizetype offset = queryValue(request, "offset").toLongLong();
    QJsonArray items;
    // An offset past the end yields no items, while count stays the full size: of 24 expenses,
    // offset 15 returns 9 and count 24.
    for (qsizetype i = offset; i < std::min(offset + limit, all.size()); ++i) {
        items.append(all.at(i));
    }
    return QJsonObject{{"items", items}, {"count", all.size()}};
}

// The leading slash makes section 0 empty, so "/api/expense/7/" has its id in section 3 and
// "/api/expense/vendor/7/" in section 4. Text that is no number gives 0, below the first id handed
// out.
qint64 idInPath(const QString& path, int section) {
    return path.section(QLatin1Char('/'), section, section).toLongLong();
}

std::optional<ScriptedReply> saveExpense(Office& o, const RecordedRequest& request,
                                         std::optional<qint64> id) {
    QJsonObject sent = request.json().toObject();
    // The amount must come as a JSON string, as the seeded ones do; a JSON number is refused. The
    // check stands before the id is drawn, so a refused save uses up no id.
    if (!sent.value("amount").isString() || sent.value("category").isNull()) {
        return ScriptedReply::json(400, QJsonObject{{"amount", QJsonArray{"A valid number is required."}}});
    }
    sent.insert("id", id ? *id : o.nextExpenseId++);
    // The name is copied into the expense here, so renaming or deleting the vendor later leaves
    // saved expenses as they were.
    sent.insert("vendor_name", sent.value("vendor").isDouble()
                                   ? QJsonValue(vendorName(o, sent.value("vendor").toInteger()))
                                   : QJsonValue());
    // An edit replaces the whole record with what was sent and returns from this block, so it
    // records no drawer move.
    if (id) {
        for (QJsonObject& e : o.expenses) {
            if (e.value("id").toInteger() == *id) {
                e = sent;
                return ScriptedReply::json(200, sent);
            }
        }
        return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
    }
    o.expenses.prepend(sent);
    // An expense is paid when it is recorded: in cash, out of the drawer.
    const QString vendor = sent.value("vendor_name").toString();
    // Without a vendor name the notes serve as the drawer line's reference; a missing payment_mode
    // counts as 1, cash.
    demoDrawerRecord({QStringLiteral("payout"), vendor.isEmpty() ? sent.value("notes").toString() : vendor,
                      sent.value("payment_mode").toInt(1), demoMinor(sent.value("amount")), true, false});
    return ScriptedReply::json(201, sent);
}

std::optional<ScriptedReply> answer(const RecordedRequest& request) {
    if (!request.path.startsWith(QLatin1String("/api/expense/"))) {
        return std::nullopt;
    }
    Office& o = office();
    // Vendor paths also start with "/api/expense/", so they must be split off first; otherwise the
    // expense branches would read "vendor" as an id.
    const bool vendors = request.path.startsWith(QLatin1String("/api/expense/vendor/"));
    if (vendors) {
        if (request.method == QLatin1String("GET")) {
            return ScriptedReply::json(200, page(o.vendors, request));
        }
        if (request.method == QLatin1String("POST") || request.method == QLatin1String("PUT")) {
            QJsonObject sent = request.json().toObject();
            const qint64 id =
                request.method == QLatin1String("PUT") ? idInPath(request.path, 4) : o.nextVendorId++;
            sent.insert("id", id);
            // A POST carries a fresh id that matches nothing here, so it falls through to the
            // prepend and 201.
            for (QJsonObject& v : o.vendors) {
                if (v.value("id").toInteger() == id) {
                    v = sent;
                    return ScriptedReply::json(200, sent);
                }
            }
            o.vendors.prepend(sent);
            return ScriptedReply::json(201, sent);
        }
        if (request.method == QLatin1String("DELETE")) {
            const qint64 id = idInPath(request.path, 4);
            // Deleting an id that is not there still answers 204.
            o.vendors.removeIf([id](const QJsonObject& v) { return v.value("id").toInteger() == id; });
            return ScriptedReply::empty(204);
        }
        return std::nullopt;
    }
    if (request.method == QLatin1String("GET") && request.path == QLatin1String("/api/expense/")) {
        const QDate start = QDate::fromString(queryValue(request, "start"), Qt::ISODate);
        const QDate end = QDate::fromString(queryValue(request, "end"), Qt::ISODate);
        const QString category = queryValue(request, "category");
        const QString vendorId = queryValue(request, "vendor");
        QList<QJsonObject> matching;
        for (const QJsonObject& e : o.expenses) {
            const QDate date = QDate::fromString(e.value("date").toString(), Qt::ISODate);
            // Both ends of the period are included; a missing or unreadable bound does not limit
            // the list.
            if ((start.isValid() && date < start) || (end.isValid() && date > end))
                continue;
            if (!category.isEmpty() && e.value("category").toInteger() != category.toLongLong())
                continue;
            // An expense without a vendor reads as 0 here, so filtering by a real vendor id leaves
            // it out.
            if (!vendorId.isEmpty() && e.value("vendor").toInteger() != vendorId.toLongLong())
                continue;
            matching.append(e);
        }
        return ScriptedReply::json(200, page(matching, request));
    }
    if (request.method == QLatin1String("POST") && request.path == QLatin1String("/api/expense/")) {
        return saveExpense(o, request, std::nullopt);
    }
    if (request.method == QLatin1String("PUT")) {
        return saveExpense(o, request, idInPath(request.path, 3));
    }
    if (request.method == QLatin1String("DELETE")) {
        const qint64 id = idInPath(request.path, 3);
        o.expenses.removeIf([id](const QJsonObject& e) { return e.value("id").toInteger() == id; });
        return ScriptedReply::empty(204);
    }
    return std::nullopt;
}

// Hands answer() over by address, its one use in this file. The office is still seeded no earlier
// than the first matching request.
const DemoArea expenses(&answer);

}  // namespace
