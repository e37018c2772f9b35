/*
 * Checks that an invoice with its lines, parties, taxes, payments and advances is read from JSON,
 * written back, and refused with a message that names the faulty place. Builders for the parts are
 * combined into one complete invoice, and the tests change single keys of it. For the round trip,
 * amountsAsNumbers turns that same input into the expected output, so there is no second copy to
 * keep in step. Other tests cover the defaults of a draft, the choice of QR options and the exact
 * reading and printing of decimals.
 */
#include "record_checks.h"
#include "shared/models/invoice.h"
#include "shared/models/payment_status.h"
#include "shared/number_text.h"

namespace {

// Used for both the seller and the buyer. The email and the tax number are null, so the round trip
// also covers a party without them.
QJsonObject invoicePartyJson(int id, const char* name) {
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"email", QJsonValue()},
                       {"contact_number_country_code", 66},
                       {"contact_number", 812345678},
                       {"address", "1 Soi 2"},
                       {"city_district_town", "Bangkok"},
                       {"pincode", "10110"},
                       {"state", "BKK"},
                       {"country", "TH"},
                       {"tax_number", QJsonValue()}};
}

// Stands both in a line and in the invoice's own summary. The figures fit together: 7 percent on
// 1000.00 is 70.
QJsonObject taxRowJson() {
    return QJsonObject{{"name", "VAT"}, {"rate", "7.00"}, {"on", "1000.00"}, {"amount", "70"}};
}

// The quantity is a JSON number while the amounts are texts, and the reader insists on that
// difference. The figures agree: 2 at 500.00 make 1000.00, and with 70 tax the total is 1070.00.
QJsonObject lineJson() {
    return QJsonObject{
        {"product", QJsonObject{{"id", 5},
                                {"name", "Deluxe room"},
                                {"unit", "UNT"},
                                {"stock_keeping_unit", 1},
                                {"tax", QJsonObject{{"id", 1}, {"title", "VAT 7%"}}},
                                {"price", "1000.00"},
                                {"price_mode2", "0"},
                                {"price_mode3", "0"},
                                {"apply_discount", true},
                                {"levy_basis", 0},
                                {"deleted", false}}},
        {"desc", "Room 101"},
        {"tax", QJsonObject{{"id", 1}, {"title", "VAT 7%"}}},
        {"sl", 1},
        {"dt", "2024-03-01T14:00:00"},
        {"stock_keeping_unit", 1},
        {"hsn_sac", "996311"},
        {"qt", 2},
        {"unit_price", "500.00"},
        {"total_amt", "1070.00"},
        {"discount", "0.00"},
        {"tax_summery", QJsonArray{taxRowJson()}},
    };
}

// The keys under "wire_transfer" are labels looked up by their text, not fixed fields; their
// values have to be texts.
QJsonObject paymentDataJson() {
    return QJsonObject{{"qr_data", "00020101021129370016A000000677010111"},
                       {"button_text", "Pay now"},
                       {"button_link", "https://pay.example.com/x"},
                       {"wire_transfer", QJsonObject{{"Bank", "KBank"}, {"Account", "123-4-56789-0"}}}};
}

// The amounts paid and due add up to the total: 919.50 and 150.50 make 1070.00. The advance
// carries an offset of +07:00, while the document date has none.
QJsonObject invoiceJson() {
    return QJsonObject{
        {"lines", QJsonArray{lineJson()}},
        {"seller", invoicePartyJson(1, "Sea View Inn")},
        {"buyer", invoicePartyJson(2, "Mali Suk")},
        {"payment_modes", QJsonArray{QJsonObject{{"method", 2}, {"amount", "570.00"}}}},
        {"tax_summery", QJsonArray{taxRowJson()}},
        {"advance_adjustments", QJsonArray{QJsonObject{{"advance_id", 9},
                                                       {"doc_no_string", "ADV-9"},
                                                       {"date", "2024-02-20T09:15:00+07:00"},
                                                       {"amount", "500.00"},
                                                       {"payment_mode", 1}}}},
        {"id", 77},
        {"deleted", false},
        {"title", "Tax invoice"},
        {"category", 2},
        {"doc_date", "2024-03-02T10:00:00"},
        {"doc_no", 120},
        {"doc_no_string", "INV-120"},
        {"settled", false},
        {"discount_rt", "0.00"},
        {"val_tot_discount", "0.00"},
        {"val_tot_tax", "70.00"},
        {"val_round_off", "0.00"},
        {"val_tot_invoice_amt", "1070.00"},
        {"val_tot_invoice_amt_whole", "1070.00"},
        {"pay_paid", "919.50"},
        {"pay_due", "150.50"},
        {"share_invoice_url", "https://example.com/i/77"},
        {"payment_data", paymentDataJson()},
        {"payment_options", QJsonArray{QJsonObject{{"label", "PromptPay"}, {"payment", paymentDataJson()}}}},
    };
}

// Decimal texts are written back as numbers; everything else as it came.
QJsonValue amountsAsNumbers(const QJsonValue& value, const QSet<QString>& amountKeys,
                            const QString& key = {}) {
    if (value.isObject()) {
        // Works on a copy, so the caller's object stays as it was. Each entry is passed down
        // together with its own key, which decides whether its text is an amount.
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            it.value() = amountsAsNumbers(it.value(), amountKeys, it.key());
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        // The loop variable is a reference into the array although it is declared as plain auto,
        // so assigning to it changes the array. Elements have no key of their own and take that of
        // the list.
        for (auto item : array) {
            item = amountsAsNumbers(item, amountKeys, key);
        }
        return array;
    }
    // Both conditions are needed. A pincode such as "10110" is made of digits but must stay a
    // text, and an amount that is already a number needs no change. Under an amount key "7.00"
    // becomes 7, and a text that is no number would become 0.
    if (value.isString() && amountKeys.contains(key)) {
        return value.toString().toDouble();
    }
    return value;
}

// Names are matched at any depth, so "amount" serves payments, tax rows and advances at once. A
// new amount field has to be added here, or the round trip compares its text with a number. A text
// field that shares one of these names would be converted as well.
const QSet<QString> invoiceAmountKeys{"price",
                                      "price_mode2",
                                      "price_mode3",
                                      "unit_price",
                                      "total_amt",
                                      "discount",
                                      "rate",
                                      "on",
                                      "amount",
                                      "discount_rt",
                                      "val_tot_discount",
                                      "val_tot_tax",
                                      "val_round_off",
                                      "val_tot_invoice_amt",
                                      "val_tot_invoice_amt_whole",
                                      "pay_paid",
                                      "pay_due"};

TEST(InvoiceRecord, ReadsAndWritesBack) {
    const Invoice invoice = Invoice::fromJson(invoiceJson());
    // The following checks use the first line, so the test must not go on with an empty list.
    ASSERT_EQ(invoice.lines.size(), 1);
    EXPECT_DOUBLE_EQ(invoice.lines[0].qt, 2.0);
    EXPECT_EQ(invoice.lines[0].product.name, "Deluxe room");
    EXPECT_EQ(invoice.buyer.name, "Mali Suk");
    EXPECT_EQ(invoice.docNoString, "INV-120");
    EXPECT_EQ(invoice.payDue.toDecimalText(), "150.50");
    // The offset is given in seconds: +07:00 is 7 * 3600 = 25200. The advance keeps it instead of
    // moving to local time.
    EXPECT_EQ(invoice.advanceAdjustments[0].date.offsetFromUtc(), 7 * 3600);
    EXPECT_EQ(invoice.paymentData->wireTransfer->value("Bank"), "KBank");

    const QJsonObject written = invoice.toJson();
    EXPECT_EQ(written.value("pay_due"), QJsonValue(150.5));
    // Compares the whole invoice, so a field that is read but not written shows up even when no
    // line above mentions it.
    EXPECT_JSON_EQ(written, amountsAsNumbers(invoiceJson(), invoiceAmountKeys));
}

TEST(InvoiceRecord, RequiredKeysAreChecked) {
    // The keys a draft may lack, such as "id" and "doc_no_string", are left out. "payment_data"
    // may be null, but when it is there it needs its "qr_data", hence the dotted key without one
    // for the object itself.
    QList<RequiredKey> keys{{"lines", JsonKind::list},
                            {"seller", JsonKind::object},
                            {"buyer", JsonKind::object},
                            {"buyer.name", JsonKind::text},
                            {"payment_modes", JsonKind::list},
                            {"tax_summery", JsonKind::list},
                            {"deleted", JsonKind::boolean},
                            {"title", JsonKind::text},
                            {"category", JsonKind::integer},
                            {"doc_date", JsonKind::dateTime},
                            {"doc_no", JsonKind::integer},
                            {"settled", JsonKind::boolean},
                            {"payment_data.qr_data", JsonKind::text}};
    // The totals are all of the same kind, so they are added in a loop.
    for (const char* amount : {"discount_rt", "val_tot_discount", "val_tot_tax", "val_round_off",
                               "val_tot_invoice_amt", "val_tot_invoice_amt_whole", "pay_paid", "pay_due"}) {
        keys.append({amount, JsonKind::amount});
    }
    expectRequiredKeys(&Invoice::fromJson, invoiceJson(), keys);
}

TEST(InvoiceRecord, ErrorsInsideListsNameTheElement) {
    // Each case replaces one key at the top of the invoice and gives the path the message must
    // start with. List elements appear by index and nested keys after a dot, so a bad product
    // price reads "lines[0].product.price". When the list itself is of the wrong kind, the path
    // has no index. The quantity 9.3e18 lies just above the largest signed 64-bit number, about
    // 9.22e18.
    const struct {
        const char* key;
        QJsonValue value;
        const char* expected;
    } cases[] = {
        {"lines", QJsonArray{withValue(lineJson(), "qt", "2")}, "lines[0].qt"},
        // A quantity no 64-bit whole number holds would show as some other number.
        {"lines", QJsonArray{withValue(lineJson(), "qt", 1e40)}, "lines[0].qt"},
        {"lines", QJsonArray{withValue(lineJson(), "qt", -1e40)}, "lines[0].qt"},
        {"lines", QJsonArray{withValue(lineJson(), "qt", 9.3e18)}, "lines[0].qt"},
        {"lines", QJsonArray{without(lineJson(), "tax_summery")}, "lines[0].tax_summery"},
        {"lines", QJsonArray{withValue(lineJson(), "product.price", true)}, "lines[0].product.price"},
        {"lines", QJsonArray{withValue(lineJson(), "dt", "yesterday")}, "lines[0].dt"},
        {"lines", QJsonArray{withValue(lineJson(), "unit_price", "1.2.3")}, "lines[0].unit_price"},
        {"lines", QJsonArray{5}, "lines[0]"},
        {"payment_modes", QJsonArray{QJsonObject{{"method", 2}, {"amount", "5 EUR"}}},
         "payment_modes[0].amount"},
        {"tax_summery", QJsonArray{withValue(taxRowJson(), "rate", "nan")}, "tax_summery[0].rate"},
        {"advance_adjustments", QJsonArray{QJsonObject{{"advance_id", 1}}}, "advance_adjustments[0]"},
        {"advance_adjustments", QJsonObject{}, "advance_adjustments"},
        {"payment_data", withValue(paymentDataJson(), "wire_transfer.Bank", 12),
         "payment_data.wire_transfer.Bank"},
        {"payment_options", QJsonArray{QJsonObject{{"label", "x"}}}, "payment_options[0].payment"},
    };
    for (const auto& c : cases) {
        // Adds the expected path to a failure, which otherwise would not tell which row of the
        // table it came from.
        SCOPED_TRACE(c.expected);
        const QString message = readErrorOf(&Invoice::fromJson, withValue(invoiceJson(), c.key, c.value));
        // Just the beginning is compared, so the wording after the path can change freely.
        EXPECT_TRUE(message.startsWith(c.expected)) << message.toStdString();
    }
}

TEST(InvoiceRecord, DraftTakesTheDefaults) {
    QJsonObject draft = invoiceJson();
    // These keys are removed altogether, while "payment_data" below is set to null; a draft may
    // come in either form.
    for (const char* key :
         {"id", "advance_adjustments", "payment_options", "doc_no_string", "share_invoice_url"}) {
        draft.remove(key);
    }
    draft.insert("payment_data", QJsonValue());
    const Invoice invoice = Invoice::fromJson(draft);
    EXPECT_EQ(invoice.id, 0);
    EXPECT_TRUE(invoice.advanceAdjustments.isEmpty());
    EXPECT_TRUE(invoice.paymentOptions.isEmpty());
    // Fails if any one of the three has a value.
    EXPECT_FALSE(invoice.docNoString || invoice.shareInvoiceUrl || invoice.paymentData);
    const QJsonObject written = invoice.toJson();
    // Missing single values are written as null, but a missing list is written as an empty list.
    EXPECT_TRUE(written.value("doc_no_string").isNull());
    EXPECT_TRUE(written.value("payment_data").isNull());
    EXPECT_EQ(written.value("advance_adjustments"), QJsonValue(QJsonArray{}));

    // A null list reads like a missing one, as an empty list.
    EXPECT_EQ(
        Invoice::fromJson(withValue(draft, "advance_adjustments", QJsonValue())).advanceAdjustments.size(),
        0);
}

TEST(InvoiceRecord, LineHsnSacDefaultsToEmpty) {
    // The code is null here and has to become an empty text, which is also what is written back;
    // the null does not return.
    const Line line = Line::fromJson(withValue(lineJson(), "hsn_sac", QJsonValue()));
    EXPECT_EQ(line.hsnSac, "");
    EXPECT_EQ(line.toJson().value("hsn_sac"), QJsonValue(""));
    EXPECT_DOUBLE_EQ(Line::fromJson(withValue(lineJson(), "qt", 1.5)).qt, 1.5);
    // Quantities may be fractions or negative. This one is still inside the signed 64-bit range,
    // which ends near -9.22e18, so it is the accepted counterpart to the refused -1e40.
    EXPECT_DOUBLE_EQ(Line::fromJson(withValue(lineJson(), "qt", -9e18)).qt, -9e18);
}

TEST(InvoiceRecord, QrOptionsPreferTheListThenThePaymentData) {
    QJsonObject input = invoiceJson();
    // This payment has nothing but "qr_data", so the button and the wire transfer may be left out.
    const QJsonObject second{{"label", "Card"}, {"payment", QJsonObject{{"qr_data", "card"}}}};
    input.insert("payment_options", QJsonArray{input.value("payment_options").toArray().at(0), second});
    // The invoice still has its payment data at this point, yet just the two listed options are
    // returned: the list is preferred, not joined with the data.
    const QList<InstantPaymentOption> both = Invoice::fromJson(input).qrOptions();
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].label, "PromptPay");
    EXPECT_EQ(both[1].payment.qrData, "card");

    // Without the list, the payment data becomes a single option. It has no label of its own, so
    // the label is empty.
    input.remove("payment_options");
    input.insert("payment_data", QJsonObject{{"qr_data", "abc"}});
    const QList<InstantPaymentOption> fromData = Invoice::fromJson(input).qrOptions();
    ASSERT_EQ(fromData.size(), 1);
    EXPECT_EQ(fromData[0].label, "");
    EXPECT_EQ(fromData[0].payment.qrData, "abc");

    // With neither source left the result is an empty list, not one option without a code.
    input.remove("payment_data");
    EXPECT_TRUE(Invoice::fromJson(input).qrOptions().isEmpty());
}

TEST(InvoiceRecord, TextsOfTaxRowAndPayment) {
    // These texts use the shortest form with at least one decimal, so "7.00" shows as 7.0, unlike
    // toDecimalText, which keeps at least two.
    EXPECT_EQ(TaxSummery::fromJson(taxRowJson()).toString(), "VAT@7.0 on 1000.0 = 70.0");
    EXPECT_EQ(PaymentMode::fromJson(QJsonObject{{"method", 2}, {"amount", "150.50"}}).toString(), "2: 150.5");
    // The sum of these doubles is not exactly 0.3, and it takes 17 digits to tell it from its
    // neighbours. The text must not hide that by rounding.
    EXPECT_EQ(shortestDecimalText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(shortestDecimalText(-3), "-3.0");
}

TEST(InvoiceRecord, AmountTextsAreReadAndWrittenExactly) {
    // A row holds the text read, the decimal text kept, the number written and the text shown.
    // Blanks around a number and an exponent are accepted: " 7 " gives "7.00" and "1e3" gives
    // "1000.00".
    const struct {
        const char* text;
        const char* amount;
        double written;
        const char* shown;
    } cases[] = {
        {"150.50", "150.50", 150.5, "2: 150.5"},
        {"12.345", "12.345", 12.345, "2: 12.345"},  // kept as written, a three-decimal currency's amount
        {"1.005", "1.005", 1.005, "2: 1.005"},
        {"-0.005", "-0.005", -0.005, "2: -0.005"},
        {"0.1234567", "0.123457", 0.123457, "2: 0.123457"},  // past the sixth decimal, half away from zero
        {" 7 ", "7.00", 7, "2: 7.0"},
        {"1e3", "1000.00", 1000, "2: 1000.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const PaymentMode payment = PaymentMode::fromJson(QJsonObject{{"method", 2}, {"amount", c.text}});
        EXPECT_EQ(payment.amount.toDecimalText(), c.amount);
        // The number is compared exactly, without a tolerance: 1.005 has to be written as the very
        // double that the literal 1.005 stands for.
        EXPECT_EQ(payment.toJson().value("amount"), QJsonValue(c.written));
        EXPECT_EQ(payment.toString(), c.shown);
    }
    // Something that is not a number, a number beyond the range of a double, a grouping comma and
    // an empty text are each refused, and none of them may turn into zero. The message has to
    // begin with the key.
    for (const char* refused : {"nan", "1e400", "1,000.00", ""}) {
        SCOPED_TRACE(refused);
        const QString message =
            readErrorOf(&PaymentMode::fromJson, QJsonObject{{"method", 2}, {"amount", refused}});
        EXPECT_TRUE(message.startsWith("amount")) << message.toStdString();
    }
}

TEST(PaymentStatusRecord, ReadsWritesAndChecksKeys) {
    const QJsonObject json{{"amount", "1000.00"}, {"paid", "250.5"}, {"due", "749.50"}};
    // The texts differ in their decimals, "250.5" and "749.50", but both are written as plain
    // numbers.
    EXPECT_JSON_EQ(PaymentStatus::fromJson(json).toJson(),
                   (QJsonObject{{"amount", 1000}, {"paid", 250.5}, {"due", 749.5}}));
    expectRequiredKeys(&PaymentStatus::fromJson, json,
                       {{"amount", JsonKind::amount}, {"paid", JsonKind::amount}, {"due", JsonKind::amount}});
}

}  // namespace
