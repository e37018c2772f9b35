/*
 * Holds the state of a signed-in session and tells listeners when it changes. A load fetches the
 * user configuration, publishes it, then fetches the essentials lists, and ends by starting the
 * checklist and order count requests. Field changes that readers depend on go through change(),
 * which compares a snapshot from before with one from after and emits signals on a difference.
 * Requests are coroutines, so the object may be gone or a newer request started when an answer
 * comes; a weak pointer and request counters decide whether an answer still counts. prepare() must
 * run before the first request, because it puts the session interceptor on the client.
 */
#include "session/user_config_inherited_widget.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/currency.h"
#include "core/detached_task.h"
#include "core/http_client.h"
#include "session/authentication_service.h"
#include "session/session_interceptor.h"
#include "session/session_token_store.h"
#include "session/settings_services.h"
#include "shared/service_support.h"
#include "shared/services/inventory_service.h"
#include "shared/services/online_orders_service.h"
#include "shared/services/room_services.h"
#include "shared/tags/tag_service.h"

#include <QLoggingCategory>
#include <QSettings>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcSessionState, "dovrel.session")

namespace {

// The fallback for maybeOf() when the object tree holds no session. The constructor sets it, so
// the instance built last wins.
UserConfigInheritedWidget* currentSession = nullptr;

// Cuts at the first underscore, then at the first hyphen, so "pt_BR" gives "pt", "en-US" gives
// "en" and "de" stays as it is.
QString languagePart(const QString& code) {
    return code.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0);
}

// Returns a task of a plain list, the form reloadList() takes, as do the two loaders below.
QCoro::Task<QList<RatePlan>> loadRatePlans() {
    const HttpResponse response =
        co_await HttpClient::instance().get(QStringLiteral("/api/price-modifiers/rate-plans/"));
    co_return listAnswer<RatePlan>(response, &RatePlan::fromJson);
}

QCoro::Task<QList<Hall>> loadHalls() {
    const HttpResponse response = co_await HttpClient::instance().get(QStringLiteral("/api/hall/"));
    co_return listAnswer<Hall>(response, &Hall::fromJson);
}

QCoro::Task<QList<Tag>> loadTags() {
    auto [tags, count] = co_await TagService::getTags();
    // A structured binding is not moved implicitly on return, so without std::move the list would
    // be copied.
    co_return std::move(tags);
}

}  // namespace

// What readers depend on: a difference between two snapshots notifies them.
struct UserConfigInheritedWidget::Snapshot {
    std::optional<QString> locale;
    QList<MenuCategory> menuCategories;
    QList<MenuItem> menuItems;
    QList<RoomType> roomTypes;
    QList<Product> roomAddons;
    QList<Room> rooms;
    QList<Hall> halls;
    QList<StockItem> inventoryStockItems;
    QList<ChecklistStep> checklist;
    // Stands in for the rate plans, tags and taxes, which are not compared themselves. Code that
    // replaces one of them must raise the version, or readers are not told.
    int identityListsVersion = 0;
    bool hasConfig = false;
    // Makes a reloaded configuration count as a change even when the other compared fields are
    // equal.
    QDateTime loadedAt;
    QString orgNameHotel;
    int onlineOrdersWaiting = 0;
    bool loadingUser = false;
    bool loadingEssentials = false;

    bool operator==(const Snapshot&) const = default;
};

UserConfigInheritedWidget::UserConfigInheritedWidget(QObject* parent, SessionTokenStore* store,
                                                     HttpClient* client)
    : QObject(parent),
      store_(store ? *store : SessionTokenStore::instance()),
      client_(client ? client : &HttpClient::instance()) {
    // Replaces an earlier instance as the fallback; the destructor clears the pointer only if it
    // still names the object being destroyed.
    currentSession = this;
}

UserConfigInheritedWidget::~UserConfigInheritedWidget() {
    // client_ is a weak pointer, so a client destroyed before the session is skipped here.
    if (client_ && interceptor_) {
        client_->removeInterceptor(interceptor_);
    }
    if (currentSession == this) {
        currentSession = nullptr;
    }
}

// Walks from the object up to the root and looks at each level first at the object itself, then at
// its direct children, so the nearest session wins. A null context skips the walk and gives the
// current session.
UserConfigInheritedWidget* UserConfigInheritedWidget::maybeOf(const QObject* context) {
    for (const QObject* object = context; object; object = object->parent()) {
        if (auto* session = qobject_cast<UserConfigInheritedWidget*>(const_cast<QObject*>(object))) {
            return session;
        }
        if (auto* session =
                object->findChild<UserConfigInheritedWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            return session;
        }
    }
    return currentSession;
}

UserConfigInheritedWidget& UserConfigInheritedWidget::of(const QObject* context) {
    if (UserConfigInheritedWidget* session = maybeOf(context)) {
        return *session;
    }
    throw std::logic_error("UserConfigInheritedWidget::of called without a session state");
}

UserConfigInheritedWidget::Snapshot UserConfigInheritedWidget::snapshot() const {
    Snapshot s;
    s.locale = locale_;
    s.menuCategories = essentials_.menuCategories;
    s.menuItems = essentials_.menuItems;
    s.roomTypes = essentials_.roomTypes;
    s.roomAddons = essentials_.roomAddons;
    s.rooms = essentials_.rooms;
    s.halls = essentials_.halls;
    s.inventoryStockItems = essentials_.inventoryStockItems;
    s.checklist = checklist_;
    s.identityListsVersion = identityListsVersion_;
    s.hasConfig = userConfig_.has_value();
    s.loadedAt = userConfig_ ? userConfig_->loadedAt : QDateTime();
    s.orgNameHotel = userConfig_ ? userConfig_->orgNameHotel : QString();
    s.onlineOrdersWaiting = onlineOrdersWaiting_;
    s.loadingUser = loadingUser_;
    s.loadingEssentials = loadingEssentials_;
    return s;
}

// Runs apply at once, between two snapshots, so callers may capture locals by reference. Fields
// outside the snapshot, such as networkError_ or the room type colours, can change here without a
// signal; group them with a compared field if readers must hear of it.
void UserConfigInheritedWidget::change(const std::function<void()>& apply) {
    const Snapshot before = snapshot();
    apply();
    const Snapshot after = snapshot();
    const bool notify = !(before == after);
    qCDebug(lcSessionState) << "updateShouldNotify" << notify << "locale" << (before.locale != after.locale)
                            << "config"
                            << (before.hasConfig != after.hasConfig || before.loadedAt != after.loadedAt)
                            << "loadingUser" << after.loadingUser << "loadingEssentials"
                            << after.loadingEssentials;
    // The language is part of the snapshot too, so a new one emits both signals, localeChanged()
    // first.
    if (before.locale != after.locale) {
        Q_EMIT localeChanged();
    }
    if (notify) {
        Q_EMIT changed();
    }
}

QCoro::Task<> UserConfigInheritedWidget::start() {
    prepare();
    co_await getUserInfo();
}

void UserConfigInheritedWidget::prepare() {
    if (prepared_) {
        return;
    }
    // Set before the work so that start() does not repeat it after an earlier direct call.
    prepared_ = true;
    loadLocale();
    qCDebug(lcSessionState) << "Setting session_token interceptor for app";
    installInterceptor();
}

void UserConfigInheritedWidget::loadLocale() {
    const QString stored = QSettings().value(localeKey).toString();
    if (!stored.isEmpty()) {
        // The application's locale is switched before change() emits, so that listeners already
        // find the new language in place.
        AppLocalizations::setCurrentLocale(stored);
        change([&] { locale_ = stored; });
    }
}

void UserConfigInheritedWidget::installInterceptor() {
    if (!client_ || interceptor_) {
        return;
    }
    // The callback keeps a bare pointer to this session, which is why the destructor must take the
    // interceptor off the client. It sets the flag without change(), as networkError_ is not in
    // the snapshot and would emit nothing.
    interceptor_ = std::make_shared<SessionInterceptor>(
        store_, [this] { networkError_ = true; }, client_);
    client_->addInterceptor(interceptor_);
}

void UserConfigInheritedWidget::holdSessionToken(std::optional<QString> token) {
    // Before prepare() has installed the interceptor there is nothing to hold the token, and the
    // call has no effect.
    if (interceptor_) {
        interceptor_->holdToken(std::move(token));
    }
}

void UserConfigInheritedWidget::setLocale(std::optional<QString> languageCode) {
    QSettings settings;
    if (languageCode && !languageCode->isEmpty()) {
        languageCode = languagePart(*languageCode);
        settings.setValue(localeKey, *languageCode);
    } else {
        // An empty code is treated like none: the stored key is removed and locale_ becomes empty,
        // not an empty string.
        languageCode.reset();
        settings.remove(localeKey);
    }
    AppLocalizations::setCurrentLocale(languageCode.value_or(QString()));
    change([&] { locale_ = languageCode; });
}

QList<TaxChipOption> UserConfigInheritedWidget::taxChipOptions() const {
    QList<TaxChipOption> options;
    // Without a configuration the list is empty, even if taxes from an earlier load are still
    // held.
    if (!userConfig_) {
        return options;
    }
    for (const BackendTax& tax : essentials_.taxes) {
        Tax value;
        value.id = tax.id;
        value.title = tax.title;
        options.append({value, tax.title});
    }
    return options;
}

RedirectState UserConfigInheritedWidget::redirectState() const {
    RedirectState state;
    state.statusUnknown = authStatus_ == AuthStatus::unknown;
    state.hasConfig = userConfig_.has_value();
    state.configParseFailed = configParseFailed_;
    state.authError = authError_;
    state.appVersion = appVersion_;
    state.minimumAppVersion = userConfig_ ? userConfig_->minimumAppVersion : QString();
    // This is the user's own role, not effectiveRole(), so a signed-in staff member does not alter
    // it. Without a configuration it is 0.
    state.role = userConfig_ ? userConfig_->role : 0;
    // Also true before the rooms have been loaded, so it has meaning only together with
    // loadingEssentials.
    state.noRooms = essentials_.rooms.isEmpty();
    state.hasMenuItems = !essentials_.menuItems.isEmpty();
    state.loadingEssentials = loadingEssentials_;
    return state;
}

QCoro::Task<bool> UserConfigInheritedWidget::getUserInfo() {
    // Each load takes the next number. If load 2 starts while load 1 waits, load 1 finds 1 != 2 on
    // its return and leaves the state alone.
    const int generation = ++loadGeneration_;
    QPointer<UserConfigInheritedWidget> self(this);
    change([&] { loadingUser_ = true; });
    std::optional<HttpError> httpFailure;
    bool failed = false;
    try {
        UserConfig config = co_await AuthenticationService::getUserInfo();
        if (!self || generation != loadGeneration_) {
            co_return false;
        }
        // Must come before the configuration is moved away below, and before change() emits, so
        // that listeners already work with the new currency.
        setOrgCurrency(config.orgCountry, config.orgCurrency);
        // An answer clears the flags of earlier loads that got none or were refused.
        change([&] {
            userConfig_ = std::move(config);
            loadingUser_ = false;
            authStatus_ = AuthStatus::authenticated;
            configParseFailed_ = false;
            networkError_ = false;
            authError_ = false;
        });
        // The configuration is already published at this point. If the essentials fail, the
        // exception reaches the handlers below and applyFailure() takes the configuration back.
        co_await fetchEssentials(generation);
        if (!self) {
            co_return false;
        }
    } catch (const HttpError& error) {
        httpFailure = error;
        failed = true;
    } catch (const std::exception& error) {
        // httpFailure stays empty here, which applyFailure() takes as an answer that could not be
        // read.
        qCWarning(lcSessionState) << "getUserInfo could not read the answer:" << error.what();
        failed = true;
    }
    // Covers failures as well: an outdated load that fails must not wipe the configuration of a
    // newer one.
    if (!self || generation != loadGeneration_) {
        co_return false;
    }
    if (failed) {
        applyFailure(httpFailure);
        co_return false;
    }
    // Neither request is awaited, so the result does not wait for them. Both read the role from
    // userConfig_ and so must start after it is set.
    detach(fetchChecklist(), "Loading the checklist");
    detach(fetchOnlineOrdersWaiting(), "Counting the online orders waiting");
    co_return true;
}

// Drops the configuration and sets the flags by kind of failure. An unreadable answer leaves the
// user authenticated with configParseFailed_ set; an answered 403 gives authenticated with
// authError_; an answered 401 gives unauthenticated without it.
void UserConfigInheritedWidget::applyFailure(const std::optional<HttpError>& httpFailure) {
    if (!httpFailure) {
        change([&] {
            userConfig_.reset();
            loadingUser_ = false;
            authError_ = true;
            networkError_ = false;
            authStatus_ = AuthStatus::authenticated;
            configParseFailed_ = true;
        });
        return;
    }
    qCDebug(lcSessionState) << "getUserInfo failed";
    const bool noAnswer = isNoAnswer(*httpFailure);
    const bool forbidden = httpFailure->statusCode() == 403;
    change([&] {
        userConfig_.reset();
        loadingUser_ = false;
        authStatus_ = forbidden ? AuthStatus::authenticated : AuthStatus::unauthenticated;
        networkError_ = noAnswer;
        // With no answer, nothing new is known about access, so authError_ keeps its earlier
        // value.
        if (!noAnswer) {
            authError_ = forbidden;
        }
    });
}

QCoro::Task<> UserConfigInheritedWidget::fetchEssentials(int generation) {
    change([&] { loadingEssentials_ = true; });
    const std::optional<SemanticVersion> version = appVersionEntry(appVersionFileText());
    QPointer<UserConfigInheritedWidget> self(this);
    Essentials essentials = co_await AuthenticationService::getEssentials();
    if (!self || generation != loadGeneration_) {
        co_return;
    }
    // Outdates the list reloads still under way: a rooms reload holding number 3 finds 4 and drops
    // its answer. Lists without an entry were not reloaded yet, so they need no number.
    for (auto& [list, request] : listRequests_) {
        ++request;
    }
    change([&] {
        loadingEssentials_ = false;
        appVersion_ = version;
        supportTickets_ = CustomerSupportTicket::cannedTickets();
        // Reads the room types before the next line moves them away.
        roomTypeColors_ = assignRoomTypeColors(essentials.roomTypes);
        essentials_ = std::move(essentials);
        ++identityListsVersion_;
    });
}

template <typename List, typename Apply>
QCoro::Task<> UserConfigInheritedWidget::reloadList(EssentialList list, QCoro::Task<List> load, Apply apply) {
    // The number is taken before waiting, so a later reload of the same list, or a whole
    // essentials load, makes this one outdated. Lists are counted apart and do not disturb each
    // other.
    const int request = ++listRequests_[list];
    QPointer<UserConfigInheritedWidget> self(this);
    // A failed load throws here, before apply runs.
    List records = co_await std::move(load);
    // apply captures the session's bare pointer, so it may run only after this check.
    if (!self || request != listRequests_[list]) {
        co_return;
    }
    change([&] { apply(std::move(records)); });
}

QCoro::Task<> UserConfigInheritedWidget::fetchMenuItems() {
    co_await reloadList(EssentialList::menuItems, OrgConfigurationService::fetchMenuItems(),
                        [this](QList<MenuItem> items) { essentials_.menuItems = std::move(items); });
}

QCoro::Task<> UserConfigInheritedWidget::fetchMenuCategories() {
    co_await reloadList(
        EssentialList::menuCategories, OrgConfigurationService::fetchMenuCategories(),
        [this](QList<MenuCategory> categories) { essentials_.menuCategories = std::move(categories); });
}

QCoro::Task<> UserConfigInheritedWidget::fetchRoomTypes() {
    co_await reloadList(EssentialList::roomTypes, RoomService::fetchRoomTypes(),
                        [this](QList<RoomType> roomTypes) {
                            // Colours and types are replaced in the same change, so a listener
                            // sees a matching pair. The colours come first because the next line
                            // empties the parameter.
                            roomTypeColors_ = assignRoomTypeColors(roomTypes);
                            essentials_.roomTypes = std::move(roomTypes);
                        });
}

QCoro::Task<> UserConfigInheritedWidget::fetchRatePlans() {
    co_await reloadList(EssentialList::ratePlans, loadRatePlans(), [this](QList<RatePlan> plans) {
        essentials_.ratePlans = std::move(plans);
        // Rate plans are not compared by the snapshot, so each successful reload notifies, even
        // with the same records.
        ++identityListsVersion_;
    });
}

QCoro::Task<> UserConfigInheritedWidget::fetchRoomAddons() {
    co_await reloadList(EssentialList::roomAddons, RoomService::fetchAddons(),
                        [this](QList<Product> addons) { essentials_.roomAddons = std::move(addons); });
}

QCoro::Task<> UserConfigInheritedWidget::fetchRooms() {
    co_await reloadList(EssentialList::rooms, RoomService::fetchRooms(),
                        [this](QList<Room> rooms) { essentials_.rooms = std::move(rooms); });
}

QCoro::Task<> UserConfigInheritedWidget::fetchHalls() {
    co_await reloadList(EssentialList::halls, loadHalls(),
                        [this](QList<Hall> halls) { essentials_.halls = std::move(halls); });
}

QCoro::Task<> UserConfigInheritedWidget::fetchInventoryStockItems() {
    co_await reloadList(
        EssentialList::inventoryStockItems, InventoryService::fetchStockItems(),
        [this](QList<StockItem> items) { essentials_.inventoryStockItems = std::move(items); });
}

QCoro::Task<> UserConfigInheritedWidget::fetchTags() {
    co_await reloadList(EssentialList::tags, loadTags(), [this](QList<Tag> tags) {
        essentials_.tags = std::move(tags);
        ++identityListsVersion_;
    });
}

QCoro::Task<> UserConfigInheritedWidget::fetchTaxes() {
    co_await reloadList(EssentialList::taxes, OrgConfigurationService::fetchTaxes(),
                        [this](QList<BackendTax> taxes) {
                            essentials_.taxes = std::move(taxes);
                            ++identityListsVersion_;
                        });
}

QCoro::Task<> UserConfigInheritedWidget::fetchChecklist() {
    // Uses the effective role: a signed-in staff member with role 80 loads no checklist even when
    // the user's own role is 100. The list held so far stays.
    if (!userConfig_ || userConfig_->effectiveRole() < 100) {
        co_return;
    }
    QPointer<UserConfigInheritedWidget> self(this);
    try {
        QList<ChecklistStep> steps = co_await AuthenticationService::getChecklist();
        if (!self) {
            co_return;
        }
        // Stamped on arrival, so direct loads also start the throttle of maybeRefreshChecklist().
        lastChecklistFetch_ = Clock::instance().now();
        change([&] { checklist_ = std::move(steps); });
    } catch (const std::exception& error) {
        qCDebug(lcSessionState) << "fetchChecklist failed" << error.what();
    }
}

QCoro::Task<> UserConfigInheritedWidget::maybeRefreshChecklist() {
    if (!ChecklistProgress(checklist_).needsAttention()) {
        co_return;
    }
    const QDateTime now = Clock::instance().now();
    // With the last stamp at 10.0 s, a call at 14.9 s is 4900 ms later and returns, while one at
    // 15.0 s loads again.
    if (lastChecklistFetch_ &&
        lastChecklistFetch_->msecsTo(now) < std::chrono::milliseconds(checklistThrottle).count()) {
        co_return;
    }
    // Stamped before the request, so calls made while it runs are held off and a failed request
    // uses up the interval too.
    lastChecklistFetch_ = now;
    co_await fetchChecklist();
}

QCoro::Task<> UserConfigInheritedWidget::fetchOnlineOrdersWaiting() {
    static const QList<int> countingRoles{100, 80, 60, 50};
    // Roles must match exactly, this is no lower limit: 70 is not counted although 60 is. For
    // other roles a count left from an earlier role goes back to 0.
    if (!userConfig_ || !countingRoles.contains(userConfig_->effectiveRole())) {
        if (onlineOrdersWaiting_ != 0) {
            change([&] { onlineOrdersWaiting_ = 0; });
        }
        co_return;
    }
    // Set only past the role check and before the request, so failed requests count towards the
    // throttle as well. A failure keeps the last count.
    lastOnlineOrdersFetch_ = Clock::instance().now();
    QPointer<UserConfigInheritedWidget> self(this);
    try {
        const int count = co_await OnlineOrdersService::fetchWaitingCount();
        if (self && count != onlineOrdersWaiting_) {
            change([&] { onlineOrdersWaiting_ = count; });
        }
    } catch (const std::exception& error) {
        qCDebug(lcSessionState) << "fetchOnlineOrdersWaiting failed" << error.what();
    }
}

QCoro::Task<> UserConfigInheritedWidget::maybeRefreshOnlineOrdersWaiting() {
    const QDateTime now = Clock::instance().now();
    if (lastOnlineOrdersFetch_ &&
        lastOnlineOrdersFetch_->msecsTo(now) < std::chrono::milliseconds(onlineOrdersThrottle).count()) {
        co_return;
    }
    // The stamp is left to the called method, so a role that gets no count is not throttled and
    // its reset to 0 still happens.
    co_await fetchOnlineOrdersWaiting();
}

const QList<QColor>& UserConfigInheritedWidget::roomTypePalette() {
    // QColor ignores the alpha part of such a value, so the colours are opaque. The list is
    // static, which keeps the returned reference valid.
    static const QList<QColor> palette{
        QColor(0x4F1C51), QColor(0x0E2954), QColor(0x363062), QColor(0x3C2A21), QColor(0x2C3930),
        QColor(0x52057B), QColor(0x243642), QColor(0x393E46), QColor(0x4F1C51), QColor(0x005B41),
        QColor(0x7A1CAC), QColor(0x135D66), QColor(0x352F44),
    };
    return palette;
}

QHash<qint64, QColor> UserConfigInheritedWidget::assignRoomTypeColors(const QList<RoomType>& roomTypes) {
    QHash<qint64, QColor> colors;
    const auto& palette = roomTypePalette();
    for (qsizetype i = 0; i < roomTypes.size(); ++i) {
        // Colours follow the position in the list, not the id, so a changed order changes them.
        // With 13 colours, index 13 gives 13 % 13 = 0 and starts again at the first. If an id
        // occurs twice, the later entry wins.
        colors.insert(roomTypes.at(i).id, palette.at(i % palette.size()));
    }
    return colors;
}
