#pragma once

#include "router/location.h"
#include "router/route_pattern.h"
#include "router/ui/navigator.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <optional>

// What a route's builder receives: the location, its path parameters and the navigation's extra object.
struct RouteContext {
    Location location;
    PathParams params;
    QVariant extra;
    QString fullPath;  // the matched pattern
};

// One entry of the route table.
struct RouteDef {
    QString path;  // pattern, parameters written ":name"
    QString name;
    QString shell;  // id of the innermost shell the page sits in
    std::function<QWidget*(const RouteContext&)> builder;
    // The page's identity: a navigation to the same identity keeps the page. Defaults to the whole location.
    std::function<QString(const RouteContext&)> pageKey;
    // Told when a navigation keeps the page shown (same page key) with the new location, so the page can take
    // new query parameters.
    std::function<void(QWidget* page, const RouteContext&)> onReuse;
};

// A frame around a navigator of its own (the authenticated and unauthenticated frames, the feature frames).
struct ShellDef {
    QString id;                                           // also the navigator's debug label
    QString parent;                                       // the enclosing shell, empty for the root navigator
    std::function<QWidget*(Navigator* navigator)> frame;  // takes ownership of the navigator
};

// The application's router: the route table, nested shells with their own navigation stacks, go (replace the
// location), push and pop with results, and a redirect run before every navigation and on refresh.
class AppRouter : public QObject {
    Q_OBJECT
public:
    using Redirect = std::function<std::optional<QString>(const Location& location, const QString& fullPath)>;
    static constexpr int redirectLimit = 5;

    AppRouter(QList<ShellDef> shells, QList<RouteDef> routes, QObject* parent = nullptr);
    ~AppRouter() override;

    void setRedirect(Redirect redirect) { redirect_ = std::move(redirect); }
    // The page shown for a location that no route matches, or a redirect loop.
    void setErrorPageBuilder(
        std::function<QWidget*(const QString& location, const QString& reason)> builder) {
        errorPage_ = std::move(builder);
    }

    // The root navigator, to be placed in the main window. The router keeps ownership until it is reparented.
    Navigator* rootNavigator() const { return root_; }
    Navigator* navigator(const QString& id) const;

    void go(const QString& location, const QVariant& extra = {});
    // Pushes a location on top of the current one; completes with the result given to pop, or null.
    QCoro::Task<QVariant> push(const QString& location, const QVariant& extra = {});
    bool canPop() const;
    void pop(const QVariant& result = {});

    // The location shown: the top-most pushed location, else the location of the last go.
    Location currentLocation() const;
    // Runs the redirect on the current location again (the session state changed).
    void refresh();
    // Builds every visible page and frame again, keeping the location and the pushed pages.
    void rebuild();

    // The route a location matches, in the table's order.
    struct Match {
        const RouteDef* route = nullptr;
        PathParams params;
    };
    std::optional<Match> match(const Location& location) const;

    static AppRouter* instance();
    static void setInstance(AppRouter* router);

Q_SIGNALS:
    void locationChanged(const QString& location);
    void navigatorCreated(Navigator* navigator);

private:
    // rebuiltBase: with rebuildAll, builds the base page as it last stood instead of from the route; carry
    // hands the new base page what the one it replaces held.
    void goResolved(const Location& location, const QVariant& extra, bool rebuildAll,
                    Navigator::PageFactory rebuiltBase, std::function<void(QWidget*)> carry = {});
    std::optional<QString> redirectFor(const Location& location) const;
    QStringList chainFor(const QString& shell) const;
    const ShellDef* shell(const QString& id) const;
    Navigator* ensureChain(const QStringList& chain, bool rebuildAll);
    QList<Navigator*> displayedNavigators() const;
    Navigator* pushTarget(const QString& shell) const;
    void showError(const Location& location, const QString& reason);
    QWidget* buildPage(const RouteDef& route, const RouteContext& context) const;
    void watch(Navigator* navigator);

    QList<ShellDef> shells_;
    QList<RouteDef> routes_;
    QPointer<Navigator> root_;
    QHash<QString, QPointer<Navigator>> navigators_;
    QStringList chain_;
    Location baseLocation_;
    QVariant baseExtra_;
    Redirect redirect_;
    std::function<QWidget*(const QString&, const QString&)> errorPage_;
};
