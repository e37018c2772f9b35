/*
 * Decides where a navigation may go, given the session state. authRedirection answers for one
 * location, and resolveRedirects repeats such a function until the location settles or the limit
 * is passed. A rule may therefore answer with the location it was asked about, which ends the
 * chain.
 */
#include "router/auth_redirection.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRedirect, "dovrel.router")

namespace {

const QString updateRequiredPath = QStringLiteral("/ua/app-update-required");

// An unknown running version or a minimum that cannot be parsed does not block the user, and a
// version equal to the minimum passes.
bool runningVersionTooOld(const RedirectState& state) {
    if (!state.appVersion) {
        return false;
    }
    const auto minimum = SemanticVersion::parse(state.minimumAppVersion);
    return minimum && *state.appVersion < *minimum;
}

// The slash in the prefix keeps a path such as "/uab" out.
bool isUnderUa(const QString& path) {
    return path == QLatin1String("/ua") || path.startsWith(QLatin1String("/ua/"));
}

}  // namespace

QString homePathForRole(int role, bool noRooms, bool hasMenuItems) {
    switch (role) {
        case 20:
            return QStringLiteral("/housekeeping");
        case 40:
            return QStringLiteral("/restaurant/home");
        case 80:
            return QStringLiteral("/inventory/home");
        case 100:
            // Without rooms and without dishes, role 100 falls through to the bookings page like
            // the default.
            if (noRooms && hasMenuItems) {
                return QStringLiteral("/restaurant/home");
            }
            break;
        default:
            break;
    }
    return QStringLiteral("/room/bookings");
}

std::optional<QString> authRedirection(const RedirectState& state, const Location& location,
                                       const QString& matchedFullPath) {
    qCDebug(lcRedirect).noquote() << "Redirecting _authRedirection" << matchedFullPath;
    if (state.statusUnknown) {
        return std::nullopt;
    }
    if (!state.hasConfig) {
        // Tested before authError, so a configuration that failed to parse leads to the update
        // page even if both flags are set.
        if (state.configParseFailed) {
            return updateRequiredPath;
        }
        if (state.authError) {
            return QStringLiteral("/ua/error");
        }
        if (isUnderUa(location.path)) {
            // A pattern that equals the location's path leaves the user there, because the chain
            // stops on an unchanged location.
            return matchedFullPath.isEmpty() ? std::nullopt : std::optional<QString>(matchedFullPath);
        }
        return QStringLiteral("/");
    }
    // Checked ahead of the home page rule and for any path, so an outdated app is sent away from
    // deep links too.
    if (runningVersionTooOld(state)) {
        return updateRequiredPath;
    }
    // With a configuration and a recent enough version, other paths pass unchanged; "/" alone is
    // replaced by a home screen.
    if (location.path == QLatin1String("/")) {
        if (state.loadingEssentials) {
            return std::nullopt;
        }
        return homePathForRole(state.role, state.noRooms, state.hasMenuItems);
    }
    return std::nullopt;
}

RedirectOutcome resolveRedirects(const Location& start,
                                 const std::function<std::optional<QString>(const Location&)>& redirect,
                                 int limit) {
    RedirectOutcome outcome{start};
    for (int redirects = 0;; ++redirects) {
        const std::optional<QString> answer = redirect(outcome.location);
        if (!answer) {
            return outcome;
        }
        const Location next = Location::parse(*answer);
        // Comes before the limit check, so a chain that settles after exactly `limit` moves is no
        // error.
        if (next == outcome.location) {
            return outcome;
        }
        // With a limit of 5, five moves are made; a sixth different answer sets the error, and the
        // outcome keeps the fifth target.
        if (redirects >= limit) {
            outcome.loopError = true;
            return outcome;
        }
        outcome.location = next;
    }
}
