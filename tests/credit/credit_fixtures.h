/*
 * Builds the JSON of a company, its charges and payments, and the ledger that holds them together.
 * Nothing is calculated across the parts: amounts, open amounts and totals appear just as the
 * caller passes them, as decimal strings. A test must therefore keep them consistent itself, or
 * make them differ on purpose.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Backend answers of the credit requests.
namespace credit_fixtures {

// The e-mail is made from the name in lower case with its blanks removed, so names that differ
// only in these share one.
inline QJsonObject company(qint64 id, const QString& name, const QJsonValue& balance) {
    QJsonObject object{{"id", id},
                       {"name", name},
                       {"email", QString("ap@" + name.toLower().remove(' ') + ".example")},
                       {"contact_number_country_code", 49},
                       {"contact_number", 301234567},
                       {"address", "Main St 1"},
                       {"city_district_town", "Berlin"},
                       {"pincode", "10115"},
                       {"state", "Berlin"},
                       {"country", "DE"},
                       {"tax_number", "DE123"}};
    // An undefined balance leaves the key out, whereas a JSON null is kept as null, so a test can
    // produce either case.
    if (!balance.isUndefined()) {
        object.insert("balance", balance);
    }
    return object;
}

// The ageing goes by the open amount. The settled amount stays at zero whatever is passed, even
// for a charge of 500.00 with 300.00 open.
inline QJsonObject charge(qint64 id, const QString& date, const char* amount, const char* open,
                          const char* invoice = "INV-1") {
    return QJsonObject{{"id", id},
                       {"entry_type", 1},
                       {"amount", amount},
                       {"doc_date", date},
                       {"settled_amount", "0.00"},
                       {"open_amount", open},
                       {"payment_mode", QJsonValue()},
                       {"reference", ""},
                       {"narration", ""},
                       {"entry_type_label", "Charge"},
                       {"invoice_doc_no", invoice},
                       {"recorded_by_name", "Ana"}};
}

// The amount is taken with its sign, so a payment that lowers the balance is passed as negative,
// such as -200.00. There are no settled or open amounts here, and the narration, invoice number
// and recorder are null, unlike in a charge.
inline QJsonObject payment(qint64 id, const QString& date, const char* amount,
                           const char* reference = "CHQ 9") {
    return QJsonObject{{"id", id},
                       {"entry_type", 2},
                       {"amount", amount},
                       {"doc_date", date},
                       {"payment_mode", 3},
                       {"reference", reference},
                       {"narration", QJsonValue()},
                       {"entry_type_label", "Payment"},
                       {"invoice_doc_no", QJsonValue()},
                       {"recorded_by_name", QJsonValue()}};
}

// Entries keep the order given. The balance inside the company object is separate from the
// ledger's own and may differ: the statement tests pass a company with "0" beside a ledger of
// 300.00.
inline QJsonObject ledger(const QJsonObject& company, const char* balance, const char* openTotal,
                          const QJsonArray& entries) {
    return QJsonObject{
        {"company", company}, {"balance", balance}, {"open_total", openTotal}, {"entries", entries}};
}

}  // namespace credit_fixtures
