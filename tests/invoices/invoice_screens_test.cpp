/*
 * Runs the invoice detail, draft and list screens inside a Navigator against the scripted backend.
 * A test scripts its answers, opens a page through the fixture, clicks or resizes it and waits for
 * the outcome, then reads visible labels, named child widgets and the recorded requests. The order
 * matters: an answer has to be scripted before the action that asks for it. Many checks count
 * requests, because an invoice must not be generated twice and data already at hand must not be
 * loaded again.
 */
#include "../folios/session_backend_test.h"
#include "build_settings.h"
#include "core/clock.h"
#include "features/invoices/ui/invoice_detail_screen.h"
#include "features/invoices/ui/invoice_draft_screen.h"
#include "features/invoices/ui/invoice_list.h"
#include "invoice_fixtures.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/open_support_ticket_widget.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/url_launcher.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

#include <memory>

namespace {

using namespace invoice_fixtures;

// Owns the navigator and, through it, the page under test. Tests therefore never delete the
// pointer that open returns.
class InvoiceScreenTest : public SessionBackendTest {
protected:
    void TearDown() override {
        // The screens go first, while the session and backend of the base class still exist.
        navigator.reset();
        SessionBackendTest::TearDown();
    }

    // The page is read back right after setBase, and the cast gives null if the factory built
    // another type than Page. A second call in the same test destroys the former navigator with
    // its page, so pointers into the earlier page must not be used afterwards.
    template <typename Page>
    Page* open(std::function<QWidget*()> factory, int width = 1100) {
        navigator = std::make_unique<Navigator>("test");
        navigator->setBase(std::move(factory));
        navigator->resize(width, 900);
        navigator->show();
        return qobject_cast<Page*>(navigator->basePage());
    }

    // Hidden buttons are skipped, so a result means that the user can press Refresh now. Null
    // means that none is offered, which lets tests poll this with waitUntil.
    QPushButton* refreshOf(QWidget* page) {
        for (QPushButton* button : page->findChildren<QPushButton*>()) {
            if (button->isVisible() && button->text() == "Refresh") {
                return button;
            }
        }
        return nullptr;
    }

    std::unique_ptr<Navigator> navigator;
};

// Collects only what is on display: a label inside a hidden parent or on another tab is left out,
// as isVisible needs all its ancestors to be shown.
QStringList texts(const QWidget* widget) {
    QStringList found;
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        if (label->isVisible()) {
            found.append(label->text());
        }
    }
    return found;
}

TEST_F(InvoiceScreenTest, AnInvoiceAtHandShowsWithoutARequest) {
    // The payments of 150 and 100 make up the total of 250.00. Method 1 has to appear as paid at
    // checkout and method 2 as on account.
    QJsonObject json = invoiceJson(5, 2, true, "250.00", "250.00");
    json.insert("payment_modes", QJsonArray{QJsonObject{{"method", 1}, {"amount", "150"}},
                                            QJsonObject{{"method", 2}, {"amount", "100"}}});
    const Invoice invoice = Invoice::fromJson(json);
    auto* screen = open<InvoiceDetailScreen>(
        [invoice] { return new InvoiceDetailScreen({.invoiceId = 5, .invoice = invoice}); });
    // Checked right after opening: an invoice that is passed in makes the load needless, even
    // though invoiceId is set as well.
    EXPECT_TRUE(sent("GET", "/api/invoice/5/").isEmpty());
    const QStringList shown = texts(screen);
    EXPECT_TRUE(shown.contains("#5"));
    EXPECT_TRUE(shown.contains("R/2025/5"));
    EXPECT_TRUE(shown.contains("2x Club sandwich"));
    EXPECT_TRUE(shown.contains("Total before taxes"));
    EXPECT_TRUE(shown.contains("-0.00"));  // the prepayments row is always there
    EXPECT_TRUE(shown.contains("Paid at checkout · Cash"));
    EXPECT_TRUE(shown.contains("On account (credit)"));
    EXPECT_TRUE(shown.contains("Total paid"));
    EXPECT_NE(screen->findChild<QWidget*>("invoice_settled_using"), nullptr);
    EXPECT_NE(screen->findChild<QWidget*>("invoice_type_label"), nullptr);
    saveShot(*navigator, "invoice_detail");
}

// The invoice's buttons carry the client's own line icons, not the style's colourful stock ones.
TEST_F(InvoiceScreenTest, TheButtonsUseTheClientsIcons) {
    const Invoice invoice = Invoice::fromJson(invoiceJson(5, 2, false, "250.00", "0.00"));
    auto* screen = open<InvoiceDetailScreen>(
        [invoice] { return new InvoiceDetailScreen({.invoiceId = 5, .invoice = invoice}); });
    // Stock icons are rendered at 20 x 20 and compared as images, because icons taken from
    // different places have no identity to compare. The buttons' icons must be rendered at the
    // same size for this to mean anything.
    QList<QImage> stock;
    for (QStyle::StandardPixmap kind :
         {QStyle::SP_DialogApplyButton, QStyle::SP_MessageBoxWarning, QStyle::SP_FileDialogDetailedView,
          QStyle::SP_DialogSaveButton, QStyle::SP_FileIcon, QStyle::SP_DriveNetIcon,
          QStyle::SP_FileDialogContentsView, QStyle::SP_TrashIcon}) {
        stock.append(screen->style()->standardIcon(kind).pixmap(20, 20).toImage());
    }
    int checked = 0;
    for (const char* name : {"invoice_settle", "invoice_pay", "invoice_share", "invoice_print",
                             "invoice_print_by_date", "invoice_online"}) {
        auto* button = screen->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // An empty icon would differ from every stock one and pass the next check, so it is ruled
        // out first.
        ASSERT_FALSE(button->icon().isNull()) << name;
        EXPECT_FALSE(stock.contains(button->icon().pixmap(20, 20).toImage())) << name;
        ++checked;
    }
    EXPECT_EQ(checked, 6);
}

// The folio screen builds its invoice tab while another tab shows: the buttons still stand three a row from a
// 700-pixel window and two a row below it, and follow the window when it is resized.
TEST_F(InvoiceScreenTest, ButtonsStandThreeARowFrom700EvenWhenBuiltOnAHiddenTab) {
    const Invoice invoice = Invoice::fromJson(invoiceJson(5, 2, false, "250.00", "0.00"));
    QTabWidget* tabs = nullptr;
    // The factory hands the tab widget out through the captured pointer; the navigator owns it
    // from then on. Rates is the current tab, so the invoice screen is built while hidden.
    open<QWidget>([&tabs, invoice] {
        tabs = new QTabWidget;
        tabs->addTab(new QLabel("Rates"), "Rates");
        tabs->addTab(new InvoiceDetailScreen({.invoiceId = 5, .invoice = invoice}), "Room invoice");
        return tabs;
    });
    // Counts the buttons at the same height as the settle button, which counts itself. With four
    // buttons, three a row gives 3 and two a row gives 2.
    const auto perRow = [&] {
        const auto* settle = tabs->findChild<QPushButton*>("invoice_settle");
        int same = 0;
        for (const char* name : {"invoice_settle", "invoice_pay", "invoice_share", "invoice_print"}) {
            same += tabs->findChild<QPushButton*>(QString::fromLatin1(name))->y() == settle->y() ? 1 : 0;
        }
        return same;
    };
    // The wide case comes first because it meets the hidden tab. 690 then falls below the limit
    // and 700 sits exactly on it, which also proves that the layout goes back from two to three.
    const struct {
        int width;
        int perRow;
    } cases[] = {{1280, 3}, {690, 2}, {700, 3}};
    bool first = true;
    for (const auto& c : cases) {
        navigator->resize(c.width, 900);
        // The window gets its size before the tab is first shown, so the screen has to arrange its
        // buttons for a width it received while hidden.
        if (first) {
            tabs->setCurrentIndex(1);
            first = false;
        }
        QCoreApplication::processEvents();
        // The layout may need several rounds of the event loop, so the row count is polled instead
        // of read once.
        ASSERT_TRUE(waitUntil([&] { return perRow() == c.perRow; }))
            << c.width << " px: " << perRow() << " a row instead of " << c.perRow;
    }
}

TEST_F(InvoiceScreenTest, WithoutQrPaymentTheNoticeOpensTheInstantPaymentRequest) {
    QList<QUrl> opened;
    bool mailAppOpens = true;
    // Catches addresses instead of starting a mail program. The return value tells the notice
    // whether opening worked, and the flag is captured by reference so that the test can switch to
    // failure later on.
    setUrlOpener([&](const QUrl& url) {
        opened.append(url);
        return mailAppOpens;
    });
    const Invoice invoice = Invoice::fromJson(invoiceJson(5));
    auto* screen = open<InvoiceDetailScreen>(
        [invoice] { return new InvoiceDetailScreen({.invoiceId = 5, .invoice = invoice}); });
    auto* notice = screen->findChild<OpenSupportTicketWidget*>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->plainText(),
              "Accept instant QR payments (UPI, QRIS, SEPA and more). Reach out to us for activation (free). "
              "Open a "
              "support ticket ");
    EXPECT_EQ(notice->cursor().shape(), Qt::PointingHandCursor);
    saveShot(*navigator, "invoice_instant_payment_notice");

    QTest::mouseClick(notice, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    // The comparison uses the fully encoded form, since a plain "#" before instant_payment would
    // start a fragment and cut off the body; it has to be sent as %23. Adjacent literals join up,
    // so "my%", "20" and "account" read my%20account.
    EXPECT_EQ(
        opened.first().toString(QUrl::FullyEncoded),
        QString("mailto:") + dovrel::build::supportEmail +
            "?subject=Please%20enable%20instant%20payment%20option%20for%20my%20account%20%23instant_payment"
            "&body=Hi%20Dovrel%20support%2C%0A%0ACan%20you%20please%20enable%20instant%20payment%20for%20my%"
            "20"
            "account%3F");
    // As long as the mail program opens, no message is shown.
    EXPECT_EQ(SnackBarMessenger::of(notice)->current(), nullptr);

    // No e-mail application: the snack bar names the address to write to instead.
    mailAppOpens = false;
    QTest::mouseClick(notice, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return SnackBarMessenger::of(notice)->current() != nullptr; }));
    SnackBar* bar = SnackBarMessenger::of(notice)->current();
    EXPECT_EQ(bar->type(), MessageType::error);
    QStringList shown;
    for (QLabel* label : bar->findChildren<QLabel*>()) {
        shown.append(label->text());
    }
    EXPECT_TRUE(shown.contains(QString("Error opening support request. Is your email application configured "
                                       "correctly? Alternatively you can send an email to ") +
                               dovrel::build::supportEmail));
    // The opener refers to local variables of this test, so it is cleared before they go out of
    // scope.
    setUrlOpener({});

    // An invoice that offers a payment code has no notice.
    QJsonObject withCode = invoiceJson(6);
    withCode.insert("payment_data",
                    QJsonObject{{"qr_data", "upi://pay?pa=sol@bank"}, {"button_text", "UPI"}});
    const Invoice payable = Invoice::fromJson(withCode);
    // Opening the second screen replaces the navigator, and with it the first screen and its
    // notice.
    auto* paid = open<InvoiceDetailScreen>(
        [payable] { return new InvoiceDetailScreen({.invoiceId = 6, .invoice = payable}); });
    EXPECT_EQ(paid->findChild<OpenSupportTicketWidget*>(), nullptr);
}

TEST_F(InvoiceScreenTest, AFailedLoadOffersRefresh) {
    // Fails one request only. The good answer is scripted after Refresh has appeared, so the
    // invoice can only come from the click.
    backend.onOnce("GET", "/api/invoice/5/", ScriptedReply::json(500, QJsonObject{{"detail", "down"}}));
    auto* screen = open<InvoiceDetailScreen>([] { return new InvoiceDetailScreen({.invoiceId = 5}); });
    // Read before the event loop has delivered an answer: the screen shows its loading text and
    // none of the invoice's parts.
    EXPECT_TRUE(texts(screen).contains("loading..."));
    EXPECT_EQ(screen->findChild<QWidget*>("invoice_type_label"), nullptr);
    ASSERT_TRUE(waitUntil([&] { return refreshOf(screen) != nullptr; }));
    backend.onOnce("GET", "/api/invoice/5/", ScriptedReply::json(200, invoiceJson(5)));
    QTest::mouseClick(refreshOf(screen), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return screen->invoice().has_value(); }));
    // One request from opening the screen and one from Refresh; a retry by the screen itself would
    // make it three.
    EXPECT_EQ(sent("GET", "/api/invoice/5/").size(), 2);
    EXPECT_TRUE(texts(screen).contains("#5"));
}

TEST_F(InvoiceScreenTest, OverridesReachTheBuyer) {
    const Invoice invoice = Invoice::fromJson(invoiceJson(5));
    // The invoice comes with its own buyer, "Ana Silva" and 912345678, and both values have to
    // give way to those passed in.
    auto* screen = open<InvoiceDetailScreen>([invoice] {
        return new InvoiceDetailScreen(
            {.invoiceId = 5,
             .invoice = invoice,
             .showAppBar = false,
             .contactNumber = InvoiceDetailScreen::contactNumberFromPhone("0912345"),
             .buyerName = QStringLiteral("Walk-in")});
    });
    // The phone text becomes a number, so the leading zero of "0912345" is lost.
    EXPECT_EQ(screen->invoice()->buyer.contactNumber, 912345);
    EXPECT_EQ(screen->invoice()->buyer.name, "Walk-in");
    // The whole text has to be a number: a space, a dash or an empty text gives no value, rather
    // than the digits up to that point.
    EXPECT_EQ(InvoiceDetailScreen::contactNumberFromPhone("91 234"), std::nullopt);
    EXPECT_EQ(InvoiceDetailScreen::contactNumberFromPhone("91-234"), std::nullopt);
    EXPECT_EQ(InvoiceDetailScreen::contactNumberFromPhone(""), std::nullopt);
}

TEST_F(InvoiceScreenTest, GenerateSendsOnePostEvenOnADoubleClick) {
    const QString url = "/api/invoice/kitchen/t/57/";
    // QJsonValue() is null, so the GET answers with a draft that has no id yet.
    backend.on("GET", url, ScriptedReply::json(200, invoiceJson(QJsonValue())));
    // The delay keeps the first POST open while the second click arrives; with an immediate answer
    // the double click would prove less.
    backend.on("POST", url, ScriptedReply::json(201, invoiceJson(9)).delayed(100));
    int reloads = 0;
    auto* draft = open<InvoiceDraftScreen>([url, &reloads] {
        // The co_return is never reached, but it makes the lambda a coroutine. The exception is
        // then kept in the task and thrown where the screen awaits it, as with a real reload that
        // fails.
        return new InvoiceDraftScreen(url, [&reloads]() -> QCoro::Task<> {
            ++reloads;
            throw std::runtime_error("reload failed");
            co_return;
        });
    });
    ASSERT_TRUE(waitUntil([&] { return draft->generateButton() != nullptr; }));
    EXPECT_TRUE(texts(draft).contains("- draft -"));
    saveShot(*navigator, "invoice_draft");
    QPushButton* generate = draft->generateButton();
    ASSERT_TRUE(generate->isEnabled());
    QTest::mouseClick(generate, Qt::LeftButton);
    // The button has to be disabled before the click handler returns, because the second click
    // follows at once. A disabled button ignores it.
    EXPECT_FALSE(generate->isEnabled());
    QTest::mouseClick(generate, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return reloads == 1; }));
    ASSERT_EQ(sent("POST", url).size(), 1);
    EXPECT_TRUE(sent("POST", url).first().body.isEmpty());
    // The reload failed, yet the generated invoice shows and nothing invites a second POST.
    EXPECT_EQ(draft->draft()->id, 9);
    // The button is asked for anew, as the screen may have rebuilt its content since the first
    // click.
    ASSERT_NE(draft->generateButton(), nullptr);
    EXPECT_FALSE(draft->generateButton()->isEnabled());
    EXPECT_EQ(draft->findChild<QWidget*>("invoice_draft_notice"), nullptr);
}

// The invoice was generated although its answer cannot be read: the draft screen warns, hands over to the
// owner's reload and never offers the generation again.
TEST_F(InvoiceScreenTest, AnUnreadableGeneratedInvoiceIsNeverGeneratedTwice) {
    const QString url = "/api/invoice/folio/7/";
    backend.on("GET", url, ScriptedReply::json(200, invoiceJson(QJsonValue())));
    // The status says created, but the body holds nothing except an id and so cannot be read as an
    // invoice.
    backend.on("POST", url, ScriptedReply::json(201, QJsonObject{{"id", 9}}));
    int reloads = 0;
    auto* draft = open<InvoiceDraftScreen>([url, &reloads] {
        return new InvoiceDraftScreen(url, [&reloads]() -> QCoro::Task<> {
            ++reloads;
            co_return;
        });
    });
    ASSERT_TRUE(waitUntil([&] { return draft->generateButton() != nullptr; }));
    QTest::mouseClick(draft->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return reloads == 1; }));
    // Generating has ended, yet the button must stay disabled: the two states are separate, and
    // only an invoice known not to exist may be generated again.
    EXPECT_FALSE(draft->isGenerating());
    ASSERT_NE(draft->generateButton(), nullptr);
    EXPECT_FALSE(draft->generateButton()->isEnabled());
    QTest::mouseClick(draft->generateButton(), Qt::LeftButton);
    // The direct call goes past the disabled button, so the screen itself also has to refuse. One
    // POST remains after both attempts.
    auto again = draft->generateInvoicePressed();
    EXPECT_EQ(sent("POST", url).size(), 1);
    EXPECT_EQ(draft->findChild<QWidget*>("invoice_draft_notice"), nullptr);
    SnackBar* bar = SnackBarMessenger::of(draft)->current();
    ASSERT_NE(bar, nullptr);
    // A warning and not an error, because the invoice was saved; for the same reason the failure
    // notice is absent.
    EXPECT_EQ(bar->type(), MessageType::warning);
    EXPECT_TRUE(bar->text().startsWith("Saved, but the server's answer could not be read."));
}

TEST_F(InvoiceScreenTest, AFailedGenerationShowsTheErrorAndRefreshLoadsTheDraft) {
    const QString url = "/api/invoice/folio/7/";
    backend.on("GET", url, ScriptedReply::json(200, invoiceJson(QJsonValue())));
    // Here the server refused, so no invoice exists and, unlike after an unreadable answer,
    // generating may be offered again.
    backend.onOnce("POST", url,
                   ScriptedReply::json(400, QJsonObject{{"detail", "Folio has open bookings."}}));
    auto* draft = open<InvoiceDraftScreen>([url] { return new InvoiceDraftScreen(url, {}); });
    ASSERT_TRUE(waitUntil([&] { return draft->generateButton() != nullptr; }));
    QTest::mouseClick(draft->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return draft->findChild<QWidget*>("invoice_draft_notice") != nullptr; }));
    EXPECT_FALSE(draft->isGenerating());
    // The labels are joined because the server's detail may be only part of a longer message.
    EXPECT_TRUE(texts(draft).join("\n").contains("Folio has open bookings."));
    QTest::mouseClick(refreshOf(draft), Qt::LeftButton);
    // Refresh loads the draft a second time and the button comes back enabled. It may be missing
    // while loading, hence the null check in the condition.
    ASSERT_TRUE(waitUntil([&] { return draft->generateButton() && draft->generateButton()->isEnabled(); }));
    EXPECT_EQ(sent("GET", url).size(), 2);
}

TEST_F(InvoiceScreenTest, TheListLoadsYesterdayToTodayAndFilters) {
    QJsonObject voided = invoiceJson(3, 1, false, "30.00", "30.00");
    voided.insert("deleted", true);
    // The three differ in what the rules look at: 150 is open and in category 2, 2 is settled and
    // 3 is void.
    backend.on("GET", "/api/invoice/",
               ScriptedReply::json(200, QJsonArray{invoiceJson(150, 2, false, "10.00", "10.00"),
                                                   invoiceJson(2, 1, true, "1150.00", "0"), voided}));
    backend.on("GET", "/api/invoice/advance/", ScriptedReply::json(200, QJsonArray{}));
    backend.on("GET", "/api/invoice/security-deposit/", ScriptedReply::json(200, QJsonArray{}));
    auto* list = open<InvoiceList>([] { return new InvoiceList; });
    ASSERT_TRUE(waitUntil([&] { return list->shownInvoices().size() == 3; }));
    // Today comes from the application's clock, the one the list is expected to use, so a clock
    // set for tests gives the same range on both sides.
    const QDate today = Clock::instance().now().date();
    const RecordedRequest request = sent("GET", "/api/invoice/").first();
    EXPECT_EQ(request.query, (QueryParams{{"start", today.addDays(-1).toString(Qt::ISODate)},
                                          {"end", today.toString(Qt::ISODate)}}));
    EXPECT_EQ(list->tabs()->tabText(0), "Invoices · 3");
    auto* table = list->findChild<DvDataTable*>("invoices_table");
    QStringList summary;
    for (const DvTableSummary& entry : table->summary()) {
        summary.append(entry.value);
    }
    // Tax, unsettled and total in this order: 3 x 10.00 = 30.00; only number 150 is open, with
    // 10.00; and 10.00 + 1150.00 + 30.00 = 1190.00, the void one included.
    EXPECT_EQ(summary, (QStringList{"30.00", "10.00", "1190.00"}));
    saveShot(*navigator, "invoice_list");

    // Filtering works on the loaded invoices, so the rows are checked without waiting. Number 150
    // matches by its number and number 2 by its total of 1150.00.
    list->setSearchText("150");
    EXPECT_EQ(table->shownRowKeys(), (QStringList{"invoice_card_150", "invoice_card_2"}));
    // The search text stays in force and the category narrows it further: number 2 is in category
    // 1 and drops out. The tab's count follows the rows shown.
    list->setCategory(2);
    EXPECT_EQ(table->shownRowKeys(), (QStringList{"invoice_card_150"}));
    EXPECT_EQ(list->tabs()->tabText(0), "Invoices · 1");
}

// A property that asks for staff sign-in shows its invoices to a signed-in member only; nobody signed in
// meets the notice and nothing is loaded.
TEST_F(InvoiceScreenTest, TheListWaitsForAStaffSignInWhereThePropertyAsksForOne) {
    struct Case {
        bool required;
        bool signedIn;
        bool shutOut;
    };
    // Only a required sign-in with nobody signed in shuts the list out; if none is required, it
    // does not matter that nobody is signed in.
    for (const Case c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "sign-in required " << c.required << ", signed in " << c.signedIn);
        QJsonObject config = fixtures::userConfig(100);
        config.insert("require_staff_signin", c.required);
        config.insert("staff_signed_in", c.signedIn);
        backend.on("GET", "/api/user/", ScriptedReply::json(200, config));
        // The session has to hold the new settings before the list is opened, as the list decides
        // from them whether to load.
        ASSERT_TRUE(await(session->getUserInfo()));
        backend.on("GET", "/api/invoice/", ScriptedReply::json(200, QJsonArray{invoiceJson(4)}));
        backend.on("GET", "/api/invoice/advance/", ScriptedReply::json(200, QJsonArray{}));
        backend.on("GET", "/api/invoice/security-deposit/", ScriptedReply::json(200, QJsonArray{}));
        // Requests of earlier passes stay recorded, so the check compares with the count before
        // opening instead of with zero.
        const qsizetype loads = sent("GET", "/api/invoice/").size();
        auto* list = open<InvoiceList>([] { return new InvoiceList; });
        if (c.shutOut) {
            auto* notice = list->findChild<QWidget*>("invoice_sign_in_notice");
            ASSERT_NE(notice, nullptr);
            EXPECT_TRUE(notice->isVisible());
            EXPECT_TRUE(texts(list).contains(AppLocalizations::current().invoiceSignInToView()));
            // The tabs are not even built for someone shut out, so callers of tabs() have to
            // expect null here.
            EXPECT_EQ(list->tabs(), nullptr);
            EXPECT_EQ(sent("GET", "/api/invoice/").size(), loads) << "nothing is loaded for nobody";
        } else {
            ASSERT_TRUE(waitUntil([&] { return list->shownInvoices().size() == 1; }));
            EXPECT_EQ(list->findChild<QWidget*>("invoice_sign_in_notice"), nullptr);
        }
    }
}

TEST_F(InvoiceScreenTest, TheListDropsAnswersOfASupersededRange) {
    // The two answers are used in order: the first request gets the slow one with one invoice, the
    // second the quick one with two. The older answer therefore arrives last.
    backend.onOnce("GET", "/api/invoice/", ScriptedReply::json(200, QJsonArray{invoiceJson(1)}).delayed(300));
    backend.onOnce("GET", "/api/invoice/",
                   ScriptedReply::json(200, QJsonArray{invoiceJson(2), invoiceJson(3)}));
    backend.on("GET", "/api/invoice/advance/", ScriptedReply::json(200, QJsonArray{}));
    backend.on("GET", "/api/invoice/security-deposit/", ScriptedReply::json(200, QJsonArray{}));
    auto* list = open<InvoiceList>([] { return new InvoiceList; });
    // Asks for another range while the first load is still open, which makes that load outdated.
    list->fetchInvoices({QDate(2025, 3, 1), QDate(2025, 3, 2)});
    ASSERT_TRUE(waitUntil([&] { return sent("GET", "/api/invoice/").size() == 2; }));
    // The late answer has to be in before the check, or the test would pass without ever meeting
    // it. Were it accepted, the list would show one invoice instead of two.
    ASSERT_TRUE(screenAtRest()) << "the late answer in";
    EXPECT_EQ(list->shownInvoices().size(), 2);
}

TEST_F(InvoiceScreenTest, AFailedListLoadOffersRefresh) {
    // Only the invoices fail; advances and deposits load normally. That one failure has to be
    // enough to offer Refresh.
    backend.onOnce("GET", "/api/invoice/", ScriptedReply::json(500, QJsonObject{}));
    backend.on("GET", "/api/invoice/advance/", ScriptedReply::json(200, QJsonArray{}));
    backend.on("GET", "/api/invoice/security-deposit/", ScriptedReply::json(200, QJsonArray{}));
    auto* list = open<InvoiceList>([] { return new InvoiceList; });
    ASSERT_TRUE(waitUntil([&] { return refreshOf(list) != nullptr; }));
    backend.onOnce("GET", "/api/invoice/", ScriptedReply::json(200, QJsonArray{invoiceJson(4)}));
    QTest::mouseClick(refreshOf(list), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return list->shownInvoices().size() == 1; }));
}

}  // namespace
