/*
 * Reads the credit answers of the backend into records and writes the bodies sent back. Ledger
 * entries insist on their key fields, while balances and ageing amounts go through the lenient
 * reader. CompanyLedger and ReceivablesReport read their nested records with those records' own
 * fromJson. The rules for a charge's age and for which charges are open also live here, and the
 * printed statement builds its ageing on them.
 */
#include "features/credit/credit_models.h"

#include "core/clock.h"
#include "shared/json_record.h"
#include "shared/models/py_tuple.h"

#include <QJsonArray>

namespace {

// An absent text becomes an empty string, so the text fields of a record need no optional.
// LedgerEntry::toJson then writes such a field as "" and does not drop the key.
QString textOrEmpty(const QJsonObject& object, const QString& key) {
    return json::optionalString(object, key).value_or(QString());
}

// The total and the four age buckets, which a report and each of its rows carry alike.
template <typename Record>
void readAgeing(Record& record, const QJsonObject& object) {
    // Any record with these five member names will do; no common base class is needed. The total
    // is read like the buckets and is not checked against their sum.
    record.total = lenientAmount(object.value(QStringLiteral("total")));
    record.current = lenientAmount(object.value(QStringLiteral("current")));
    record.d1To30 = lenientAmount(object.value(QStringLiteral("d1_30")));
    record.d31To60 = lenientAmount(object.value(QStringLiteral("d31_60")));
    record.d60Plus = lenientAmount(object.value(QStringLiteral("d60_plus")));
}

}  // namespace

CreditCompany CreditCompany::fromJson(const QJsonObject& object) {
    CreditCompany company;
    company.party = Party::fromJson(object);
    company.balance = lenientAmount(object.value(QStringLiteral("balance")));
    return company;
}

QJsonObject CreditCompany::toJson() const {
    return party.toJson();
}

LedgerEntry LedgerEntry::fromJson(const QJsonObject& object) {
    LedgerEntry entry;
    // Id, type, amount and document date must be present; the fields after them have a fallback.
    entry.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    entry.entryType = json::requireTruncatedInt(object, QStringLiteral("entry_type"));
    entry.amount = json::requireMoney(object, QStringLiteral("amount"));
    entry.docDate = json::requireDateTime(object, QStringLiteral("doc_date"));
    entry.settledAmount = json::optionalMoney(object, QStringLiteral("settled_amount")).value_or(Money());
    // A charge without this key gets a zero open amount, so isOpenCharge() is false for it and it
    // stays out of the ageing.
    entry.openAmount = json::optionalMoney(object, QStringLiteral("open_amount")).value_or(Money());
    entry.paymentMode = json::optionalTruncatedInt(object, QStringLiteral("payment_mode"));
    entry.reference = textOrEmpty(object, QStringLiteral("reference"));
    entry.narration = textOrEmpty(object, QStringLiteral("narration"));
    entry.entryTypeLabel = textOrEmpty(object, QStringLiteral("entry_type_label"));
    entry.invoiceDocNo = textOrEmpty(object, QStringLiteral("invoice_doc_no"));
    entry.recordedByName = textOrEmpty(object, QStringLiteral("recorded_by_name"));
    return entry;
}

QJsonObject LedgerEntry::toJson() const {
    // An unset payment mode is written as null, so the key is present either way.
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("entry_type"), entryType},
        {QStringLiteral("amount"), amount.toJsonNumber()},
        {QStringLiteral("doc_date"), json::dateTimeText(docDate)},
        {QStringLiteral("settled_amount"), settledAmount.toJsonNumber()},
        {QStringLiteral("payment_mode"), json::valueOrNull(paymentMode)},
        {QStringLiteral("reference"), reference},
        {QStringLiteral("narration"), narration},
        {QStringLiteral("entry_type_label"), entryTypeLabel},
        {QStringLiteral("invoice_doc_no"), invoiceDocNo},
        {QStringLiteral("recorded_by_name"), recordedByName},
    };
}

int LedgerEntry::ageInDays(const QDateTime& now) const {
    // Both moments as the local clock on the wall reads them, compared as if no clock change lay between:
    // a charge of 09:00 is 31 days old at 09:00 31 days later, also across the change to summer time.
    const auto wallClock = [](const QDateTime& moment) {
        const QDateTime local = moment.toLocalTime();
        // Keeps the local date and time but labels them UTC, which has no clock changes, so the
        // difference counts every day as 24 hours.
        return QDateTime(local.date(), local.time(), Qt::UTC);
    };
    // A started day does not count: from 1 March 09:00 to 1 April 08:59 is one minute short of 31
    // days and gives 30.
    constexpr qint64 dayInMilliseconds = 24 * 60 * 60 * 1000;
    // Integer division rounds toward zero: 20 hours ahead is 0 days, 30 hours ahead is -1.
    return static_cast<int>(wallClock(docDate).msecsTo(wallClock(now)) / dayInMilliseconds);
}

// Reads the clock on every call. To age several entries against the same moment, take the time
// once and use the other overload, as the statement does.
int LedgerEntry::ageInDays() const {
    return ageInDays(Clock::instance().now());
}

CompanyLedger CompanyLedger::fromJson(const QJsonObject& object) {
    CompanyLedger ledger;
    ledger.company = json::requireRecord(object, QStringLiteral("company"), &CreditCompany::fromJson);
    // The ledger's own balance, from the outer object; company.balance comes from the nested
    // company. The statement prints this one.
    ledger.balance = lenientAmount(object.value(QStringLiteral("balance")));
    ledger.openTotal = lenientAmount(object.value(QStringLiteral("open_total")));
    ledger.entries = json::optionalRecordList(object, QStringLiteral("entries"), &LedgerEntry::fromJson);
    return ledger;
}

// The result holds copies, so changing them leaves the ledger's entries as they were.
QList<LedgerEntry> CompanyLedger::openCharges() const {
    QList<LedgerEntry> open;
    for (const LedgerEntry& entry : entries) {
        if (entry.isOpenCharge()) {
            open.append(entry);
        }
    }
    return open;
}

ReceivablesRow ReceivablesRow::fromJson(const QJsonObject& object) {
    ReceivablesRow row;
    // A row needs its party id and name; its amounts are read leniently.
    row.partyId = json::requireInteger(object, QStringLiteral("party_id"));
    row.name = json::requireString(object, QStringLiteral("name"));
    readAgeing(row, object);
    return row;
}

// Fills only id, name and balance. The other party fields keep their defaults, so the result
// identifies a company but is no basis for an update body.
CreditCompany ReceivablesRow::company() const {
    CreditCompany company;
    company.party.id = partyId;
    company.party.name = name;
    company.balance = total;
    return company;
}

ReceivablesReport ReceivablesReport::fromJson(const QJsonObject& object) {
    ReceivablesReport report;
    report.rows = json::optionalRecordList(object, QStringLiteral("rows"), &ReceivablesRow::fromJson);
    // The report's totals come from the answer itself and are not added up from the rows.
    readAgeing(report, object);
    return report;
}

// Maps the form's camelCase field names to the request's snake_case keys.
QJsonObject creditCompanyBody(const QVariantMap& formValues) {
    auto text = [&formValues](const char* field) -> QString {
        // A field missing from the map gives an invalid QVariant, whose toString() is empty; that
        // is how its key is still sent as "".
        return formValues.value(QString::fromLatin1(field)).toString();
    };
    // The form may hold the country as a key and value pair or as plain text. The pair sends its
    // key, plain text goes out as it is.
    const QVariant country = formValues.value(QStringLiteral("country"));
    // The two contact fields are sent as JSON numbers; toLongLong() turns an empty or non-numeric
    // value into 0.
    return QJsonObject{
        {QStringLiteral("name"), text("name")},
        {QStringLiteral("email"), text("email")},
        {QStringLiteral("tax_number"), text("taxNumber")},
        {QStringLiteral("address"), text("address")},
        {QStringLiteral("city_district_town"), text("cityDistrictTown")},
        {QStringLiteral("pincode"), text("pincode")},
        {QStringLiteral("state"), text("state")},
        {QStringLiteral("country"), country.metaType() == QMetaType::fromType<PyTupleStrStr>()
                                        ? country.value<PyTupleStrStr>().key
                                        : country.toString()},
        {QStringLiteral("contact_number_country_code"),
         formValues.value(QStringLiteral("contactNumberCountryCode")).toLongLong()},
        {QStringLiteral("contact_number"), formValues.value(QStringLiteral("contactNumber")).toLongLong()},
    };
}
