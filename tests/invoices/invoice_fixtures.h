/*
 * Builds the JSON answers that the invoice tests hand to Invoice::fromJson or to the scripted
 * backend. invoiceJson makes the outer document and nests lineJson and partyJson in it, while
 * taxJson fills the tax of a line and of the line's product. Each call returns a new object, so a
 * test can insert over a key without changing what another test gets.
 */
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace invoice_fixtures {

inline QJsonObject partyJson(const char* name = "Ana Silva") {
    return QJsonObject{{"id", 8},
                       {"name", name},
                       {"contact_number_country_code", 351},
                       {"contact_number", 912345678},
                       {"address", "Rua 1"},
                       {"city_district_town", "Lisboa"},
                       {"pincode", "1000"},
                       {"state", ""},
                       {"country", "PT"}};
}

inline QJsonObject taxJson() {
    return QJsonObject{{"id", 1}, {"title", "VAT"}, {"rate", 10}};
}

// Nothing is computed here: the caller passes a total that fits, as 2.0 at "50.00" goes with
// "100.00". The one price fills unit_price and all three price fields of the product.
inline QJsonObject lineJson(const char* desc, const char* date, double qt, const char* price,
                            const char* total) {
    return QJsonObject{{"product", QJsonObject{{"id", 3},
                                               {"name", "Club sandwich"},
                                               {"unit", "pc"},
                                               {"stock_keeping_unit", 0},
                                               {"tax", taxJson()},
                                               {"price", price},
                                               {"price_mode2", price},
                                               {"price_mode3", price},
                                               {"apply_discount", true},
                                               {"deleted", false}}},
                       {"desc", desc},
                       {"tax", taxJson()},
                       {"sl", 1},
                       {"dt", date},
                       {"stock_keeping_unit", 0},
                       {"qt", qt},
                       {"unit_price", price},
                       {"total_amt", total},
                       {"discount", "0.00"},
                       {"tax_summery", QJsonArray{}}};
}

// An invoice answer; id undefined makes a draft (no id, no number).
inline QJsonObject invoiceJson(const QJsonValue& id, qint64 category = 1, bool settled = false,
                               const char* total = "110.00", const char* due = "110.00") {
    // The defaults add up: a line of 100.00 plus 10.00 tax gives 110.00. Another total or due
    // changes just its own fields, so a test that wants a part-paid invoice has to insert pay_paid
    // itself.
    QJsonObject json{
        {"lines", QJsonArray{lineJson("", "2025-03-14T18:30:00", 2.0, "50.00", "100.00")}},
        {"seller", partyJson("Hotel Sol")},
        {"buyer", partyJson()},
        {"payment_modes", QJsonArray{}},
        {"tax_summery",
         QJsonArray{QJsonObject{{"name", "VAT"}, {"rate", "10.00"}, {"on", "100.00"}, {"amount", "10.00"}}}},
        {"deleted", false},
        {"title", "Table 4"},
        {"category", category},
        {"doc_date", "2025-03-14T18:30:00"},
        {"doc_no", 0},
        {"settled", settled},
        {"discount_rt", "0.00"},
        {"val_tot_discount", "0.00"},
        {"val_tot_tax", "10.00"},
        {"val_round_off", "0.00"},
        {"val_tot_invoice_amt", total},
        {"val_tot_invoice_amt_whole", total},
        {"pay_paid", "0.00"},
        {"pay_due", due}};
    // A default QJsonValue() is null, not undefined, so it lands here: the id key is present but
    // null, doc_no stays 0 and there is no doc_no_string.
    if (id.isNull()) {
        json.insert("id", QJsonValue::Null);
    } else if (!id.isUndefined()) {
        // One value serves as id and number: 5 gives id 5, doc_no 5 and "R/2025/5".
        json.insert("id", id);
        json.insert("doc_no", id);
        json.insert("doc_no_string", QStringLiteral("R/2025/%1").arg(id.toInteger()));
    }
    return json;
}

}  // namespace invoice_fixtures
