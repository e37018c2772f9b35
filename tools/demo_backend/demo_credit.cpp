// The demo property's companies billed on account: three companies, ledgers that change with payments,
// write-offs and company edits, and the receivables ageing computed from them.

#include "demo_areas.h"
#include "demo_drawer.h"
#include "demo_money.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// The numbers are sent to the client as entry_type, so they have to stay as they are.
enum EntryType { charge = 1, payment = 2, writeOff = 3 };

// One ledger line. Entries are appended and not removed, and their order in the list decides which
// charge a payment settles first.
struct Entry {
    qint64 id;
    qint64 companyId;
    int type;
    // Charges are positive, payments and write-offs negative, so a balance is the plain sum.
    qint64 amountCents;  // signed
    QDate date;
    // What is still unpaid of a charge, from its full amount down to 0. Other entries carry 0.
    qint64 openCents;  // charges only
    QString reference;
    QString invoice;
    // 0 stands for no mode and is sent as null.
    int paymentMode = 0;
};

// Keeps the whole record as JSON, so fields a client saves come back unchanged. The id is read
// from it, so a stored record has to contain one.
struct Company {
    QJsonObject party;
    qint64 id() const { return party.value(QStringLiteral("id")).toInteger(); }
};

// All ledger data of the run. Both counters start above the ids of the sample data, which end at 3
// for companies and 31 for entries.
struct Ledgers {
    QList<Company> companies;
    QList<Entry> entries;
    qint64 nextCompanyId = 4;
    qint64 nextEntryId = 100;
};

// The sign is taken off first, because -5 / 100 is 0 and would lose the minus. So -5 becomes
// "-0.05" and 125000 becomes "1250.00".
QString centsText(qint64 cents) {
    const QString sign = cents < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = std::llabs(cents);
    return sign + QStringLiteral("%1.%2").arg(magnitude / 100).arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

QJsonObject party(qint64 id, const char* name, const char* email, const char* tax, const char* address,
                  const char* city) {
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"email", email},
                       {"contact_number_country_code", 49},
                       {"contact_number", 30123456 + id},
                       {"address", address},
                       {"city_district_town", city},
                       {"pincode", "10115"},
                       {"state", "Berlin"},
                       {"country", "DE"},
                       {"tax_number", tax}};
}

Ledgers& ledgers() {
    static Ledgers data = [] {
        Ledgers d;
        // Dates are set relative to the day of the first call, so the sample charges land in the
        // same ageing columns whenever the demo is started.
        const QDate today = QDate::currentDate();
        // Amounts and open cents are set by hand and have to agree: the first company's entries
        // add up to 125000 and so do its open charges. The third has a payment and no charge,
        // which gives a balance of -150.00.
        d.companies = {
            {party(1, "Acme Travel GmbH", "accounts@acme-travel.example", "DE811234567", "Friedrichstr. 12",
                   "Berlin")},
            {party(2, "Blue Lagoon Tours", "billing@bluelagoon.example", "", "", "")},
            {party(3, "Contoso Events AG", "", "DE299887766", "Alexanderplatz 1", "Berlin")},
        };
        // Acme owes 1,250.00 on charges of 75, 45, 20 and 0 days, after a payment and a write-off.
        d.entries = {
            {11, 1, charge, 40000, today.addDays(-75), 20000, {}, QStringLiteral("INV-1001")},
            {12, 1, charge, 50000, today.addDays(-45), 40000, {}, QStringLiteral("INV-1024")},
            {13, 1, payment, -20000, today.addDays(-40), 0, QStringLiteral("CHQ 1182"), {}, 3},
            {14, 1, writeOff, -10000, today.addDays(-30), 0, QStringLiteral("Disputed minibar"), {}},
            {15, 1, charge, 30000, today.addDays(-20), 30000, {}, QStringLiteral("INV-1057")},
            {16, 1, charge, 35000, today, 35000, {}, QStringLiteral("INV-1090")},
            {21, 2, charge, 30000, today.addDays(-12), 0, {}, QStringLiteral("INV-1063")},
            {22, 2, payment, -30000, today.addDays(-5), 0, QStringLiteral("UTR 55100423"), {}, 3},
            {31, 3, payment, -15000, today.addDays(-3), 0, QStringLiteral("Advance for March event"), {}, 3},
        };
        return d;
    }();
    return data;
}

// Gives a pointer into the list, or null for an unknown id. Appending a company may move the list,
// so the pointer should not be kept past that.
Company* companyOf(qint64 id) {
    for (Company& company : ledgers().companies) {
        if (company.id() == id) {
            return &company;
        }
    }
    return nullptr;
}

// Added up from the entries on each call, so there is no stored balance to update. A negative
// result means that the company has paid ahead.
qint64 balanceOf(qint64 companyId) {
    qint64 balance = 0;
    for (const Entry& entry : ledgers().entries) {
        if (entry.companyId == companyId) {
            balance += entry.amountCents;
        }
    }
    return balance;
}

QString typeLabel(int type) {
    switch (type) {
        case charge:
            return QStringLiteral("Charge");
        case payment:
            return QStringLiteral("Payment");
        default:
            return QStringLiteral("Write-off");
    }
}

QJsonObject companyJson(const Company& company) {
    QJsonObject object = company.party;
    // Goes into a copy and replaces any balance that a client sent along when saving the company.
    object.insert(QStringLiteral("balance"), centsText(balanceOf(company.id())));
    return object;
}

QJsonObject ledgerJson(const Company& company) {
    QJsonArray entries;
    qint64 open = 0;
    for (const Entry& entry : ledgers().entries) {
        if (entry.companyId != company.id()) {
            continue;
        }
        // The settled part is not stored but derived: a charge of 40000 with 20000 open shows
        // 200.00 settled. Payments and write-offs show 0.00 for both.
        QJsonObject object{
            {"id", entry.id},
            {"entry_type", entry.type},
            {"amount", centsText(entry.amountCents)},
            {"doc_date", QString(entry.date.toString(Qt::ISODate) + QStringLiteral("T10:00:00"))},
            {"settled_amount", centsText(entry.type == charge ? entry.amountCents - entry.openCents : 0)},
            {"open_amount", centsText(entry.type == charge ? entry.openCents : 0)},
            {"payment_mode", entry.paymentMode ? QJsonValue(entry.paymentMode) : QJsonValue()},
            {"reference", entry.reference},
            {"narration", ""},
            {"entry_type_label", typeLabel(entry.type)},
            {"invoice_doc_no", entry.invoice},
            {"recorded_by_name", "Demo Manager"}};
        entries.append(object);
        if (entry.type == charge) {
            open += entry.openCents;
        }
    }
    return QJsonObject{{"company", companyJson(company)},
                       {"balance", centsText(balanceOf(company.id()))},
                       {"open_total", centsText(open)},
                       {"entries", entries}};
}

// A payment settles the oldest open charges first.
void settleOldestFirst(qint64 companyId, qint64 cents) {
    // Goes by list order, not by date, so charges have to be stored oldest first. A payment of
    // 50000 on the first company's sample ledger clears the 20000 of the first charge and takes
    // 30000 off the second, leaving 10000 open there. Anything beyond the open charges remains as
    // credit in the balance.
    for (Entry& entry : ledgers().entries) {
        if (cents <= 0) {
            return;
        }
        if (entry.companyId == companyId && entry.type == charge && entry.openCents > 0) {
            const qint64 part = std::min(cents, entry.openCents);
            entry.openCents -= part;
            cents -= part;
        }
    }
}

// Sorts the open part of each charge by age in days. Payments made ahead are not taken off, so the
// total is what is open and not the sum of the balances.
QJsonObject receivablesJson() {
    const QDate today = QDate::currentDate();
    QJsonArray rows;
    qint64 sums[5] = {0, 0, 0, 0, 0};
    for (const Company& company : ledgers().companies) {
        qint64 buckets[5] = {0, 0, 0, 0, 0};  // total, current, 1-30, 31-60, over 60
        for (const Entry& entry : ledgers().entries) {
            if (entry.companyId != company.id() || entry.type != charge || entry.openCents <= 0) {
                continue;
            }
            const qint64 age = entry.date.daysTo(today);
            // Slot 0 is kept for the total. The sample charges of 0, 20, 45 and 75 days fall into
            // slots 1, 2, 3 and 4; day 30 still belongs to slot 2 and day 60 to slot 3.
            const int slot = age <= 0 ? 1 : age <= 30 ? 2 : age <= 60 ? 3 : 4;
            buckets[slot] += entry.openCents;
            buckets[0] += entry.openCents;
        }
        // A company with nothing open gets no row, even if it has a credit.
        if (buckets[0] <= 0) {
            continue;
        }
        for (int i = 0; i < 5; ++i) {
            sums[i] += buckets[i];
        }
        rows.append(QJsonObject{{"party_id", company.id()},
                                {"name", company.party.value(QStringLiteral("name"))},
                                {"total", centsText(buckets[0])},
                                {"current", centsText(buckets[1])},
                                {"d1_30", centsText(buckets[2])},
                                {"d31_60", centsText(buckets[3])},
                                {"d60_plus", centsText(buckets[4])}});
    }
    return QJsonObject{{"rows", rows},
                       {"total", centsText(sums[0])},
                       {"current", centsText(sums[1])},
                       {"d1_30", centsText(sums[2])},
                       {"d31_60", centsText(sums[3])},
                       {"d60_plus", centsText(sums[4])}};
}

// Reports an error under the name of the field it concerns, as a list of messages; other errors
// here use a single "detail" text.
ScriptedReply refused(const QString& field, const QString& message) {
    return ScriptedReply::json(400, QJsonObject{{field, QJsonArray{message}}});
}

// Creates a company when existing is null and otherwise replaces that one. The name is checked
// before anything changes.
std::optional<ScriptedReply> saveCompany(const RecordedRequest& request, Company* existing) {
    const QJsonObject body = request.json().toObject();
    if (body.value(QStringLiteral("name")).toString().trimmed().isEmpty()) {
        return refused(QStringLiteral("name"), QStringLiteral("This field may not be blank."));
    }
    // The body becomes the whole record, so a field left out of an edit is gone afterwards.
    QJsonObject party = body;
    if (existing) {
        // The stored id wins over one in the body; otherwise an edit could cut the company off
        // from its entries.
        party.insert(QStringLiteral("id"), existing->id());
        existing->party = party;
        return ScriptedReply::json(200, companyJson(*existing));
    }
    party.insert(QStringLiteral("id"), ledgers().nextCompanyId++);
    ledgers().companies.append({party});
    return ScriptedReply::json(201, companyJson(ledgers().companies.last()));
}

// Matches a request to the credit routes and gives an empty result if none fits. The patterns are
// anchored at both ends, so a payment path cannot match the plain company path.
std::optional<ScriptedReply> answer(const RecordedRequest& request) {
    static const QRegularExpression companyPath(QStringLiteral("^/api/credit/company/(\\d+)/$"));
    static const QRegularExpression paymentPath(QStringLiteral("^/api/credit/company/(\\d+)/payment/$"));
    static const QRegularExpression writeOffPath(QStringLiteral("^/api/credit/entry/(\\d+)/write-off/$"));
    const QString route = request.method + QLatin1Char(' ') + request.path;

    if (route == QLatin1String("GET /api/credit/company/")) {
        QJsonArray list;
        for (const Company& company : ledgers().companies) {
            list.append(companyJson(company));
        }
        return ScriptedReply::json(200, list);
    }
    if (route == QLatin1String("POST /api/credit/company/")) {
        return saveCompany(request, nullptr);
    }
    if (route == QLatin1String("GET /api/report/receivables")) {
        return ScriptedReply::json(200, receivablesJson());
    }
    if (const auto match = companyPath.match(request.path); match.hasMatch()) {
        // An id too long for 64 bits converts to 0, which no company has, and so ends in the 404
        // below.
        Company* company = companyOf(match.captured(1).toLongLong());
        if (!company) {
            return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
        }
        // Any other method on this path is answered with the ledger.
        if (request.method == QLatin1String("PUT")) {
            return saveCompany(request, company);
        }
        return ScriptedReply::json(200, ledgerJson(*company));
    }
    if (const auto match = paymentPath.match(request.path); match.hasMatch() && request.method == "POST") {
        Company* company = companyOf(match.captured(1).toLongLong());
        if (!company) {
            return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
        }
        const QJsonObject body = request.json().toObject();
        bool ok = false;
        // The amount has to be text. A JSON number or a missing field reads as empty text, fails
        // to convert and is refused.
        const double amount = body.value(QStringLiteral("amount")).toString().toDouble(&ok);
        if (!ok || amount < 0.01) {
            return refused(QStringLiteral("amount"), QStringLiteral("Ensure this value is at least 0.01."));
        }
        // Rounded, not cut off: 0.29 * 100 is just below 29 as a double and would otherwise become
        // 28 cents.
        const qint64 cents = std::llround(amount * 100);
        ledgers().entries.append({ledgers().nextEntryId++,
                                  company->id(),
                                  payment,
                                  -cents,
                                  QDate::currentDate(),
                                  0,
                                  body.value(QStringLiteral("reference")).toString(),
                                  {},
                                  body.value(QStringLiteral("payment_mode")).toInt()});
        // Has to run before the reply is built, so that the ledger shows the charges as settled.
        // The new payment itself is passed over, as it is no charge.
        settleOldestFirst(company->id(), cents);
        // The same payment goes to the cashier's open shift, if there is one; in mode 1 it also
        // raises the cash expected in the drawer.
        demoDrawerRecord({QStringLiteral("payment"), body.value(QStringLiteral("reference")).toString(),
                          body.value(QStringLiteral("payment_mode")).toInt(),
                          demoMinor(body.value(QStringLiteral("amount"))), false, false});
        return ScriptedReply::json(200, ledgerJson(*company));
    }
    if (const auto match = writeOffPath.match(request.path); match.hasMatch() && request.method == "POST") {
        const qint64 id = match.captured(1).toLongLong();
        auto found = std::find_if(ledgers().entries.begin(), ledgers().entries.end(),
                                  [id](const Entry& entry) { return entry.id == id; });
        // Covers an unknown id, an entry that is no charge and a charge already settled. The test
        // for the end comes first because the other two read the entry.
        if (found == ledgers().entries.end() || found->type != charge || found->openCents <= 0) {
            return ScriptedReply::json(400, QJsonObject{{"detail", "Only open charges can be written off."}});
        }
        const QString reason = request.json().toObject().value(QStringLiteral("reason")).toString().trimmed();
        if (reason.isEmpty()) {
            return refused(QStringLiteral("reason"), QStringLiteral("This field may not be blank."));
        }
        // Both values are copied before the append below, which may move the list and leave found
        // pointing at nothing valid.
        const qint64 companyId = found->companyId;
        const qint64 open = found->openCents;
        // The open part and the balance fall together: writing off the sample charge with 30000
        // open takes the first company from 1250.00 to 950.00 in both.
        found->openCents = 0;
        ledgers().entries.append(
            {ledgers().nextEntryId++, companyId, writeOff, -open, QDate::currentDate(), 0, reason, {}});
        return ScriptedReply::json(200, ledgerJson(*companyOf(companyId)));
    }
    return std::nullopt;
}

const DemoArea credit(&answer);

}  // namespace
