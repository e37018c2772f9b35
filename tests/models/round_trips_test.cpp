/*
 * Takes the bodies the client sends, passes them through JSON text as a request would, and reads
 * them back with the client's own readers. A table of cases says for each body how to write it
 * with a given amount, where its amounts sit and how to check the record read from it. The single
 * test at the end runs every case with every sample amount: it first checks how the amounts look
 * in the JSON, then lets the case build the backend's answer and read it.
 */
#include "../cashier_shift/shift_fixtures.h"
#include "../invoices/invoice_fixtures.h"
#include "features/cashier_shift/cashier_shift_models.h"
#include "features/cashier_shift/cashier_shift_service.h"
#include "features/credit/credit_models.h"
#include "features/credit/credit_service.h"
#include "features/expense/expense_models.h"
#include "features/folios/folio_price_grid_update.h"
#include "features/folios/folio_service.h"
#include "features/folios/ui/folio_update_form.h"
#include "features/invoices/invoice_settle_body.h"
#include "features/invoices/invoice_update_body.h"
#include "model_fixtures.h"
#include "reader_cases.h"
#include "record_checks.h"
#include "shared/models/add_on.h"
#include "shared/models/advance_payment.h"
#include "shared/models/cash_payment.h"
#include "shared/models/folio_models.h"
#include "shared/models/guest.h"
#include "shared/models/hall_reservation_form_data.h"
#include "shared/models/invoice.h"
#include "shared/models/menu_item.h"
#include "shared/models/payment_mode.h"
#include "shared/models/price_calendar_models.h"
#include "shared/models/rooms_models.h"
#include "shared/models/security_deposit.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QVariantMap>

#include <functional>

// Every body the client writes for a record it later reads must come back through the client's own reader,
// and every amount in it must travel as its JSON type gives: a number carrying the amount exactly (0, 2, 3 or
// 6 decimals), or a text with the decimals its request fixes, rounded half away from zero.
namespace {

// The two ways an amount can travel: as a JSON number with all its decimals, or as a JSON text
// with exactly two.
enum class Sent { number, twoDecimalText };

// One line of the table. The test calls write, checks the amounts by their paths and then calls
// readBack with the parsed body. An empty list of amounts marks a body in which no money is
// tested; its functions ignore the amount they get.
struct RoundTrip {
    const char* name;
    // The body as the client writes it, with the amount under test in every money key.
    std::function<QJsonObject(Money amount)> write;
    // The amounts of the body by path ("lines[0].unit_price") and the JSON type they travel as.
    QList<std::pair<QString, Sent>> amounts;
    // Reads what the backend answers for the body with the client's reader and checks the record; the
    // amount is the one the record should hold.
    std::function<void(const QJsonObject& written, Money expected)> readBack;
};

// Walks down the path one part at a time. For "lines[0].unit_price" it takes "lines", then element
// 0, then "unit_price". A missing key or an index out of range gives an undefined value instead of
// an error, and the type checks in the test then fail on it. A part can carry one index only.
QJsonValue valueAt(const QJsonObject& root, const QString& path) {
    static const QRegularExpression indexed(QStringLiteral("^(.*)\\[(\\d+)\\]$"));
    QJsonValue node = root;
    for (const QString& part : path.split(QLatin1Char('.'))) {
        const QRegularExpressionMatch match = indexed.match(part);
        node = node.toObject().value(match.hasMatch() ? match.captured(1) : part);
        if (match.hasMatch()) {
            node = node.toArray().at(match.captured(2).toLongLong());
        }
    }
    return node;
}

// The compact text a JSON value is written as in a request body.
QByteArray wireText(const QJsonValue& value) {
    // A value is wrapped in an array because a QJsonDocument holds an array or an object. Cutting
    // off the first and last character removes the brackets, so [12.345] becomes 12.345.
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return text.mid(1, text.size() - 2);
}

// The body as the backend receives it: written to text and parsed again.
QJsonObject received(const QJsonObject& body) {
    return QJsonDocument::fromJson(QJsonDocument(body).toJson(QJsonDocument::Compact)).object();
}

// The record the backend echoes: the body with the keys the backend adds.
QJsonObject echoed(QJsonObject body, const QJsonObject& added) {
    // A key already in the body is overwritten, which is how the id of a new record gives way to
    // the one the backend assigns. The body is taken by value, so the caller's copy stays as
    // written.
    for (auto it = added.begin(); it != added.end(); ++it) {
        body.insert(it.key(), it.value());
    }
    return body;
}

// A local time without a zone, shared by the cases that need a creation time.
const QDateTime created(QDate(2025, 3, 10), QTime(9, 30));

Tax roundTripTax() {
    Tax tax;
    tax.id = 2;
    tax.title = QStringLiteral("VAT");
    return tax;
}

// Builds any of the product-like records with the same amount in all three prices, matching the
// three paths in productAmounts.
template <typename T>
T priced(Money amount) {
    T product;
    product.name = QStringLiteral("Suite");
    product.unit = QStringLiteral("UNT");
    product.stockKeepingUnit = 100;
    product.tax = roundTripTax();
    product.price = amount;
    product.priceMode2 = amount;
    product.priceMode3 = amount;
    return product;
}

// Shared by the room type, add-on and dish cases, whose bodies name their prices alike.
const QList<std::pair<QString, Sent>> productAmounts{
    {"price", Sent::number}, {"price_mode2", Sent::number}, {"price_mode3", Sent::number}};

// Returns a fresh table on each call. The functions in it capture nothing, so cases depend neither
// on each other nor on their order. To add a body, add an entry with its paths; the test needs no
// change.
QList<RoundTrip> roundTrips() {
    return {
        {"security deposit",
         [](Money amount) {
             SecurityDeposit deposit;
             deposit.created = created;
             deposit.kind = SecurityDeposit::cardHoldKind;
             deposit.amount = amount;
             deposit.returnedAmount = amount;
             deposit.forfeitedAmount = amount;
             deposit.paymentMode = 4;
             deposit.reference = QStringLiteral("AUTH 0042 / 4242");
             deposit.expiresOn = QDate(2025, 3, 20).startOfDay();
             deposit.status = QStringLiteral("held");
             return deposit.toJson();
         },
         {{"amount", Sent::number}, {"returned_amount", Sent::number}, {"forfeited_amount", Sent::number}},
         [](const QJsonObject& written, Money expected) {
             // Stands for the stored record: the same body with the id 9.
             const QJsonObject answer = echoed(written, {{"id", 9}});
             const SecurityDeposit read = SecurityDeposit::fromJson(answer);
             EXPECT_EQ(read.amount, expected);
             EXPECT_EQ(read.returnedAmount, expected);
             EXPECT_EQ(read.forfeitedAmount, expected);
             // Covers the fields not checked one by one, such as the reference, the expiry and the
             // status.
             EXPECT_JSON_EQ(read.toJson(), answer);
         }},
        {"security deposit close",
         [](Money amount) { return FolioService::depositCloseBody(amount, amount); },
         {{"returned", Sent::twoDecimalText}, {"forfeited", Sent::twoDecimalText}},
         [](const QJsonObject& written, Money expected) {
             // The close request isn't a deposit record: it names its amounts returned and
             // forfeited, where the record has returned_amount and forfeited_amount. So a deposit
             // is written first, and the two values of the request are then moved into it under
             // the record's names.
             SecurityDeposit closed;
             closed.created = created;
             closed.kind = 1;
             QJsonObject answer = echoed(closed.toJson(), {{"id", 9}, {"status", "part_forfeited"}});
             answer.insert("returned_amount", written.value("returned"));
             answer.insert("forfeited_amount", written.value("forfeited"));
             const SecurityDeposit read = SecurityDeposit::fromJson(answer);
             // The request carries two decimals, so the record can hold only the rounded amount:
             // 12.345 comes back as 12.35.
             EXPECT_EQ(read.returnedAmount, expected.roundedTo(2));
             EXPECT_EQ(read.forfeitedAmount, expected.roundedTo(2));
         }},
        {"prepayment",
         [](Money amount) {
             AdvancePayment payment;
             payment.created = created;
             payment.amount = amount;
             payment.paymentMode = 9;
             payment.reference = QStringLiteral("Cash");
             return payment.toJson();
         },
         {{"amount", Sent::number}},
         [](const QJsonObject& written, Money expected) {
             // The backend adds the receipt number along with the id, and both have to survive the
             // final comparison.
             const QJsonObject answer = echoed(written, {{"id", 7}, {"doc_no_string", "AR-7"}});
             const AdvancePayment read = AdvancePayment::fromJson(answer);
             EXPECT_EQ(read.amount, expected);
             EXPECT_JSON_EQ(read.toJson(), answer);
         }},
        {"extra",
         [](Money amount) {
             AddOn addOn;
             addOn.item = 701;
             addOn.price = amount;
             addOn.quantity = 3;
             addOn.created = created;
             return addOn.toJson();
         },
         {{"price", Sent::number}},
         [](const QJsonObject& written, Money expected) {
             const QJsonObject answer = echoed(written, {{"id", 31}});
             const AddOn read = AddOn::fromJson(answer);
             EXPECT_EQ(read.price, expected);
             EXPECT_EQ(read.quantity, 3);
             // Compares the whole record, so the item and the creation time are checked too.
             EXPECT_JSON_EQ(read.toJson(), answer);
         }},
        {"room type", [](Money amount) { return priced<RoomType>(amount).toJson().toObject(); },
         productAmounts,
         [](const QJsonObject& written, Money expected) {
             // The ordered body was turned into a plain JSON object when written, so key order
             // plays no part here; only the values count.
             const RoomType read = RoomType::fromJson(echoed(written, {{"id", 5}}));
             EXPECT_EQ(read.price, expected);
             EXPECT_EQ(read.priceMode2, expected);
             EXPECT_EQ(read.priceMode3, expected);
         }},
        {"add-on", [](Money amount) { return priced<Product>(amount).toJson().toObject(); }, productAmounts,
         [](const QJsonObject& written, Money expected) {
             const Product read = Product::fromJson(echoed(written, {{"id", 5}}));
             EXPECT_EQ(read.price, expected);
             EXPECT_EQ(read.priceMode3, expected);
         }},
        {"dish", [](Money amount) { return priced<MenuItem>(amount).toJson().toObject(); }, productAmounts,
         [](const QJsonObject& written, Money expected) {
             const MenuItem read = MenuItem::fromJson(echoed(written, {{"id", 5}}));
             EXPECT_EQ(read.price, expected);
             EXPECT_EQ(read.priceMode2, expected);
         }},
        {"rate plan",
         [](Money amount) {
             RatePlan plan;
             plan.name = QStringLiteral("Corporate");
             // The multiplier stays unset, so the plan is priced by its absolute amount alone.
             plan.absoluteAmount = amount;
             return plan.toJson().toObject();
         },
         {{"absolute_amount", Sent::number}},
         [](const QJsonObject& written, Money expected) {
             EXPECT_EQ(RatePlan::fromJson(echoed(written, {{"id", 3}})).absoluteAmount, expected);
         }},
        {"nightly prices of a folio",
         [](Money amount) {
             FolioPriceGridUpdate update{57, {{QDate(2025, 3, 1), amount, true}}};
             // The array is put under a key because the path lookup starts from an object.
             return QJsonObject{{"updates", FolioPriceGridUpdate::toJsonArray({update})}};
         },
         {{"updates[0].prices[0].price", Sent::number}},
         [](const QJsonObject& written, Money expected) {
             // The folio comes back with the price as the night's override.
             const QJsonObject night{{"date", "2025-03-01T00:00:00"},
                                     {"calculated_price", "80.00"},
                                     {"manual_override", valueAt(written, "updates[0].prices[0].price")}};
             // The calculated price of 80.00 differs from every sample amount, so a reader that
             // took it for the override would fail.
             EXPECT_EQ(NightlyRateRead::fromJson(night).manualOverride, expected);
         }},
        {"nightly price override",
         [](Money amount) {
             // No rate plan is given, and both dates are the same day, so the change covers a
             // single night.
             PriceOverrideChange change{7, std::nullopt, QDate(2026, 3, 3), QDate(2026, 3, 3), amount};
             return change.toJson().toObject();
         },
         {{"price", Sent::twoDecimalText}},
         [](const QJsonObject& written, Money expected) {
             // The calendar shows the override as the night's price.
             const QJsonObject night{{"date", "2026-03-03"},
                                     {"price", written.value("price")},
                                     {"rule_price", "80.00"},
                                     {"overridden", true}};
             // The rule price is 80.00 again, to tell the override apart from it. The request
             // sends the price as text with two decimals, hence the rounding.
             EXPECT_EQ(PriceCalendarNight::fromJson(night).price, expected.roundedTo(2));
         }},
        {"guest",
         [](Money) {
             // Starts from the complete sample answer, so every field has a value. The id is then
             // set to 0 and returns as 8 in the answer.
             Guest guest = Guest::fromJson(guestJson());
             guest.id = 0;
             return guest.toJson();
         },
         {},
         [](const QJsonObject& written, Money) {
             const QJsonObject answer = echoed(written, {{"id", 8}});
             const Guest read = Guest::fromJson(answer);
             EXPECT_EQ(read.party.contactNumber, 9876543210LL);
             // Works without the document flags, as the guest doesn't write them: they are missing
             // on both sides.
             EXPECT_JSON_EQ(read.toJson(), answer);
         }},
        {"folio header update",
         [](Money) {
             // The discounts here are plain doubles, not Money, so they aren't listed among the
             // amounts and are checked when read back.
             FolioDetailRead folio;
             folio.id = 1045;
             folio.displayId = 45;
             folio.ratePlan = 3;
             Guest guest;
             guest.id = 8;
             const QVariantMap values{{"merged_invoice", true},      {"color_code", 3},
                                      {"ota", "booking_com"},        {"notes", "Late arrival"},
                                      {"price_including_tax", true}, {"discount", 12.5},
                                      {"discount_food", 0.1},        {"guest", QVariant::fromValue(guest)}};
             return FolioUpdateForm::folioUpdateBody(folio, values).toObject();
         },
         {},
         [](const QJsonObject& written, Money) {
             const FolioEssential read = FolioEssential::fromJson(written);
             // Allows for the last few bits of a double, which matters for 0.1, as it has no exact
             // binary form.
             EXPECT_DOUBLE_EQ(read.discount, 12.5);
             EXPECT_DOUBLE_EQ(read.discountFood, 0.1);
             QJsonObject header = written;
             // The guest is sent by id, but the record read here doesn't write that key, so it has
             // to go before the comparison.
             header.remove("lead_guest");
             EXPECT_JSON_EQ(read.toJson(), header);
         }},
        // The invoice record allows its amounts as texts or numbers; the client keeps it as numbers.
        {"invoice",
         [](Money amount) {
             // Starts from a full invoice and replaces one amount at the top level and one inside
             // a line, so both depths are tested.
             Invoice invoice = Invoice::fromJson(invoice_fixtures::invoiceJson(41));
             invoice.payDue = amount;
             invoice.lines[0].unitPrice = amount;
             return invoice.toJson();
         },
         {{"pay_due", Sent::number}, {"lines[0].unit_price", Sent::number}},
         [](const QJsonObject& written, Money expected) {
             // The body already is a complete invoice and is read without any added keys.
             const Invoice read = Invoice::fromJson(written);
             EXPECT_EQ(read.payDue, expected);
             EXPECT_EQ(read.lines.at(0).unitPrice, expected);
             EXPECT_JSON_EQ(read.toJson(), written);
         }},
        {"invoice change",
         [](Money amount) {
             // Sends the invoice's own lines together with one change, a quantity of 3 and the
             // amount under test as the unit price.
             const Invoice invoice = Invoice::fromJson(invoice_fixtures::invoiceJson(41));
             return invoiceUpdateBody(QStringLiteral("Table 4"), created, 5.5, invoice.lines,
                                      {LineChange{3, amount}});
         },
         {{"lines[0].unit_price", Sent::number}},
         [](const QJsonObject& written, Money expected) {
             // The request calls the quantity "quantity", while the invoice record calls it "qt".
             // The two changed values are therefore copied one by one into the first line of a
             // stored invoice.
             QJsonObject answer = invoice_fixtures::invoiceJson(41);
             const QJsonObject line = written.value("lines").toArray().at(0).toObject();
             answer = json_edit::edited(answer, "lines[0].qt", line.value("quantity"));
             answer = json_edit::edited(answer, "lines[0].unit_price", line.value("unit_price"));
             const Invoice read = Invoice::fromJson(answer);
             EXPECT_DOUBLE_EQ(read.lines.at(0).qt, 3);
             EXPECT_EQ(read.lines.at(0).unitPrice, expected);
         }},
        {"invoice settlement",
         [](Money amount) {
             // Splits the settlement over two payment modes, 1 and 3, so that their order and both
             // amounts can be checked.
             return settleBody(true, {{1, amount}, {3, amount}}, std::nullopt);
         },
         {{"payment_modes[0].amount", Sent::number}, {"payment_modes[1].amount", Sent::number}},
         [](const QJsonObject& written, Money expected) {
             // A settlement body isn't an invoice, so its list of payments is put into one before
             // reading.
             const QJsonObject answer = json_edit::edited(invoice_fixtures::invoiceJson(41, 1, true),
                                                          "payment_modes", written.value("payment_modes"));
             const Invoice read = Invoice::fromJson(answer);
             // Guards the indexing below. A failed ASSERT leaves only this function, and the test
             // goes on with the next case.
             ASSERT_EQ(read.paymentModes.size(), 2);
             EXPECT_EQ(read.paymentModes.at(0).method, 1);
             EXPECT_EQ(read.paymentModes.at(0).amount, expected);
             EXPECT_EQ(read.paymentModes.at(1).amount, expected);
         }},
        {"credit payment",
         [](Money amount) { return CreditService::paymentBody(3, QStringLiteral("CHQ 1182"), amount); },
         {{"amount", Sent::twoDecimalText}},
         [](const QJsonObject& written, Money expected) {
             // Adds what a ledger entry has beyond the request: its id, type and date.
             const QJsonObject answer =
                 echoed(written, {{"id", 12}, {"entry_type", 2}, {"doc_date", "2025-03-10T09:30:00"}});
             const LedgerEntry read = LedgerEntry::fromJson(answer);
             // Payments on credit travel as text, so 98765.432101 is expected back as 98765.43.
             EXPECT_EQ(read.amount, expected.roundedTo(2));
             EXPECT_EQ(read.paymentMode, 3);
             EXPECT_EQ(read.reference, "CHQ 1182");
         }},
        {"hall offline payment",
         [](Money amount) {
             CashPayment payment;
             payment.created = created;
             payment.date = created;
             payment.description = QStringLiteral("Deposit for the hall");
             payment.amount = amount;
             return payment.toJson();
         },
         {{"amount", Sent::number}},
         [](const QJsonObject& written, Money expected) {
             const QJsonObject answer = echoed(written, {{"id", 3}});
             const CashPayment read = CashPayment::fromJson(answer);
             EXPECT_EQ(read.amount, expected);
             // Both dates and the description are covered by this comparison.
             EXPECT_JSON_EQ(read.toJson(), answer);
         }},
        {"hall booking",
         [](Money amount) {
             // Start and end are texts in this form and name the same day.
             HallReservationFormData booking;
             booking.start = QStringLiteral("2025-03-10");
             booking.end = QStringLiteral("2025-03-10");
             booking.guestId = 8;
             booking.halls = {3};
             booking.cashTotal = amount;
             return booking.toJson();
         },
         {{"cash_total", Sent::number}},
         [](const QJsonObject& written, Money expected) {
             // Only the amount is read back, through Money's own reader and not through a record.
             EXPECT_EQ(Money::fromJson(written.value("cash_total"), "cash_total"), expected);
         }},
        {"expense",
         [](Money amount) {
             Expense expense;
             expense.category = 1;
             expense.amount = amount;
             expense.date = QDate(2025, 3, 10);
             return expense.toJson();
         },
         {{"amount", Sent::twoDecimalText}},
         [](const QJsonObject& written, Money expected) {
             // Adds the id, the recording user and the creation time, which the backend fills in
             // and the new expense doesn't have.
             const Expense read = Expense::fromJson(
                 echoed(written, {{"id", 4}, {"recorded_by", 7}, {"created", "2025-03-10T09:30:00"}}));
             EXPECT_EQ(read.amount, expected.roundedTo(2));
         }},
        {"shift opening",
         [](Money amount) { return CashierShiftService::openPayload("Morning", amount).toObject(); },
         {{"opening_float", Sent::twoDecimalText}},
         [](const QJsonObject& written, Money expected) {
             // The opening request holds only part of a shift. Its amount replaces the one in a
             // complete sample shift, which is then read as the backend's answer.
             QJsonObject answer = shiftfx::shift();
             answer.insert("opening_float", written.value("opening_float"));
             EXPECT_EQ(CashierShift::fromJson(answer).openingFloat, expected.roundedTo(2));
         }},
        {"shift close",
         [](Money amount) { return CashierShiftService::closePayload(amount, amount, "", "").toObject(); },
         {{"declared_cash", Sent::twoDecimalText}, {"closing_float", Sent::twoDecimalText}},
         [](const QJsonObject& written, Money expected) {
             // Both counted amounts go into a complete shift under the same keys as in the
             // request.
             QJsonObject answer = shiftfx::shift();
             answer.insert("declared_cash", written.value("declared_cash"));
             answer.insert("closing_float", written.value("closing_float"));
             const CashierShift read = CashierShift::fromJson(answer);
             EXPECT_EQ(read.declaredCash, expected.roundedTo(2));
             EXPECT_EQ(read.closingFloat, expected.roundedTo(2));
         }},
    };
}

// Amounts with 0, 2, 3 and 6 decimals, and a negative one with half a cent to round.
const Money amounts[] = {1500_money, 250.55_money, 12.345_money, 98765.432101_money, -0.125_money};

// A new amount or case is picked up by the loops without further changes. The nested traces put
// the amount, the case and the path into each failure message, which would otherwise not show
// which combination failed.
TEST(RoundTripsTest, EveryWrittenAmountTravelsExactlyOrWithItsTextsDecimals) {
    // Allows a minus sign, wants at least one digit before the point and exactly two after it, so
    // neither "12.3" nor ".50" passes.
    static const QRegularExpression twoDecimals(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    for (const Money amount : amounts) {
        SCOPED_TRACE(amount.toDecimalText().toStdString());
        for (const RoundTrip& trip : roundTrips()) {
            SCOPED_TRACE(trip.name);
            // The checks use the body parsed from text, not the one in memory, so digits lost in
            // writing or parsing would show.
            const QJsonObject written = received(trip.write(amount));
            for (const auto& [path, sent] : trip.amounts) {
                SCOPED_TRACE(path.toStdString());
                const QJsonValue value = valueAt(written, path);
                if (sent == Sent::number) {
                    // A wrong type ends the whole test, not just this case, as the ASSERT stands
                    // in the test body itself.
                    ASSERT_TRUE(value.isDouble()) << wireText(value).constData();
                    // Compares the written characters and not the doubles. With 0 as the least
                    // number of decimals, 1500 is expected as 1500 and 98765.432101 with all six.
                    EXPECT_EQ(wireText(value), amount.toDecimalText(0).toUtf8());
                } else {
                    ASSERT_TRUE(value.isString()) << wireText(value).constData();
                    // Checks the format without relying on Money's own formatting, which the next
                    // check uses for the value.
                    EXPECT_TRUE(twoDecimals.match(value.toString()).hasMatch())
                        << wireText(value).constData();
                    // Halves are rounded away from zero, so 12.345 gives "12.35" and -0.125 gives
                    // "-0.13".
                    EXPECT_EQ(value.toString(), amount.toFixedText(2));
                }
            }
            // A reader reports a bad body by throwing. Catching the error here turns it into a
            // failure of this case and lets the remaining cases and amounts run.
            try {
                trip.readBack(written, amount);
            } catch (const JsonReadError& error) {
                ADD_FAILURE() << "the client's reader refused what it wrote: "
                              << error.message().toStdString();
            }
        }
    }
}

}  // namespace
