/*
 * Decides whether to offer a newer version and opens the related web pages. dialogDue drives the
 * check: it fetches the published version, compares it with the running one, and consults the
 * snooze only when an update exists. snooze and isPaused share one preferences entry, which holds
 * the end of the pause as text.
 */
#include "shared/services/app_update.h"

#include "build_settings.h"
#include "core/clock.h"
#include "core/http_client.h"
#include "core/json_read.h"
#include "shared/url_launcher.h"

#include <QJsonObject>
#include <QLoggingCategory>
#include <QSettings>

Q_LOGGING_CATEGORY(lcAppUpdate, "dovrel.app_update")

namespace {

// Shared by the whole process; while it is empty, the address from the build settings applies.
std::optional<QUrl> versionFileOverride;

// The text carries no UTC offset, so isPaused reads it back as local time. The milliseconds match
// the ISODateWithMs form used there.
const QString snoozeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

}  // namespace

QUrl SoftUpdateCheck::versionFileUrl() {
    return versionFileOverride.value_or(QUrl(QString::fromUtf8(dovrel::build::versionFileUrl)));
}

void SoftUpdateCheck::setVersionFileUrl(const QUrl& url) {
    // An empty address removes the override and brings the built-in address back.
    versionFileOverride = url.isEmpty() ? std::nullopt : std::optional<QUrl>(url);
}

QCoro::Task<SemanticVersion> SoftUpdateCheck::fetchLatestVersion() {
    HttpClient plain{QUrl()};
    // The current time in the query changes the address from one check to the next, which keeps
    // caches from answering with an old version file.
    HttpRequest request =
        makeRequest(QStringLiteral("GET"), versionFileUrl().toString(), std::nullopt,
                    {{QStringLiteral("no_cache"), Clock::instance().now().toString(Qt::ISODateWithMs)}});
    const HttpResponse response = co_await plain.send(request);
    const QString text = json::requireString(response.object(), QStringLiteral("version"));
    const std::optional<SemanticVersion> latest = SemanticVersion::parse(text);
    if (!latest) {
        throw JsonReadError(QStringLiteral("version: not a semantic version"));
    }
    co_return *latest;
}

// Nothing stored means no pause. The end itself is no longer paused: a snooze at 10:00:00 holds at
// 10:29:59 and is over at 10:30:00.
bool SoftUpdateCheck::isPaused(const QDateTime& now) {
    const QVariant stored = QSettings().value(pauseKey);
    if (!stored.isValid()) {
        return false;
    }
    const QDateTime till = QDateTime::fromString(stored.toString(), Qt::ISODateWithMs);
    if (!till.isValid()) {
        // Within dialogDue this ends in the catch block, so an unreadable entry suppresses the
        // dialog.
        throw std::runtime_error("unreadable snooze moment");
    }
    return now < till;
}

void SoftUpdateCheck::snooze(const QDateTime& now) {
    QSettings().setValue(pauseKey, now.addSecs(snoozeSeconds).toString(snoozeFormat));
}

QCoro::Task<bool> SoftUpdateCheck::dialogDue() {
    try {
        const SemanticVersion latest = co_await fetchLatestVersion();
        const std::optional<SemanticVersion> running = appVersionEntry(appVersionFileText());
        qCDebug(lcAppUpdate).noquote()
            << "🔄 Running version: " << (running ? running->toString() : QStringLiteral("unknown"))
            << " ; latest version: " << latest.toString() << "(" << versionFileUrl().toString() << ")";
        // Only a strictly older running version goes on: 1.4.0 against 1.5.0 does, while 1.5.0
        // against 1.5.0 or an unknown running version does not.
        if (!running || !(*running < latest)) {
            co_return false;
        }
        if (isPaused(Clock::instance().now())) {
            qCDebug(lcAppUpdate) << "Notification paused. skipping alert dialog.";
            co_return false;
        }
        co_return true;
    } catch (const std::exception& error) {
        // A failed check falls through to false, so being offline looks the same to the caller as
        // being up to date.
        qCDebug(lcAppUpdate) << "Soft Version check failed" << error.what();
    }
    co_return false;
}

void launchAppUpdate() {
    const QUrl address(QString::fromUtf8(dovrel::build::downloadsUrl));
    try {
        const bool opened = launchDataLink(address);
        qCDebug(lcAppUpdate).noquote() << "launchAppUpdate: '" + address.toString() + "' ->" << opened;
    } catch (const std::exception& error) {
        qCDebug(lcAppUpdate).noquote()
            << "launchAppUpdate: '" + address.toString() + "' threw" << error.what();
    }
}

void openReleaseNotes() {
    launchDataLink(QUrl(QString::fromUtf8(dovrel::build::releaseNotesUrl)));
}
