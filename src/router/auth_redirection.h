#pragma once

#include "core/app_version.h"
#include "router/location.h"

#include <QString>

#include <functional>
#include <optional>

// What the redirect reads of the session state, so that it stays a plain function.
struct RedirectState {
    bool statusUnknown = true;  // the first configuration load has not ended yet
    bool hasConfig = false;
    bool configParseFailed = false;
    bool authError = false;
    std::optional<SemanticVersion> appVersion;
    QString minimumAppVersion;
    int role = 0;
    bool noRooms = true;
    bool hasMenuItems = false;
    // The essentials lists of a fresh configuration are still on their way: the home of "/" waits for them,
    // since it depends on the rooms and dishes.
    bool loadingEssentials = false;
};

// The home screen of the configuration's own role; a role-100 property without rooms but with dishes starts
// in the restaurant.
QString homePathForRole(int role, bool noRooms, bool hasMenuItems);

// The navigation guard: the location to go to instead, or nothing to proceed. matchedFullPath is the pattern
// of the route the location matched (empty when none did).
std::optional<QString> authRedirection(const RedirectState& state, const Location& location,
                                       const QString& matchedFullPath);

struct RedirectOutcome {
    Location location;
    bool loopError = false;  // more redirects in a row than the limit allows
};

// Follows the redirect from a location until it answers nothing or its own location; more than `limit`
// redirects in a row end in the loop error.
RedirectOutcome resolveRedirects(const Location& start,
                                 const std::function<std::optional<QString>(const Location&)>& redirect,
                                 int limit = 5);
