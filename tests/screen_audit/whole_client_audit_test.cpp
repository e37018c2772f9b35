#include "app/routes.h"
#include "core/currency.h"
#include "demo_app_test.h"
#include "features/app_menu/ui/menu_dialogs.h"
#include "features/board/ui/room_reservations_grid.h"
#include "features/board/ui/room_reservations_home_container.h"
#include "features/cashier_shift/cashier_shift_service.h"
#include "features/cashier_shift/ui/open_shift_dialog.h"
#include "features/day_list/ui/booking_list_rows.h"
#include "features/feedback/ui/app_feedback_form.h"
#include "features/folios/folio_service.h"
#include "features/staff/ui/staff_prompts.h"
#include "journey_harness.h"
#include "l10n/language_choice.h"
#include "router/ui/app_router.h"
#include "screen_audit.h"
#include "screen_rest.h"
#include "session/ui/language_selector.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/progress_indicators.h"

#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QComboBox>
#include <QDataStream>
#include <QDialog>
#include <QMap>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QTabBar>
#include <QTableView>

#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <iostream>

namespace {

// The window sizes every screen is looked at in: a small laptop, a usual desktop, and a narrow window.
const QList<QSize> kSizes{QSize(1280, 720), QSize(1400, 900), QSize(700, 900)};

// The sizes a language is looked at in: all three in English, German (the longest texts) and Japanese; the
// small laptop and the narrow window in the other languages of the catalogue. DOVREL_AUDIT_FULL looks at
// every size in every language; DOVREL_AUDIT_SIZES names the sizes instead ("1280x720,700x900").
QList<QSize> auditedSizes(const QString& language) {
    const QString named = qEnvironmentVariable("DOVREL_AUDIT_SIZES");
    if (!named.isEmpty()) {
        QList<QSize> sizes;
        for (const QString& item : named.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QStringList parts = item.trimmed().split(QLatin1Char('x'));
            bool widthOk = false;
            bool heightOk = false;
            const QSize size(parts.value(0).toInt(&widthOk), parts.value(1).toInt(&heightOk));
            if (parts.size() == 2 && widthOk && heightOk && size.isValid() && !size.isEmpty()) {
                sizes.append(size);
            }
        }
        if (!sizes.isEmpty()) {
            return sizes;
        }
    }
    const QStringList everySize{QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ja")};
    if (everySize.contains(language) || qEnvironmentVariableIsSet("DOVREL_AUDIT_FULL")) {
        return kSizes;
    }
    return {QSize(1280, 720), QSize(700, 900)};
}

// English, German and Japanese by default; DOVREL_AUDIT_LANGUAGES names others ("all" for every language of
// the catalogue), comma-separated. CI runs each language, or group of them, as a test entry of its own.
QStringList auditedLanguages() {
    const QString wanted = qEnvironmentVariable("DOVREL_AUDIT_LANGUAGES");
    if (wanted.isEmpty()) {
        return {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("ja")};
    }
    if (wanted == QLatin1String("all")) {
        return l10n::supportedLanguageCodes();
    }
    return wanted.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// DOVREL_AUDIT_PROPERTY names the property of the side menu's switch to look at instead of the first one
// ("3": Gulf Pearl Suites, whose dinar has three decimals); empty for the first.
QString auditedProperty() {
    return qEnvironmentVariable("DOVREL_AUDIT_PROPERTY");
}

// Switches to the audited property as the side menu's switch does, through its page; the decimals of the
// currency its amounts are then shown in (an amount drawn with fewer is a finding).
int switchToAuditedProperty(AppRouter& router, const UserConfigInheritedWidget& session,
                            const std::function<QString()>& location) {
    const auto decimals = [&] {
        return session.userConfig() ? currencyDecimalDigits(session.userConfig()->orgCurrency) : 2;
    };
    if (auditedProperty().isEmpty()) {
        return decimals();
    }
    const QString before = session.userConfig() ? session.userConfig()->orgNameHotel : QString();
    router.go(QStringLiteral("/change-org/") + auditedProperty());
    EXPECT_TRUE(JourneyHarness::waitUntil(
        [&] {
            return !location().startsWith(QLatin1String("/change-org")) && session.userConfig() &&
                   session.userConfig()->orgNameHotel != before;
        },
        15000))
        << "the switch to property " << auditedProperty().toStdString();
    return decimals();
}

// The dialogs and record pages are looked at in the same sizes as the pages.
QList<QSize> dialogSizes(const QString& language) {
    return auditedSizes(language);
}

// Every page of the route table a signed-in user reaches without choosing a record: those with parameters,
// the sign-out and property switch, and the signed-out pages are left out. DOVREL_AUDIT_ROUTES keeps only the
// pages whose location starts with one of the locations it names ("/reports,/restaurant"), for a quick look.
QStringList auditedRoutes() {
    const QStringList wanted =
        qEnvironmentVariable("DOVREL_AUDIT_ROUTES").split(QLatin1Char(','), Qt::SkipEmptyParts);
    const auto isWanted = [&](const QString& path) {
        return wanted.isEmpty() || std::any_of(wanted.cbegin(), wanted.cend(), [&](const QString& prefix) {
                   return path.startsWith(prefix.trimmed());
               });
    };
    QStringList routes;
    for (const RouteDef& route : appRouteTable()) {
        if (route.path.contains(QLatin1Char(':')) || route.path == QLatin1String("/") ||
            route.path == QLatin1String("/logout") || route.path.startsWith(QLatin1String("/ua/")) ||
            route.shell == shells::unauthenticated || routes.contains(route.path) || !isWanted(route.path)) {
            continue;
        }
        routes.append(route.path);
    }
    return routes;
}

// Faults the audit finds that are not mended yet, each with its screen element: a finding of that check on a
// widget of that name (or inside it) on a page whose location starts with the route is let pass and counted.
// Remove an entry once its fault is mended; a new fault fails the test.
struct OpenFault {
    const char* element;
    ScreenAuditCheck check;
    const char* route;
    const char* objectName;
    // When set, only findings whose detail holds this text.
    const char* detail = nullptr;
};

const QList<OpenFault> kOpenFaults{};

// A fault of the window's size is named by a widget the window shows: the page that widens it.
bool isOpenFault(const QString& route, const ScreenAuditFinding& finding, const QWidget* window = nullptr) {
    return std::any_of(kOpenFaults.cbegin(), kOpenFaults.cend(), [&](const OpenFault& fault) {
        const QString name = QString::fromLatin1(fault.objectName);
        if (fault.check != finding.check || !route.startsWith(QLatin1String(fault.route)) ||
            (fault.detail && !finding.detail.contains(QString::fromUtf8(fault.detail)))) {
            return false;
        }
        if (finding.check == ScreenAuditCheck::windowSize && window) {
            const QWidget* shown = window->findChild<QWidget*>(name);
            return shown && shown->isVisible();
        }
        // A name ending in "*" names every widget whose name starts so.
        if (name.endsWith(QLatin1Char('*'))) {
            const QRegularExpression named(
                QStringLiteral("[/\\[]%1[^/\\]]*[/\\]]").arg(QRegularExpression::escape(name.chopped(1))));
            return named.match(finding.widget).hasMatch();
        }
        return (finding.widget.contains(QLatin1Char('/') + name + QLatin1Char('/')) ||
                finding.widget.contains(QLatin1Char('/') + name + QLatin1Char(']')) ||
                finding.widget.contains(QLatin1Char('[') + name + QLatin1Char(']')) ||
                finding.widget.contains(QLatin1Char('[') + name + QLatin1Char('/')));
    });
}

// Whether the day list shows its bookings as rows: a block of them is on screen.
bool rowsShown(const QWidget* window) {
    const QList<BookingListRows*> blocks = window->findChildren<BookingListRows*>();
    return std::any_of(blocks.cbegin(), blocks.cend(), [](const BookingListRows* rows) {
        return rows->isVisible() && !rows->rows().isEmpty();
    });
}

class WholeClientAuditTest : public DemoAppTest {
protected:
    bool busy() const {
        for (const BaseProgressIndicator* spinner : window->findChildren<BaseProgressIndicator*>()) {
            if (spinner->isVisible()) {
                return true;
            }
        }
        return false;
    }

    // Waits for the page as its user reads it: its loads answered, its spinners gone, its animations ended
    // and its layout done, holding still (what arrives after the spinners have gone, a chart drawn when its
    // module is ready, moves things once more).
    void settle() { EXPECT_TRUE(screenAtRest()) << location().toStdString(); }

    void auditPage(const QString& route, const QString& screen, const QString& shot, const QSize& size,
                   QMap<QString, QList<ScreenAuditFinding>>& faults) {
        QList<ScreenAuditFinding> findings;
        for (const ScreenAuditFinding& finding :
             auditScreen(window.get(),
                         {.shotName = shot, .screenArea = size, .currencyDecimals = currencyDecimals})) {
            if (isOpenFault(route, finding, window.get())) {
                ++openFaultsSeen;
            } else {
                findings.append(finding);
            }
        }
        if (!findings.isEmpty()) {
            faults[screen] += findings;
        }
    }

    // Opening a page or tab leaves the window at the size the user gave it; a window that grew is put back
    // for the next screen.
    void expectWindowKept(const QString& route, const QString& screen, const QSize& size,
                          QMap<QString, QList<ScreenAuditFinding>>& faults) {
        const std::optional<ScreenAuditFinding> change = windowSizeChange(window.get(), size);
        if (!change) {
            return;
        }
        if (isOpenFault(route, *change, window.get())) {
            ++openFaultsSeen;
            grownByKnownFault = true;
        } else {
            faults[screen].append(*change);
        }
    }

    // The next page or tab starts at the size the user gave, once the one a known fault widened is gone.
    // A snack bar left from the page before (its warning or a saved record's message, on screen for seconds
    // of real time) is closed first: what the audit sees with a page is the page's own.
    void openAtSize(const QSize& size, const std::function<void()>& open) {
        SnackBarMessenger* messenger = SnackBarMessenger::of(window.get());
        for (int bars = 0; messenger->current() && bars < 20; ++bars) {
            messenger->hideCurrentSnackBar();
        }
        window->resize(size);
        open();
        if (grownByKnownFault) {
            grownByKnownFault = false;
            QApplication::processEvents();
            window->resize(size);
        }
        settle();
    }

    // The board as its users keep it, every room type unfolded: its rooms' rows then reach under the floating
    // buttons, which every row must scroll clear of. Folded again after.
    void auditUnfoldedBoard(const QString& route, const QString& screen, const QString& shot,
                            const QSize& size, QMap<QString, QList<ScreenAuditFinding>>& faults) {
        auto* grid = window->findChild<ReservationGridView*>(QStringLiteral("reservation_grid"));
        if (!grid || !grid->isVisible()) {
            return;
        }
        const QList<RoomType>& types = window->session()->roomTypes();
        for (const RoomType& type : types) {
            grid->toggleType(type.id);
        }
        settle();
        auditPage(route, screen + QStringLiteral(" [unfolded]"), shot + QStringLiteral("_unfolded"), size,
                  faults);
        for (const RoomType& type : types) {
            grid->toggleType(type.id);
        }
        settle();
    }

    // The day list's other form, its bookings as rows: looked at, then back to the cards the list was in.
    void auditDayListRows(const QString& route, const QString& screen, const QString& shot, const QSize& size,
                          QMap<QString, QList<ScreenAuditFinding>>& faults) {
        auto* rowsToggle = window->findChild<QAbstractButton*>(QStringLiteral("calendar_zoom_toggle"));
        auto* home =
            window->findChild<RoomReservationHomeContainer*>(QStringLiteral("room_reservations_home"));
        if (!rowsToggle || !rowsToggle->isVisible() || !home || home->bookingsListRows()) {
            ADD_FAILURE() << "no switch to the day list's rows on " << screen.toStdString();
            return;
        }
        const QString rowsScreen = screen + QStringLiteral(" [day list rows]");
        openAtSize(size, [&] { rowsToggle->click(); });
        EXPECT_TRUE(waitUntil([&] { return rowsShown(window.get()); }))
            << "no rows shown on " << rowsScreen.toStdString();
        settle();
        expectWindowKept(route, rowsScreen, size, faults);
        auditPage(route, rowsScreen, shot + QStringLiteral("_day_list_rows"), size, faults);
        rowsToggle->click();
        settle();
    }

    bool grownByKnownFault = false;

    int openFaultsSeen = 0;
    int currencyDecimals = 2;
};

TEST_F(WholeClientAuditTest, EveryPageFitsAtEachSizeInEachLanguage) {
    open(kSizes.first().width());
    window->resize(kSizes.first());
    ASSERT_TRUE(waitUntil([&] { return location() != "/"; }, 15000));
    const QStringList routes = auditedRoutes();
    ASSERT_GT(routes.size(), qEnvironmentVariableIsSet("DOVREL_AUDIT_ROUTES") ? 0 : 20);
    currencyDecimals = switchToAuditedProperty(*router, *window->session(), [&] { return location(); });
    // A cash bag opened and counted on the shift of this hour, as a cashier's day leaves it: the shift report
    // shows its totals, staff, bags, deposits and transactions.
    const CurrentShift shift = await(CashierShiftService::current());
    await(CashierShiftService::open(shift.suggestedLabel, 150.00_money));
    await(CashierShiftService::close(540.00_money, 150.00_money,
                                     QStringLiteral("Change given twice at the bar"), QString()));
    QMap<QString, QList<ScreenAuditFinding>> faults;
    for (const QString& language : auditedLanguages()) {
        window->session()->setLocale(language);
        for (const QSize& size : auditedSizes(language)) {
            window->resize(size);
            for (const QString& route : routes) {
                openAtSize(size, [&] { router->go(route); });
                const QString screen = QStringLiteral("%1 %2x%3 %4")
                                           .arg(route)
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(language);
                expectWindowKept(route, screen, size, faults);
                QString shot = QStringLiteral("audit_%1_%2_%3").arg(language).arg(size.width()).arg(route);
                shot.replace(QLatin1Char('/'), QLatin1Char('_'));
                auditPage(route, screen, shot, size, faults);
                // The bookings page's other view: the day list.
                if (auto* toggle =
                        window->findChild<QAbstractButton*>(QStringLiteral("bookings_view_toggle"));
                    toggle && toggle->isVisible()) {
                    openAtSize(size, [&] { toggle->click(); });
                    expectWindowKept(route, screen + QStringLiteral(" [day list]"), size, faults);
                    auditPage(route, screen + QStringLiteral(" [day list]"),
                              shot + QStringLiteral("_day_list"), size, faults);
                    auditDayListRows(route, screen, shot, size, faults);
                    toggle->click();
                    settle();
                    auditUnfoldedBoard(route, screen, shot, size, faults);
                }
                // The finance overview over this month: a month of days under its cashflow chart.
                if (auto* month = window->findChild<QAbstractButton*>(QStringLiteral("report_range_month"));
                    month && month->isVisible()) {
                    month->click();
                    settle();
                    auditPage(route, screen + QStringLiteral(" [this month]"),
                              shot + QStringLiteral("_month"), size, faults);
                    if (auto* today =
                            window->findChild<QAbstractButton*>(QStringLiteral("report_range_today"))) {
                        today->click();
                        settle();
                    }
                }
                // The page's other tabs (rate plans, overrides, a settings page's sections, the reports).
                for (QTabBar* tabs : window->findChildren<QTabBar*>()) {
                    if (!tabs->isVisible() || tabs->count() < 2 || tabs->currentIndex() != 0) {
                        continue;
                    }
                    for (int index = 1; index < tabs->count(); ++index) {
                        openAtSize(size, [&] { tabs->setCurrentIndex(index); });
                        expectWindowKept(route, QStringLiteral("%1 [%2]").arg(screen, tabs->tabText(index)),
                                         size, faults);
                        auditPage(route, QStringLiteral("%1 [%2]").arg(screen, tabs->tabText(index)),
                                  QStringLiteral("%1_tab%2").arg(shot).arg(index), size, faults);
                    }
                    tabs->setCurrentIndex(0);
                    break;
                }
            }
        }
    }
    window->session()->setLocale(QStringLiteral("en"));
    QString report;
    for (auto it = faults.cbegin(); it != faults.cend(); ++it) {
        report += QStringLiteral("== %1\n%2\n").arg(it.key(), describeFindings(it.value()));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " screens with faults\n" << report.toStdString();
    if (openFaultsSeen > 0) {
        std::cout << openFaultsSeen << " findings of faults known and not mended yet\n";
    }
}

// The dialogs of the side menu's account panel and the staff prompts, over the window at each size.
TEST_F(WholeClientAuditTest, EveryMenuDialogFitsAtEachSizeInEachLanguage) {
    struct DialogCase {
        const char* name;
        std::function<QCoro::Task<>(QWidget*)> open;
    };
    const QList<DialogCase> dialogs{
        {"switch_property", [](QWidget* host) -> QCoro::Task<> { co_await showSwitchOrgDialog(host); }},
        {"online_services", [](QWidget* host) -> QCoro::Task<> { co_await showPublicLinksDialog(host); }},
        {"support", [](QWidget* host) -> QCoro::Task<> { co_await showCustomerSupportDialog(host); }},
        {"about", [](QWidget* host) -> QCoro::Task<> { co_await showAboutBox(host); }},
        {"language", [](QWidget* host) -> QCoro::Task<> { co_await showLanguageDialog(host); }},
        {"staff_sign_in", [](QWidget* host) -> QCoro::Task<> { co_await promptStaffSignIn(host); }},
        {"open_shift", [](QWidget* host) -> QCoro::Task<> { co_await promptOpenShift(host); }},
    };
    open(kSizes.first().width());
    window->resize(kSizes.first());
    ASSERT_TRUE(waitUntil([&] { return location() != "/"; }, 15000));
    // A page that fits every size, so that the window stays at it.
    router->go(QStringLiteral("/settings"));
    settle();
    const auto shownDialog = [&]() -> QDialog* {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(top);
            if (dialog && dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    };
    QMap<QString, QList<ScreenAuditFinding>> faults;
    for (const QString& language : auditedLanguages()) {
        window->session()->setLocale(language);
        for (const QSize& size : auditedSizes(language)) {
            for (const DialogCase& c : dialogs) {
                window->resize(size);
                QCoro::Task<> shown = c.open(window.get());
                QDialog* dialog = nullptr;
                EXPECT_TRUE(waitUntil([&] { return (dialog = shownDialog()) != nullptr; })) << c.name;
                if (!dialog) {
                    continue;
                }
                settle();
                const QString screen = QStringLiteral("%1 %2x%3 %4")
                                           .arg(QString::fromLatin1(c.name))
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(language);
                const QList<ScreenAuditFinding> findings = auditScreen(
                    dialog,
                    {.shotName =
                         QStringLiteral("dialog_%1_%2_%3").arg(language).arg(size.width()).arg(c.name),
                     .screenArea = size});
                if (!findings.isEmpty()) {
                    faults.insert(screen, findings);
                }
                while (QDialog* open = shownDialog()) {
                    open->reject();
                    QApplication::processEvents();
                }
                EXPECT_TRUE(waitUntil([&] { return shown.isReady(); })) << c.name;
            }
        }
    }
    window->session()->setLocale(QStringLiteral("en"));
    QString report;
    for (auto it = faults.cbegin(); it != faults.cend(); ++it) {
        report += QStringLiteral("== %1\n%2\n").arg(it.key(), describeFindings(it.value()));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " dialogs with faults\n" << report.toStdString();
}

}  // namespace

namespace {

bool anySpinnerShown() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) {
            continue;
        }
        for (const BaseProgressIndicator* spinner : top->findChildren<BaseProgressIndicator*>()) {
            if (spinner->isVisible()) {
                return true;
            }
        }
    }
    return false;
}

// The dialogs, sheets, forms and record pages a user reaches from the pages, opened through the real window
// against the demo property as a user opens them.
class WholeClientDialogAuditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The satisfaction prompt after a first booking is audited on its own, not over another form.
        QSettings().setValue(QStringLiteral("has_given_feedback_after_first_reservation"), true);
        ASSERT_TRUE(app.signIn());
    }

    // The screen as its user reads it: loaded, laid out and holding still.
    void settle() { EXPECT_TRUE(screenAtRest()) << app.location().toStdString(); }

    // Goes to a page and waits for its loads.
    void go(const QString& location) {
        app.go(location);
        JourneyHarness::waitUntil([&] { return app.location() == location; }, 4000);
        settle();
    }

    // Waits for the named widget to show and for its loads; null when it does not show.
    QWidget* shown(const QString& name, int timeoutMs = 5000) {
        QWidget* widget = app.waitFor<QWidget>(name, timeoutMs);
        if (widget) {
            settle();
        }
        return widget;
    }

    // Clicks the visible widget of this name; false when there is none.
    bool clickShown(const QString& name) {
        // A page or dialog that closed just before keeps the rest of its click from what lay beneath; the
        // audit's next click comes later, as a person's would.
        JourneyHarness::waitOutClosingClick();
        QWidget* widget = app.waitFor<QWidget>(name, 3000);
        if (!widget || !widget->isEnabled()) {
            return false;
        }
        app.scrollIntoView(widget);
        return app.click(name);
    }

    // Triggers an entry of the board's "more" menu, opened from its button.
    bool boardMenu(const QString& entry) {
        if (!clickShown(QStringLiteral("bookings_more"))) {
            return false;
        }
        auto* menu = app.waitFor<QMenu>(QStringLiteral("bookings_menu"));
        QAction* action = menu ? menu->findChild<QAction*>(entry) : nullptr;
        if (!action) {
            return false;
        }
        app.click(menu, menu->actionGeometry(action).center());
        return true;
    }

    ReservationGridView* grid() { return app.find<ReservationGridView>(QStringLiteral("reservation_grid")); }

    bool boardLoaded() {
        return JourneyHarness::waitUntil(
            [&] {
                QWidget* overlay = app.find<QWidget>(QStringLiteral("bookings_loading_overlay"));
                return grid() && grid()->isVisible() && grid()->hasLayout() &&
                       (!overlay || !overlay->isVisible());
            },
            10000);
    }

    // Unfolds the twin rooms' group when it is folded: their rows hold the blocker and a free room today.
    void unfoldTwins() {
        auto* home = app.find<RoomReservationHomeContainer>(QStringLiteral("room_reservations_home"));
        const int today = static_cast<int>(home->range().start.date().daysTo(QDate::currentDate()));
        if (!grid()->cellRect(6, today).isEmpty()) {
            return;
        }
        app.click(grid()->viewport(), grid()->rectForKey(QStringLiteral("room_type_group_1")).center());
        JourneyHarness::waitUntil([&] { return !grid()->cellRect(6, today).isEmpty(); });
    }

    // Scrolls the board as a user does until the box of this key lies in view; false when it does not.
    bool scrollIntoView(const QString& key) {
        QRect box = grid()->rectForKey(key);
        if (box.isEmpty()) {
            return false;
        }
        QScrollBar* across = grid()->horizontalScrollBar();
        across->setValue(across->value() + box.center().x() - grid()->viewport()->width() / 2);
        QApplication::processEvents();
        box = grid()->rectForKey(key);
        return grid()->viewport()->rect().contains(box.center());
    }

    // The board's day list on the day `offset` days from today, as a user picks it in the day strip, its
    // bookings as cards or as rows; the main window, or null when it could not be shown.
    QWidget* dayListOn(int offset, bool rows = false) {
        go(QStringLiteral("/room/bookings"));
        if (!boardLoaded() || !clickShown(QStringLiteral("bookings_view_toggle"))) {
            return nullptr;
        }
        // The list loads and its strip scrolls to the chosen day: the user picks another day once it stops.
        settle();
        if (!clickShown(QStringLiteral("day_button_") +
                        QDate::currentDate().addDays(offset).toString(Qt::ISODate))) {
            return nullptr;
        }
        settle();
        if (rows) {
            if (!clickShown(QStringLiteral("calendar_zoom_toggle")) ||
                !JourneyHarness::waitUntil([&] { return rowsShown(&app.window()); })) {
                return nullptr;
            }
            settle();
            // The day's cancelled and no-show bookings too, their section unfolded.
            if (!unfoldCancelled(true)) {
                return nullptr;
            }
        }
        return &app.window();
    }

    // Unfolds or folds the day list's section of cancelled bookings, where the day has one; false when it
    // does not follow the click.
    bool unfoldCancelled(bool unfold) {
        auto* header = app.find<QWidget>(QStringLiteral("section_cancelled"));
        if (!header || !header->isVisible()) {
            return true;
        }
        const auto unfolded = [&] {
            auto* rows = app.find<QWidget>(QStringLiteral("section_cancelled_rows"));
            return rows && rows->isVisible();
        };
        if (unfolded() == unfold) {
            return true;
        }
        auto* toggle = header->findChild<QAbstractButton*>(QStringLiteral("section_toggle"));
        if (!toggle) {
            return false;
        }
        // The last section: the list scrolled to its end, as a user scrolls it, clears the floating buttons.
        if (auto* list = app.find<QScrollArea>(QStringLiteral("day_list_scroll"))) {
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
            QApplication::processEvents();
        }
        app.click(toggle);
        const bool followed = JourneyHarness::waitUntil([&] { return unfolded() == unfold; });
        settle();
        return followed;
    }

    // Back to the board from its day list, for the next view; the list shows cards again.
    void backToBoard() {
        go(QStringLiteral("/room/bookings"));
        auto* home = app.find<RoomReservationHomeContainer>(QStringLiteral("room_reservations_home"));
        auto* rowsToggle = app.find<QAbstractButton>(QStringLiteral("calendar_zoom_toggle"));
        if (home && home->bookingsListRows() && rowsToggle && rowsToggle->isVisible() &&
            !grid()->isVisible()) {
            EXPECT_TRUE(unfoldCancelled(false)) << "the cancelled bookings were not folded again";
            rowsToggle->click();
        }
        if (auto* toggle = app.find<QAbstractButton>(QStringLiteral("bookings_view_toggle"));
            toggle && toggle->isVisible() && !grid()->isVisible()) {
            toggle->click();
        }
    }

    // The booking of an in-house guest, with a balance due: its check-out offers the bill.
    static inline const QString inHouseBooking = QStringLiteral("/room/bookings/701/1");

    bool bookingShown() {
        return JourneyHarness::waitUntil(
            [&] {
                QWidget* title = app.find<QWidget>(QStringLiteral("booking_tabs"));
                return title && title->isVisible() && !anySpinnerShown();
            },
            10000);
    }

    bool folioTab(const QString& tabsName, int index) {
        auto* tabs = app.waitFor<QTabWidget>(tabsName, 10000);
        if (!tabs || index >= tabs->count()) {
            return false;
        }
        app.scrollIntoView(tabs->tabBar());
        app.click(tabs->tabBar(), tabs->tabBar()->tabRect(index).center());
        return JourneyHarness::waitUntil([&] { return tabs->currentIndex() == index; });
    }

    // Clicks the first row of the first visible table with rows inside the named page.
    bool clickFirstRow(const QString& page, int column) {
        QTableView* rows = nullptr;
        JourneyHarness::waitUntil(
            [&] {
                QWidget* list = app.find<QWidget>(page);
                for (QTableView* table : list ? list->findChildren<QTableView*>() : QList<QTableView*>{}) {
                    if (table->isVisible() && table->model() && table->model()->rowCount() > 0) {
                        rows = table;
                        return true;
                    }
                }
                return false;
            },
            10000);
        if (!rows) {
            return false;
        }
        const int shownColumn = std::min(column, rows->model()->columnCount() - 1);
        app.scrollIntoView(rows);
        rows->scrollTo(rows->model()->index(0, shownColumn));
        const QRect cell = rows->visualRect(rows->model()->index(0, shownColumn));
        app.click(rows->viewport(), cell.center());
        return true;
    }

    // The night audit's history, pushed over the checklist by its "History" button; the main window, or null.
    QWidget* nightAuditHistory() {
        go(QStringLiteral("/night-audit"));
        if (!shown(QStringLiteral("night_audit_scroll"), 10000) ||
            !clickShown(QStringLiteral("night_audit_history"))) {
            return nullptr;
        }
        return shown(QStringLiteral("night_audit_history_list"), 10000) ? &app.window() : nullptr;
    }

    // A closed day's page, pushed over the history by a tap on the day (the demo closed the day before
    // yesterday); the main window, or null.
    QWidget* nightAuditClosedDay() {
        if (!nightAuditHistory() || !clickShown(QStringLiteral("history_closed_") +
                                                QDate::currentDate().addDays(-2).toString(Qt::ISODate))) {
            return nullptr;
        }
        return shown(QStringLiteral("snapshot_close_details"), 10000) ? &app.window() : nullptr;
    }

    // The cash bags' history, pushed over the shift report by its "History" button; the main window, or null.
    QWidget* shiftHistory() {
        go(QStringLiteral("/shift-report"));
        if (!clickShown(QStringLiteral("shift_report_history"))) {
            return nullptr;
        }
        return shown(QStringLiteral("shift_history_screen"), 10000) ? &app.window() : nullptr;
    }

    // Closes every dialog, sheet and popup over the main window.
    void closeAll() {
        if (app.closeWindowsOverMain()) {
            JourneyHarness::waitOutClosingClick();
        }
    }

    // The close-shift dialog over the cash drawer, the shift opened first when none is; null when it did not
    // open.
    QWidget* openCloseShift() {
        go(QStringLiteral("/cashier-shift"));
        if (!app.find<QWidget>(QStringLiteral("shift_close_button")) ||
            !app.find<QWidget>(QStringLiteral("shift_close_button"))->isVisible()) {
            if (!clickShown(QStringLiteral("shift_open_button"))) {
                return nullptr;
            }
            // The shift is opened with the suggested float and label, as a user accepts them.
            if (!clickShown(QStringLiteral("shift_open_submit"))) {
                return nullptr;
            }
            settle();
        }
        if (!clickShown(QStringLiteral("shift_close_button"))) {
            return nullptr;
        }
        settle();
        return app.topWindow() != &app.window() ? app.topWindow() : nullptr;
    }

    // The stay checked out by a view is taken back in house for the next size; the booking screen shows it in
    // house again when it is next opened.
    void takeBackInHouse() {
        closeAll();
        try {
            await(FolioService::checkInOutRoomReservation(701, 1, CheckInOutKind::out, true));
        } catch (...) {
            ADD_FAILURE() << "the check-out could not be reverted";
        }
        go(QStringLiteral("/settings"));
    }

    // The snack bar on screen in a shown window; null when none is.
    static SnackBar* snackBarShown() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) {
                continue;
            }
            for (SnackBar* bar : top->findChildren<SnackBar*>()) {
                if (bar->isVisible()) {
                    return bar;
                }
            }
        }
        return nullptr;
    }

    // The snack bars of the steps that opened the view (signed in, checked out, a warning of the page), and
    // those queued behind them, run out one after the other as the user reading them waits: every view is
    // looked at without them, however long the way there took. Their own colours are checked by the snack
    // bar's tests.
    void waitOutSnackBars() {
        settle();
        for (int bars = 0; bars < 20; ++bars) {
            SnackBar* bar = snackBarShown();
            if (!bar) {
                return;
            }
            app.letTimePass(bar->displayTime());
            settle();
        }
        ADD_FAILURE() << "snack bars kept coming: " << snackBarShown()->text().toStdString();
    }

    JourneyHarness app;
};

TEST_F(WholeClientDialogAuditTest, EveryDialogAndRecordPageFitsAtEachSizeInEachLanguage) {
    // Opens the view from a page; returns what to audit (a dialog, a sheet, or the main window with a pushed
    // page), null when it could not be opened.
    struct ViewCase {
        const char* name;
        std::function<QWidget*()> open;
        // Also audits each drop-down of the view opened in place, where the field sits.
        bool dropDowns = false;
        std::function<void()> after = {};
    };
    QWidget* main = &app.window();
    const int currencyDecimals =
        switchToAuditedProperty(app.router(), *app.window().session(), [&] { return app.location(); });
    std::vector<QCoro::Task<>> pending;
    const QList<ViewCase> views{
        {"close_shift", [&]() -> QWidget* { return openCloseShift(); }},
        // The count typed short of what is expected: the difference shows and the dialog grows with it.
        {"close_shift_variance",
         [&]() -> QWidget* {
             QWidget* dialog = openCloseShift();
             if (!dialog || !app.type(QStringLiteral("shift_counted_cash"), QStringLiteral("1"))) {
                 return nullptr;
             }
             return shown(QStringLiteral("shift_variance_notice")) ? dialog : nullptr;
         }},
        {"app_feedback",
         [&]() -> QWidget* {
             go(QStringLiteral("/settings"));
             pending.push_back(FeedbackService::showFromSideMenu(main));
             return shown(QStringLiteral("app_feedback_form"));
         }},
        {"board_more_menu",
         [&]() -> QWidget* {
             go(QStringLiteral("/room/bookings"));
             if (!boardLoaded() || !clickShown(QStringLiteral("bookings_more"))) {
                 return nullptr;
             }
             return app.waitFor<QMenu>(QStringLiteral("bookings_menu")) ? main : nullptr;
         }},
        {"quick_availability",
         [&]() -> QWidget* {
             go(QStringLiteral("/room/bookings"));
             if (!boardLoaded()) {
                 return nullptr;
             }
             // A narrow board offers it in its "more" menu.
             auto* button = app.find<QWidget>(QStringLiteral("bookings_check_rates"));
             if (button && button->isVisible()) {
                 app.scrollIntoView(button);
                 app.click(button);
             } else if (!boardMenu(QStringLiteral("bookings_check_rates_menu"))) {
                 return nullptr;
             }
             return shown(QStringLiteral("quick_availability_dialog"));
         }},
        {"blocked_rooms",
         [&]() -> QWidget* {
             go(QStringLiteral("/room/bookings"));
             if (!boardLoaded() || !boardMenu(QStringLiteral("bookings_blocked_rooms_menu"))) {
                 return nullptr;
             }
             return shown(QStringLiteral("rooms_blocked_list")) ? main : nullptr;
         }},
        {"board_start_picker",
         [&]() -> QWidget* {
             go(QStringLiteral("/room/bookings"));
             if (!boardLoaded() || !clickShown(QStringLiteral("date_range_title"))) {
                 return nullptr;
             }
             return shown(QStringLiteral("board_start_picker"));
         }},
        {"unassigned_bookings",
         [&]() -> QWidget* {
             go(QStringLiteral("/room/bookings"));
             if (!boardLoaded() || !clickShown(QStringLiteral("bookings_unassigned_alert"))) {
                 return nullptr;
             }
             return shown(QStringLiteral("action_needed_dialog"));
         }},
        // The day list of other days: tomorrow's arrivals with the travel agency's hold, yesterday's no-show
        // and the cancelled booking of the day before.
        {"day_list_tomorrow", [&]() -> QWidget* { return dayListOn(1); }, false, [&] { backToBoard(); }},
        {"day_list_yesterday", [&]() -> QWidget* { return dayListOn(-1); }, false, [&] { backToBoard(); }},
        {"day_list_two_days_ago", [&]() -> QWidget* { return dayListOn(-2); }, false, [&] { backToBoard(); }},
        // The same days with their bookings as rows.
        {"day_list_rows_tomorrow", [&]() -> QWidget* { return dayListOn(1, true); }, false,
         [&] { backToBoard(); }},
        {"day_list_rows_yesterday", [&]() -> QWidget* { return dayListOn(-1, true); }, false,
         [&] { backToBoard(); }},
        {"day_list_rows_two_days_ago", [&]() -> QWidget* { return dayListOn(-2, true); }, false,
         [&] { backToBoard(); }},
        {"hold",
         [&]() -> QWidget* {
             go(QStringLiteral("/room/bookings"));
             if (!boardLoaded() || !clickShown(QStringLiteral("bookings_view_toggle"))) {
                 return nullptr;
             }
             QWidget* shownDialog = nullptr;
             if (clickShown(QStringLiteral("day_button_") +
                            QDate::currentDate().addDays(1).toString(Qt::ISODate)) &&
                 clickShown(QStringLiteral("ota_hold_1"))) {
                 shownDialog = shown(QStringLiteral("ota_block_dialog"));
             }
             return shownDialog;
         },
         false, [&] { backToBoard(); }},
        {"blocker",
         [&]() -> QWidget* {
             go(QStringLiteral("/room/bookings"));
             if (!boardLoaded()) {
                 return nullptr;
             }
             unfoldTwins();
             // The blocker comes with the board's second answer.
             JourneyHarness::waitUntil(
                 [&] { return !grid()->rectForKey(QStringLiteral("calendar_blocker_1")).isEmpty(); });
             if (!scrollIntoView(QStringLiteral("calendar_blocker_1"))) {
                 return nullptr;
             }
             const QRect box = grid()->rectForKey(QStringLiteral("calendar_blocker_1"));
             if (!grid()->viewport()->rect().contains(box.center())) {
                 return nullptr;
             }
             app.click(grid()->viewport(), box.center());
             return shown(QStringLiteral("blocked_rooms_form")) ? main : nullptr;
         }},
        {"new_booking",
         [&]() -> QWidget* {
             go(QStringLiteral("/room/bookings"));
             if (!boardLoaded() || !clickShown(QStringLiteral("bookings_create_fab"))) {
                 return nullptr;
             }
             return shown(QStringLiteral("folio_and_bulk_reservation_form"), 8000) ? main : nullptr;
         },
         true},
        {"new_booking_from_cell",
         [&]() -> QWidget* {
             go(QStringLiteral("/room/bookings"));
             if (!boardLoaded()) {
                 return nullptr;
             }
             auto* home = app.find<RoomReservationHomeContainer>(QStringLiteral("room_reservations_home"));
             const int day = static_cast<int>(home->range().start.date().daysTo(QDate::currentDate()));
             // Room 104 is free today.
             unfoldTwins();
             QScrollBar* across = grid()->horizontalScrollBar();
             across->setValue(across->value() + grid()->cellRect(6, day).center().x() -
                              grid()->viewport()->width() / 2);
             QApplication::processEvents();
             const QRect cell = grid()->cellRect(6, day);
             if (!grid()->viewport()->rect().contains(cell.center())) {
                 return nullptr;
             }
             app.click(grid()->viewport(), cell.center());
             return shown(QStringLiteral("folio_and_bulk_reservation_form"), 8000) ? main : nullptr;
         }},
        {"booking",
         [&]() -> QWidget* {
             go(inHouseBooking);
             return bookingShown() ? main : nullptr;
         }},
        {"extra",
         [&]() -> QWidget* {
             go(inHouseBooking);
             if (!bookingShown() || !folioTab(QStringLiteral("booking_tabs"), 1) ||
                 !clickShown(QStringLiteral("reservation_addons_add"))) {
                 return nullptr;
             }
             return shown(QStringLiteral("reservation_addon_form")) ? main : nullptr;
         },
         true},
        {"check_out_sheet",
         [&]() -> QWidget* {
             go(inHouseBooking);
             if (!bookingShown() || !clickShown(QStringLiteral("booking_check_out"))) {
                 return nullptr;
             }
             // The booking screen stays busy behind the sheet until it is answered.
             QWidget* sheet = app.waitFor<QWidget>(QStringLiteral("checkout_bill_sheet"), 8000);
             if (sheet) {
                 EXPECT_TRUE(screenAtRest(10000, sheet)) << "the check-out sheet";
             }
             return sheet ? sheet->window() : nullptr;
         },
         false, [&] { takeBackInHouse(); }},
        {"booking_checked_out",
         [&]() -> QWidget* {
             go(inHouseBooking);
             if (!bookingShown() || !clickShown(QStringLiteral("booking_check_out")) ||
                 !app.waitFor<QWidget>(QStringLiteral("checkout_bill_sheet"), 8000)) {
                 return nullptr;
             }
             closeAll();
             // The next step offered: the bill, with the amount due.
             return shown(QStringLiteral("booking_bill"), 8000) ? main : nullptr;
         },
         false, [&] { takeBackInHouse(); }},
        {"folio",
         [&]() -> QWidget* {
             go(inHouseBooking);
             if (!bookingShown() || !clickShown(QStringLiteral("folio_manage"))) {
                 return nullptr;
             }
             return shown(QStringLiteral("folio_detail_screen"), 10000) ? main : nullptr;
         }},
        {"prepayment",
         [&]() -> QWidget* {
             go(inHouseBooking);
             if (!bookingShown() || !clickShown(QStringLiteral("folio_manage")) ||
                 !shown(QStringLiteral("folio_detail_screen"), 10000)) {
                 return nullptr;
             }
             JourneyHarness::waitOutClosingClick();
             if (!folioTab(QStringLiteral("folio_tabs"), 1) ||
                 !clickShown(QStringLiteral("advance_payments_add"))) {
                 return nullptr;
             }
             return shown(QStringLiteral("advance_payment_form")) ? main : nullptr;
         },
         true},
        {"security_deposit",
         [&]() -> QWidget* {
             go(inHouseBooking);
             if (!bookingShown() || !clickShown(QStringLiteral("folio_manage")) ||
                 !shown(QStringLiteral("folio_detail_screen"), 10000)) {
                 return nullptr;
             }
             JourneyHarness::waitOutClosingClick();
             if (!folioTab(QStringLiteral("folio_tabs"), 2) ||
                 !clickShown(QStringLiteral("security_deposits_add"))) {
                 return nullptr;
             }
             return shown(QStringLiteral("security_deposit_form")) ? main : nullptr;
         },
         true},
        {"invoice",
         [&]() -> QWidget* {
             go(QStringLiteral("/invoices/103"));
             return shown(QStringLiteral("invoice_settle"), 10000) ? main : nullptr;
         }},
        {"settle",
         [&]() -> QWidget* {
             go(QStringLiteral("/invoices/103"));
             if (!shown(QStringLiteral("invoice_settle"), 10000) ||
                 !clickShown(QStringLiteral("invoice_settle"))) {
                 return nullptr;
             }
             return shown(QStringLiteral("invoice_settle_form"));
         },
         true},
        {"hall_booking",
         [&]() -> QWidget* {
             go(QStringLiteral("/hall/bookings/1"));
             return main;
         }},
        {"restaurant_order",
         [&]() -> QWidget* {
             go(QStringLiteral("/restaurant/reservation/120"));
             return main;
         }},
        {"guest",
         [&]() -> QWidget* {
             go(QStringLiteral("/guests"));
             if (!clickFirstRow(QStringLiteral("guest_list"), 1)) {
                 return nullptr;
             }
             return shown(QStringLiteral("guest_form")) ? main : nullptr;
         }},
        {"company_ledger",
         [&]() -> QWidget* {
             go(QStringLiteral("/credit"));
             if (!clickFirstRow(QStringLiteral("credit_companies_list"), 0)) {
                 return nullptr;
             }
             return shown(QStringLiteral("credit_ledger_screen"), 10000) ? main : nullptr;
         }},
        // Pages opened over another by a button inside a page, not by a route.
        {"night_audit_history", [&]() -> QWidget* { return nightAuditHistory(); }},
        {"night_audit_closed_day", [&]() -> QWidget* { return nightAuditClosedDay(); }},
        {"shift_history", [&]() -> QWidget* { return shiftHistory(); }},
        // The report of the shift just closed, pushed over the cash drawer by the close (counted short, with
        // the note a short count asks for).
        {"shift_closed_report",
         [&]() -> QWidget* {
             QWidget* dialog = openCloseShift();
             if (!dialog || !app.type(QStringLiteral("shift_counted_cash"), QStringLiteral("1")) ||
                 !app.type(QStringLiteral("shift_close_notes"), QStringLiteral("Counted short")) ||
                 !clickShown(QStringLiteral("shift_close_submit"))) {
                 return nullptr;
             }
             return shown(QStringLiteral("shift_report_screen"), 10000) ? main : nullptr;
         }},
        {"expense",
         [&]() -> QWidget* {
             go(QStringLiteral("/expenses/home"));
             if (!clickShown(QStringLiteral("fab_new_expense"))) {
                 return nullptr;
             }
             return shown(QStringLiteral("expense_form")) ? main : nullptr;
         },
         true},
    };
    const QString only = qEnvironmentVariable("DOVREL_AUDIT_VIEWS");
    QMap<QString, QList<ScreenAuditFinding>> faults;
    QStringList unopened;
    int openFaultsSeen = 0;
    const auto audit = [&](QWidget* target, const QString& route, const QString& screen, const QString& shot,
                           const QSize& size) {
        waitOutSnackBars();
        QList<ScreenAuditFinding> findings;
        for (const ScreenAuditFinding& finding : auditScreen(
                 target, {.shotName = shot, .screenArea = size, .currencyDecimals = currencyDecimals})) {
            if (isOpenFault(route, finding, main)) {
                ++openFaultsSeen;
            } else {
                findings.append(finding);
            }
        }
        if (!findings.isEmpty()) {
            faults[screen] += findings;
        }
    };
    for (const QString& language : auditedLanguages()) {
        app.window().session()->setLocale(language);
        for (const QSize& size : dialogSizes(language)) {
            for (const ViewCase& view : views) {
                const QString name = QString::fromLatin1(view.name);
                if (!only.isEmpty() && !only.split(QLatin1Char(',')).contains(name)) {
                    continue;
                }
                main->resize(size);
                const QString screen = QStringLiteral("%1 %2x%3 %4")
                                           .arg(name)
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(language);
                QWidget* target = view.open();
                if (!target) {
                    unopened.append(screen);
                } else {
                    const QString route = app.location();
                    const QString shot =
                        QStringLiteral("view_%1_%2_%3").arg(language).arg(size.width()).arg(name);
                    if (const std::optional<ScreenAuditFinding> change = windowSizeChange(main, size)) {
                        if (isOpenFault(route, *change, main)) {
                            ++openFaultsSeen;
                        } else {
                            faults[screen].append(*change);
                        }
                    }
                    // Each drop-down is opened first, as a user meets it: looking at the page lays out and
                    // styles widgets that a user's first click finds untouched.
                    if (view.dropDowns) {
                        for (QComboBox* combo : target->findChildren<QComboBox*>()) {
                            if (!combo->isVisible() || combo->count() == 0) {
                                continue;
                            }
                            combo->showPopup();
                            QApplication::processEvents();
                            audit(target, route,
                                  screen + QStringLiteral(" [") + combo->objectName() + QLatin1Char(']'),
                                  shot + QLatin1Char('_') + combo->objectName(), size);
                            combo->hidePopup();
                            QApplication::processEvents();
                        }
                    }
                    audit(target, route, screen, shot, size);
                }
                closeAll();
                if (view.after) {
                    view.after();
                }
            }
        }
    }
    app.window().session()->setLocale(QStringLiteral("en"));
    EXPECT_TRUE(unopened.isEmpty()) << "not opened: " << unopened.join(QStringLiteral(", ")).toStdString();
    QString report;
    for (auto it = faults.cbegin(); it != faults.cend(); ++it) {
        report += QStringLiteral("== %1\n%2\n").arg(it.key(), describeFindings(it.value()));
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " views with faults\n" << report.toStdString();
    if (openFaultsSeen > 0) {
        std::cout << openFaultsSeen << " findings of faults known and not mended yet\n";
    }
}

}  // namespace
