/*
 * Drives the app's window against a scripted backend and checks what a desktop user meets: login
 * by keyboard, text that fits in German and Thai, the side menu's rows and scrolling, the place of
 * snack bars, dimming behind dialogs. A test prepares the token store, the backend replies and the
 * settings first and opens the window afterwards, then waits for a location or widget, settles,
 * and measures or saves a screenshot. The fixture's window, router, store and backend are shared
 * by the steps of a test, so a test that opens several windows resets them in between. The last
 * test needs no window and computes colour contrast from the theme alone.
 */
#include "../session/session_fixtures.h"
#include "app/app_drawer.h"
#include "app/theme.h"
#include "app_localizations.h"
#include "app_window_test.h"
#include "features/app_menu/ui/menu_dialogs.h"
#include "features/authentication/ui/email_login_code_confirm_form.h"
#include "features/authentication/ui/email_login_screen.h"
#include "screenshots.h"
#include "session/ui/language_selector.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/desktop_conventions.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/window_width.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Handed out in the reply to the code request. The handler in scriptLogin() still refuses
// /api/user/ with it; finalToken is the one it lets through.
const QString pendingToken = QStringLiteral("tok-desk-pending-3a");
const QString finalToken = QStringLiteral("tok-desk-final-8f");

QJsonObject withToken(const QString& token) {
    return QJsonObject{{QStringLiteral("meta"), QJsonObject{{QStringLiteral("session_token"), token}}}};
}

// The labels that cannot show all their text: a wrapping label lower than its text needs at its width, any
// other one smaller than its size hint.
QStringList clippedLabels(QWidget* root) {
    // An empty result means that everything fits. Each entry gives the name, the start of the
    // text, the actual size and the needed size, so a failure can be traced to its label.
    QStringList clipped;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        // isVisibleTo() asks whether the label would show if root did, so it does not depend on
        // root itself being on screen. A label without width is skipped because no height for that
        // width can be judged.
        if (!label->isVisibleTo(root) || label->text().isEmpty() || label->width() <= 0) {
            continue;
        }
        // A wrapping label's needed height depends on its width: if the text takes 48 pixels at
        // the label's width and the label is 32 high, its last lines are cut off.
        const bool tooLow = label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                                              : label->height() < label->sizeHint().height();
        // A wrapping label may be narrower than its size hint, since its text flows onto more
        // lines; only the height can convict it.
        const bool tooNarrow = !label->wordWrap() && label->width() < label->sizeHint().width();
        if (tooLow || tooNarrow) {
            clipped.append(QStringLiteral("%1 \"%2\" %3x%4, needs %5x%6")
                               .arg(label->objectName(), label->text().left(40))
                               .arg(label->width())
                               .arg(label->height())
                               .arg(label->sizeHint().width())
                               .arg(label->wordWrap() ? label->heightForWidth(label->width())
                                                      : label->sizeHint().height()));
        }
    }
    return clipped;
}

// Returns the first visible dialog, or null when none is open, which the tests also use as the
// sign that a dialog has closed. The order of top-level widgets is not fixed, so keep one dialog
// open at a time.
QDialog* shownDialog() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

// Before a screen is looked at: its requests answered, its animations ended, its layouts done.
void settle() {
    // EXPECT records a screen that never came to rest but lets the test go on, so later failures
    // may only be a consequence of this one.
    EXPECT_TRUE(screenAtRest());
}

class DesktopPolishTest : public AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        // Applied before a test opens its window, so that its widgets are created under the app's
        // theme.
        Theme::apply(*qApp);
    }
    void TearDown() override {
        // A failed assertion can leave a dialog open. deleteLater() only queues the deletion for
        // the event loop, hence the settle() before the base class tears down.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(top)) {
                top->deleteLater();
            }
        }
        settle();
        AppWindowTest::TearDown();
    }

    void scriptLogin() {
        fixtures::signedIn(backend);
        // The user request is refused with 401 until it carries finalToken, so the app starts on
        // the login page. Other requests get std::nullopt, meaning that the handler has no answer
        // of its own for them.
        backend.setHandler([](const RecordedRequest& request) -> std::optional<ScriptedReply> {
            if (request.path == QLatin1String("/api/user/") &&
                request.header("X-Session-Token") != finalToken) {
                return ScriptedReply::json(401,
                                           QJsonObject{{QStringLiteral("detail"), QStringLiteral("No")}});
            }
            return std::nullopt;
        });
        // The 401 here is the expected course, not a failure: its body carries the pending token,
        // and the tests then wait for the code page.
        backend.on(QStringLiteral("POST"), QStringLiteral("/authentication/app/v1/auth/code/request"),
                   ScriptedReply::json(401, withToken(pendingToken)));
    }

    // Token, replies and locale must be in place before open(). An ASSERT that fails in here
    // returns from this helper only; the calling test carries on.
    void openSignedIn(int width, const QString& locale = QString(), const QJsonArray& checklist = {}) {
        store.set(finalToken);
        fixtures::signedIn(backend);
        backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/checklist/"),
                   ScriptedReply::json(200, checklist));
        if (!locale.isEmpty()) {
            QSettings().setValue(QStringLiteral("app_locale"), locale);
        }
        open(width);
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/room/bookings"); }));
        settle();
    }

    QWidget* focused() const { return QApplication::focusWidget(); }

    // The shown widget of that name: a page that was left may linger hidden until it is deleted.
    template <typename T>
    T* shown(const QString& name) const {
        // Several pages can hold a widget of the same name, so the first match is not enough; each
        // one is tested for visibility.
        for (T* widget : window->findChildren<T*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }

    // An empty name when nothing has the focus, so that a comparison fails cleanly instead of
    // reading through a null pointer.
    QString focusedName() const { return focused() ? focused()->objectName() : QString(); }

    // Looked up afresh on each call, so a caller does not hold on to a menu that was replaced.
    RootAppMenu* menu() const { return window->findChild<RootAppMenu*>(); }
};

}  // namespace

TEST_F(DesktopPolishTest, LoginByKeyboardOnly) {
    scriptLogin();
    open();
    // Qt gives keyboard focus only within the active window; without this the hasFocus() waits
    // could not succeed.
    QApplication::setActiveWindow(window.get());
    QLineEdit* email = nullptr;
    // The field must have taken the focus by itself: nothing has been clicked, and a keyboard user
    // could not start typing otherwise.
    ASSERT_TRUE(waitUntil([&] {
        email = find<QLineEdit>(QStringLiteral("login_email_input"));
        return email && email->isVisible() && email->hasFocus();
    }));
    QTest::keyClicks(email, QStringLiteral("frontdesk@lakeside-inn.example"));
    QTest::keyClick(email, Qt::Key_Tab);
    ASSERT_EQ(focusedName(), QStringLiteral("login_submit"));
    QTest::keyClick(focused(), Qt::Key_Return);
    // Return on the focused button must send the request, and send it once.
    ASSERT_TRUE(waitUntil([&] {
        return backend.count(QStringLiteral("POST"),
                             QStringLiteral("/authentication/app/v1/auth/code/request")) == 1;
    }));

    QLineEdit* code = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        code = shown<QLineEdit>(QStringLiteral("login_otp_input"));
        return code && code->isVisible() && code->hasFocus();
    }));
    saveShot(*window, QStringLiteral("keyboard_code_page"));
    QTest::keyClicks(code, QStringLiteral("123456"));
    QTest::keyClick(code, Qt::Key_Tab);
    ASSERT_EQ(focusedName(), QStringLiteral("login_otp_back"));
    QTest::keyClick(focused(), Qt::Key_Return);
    // The left page may be deleted already or merely hidden; both count as gone. The email field
    // is still the one found at the start, as the login page stays alive under the pushed page.
    ASSERT_TRUE(waitUntil([&] {
        auto* page = find<EmailLoginCodeConfirmForm>(QString());
        return (!page || !page->isVisible()) && email->isVisible();
    }));

    // Escape leaves a pushed page the same way.
    QTest::keyClick(email, Qt::Key_Return);
    // This time Return was pressed in the email field itself, which must submit the address still
    // standing there.
    ASSERT_TRUE(waitUntil([&] {
        code = shown<QLineEdit>(QStringLiteral("login_otp_input"));
        return code && code->isVisible() && code->hasFocus();
    }));
    QTest::keyClick(code, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return email->isVisible(); }));

    // Escape closes a dialog, and so does the platform's Close shortcut.
    for (const QKeySequence& close : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close)}) {
        // The task is kept in a variable until the end of the loop body, by which time the dialog
        // has been closed.
        auto running = showAboutBox(window.get());
        QDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = shownDialog()) != nullptr; }));
        // The dialog must be the active window, or a shortcut sent to it might not be matched.
        QApplication::setActiveWindow(dialog);
        QTest::keySequence(dialog, close);
        EXPECT_TRUE(waitUntil([&] { return shownDialog() == nullptr; })) << close.toString().toStdString();
    }
}

TEST_F(DesktopPolishTest, ScreensShowTheirWholeTextInGermanAndThai) {
    // Four rounds, two languages at two widths. Each round opens three windows in turn: refused,
    // signed out and signed in.
    for (const QString& locale : {QStringLiteral("de"), QStringLiteral("th")}) {
        for (const int width : {1400, 700}) {
            // Gives for example "_de_1400", so that no round overwrites the screenshots of
            // another.
            const QString suffix = QStringLiteral("_%1_%2").arg(locale).arg(width);
            const std::string where = suffix.toStdString();
            QSettings().setValue(QStringLiteral("app_locale"), locale);

            // The error screen of a refused configuration.
            store.set(finalToken);
            fixtures::signedIn(backend);
            // A 403 on the user request, despite a stored token, is what leads to the error
            // screen.
            backend.on(QStringLiteral("GET"), QStringLiteral("/api/user/"),
                       ScriptedReply::json(403, QJsonObject{}));
            open(width);
            ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/ua/error"); })) << where;
            settle();
            saveShot(*window, QStringLiteral("error_screen") + suffix);
            EXPECT_EQ(clippedLabels(window.get()), QStringList()) << "error screen" << where;
            // The window is destroyed before the router, and both before the next open(), so that
            // the next part starts from fresh ones.
            window.reset();
            router.reset();

            // The login pages.
            store.set(std::nullopt);
            backend.setHandler({});
            scriptLogin();
            open(width);
            QLineEdit* email = nullptr;
            ASSERT_TRUE(waitUntil([&] {
                return (email = find<QLineEdit>(QStringLiteral("login_email_input"))) && email->isVisible();
            }));
            settle();
            saveShot(*window, QStringLiteral("login") + suffix);
            EXPECT_EQ(clippedLabels(window.get()), QStringList()) << "login" << where;
            email->setText(QStringLiteral("a@b.example"));
            QTest::mouseClick(find<QAbstractButton>(QStringLiteral("login_submit")), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] {
                auto* code = shown<QLineEdit>(QStringLiteral("login_otp_input"));
                return code && code->isVisible();
            }));
            settle();
            saveShot(*window, QStringLiteral("login_code") + suffix);
            EXPECT_EQ(clippedLabels(window.get()), QStringList()) << "code page" << where;
            window.reset();
            router.reset();
            // Drops the login's refusal so that it does not reach into the signed-in part.
            backend.setHandler({});

            // The side menu and each of its dialogs.
            openSignedIn(width, locale);
            // Below this width the menu is not on screen at first and must be opened from the app
            // bar; otherwise its labels would not be checked.
            if (width < kWideWindowWidth) {
                auto* leading = find<QAbstractButton>(QStringLiteral("app_bar_leading"));
                ASSERT_TRUE(leading);
                QTest::mouseClick(leading, Qt::LeftButton);
                settle();
            }
            saveShot(*window, QStringLiteral("side_menu") + suffix);
            EXPECT_EQ(clippedLabels(window.get()), QStringList()) << "side menu" << where;
            const QList<std::pair<QString, std::function<QCoro::Task<>(QWidget*)>>> dialogs{
                {QStringLiteral("language"), showLanguageDialog},
                {QStringLiteral("support"), showCustomerSupportDialog},
                {QStringLiteral("public_links"), showPublicLinksDialog},
                {QStringLiteral("about"), showAboutBox},
            };
            for (const auto& [name, show] : dialogs) {
                auto running = show(window.get());
                QDialog* dialog = nullptr;
                ASSERT_TRUE(waitUntil([&] { return (dialog = shownDialog()) != nullptr; }))
                    << name.toStdString();
                settle();
                saveShot(*dialog, QStringLiteral("dialog_") + name + suffix);
                EXPECT_EQ(clippedLabels(dialog), QStringList()) << name.toStdString() << where;
                dialog->reject();
                // Without this wait the next round's shownDialog() could return the dialog that is
                // just closing.
                ASSERT_TRUE(waitUntil([&] { return shownDialog() == nullptr; }));
            }
            window.reset();
            router.reset();
            backend.setHandler({});
        }
    }
}

TEST_F(DesktopPolishTest, SideMenuRowsKeepTheirHeightAndTheMenuScrolls) {
    // A property half-way through its setup: the checklist tile stands above the sections.
    QJsonArray checklist;
    // size() is read while each entry is built, before it is appended: it is 0 and 1 for "rooms"
    // and "reservation", which are done, and 2 to 4 for the other three, which are not.
    for (const char* key : {"rooms", "reservation", "checkin", "checkout", "invoice"}) {
        checklist.append(QJsonObject{{QStringLiteral("key"), QString::fromLatin1(key)},
                                     {QStringLiteral("done"), checklist.size() < 2},
                                     {QStringLiteral("current"), 0},
                                     {QStringLiteral("target"), 0}});
    }
    // The user opened the checklist: its steps stand above the sections too.
    QSettings().setValue(RootAppMenu::gettingStartedSetByUserKey, true);
    openSignedIn(1400, QString(), checklist);
    ASSERT_TRUE(waitUntil([&] { return find<QWidget>(QStringLiteral("getting_started_tile")) != nullptr; }));
    settle();
    RootAppMenu* side = menu();
    ASSERT_TRUE(side);
    saveShot(*window, QStringLiteral("side_menu_rows_1400x900"));
    // When space runs short a layout may squeeze rows below their size hint instead of letting the
    // menu scroll. Rows scrolled out of view are checked too, since isVisible() stays true for
    // them.
    const auto expectFullRows = [&](const char* when) {
        int rows = 0;
        for (QWidget* entry : side->findChildren<QWidget*>()) {
            const QString name = entry->objectName();
            if (!entry->isVisible() || !(name.startsWith(QStringLiteral("menu_entry:")) ||
                                         name.startsWith(QStringLiteral("menu_section:")))) {
                continue;
            }
            ++rows;
            EXPECT_EQ(entry->height(), entry->sizeHint().height()) << name.toStdString() << " " << when;
        }
        // Guards against passing on nothing: if the object names changed, no row would match and
        // the height check would never run.
        EXPECT_GT(rows, 10) << when;
    };
    expectFullRows("at first");
    // Folding a section and opening it again runs the animations through to their end.
    const QString operations = side->sections().first().id;
    // Two toggles bring the section back to its first state. Each must settle, as a row measured
    // in mid-animation would not have its full height.
    for (int i = 0; i < 2; ++i) {
        side->toggleSection(operations);
        settle();
    }
    expectFullRows("after folding and opening a section");
    // The maximum is above zero only when the content is taller than the viewport.
    QScrollBar* bar = side->findChild<QScrollArea*>()->verticalScrollBar();
    EXPECT_TRUE(waitUntil([&] { return bar->maximum() > 0; }))
        << "the menu is taller than the window and scrolls";

    // The collapse button has its own row: it covers no section heading.
    auto* collapse = find<QWidget>(QStringLiteral("menu_collapse"));
    ASSERT_TRUE(collapse && collapse->isVisible());
    // Button and headings have different parents, so both are mapped to window coordinates before
    // they are compared.
    const QRect button(collapse->mapTo(window.get(), QPoint(0, 0)), collapse->size());
    for (QWidget* heading : side->findChildren<QWidget*>()) {
        if (heading->objectName().startsWith(QStringLiteral("menu_section:")) && heading->isVisible()) {
            const QRect box(heading->mapTo(window.get(), QPoint(0, 0)), heading->size());
            // Only the part of a heading inside the scroll viewport counts. With a viewport
            // starting at y 60, a heading from 40 to 80 is compared from 60 on; one scrolled out
            // entirely gives an empty rectangle, which intersects nothing.
            QRect visible = box.intersected(
                QRect(side->findChild<QScrollArea*>()->viewport()->mapTo(window.get(), QPoint(0, 0)),
                      side->findChild<QScrollArea*>()->viewport()->size()));
            EXPECT_FALSE(visible.intersects(button)) << heading->objectName().toStdString();
        }
    }

    // A change of language keeps the scroll position.
    bar->setValue(bar->maximum() / 2 + 1);
    const int position = bar->value();
    window->session()->setLocale(QStringLiteral("de"));
    settle();
    // The menu is fetched again on each try, since the change of language may replace it; side and
    // bar are not used after this point.
    ASSERT_TRUE(waitUntil([&] {
        RootAppMenu* now = menu();
        return now && now->findChild<QScrollArea*>()->verticalScrollBar()->value() == position;
    })) << menu()->findChild<QScrollArea*>()->verticalScrollBar()->value()
        << " instead of " << position;

    // Ctrl+F (Find) takes the keyboard to the menu's search box.
    QTest::keySequence(window.get(), QKeySequence::Find);
    settle();
    EXPECT_EQ(focusedName(), QStringLiteral("query_input"));
}

TEST_F(DesktopPolishTest, SnackBarsSitInThePageAreaAndDialogsDimTheWindow) {
    openSignedIn(1400);
    RootAppMenu* side = menu();
    ASSERT_TRUE(side && side->isVisible());
    SnackBarMessenger::of(window.get())->showSnackBar(QStringLiteral("Saved"), MessageType::success);
    settle();
    // Read after settle(), when the bar has reached its final place.
    SnackBar* bar = SnackBarMessenger::of(window.get())->current();
    ASSERT_TRUE(bar);
    const int menuRight = side->mapTo(window.get(), QPoint(side->width(), 0)).x();
    EXPECT_GE(bar->geometry().left(), menuRight);
    // The centre of the page area, not of the window: with a menu ending at 300 in a window 1400
    // wide it is 850, where the window's centre would be 700. The tolerance of 2 absorbs integer
    // rounding.
    const int pageCentre = (menuRight + window->width()) / 2;
    EXPECT_NEAR(bar->geometry().center().x(), pageCentre, 2);
    saveShot(*window, QStringLiteral("snack_bar_beside_menu"));

    auto running = showAboutBox(window.get());
    QDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = shownDialog()) != nullptr; }));
    QWidget* dim = dimLayerOf(window.get());
    ASSERT_TRUE(dim);
    // The layer must cover the whole window, side menu included.
    EXPECT_EQ(dim->geometry(), window->rect());
    // The dialog needs a background of its own to stand out from the window behind it.
    EXPECT_NE(dialog->palette().color(QPalette::Window), window->palette().color(QPalette::Window));
    saveShot(*window, QStringLiteral("dialog_dims_window"));
    dialog->reject();
    // Closing the dialog must also remove the layer, or the window would stay dimmed.
    ASSERT_TRUE(waitUntil([&] { return dimLayerOf(window.get()) == nullptr; }));
}

// Selected entries of lists and menus keep a contrast of at least 4.5:1.
TEST(ThemeContrast, SelectedEntriesAreReadable) {
    // Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted,
    // green most. Black gives 0 and white gives 1.
    const auto luminance = [](const QColor& color) {
        const auto channel = [](double value) {
            return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
               0.0722 * channel(color.blueF());
    };
    // The order of the colours does not matter, as the lighter one always goes on top. Black and
    // white give 1.05 / 0.05 = 21, two equal colours give 1.
    const auto contrast = [&](const QColor& a, const QColor& b) {
        const double x = luminance(a), y = luminance(b);
        return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
    };
    // This test does not use the fixture, so it applies the theme itself, before it reads the
    // palette.
    Theme::apply(*qApp);
    const QPalette palette = QApplication::palette();
    EXPECT_GE(contrast(palette.color(QPalette::Highlight), palette.color(QPalette::HighlightedText)), 4.5);
    EXPECT_GE(contrast(themeColor(ColorRole::primary), themeColor(ColorRole::onPrimary)), 4.5);
}
