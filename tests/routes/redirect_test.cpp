/*
 * Checks the router's decisions as plain functions: the home path for a role, the redirect for a
 * session state, the chaining of redirects, and the reading of patterns, parameters and locations.
 * The redirect tests build a RedirectState by value, change the fields they are about and compare
 * the location that comes back. An answer of nullopt means no redirect, while a returned path may
 * also equal the one asked for, and both end a chain in resolveRedirects.
 */
#include "router/auth_redirection.h"
#include "router/route_pattern.h"

#include <gtest/gtest.h>

namespace {

// Running version 2.4.0 lies above the minimum 1.0.0, so the version check stays out of the way
// until a test changes either field. The essentials and menu item flags keep their defaults.
RedirectState signedIn(int role) {
    RedirectState state;
    state.statusUnknown = false;
    state.hasConfig = true;
    state.role = role;
    state.noRooms = false;
    state.appVersion = SemanticVersion{2, 4, 0};
    state.minimumAppVersion = QStringLiteral("1.0.0");
    return state;
}

// Leaves hasConfig at its default, which the cases without configuration rely on.
RedirectState signedOut() {
    RedirectState state;
    state.statusUnknown = false;
    return state;
}

// Without a pattern the parsed path stands in for it, without the query: "/settings/rooms?tab=2"
// is matched as "/settings/rooms".
std::optional<QString> redirect(const RedirectState& state, const QString& location,
                                const QString& pattern = {}) {
    const Location parsed = Location::parse(location);
    return authRedirection(state, parsed, pattern.isEmpty() ? parsed.path : pattern);
}

}  // namespace

TEST(HomePath, FollowsTheConfigurationsOwnRole) {
    struct Case {
        int role;
        bool noRooms;
        bool hasMenuItems;
        const char* home;
    };
    // The two flags matter for role 100 only when both are set: it then moves from
    // "/room/bookings" to "/restaurant/home". Role 50 stays on the bookings with both set, and
    // role 40 goes to the restaurant even without menu items. Role 7 shows the fallback to the
    // bookings.
    const Case cases[] = {
        {20, false, false, "/housekeeping"},   {40, false, false, "/restaurant/home"},
        {80, false, false, "/inventory/home"}, {60, false, false, "/room/bookings"},
        {50, true, true, "/room/bookings"},    {100, false, true, "/room/bookings"},
        {100, true, true, "/restaurant/home"}, {100, true, false, "/room/bookings"},
        {40, true, false, "/restaurant/home"}, {7, false, false, "/room/bookings"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(homePathForRole(c.role, c.noRooms, c.hasMenuItems), QString::fromLatin1(c.home)) << c.role;
    }
}

TEST(AuthRedirection, WithoutConfiguration) {
    struct Case {
        const char* name;
        bool parseFailed;
        bool authError;
        const char* location;
        std::optional<QString> expected;
    };
    // The first row sets both failures to fix their order: the parse failure is answered before
    // the 403. Pages that may stay are answered with their own path, not with nullopt. "/uab" goes
    // to login because the "ua" prefix has to be a whole path segment.
    const Case cases[] = {
        {"parse failure wins", true, true, "/", QStringLiteral("/ua/app-update-required")},
        {"parse failure from a deep page", true, false, "/invoices/42",
         QStringLiteral("/ua/app-update-required")},
        {"403", false, true, "/room/bookings", QStringLiteral("/ua/error")},
        {"403 on the error page stays", false, true, "/ua/error", QStringLiteral("/ua/error")},
        {"sign-up stays", false, false, "/ua/signup", QStringLiteral("/ua/signup")},
        {"login stays", false, false, "/", QStringLiteral("/")},
        {"app page goes to login", false, false, "/room/bookings", QStringLiteral("/")},
        {"logout goes to login", false, false, "/logout", QStringLiteral("/")},
        {"a path that only starts like ua", false, false, "/uab", QStringLiteral("/")},
    };
    for (const Case& c : cases) {
        RedirectState state = signedOut();
        state.configParseFailed = c.parseFailed;
        state.authError = c.authError;
        EXPECT_EQ(redirect(state, QString::fromLatin1(c.location)), c.expected) << c.name;
    }
}

TEST(AuthRedirection, NothingChangesWhileTheStatusIsUnknown) {
    RedirectState state;
    // On its own this would lead to the update page, so nullopt here proves that the unknown
    // status, the state's default, is looked at first.
    state.configParseFailed = true;
    EXPECT_EQ(redirect(state, QStringLiteral("/room/bookings")), std::nullopt);
}

TEST(AuthRedirection, WithConfiguration) {
    struct Case {
        const char* location;
        int role;
        std::optional<QString> expected;
    };
    // The role only decides where "/" leads; deeper locations are left alone with nullopt, even
    // "/ua/signup", which without a configuration is answered with its own path.
    const Case cases[] = {
        {"/", 20, QStringLiteral("/housekeeping")},  {"/", 80, QStringLiteral("/inventory/home")},
        {"/", 60, QStringLiteral("/room/bookings")}, {"/invoices/42", 100, std::nullopt},
        {"/ua/signup", 100, std::nullopt},           {"/settings/rooms?tab=2", 20, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(redirect(signedIn(c.role), QString::fromLatin1(c.location)), c.expected) << c.location;
    }
}

TEST(AuthRedirection, RunningVersionBelowTheMinimumLeadsEverywhereToUpdateRequired) {
    RedirectState state = signedIn(100);
    state.appVersion = SemanticVersion{2, 3, 0};
    state.minimumAppVersion = QStringLiteral("2.4.0");
    // The update page itself is in the list: it is answered with its own path, which lets a chain
    // of redirects come to rest there.
    for (const char* location : {"/", "/invoices/42", "/ua/signup", "/ua/app-update-required"}) {
        EXPECT_EQ(redirect(state, QString::fromLatin1(location)), QStringLiteral("/ua/app-update-required"))
            << location;
    }
    // The minimum is inclusive: running 2.3.0 satisfies a minimum of 2.3.0, and the pre-release
    // below does not lock it out either.
    state.minimumAppVersion = QStringLiteral("2.3.0");
    EXPECT_EQ(redirect(state, QStringLiteral("/invoices/42")), std::nullopt);
    state.minimumAppVersion = QStringLiteral("2.3.0-beta");
    EXPECT_EQ(redirect(state, QStringLiteral("/invoices/42")), std::nullopt);
    state.minimumAppVersion = QStringLiteral("9.9.9");
    state.appVersion.reset();
    EXPECT_EQ(redirect(state, QStringLiteral("/invoices/42")), std::nullopt) << "unknown running version";
    state.appVersion = SemanticVersion{2, 3, 0};
    // A minimum that cannot be read blocks nobody, just like an unknown running version.
    state.minimumAppVersion = QStringLiteral("not a version");
    EXPECT_EQ(redirect(state, QStringLiteral("/invoices/42")), std::nullopt);
}

TEST(ResolveRedirects, FollowsUntilTheAnswerIsTheLocationItself) {
    RedirectState state = signedIn(100);
    state.appVersion = SemanticVersion{1, 0, 0};
    state.minimumAppVersion = QStringLiteral("2.0.0");
    const auto redirectFn = [&](const Location& location) {
        return authRedirection(state, location, location.path);
    };
    // "/" leads to the update page, and asking again from there gives the same path, which ends
    // the chain without counting as a loop.
    const RedirectOutcome outcome = resolveRedirects(Location::parse(QStringLiteral("/")), redirectFn);
    EXPECT_FALSE(outcome.loopError);
    EXPECT_EQ(outcome.location.toString(), QStringLiteral("/ua/app-update-required"));
}

TEST(ResolveRedirects, MoreThanFiveRedirectsInARowIsALoop) {
    int calls = 0;
    // Each call names a new location, so only the number of redirects can reveal the loop, not a
    // repeated path.
    const auto endless = [&](const Location&) { return QStringLiteral("/step/%1").arg(++calls); };
    EXPECT_TRUE(resolveRedirects(Location::parse(QStringLiteral("/")), endless).loopError);

    int hops = 0;
    // Answers "/hop/1" to "/hop/5" and then nullopt on the sixth call, the longest chain still
    // allowed. The return type is spelled out because the two returns differ in type.
    const auto five = [&](const Location&) -> std::optional<QString> {
        if (hops == 5) {
            return std::nullopt;
        }
        return QStringLiteral("/hop/%1").arg(++hops);
    };
    const RedirectOutcome outcome = resolveRedirects(Location::parse(QStringLiteral("/")), five);
    EXPECT_FALSE(outcome.loopError);
    EXPECT_EQ(outcome.location.path, QStringLiteral("/hop/5"));
}

TEST(RoutePattern, MatchesWholePathsAndReadsParameters) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
        PathParams params;
    };
    const Case cases[] = {
        {"/invoices/:invoiceId", "/invoices/42", true, {{QStringLiteral("invoiceId"), QStringLiteral("42")}}},
        {"/invoices", "/invoices/42", false, {}},
        {"/invoices/:invoiceId", "/invoices", false, {}},
        {"/room/bookings/:folioId/:roomReservationId",
         "/room/bookings/7/9",
         true,
         {{QStringLiteral("folioId"), QStringLiteral("7")},
          {QStringLiteral("roomReservationId"), QStringLiteral("9")}}},
        {"/", "/", true, {}},
        {"/settings", "/settings/rooms", false, {}},
        {"/settings/rooms", "/settings/rooms/", true, {}},
    };
    for (const Case& c : cases) {
        const auto params = RoutePattern(QString::fromLatin1(c.pattern)).match(QString::fromLatin1(c.path));
        EXPECT_EQ(params.has_value(), c.matches) << c.pattern << " " << c.path;
        // EXPECT_EQ does not stop the test, so a case that wrongly fails to match must not reach
        // the dereference.
        if (params) {
            EXPECT_EQ(*params, c.params) << c.pattern;
        }
    }
}

TEST(RouteParameters, PathIntegersAreStrictQueryIntegersLenient) {
    // "4x" begins with a digit, so it shows that a partly numeric path value is refused rather
    // than read as 4.
    const PathParams params{{QStringLiteral("id"), QStringLiteral("42")},
                            {QStringLiteral("bad"), QStringLiteral("4x")}};
    EXPECT_EQ(pathInteger(params, QStringLiteral("id")), 42);
    EXPECT_THROW(pathInteger(params, QStringLiteral("bad")), RouteParameterError);
    EXPECT_EQ(lenientInteger(QStringLiteral("17")), 17);
    EXPECT_EQ(lenientInteger(QStringLiteral("abc")), std::nullopt);
    EXPECT_EQ(lenientInteger(std::nullopt), std::nullopt);
}

TEST(Location, ParsesAndWritesPathAndOrderedQuery) {
    const Location location = Location::parse(QStringLiteral("/audit-log?model=folio&object=x%201&empty="));
    EXPECT_EQ(location.path, QStringLiteral("/audit-log"));
    EXPECT_EQ(location.queryValue(QStringLiteral("model")), QStringLiteral("folio"));
    EXPECT_EQ(location.queryValue(QStringLiteral("object")), QStringLiteral("x 1"));
    // A key with an empty value still yields a value, unlike a missing key, which yields nullopt.
    EXPECT_EQ(location.queryValue(QStringLiteral("empty")), QString());
    EXPECT_EQ(location.queryValue(QStringLiteral("missing")), std::nullopt);
    EXPECT_EQ(location.toString(), QStringLiteral("/audit-log?model=folio&object=x%201&empty="));
    // Writing a location normalises it: the leading slash is added and the trailing one dropped.
    EXPECT_EQ(Location::parse(QStringLiteral("settings/rooms/")).toString(),
              QStringLiteral("/settings/rooms"));
    // The query is split before it is decoded; the other way round, "a%26b" would break at the
    // ampersand and give only "a".
    EXPECT_EQ(Location::parse(QStringLiteral("/search?q=a%26b")).queryValue(QStringLiteral("q")),
              QStringLiteral("a&b"));
}

TEST(AuthRedirection, TheHomeOfTheBareLocationWaitsForTheEssentials) {
    RedirectState state = signedIn(100);
    state.noRooms = true;
    // For role 100 without rooms the home depends on hasMenuItems: "/room/bookings" without them,
    // "/restaurant/home" with them. Answering before the essentials are loaded could pick the
    // wrong one, so "/" stays put until then.
    state.loadingEssentials = true;
    EXPECT_EQ(redirect(state, QStringLiteral("/")), std::nullopt);
    EXPECT_EQ(redirect(state, QStringLiteral("/invoices/4")), std::nullopt);
    state.loadingEssentials = false;
    state.hasMenuItems = true;
    EXPECT_EQ(redirect(state, QStringLiteral("/")), QStringLiteral("/restaurant/home"));
}
