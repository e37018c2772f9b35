/*
 * Turns a location into the pages on screen. go, push and refresh first send it through
 * resolveRedirects, then match picks a route; go places the page as the base of the innermost
 * shell's navigator, while push stacks it on a displayed navigator and waits for its result.
 * chain_ names the shells on show, outermost first, and pop and currentLocation search the
 * navigators it leads to. baseLocation_ and baseExtra_ keep the last base navigation so that
 * rebuild can repeat it. Factories handed to navigators hold pointers into shells_ and routes_, so
 * those lists must not change after construction.
 */
#include "router/ui/app_router.h"

#include "app_localizations.h"
#include "router/auth_redirection.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcRouter, "dovrel.router")

namespace {

AppRouter* sharedRouter = nullptr;

// Keeps the base key of a shell's frame, such as "shell:home", apart from a page's default key,
// which is a location starting with "/".
const QString shellKeyPrefix = QStringLiteral("shell:");

QWidget* plainErrorPage(const QString& location, const QString& reason) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(page);
    // The location comes from a link or a typed address: shown as written, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(AppLocalizations::current().commonPageNotFound(location) + QLatin1Char('\n') + reason);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    return page;
}

}  // namespace

AppRouter::AppRouter(QList<ShellDef> shells, QList<RouteDef> routes, QObject* parent)
    : QObject(parent),
      shells_(std::move(shells)),
      routes_(std::move(routes)),
      root_(new Navigator(QStringLiteral("root"))),
      errorPage_(&plainErrorPage) {}

AppRouter::~AppRouter() {
    if (sharedRouter == this) {
        sharedRouter = nullptr;
    }
    // root_ is null if its window already deleted it, and a navigator with a parent is left for
    // that parent to delete.
    if (root_ && !root_->parent()) {
        delete root_;
    }
}

AppRouter* AppRouter::instance() {
    return sharedRouter;
}

void AppRouter::setInstance(AppRouter* router) {
    sharedRouter = router;
}

Navigator* AppRouter::navigator(const QString& id) const {
    if (id == QLatin1String("root")) {
        return root_;
    }
    return navigators_.value(id);
}

std::optional<AppRouter::Match> AppRouter::match(const Location& location) const {
    // The first match wins, so "/rooms/new" has to stand before "/rooms/:id" in the table.
    for (const RouteDef& route : routes_) {
        if (auto params = RoutePattern(route.path).match(location.path)) {
            return Match{&route, *params};
        }
    }
    return std::nullopt;
}

std::optional<QString> AppRouter::redirectFor(const Location& location) const {
    if (!redirect_) {
        return std::nullopt;
    }
    const auto matched = match(location);
    return redirect_(location, matched ? matched->route->path : QString());
}

const ShellDef* AppRouter::shell(const QString& id) const {
    for (const ShellDef& def : shells_) {
        if (def.id == id) {
            return &def;
        }
    }
    return nullptr;
}

// Walks from the inner shell outwards, so "room" inside "home" gives ["home", "room"]; an unknown
// id gives an empty chain. Parents must not form a cycle, or the walk would not end.
QStringList AppRouter::chainFor(const QString& shellId) const {
    QStringList chain;
    for (const ShellDef* def = shell(shellId); def; def = shell(def->parent)) {
        chain.prepend(def->id);
    }
    return chain;
}

void AppRouter::watch(Navigator* navigator) {
    Q_EMIT navigatorCreated(navigator);
    connect(navigator, &Navigator::pagePopped, this,
            [this] { Q_EMIT locationChanged(currentLocation().toString()); });
}

Navigator* AppRouter::ensureChain(const QStringList& chain, bool rebuildAll) {
    Navigator* parent = root_;
    for (const QString& id : chain) {
        const QString key = shellKeyPrefix + id;
        Navigator* existing = navigators_.value(id);
        // A replaced navigator is deleted later, so navigators_ may still hold one from a
        // discarded frame. The parent's base is checked too: a newly built parent has no base
        // page, so the shells inside it are built again.
        if (rebuildAll || !existing || parent->baseKey() != key || parent->basePage() == nullptr) {
            const ShellDef* def = shell(id);
            parent->setBase(
                [this, def] {
                    auto* navigator = new Navigator(def->id);
                    navigators_.insert(def->id, navigator);
                    watch(navigator);
                    return def->frame ? def->frame(navigator) : navigator;
                },
                key);
        }
        parent = navigators_.value(id);
    }
    return parent;
}

QWidget* AppRouter::buildPage(const RouteDef& route, const RouteContext& context) const {
    // A builder may throw, as pathInteger does for "abc"; the error page then takes the page's
    // place and the navigation goes on.
    try {
        return route.builder ? route.builder(context) : new QWidget;
    } catch (const std::exception& error) {
        qCWarning(lcRouter).noquote() << "Cannot build" << context.location.toString() << error.what();
        return errorPage_(context.location.toString(), QString::fromUtf8(error.what()));
    }
}

void AppRouter::showError(const Location& location, const QString& reason) {
    qCWarning(lcRouter).noquote() << "Router error at" << location.toString() << reason;
    for (Navigator* navigator : displayedNavigators()) {
        navigator->popAll();
    }
    // Cleared only after the loop, which needs the old chain to reach the navigators whose pushed
    // pages must close.
    chain_.clear();
    root_->setBase([this, location, reason] { return errorPage_(location.toString(), reason); },
                   QStringLiteral("error"));
    baseLocation_ = location;
    Q_EMIT locationChanged(location.toString());
}

void AppRouter::go(const QString& location, const QVariant& extra) {
    const RedirectOutcome outcome = resolveRedirects(
        Location::parse(location), [this](const Location& at) { return redirectFor(at); }, redirectLimit);
    if (outcome.loopError) {
        showError(outcome.location, AppLocalizations::current().commonTooManyRedirects());
        return;
    }
    goResolved(outcome.location, extra, false, nullptr);
}

void AppRouter::goResolved(const Location& location, const QVariant& extra, bool rebuildAll,
                           Navigator::PageFactory rebuiltBase, std::function<void(QWidget*)> carry) {
    const auto matched = match(location);
    if (!matched) {
        showError(location, AppLocalizations::current().commonNoRouteMatches());
        return;
    }
    const RouteDef& route = *matched->route;
    const RouteContext context{location, matched->params, extra, route.path};
    // Pages pushed on the old chain close, their callers resumed with null, even when the base
    // page below is kept. chain_ must still name the old shells here.
    for (Navigator* navigator : displayedNavigators()) {
        navigator->popAll();
    }
    const QStringList chain = chainFor(route.shell);
    Navigator* target = ensureChain(chain, rebuildAll);
    chain_ = chain;
    // With a pageKey that leaves out the query, going from "/rooms/7?tab=1" to "/rooms/7?tab=2"
    // keeps the page and calls onReuse; the default keys differ, so the page is built again.
    const QString key = route.pageKey ? route.pageKey(context) : location.toString();
    if (rebuiltBase) {
        target->setBase(std::move(rebuiltBase), key, location.toString(), std::move(carry));
    } else if (rebuildAll || target->baseKey() != key || !target->basePage()) {
        target->setBase([this, &route, context] { return buildPage(route, context); }, key,
                        location.toString(), std::move(carry));
    } else if (route.onReuse) {
        route.onReuse(target->basePage(), context);
    }
    // Set after the page is built, so a builder asking currentLocation still gets the previous
    // location; its context holds the new one.
    baseLocation_ = location;
    baseExtra_ = extra;
    Q_EMIT locationChanged(location.toString());
}

QList<Navigator*> AppRouter::displayedNavigators() const {
    QList<Navigator*> list{root_};
    for (const QString& id : chain_) {
        if (Navigator* navigator = navigators_.value(id)) {
            list.append(navigator);
        }
    }
    return list;
}

Navigator* AppRouter::pushTarget(const QString& shellId) const {
    const QStringList chain = chainFor(shellId);
    // A page goes on its shell's navigator only if that shell is on show. With ["home", "room"]
    // displayed, a "home" route covers the room frame within home; a route whose shell is not
    // displayed goes on the root and covers every frame.
    if (!chain.isEmpty() && chain_.mid(0, chain.size()) == chain) {
        if (Navigator* navigator = navigators_.value(chain.last())) {
            return navigator;
        }
    }
    return root_;
}

QCoro::Task<QVariant> AppRouter::push(const QString& location, const QVariant& extra) {
    const Location requested = Location::parse(location);
    const RedirectOutcome outcome = resolveRedirects(
        requested, [this](const Location& at) { return redirectFor(at); }, redirectLimit);
    // A redirected push turns into a go, which closes the pushed pages, and the caller gets null
    // at once.
    if (outcome.loopError || !(outcome.location == requested)) {
        go(outcome.location.toString(), extra);
        co_return QVariant();
    }
    const auto matched = match(requested);
    if (!matched) {
        showError(requested, AppLocalizations::current().commonNoRouteMatches());
        co_return QVariant();
    }
    const RouteDef* route = matched->route;
    // The context holds copies, since the page may be built again after the caller's arguments are
    // gone.
    const RouteContext context{requested, matched->params, extra, route->path};
    Navigator* target = pushTarget(route->shell);
    Completer<QVariant> result =
        target->push([this, route, context] { return buildPage(*route, context); }, requested.toString());
    Q_EMIT locationChanged(requested.toString());
    co_return co_await result;
}

bool AppRouter::canPop() const {
    const auto navigators = displayedNavigators();
    return std::any_of(navigators.begin(), navigators.end(),
                       [](Navigator* navigator) { return navigator->canPop(); });
}

void AppRouter::pop(const QVariant& result) {
    // The root comes first because its pushed pages cover the shells, and an outer shell's cover
    // the inner ones; one call closes one page.
    for (Navigator* navigator : displayedNavigators()) {
        if (navigator->canPop()) {
            navigator->pop(result);
            return;
        }
    }
}

Location AppRouter::currentLocation() const {
    for (Navigator* navigator : displayedNavigators()) {
        if (auto location = navigator->topLocation()) {
            return Location::parse(*location);
        }
    }
    return baseLocation_;
}

// When the redirect leaves the location as it is, nothing is touched, so pushed pages and their
// waiting callers stay.
void AppRouter::refresh() {
    const Location current = currentLocation();
    const RedirectOutcome outcome = resolveRedirects(
        current, [this](const Location& at) { return redirectFor(at); }, redirectLimit);
    if (outcome.loopError) {
        showError(outcome.location, AppLocalizations::current().commonTooManyRedirects());
    } else if (!(outcome.location == current)) {
        goResolved(outcome.location, QVariant(), false, nullptr);
    }
}

void AppRouter::rebuild() {
    struct Saved {
        QString navigator;
        QList<Navigator::Pushed> pages;
    };
    // The base page's state is taken while it is still what the user sees (or saw last beneath the pages on
    // it).
    Navigator* baseNavigator = chain_.isEmpty() ? root_.data() : navigators_.value(chain_.last()).data();
    const QWidget* basePage = baseNavigator ? baseNavigator->basePage() : nullptr;
    std::function<void(QWidget*)> baseCarry = Navigator::carriedState(basePage);
    QList<Saved> saved;
    // takePushed empties the stacks without completing the results, so the popAll in goResolved
    // finds nothing to end with null and the rebuilt pages keep them.
    for (Navigator* navigator : displayedNavigators()) {
        saved.append({navigator->debugLabel(), navigator->takePushed()});
    }
    if (!match(baseLocation_)) {
        showError(baseLocation_, AppLocalizations::current().commonNoRouteMatches());
        return;
    }
    // The base page comes back as it last stood, not from the record the navigation once handed it.
    goResolved(baseLocation_, baseExtra_, true, Navigator::rebuildFactory(basePage, nullptr),
               std::move(baseCarry));
    for (const Saved& entry : saved) {
        Navigator* target = navigator(entry.navigator);
        for (const Navigator::Pushed& page : entry.pages) {
            (target ? target : root_.data())->pushRebuilt(page);
        }
    }
    // goResolved announced the base location; with pages pushed back on top, the location shown
    // may be another.
    Q_EMIT locationChanged(currentLocation().toString());
}
