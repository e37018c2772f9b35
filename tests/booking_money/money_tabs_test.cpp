/*
 * Drives the money tabs of a booking and their forms as a user would: prepayments, security
 * deposits and extras. Each test scripts the backend's replies, opens a page in a navigator,
 * clicks and types, and then checks the requests sent and what the screen shows. Replies come
 * through the event loop, so a test waits for a condition before it checks the outcome. The
 * fixture owns the navigator and a fixed clock, and the pages belong to the navigator, so a page
 * pointer is good only until the next page is opened or the navigator is reset.
 */
#include "../folios/answering_dialogs.h"
#include "../folios/session_backend_test.h"
#include "app_localizations.h"
#include "features/booking_money/folio_money_bindings.h"
#include "features/booking_money/ui/advance_payment_form.h"
#include "features/booking_money/ui/advance_payments_widget.h"
#include "features/booking_money/ui/reservation_addon_form.h"
#include "features/booking_money/ui/reservation_addons.h"
#include "features/booking_money/ui/security_deposit_close_dialog.h"
#include "features/booking_money/ui/security_deposit_form.h"
#include "features/booking_money/ui/security_deposits_widget.h"
#include "features/folios/folio_service.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/form_date_field.h"
#include "shared/ui/form_dropdown_field.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/url_launcher.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

Guest lena() {
    Guest guest;
    guest.party.name = QStringLiteral("Lena Fischer");
    guest.party.contactNumberCountryCode = 49;
    guest.party.contactNumber = 1701234567;
    return guest;
}

// Payment mode 9 is used because it is not configured, which lets the tests see how an unknown
// mode is handled. The amount is a text, so a caller can choose how many decimals the backend
// sends.
QJsonObject advanceJson(qint64 id, const char* amount, const char* docNo) {
    return QJsonObject{{"id", id},
                       {"created", "2025-03-05T14:30:00"},
                       {"amount", amount},
                       {"payment_mode", 9},
                       {"reference", "Cash"},
                       {"doc_no_string", docNo},
                       {"folio_id", 1045},
                       {"folio_display_id", 45},
                       {"status", "held"}};
}

// The forfeited amount follows from the status: 30.00 for a part forfeited deposit and 0 for any
// other, always out of a deposit of 100.00.
QJsonObject depositJson(qint64 id, int kind, const char* status) {
    return QJsonObject{
        {"id", id},
        {"created", "2025-03-05T09:00:00"},
        {"kind", kind},
        {"amount", "100.00"},
        {"payment_mode", 1},
        {"status", status},
        {"forfeited_amount", QLatin1String(status) == QLatin1String("part_forfeited") ? "30.00" : "0"}};
}

QJsonObject addOnJson(qint64 id, qint64 item) {
    return QJsonObject{
        {"id", id}, {"item", item}, {"price", "25.00"}, {"quantity", 2}, {"created", "2025-03-05T08:00:00"}};
}

// The price is in whole units. A deleted product can still be handed to a form or tab, which has
// to show it as such.
Product product(qint64 id, const char* name, qint64 wholePrice, bool deleted = false) {
    Product p;
    p.id = id;
    p.name = QString::fromLatin1(name);
    p.price = Money::fromUnits(wholePrice);
    p.deleted = deleted;
    return p;
}

// Joins the texts of the labels in the message now on screen. No message gives an empty text, so
// the helper can be polled inside a wait. The anchor has to have a messenger, as it is used
// without a test.
QString snackText(QWidget* anchor) {
    SnackBar* bar = SnackBarMessenger::of(anchor)->current();
    if (!bar) {
        return {};
    }
    QStringList texts;
    for (QLabel* label : bar->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    return texts.join(' ');
}

// The name must be that of a field with filter chips, since the cast is not tested. The same goes
// for text fields in the helper below.
QList<QToolButton*> chips(FormState* form, const char* name) {
    return qobject_cast<FormFilterChipsField*>(form->field(QString::fromLatin1(name)))->chips();
}

void type(FormState* form, const char* name, const QString& text) {
    auto* field = qobject_cast<FormTextField*>(form->field(QString::fromLatin1(name)));
    // Replaces the whole text at once. Qt reports this as a changed text but not as one edited by
    // the user.
    field->lineEdit()->setText(text);
}

// Presses the close dialog's submit button as it stands.
class SubmittingCloseDialog : public DialogProvider {
public:
    // While this object lives, dialogs are routed to it. It has to be created before the action
    // that opens the dialog, and going out of scope takes it out again.
    SubmittingCloseDialog() { DialogProvider::setInstance(this); }
    ~SubmittingCloseDialog() override { DialogProvider::setInstance(nullptr); }
    QCoro::Task<int> run(QDialog* dialog) override {
        // The dialog is never shown. It is submitted with the values it starts with.
        qobject_cast<SecurityDepositCloseDialog*>(dialog)->submit();
        const int result = dialog->result();
        // The result is read first, and the deletion is left to the event loop, so the dialog
        // still exists when the waiting caller goes on.
        dialog->deleteLater();
        co_return result;
    }
};

class MoneyTabsTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        // The clock stands at 10 March 2025, 9:30, for the whole test, so nothing depends on the
        // day it is run.
        clock = std::make_unique<ScopedManualClock>(QDateTime(QDate(2025, 3, 10), QTime(9, 30)));
    }
    void TearDown() override {
        // The pages go first, while the clock and the session they may still use exist. The base
        // class then takes down its own part.
        navigator.reset();
        clock.reset();
        SessionBackendTest::TearDown();
    }

    // Opens a page as the base of a new navigator and returns it. An earlier navigator is
    // destroyed together with its pages, so pointers from a previous call are dead afterwards. The
    // result is null if the factory makes a page of another type.
    template <typename Page>
    Page* open(std::function<QWidget*()> factory, int width = 1000) {
        navigator = std::make_unique<Navigator>("test");
        navigator->setBase(std::move(factory));
        navigator->resize(width, 700);
        navigator->show();
        return qobject_cast<Page*>(navigator->basePage());
    }

    std::unique_ptr<ScopedManualClock> clock;
    std::unique_ptr<Navigator> navigator;
};

TEST_F(MoneyTabsTest, PrepaymentFormSendsANewHeldRecordWithAnAmountNumber) {
    backend.on("POST", "/api/folio/1045/advance/", ScriptedReply::json(201, advanceJson(7, "250.55", "")));
    backend.on("PUT", "/api/folio/1045/advance/7/", ScriptedReply::json(200, advanceJson(7, "-5.00", "")));
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        std::optional<AdvancePayment> given;
        if (editing) {
            // The record has id 7 and mode 9, both of which the request below must not simply
            // repeat.
            given = AdvancePayment::fromJson(advanceJson(7, "250.00", "AR-7"));
        }
        auto* form = open<AdvancePaymentForm>(
            [given] { return new AdvancePaymentForm(1045, given, folioAdvancePaymentOperations(1045)); });
        if (!editing) {
            saveShot(*navigator, "booking_money_advance_form");
            // Submitting the untouched form shows the general error text. No request may come of
            // it, which the count of 1 further down confirms.
            form->submit();
            EXPECT_EQ(form->form()->error(),
                      "There was a problem with the information you submitted. Please double-check what you "
                      "entered and try again.");
            // The chips follow the configured modes, so index 1 sends mode 2, and index 2 in the
            // editing run sends mode 3.
            chips(form->form(), "payment_method").at(1)->click();  // "Card"
        }
        if (editing) {
            // The record's mode 9 is not configured, so no chip is chosen until one is picked.
            chips(form->form(), "payment_method").at(2)->click();
        }
        type(form->form(), "amount", editing ? "-5" : "250.555");
        type(form->form(), "reference", "  Card 4242 ");
        form->submit();
        form->submit();  // a second press while busy sends nothing more
        const QString method = editing ? "PUT" : "POST";
        const QString path = editing ? "/api/folio/1045/advance/7/" : "/api/folio/1045/advance/";
        // Both conditions are needed: the request has arrived, and the form has dealt with the
        // answer.
        ASSERT_TRUE(
            waitUntil([&] { return backend.count(method, path) == 1 && !form->form()->isSubmitting(); }));
        const RecordedRequest sent = backend.requests(method, path).first();
        const QJsonObject body = sent.json().toObject();
        // The id in the body is 0 even when record 7 is edited. The path says which record is
        // meant.
        EXPECT_EQ(body.value("id").toInteger(), 0);
        EXPECT_EQ(body.value("status").toString(), "held");
        // An amount sent as text would fail here. The raw body is searched as well, because it
        // shows the digits exactly as sent, and the comma at the end of the search text rules out
        // further digits.
        EXPECT_TRUE(body.value("amount").isDouble());
        // The amount is sent as typed, a third decimal included.
        EXPECT_TRUE(sent.body.contains(editing ? "\"amount\":-5," : "\"amount\":250.555,"))
            << sent.body.constData();
        // The spaces typed around the reference are gone.
        EXPECT_EQ(body.value("reference").toString(), "Card 4242");
        EXPECT_EQ(body.value("payment_mode").toInteger(), editing ? 3 : 2);
        // The key is there with a null value. A key left out would read as undefined, which does
        // not count as null. The folio is named by the path.
        EXPECT_TRUE(body.value("folio_id").isNull());
        // Counting again makes sense only when no request is still under way, or one from the
        // second press could come in after the check.
        ASSERT_TRUE(requestsAnswered(backend));
        EXPECT_EQ(backend.count(method, path), 1);
    }
}

TEST_F(MoneyTabsTest, RefusedPrepaymentKeepsTheValuesAndShowsTheBackendText) {
    backend.on("POST", "/api/folio/3/advance/",
               ScriptedReply::json(400, QJsonObject{{"amount", QJsonArray{"Too large."}}}));
    auto* form = open<AdvancePaymentForm>(
        [] { return new AdvancePaymentForm(3, std::nullopt, folioAdvancePaymentOperations(3)); });
    chips(form->form(), "payment_method").at(0)->click();
    type(form->form(), "amount", "9999999");
    type(form->form(), "reference", "x");
    form->submit();
    // The error text is filled from the answer, so it is the sign that the refusal has arrived.
    // The form must then still be on top with its values, ready for another try.
    ASSERT_TRUE(waitUntil([&] { return !form->form()->error().isEmpty(); }));
    EXPECT_TRUE(form->form()->error().contains("Too large.")) << form->form()->error().toStdString();
    EXPECT_EQ(form->form()->value("reference").toString(), "x");
    EXPECT_EQ(navigator->top(), form);
}

TEST_F(MoneyTabsTest, LockedPrepaymentsShowTheBubbleAndKeepPrintAndChat) {
    backend.on(
        "GET", "/api/folio/1045/advance/",
        ScriptedReply::json(200, QJsonArray{advanceJson(7, "1500", "AR-7"), advanceJson(8, "12.5", "")}));
    QList<QUrl> opened;
    // Links are collected in a list and not opened. Returning true reports them as opened.
    setUrlOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked);
        auto* tab = open<AdvancePaymentsWidget>([locked] {
            return new AdvancePaymentsWidget({1045, locked, lena(), folioAdvancePaymentOperations(1045)});
        });
        ASSERT_TRUE(waitUntil([&] { return tab->findChildren<QWidget*>("crud_grid_card").size() == 2; }));
        saveShot(*navigator, locked ? "booking_money_advances_locked" : "booking_money_advances");
        EXPECT_EQ(tab->findChild<BookingLockedMessageBubble*>() != nullptr, locked);
        auto* add = tab->findChild<QPushButton*>("advance_payments_add");
        // A locked tab may leave the button out or just hide it; both pass.
        EXPECT_EQ(add && add->isVisible(), !locked);
        const auto amounts = tab->findChildren<QLabel*>("advance_amount");
        // The backend sent 1500 without decimals, and the card adds them.
        EXPECT_EQ(amounts.at(0)->text(), "1500.00");
        // Mode 9 is not configured: its code, never another mode's label.
        EXPECT_EQ(tab->findChildren<QLabel*>("advance_mode").at(0)->text(), "9");
        // The second payment has no document number, so one label for two cards.
        EXPECT_EQ(tab->findChildren<QLabel*>("advance_receipt_no").size(), 1);
        // The click is made in both runs, which gives the two links counted below. The second one
        // comes from the locked tab.
        tab->findChildren<QToolButton*>("advance_chat").at(0)->click();
    }
    // The opener refers to the local list, so it is removed before that list goes out of scope.
    setUrlOpener({});
    ASSERT_EQ(opened.size(), 2);
    // The query is taken fully encoded and decoded once, so that stars, spaces and line breaks in
    // the message can be compared as plain text.
    const QString text = QUrl::fromPercentEncoding(opened.at(1).query(QUrl::FullyEncoded).toUtf8());
    EXPECT_TRUE(text.contains("advance payment of *1500.00* via 9. Reference: Cash.")) << text.toStdString();
    EXPECT_TRUE(text.contains("Receipt No: *AR-7*"));
}

// The stack going away while the prepayment form is open (the window closed, or another area chosen from
// the side menu) closes the form without touching the list beneath, which is being torn down with it.
TEST_F(MoneyTabsTest, TheStackGoingAwayWithTheFormOpenLeavesTheListAlone) {
    backend.on("GET", "/api/folio/1045/advance/",
               ScriptedReply::json(200, QJsonArray{advanceJson(7, "1500", "AR-7")}));
    for (const bool windowClosed : {true, false}) {
        SCOPED_TRACE(windowClosed);
        auto* tab = open<AdvancePaymentsWidget>([] {
            return new AdvancePaymentsWidget({1045, false, lena(), folioAdvancePaymentOperations(1045)});
        });
        ASSERT_TRUE(waitUntil([&] { return tab->findChildren<QWidget*>("crud_grid_card").size() == 1; }));
        tab->findChild<QPushButton*>("advance_payments_add")->click();
        ASSERT_TRUE(
            waitUntil([&] { return qobject_cast<AdvancePaymentForm*>(navigator->top()) != nullptr; }));
        // Counted once the form is open, so that the tab's first load is already in the number.
        const qsizetype fetches = backend.count("GET", "/api/folio/1045/advance/");
        // A guarded pointer turns null when the widget is deleted, which shows below that the list
        // is really gone.
        const QPointer<QWidget> list = tab;
        if (windowClosed) {
            // Destroys the list and the form at once, with no turn of the event loop in between.
            navigator.reset();
        } else {
            // The list stands, hidden, until the event loop deletes it: closing the form may reload it.
            navigator->setBase([] { return new QWidget; });
        }
        ASSERT_TRUE(screenAtRest());
        EXPECT_TRUE(list.isNull());
        // The number of loads is compared in this case alone. In the other one the list still
        // exists for a moment and may load again.
        if (windowClosed) {
            EXPECT_EQ(backend.count("GET", "/api/folio/1045/advance/"), fetches)
                << "no list is left to reload";
        }
    }
}

TEST_F(MoneyTabsTest, ClosingADepositSendsTheTwoAmountsAsTexts) {
    // Deposit 5 is open and deposit 6 is closed in part, so the tab shows both states side by
    // side.
    backend.on(
        "GET", "/api/folio/1045/security-deposit/",
        ScriptedReply::json(200, QJsonArray{depositJson(5, 1, "held"), depositJson(6, 2, "part_forfeited")}));
    backend.on("POST", "/api/folio/1045/security-deposit/5/close/",
               ScriptedReply::json(200, depositJson(5, 1, "part_forfeited")));
    // Makes the reload after the close fail, while the close itself succeeds.
    backend.on("GET", "/api/folio/detail/1045/",
               ScriptedReply::json(400, QJsonObject{{"detail", "Folio is offline."}}));
    int reloads = 0;
    auto* tab = open<SecurityDepositsWidget>([&reloads] {
        SecurityDepositsWidget::Inputs inputs{1045, lena(), folioSecurityDepositOperations(1045), {}};
        inputs.afterClose = [counter = &reloads]() -> QCoro::Task<> {
            // The counter goes up before the fetch, so it shows that the callback ran even though
            // the fetch then fails.
            ++*counter;
            co_await FolioService::fetchFolioDetail(1045);
        };
        return new SecurityDepositsWidget(inputs);
    });
    ASSERT_TRUE(waitUntil([&] { return tab->findChildren<QWidget*>("crud_grid_card").size() == 2; }));
    saveShot(*navigator, "booking_money_deposits");
    // Two cards but one button: a deposit that is already closed cannot be closed again.
    EXPECT_EQ(tab->findChildren<QToolButton*>("deposit_close").size(), 1);
    EXPECT_EQ(tab->findChildren<QLabel*>("deposit_status").at(1)->text(), "Part retained");
    // A hold shows this text as its method although the record carries payment mode 1.
    EXPECT_EQ(tab->findChildren<QLabel*>("deposit_method").at(1)->text(), "Card hold");

    // The click opens a modal dialog from within the tab, so the test waits until one is active
    // and keeps the pointer from inside the condition.
    tab->findChild<QToolButton*>("deposit_close")->click();
    SecurityDepositCloseDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = qobject_cast<SecurityDepositCloseDialog*>(QApplication::activeModalWidget());
        return dialog != nullptr;
    }));
    auto* kept = dialog->findChild<QLineEdit*>("security_deposit_kept");
    EXPECT_EQ(kept->text(), "0");
    // One hundredth above the deposit is enough to be refused. The error stands in the dialog, and
    // nothing has been sent.
    kept->setText("100.01");
    dialog->findChild<QPushButton*>("security_deposit_close_submit")->click();
    EXPECT_EQ(dialog->findChild<QLabel*>("security_deposit_kept_error")->text(),
              "Enter an amount between 0 and 100.00");
    EXPECT_EQ(backend.count("POST", "/api/folio/1045/security-deposit/5/close/"), 0);
    // Keeping 30 of 100 updates the preview to 70 and adds the note that the kept part becomes a
    // prepayment.
    kept->setText("30");
    EXPECT_EQ(dialog->findChild<QLabel*>("security_deposit_preview")->text(), "Returning 70.00 to the guest");
    EXPECT_EQ(
        dialog->findChild<QLabel*>("security_deposit_prepayment_note")->text(),
        "30.00 will be added to the folio as a prepayment. Add the damage itself as a charge so the invoice "
        "taxes it.");
    saveShot(*dialog, "booking_money_close_dialog");
    dialog->findChild<QPushButton*>("security_deposit_close_submit")->click();
    ASSERT_TRUE(waitUntil([&] { return reloads == 1; }));
    const QJsonObject body =
        backend.requests("POST", "/api/folio/1045/security-deposit/5/close/").first().json().toObject();
    // The whole object is compared, so no further key may be sent, and both amounts are texts with
    // two decimals.
    EXPECT_EQ(body, (QJsonObject{{"returned", "70.00"}, {"forfeited", "30.00"}}));
    // The close is done; the failed folio reload is reported on its own.
    ASSERT_TRUE(waitUntil([&] { return snackText(tab).contains("Deposit returned"); }));
    // The first message is taken away so that the next one can be waited for.
    SnackBarMessenger::of(tab)->hideCurrentSnackBar();
    ASSERT_TRUE(waitUntil([&] { return snackText(tab).contains("Folio is offline."); }))
        << snackText(tab).toStdString();
}

TEST_F(MoneyTabsTest, ARefusedCloseShowsTheErrorAndTheCardStaysHeld) {
    backend.on("GET", "/api/folio/8/security-deposit/",
               ScriptedReply::json(200, QJsonArray{depositJson(5, 2, "held")}));
    backend.on("POST", "/api/folio/8/security-deposit/5/close/",
               ScriptedReply::json(400, QJsonObject{{"detail", "Shift is closed."}}));
    auto* tab = open<SecurityDepositsWidget>([] {
        return new SecurityDepositsWidget({8, lena(), folioSecurityDepositOperations(8), {}});
    });
    ASSERT_TRUE(waitUntil([&] { return tab->findChildren<QWidget*>("crud_grid_card").size() == 1; }));
    // In place before the close starts, because the dialog is run through it.
    SubmittingCloseDialog dialogs;  // submits the close dialog with its starting "0"
    // The task is kept in a variable while the test waits for the message.
    auto closing = tab->closeDeposit(tab->grid()->paging().records.first());
    ASSERT_TRUE(waitUntil([&] { return snackText(tab).contains("Shift is closed."); }));
    // The dialog's starting 0 means that nothing is kept, so the whole 100.00 goes back.
    EXPECT_EQ(backend.requests("POST", "/api/folio/8/security-deposit/5/close/").first().json().toObject(),
              (QJsonObject{{"returned", "100.00"}, {"forfeited", "0.00"}}));
    // The card still offers to close the deposit, as the refusal changed nothing.
    EXPECT_EQ(tab->findChildren<QToolButton*>("deposit_close").size(), 1);
}

// The tab's texts are worded once in English, but the message after a close is the client's own: it follows
// the language chosen, for a returned deposit as for a released hold.
TEST_F(MoneyTabsTest, TheMessageAfterACloseFollowsTheLanguage) {
    struct Case {
        int kind;
        const char* language;
        const char* message;
    };
    // The two runs cover both wordings: a hold answered as released, read in German, and a deposit
    // answered as returned, read in Japanese.
    for (const Case& c :
         {Case{2, "de", "Vorautorisierung freigegeben"}, Case{1, "ja", "保証金を返却しました"}}) {
        // The language is chosen before the tab is opened and the close is started.
        AppLocalizations::setCurrentLocale(QString::fromLatin1(c.language));
        backend.on("GET", "/api/folio/8/security-deposit/",
                   ScriptedReply::json(200, QJsonArray{depositJson(5, c.kind, "held")}));
        backend.on("POST", "/api/folio/8/security-deposit/5/close/",
                   ScriptedReply::json(200, depositJson(5, c.kind, c.kind == 2 ? "released" : "returned")));
        auto* tab = open<SecurityDepositsWidget>([] {
            return new SecurityDepositsWidget({8, lena(), folioSecurityDepositOperations(8), {}});
        });
        ASSERT_TRUE(waitUntil([&] { return tab->findChildren<QWidget*>("crud_grid_card").size() == 1; }));
        SubmittingCloseDialog dialogs;
        auto closing = tab->closeDeposit(tab->grid()->paging().records.first());
        // The expected texts hold characters outside Latin-1, so they are read as UTF-8, unlike
        // the plain names elsewhere.
        const QString expected = QString::fromUtf8(c.message);
        EXPECT_TRUE(waitUntil([&] { return snackText(tab).contains(expected); }))
            << c.language << ": " << snackText(tab).toStdString();
    }
}

TEST_F(MoneyTabsTest, DepositFormSwitchesKindAndSendsTheExpiryOnlyForAHold) {
    backend.on("POST", "/api/folio/4/security-deposit/", ScriptedReply::json(201, depositJson(9, 1, "held")));
    auto* form = open<SecurityDepositForm>(
        [] { return new SecurityDepositForm(4, std::nullopt, folioSecurityDepositOperations(4)); });
    auto* kind = qobject_cast<FormFilterChipsField*>(form->form()->field("kind"));
    auto* expiry = qobject_cast<FormDateField*>(form->form()->field("expires_on"));
    // Asks whether the field would show if the form did, so the answer depends on the field's own
    // state. A new form starts without the expiry.
    EXPECT_FALSE(expiry->isVisibleTo(form));
    // The second chip is the hold, kind 2. It brings up the expiry and renames the labels for
    // amount and reference.
    kind->chips().at(1)->click();
    EXPECT_EQ(form->chosenKind(), 2);
    EXPECT_TRUE(expiry->isVisibleTo(form));
    EXPECT_EQ(form->findChild<QLabel*>("amount_label")->text(), "Amount held");
    EXPECT_EQ(form->findChild<QLabel*>("reference_label")->text(), "Auth code / card");
    // A date is filled in while the hold is chosen, and then the kind is switched back. The
    // request must not carry that date along.
    expiry->setDate(QDate(2025, 3, 20));
    saveShot(*navigator, "booking_money_deposit_form_hold");
    kind->chips().at(0)->click();
    EXPECT_EQ(form->findChild<QLabel*>("amount_label")->text(), "Amount");
    qobject_cast<FormFilterChipsField*>(form->form()->field("payment_method"))->chips().at(0)->click();
    type(form->form(), "amount", "100");
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", "/api/folio/4/security-deposit/") == 1; }));
    const QJsonObject body =
        backend.requests("POST", "/api/folio/4/security-deposit/").first().json().toObject();
    EXPECT_EQ(body.value("kind").toInteger(), 1);
    // The key is sent with a null value. Had the date set earlier been kept, it would show up
    // here.
    EXPECT_TRUE(body.value("expires_on").isNull());
    EXPECT_EQ(body.value("reference").toString(), "");
    EXPECT_EQ(body.value("status").toString(), "held");
}

TEST_F(MoneyTabsTest, EditedDepositKeepsItsKindAndMethodChipsDisabled) {
    auto* form = open<SecurityDepositForm>([] {
        return new SecurityDepositForm(4, SecurityDeposit::fromJson(depositJson(5, 2, "held")),
                                       folioSecurityDepositOperations(4));
    });
    EXPECT_FALSE(form->form()->field("kind")->isEnabled());
    EXPECT_FALSE(form->form()->field("payment_method")->isEnabled());
    // A disabled field still gives its value, so the kind is not lost when the form is read.
    EXPECT_EQ(form->form()->value("kind").toLongLong(), 2);
    EXPECT_TRUE(form->form()->field("expires_on")->isVisibleTo(form));
}

TEST_F(MoneyTabsTest, DeletingAnExtraSendsItsPathAndReportsSuccess) {
    // Extra 31 belongs to a known product. Extra 32 refers to product 999, which is not in the
    // list below, so its card falls back to the item number.
    backend.on("GET", "/api/folio/7/reservation/812/addons/",
               ScriptedReply::json(200, QJsonArray{addOnJson(31, 701), addOnJson(32, 999)}));
    backend.on("DELETE", "/api/folio/7/reservation/812/addons/31/", ScriptedReply::json(200, QJsonObject{}));
    const QList<Product> products{product(701, "Extra bed", 25), product(702, "Gym card", 10, true)};
    auto* tab = open<ReservationAddons>([products] {
        return new ReservationAddons({812, false, bookingAddOnOperations(7, 812), products});
    });
    ASSERT_TRUE(waitUntil([&] { return tab->findChildren<QWidget*>("crud_grid_card").size() == 2; }));
    saveShot(*navigator, "booking_money_addons");
    const auto titles = tab->findChildren<QLabel*>("addon_title");
    EXPECT_EQ(titles.at(0)->text(), "Extra bed");
    EXPECT_EQ(titles.at(1)->text(), "Item #999");
    // Quantity and price are shown side by side and not multiplied.
    EXPECT_EQ(tab->findChildren<QLabel*>("addon_quantity").at(0)->text(), "2x 25.00");
    // Answers the question asked before a deletion. The count of 1 at the end proves that it was
    // asked, and asked once.
    AnsweringDialogs dialogs;
    QTest::mouseClick(tab->findChildren<QToolButton*>("crud_grid_delete").at(0), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return backend.count("DELETE", "/api/folio/7/reservation/812/addons/31/") == 1; }));
    ASSERT_TRUE(waitUntil([&] { return snackText(tab).contains("Deletion successful"); }));
    EXPECT_EQ(dialogs.opened, 1);
}

TEST_F(MoneyTabsTest, LockedExtrasOfferNoAddNoOpenAndNoDelete) {
    backend.on("GET", "/api/folio/7/reservation/812/addons/",
               ScriptedReply::json(200, QJsonArray{addOnJson(31, 701)}));
    auto* tab = open<ReservationAddons>([] {
        return new ReservationAddons(
            {812, true, bookingAddOnOperations(7, 812), {product(701, "Extra bed", 25)}});
    });
    ASSERT_TRUE(waitUntil([&] { return tab->findChildren<QWidget*>("crud_grid_card").size() == 1; }));
    saveShot(*navigator, "booking_money_addons_locked");
    EXPECT_NE(tab->findChild<BookingLockedMessageBubble*>(), nullptr);
    // The delete buttons must not exist at all in a locked tab, while the add button may exist as
    // long as it is not visible.
    EXPECT_TRUE(tab->findChildren<QToolButton*>("crud_grid_delete").isEmpty());
    auto* add = tab->findChild<QPushButton*>("reservation_addons_add");
    EXPECT_FALSE(add && add->isVisible());
    EXPECT_TRUE(bookingExtrasLocked(3));
    EXPECT_FALSE(bookingExtrasLocked(10));
}

TEST_F(MoneyTabsTest, ExtraFormFillsAnEmptyPriceAndRefusesPartQuantities) {
    backend.on("POST", "/api/folio/7/reservation/812/addons/", ScriptedReply::json(201, addOnJson(40, 702)));
    const QList<Product> products{product(701, "Extra bed", 25), product(702, "Gym card", 10, true)};
    auto* form = open<ReservationAddonForm>([products] {
        return new ReservationAddonForm(812, std::nullopt, bookingAddOnOperations(7, 812), products);
    });
    // The raw value is the text in the field before it is turned into a number. A new extra starts
    // with a quantity of 1 and no price.
    EXPECT_EQ(form->form()->field("quantity")->rawValue().toString(), "1");
    EXPECT_EQ(form->form()->field("price")->rawValue().toString(), "");
    QComboBox* combo = qobject_cast<FormDropdownField*>(form->form()->field("item"))->comboBox();
    // The deleted product stays in the list, marked by its text and struck through, and it can
    // still be chosen.
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(1), "Gym card (disabled)");
    EXPECT_TRUE(combo->itemData(1, Qt::FontRole).value<QFont>().strikeOut());
    // Setting the index from code does not emit the signal Qt sends for a choice made by the user.
    // It is emitted by hand, so the form reacts as it would to a real choice.
    const auto choose = [combo](int index) {
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    };
    choose(0);
    EXPECT_EQ(form->form()->field("price")->rawValue().toString(), "25.00");
    // The price is filled from the product only while the field is empty. Product 702 costs 10,
    // but the 25.00 already there stays.
    choose(1);
    EXPECT_EQ(form->form()->field("price")->rawValue().toString(), "25.00");
    saveShot(*navigator, "booking_money_addon_form");
    type(form->form(), "quantity", "1.5");
    form->submit();
    // Waits until nothing is under way, so a count of 0 means that the form refused and not that
    // the request is late.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(backend.count("POST", "/api/folio/7/reservation/812/addons/"), 0);
    type(form->form(), "quantity", "3");
    form->submit();
    ASSERT_TRUE(
        waitUntil([&] { return backend.count("POST", "/api/folio/7/reservation/812/addons/") == 1; }));
    const QJsonObject body =
        backend.requests("POST", "/api/folio/7/reservation/812/addons/").first().json().toObject();
    EXPECT_EQ(body.value("id").toInteger(), 0);
    EXPECT_EQ(body.value("item").toInteger(), 702);
    EXPECT_EQ(body.value("quantity").toInteger(), 3);
    // The price goes out as it stood in the field, 25, and not as the 10 of the chosen product.
    EXPECT_DOUBLE_EQ(body.value("price").toDouble(), 25);
}

// A saved extra makes the list on screen load again, also when the screen built its tab anew while the form
// was open (a reload of the booking screen): the tab that opened the form is gone by then.
TEST_F(MoneyTabsTest, ASavedExtraReloadsTheListOnScreenWhicheverTabOpenedTheForm) {
    backend.on("GET", "/api/folio/7/reservation/812/addons/", ScriptedReply::json(200, QJsonArray{}));
    const QList<Product> products{product(701, "Extra bed", 25)};
    // A plain page with a layout holds the tab. The tab can then be replaced without changing the
    // navigator's base, which leaves the open form in place.
    QWidget* holder = open<QWidget>([] {
        auto* page = new QWidget;
        new QVBoxLayout(page);
        return page;
    });
    // Adds a new tab to the page, which takes ownership of it. Each new tab loads the list once.
    const auto newTab = [&] {
        auto* tab = new ReservationAddons({812, false, bookingAddOnOperations(7, 812), products});
        holder->layout()->addWidget(tab);
        return tab;
    };
    const auto loads = [&] { return backend.count("GET", "/api/folio/7/reservation/812/addons/"); };
    ReservationAddons* opener = newTab();
    ASSERT_TRUE(waitUntil([&] { return loads() == 1; }));
    QPushButton* add = nullptr;
    // The condition also stores the pointer it finds, so the button can be used right after the
    // wait.
    ASSERT_TRUE(waitUntil([&] { return (add = opener->findChild<QPushButton*>("reservation_addons_add")); }));
    add->click();
    ReservationAddonForm* form = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (form = qobject_cast<ReservationAddonForm*>(navigator->top())) != nullptr; }));
    // The tab that opened the form is destroyed while the form is still on top. The form may not
    // reach back to it after this.
    delete opener;
    ReservationAddons* shown = newTab();
    ASSERT_TRUE(waitUntil([&] { return loads() == 2; }));

    QComboBox* combo = qobject_cast<FormDropdownField*>(form->form()->field("item"))->comboBox();
    combo->setCurrentIndex(0);
    Q_EMIT combo->activated(0);
    type(form->form(), "quantity", "2");
    // The replies change only now, after both tabs have loaded an empty list. The extra can
    // therefore reach the screen only through a load made after the save.
    backend.on("POST", "/api/folio/7/reservation/812/addons/", ScriptedReply::json(201, addOnJson(40, 701)));
    backend.on("GET", "/api/folio/7/reservation/812/addons/",
               ScriptedReply::json(200, QJsonArray{addOnJson(40, 701)}));
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return navigator->top() != form; }));
    ASSERT_TRUE(waitUntil([&] { return shown->findChildren<QLabel*>("addon_title").size() == 1; }))
        << "the tab on screen shows the saved extra";
    EXPECT_EQ(shown->findChildren<QLabel*>("addon_title").at(0)->text(), "Extra bed");
    // Two first loads, one per tab, and one reload after the save. A further load would fail the
    // test.
    EXPECT_EQ(loads(), 3);
    EXPECT_EQ(backend.count("POST", "/api/folio/7/reservation/812/addons/"), 1);
}

TEST_F(MoneyTabsTest, ExtraOfAMissingProductOpensWithNoItemChosen) {
    AddOn gone = AddOn::fromJson(addOnJson(32, 999));
    auto* form = open<ReservationAddonForm>([gone] {
        return new ReservationAddonForm(812, gone, bookingAddOnOperations(7, 812),
                                        {product(701, "Extra bed", 25)});
    });
    // Both an invalid and a null value count as nothing chosen.
    EXPECT_FALSE(form->form()->value("item").isValid() && !form->form()->value("item").isNull());
    // Price and quantity come from the record, as the form has no product to take a price from. A
    // new form would start with an empty price and a quantity of 1.
    EXPECT_EQ(form->form()->field("price")->rawValue().toString(), "25.00");
    EXPECT_EQ(form->form()->field("quantity")->rawValue().toString(), "2");
}

// A new deposit as the backend echoes it: the record the client wrote, amounts as JSON numbers, with its id.
QJsonObject echoedDeposit(qint64 id) {
    SecurityDeposit deposit;
    deposit.id = id;
    // The same moment as the fixture's clock.
    deposit.created = QDateTime(QDate(2025, 3, 10), QTime(9, 30));
    deposit.kind = 1;
    deposit.amount = 200_money;
    deposit.paymentMode = 1;
    deposit.reference = QStringLiteral("Return");
    deposit.status = QStringLiteral("held");
    return deposit.toJson();
}

// A saved deposit closes its form once, however many times Save is pressed, and the tab lists it: whether the
// answer carries the amounts as numbers, or cannot be read at all (the backend took it, so the form closes as
// saved and warns apart, leaving nothing that could send the deposit a second time).
TEST_F(MoneyTabsTest, ASavedDepositClosesTheFormOnceAndShowsOnTheTab) {
    struct Case {
        const char* what;
        QJsonObject answer;
        QString snackBar;
    };
    // In the second case the status says the deposit was stored, but the amount cannot be read as
    // a number.
    const Case cases[] = {
        {"amounts as numbers", echoedDeposit(9), QString()},
        {"an unreadable answer", QJsonObject{{"id", 9}, {"amount", "two hundred"}},
         QStringLiteral("Saved, but the server's answer could not be read.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both runs use the same paths, so the record of requests starts empty for each. Without
        // this the second run would count two posts.
        backend.clearRequests();
        // The list is empty until the save is scripted below, so a card on the tab can come only
        // from a reload.
        backend.on("GET", "/api/folio/1045/security-deposit/", ScriptedReply::json(200, QJsonArray{}));
        auto* tab = open<SecurityDepositsWidget>([] {
            return new SecurityDepositsWidget({1045, lena(), folioSecurityDepositOperations(1045), {}});
        });
        QPushButton* add = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (add = tab->findChild<QPushButton*>("security_deposits_add")); }));
        add->click();
        SecurityDepositForm* form = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] { return (form = qobject_cast<SecurityDepositForm*>(navigator->top())) != nullptr; }));
        chips(form->form(), "payment_method").at(0)->click();
        type(form->form(), "amount", "200");
        type(form->form(), "reference", "Return");
        backend.on("POST", "/api/folio/1045/security-deposit/", ScriptedReply::json(201, c.answer));
        backend.on("GET", "/api/folio/1045/security-deposit/",
                   ScriptedReply::json(200, QJsonArray{echoedDeposit(9)}));
        form->submit();
        // The second press comes before the first has been answered.
        form->submit();
        ASSERT_TRUE(waitUntil([&] { return navigator->top() == tab; }));
        if (c.snackBar.isEmpty()) {
            // A normal save closes the form without a message.
            EXPECT_EQ(snackText(tab), "");
        } else {
            EXPECT_TRUE(snackText(tab).contains(c.snackBar)) << snackText(tab).toStdString();
        }
        ASSERT_TRUE(waitUntil([&] { return tab->findChildren<QLabel*>("deposit_amount").size() == 1; }));
        EXPECT_EQ(tab->findChildren<QLabel*>("deposit_amount").at(0)->text(), "200.00");
        EXPECT_EQ(tab->findChildren<QLabel*>("deposit_status").at(0)->text(), "Held");
        // A closed form may live on for a moment after it has left the top of the stack, so the
        // test waits until it is gone before it counts the posts.
        ASSERT_TRUE(waitUntil([&] { return navigator->findChildren<SecurityDepositForm*>().isEmpty(); }));
        EXPECT_EQ(backend.count("POST", "/api/folio/1045/security-deposit/"), 1);
        const QJsonObject sent =
            backend.requests("POST", "/api/folio/1045/security-deposit/").first().json().toObject();
        // The amount must be the number 200. A text such as 200.00 would not be equal.
        EXPECT_EQ(sent.value("amount"), QJsonValue(200));
        // The message is removed while its navigator still exists, so it does not carry over into
        // the next run.
        if (SnackBarMessenger* messenger = SnackBarMessenger::of(tab)) {
            messenger->hideCurrentSnackBar();
        }
        navigator.reset();
    }
}

// A money form whose required fields are filled but one: it sends nothing and shows that field's message,
// and no other field's.
struct RequiredFieldCase {
    const char* form;
    // Called anew for each field left blank, so no values or errors remain from the check before.
    std::function<QWidget*()> build;
    // Each required field with what fills it (a text, or the chip or entry at an index).
    QList<std::pair<QString, QVariant>> fields;
};

// Fills a field the way its type is used: typing a text, clicking a chip, or choosing an entry of
// a list. For chips and lists the value is an index. A field of another type is left as it is,
// without an error.
void fill(FormState* form, const QString& name, const QVariant& value) {
    FormField* field = form->field(name);
    if (auto* text = qobject_cast<FormTextField*>(field)) {
        text->lineEdit()->setText(value.toString());
    } else if (auto* chips = qobject_cast<FormFilterChipsField*>(field)) {
        // A click toggles the chip, so the field should have no choice yet.
        chips->chips().at(value.toInt())->click();
    } else if (auto* dropDown = qobject_cast<FormDropdownField*>(field)) {
        dropDown->comboBox()->setCurrentIndex(value.toInt());
        Q_EMIT dropDown->comboBox()->activated(value.toInt());
    }
}

TEST_F(MoneyTabsTest, EachRequiredFieldLeftBlankSendsNothingAndShowsItsMessage) {
    const QList<Product> products{product(701, "Extra bed", 25)};
    const QList<RequiredFieldCase> cases{
        {"prepayment",
         [] { return new AdvancePaymentForm(1045, std::nullopt, folioAdvancePaymentOperations(1045)); },
         {{"amount", "250"}, {"reference", "Card 4242"}, {"payment_method", 0}}},
        {"security deposit",
         [] { return new SecurityDepositForm(4, std::nullopt, folioSecurityDepositOperations(4)); },
         {{"amount", "100"}, {"payment_method", 0}}},
        {"extra",
         [products] {
             return new ReservationAddonForm(812, std::nullopt, bookingAddOnOperations(7, 812), products);
         },
         {{"item", 0}, {"price", "25"}, {"quantity", "2"}}},
    };
    // Taken from the current language, so the comparison does not depend on the wording.
    const QString required = AppLocalizations::current().formValidatorRequired();
    for (const RequiredFieldCase& c : cases) {
        // One run for each field of each form: 3 for the prepayment, 2 for the deposit and 3 for
        // the extra.
        for (const auto& [blank, unused] : c.fields) {
            SCOPED_TRACE(std::string(c.form) + ", " + blank.toStdString() + " blank");
            QWidget* page = open<QWidget>(c.build);
            auto* form = page->findChild<FormState*>();
            ASSERT_NE(form, nullptr);
            // Every field is filled first, including the one to be blanked. In the extra form the
            // order counts, because choosing an item fills an empty price; a price merely left out
            // would not stay blank. The quantity likewise starts with 1.
            for (const auto& [name, value] : c.fields) {
                fill(form, name, value);
            }
            // Blanked as a user leaves it: a text emptied, a choice never made or taken back.
            if (auto* text = qobject_cast<FormTextField*>(form->field(blank))) {
                text->lineEdit()->clear();
            } else if (auto* chips = qobject_cast<FormFilterChipsField*>(form->field(blank))) {
                for (QToolButton* chip : chips->chips()) {
                    // Clicking the chosen chip again takes the choice back.
                    if (chip->isChecked()) {
                        chip->click();
                    }
                }
            } else {
                form->setValue(blank, QVariant());
            }
            // Requests to all paths are counted, so the check does not depend on where a form
            // would send its data.
            const qsizetype before = backend.requests().size();
            auto* submit = page->findChild<QAbstractButton*>(QStringLiteral("form_submit"));
            ASSERT_NE(submit, nullptr);
            submit->click();
            // Read directly after the click, without a wait: a form that had started to send would
            // still be busy here.
            EXPECT_FALSE(form->isSubmitting()) << "a blank required field sends nothing";
            EXPECT_EQ(backend.requests().size(), before);
            for (const auto& [name, value] : c.fields) {
                // Other fields must have an empty error, so a form that marks all its fields at
                // once fails.
                const QString expected = name == blank ? required : QString();
                EXPECT_EQ(form->field(name)->errorText(), expected) << name.toStdString();
                // The label exists for each field, with or without an error. Whether it is visible
                // is what tells the blank field from the others.
                auto* message = page->findChild<QLabel*>(name + QStringLiteral("_error"));
                ASSERT_NE(message, nullptr) << name.toStdString();
                EXPECT_EQ(message->isVisibleTo(page), name == blank) << name.toStdString();
            }
        }
    }
}

}  // namespace
