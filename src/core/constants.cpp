/*
 * Decides which origin the service is reached at. The build setting is the fallback: an
 * environment override replaces it only after passing the scheme and host check, and both outcomes
 * are logged.
 */
#include "core/constants.h"

#include "build_settings.h"

#include <QHostAddress>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcOrigin, "dovrel.origin")

namespace {

bool isLoopbackHost(const QString& host) {
    // QHostAddress reads numeric addresses and looks up no names, so "localhost" has to be
    // compared as text.
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ||
           QHostAddress(host).isLoopback();
}

// The session token and guests' data travel to the origin: plain HTTP is for a backend on this computer only
// (the demo, tests).
bool isAcceptableOrigin(const QUrl& origin) {
    if (!origin.isValid() || origin.host().isEmpty()) {
        return false;
    }
    const QString scheme = origin.scheme().toLower();
    return scheme == QLatin1String("https") ||
           (scheme == QLatin1String("http") && isLoopbackHost(origin.host()));
}

}  // namespace

QUrl apiOrigin() {
    const QUrl built(QString::fromUtf8(dovrel::build::apiOrigin));
    // An override made of blanks alone counts as unset.
    const QString override = qEnvironmentVariable("DOVREL_API_ORIGIN").trimmed();
    if (override.isEmpty()) {
        return built;
    }
    const QUrl requested(override);
    if (!isAcceptableOrigin(requested)) {
        // toDisplayString() leaves out a password contained in the URL, which keeps it from the
        // log.
        qCWarning(lcOrigin).noquote()
            << "DOVREL_API_ORIGIN" << requested.toDisplayString()
            << "refused: only HTTPS, or HTTP to this computer; using" << built.toDisplayString();
        return built;
    }
    qCWarning(lcOrigin).noquote() << "The service's origin is overridden by DOVREL_API_ORIGIN:"
                                  << requested.toDisplayString();
    return requested;
}
