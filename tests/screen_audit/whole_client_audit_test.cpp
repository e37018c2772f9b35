#include "app/routes.h"
#include "demo_app_test.h"
#include "l10n/language_choice.h"
#include "screen_audit.h"
#include "shared/ui/progress_indicators.h"

#include <QMap>
#include <QTest>

namespace {

// The window sizes every screen is looked at in: a small laptop, a usual desktop, and a narrow window.
const QList<QSize> kSizes{QSize(1280, 720), QSize(1400, 900), QSize(700, 900)};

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
        QTest::qWait(30);
        waitUntil([&] { return !busy(); }, 4000);
        QTest::qWait(30);
    }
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
        for (const QSize& size : kSizes) {
            window->resize(size);
            for (const QString& route : routes) {
                router->go(route);
                settle();
                const QString screen = QStringLiteral("%1 %2x%3 %4")
                                           .arg(route)
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(language);
                QString shot = QStringLiteral("audit_%1_%2_%3").arg(language).arg(size.width()).arg(route);
                shot.replace(QLatin1Char('/'), QLatin1Char('_'));
                const QList<ScreenAuditFinding> findings =
                    auditScreen(window.get(), {.shotName = shot, .screenArea = size});
                if (!findings.isEmpty()) {
                    faults.insert(screen, findings);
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
}

}  // namespace
