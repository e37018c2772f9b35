#pragma once

#include "core/app_version.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QUrl>

#include <optional>

// The soft update check: the newest version the maker publishes against the running one, with a snooze of 30
// minutes stored in the preferences.
class SoftUpdateCheck {
public:
    static inline const QString pauseKey = QStringLiteral("pauseSoftVersionUpdateNotificationTill");
    static constexpr int snoozeSeconds = 1800;

    // The maker's version file; tests point it at the test backend.
    static QUrl versionFileUrl();
    static void setVersionFileUrl(const QUrl& url);

    // GETs the version file with a plain client (no session or application headers) and reads its "version".
    // Throws when there is no answer or no readable version.
    static QCoro::Task<SemanticVersion> fetchLatestVersion();

    // Whether the stored snooze moment is still ahead; throws on a stored moment that cannot be read.
    static bool isPaused(const QDateTime& now);
    // Stores now plus 30 minutes as the snooze moment.
    static void snooze(const QDateTime& now);

    // Runs the check: true when the update dialog is due. Never throws; failures are logged.
    static QCoro::Task<bool> dialogDue();
};

// Opens the maker's downloads page; never fails.
void launchAppUpdate();
// Opens the maker's release notes; never fails.
void openReleaseNotes();
