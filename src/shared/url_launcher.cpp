/*
 * Passes links to the desktop or to a replacement opener; launchDataLink checks scheme and host
 * first, then goes through launchUrl as well.
 */
#include "shared/url_launcher.h"

#include <QDesktopServices>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUrlLauncher, "dovrel.url_launcher")

namespace {

UrlOpener& customOpener() {
    // Built on first use, so it exists however early setUrlOpener is called.
    static UrlOpener opener;
    return opener;
}

}  // namespace

bool launchUrl(const QUrl& url) {
    if (customOpener()) {
        return customOpener()(url);
    }
    return QDesktopServices::openUrl(url);
}

bool isOpenableDataLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

bool launchDataLink(const QUrl& url) {
    if (!isOpenableDataLink(url)) {
        // A relative link has no scheme and is logged as "none".
        const QString scheme = url.scheme().isEmpty() ? QStringLiteral("none") : url.scheme();
        qCWarning(lcUrlLauncher).noquote()
            << QStringLiteral("A link that is not a web address was not opened (scheme %1)").arg(scheme);
        return false;
    }
    return launchUrl(url);
}

void setUrlOpener(UrlOpener opener) {
    customOpener() = std::move(opener);
}
