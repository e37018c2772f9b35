/*
 * Tests the online payments and Google booking links parts of the settings in two layers. The
 * plain tests hand JSON to the readers and to the connect body builder and check the resulting
 * records. The fixture tests sign in against a scripted backend, open one tile at a time in a
 * fresh page, and check its labels, its buttons and the requests it causes. A tile asks for its
 * state by itself once opened, so the reply has to be scripted before open() is called. Both
 * layers share the gateways of paymentsAnswer(), so the positions and counts they expect depend on
 * its order.
 */
#include "features/settings/booking_channels.h"
#include "../folios/session_backend_test.h"
#include "features/settings/ui/google_links_status_tile.h"
#include "features/settings/ui/online_payments_tile.h"
#include "log_capture.h"
#include "screenshots.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/url_launcher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// Builds one field description. The three fixed keys are inserted after the extras, so they win
// over an entry of the same name in extra. For example the "mode" field ends up with key, label
// and type next to its required and choices entries.
QJsonObject gatewayField(const QString& key, const QString& label, const QString& type,
                         QJsonObject extra = {}) {
    extra.insert("key", key);
    extra.insert("label", label);
    extra.insert("type", type);
    return extra;
}

// Stripe (text with prefix and hint, secret, toggle), PayPal (text, select), a gateway with an unknown field
// kind and one that does not take the currency.
QJsonObject paymentsAnswer(QJsonValue account = QJsonValue::Undefined) {
    // Tests address these by position: 0 is stripe, 1 paypal, 2 odd, 3 razorpay, and the fields
    // inside by index too. Adding or moving an entry changes the expected sizes (4 read, 3
    // offered) and the combo box rows.
    const QJsonArray gateways{
        QJsonObject{{"name", "stripe"},
                    {"label", "Stripe"},
                    {"supported", true},
                    {"help_url", "https://example.com/keys"},
                    {"fields", QJsonArray{gatewayField("publishable_key", "Publishable key", "text",
                                                       {{"prefix", "pk_"}, {"hint", "From the dashboard."}}),
                                          gatewayField("secret_key", "Secret key", "secret"),
                                          gatewayField("descriptor", "Show my name", "toggle")}}},
        QJsonObject{
            {"name", "paypal"},
            {"label", "PayPal"},
            {"supported", true},
            {"fields", QJsonArray{gatewayField("client_id", "Client ID", "text"),
                                  gatewayField("mode", "Mode", "select",
                                               {{"required", false},
                                                {"choices", QJsonArray{QJsonObject{{"value", "live"},
                                                                                   {"label", "Live"}}}}})}}},
        QJsonObject{{"name", "odd"},
                    {"label", "Odd"},
                    {"supported", true},
                    {"fields", QJsonArray{gatewayField("file", "Certificate", "file")}}},
        QJsonObject{
            {"name", "razorpay"}, {"label", "Razorpay"}, {"supported", "yes"}, {"fields", QJsonArray{}}}};
    // The currency reappears in the dialog's text for razorpay, "does not take EUR".
    QJsonObject answer{{"currency", "EUR"}, {"gateways", gateways}};
    // An undefined account leaves the key out altogether, which is the answer when no account was
    // ever saved. A null value would instead be written into the object as JSON null.
    if (!account.isUndefined()) {
        answer.insert("account", account);
    }
    return answer;
}

// Values of the wrong JSON type are read as absent or false; the rest of the answer stays usable.
TEST(BookingChannelRecords, StateReaderIsLenient) {
    // QJsonObject keeps its keys sorted, so "a" with the number comes before "b" with the text.
    // The reader has to step over the 1 to reach the masked digits.
    const OnlinePaymentsState state = OnlinePaymentsState::fromJson(paymentsAnswer(QJsonObject{
        {"label", "Stripe"}, {"active", true}, {"masked", QJsonObject{{"a", 1}, {"b", "••4242"}}}}));
    EXPECT_EQ(state.currency, "EUR");
    EXPECT_TRUE(state.connected());
    EXPECT_EQ(state.accountText(), "Stripe ••4242");  // the first text value; the number is skipped
    // The reader keeps all four gateways; leaving some out is the work of offered().
    ASSERT_EQ(state.gateways.size(), 4);
    // No "required" key was given here, and a field without one counts as required. The select
    // field below says false explicitly.
    EXPECT_TRUE(state.gateways[0].fields[0].required);
    EXPECT_FALSE(state.gateways[1].fields[1].required);
    EXPECT_FALSE(state.gateways[3].supported);  // "yes" is not true
    QStringList offered;
    for (const PaymentGateway& gateway : state.offered()) {
        offered.append(gateway.name);
    }
    // "odd" drops out because of its "file" field. "razorpay" stays although it is not supported,
    // so that the dialog can list it as a row that can't be chosen.
    EXPECT_EQ(offered, (QStringList{"stripe", "paypal", "razorpay"}));

    struct Case {
        QJsonValue account;
        bool connected;
    };
    // Being connected takes both a label and an "active" that is JSON true. The first case lacks
    // the label, the second has the number 1, and the last has a string where an object is
    // expected.
    const QList<Case> cases{{QJsonObject{{"active", true}}, false},
                            {QJsonObject{{"label", "Stripe"}, {"active", 1}}, false},
                            {QJsonObject{{"label", "Stripe"}, {"active", true}}, true},
                            {QJsonValue("connected"), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(OnlinePaymentsState::fromJson(paymentsAnswer(c.account)).connected(), c.connected);
    }
    // A string in place of the gateway array gives an empty list, and the missing account leaves
    // the label without a value.
    const OnlinePaymentsState broken = OnlinePaymentsState::fromJson(QJsonObject{{"gateways", "none"}});
    EXPECT_TRUE(broken.gateways.isEmpty());
    EXPECT_FALSE(broken.label.has_value());
}

TEST(BookingChannelRecords, TheMaskedAccountIsTheFirstTextInTheAnswersOrder) {
    // "last4" comes first in the answer although "brand" sorts before it.
    const QByteArray text =
        R"({"currency": "EUR", "gateways": [], "account": {"label": "Stripe", "active": true,
            "masked": {"last4": "••4242", "count": 1, "brand": "visa"}}})";
    // Parsing into a QJsonObject sorts the keys and so loses the order of the text. That is why
    // the reader gets the order separately, taken from the raw bytes; by sorted keys the first
    // text would be "visa".
    const QJsonObject answer = QJsonDocument::fromJson(text).object();
    EXPECT_EQ(OnlinePaymentsState::fromJson(answer, JsonKeyOrder::fromText(text)).accountText(),
              "Stripe ••4242");
}

TEST(BookingChannelRecords, ConnectBodyHoldsOnlyTheChosenGatewaysEnteredFields) {
    const OnlinePaymentsState state = OnlinePaymentsState::fromJson(paymentsAnswer());
    // Entered values are kept per gateway name and then per field key, so input for several
    // gateways can exist side by side.
    GatewayEnteredValues values;
    // This value belongs to another gateway and is here to prove that the body for stripe leaves
    // it out.
    values["paypal"]["client_id"] = QStringLiteral("abc");
    values["stripe"]["secret_key"] = QStringLiteral("sk_1");
    values["stripe"]["publishable_key"] = QStringLiteral("pk_1");
    const QJsonObject body = gatewayConnectBody(state.gateways[0], values);
    // The gateway also has a "descriptor" toggle, but nothing was entered for it, so the body has
    // no such key.
    EXPECT_EQ(body, (QJsonObject{
                        {"gateway", "stripe"},
                        {"credentials", QJsonObject{{"publishable_key", "pk_1"}, {"secret_key", "sk_1"}}}}));
    // Presence decides, not the value: a toggle set to false is sent as false, while one that was
    // not touched is left out.
    values["stripe"]["descriptor"] = false;
    EXPECT_EQ(gatewayConnectBody(state.gateways[0], values)["credentials"].toObject()["descriptor"], false);
}

TEST(BookingChannelRecords, GoogleStatusReader) {
    const GoogleLinksStatus status =
        GoogleLinksStatus::fromJson(QJsonObject{{"enabled", true},
                                                {"active", "true"},
                                                {"last_push", "2026-03-01T10:15:00Z"},
                                                {"reason_codes", QJsonArray{"no_pin", "other"}}});
    EXPECT_TRUE(status.enabled);
    // The string "true" is not JSON true, so the flag stays off.
    EXPECT_FALSE(status.active);
    ASSERT_TRUE(status.lastPush.has_value());
    // Both sides are compared in UTC, so the result does not depend on the time zone of the
    // machine.
    EXPECT_EQ(status.lastPush->toUTC(), QDateTime(QDate(2026, 3, 1), QTime(10, 15), Qt::UTC));
    // The reader passes the codes on in their order without filtering. Choosing the ones that have
    // a text is left to the tile.
    EXPECT_EQ(status.reasonCodes, (QStringList{"no_pin", "other"}));
    // A date that can't be parsed gives no value instead of an invalid date.
    EXPECT_FALSE(GoogleLinksStatus::fromJson(QJsonObject{{"last_push", "yesterday"}}).lastPush.has_value());
}

// Signs in before each test and keeps one page with one tile. The page owns the tile through Qt's
// parent relation, so the pointers that open() and openDialog() return are borrowed and end with
// the page.
class BookingChannelTilesTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        fixtures::signedIn(backend);
        // The user data has to be loaded before a tile opens; the support mail test reads the
        // property's name from it.
        ASSERT_TRUE(await(session->getUserInfo()));
    }
    void TearDown() override {
        // The widgets go first, while everything the base class set up for them still exists.
        page.reset();
        // Some tests install an opener that refers to a list on their own stack. It has to be
        // dropped here, or a later link would write to a list that is gone.
        setUrlOpener({});
        SessionTest::TearDown();
    }

    // Shows a new tile in a new page. Assigning the page destroys the former one together with its
    // tile and dialogs, so a loop may call this once per case but must not use the former tile
    // afterwards.
    template <typename Tile>
    Tile* open() {
        page = std::make_unique<QWidget>();
        page->resize(760, 420);
        auto* layout = new QVBoxLayout(page.get());
        auto* tile = new Tile;
        layout->addWidget(tile);
        // The stretch takes the spare height, so the tile keeps its natural height at the top of
        // the page.
        layout->addStretch(1);
        page->show();
        return tile;
    }

    // Joins the texts of the labels a user would see inside the widget. isVisibleTo() ignores
    // whether the widget itself is on screen and leaves out labels hidden within it.
    static QString shownText(QWidget* widget) {
        QStringList texts;
        for (QLabel* label : widget->findChildren<QLabel*>()) {
            if (label->isVisibleTo(widget) && !label->text().isEmpty()) {
                texts.append(label->text());
            }
        }
        return texts.join('\n');
    }

    // Clicks Connect and waits for the dialog, which is looked up below the page and not below the
    // tile. The tile must already show its button. When the wait runs out the result is null, so
    // callers assert on it first.
    ConnectGatewayDialog* openDialog(OnlinePaymentsTile* tile) {
        QTest::mouseClick(tile->findChild<QPushButton*>("online_payments_connect"), Qt::LeftButton);
        ConnectGatewayDialog* dialog = nullptr;
        // The assignment inside the condition keeps the pointer that ended the wait, which saves a
        // second search.
        waitUntil([&] { return (dialog = page->findChild<ConnectGatewayDialog*>()) != nullptr; });
        return dialog;
    }

    std::unique_ptr<QWidget> page;
};

TEST_F(BookingChannelTilesTest, TheSavedAccountShowsTheMaskedTextTheBackendWroteFirst) {
    backend.on("GET", "/api/online-payments/",
               ScriptedReply::text(200, R"({"currency": "EUR", "gateways": [], "account": {"label": "Stripe",
                   "active": true, "masked": {"last4": "••4242", "brand": "visa"}}})"));
    // This goes through the service, so it also covers handing the key order of the raw reply to
    // the reader. By sorted keys the text would end in "visa".
    const OnlinePaymentsState state = await(OnlinePaymentsService::fetchState());
    EXPECT_EQ(state.accountText(), "Stripe ••4242");
}

TEST_F(BookingChannelTilesTest, PaymentsTileShowsEachAccountStateAndHidesWithoutGateways) {
    struct Case {
        const char* name;
        QJsonObject answer;
        int status;
        bool visible;
        QStringList lines;
        bool disconnect;
    };
    // An active account is not enough to show the tile: without a gateway to offer it stays
    // hidden.
    const QJsonObject noGateways{{"gateways", QJsonArray{}},
                                 {"account", QJsonObject{{"label", "S"}, {"active", true}}}};
    // An account with an error still counts as connected and keeps its Disconnect button. One that
    // is switched off keeps its label, yet is offered the connect text and has no such button.
    const QList<Case> cases{
        {"problem",
         paymentsAnswer(QJsonObject{{"label", "Stripe"},
                                    {"active", true},
                                    {"masked", QJsonObject{{"k", "••42"}}},
                                    {"last_error", "Key revoked"}}),
         200,
         true,
         {"Deposits are paid online to Stripe ••42.", "Last check failed: Key revoked"},
         true},
        {"connected",
         paymentsAnswer(QJsonObject{{"label", "Stripe"}, {"active", true}}),
         200,
         true,
         {"Deposits are paid online to Stripe."},
         true},
        {"off",
         paymentsAnswer(QJsonObject{{"label", "Stripe"}, {"active", false}}),
         200,
         true,
         {"Take the deposit by card", "Switched off."},
         false},
        {"none", paymentsAnswer(), 200, true, {"Take the deposit by card"}, false},
        {"no_gateways", noGateways, 200, false, {}, false},
        {"failed", QJsonObject{{"detail", "boom"}}, 500, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the wait below would be satisfied by a request of the former case.
        backend.clearRequests();
        backend.on("GET", "/api/online-payments/", ScriptedReply::json(c.status, c.answer));
        OnlinePaymentsTile* tile = open<OnlinePaymentsTile>();
        ASSERT_TRUE(backend.waitForRequests(1));
        // A hidden case has no state to wait for, so the condition holds at once and the pause
        // below does the waiting.
        waitUntil([&] { return tile->state().has_value() || !c.visible; }, 2000);
        ASSERT_TRUE(screenAtRest());
        EXPECT_EQ(tile->isVisible(), c.visible);
        for (const QString& line : c.lines) {
            EXPECT_TRUE(shownText(tile).contains(line)) << shownText(tile).toStdString();
        }
        // The button is expected not to exist at all when there is nothing to disconnect; a hidden
        // one would still be found and fail the check.
        EXPECT_EQ(tile->findChild<QPushButton*>("online_payments_disconnect") != nullptr, c.disconnect);
        saveShot(*page, QStringLiteral("online_payments_%1").arg(c.name));
    }
}

TEST_F(BookingChannelTilesTest, ConnectSendsOnlyTheChosenGatewaysTouchedFieldsAndNeverLogsThem) {
    backend.on("GET", "/api/online-payments/", ScriptedReply::json(200, paymentsAnswer()));
    OnlinePaymentsTile* tile = open<OnlinePaymentsTile>();
    // The tile stays hidden until the answer has arrived, so being visible means its Connect
    // button can be clicked.
    ASSERT_TRUE(waitUntil([&] { return tile->isVisible(); }));
    ConnectGatewayDialog* dialog = openDialog(tile);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->gateway()->name, "stripe");

    // Offered: Stripe, PayPal and Razorpay (not choosable); the gateway with a file field is left out.
    auto* gatewayBox = dialog->findChild<QComboBox*>("online_payments_gateway");
    ASSERT_EQ(gatewayBox->count(), 3);
    EXPECT_EQ(gatewayBox->itemText(2), "Razorpay — does not take EUR");
    // QComboBox has no call to ask whether a row can be chosen, so the flag is read from the item
    // in its model.
    auto* model = qobject_cast<QStandardItemModel*>(gatewayBox->model());
    EXPECT_FALSE(model->item(2)->isEnabled());
    EXPECT_TRUE(shownText(dialog).contains("Starts with pk_. From the dashboard."));

    // A required field left empty: its message, nothing sent.
    QTest::keyClicks(dialog->findChild<QLineEdit*>("stripe-publishable_key"), "  pk_live_1 ");
    QTest::mouseClick(dialog->findChild<QPushButton*>("online_payments_submit"), Qt::LeftButton);
    // Waiting first makes the zero count below meaningful: a request sent by mistake would have
    // been recorded by then.
    ASSERT_TRUE(requestsAnswered(backend));
    auto* secretError = dialog->findChild<QLabel*>("stripe-secret_key-error");
    ASSERT_NE(secretError, nullptr);
    EXPECT_TRUE(secretError->isVisible());
    EXPECT_EQ(secretError->text(), "Enter the Secret key.");
    EXPECT_EQ(backend.count("POST", "/api/online-payments/"), 0);
    EXPECT_EQ(dialog->findChild<QLineEdit*>("stripe-secret_key")->echoMode(), QLineEdit::Password);

    // Over to PayPal, type there, back to Stripe: Stripe's values are shown again.
    gatewayBox->setCurrentIndex(1);
    // Qt emits activated() when a user picks a row and not when code sets the index, so the test
    // emits it by hand.
    Q_EMIT gatewayBox->activated(1);
    QTest::keyClicks(dialog->findChild<QLineEdit*>("paypal-client_id"), "paypal-id");
    gatewayBox->setCurrentIndex(0);
    Q_EMIT gatewayBox->activated(0);
    // The key was typed with blanks around it and comes back without them, so the values kept
    // across the switch are the trimmed ones.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("stripe-publishable_key")->text(), "pk_live_1");
    QTest::keyClicks(dialog->findChild<QLineEdit*>("stripe-secret_key"), "sk_live_TOPSECRET");
    saveShot(*dialog, "online_payments_dialog");

    // Capturing starts before the first request that carries the credentials, so both the refused
    // and the accepted attempt are covered.
    LogCapture log;
    backend.onOnce("POST", "/api/online-payments/",
                   ScriptedReply::json(400, QJsonObject{{"detail", "The key was refused."}}));
    QTest::mouseClick(dialog->findChild<QPushButton*>("online_payments_submit"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->findChild<QLabel*>("online_payments_error")->isVisible(); }));
    EXPECT_EQ(dialog->findChild<QLabel*>("online_payments_error")->text(), "The key was refused.");
    // After a refusal the dialog keeps what was typed and its button works again, so the user can
    // correct one field and retry.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("stripe-secret_key")->text(), "sk_live_TOPSECRET");
    EXPECT_TRUE(dialog->findChild<QPushButton*>("online_payments_submit")->isEnabled());
    EXPECT_FALSE(log.contains("TOPSECRET"));
    EXPECT_FALSE(log.contains("pk_live_1"));
    // The first recorded POST is the refused attempt, as the earlier click with the empty secret
    // sent none.
    const RecordedRequest sent = backend.requests("POST", "/api/online-payments/").first();
    // Trimmed, in field order, the untouched toggle and PayPal's value left out.
    EXPECT_EQ(sent.json().toObject(),
              (QJsonObject{{"gateway", "stripe"},
                           {"credentials", QJsonObject{{"publishable_key", "pk_live_1"},
                                                       {"secret_key", "sk_live_TOPSECRET"}}}}));

    // The GET reply is still the one without an account. The connected text the tile shows below
    // can therefore only come from the answer to this POST.
    backend.onOnce(
        "POST", "/api/online-payments/",
        ScriptedReply::json(
            200, paymentsAnswer(QJsonObject{
                     {"label", "Stripe"}, {"active", true}, {"masked", QJsonObject{{"k", "••_1"}}}})));
    QTest::mouseClick(dialog->findChild<QPushButton*>("online_payments_submit"), Qt::LeftButton);
    // Success closes the dialog by itself: it is no longer among the children of the page.
    ASSERT_TRUE(waitUntil([&] { return page->findChild<ConnectGatewayDialog*>() == nullptr; }));
    ASSERT_TRUE(
        waitUntil([&] { return shownText(tile).contains("Deposits are paid online to Stripe ••_1."); }));
    EXPECT_FALSE(log.contains("TOPSECRET"));
    SnackBar* bar = SnackBarMessenger::of(page.get())->current();
    ASSERT_NE(bar, nullptr);
}

// The gateway's help address comes from the backend: only a web page opens, never a file or a program.
TEST_F(BookingChannelTilesTest, TheGatewayHelpOpensOnlyAWebPage) {
    QList<QUrl> opened;
    setUrlOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    for (const char* help : {"file:///usr/share/applications/evil.desktop", "https://example.com/keys"}) {
        QJsonObject answer = paymentsAnswer();
        // QJsonArray and QJsonObject hand out copies, so the changed gateway has to be put back
        // into the array and the array back into the answer.
        QJsonArray gateways = answer.value("gateways").toArray();
        QJsonObject stripe = gateways.at(0).toObject();
        stripe.insert("help_url", help);
        gateways.replace(0, stripe);
        answer.insert("gateways", gateways);
        backend.on("GET", "/api/online-payments/", ScriptedReply::json(200, answer));
        OnlinePaymentsTile* tile = open<OnlinePaymentsTile>();
        ASSERT_TRUE(waitUntil([&] { return tile->isVisible(); }));
        ConnectGatewayDialog* dialog = openDialog(tile);
        ASSERT_NE(dialog, nullptr);
        QPushButton* where = dialog->findChild<QPushButton*>("online_payments_help");
        // The button is there for the file address too; the address is refused when the button is
        // clicked.
        ASSERT_NE(where, nullptr) << help;
        where->click();
    }
    // Two clicks, one opened address: the file address left no entry.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://example.com/keys")}));
}

TEST_F(BookingChannelTilesTest, DisconnectAsksFirstAndKeepsTheStateOnFailure) {
    backend.on("GET", "/api/online-payments/",
               ScriptedReply::json(200, paymentsAnswer(QJsonObject{{"label", "Stripe"}, {"active", true}})));
    OnlinePaymentsTile* tile = open<OnlinePaymentsTile>();
    ASSERT_TRUE(waitUntil([&] { return tile->isVisible(); }));
    // Clicks Disconnect and then the named button of the question that follows. A failed assertion
    // in here leaves just the lambda, so the test itself goes on.
    const auto answerConfirm = [&](const char* button) {
        QTest::mouseClick(tile->findChild<QPushButton*>("online_payments_disconnect"), Qt::LeftButton);
        QPushButton* choice = nullptr;
        waitUntil([&] { return (choice = page->findChild<QPushButton*>(button)) != nullptr; });
        ASSERT_NE(choice, nullptr);
        QTest::mouseClick(choice, Qt::LeftButton);
    };
    answerConfirm("confirm_dialog_cancel");
    // Gives a wrongly sent request time to show up before the count of zero is checked.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(backend.count("DELETE", "/api/online-payments/"), 0);

    backend.onOnce("DELETE", "/api/online-payments/",
                   ScriptedReply::json(500, QJsonObject{{"detail", "Down."}}));
    answerConfirm("confirm_dialog_confirm");
    ASSERT_TRUE(waitUntil([&] { return SnackBarMessenger::of(page.get())->current() != nullptr; }));
    // The failed DELETE changes nothing, so the account stays connected and the Disconnect button
    // remains for the next attempt.
    EXPECT_TRUE(tile->state()->connected());

    backend.onOnce(
        "DELETE", "/api/online-payments/",
        ScriptedReply::json(200, paymentsAnswer(QJsonObject{{"label", "Stripe"}, {"active", false}})));
    // Lets the screen settle after the failed attempt before the tile is clicked again.
    ASSERT_TRUE(screenAtRest());
    answerConfirm("confirm_dialog_confirm");
    // The GET reply still describes a connected account, so the new text comes from the answer to
    // the DELETE.
    ASSERT_TRUE(waitUntil([&] { return shownText(tile).contains("Switched off."); }));
    // The refused and the accepted attempt make two; the cancelled one adds none.
    EXPECT_EQ(backend.count("DELETE", "/api/online-payments/"), 2);
}

TEST_F(BookingChannelTilesTest, GoogleTileShowsTheFirstCaseThatHolds) {
    struct Case {
        const char* name;
        QJsonObject answer;
        int status;
        QStringList lines;  // empty: no card
        bool request;
    };
    // The cases overlap on purpose. "live" also has active set and wins over it; "starting"
    // carries a reason code that is not shown because active comes first; "blocked" is enabled
    // without being active. There the reasons appear in the order of the answer, and "mystery",
    // which has no text, is skipped. In "off" the string "yes" does not count as enabled.
    const QList<Case> cases{
        {"live",
         {{"active", true}, {"live", true}, {"last_push", "2026-03-01T10:15:00Z"}},
         200,
         {"Live on Google.", "Last sent to Google: "},
         false},
        {"starting",
         {{"active", true}, {"enabled", true}, {"reason_codes", QJsonArray{"no_pin"}}},
         200,
         {"Switched on. Your prices are being sent"},
         false},
        {"blocked",
         {{"enabled", true}, {"reason_codes", QJsonArray{"no_pin", "mystery", "not_listed"}}},
         200,
         {"Switched on, but not showing on Google right now:\n• The map location for your property isn't "
          "set. "
          "Contact Dovrel support to add it.\n• Your property isn't on Dovrel's Google hotel list yet."},
         false},
        {"off", {{"enabled", "yes"}}, 200, {"Show your rooms and prices on Google"}, true},
        {"failed", {{"detail", "x"}}, 503, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        backend.on("GET", "/api/google/status/", ScriptedReply::json(c.status, c.answer));
        GoogleLinksStatusTile* tile = open<GoogleLinksStatusTile>();
        ASSERT_TRUE(backend.waitForRequests(1));
        // The failed case gets no status, so it waits its full time; 300 ms keeps that short,
        // while the other cases may take up to 3000 ms.
        waitUntil([&] { return tile->status().has_value(); }, c.lines.isEmpty() ? 300 : 3000);
        EXPECT_EQ(tile->isVisible(), !c.lines.isEmpty());
        for (const QString& line : c.lines) {
            EXPECT_TRUE(shownText(tile).contains(line)) << shownText(tile).toStdString();
        }
        EXPECT_EQ(tile->findChild<QPushButton*>("google_links_request") != nullptr, c.request);
        // c.name is a plain char pointer, so it is wrapped in a QString to compare the text and
        // not the address.
        EXPECT_EQ(tile->findChild<QLabel*>("google_links_last_sync") != nullptr, QString(c.name) == "live");
        saveShot(*page, QStringLiteral("google_links_%1").arg(c.name));
    }
}

TEST_F(BookingChannelTilesTest, GoogleRequestButtonOpensTheSupportMail) {
    // An empty property name leaves a gap in the subject and the body, and the ticket is still
    // built.
    const CustomerSupportTicket empty = GoogleLinksStatusTile::requestTicket(QString());
    EXPECT_EQ(empty.key, "google-links");
    EXPECT_EQ(empty.subject, "Switch on Google free booking links for ");
    EXPECT_EQ(empty.body, "Dear Dovrel support,\n\nPlease switch on Google free booking links for .\n");

    QList<QUrl> opened;
    setUrlOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    // An empty object reads as all flags off, which is the case that offers the request button.
    backend.on("GET", "/api/google/status/", ScriptedReply::json(200, QJsonObject{}));
    GoogleLinksStatusTile* tile = open<GoogleLinksStatusTile>();
    ASSERT_TRUE(waitUntil([&] { return tile->isVisible(); }));
    QTest::mouseClick(tile->findChild<QPushButton*>("google_links_request"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    // In the link the spaces of the subject are percent-encoded; decoding it fully allows a
    // comparison with plain text.
    const QString link = opened.first().toString(QUrl::FullyDecoded);
    EXPECT_TRUE(link.startsWith("mailto:")) << link.toStdString();
    EXPECT_TRUE(
        link.contains("Switch on Google free booking links for " + session->userConfig()->orgNameHotel))
        << link.toStdString();
}

}  // namespace
