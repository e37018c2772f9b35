/*
 * Opens the dialogs of the app menu over a plain window and works them by mouse and keyboard, with
 * a scripted backend and a recording URL opener in place of the outside world. The tests share one
 * pattern: start a show function, keep its task, find the dialog by name or type, act until it
 * closes, then await the task. Results are read from the router, the recorded URLs, the session
 * and QSettings. The language tests build on the same fixture and reopen their dialog to see what
 * was remembered.
 */
#include "features/app_menu/ui/menu_dialogs.h"
#include "../folios/session_backend_test.h"
#include "build_settings.h"
#include "core/clock.h"
#include "l10n/language_choice.h"
#include "router/ui/app_router.h"
#include "session/ui/language_selector.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/list_tile_arrowed.h"
#include "shared/ui/need_help_whatsapp.h"
#include "shared/ui/qr_dialog.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/url_launcher.h"

#include <QAbstractButton>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QMessageBox>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

namespace {

// Asks for the current texts on each call, so expectations follow the locale that is set at that
// moment.
const AppLocalizations& texts() {
    return AppLocalizations::current();
}

// A missing parent or label gives a readable marker instead of a crash: looking for
// "qr_dialog_title" in vain returns "<no qr_dialog_title>", which then shows up in the failed
// comparison.
QString labelText(const QWidget* within, const QString& name) {
    const auto* label = within ? within->findChild<QLabel*>(name) : nullptr;
    return label ? label->text() : QStringLiteral("<no %1>").arg(name);
}

// Stands in for a page whose content does not matter; the tests read only the router's location.
RouteDef blankRoute(const QString& path) {
    RouteDef def;
    def.path = path;
    def.shell = QStringLiteral("main");
    def.builder = [](const RouteContext&) { return new QWidget; };
    return def;
}

// Owns the router, the parent window and the opener's record. Dialogs are children of the window,
// which is how dialog() finds them.
class MenuDialogsTest : public SessionBackendTest {
protected:
    // The second path has a placeholder, so "/change-org/12" matches it. The shell name must agree
    // with the one in blankRoute().
    MenuDialogsTest()
        : router({{QStringLiteral("main"), QString(), {}}},
                 {blankRoute(QStringLiteral("/")), blankRoute(QStringLiteral("/change-org/:id"))}) {}

    void SetUp() override {
        SessionBackendTest::SetUp();
        AppRouter::setInstance(&router);
        // Records each address even when it reports failure, so a test can check both what was
        // tried and how the dialog reacts. The answer is read at call time, so changing urlOpens
        // takes effect at once.
        setUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return urlOpens;
        });
        window.resize(1000, 700);
        window.show();
    }
    void TearDown() override {
        // The opener holds a pointer to this fixture and the router is one of its members, so both
        // global hooks are cleared before the fixture goes away.
        setUrlOpener({});
        AppRouter::setInstance(nullptr);
        SessionBackendTest::TearDown();
    }

    // Loads the configuration again with some keys replaced, and the essentials with the given dishes.
    void reload(const QJsonObject& changes, QJsonArray dishes = {}) {
        // Starts from the untouched fixture each time, so changes from an earlier call do not pile
        // up. Inserting replaces a key that exists and adds one that does not.
        QJsonObject config = fixtures::userConfig(100);
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            config.insert(it.key(), it.value());
        }
        // Both replies are set before getUserInfo(), so that one reload brings in the
        // configuration and the dishes together.
        backend.on("GET", "/api/user/", ScriptedReply::json(200, config));
        backend.on("GET", "/api/user/essentials/",
                   ScriptedReply::json(
                       200, fixtures::essentials({fixtures::room(12)}, {fixtures::roomType(1)}, dishes)));
        // A failed assertion leaves only this function; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(await(session->getUserInfo()));
    }

    // The top-most visible dialog of the window with the given name.
    template <typename T = QDialog>
    T* dialog(const QString& name = {}) {
        // Later matches overwrite earlier ones, so the last visible child wins: with an
        // explanation open over the links dialog, a search without a name gives the explanation.
        // If nothing turns up before the wait ends, the result is null.
        T* found = nullptr;
        waitUntil([&] {
            for (T* candidate : window.findChildren<T*>()) {
                if (candidate->isVisible() && (name.isEmpty() || candidate->objectName() == name)) {
                    found = candidate;
                }
            }
            return found != nullptr;
        });
        return found;
    }

    // Titles come in the order of the child widgets, so comparing the list checks the order of the
    // tiles too.
    static QStringList tileTitles(QWidget* within) {
        QStringList titles;
        for (ListTileArrowed* tile : within->findChildren<ListTileArrowed*>()) {
            titles.append(labelText(tile, "list_tile_title"));
        }
        return titles;
    }

    // Without the final slash, a path such as "/menu/lakeside-inn/" can be appended directly.
    QString origin() const { return backend.baseUrl().toString(QUrl::StripTrailingSlash); }

    // Declared before the window and therefore destroyed after it, so the router outlives the
    // widgets.
    AppRouter router;
    QWidget window;
    QList<QUrl> opened;
    // The result the opener reports; false imitates a system that cannot open the link.
    bool urlOpens = true;
};

// The number at the end of a pill's object name is the same one that appears in the address of the
// switch page.
TEST_F(MenuDialogsTest, SwitchOrgShowsThePropertiesInOrderAndATapGoesToTheirSwitchPage) {
    // The task stays unfinished while the dialog is open. It is kept in a variable so that the
    // test can act in between and await the end afterwards.
    QCoro::Task<> shown = showSwitchOrgDialog(&window);
    QDialog* switchOrg = dialog("switch_org_dialog");
    ASSERT_TRUE(switchOrg);
    QStringList names;
    QLabel* hillside = nullptr;
    for (QLabel* label : switchOrg->findChildren<QLabel*>()) {
        if (label->objectName().startsWith("switch_org_pill_")) {
            names.append(label->text());
            if (label->objectName() == "switch_org_pill_12") {
                hillside = label;
            }
        }
    }
    EXPECT_EQ(names, (QStringList{"Lakeside Inn", "Hillside Lodge"}));
    EXPECT_EQ(labelText(switchOrg, "menu_dialog_title"), texts().drawerSwitchOrgTitle());
    ASSERT_TRUE(hillside);
    // The click goes to the widget around the label, since that is the part expected to react.
    QTest::mouseClick(hillside->parentWidget(), Qt::LeftButton);
    // Awaiting first makes sure the dialog has finished before the location is read.
    await(std::move(shown));
    EXPECT_EQ(router.currentLocation().path, "/change-org/12");
}

TEST_F(MenuDialogsTest, SwitchOrgWithoutOtherPropertiesShowsOnlyThePitch) {
    // An empty "super_admin" list leaves the user with no other property to switch to.
    reload({{"super_admin", QJsonArray()}});
    // The content is built directly, without its dialog, so there is no task to await and nothing
    // to close.
    SwitchOrgDialogContent content(&window);
    ASSERT_TRUE(content.findChild<QLabel*>("switch_org_pitch"));
    EXPECT_EQ(labelText(&content, "switch_org_pitch"), texts().drawerSwitchOrgPitch());
    for (QLabel* label : content.findChildren<QLabel*>()) {
        EXPECT_FALSE(label->objectName().startsWith("switch_org_pill_"));
    }
}

// Runs each tile through both outcomes. Whether a case expects a code or an explanation is decided
// by its text: empty means a code.
TEST_F(MenuDialogsTest, PublicLinksOpenTheQrCodeOrTheExplanation) {
    struct Case {
        const char* name;
        QJsonObject config;
        QJsonArray dishes;
        const char* tile;
        QString title;
        QString text;         // an explanation instead of a code
        QString addressPath;  // the code's address after the origin
    };
    const QJsonObject menuAndEngine{{"org_menu_url", "/menu/lakeside-inn/"},
                                    {"org_booking_engine_url", "/book/lakeside-inn/"}};
    // The online menu needs dishes besides its address: the same configuration leads to an
    // explanation without dishes and to a code with one. The booking engine depends on its address
    // alone, and its case with a code has no dishes.
    const QList<Case> cases = {
        {"no booking page",
         {{"org_booking_engine_url", ""}},
         {},
         "public_links_booking_engine",
         texts().drawerBookingEngine(),
         texts().drawerBookingEngineInfo(),
         {}},
        {"booking page",
         menuAndEngine,
         {},
         "public_links_booking_engine",
         texts().drawerBookingEngine(),
         {},
         "/book/lakeside-inn/"},
        {"menu without dishes",
         menuAndEngine,
         {},
         "public_links_online_menu",
         texts().drawerQrMenuTitle(),
         texts().drawerNoDishes(),
         {}},
        {"menu with dishes",
         menuAndEngine,
         {fixtures::menuItem(3)},
         "public_links_online_menu",
         texts().drawerRestaurantMenuTitle(),
         {},
         "/menu/lakeside-inn/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reload(c.config, c.dishes);
        QCoro::Task<> shown = showPublicLinksDialog(&window);
        QDialog* links = dialog("public_links_dialog");
        ASSERT_TRUE(links);
        EXPECT_EQ(labelText(links, "menu_dialog_title"), texts().drawerOnlineServices());
        // Return on the focused tile covers the keyboard path; the tile must open its dialog
        // without a mouse.
        links->findChild<QWidget*>(c.tile)->setFocus();
        QTest::keyClick(links->findChild<QWidget*>(c.tile), Qt::Key_Return);
        if (c.text.isEmpty()) {
            auto* qr = dialog<QrDialog>();
            ASSERT_TRUE(qr);
            // The configuration holds only a path, while the code must carry a full address, so
            // the backend's origin comes first.
            EXPECT_EQ(qr->data(), origin() + c.addressPath);
            EXPECT_EQ(labelText(qr, "qr_dialog_title"), c.title);
            qr->reject();
        } else {
            QDialog* info = nullptr;
            // Until the explanation appears, a search without a name still finds the links dialog,
            // so the wait goes on until the result differs.
            waitUntil([&] {
                info = dialog();
                return info != links;
            });
            ASSERT_NE(info, links);
            EXPECT_EQ(labelText(info, "menu_dialog_title"), c.title);
            EXPECT_EQ(labelText(info, "menu_dialog_text"), c.text);
            // Also counts hidden dialogs, so a code that was created but not shown would fail
            // here.
            EXPECT_EQ(window.findChildren<QrDialog*>().size(), 0);
            info->reject();
        }
        // The inner dialog has to be gone before the outer one is closed; otherwise the close
        // click could come while the tile's action is still running.
        ASSERT_TRUE(waitUntil([&] { return dialog() == links; }));
        links->findChild<QToolButton*>("menu_dialog_close")->click();
        await(std::move(shown));
    }
}

// Tries the same opener first with failure and then with success. Only the first ticket is
// clicked, as an example for the rest.
TEST_F(MenuDialogsTest, SupportListsTheTicketsThenTheChatAndReportsAMailAppThatDoesNotOpen) {
    QCoro::Task<> shown = showCustomerSupportDialog(&window);
    QDialog* support = dialog("customer_support_dialog");
    ASSERT_TRUE(support);
    EXPECT_EQ(labelText(support, "menu_dialog_title"), texts().drawerContactSupport());
    QStringList expected;
    // The labels are taken from the session, so the test fixes their order and number but not
    // their wording. The chat tile has to come last.
    for (const CustomerSupportTicket& ticket : session->supportTickets()) {
        expected.append(ticket.label);
    }
    ASSERT_EQ(expected.size(), 3);
    expected.append(texts().drawerChatOnWhatsApp());
    EXPECT_EQ(tileTitles(support), expected);

    urlOpens = false;
    const CustomerSupportTicket first = session->supportTickets().first();
    QTest::mouseClick(support->findChild<QWidget*>("support_ticket_" + first.key), Qt::LeftButton);
    // The messenger is looked up from the dialog, so the message is expected there and not merely
    // somewhere in the window.
    SnackBarMessenger* messenger = SnackBarMessenger::of(support);
    ASSERT_TRUE(waitUntil([&] { return messenger->current() != nullptr; }));
    EXPECT_EQ(
        messenger->current()->findChild<QLabel*>("snack_bar_text")->text(),
        "Error opening support request. Is your email application configured correctly? Alternatively you "
        "can send an email to " +
            QString::fromUtf8(dovrel::build::supportEmail));
    // The failed attempt is recorded as well, so the chat below makes it two.
    ASSERT_EQ(opened.size(), 1);
    // Compared in encoded form, because a readable form of the URL could hide differences in the
    // escaping of subject or body.
    EXPECT_EQ(opened.first().toEncoded(), first.mailtoLink().toUtf8());

    urlOpens = true;
    QTest::mouseClick(support->findChild<QWidget*>("support_chat_whatsapp"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.last(), NeedHelpWhatsapp::supportChatUrl());
    // Opening a link leaves the dialog open, so it takes Escape to let the task finish.
    QTest::keyClick(support, Qt::Key_Escape);
    await(std::move(shown));
}

// The panel is built directly, while the about box goes through its show function and has to be
// closed.
TEST_F(MenuDialogsTest, AccountPanelAndAboutBoxShowTheUserAndTheRunningVersion) {
    AccountPanel panel(Qt::white, &window);
    EXPECT_EQ(labelText(&panel, "account_panel_email"), session->userConfig()->email);

    QCoro::Task<> shown = showAboutBox(&window);
    auto* about = dialog<QMessageBox>("about_box");
    ASSERT_TRUE(about);
    // Stops here if the session knows no version, since the next lines read the value through the
    // optional.
    ASSERT_TRUE(session->appVersion());
    EXPECT_TRUE(about->text().contains(">Dovrel<")) << about->text().toStdString();
    EXPECT_TRUE(about->text().contains(session->appVersion()->toString()));
    // The year comes from the application's clock and not from the system date, so the expectation
    // holds when the clock is set for tests.
    EXPECT_EQ(about->informativeText(), QStringLiteral("\u00A9 %1 %2")
                                            .arg(Clock::instance().now().date().year())
                                            .arg(QString::fromUtf8(dovrel::build::makerName)));
    about->findChild<QAbstractButton*>("about_box_close")->click();
    await(std::move(shown));
}

// Adds the steps for opening the language dialog and picking a row; a test awaits the task after
// each round before it opens the next.
class LanguageDialogTest : public MenuDialogsTest {
protected:
    // Opens the dialog and returns the codes of the marked rows.
    QStringList open(QCoro::Task<>& shown) {
        // The task is handed back through the caller's variable, since it must live on after this
        // function while the dialog is open.
        shown = showLanguageDialog(&window);
        language = dialog<LanguageDialog>();
        QStringList marked;
        if (!language) {
            ADD_FAILURE() << "no language dialog";
            return marked;
        }
        // Collects all the marked rows and not just the first, so a dialog with none or with two
        // marks fails the comparison. The choice without a code is the system language, whose row
        // is named "language_system".
        for (const LanguageDialog::Choice& choice : LanguageDialog::choices()) {
            const QString code = choice.code.value_or("system");
            if (language->findChild<QAbstractButton*>("language_" + code)->isChecked()) {
                marked.append(code);
            }
        }
        return marked;
    }
    void choose(const QString& code) {
        QTest::mouseClick(language->findChild<QAbstractButton*>("language_" + code), Qt::LeftButton);
    }

    // Set by open() and to be used only until that dialog closes; the next open() replaces it.
    LanguageDialog* language = nullptr;
};

// Goes through four rounds that change, repeat, dismiss and reset the choice, then opens once more
// to read the mark.
TEST_F(LanguageDialogTest, ChoosingALanguageStoresItClosesAndIsMarkedNextTime) {
    QCoro::Task<> shown;
    EXPECT_EQ(open(shown), QStringList{"system"});
    EXPECT_EQ(labelText(language, "language_dialog_title"), texts().settingsLanguage());
    choose("de");
    await(std::move(shown));
    EXPECT_EQ(QSettings().value("app_locale").toString(), "de");
    EXPECT_EQ(session->locale(), std::optional<QString>("de"));

    EXPECT_EQ(open(shown), QStringList{"de"});
    // Picking the row that is already marked must still close the dialog, or the await below would
    // not finish.
    choose("de");
    await(std::move(shown));
    EXPECT_EQ(QSettings().value("app_locale").toString(), "de");

    EXPECT_EQ(open(shown), QStringList{"de"});
    // Closing without a choice keeps the stored language.
    language->findChild<QAbstractButton*>("language_dialog_close")->click();
    await(std::move(shown));
    EXPECT_EQ(QSettings().value("app_locale").toString(), "de");

    EXPECT_EQ(open(shown), QStringList{"de"});
    choose("system");
    await(std::move(shown));
    // Choosing the system language removes the key instead of storing "system", and the session
    // then reports no locale of its own.
    EXPECT_FALSE(QSettings().contains("app_locale"));
    EXPECT_EQ(session->locale(), std::nullopt);
    EXPECT_EQ(open(shown), QStringList{"system"});
    QTest::keyClick(language, Qt::Key_Escape);
    await(std::move(shown));
}

// Builds the dialog once per supported app language and expects identical rows each time:
// languages are named in themselves, and "System" stays as it is.
TEST_F(LanguageDialogTest, RowsKeepTheirOrderAndLabelsInEveryLanguageAndTheContentStaysSmall) {
    // The two lists belong together by position, so a new language needs an entry at the same
    // place in both.
    const QStringList codes{"system", "en", "es", "fr", "de", "pt", "ms", "th", "ja"};
    const QStringList labels{"System",    "English",       "Español", "Français", "Deutsch",
                             "Português", "Bahasa Melayu", "ไทย",     "日本語"};
    // A low window puts the height limit to the test: of its 300 pixels the scroll area may take
    // at most 180.
    window.resize(1000, 300);
    for (const QString& appLanguage : l10n::supportedLanguageCodes()) {
        SCOPED_TRACE(appLanguage.toStdString());
        // Set before the dialog is built, so that its texts are created in this language.
        AppLocalizations::setCurrentLocale(appLanguage);
        LanguageDialog dialog(&window);
        QStringList shown;
        for (QAbstractButton* row : dialog.findChildren<QAbstractButton*>()) {
            // The title, the scroll area and the close button share the prefix with the rows. The
            // search for buttons leaves out the first two, and the close button is excluded by
            // name.
            if (row->objectName().startsWith("language_") && row->objectName() != "language_dialog_close") {
                // Nine is the length of "language_", so the row "language_de" is recorded as
                // "de=Deutsch".
                shown.append(row->objectName().mid(9) + "=" + row->text());
            }
        }
        QStringList expected;
        for (qsizetype i = 0; i < codes.size(); ++i) {
            expected.append(codes[i] + "=" + labels[i]);
        }
        EXPECT_EQ(shown, expected);
        auto* scroll = dialog.findChild<QScrollArea*>("language_dialog_scroll");
        EXPECT_LE(scroll->width(), LanguageDialog::kContentWidth);
        EXPECT_LE(scroll->maximumHeight(), 180);
    }
}

}  // namespace
