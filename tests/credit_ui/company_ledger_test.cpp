/*
 * Drives a company's ledger page and its payment dialog against a scripted backend and a clock the
 * tests control. The fixture answers the first load and waits for it; the tests then write off
 * charges or record payments and check the request as well as the page. Both actions are answered
 * with a whole ledger that replaces the one on screen, so the page asks for its ledger again only
 * when a payment's answer cannot be read. A test that opens the dialog through ask() has to close
 * it before awaiting the result.
 */
#include "app_localizations.h"
#include "credit_ui_fixtures.h"
#include "features/credit/ui/company_ledger_screen.h"
#include "features/credit/ui/credit_page_body.h"
#include "features/credit/ui/record_payment_dialog.h"
#include "form_typing.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/form_state.h"
#include "shared/ui/searchable_dropdown_field.h"
#include "shared/ui/snack_bar_messenger.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using namespace credit_fixtures;

class CompanyLedgerTest : public CreditScreenTest {
protected:
    void SetUp() override {
        CreditScreenTest::SetUp();
        // Ages on the page depend on the current time, so it is fixed at 09:00 on 20 May 2025.
        clock = std::make_unique<ScopedManualClock>(QDateTime(QDate(2025, 5, 20), QTime(9, 0)));
    }
    // The clock goes last, so that whatever the base still does while tearing down runs on the
    // fixed time.
    void TearDown() override {
        CreditScreenTest::TearDown();
        clock.reset();
    }

    // The default figures fit the entries: all amounts add up to 300 + 300 + 100 - 150 = 550, and
    // the two open charges to 600. Tests pass other figures with the same entries to tell a new
    // answer from the first load.
    static QJsonObject acmeLedger(const char* balance = "550.00", const char* openTotal = "600.00") {
        // At 09:00 on the 20th the first charge is 12 hours old and the second 25 hours, which
        // puts them on either side of one day.
        return ledger(company(7, "Acme", balance), balance, openTotal,
                      QJsonArray{charge(1, "2025-05-19T21:00:00", "300.00", "300.00", "INV-9"),
                                 charge(2, "2025-05-19T08:00:00", "300.00", "300.00", ""),
                                 charge(3, "2025-04-01", "100.00", "0.00", "INV-3"),
                                 payment(4, "2025-05-02", "-150.00")});
    }

    CompanyLedgerScreen* openLedger(const QJsonObject& answer = acmeLedger()) {
        backend.on("GET", "/api/credit/company/7/", ScriptedReply::json(200, answer));
        // An id and a name are all the screen is given: the id for the address, the name for the
        // title shown before the ledger arrives.
        CreditCompany acme;
        acme.party.id = 7;
        acme.party.name = "Acme";
        CompanyLedgerScreen* screen =
            open<CompanyLedgerScreen>([acme] { return new CompanyLedgerScreen(acme); }, 1100);
        // Waits for a ledger that could be read, so a test about a failing first load has to open
        // the screen itself.
        waitUntil([screen] { return screen->ledger().has_value(); });
        return screen;
    }

    std::unique_ptr<ScopedManualClock> clock;
};

TEST_F(CompanyLedgerTest, ShowsAgesOpenAmountsAndWriteOffsOnlyForOpenCharges) {
    CompanyLedgerScreen* screen = openLedger();
    DvDataTable* table = screen->table();
    // The rows keep the order of the answer: entry 3 of 1 April stands before entry 4 of 2 May.
    EXPECT_EQ(table->shownRowKeys(),
              (QStringList{"ledger_entry_1", "ledger_entry_2", "ledger_entry_3", "ledger_entry_4"}));
    EXPECT_EQ(table->cellOfRow("ledger_entry_1", 0)->text, "INV-9");
    // This charge has no invoice number, so its kind is shown instead.
    EXPECT_EQ(table->cellOfRow("ledger_entry_2", 0)->text, "Charge");
    EXPECT_EQ(table->cellOfRow("ledger_entry_1", 1)->text, "May 19, 2025");
    // Ages count elapsed time at 09:00: yesterday evening is not a day old yet, yesterday morning is.
    EXPECT_EQ(table->cellOfRow("ledger_entry_1", 2)->text, "Today");
    EXPECT_EQ(table->cellOfRow("ledger_entry_2", 2)->text, "1 day");
    EXPECT_EQ(table->cellOfRow("ledger_entry_3", 2)->text, "");  // closed
    EXPECT_EQ(table->cellOfRow("ledger_entry_4", 2)->text, "");  // a payment
    // A closed charge leaves the open column blank and does not show €0.00.
    EXPECT_EQ(table->cellOfRow("ledger_entry_3", 4)->text, "");
    EXPECT_EQ(table->cellOfRow("ledger_entry_1", 4)->text, "€300.00");
    EXPECT_EQ(table->cellOfRow("ledger_entry_4", 5)->text, "-€150.00");
    // The write-off button appears on open charges; a closed charge and a payment have none.
    EXPECT_EQ(table->trailingOfRow("ledger_entry_1").size(), 1);
    EXPECT_TRUE(table->trailingOfRow("ledger_entry_3").isEmpty());
    EXPECT_TRUE(table->trailingOfRow("ledger_entry_4").isEmpty());
    ASSERT_EQ(table->summary().size(), 2);
    EXPECT_EQ(table->summary()[0].label, "Open bills");
    EXPECT_EQ(table->summary()[0].value, "€600.00");
    EXPECT_EQ(table->summary()[1].label, "Balance due");
    EXPECT_TRUE(screen->findChild<QPushButton*>("credit_open_statement")->isVisible());
    EXPECT_TRUE(screen->findChild<QPushButton*>("credit_record_payment")->isVisible());
    saveShot(*navigator, "credit_ledger");
}

TEST_F(CompanyLedgerTest, ABalanceInCreditShowsItsAbsoluteValue) {
    // The balance is below zero, so the label changes to say so and the amount is shown without
    // its sign.
    CompanyLedgerScreen* screen = openLedger(ledger(company(7, "Acme", "-150"), "-150.00", "0.00", {}));
    const QList<DvTableSummary> summary = screen->table()->summary();
    EXPECT_EQ(summary[1].label, "In credit");
    EXPECT_EQ(summary[1].value, "€150.00");
    // A ledger without entries still shows its summary, along with a notice that nothing has
    // happened yet.
    EXPECT_TRUE(screen->findChild<QWidget*>("credit_no_activity")->isVisible());
}

TEST_F(CompanyLedgerTest, WriteOffNeedsAReasonAndReplacesTheLedgerWithTheAnswer) {
    CompanyLedgerScreen* screen = openLedger();
    // Supplies the reason whenever the page asks for one and counts the askings. It has to stay
    // alive for as long as the test writes off.
    WriteOffAnswers answers;
    for (const char* blank : {"", "   "}) {
        answers.reason = QString(blank);
        await(screen->writeOff(screen->ledger()->entries[0]));
    }
    // No reason at all, as distinct from the blank ones above.
    answers.reason.reset();
    await(screen->writeOff(screen->ledger()->entries[0]));
    // The page asked on each of the three attempts, two with a blank reason and one with none, and
    // sent nothing.
    EXPECT_EQ(answers.asked, 3);
    EXPECT_TRUE(sent("POST", "/api/credit/entry/1/write-off/").isEmpty());

    // The answer is held back so that the page can be looked at while the write-off is still
    // running.
    backend.on("POST", "/api/credit/entry/1/write-off/",
               ScriptedReply::json(200, acmeLedger("250.00", "300.00")).heldBack());
    answers.reason = QString("  bad debt ");
    // Not awaited: the answer is held, so waiting here would keep the test from ever reaching the
    // release.
    auto running = screen->writeOff(screen->ledger()->entries[0]);
    ASSERT_TRUE(waitUntil([&] { return screen->isWritingOff(); }));
    // One write-off at a time: the other open charge's button takes no taps meanwhile.
    EXPECT_FALSE(screen->table()->trailingOfRow("ledger_entry_2").first().onTap);
    // The request has to have reached the backend before there is a held answer to release.
    ASSERT_TRUE(waitUntil([&] { return sent("POST", "/api/credit/entry/1/write-off/").size() == 1; }));
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return !screen->isWritingOff(); }));
    EXPECT_EQ(sent("POST", "/api/credit/entry/1/write-off/").last().json().toObject(),
              (QJsonObject{{"reason", "bad debt"}}));
    // These figures come from the answer to the write-off, not from a calculation on the page.
    EXPECT_EQ(screen->table()->summary()[0].value, "€300.00");
    EXPECT_EQ(screen->table()->summary()[1].value, "€250.00");
    EXPECT_TRUE(screen->table()->trailingOfRow("ledger_entry_2").first().onTap);
    // The one request is the opening load; the write-off's answer made a second one unnecessary.
    EXPECT_EQ(sent("GET", "/api/credit/company/7/").size(), 1);

    // A refusal leaves the ledger as it was.
    backend.on("POST", "/api/credit/entry/2/write-off/",
               ScriptedReply::json(400, QJsonObject{{"detail", "Already settled."}}));
    // The reason set earlier still stands, so this attempt gets as far as the backend and is
    // refused there.
    await(screen->writeOff(screen->ledger()->entries[1]));
    // This is the balance from the successful write-off before, not the 550.00 of the first load.
    EXPECT_EQ(screen->ledger()->balance, 250_money);
}

TEST_F(CompanyLedgerTest, APaymentIsRecordedAndItsAnswerReplacesTheLedger) {
    CompanyLedgerScreen* screen = openLedger();
    QTest::mouseClick(screen->findChild<QPushButton*>("credit_record_payment"), Qt::LeftButton);
    auto* dialog = dialogNamed<RecordPaymentDialog>("credit_payment_dialog");
    ASSERT_NE(dialog, nullptr);
    // The dialog suggests the sum of the open bills, 600.00, and not the balance of 550.00.
    EXPECT_EQ(dialog->form()->value("amount").toString(), "600.00");
    auto* mode = dialog->findChild<SearchableDropdownField*>("credit_payment_mode");
    QStringList offered;
    for (const DropdownItem& item : mode->items()) {
        offered.append(item.label);
    }
    // The dialog offers a selection of the payment modes; a later test shows modes that are left
    // out.
    EXPECT_EQ(offered, (QStringList{"Bank transfer", "Credit"}));
    EXPECT_EQ(dialog->findChild<QLabel*>("credit_payment_owes")->text(), "Acme currently owes €600.00");
    saveShot(*dialog, "credit_payment_dialog");

    // An amount of 0 is refused under its field.
    dialog->form()->setValue("amount", "0");
    await(dialog->submit());
    EXPECT_TRUE(sent("POST", "/api/credit/company/7/payment/").isEmpty());

    // More than the open 600.00 may be paid. The surplus leaves the company in credit: 550 - 1000
    // = -450.
    dialog->form()->setValue("amount", "1000");
    dialog->form()->setValue("reference", "CHQ 1182");
    // Held back so that the dialog stays busy while the test tries to close it.
    backend.on("POST", "/api/credit/company/7/payment/",
               ScriptedReply::json(200, acmeLedger("-450.00", "0.00")).heldBack());
    auto running = dialog->submit();
    ASSERT_TRUE(waitUntil([&] { return dialog->isBusy(); }));
    // Escape and closing are ignored while the request runs, so the answer reaches the page.
    QTest::keyClick(dialog, Qt::Key_Escape);
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(waitUntil([&] { return sent("POST", "/api/credit/company/7/payment/").size() == 1; }));
    backend.releaseHeld();
    // The page takes over the ledger that the payment's answer brought.
    ASSERT_TRUE(waitUntil([&] { return screen->ledger()->balance == -450_money; }));
    // The amount entered as 1000 is sent with two decimals. No mode was picked in this test, so
    // mode 3 is the one the dialog starts with.
    EXPECT_EQ(sent("POST", "/api/credit/company/7/payment/").last().json().toObject(),
              (QJsonObject{
                  {"amount", "1000.00"}, {"payment_mode", 3}, {"reference", "CHQ 1182"}, {"narration", ""}}));
    EXPECT_EQ(screen->table()->summary()[1].label, "In credit");
    // Still the opening load alone: a readable answer needs no reload.
    EXPECT_EQ(sent("GET", "/api/credit/company/7/").size(), 1);
}

TEST_F(CompanyLedgerTest, ARefusedPaymentKeepsTheDialogOpenWithTheValues) {
    CompanyLedgerScreen* screen = openLedger(acmeLedger("0.00", "0.00"));
    // Opens the dialog without the page's button. The result in asking is ready once the dialog
    // has closed, so it is awaited at the end.
    auto asking = RecordPaymentDialog::ask(screen, screen->ledger()->company, Money());
    auto* dialog = dialogNamed<RecordPaymentDialog>("credit_payment_dialog");
    ASSERT_NE(dialog, nullptr);
    // With nothing open the field starts empty and not at 0.00, an amount the dialog would refuse.
    EXPECT_EQ(dialog->form()->value("amount").toString(), "");
    dialog->form()->setValue("amount", "12.5");
    backend.on("POST", "/api/credit/company/7/payment/",
               ScriptedReply::json(400, QJsonObject{{"amount", QJsonArray{"Too much."}}}));
    await(dialog->submit());
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_TRUE(dialog->isVisible());
    // The name of the refused field stands in front of the backend's message.
    EXPECT_EQ(dialog->errorText(), "Amount: Too much.");
    // The text stays as it was entered and is not rewritten as 12.50.
    EXPECT_EQ(dialog->form()->value("amount").toString(), "12.5");
    dialog->reject();
    // A rejected dialog gives no ledger, so the result is empty.
    EXPECT_FALSE(await(std::move(asking)).has_value());
}

// A payment the backend accepted is recorded even when its answer cannot be read: the dialog closes as saved,
// a warning says so apart, and the page loads the ledger anew instead of inviting a second payment.
TEST_F(CompanyLedgerTest, AnUnreadableAnswerClosesTheDialogAsSavedAndReloadsTheLedger) {
    CompanyLedgerScreen* screen = openLedger(acmeLedger("0.00", "0.00"));
    QTest::mouseClick(screen->findChild<QPushButton*>("credit_record_payment"), Qt::LeftButton);
    auto* dialog = dialogNamed<RecordPaymentDialog>("credit_payment_dialog");
    ASSERT_NE(dialog, nullptr);
    // The dialog may be deleted once it has closed. The guarded pointer then turns null, where a
    // plain one would dangle.
    const QPointer<RecordPaymentDialog> shown(dialog);
    dialog->form()->setValue("amount", "12.5");
    // A balance alone is not a ledger: the payment succeeds with status 200, but its answer cannot
    // be read.
    backend.on("POST", "/api/credit/company/7/payment/",
               ScriptedReply::json(200, QJsonObject{{"balance", 1}}));
    // In place before the payment is sent, because the reload starts by itself. Its balance of
    // -12.50 differs from the opening 0.00 and so shows that the new ledger has arrived.
    backend.on("GET", "/api/credit/company/7/", ScriptedReply::json(200, acmeLedger("-12.50", "0.00")));
    await(dialog->submit());
    ASSERT_TRUE(waitUntil([&] { return screen->ledger() && screen->ledger()->balance == -12.50_money; }));
    // One payment and no repeat; the second ledger request below is the reload.
    EXPECT_EQ(sent("POST", "/api/credit/company/7/payment/").size(), 1);
    EXPECT_EQ(sent("GET", "/api/credit/company/7/").size(), 2);
    // The dialog may be gone or merely hidden; both count as closed.
    EXPECT_TRUE(!shown || !shown->isVisible());
    SnackBar* bar = SnackBarMessenger::of(screen)->current();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->type(), MessageType::warning);
    EXPECT_TRUE(bar->text().startsWith("Saved, but the server's answer could not be read."))
        << bar->text().toStdString();
}

// Each required field of the payment left blank: nothing is sent and the field shows its message.
TEST_F(CompanyLedgerTest, EachRequiredFieldOfAPaymentLeftBlankSendsNothingAndShowsItsMessage) {
    using namespace form_typing;
    CompanyLedgerScreen* screen = openLedger();
    // Taken from the app's own texts, so the check follows the wording in use.
    const QString required = AppLocalizations::current().formValidatorRequired();
    for (const QString& blank : {QStringLiteral("amount"), QStringLiteral("paymentMode")}) {
        SCOPED_TRACE(blank.toStdString());
        // Each round opens a new dialog with the amount filled in from the open bills, so the
        // blanked field is the only thing wrong with it.
        auto asking =
            RecordPaymentDialog::ask(screen, screen->ledger()->company, screen->ledger()->openTotal);
        auto* dialog = dialogNamed<RecordPaymentDialog>("credit_payment_dialog");
        ASSERT_NE(dialog, nullptr);
        dialog->form()->setValue("reference", "CHQ 1182");
        dialog->form()->field(blank)->setRawValue(QString());
        await(dialog->submit());
        EXPECT_FALSE(dialog->isBusy()) << "a blank required field sends nothing";
        EXPECT_TRUE(sent("POST", "/api/credit/company/7/payment/").isEmpty());
        for (const QString& field : {QStringLiteral("amount"), QStringLiteral("paymentMode")}) {
            // Both fields are looked at each time: the blank one shows the message and the other
            // must show none.
            EXPECT_EQ(errorUnder(dialog, field), field == blank ? required : QString())
                << field.toStdString();
        }
        // The dialog has to be closed before its result is awaited, and before the next round
        // looks for a dialog of the same name.
        dialog->reject();
        EXPECT_FALSE(await(std::move(asking)).has_value());
    }
}

// An amount too large to read was dropped without a word; it is refused under its field like any other.
TEST_F(CompanyLedgerTest, AnAmountThatCannotBeReadIsRefusedUnderItsField) {
    using namespace form_typing;
    CompanyLedgerScreen* screen = openLedger(acmeLedger("0.00", "0.00"));
    auto asking = RecordPaymentDialog::ask(screen, screen->ledger()->company, Money());
    auto* dialog = dialogNamed<RecordPaymentDialog>("credit_payment_dialog");
    ASSERT_NE(dialog, nullptr);
    // Both texts are numbers but too large for an amount; they get the same message as text that
    // is not a number.
    for (const char* typed : {"1e30", "99999999999999999"}) {
        // Goes through typing because setting the value directly would pass over the step that
        // reads the text.
        typeInto(dialog, "amount", typed);
        await(dialog->submit());
        EXPECT_EQ(errorUnder(dialog, "amount"), "Value must be numeric.") << typed;
    }
    EXPECT_TRUE(sent("POST", "/api/credit/company/7/payment/").isEmpty());
    dialog->reject();
    EXPECT_FALSE(await(std::move(asking)).has_value());
}

TEST_F(CompanyLedgerTest, WithoutUsableModesThePaymentCannotBeSent) {
    // Replaces the user's payment modes with three that the dialog does not offer for a payment,
    // so its list ends up empty.
    QJsonObject config = fixtures::userConfig(100);
    config.insert("payment_modes", QJsonArray{QJsonArray{1, "Cash"}, QJsonArray{2, "On account"},
                                              QJsonArray{7, "Complimentary"}});
    backend.on("GET", "/api/user/", ScriptedReply::json(200, config));
    // The modes come with the user's data, which must therefore be loaded before the dialog opens.
    ASSERT_TRUE(await(session->getUserInfo()));
    CompanyLedgerScreen* screen = openLedger();
    auto asking = RecordPaymentDialog::ask(screen, screen->ledger()->company, screen->ledger()->openTotal);
    auto* dialog = dialogNamed<RecordPaymentDialog>("credit_payment_dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->findChild<SearchableDropdownField*>("credit_payment_mode")->items().isEmpty());
    EXPECT_FALSE(dialog->findChild<QPushButton*>("credit_payment_submit")->isEnabled());
    // Calling submit() directly goes past the disabled button, so this shows that the dialog
    // itself refuses too. The amount is filled in, which leaves the missing mode as the reason.
    await(dialog->submit());
    EXPECT_TRUE(sent("POST", "/api/credit/company/7/payment/").isEmpty());
    dialog->reject();
    await(std::move(asking));
}

TEST_F(CompanyLedgerTest, AFailedLoadShowsTheNoticeWithoutThePageActions) {
    // The status is 200, but the body lacks what a ledger needs; an unreadable answer counts as a
    // failed load.
    backend.on("GET", "/api/credit/company/7/", ScriptedReply::json(200, QJsonObject{{"balance", "1"}}));
    CreditCompany acme;
    acme.party.id = 7;
    acme.party.name = "Acme";
    // Opened without the fixture's helper, which would wait for a ledger that never arrives.
    CompanyLedgerScreen* screen = open<CompanyLedgerScreen>([acme] { return new CompanyLedgerScreen(acme); });
    ASSERT_TRUE(waitUntil([screen] { return screen->body()->hasFailed(); }));
    EXPECT_TRUE(screen->findChild<QWidget*>("load_failed_notice")->isVisible());
    // Without a ledger the page offers neither a payment nor a statement.
    EXPECT_FALSE(screen->findChild<QPushButton*>("credit_record_payment")->isVisible());
    EXPECT_FALSE(screen->findChild<QPushButton*>("credit_open_statement")->isVisible());
    // The title does not depend on the load, since the name came with the company.
    EXPECT_EQ(screen->findChild<QLabel*>("app_bar_title")->text(), "Acme");
}

}  // namespace
