#include "app/routes.h"
#include "features/app_menu/ui/menu_dialogs.h"
#include "features/cashier_shift/ui/open_shift_dialog.h"
#include "features/staff/ui/staff_prompts.h"
#include "demo_app_test.h"
#include "l10n/language_choice.h"
#include "screen_audit.h"
#include "session/ui/language_selector.h"
#include "shared/ui/progress_indicators.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMap>

#include <algorithm>
#include <iostream>
#include <QTabWidget>
#include <QTest>

namespace {

// The window sizes every screen is looked at in: a small laptop, a usual desktop, and a narrow window.
const QList<QSize> kSizes{QSize(1280, 720), QSize(1400, 900), QSize(700, 900)};

// The sizes a language is looked at in. The whole matrix is long under a sanitizer on a small CI machine, so
// by default the 1400-px desktop, the least likely to cut anything, is looked at in English only; set
// DOVREL_AUDIT_FULL (or name languages in DOVREL_AUDIT_LANGUAGES) for every size in every language.
// DOVREL_AUDIT_SIZES names the sizes instead ("1280x720,700x900"), for a cheaper run over many languages.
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
    if (language == QLatin1String("en") || qEnvironmentVariableIsSet("DOVREL_AUDIT_FULL") ||
        qEnvironmentVariableIsSet("DOVREL_AUDIT_LANGUAGES")) {
        return kSizes;
    }
    QList<QSize> sizes;
    for (const QSize& size : kSizes) {
        if (size != QSize(1400, 900)) {
            sizes.append(size);
        }
    }
    return sizes;
}

// English, German (the longest texts) and Japanese in CI; DOVREL_AUDIT_LANGUAGES names others ("all" for
// every language of the catalogue), comma-separated.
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

// Every page of the route table a signed-in user reaches without choosing a record: those with parameters,
// the sign-out and property switch, and the signed-out pages are left out.
QStringList auditedRoutes() {
    QStringList routes;
    for (const RouteDef& route : appRouteTable()) {
        if (route.path.contains(QLatin1Char(':')) || route.path == QLatin1String("/") ||
            route.path == QLatin1String("/logout") || route.path.startsWith(QLatin1String("/ua/")) ||
            route.shell == shells::unauthenticated || routes.contains(route.path)) {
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
};

const QList<OpenFault> kOpenFaults{
    {"restaurant order cards: the status badge's text wraps out of its pill (Japanese)", ScreenAuditCheck::textFit,
     "/restaurant", "order_card_status"},
    {"restaurant order cards: the table name's contrast", ScreenAuditCheck::contrast, "/restaurant",
     "order_card_table"},
    {"finance overview: texts on the revenue card", ScreenAuditCheck::contrast, "/reports", "finance_section_card"},
    {"finance overview: the donut's total", ScreenAuditCheck::contrast, "/reports", "finance_donut_total"},
    {"night audit: the History button is squeezed by the app bar at 700 px", ScreenAuditCheck::textFit,
     "/night-audit", "night_audit_history"},
    {"inventory: the experimental-module note is cut instead of wrapped", ScreenAuditCheck::textFit, "/inventory",
     "message_bubble_card"},
    {"housekeeping tasks: the location label is two pixels short", ScreenAuditCheck::textFit,
     "/housekeeping/tasks", "housekeeping_task_location"},
    {"bookings: the date range title lies partly outside its bar at 700 px", ScreenAuditCheck::outside,
     "/room/bookings", "date_range_title"},
    {"help link: the German WhatsApp button text is cut", ScreenAuditCheck::textFit, "/", "need_help_whatsapp"},
    {"day list: the summary tiles cut their labels and figures", ScreenAuditCheck::textFit, "/room/bookings",
     "summary_right_now"},
    {"day list: the summary tiles cut their labels and figures", ScreenAuditCheck::textFit, "/room/bookings",
     "summary_tonight"},
    {"day list and board: booking status chips of low contrast", ScreenAuditCheck::contrast, "/room/bookings",
     "booking_status_label"},
    {"day list: the amber not-ready check-in button's text", ScreenAuditCheck::contrast, "/room/bookings",
     "list_action_button"},
    {"room settings: at 700 px the wider Spanish floating add button lies over the second column's top card "
     "title while the list is at its start, and the title's contrast is read against the button",
     ScreenAuditCheck::contrast, "/settings/rooms", "room_card_title"},
    {"rate plans: at 700 px the two-column cards keep the height of their one-line layout, so the wrapped "
     "room-types line (Malay) and the pills below are cut; the card does not grow with its wrapped texts",
     ScreenAuditCheck::textFit, "/settings/pricing", "rate_plan_card_room_types"},
    // Pages whose minimum width with the 300-px side menu is more than a 700-px window.
    {"audit log at 700 px", ScreenAuditCheck::windowSize, "/audit-log", "dovrel_root"},
    {"room status at 700 px", ScreenAuditCheck::windowSize, "/housekeeping", "dovrel_root"},
    {"inventory at 700 px", ScreenAuditCheck::windowSize, "/inventory/home", "dovrel_root"},
    {"night audit at 700 px", ScreenAuditCheck::windowSize, "/night-audit", "dovrel_root"},
    {"bookings at 700 px", ScreenAuditCheck::windowSize, "/room/bookings", "dovrel_root"},
    {"shift report at 700 px", ScreenAuditCheck::windowSize, "/shift-report", "dovrel_root"},
};

bool isOpenFault(const QString& route, const ScreenAuditFinding& finding) {
    return std::any_of(kOpenFaults.cbegin(), kOpenFaults.cend(), [&](const OpenFault& fault) {
        const QString name = QString::fromLatin1(fault.objectName);
        return fault.check == finding.check && route.startsWith(QLatin1String(fault.route)) &&
               (finding.widget.contains(QLatin1Char('/') + name + QLatin1Char('/')) ||
                finding.widget.contains(QLatin1Char('/') + name + QLatin1Char(']')) ||
                finding.widget.contains(QLatin1Char('[') + name + QLatin1Char(']')) ||
                finding.widget.contains(QLatin1Char('[') + name + QLatin1Char('/')));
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

    // Waits for the page's loads to end and its layout to settle.
    void settle() {
        QTest::qWait(20);
        waitUntil([&] { return !busy(); }, 4000);
        QTest::qWait(20);
    }

    void auditPage(const QString& route, const QString& screen, const QString& shot, const QSize& size,
                   QMap<QString, QList<ScreenAuditFinding>>& faults) {
        QList<ScreenAuditFinding> findings;
        for (const ScreenAuditFinding& finding :
             auditScreen(window.get(), {.shotName = shot, .screenArea = size})) {
            if (isOpenFault(route, finding)) {
                ++openFaultsSeen;
            } else {
                findings.append(finding);
            }
        }
        if (!findings.isEmpty()) {
            faults.insert(screen, findings);
        }
    }

    int openFaultsSeen = 0;
};

TEST_F(WholeClientAuditTest, EveryPageFitsAtEachSizeInEachLanguage) {
    open(kSizes.first().width());
    window->resize(kSizes.first());
    ASSERT_TRUE(waitUntil([&] { return location() != "/"; }, 15000));
    const QStringList routes = auditedRoutes();
    ASSERT_GT(routes.size(), 20);
    QMap<QString, QList<ScreenAuditFinding>> faults;
    for (const QString& language : auditedLanguages()) {
        window->session()->setLocale(language);
        for (const QSize& size : auditedSizes(language)) {
            window->resize(size);
            for (const QString& route : routes) {
                router->go(route);
                // A page whose minimum is wider than the window widens it: each page starts at the size.
                window->resize(size);
                settle();
                const QString screen = QStringLiteral("%1 %2x%3 %4")
                                           .arg(route)
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(language);
                QString shot = QStringLiteral("audit_%1_%2_%3").arg(language).arg(size.width()).arg(route);
                shot.replace(QLatin1Char('/'), QLatin1Char('_'));
                auditPage(route, screen, shot, size, faults);
                // The bookings page's other view: the day list.
                if (auto* toggle = window->findChild<QAbstractButton*>(QStringLiteral("bookings_view_toggle"));
                    toggle && toggle->isVisible()) {
                    toggle->click();
                    settle();
                    auditPage(route, screen + QStringLiteral(" [day list]"), shot + QStringLiteral("_day_list"), size,
                              faults);
                    toggle->click();
                    settle();
                }
                // The page's other tabs (rate plans, overrides, a settings page's sections).
                for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
                    if (!tabs->isVisible() || tabs->count() < 2 || tabs->currentIndex() != 0) {
                        continue;
                    }
                    for (int index = 1; index < tabs->count(); ++index) {
                        tabs->setCurrentIndex(index);
                        settle();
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
                const QString screen =
                    QStringLiteral("%1 %2x%3 %4").arg(QString::fromLatin1(c.name)).arg(size.width()).arg(size.height()).arg(language);
                const QList<ScreenAuditFinding> findings = auditScreen(
                    dialog, {.shotName = QStringLiteral("dialog_%1_%2_%3").arg(language).arg(size.width()).arg(c.name),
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
