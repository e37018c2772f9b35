#pragma once

#include <QList>
#include <QString>

// Pages of the maker's user manual.
enum class DocsPage {
    auditLog,
    billing,
    bookingEngine,
    cashDrawer,
    channelManager,
    creditAccounts,
    eventSpaces,
    expenses,
    frontDesk,
    guests,
    home,
    housekeeping,
    inventory,
    nightAudit,
    permissions,
    pricing,
    propertySetup,
    reports,
    restaurant,
};

// The page's path below the documentation base address ("guides/guests/"; empty for home).
QString docsPagePath(DocsPage page);
// The base address for home, else the base address, "/" and the path.
QString docsPageUrl(DocsPage page);
QList<DocsPage> allDocsPages();
