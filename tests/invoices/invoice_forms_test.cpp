/*
 * Drives the settle form, the modify page and the payment code dialog through their widgets, then
 * compares what the user sees with what the scripted backend received. A test first scripts the
 * answers, builds the form from fixture JSON, fills fields and submits. Refusals are checked from
 * both sides: a message on the form and no recorded PUT. Requests run asynchronously, so checks on
 * their outcome wait with waitUntil, while the settle form's validation messages are read straight
 * after submitForm returns.
 */
#include "../folios/session_backend_test.h"
#include "app_localizations.h"
#include "features/invoices/ui/invoice_settle_form.h"
#include "features/invoices/ui/modify_invoice.h"
#include "features/invoices/ui/payment_mode_field_set.h"
#include "features/invoices/ui/payment_qr_dialog.h"
#include "invoice_fixtures.h"
#include "screenshots.h"
#include "shared/ui/form_date_time_field.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using namespace invoice_fixtures;

class InvoiceFormTest : public SessionBackendTest {};

// Starts from a party and inserts over its id, since insert replaces the value of a key that
// exists.
QJsonObject companyJson(qint64 id, const char* name, const char* balance) {
    QJsonObject json = partyJson(name);
    json.insert("id", id);
    json.insert("balance", balance);
    return json;
}

// Clicks the chip as a user would, matching its text exactly. An unknown label is recorded as a
// failure but does not stop the test, so later checks may fail as a consequence.
void choose(PaymentModeFieldSet* row, const QString& label) {
    for (QToolButton* chip : row->chips()->chips()) {
        if (chip->text() == label) {
            QTest::mouseClick(chip, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no chip " << label.toStdString();
}

TEST_F(InvoiceFormTest, SettlingCashAndOnAccountBillsTheCompany) {
    backend.on("GET", "/api/credit/company/",
               ScriptedReply::json(200, QJsonArray{companyJson(9, "Acme GmbH", "120.00")}));
    backend.on("PUT", "/api/invoice/settle/5/",
               ScriptedReply::json(200, invoiceJson(5, 2, true, "100.00", "100.00")));
    // Total and due are both 100.00, so the two payments below have to add up to 100: 60 in cash
    // and 40 on account.
    auto* form = new InvoiceSettleForm(Invoice::fromJson(invoiceJson(5, 2, false, "100.00", "100.00")));
    form->resize(720, 640);
    form->show();
    ASSERT_EQ(form->rows().size(), 1);
    EXPECT_EQ(form->rows().first()->amountField()->text(), "100.00");
    // The only row cannot be removed, which keeps at least one payment in the form.
    EXPECT_FALSE(form->rows().first()->removeButton()->isVisible());
    form->form()->setValue("settle", true);
    choose(form->rows().first(), "Cash");
    form->rows().first()->amountField()->lineEdit()->setText("60");
    form->addPaymentFieldSet();
    ASSERT_EQ(form->rows().size(), 2);
    // Only the first row is prefilled with the amount due. A row added later starts empty, even
    // though 40 is still open here.
    EXPECT_EQ(form->rows().last()->amountField()->text(), "");
    // Row numbers start at 1, which is also how the field names paymentMode_1 and amount_1 are
    // formed.
    EXPECT_EQ(form->rows().last()->index(), 2);
    form->rows().last()->amountField()->lineEdit()->setText("40");
    // Method 2 is the on-account payment. Choosing it makes the form load the companies, so the
    // test waits for the list before it picks one.
    form->rows().last()->chips()->setRawValue(QVariant::fromValue<qint64>(2));
    ASSERT_TRUE(waitUntil([&] { return form->isOnAccount() && !form->companies().isEmpty(); }));

    // The amounts already match, so the missing company is the one thing left to refuse. The error
    // is read without waiting, which means validation has to finish before submitForm first
    // suspends.
    auto submitted = form->submitForm();
    EXPECT_EQ(form->form()->error(), "Required when settling on account");
    EXPECT_TRUE(backend.requests("PUT", "/api/invoice/settle/5/").isEmpty());

    form->chooseCompany(form->companies().first());
    saveShot(*form, "invoice_settle_form");
    auto saving = form->submitForm();
    ASSERT_TRUE(waitUntil([&] { return form->result().has_value(); }));
    const RecordedRequest sent = backend.requests("PUT", "/api/invoice/settle/5/").first();
    // The whole body is compared, so an extra key would fail too. The typed texts "60" and "40"
    // must arrive as numbers, and credit_party carries the id of the chosen company.
    EXPECT_EQ(
        sent.json(),
        QJsonDocument::fromJson(
            R"({"settled":true,"payment_modes":[{"method":1,"amount":60},{"method":2,"amount":40}],"credit_party":9})")
            .object());
    // The list is fetched once; neither the refused submission nor the second one loads it again.
    EXPECT_EQ(backend.requests("GET", "/api/credit/company/").size(), 1);
    delete form;
}

// A part-paid invoice: the settle form starts from the amount due and takes payments that meet it, not the
// invoice's total.
TEST_F(InvoiceFormTest, SettlingMeetsTheAmountDueNotTheTotal) {
    // Total 110.00 less 50.00 paid leaves 60.00 due, the amount the first row must start with.
    QJsonObject partPaid = invoiceJson(5, 1, false, "110.00", "60.00");
    partPaid.insert("pay_paid", "50.00");
    backend.on("PUT", "/api/invoice/settle/5/",
               ScriptedReply::json(200, invoiceJson(5, 1, true, "110.00", "0")));
    auto* form = new InvoiceSettleForm(Invoice::fromJson(partPaid));
    form->show();
    ASSERT_EQ(form->rows().size(), 1);
    EXPECT_EQ(form->rows().first()->amountField()->text(), "60.00");
    form->form()->setValue("settle", true);
    choose(form->rows().first(), "Cash");
    // Paying the full total of 110.00 overshoots the 60.00 due, and the message names both sums.
    form->rows().first()->amountField()->lineEdit()->setText("110.00");
    auto refused = form->submitForm();
    EXPECT_EQ(form->form()->error(),
              AppLocalizations::current().invoicePaymentSumMismatch("110.00", "60.00"));
    EXPECT_TRUE(backend.requests("PUT", "/api/invoice/settle/5/").isEmpty());

    form->rows().first()->amountField()->lineEdit()->setText("60");
    auto saving = form->submitForm();
    ASSERT_TRUE(waitUntil([&] { return form->result().has_value(); }));
    // Without an on-account row the body has no credit_party key at all.
    EXPECT_EQ(
        backend.requests("PUT", "/api/invoice/settle/5/").first().json(),
        QJsonDocument::fromJson(R"({"settled":true,"payment_modes":[{"method":1,"amount":60}]})").object());
    delete form;
}

// Each required field of a settlement row left blank: nothing is sent and the field shows its message.
TEST_F(InvoiceFormTest, EachRequiredFieldOfASettlementLeftBlankSendsNothingAndShowsItsMessage) {
    const QString required = AppLocalizations::current().formValidatorRequired();
    // Each pass leaves one field blank and fills the other: for paymentMode_1 the amount keeps its
    // prefilled 110.00, for amount_1 Cash is chosen and the amount cleared. A new form per pass
    // keeps messages of the last one out.
    for (const QString& blank : {QStringLiteral("paymentMode_1"), QStringLiteral("amount_1")}) {
        SCOPED_TRACE(blank.toStdString());
        auto* form = new InvoiceSettleForm(Invoice::fromJson(invoiceJson(5, 1, false, "110.00", "110.00")));
        form->show();
        ASSERT_EQ(form->rows().size(), 1);
        if (blank != QLatin1String("paymentMode_1")) {
            choose(form->rows().first(), "Cash");
        }
        if (blank == QLatin1String("amount_1")) {
            form->rows().first()->amountField()->lineEdit()->clear();
        }
        auto submitted = form->submitForm();
        EXPECT_FALSE(form->isBusy()) << "a blank required field sends nothing";
        EXPECT_TRUE(backend.requests("PUT", "/api/invoice/settle/5/").isEmpty());
        // Both fields are checked in each pass, so a message that shows up on the filled field
        // fails as well.
        for (const QString& field : {QStringLiteral("paymentMode_1"), QStringLiteral("amount_1")}) {
            EXPECT_EQ(form->form()->field(field)->errorText(), field == blank ? required : QString())
                << field.toStdString();
            auto* message = form->findChild<QLabel*>(field + QStringLiteral("_error"));
            ASSERT_NE(message, nullptr) << field.toStdString();
            // isVisibleTo asks whether the label would show whenever the form does, so the check
            // does not hang on the state of the window.
            EXPECT_EQ(message->isVisibleTo(form), field == blank) << field.toStdString();
        }
        delete form;
    }
}

TEST_F(InvoiceFormTest, AFailedCompanyListOffersARetry) {
    // The failure is scripted for one request only; the lasting answer is added after the retry
    // button has appeared, so the list can only come from the click.
    backend.onOnce("GET", "/api/credit/company/", ScriptedReply::json(500, QJsonObject{}));
    auto* form = new InvoiceSettleForm(Invoice::fromJson(invoiceJson(5)));
    form->show();
    form->rows().first()->chips()->setRawValue(QVariant::fromValue<qint64>(2));
    // The button is looked up once and then just its visibility is watched, so the form has to
    // keep this same button and show or hide it.
    auto* retry = form->findChild<QPushButton*>("invoice_credit_companies_retry");
    ASSERT_TRUE(waitUntil([&] { return retry->isVisible(); }));
    backend.on("GET", "/api/credit/company/",
               ScriptedReply::json(200, QJsonArray{companyJson(9, "Acme", "0")}));
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return form->companies().size() == 1; }));
    EXPECT_FALSE(retry->isVisible());
    delete form;
}

TEST_F(InvoiceFormTest, ModifySendsEveryLineAndRefusesNonNumbers) {
    QJsonObject json = invoiceJson(5);
    json.insert("lines", QJsonArray{lineJson("", "2025-03-14T18:30:00Z", 2, "5.00", "10.00"),
                                    lineJson("Tea", "2025-03-14T18:30:00Z", 1, "3.00", "3.00")});
    backend.on("PUT", "/api/invoice/update/5/", ScriptedReply::json(200, invoiceJson(5)));
    auto* page = new ModifyInvoice(Invoice::fromJson(json));
    page->resize(800, 900);
    page->show();
    // Field names end in the line's position, counted from 0: qt_0 belongs to the first line and
    // unit_price_1 to the second.
    auto* quantity = page->findChild<FormTextField*>("qt_0");
    ASSERT_NE(quantity, nullptr);
    EXPECT_EQ(quantity->text(), "2.0");
    EXPECT_NE(page->findChild<FormTextField*>("unit_price_1"), nullptr);
    // The time set here has to come back in doc_date as "2025-03-14T18:30:00", with no zone
    // suffix.
    page->findChild<FormDateTimeField*>()->editor()->setDateTime(
        QDateTime(QDate(2025, 3, 14), QTime(18, 30)));
    saveShot(*page, "invoice_modify");

    quantity->lineEdit()->setText("two");
    page->submit();
    // Waits until the backend has answered everything, otherwise a PUT still on its way would
    // escape the check that none was sent.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_FALSE(quantity->errorText().isEmpty());
    EXPECT_TRUE(backend.requests("PUT", "/api/invoice/update/5/").isEmpty());

    // Zero is a valid quantity, unlike the word "two", and must reach the server as 0 rather than
    // be taken for a missing value.
    quantity->lineEdit()->setText("0");
    bool saved = false;
    QObject::connect(page, &ModifyInvoice::saved, page, [&saved] { saved = true; });
    page->submit();
    ASSERT_TRUE(waitUntil([&] { return saved; }));
    // Only the first line was edited, yet both must be in the body. The field named qt in the
    // invoice is sent as quantity.
    const QJsonObject body = backend.requests("PUT", "/api/invoice/update/5/").first().json().toObject();
    EXPECT_EQ(body["doc_date"].toString(), "2025-03-14T18:30:00");
    EXPECT_EQ(body["lines"].toArray().size(), 2);
    EXPECT_EQ(body["lines"][0]["quantity"].toDouble(), 0);
    EXPECT_EQ(body["lines"][1]["unit_price"].toDouble(), 3);
    delete page;
}

TEST_F(InvoiceFormTest, PaymentQrTitlesAndSwitch) {
    auto option = [](const char* label, const char* data, std::optional<QString> button) {
        InstantPaymentOption o;
        o.label = label;
        o.payment.qrData = data;
        o.payment.buttonText = button;
        return o;
    };
    // A single option gets the general title "Pay" and no switch. With several, the title is the
    // label of the selected one, not its button text: "UPI", although that option has "Pay by
    // UPI".
    PaymentQrDialog one({option("UPI", "upi://a", std::nullopt)});
    EXPECT_EQ(one.windowTitle(), "Pay");
    EXPECT_EQ(one.findChild<QWidget*>("payment_qr_switch"), nullptr);
    PaymentQrDialog three({option("UPI", "upi://a", "Pay by UPI"), option("SEPA", "sepa://b", std::nullopt),
                           option("QRIS", "qris://c", std::nullopt)});
    EXPECT_EQ(three.windowTitle(), "UPI");
    EXPECT_NE(three.findChild<QWidget*>("payment_qr_switch"), nullptr);
    // Options count from 0, so 1 selects SEPA; title and code data have to change together.
    three.select(1);
    EXPECT_EQ(three.windowTitle(), "SEPA");
    EXPECT_EQ(three.data(), "sepa://b");
}

}  // namespace
