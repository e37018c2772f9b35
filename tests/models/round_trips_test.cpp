#include "../invoices/invoice_fixtures.h"
#include "features/credit/credit_models.h"
#include "features/credit/credit_service.h"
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
#include "shared/models/invoice.h"
#include "shared/models/payment_mode.h"
#include "shared/models/security_deposit.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QRegularExpression>
#include <QVariantMap>

#include <functional>

// Every body the client writes for a record it later reads must come back through the client's own reader:
// amounts exactly, in the JSON type their request gives (a number, or a text with two decimals).
namespace {

enum class Sent { number, twoDecimalText };

struct RoundTrip {
    const char* name;
    QJsonObject written;
    // The amounts of the body by path ("lines[0].unit_price") and the JSON type they travel as.
    QList<std::pair<QString, Sent>> amounts;
    // Reads what the backend answers for the body with the client's reader and checks the record.
    std::function<void(const QJsonObject& written)> readBack;
};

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

// The record the backend echoes: the body with the keys the backend adds.
QJsonObject echoed(QJsonObject body, const QJsonObject& added) {
    for (auto it = added.begin(); it != added.end(); ++it) {
        body.insert(it.key(), it.value());
    }
    return body;
}

const QDateTime created(QDate(2025, 3, 10), QTime(9, 30));

// As the deposit page builds it: id 0, held, no closing amounts; a card hold with its expiry.
QJsonObject depositBody() {
    SecurityDeposit deposit;
    deposit.created = created;
    deposit.kind = SecurityDeposit::cardHoldKind;
    deposit.amount = 1234567.89_money;
    deposit.paymentMode = 4;
    deposit.reference = QStringLiteral("AUTH 0042 / 4242");
    deposit.expiresOn = QDate(2025, 3, 20).startOfDay();
    deposit.notes = QStringLiteral("Room key \"B\"");
    deposit.status = QStringLiteral("held");
    return deposit.toJson();
}

QJsonObject prepaymentBody() {
    AdvancePayment payment;
    payment.created = created;
    payment.amount = 250.55_money;
    payment.paymentMode = 9;
    payment.reference = QStringLiteral("Cash");
    return payment.toJson();
}

QJsonObject addOnBody() {
    AddOn addOn;
    addOn.item = 701;
    addOn.price = 0.29_money;
    addOn.quantity = 3;
    addOn.created = created;
    return addOn.toJson();
}

QJsonObject guestBody() {
    Guest guest = Guest::fromJson(guestJson());
    guest.id = 0;
    return guest.toJson();
}

FolioDetailRead folioToEdit() {
    FolioDetailRead folio;
    folio.id = 1045;
    folio.displayId = 45;
    folio.invoiceByHour = false;
    folio.invoiceRoomFolio = 7;
    folio.ratePlan = 3;
    return folio;
}

QJsonObject folioUpdateBody() {
    Guest guest;
    guest.id = 8;
    const QVariantMap values{{"merged_invoice", true},      {"color_code", 3},
                             {"ota", "booking_com"},        {"notes", "Late arrival"},
                             {"price_including_tax", true}, {"discount", 12.5},
                             {"discount_food", 0.1},        {"guest", QVariant::fromValue(guest)}};
    return FolioUpdateForm::folioUpdateBody(folioToEdit(), values);
}

Invoice storedInvoice() {
    return Invoice::fromJson(invoice_fixtures::invoiceJson(41));
}

QJsonObject invoiceChangeBody() {
    const Invoice invoice = storedInvoice();
    return invoiceUpdateBody(QStringLiteral("Table 4"), created, 5.5, invoice.lines,
                             {LineChange{3, 19.99_money}});
}

QJsonObject settlementBody() {
    return settleBody(true, {{1, 60.10_money}, {3, 49.90_money}}, std::nullopt);
}

QJsonObject cashPaymentBody() {
    CashPayment payment;
    payment.created = created;
    payment.date = created;
    payment.description = QStringLiteral("Deposit for the hall");
    payment.amount = 2000.10_money;
    return payment.toJson();
}

QList<RoundTrip> roundTrips() {
    return {
        {"security deposit",
         depositBody(),
         {{"amount", Sent::number}, {"returned_amount", Sent::number}, {"forfeited_amount", Sent::number}},
         [](const QJsonObject& written) {
             const QJsonObject answer = echoed(written, {{"id", 9}});
             const SecurityDeposit read = SecurityDeposit::fromJson(answer);
             EXPECT_EQ(read.amount, 1234567.89_money);
             EXPECT_EQ(read.expiresOn, QDate(2025, 3, 20).startOfDay());
             EXPECT_JSON_EQ(read.toJson(), answer);
         }},
        {"prepayment",
         prepaymentBody(),
         {{"amount", Sent::number}},
         [](const QJsonObject& written) {
             const QJsonObject answer = echoed(written, {{"id", 7}, {"doc_no_string", "AR-7"}});
             const AdvancePayment read = AdvancePayment::fromJson(answer);
             EXPECT_EQ(read.amount, 250.55_money);
             EXPECT_JSON_EQ(read.toJson(), answer);
         }},
        {"add-on",
         addOnBody(),
         {{"price", Sent::number}},
         [](const QJsonObject& written) {
             const QJsonObject answer = echoed(written, {{"id", 31}});
             const AddOn read = AddOn::fromJson(answer);
             EXPECT_EQ(read.price, 0.29_money);
             EXPECT_EQ(read.quantity, 3);
             EXPECT_JSON_EQ(read.toJson(), answer);
         }},
        {"guest",
         guestBody(),
         {},
         [](const QJsonObject& written) {
             const QJsonObject answer = echoed(written, {{"id", 8}});
             const Guest read = Guest::fromJson(answer);
             EXPECT_EQ(read.party.name, "ANNA maria  de souza");
             EXPECT_EQ(read.party.contactNumber, 9876543210LL);
             EXPECT_JSON_EQ(read.toJson(), answer);
         }},
        {"folio header update",
         folioUpdateBody(),
         {{"discount", Sent::number}, {"discount_food", Sent::number}},
         [](const QJsonObject& written) {
             EXPECT_EQ(written.value("lead_guest").toInteger(), 8);
             const FolioEssential read = FolioEssential::fromJson(written);
             EXPECT_DOUBLE_EQ(read.discount, 12.5);
             EXPECT_DOUBLE_EQ(read.discountFood, 0.1);
             EXPECT_EQ(read.ratePlan, 3);
             QJsonObject header = written;
             header.remove("lead_guest");
             EXPECT_JSON_EQ(read.toJson(), header);
         }},
        // The invoice record allows its amounts as texts or numbers; the client keeps it as numbers.
        {"invoice",
         storedInvoice().toJson(),
         {{"pay_due", Sent::number}, {"lines[0].unit_price", Sent::number}},
         [](const QJsonObject& written) {
             const Invoice read = Invoice::fromJson(written);
             EXPECT_EQ(read.payDue, 110_money);
             EXPECT_JSON_EQ(read.toJson(), written);
         }},
        {"invoice change",
         invoiceChangeBody(),
         {{"discount_rt", Sent::number}, {"lines[0].unit_price", Sent::number}},
         [](const QJsonObject& written) {
             // The changed invoice comes back with the values written.
             QJsonObject answer = invoice_fixtures::invoiceJson(41);
             answer = json_edit::edited(answer, "discount_rt", written.value("discount_rt"));
             const QJsonObject line = written.value("lines").toArray().at(0).toObject();
             answer = json_edit::edited(answer, "lines[0].qt", line.value("quantity"));
             answer = json_edit::edited(answer, "lines[0].unit_price", line.value("unit_price"));
             const Invoice read = Invoice::fromJson(answer);
             EXPECT_DOUBLE_EQ(read.discountRt, 5.5);
             EXPECT_DOUBLE_EQ(read.lines.at(0).qt, 3);
             EXPECT_EQ(read.lines.at(0).unitPrice, 19.99_money);
         }},
        {"invoice settlement",
         settlementBody(),
         {{"payment_modes[0].amount", Sent::number}, {"payment_modes[1].amount", Sent::number}},
         [](const QJsonObject& written) {
             const QJsonObject answer = json_edit::edited(invoice_fixtures::invoiceJson(41, 1, true),
                                                          "payment_modes", written.value("payment_modes"));
             const Invoice read = Invoice::fromJson(answer);
             ASSERT_EQ(read.paymentModes.size(), 2);
             EXPECT_EQ(read.paymentModes.at(0).method, 1);
             EXPECT_EQ(read.paymentModes.at(0).amount, 60.10_money);
             EXPECT_EQ(read.paymentModes.at(1).amount, 49.90_money);
         }},
        {"credit payment",
         CreditService::paymentBody(3, QStringLiteral("CHQ 1182"), 1000.50_money),
         {{"amount", Sent::twoDecimalText}},
         [](const QJsonObject& written) {
             const QJsonObject answer =
                 echoed(written, {{"id", 12}, {"entry_type", 2}, {"doc_date", "2025-03-10T09:30:00"}});
             const LedgerEntry read = LedgerEntry::fromJson(answer);
             EXPECT_EQ(read.amount, 1000.50_money);
             EXPECT_EQ(read.paymentMode, 3);
             EXPECT_EQ(read.reference, "CHQ 1182");
             EXPECT_EQ(read.narration, "");
         }},
        {"hall cash payment",
         cashPaymentBody(),
         {{"amount", Sent::number}},
         [](const QJsonObject& written) {
             const QJsonObject answer = echoed(written, {{"id", 3}});
             const CashPayment read = CashPayment::fromJson(answer);
             EXPECT_EQ(read.amount, 2000.10_money);
             EXPECT_JSON_EQ(read.toJson(), answer);
         }},
    };
}

TEST(RoundTripsTest, EveryWrittenRecordReadsBackWithItsAmountsInTheirJsonType) {
    static const QRegularExpression twoDecimals(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    for (const RoundTrip& trip : roundTrips()) {
        SCOPED_TRACE(trip.name);
        for (const auto& [path, sent] : trip.amounts) {
            SCOPED_TRACE(path.toStdString());
            const QJsonValue amount = valueAt(trip.written, path);
            if (sent == Sent::number) {
                EXPECT_TRUE(amount.isDouble()) << compactJson(amount);
            } else {
                EXPECT_TRUE(twoDecimals.match(amount.toString()).hasMatch()) << compactJson(amount);
            }
        }
        try {
            trip.readBack(trip.written);
        } catch (const JsonReadError& error) {
            ADD_FAILURE() << "the client's reader refused what it wrote: " << error.message().toStdString();
        }
    }
}

// A number is read through its shortest text, so amounts that have no exact binary form come back to the
// cent, at any size the client writes.
TEST(RoundTripsTest, AmountsWrittenAsNumbersComeBackToTheCent) {
    for (const qint64 cents : {qint64(1), qint64(7), qint64(10), qint64(29), qint64(30), qint64(-5),
                               qint64(123456789), qint64(99999999999999)}) {
        SCOPED_TRACE(cents);
        AdvancePayment payment;
        payment.created = created;
        payment.amount = Money::fromMillionths(cents * 10000);
        EXPECT_EQ(AdvancePayment::fromJson(echoed(payment.toJson(), {{"id", 1}})).amount, payment.amount);
    }
}

}  // namespace
