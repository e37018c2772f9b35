/*
 * Builds addresses in the user manual from a base set at build time and one fixed path per page.
 * Each path ends in a slash and has none in front, so the join supplies the single slash between
 * base and path. Only the home page has an empty path, and the empty string is what tells
 * docsPageUrl to return the base alone.
 */
#include "shared/docs_page.h"

#include "build_settings.h"

namespace {

QString docsBaseUrl() {
    QString base = QString::fromUtf8(dovrel::build::docsBaseUrl);
    // Strips every trailing slash, so "base//" and "base" both give "base" and the join never
    // doubles the slash. An empty base stays empty.
    while (base.endsWith(QLatin1Char('/'))) {
        base.chop(1);
    }
    return base;
}

}  // namespace

QString docsPagePath(DocsPage page) {
    switch (page) {
        case DocsPage::auditLog:
            return QStringLiteral("guides/staff/audit-log/");
        case DocsPage::billing:
            return QStringLiteral("guides/billing/");
        case DocsPage::bookingEngine:
            return QStringLiteral("guides/booking-engine/");
        case DocsPage::cashDrawer:
            return QStringLiteral("guides/staff/cash-drawer/");
        case DocsPage::channelManager:
            return QStringLiteral("guides/channel-manager/");
        case DocsPage::creditAccounts:
            return QStringLiteral("guides/credit-accounts/");
        case DocsPage::eventSpaces:
            return QStringLiteral("guides/event-spaces/");
        case DocsPage::expenses:
            return QStringLiteral("guides/expenses/");
        case DocsPage::frontDesk:
            return QStringLiteral("guides/front-desk/");
        case DocsPage::guests:
            return QStringLiteral("guides/guests/");
        case DocsPage::home:
            return {};
        case DocsPage::housekeeping:
            return QStringLiteral("guides/housekeeping/");
        case DocsPage::inventory:
            return QStringLiteral("guides/inventory/");
        case DocsPage::nightAudit:
            return QStringLiteral("guides/night-audit/");
        case DocsPage::permissions:
            return QStringLiteral("guides/staff/permissions/");
        case DocsPage::pricing:
            return QStringLiteral("guides/pricing/");
        case DocsPage::propertySetup:
            return QStringLiteral("guides/property-setup/");
        case DocsPage::reports:
            return QStringLiteral("guides/reports/");
        case DocsPage::restaurant:
            return QStringLiteral("guides/restaurant/");
    }
    // Reached only by a value outside the enumerators; it gets the empty path and so leads to the
    // home page.
    return {};
}

QString docsPageUrl(DocsPage page) {
    const QString path = docsPagePath(page);
    return path.isEmpty() ? docsBaseUrl() : docsBaseUrl() + QLatin1Char('/') + path;
}

QList<DocsPage> allDocsPages() {
    QList<DocsPage> pages;
    // Walks the numeric values, so the enumerators must stay consecutive with auditLog first and
    // restaurant last; a page added outside these ends would be left out of the list.
    for (int i = static_cast<int>(DocsPage::auditLog); i <= static_cast<int>(DocsPage::restaurant); ++i) {
        pages.append(static_cast<DocsPage>(i));
    }
    return pages;
}
