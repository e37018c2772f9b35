#pragma once

#include "core/app_version.h"
#include "router/auth_redirection.h"
#include "session/checklist_model.h"
#include "session/essentials_model.h"
#include "session/quick_room_setup_progress.h"
#include "session/user_config.h"
#include "shared/customer_support_ticket.h"
#include "shared/models/tax.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>

class HttpClient;
class SessionInterceptor;
class SessionTokenStore;

struct TaxChipOption {
    Tax value;
    QString label;
};

// The session state: the signed-in user's configuration, the property's essentials lists, the flags the
// router reads, the chosen language, the getting-started checklist and the count of online orders waiting.
// One instance lives for the whole run, owned by the root view; screens find it with of() and listen to
// changed(), which is emitted whenever a change concerns them (the flags alone never emit it).
class UserConfigInheritedWidget : public QObject {
    Q_OBJECT
public:
    static constexpr auto checklistThrottle = std::chrono::seconds(5);
    static constexpr auto onlineOrdersThrottle = std::chrono::seconds(30);
    static inline const QString localeKey = QStringLiteral("app_locale");

    // The token store and the client default to the process-wide ones.
    explicit UserConfigInheritedWidget(QObject* parent = nullptr, SessionTokenStore* store = nullptr,
                                       HttpClient* client = nullptr);
    ~UserConfigInheritedWidget() override;

    // The session state above the object (its own or an ancestor's child), else the one of the run. Fails
    // when there is none: reading the session outside of one is a programming error.
    static UserConfigInheritedWidget& of(const QObject* context);
    static UserConfigInheritedWidget* maybeOf(const QObject* context);

    // Loads the stored language, appends the session interceptor to the client, then loads the configuration.
    QCoro::Task<> start();
    // The part of start() that needs no credentials and no network (the stored language and the interceptor),
    // so that a first frame drawn before start() is in the chosen language. Runs once.
    void prepare();

    const std::optional<UserConfig>& userConfig() const { return userConfig_; }
    bool networkError() const { return networkError_; }
    bool configParseFailed() const { return configParseFailed_; }
    bool authError() const { return authError_; }
    AuthStatus authStatus() const { return authStatus_; }
    bool loadingUser() const { return loadingUser_; }
    bool loadingEssentials() const { return loadingEssentials_; }
    const QList<ChecklistStep>& checklist() const { return checklist_; }
    const QList<MenuItem>& menuItems() const { return essentials_.menuItems; }
    const QList<MenuCategory>& menuCategories() const { return essentials_.menuCategories; }
    const QList<Room>& rooms() const { return essentials_.rooms; }
    const QList<Hall>& halls() const { return essentials_.halls; }
    const QList<RoomType>& roomTypes() const { return essentials_.roomTypes; }
    const QList<RatePlan>& ratePlans() const { return essentials_.ratePlans; }
    const QList<Product>& roomAddons() const { return essentials_.roomAddons; }
    const QList<StockItem>& inventoryStockItems() const { return essentials_.inventoryStockItems; }
    const QList<Tag>& tags() const { return essentials_.tags; }
    const QList<BackendTax>& taxes() const { return essentials_.taxes; }
    const QHash<qint64, QColor>& roomTypeColors() const { return roomTypeColors_; }
    const std::optional<SemanticVersion>& appVersion() const { return appVersion_; }
    const QList<CustomerSupportTicket>& supportTickets() const { return supportTickets_; }
    // The chosen language code; nothing follows the system's language.
    const std::optional<QString>& locale() const { return locale_; }
    int onlineOrdersWaiting() const { return onlineOrdersWaiting_; }
    QList<TaxChipOption> taxChipOptions() const;
    // What the navigation guard reads.
    RedirectState redirectState() const;

    // Loads the configuration and then the essentials; true on success. Never fails. When loads overlap, only
    // the one started last changes the state.
    QCoro::Task<bool> getUserInfo();

    // Each reloads one list; a failure reaches the caller and leaves the list as it was. When reloads of one
    // list overlap, only the one started last changes it; an answer arriving after the state is gone is
    // dropped.
    QCoro::Task<> fetchMenuItems();
    QCoro::Task<> fetchMenuCategories();
    QCoro::Task<> fetchRoomTypes();
    QCoro::Task<> fetchRatePlans();
    QCoro::Task<> fetchRoomAddons();
    QCoro::Task<> fetchRooms();
    QCoro::Task<> fetchHalls();
    QCoro::Task<> fetchInventoryStockItems();
    QCoro::Task<> fetchTags();
    QCoro::Task<> fetchTaxes();

    // Never fail; failures are only logged.
    QCoro::Task<> fetchChecklist();
    QCoro::Task<> maybeRefreshChecklist();
    QCoro::Task<> fetchOnlineOrdersWaiting();
    QCoro::Task<> maybeRefreshOnlineOrdersWaiting();

    // The quick room setup's progress for the rest of the run; a finished setup starts the next one afresh.
    const std::shared_ptr<QuickRoomSetupProgress>& quickRoomSetupProgress() const { return quickRoomSetup_; }
    void finishQuickRoomSetup() { quickRoomSetup_ = std::make_shared<QuickRoomSetupProgress>(); }

    // Lets the requests of the client carry this token while the store holds none (the logout's own calls,
    // made after the stored token is gone); none ends it.
    void holdSessionToken(std::optional<QString> token);

    // Stores the language code (language part only) under "app_locale", or removes it for nothing, and
    // applies it to the whole application.
    void setLocale(std::optional<QString> languageCode);

    static QHash<qint64, QColor> assignRoomTypeColors(const QList<RoomType>& roomTypes);
    static const QList<QColor>& roomTypePalette();

Q_SIGNALS:
    // The published snapshot changed in a way its readers must see.
    void changed();
    void localeChanged();

private:
    struct Snapshot;
    Snapshot snapshot() const;
    // Applies a change of fields and notifies when the snapshot differs in what readers depend on.
    void change(const std::function<void()>& apply);
    void loadLocale();
    void installInterceptor();
    QCoro::Task<> fetchEssentials(int generation);
    void applyFailure(const std::optional<HttpError>& httpFailure);

    enum class EssentialList {
        menuItems,
        menuCategories,
        roomTypes,
        ratePlans,
        roomAddons,
        rooms,
        halls,
        inventoryStockItems,
        tags,
        taxes
    };
    template <typename List, typename Apply>
    QCoro::Task<> reloadList(EssentialList list, QCoro::Task<List> load, Apply apply);

    SessionTokenStore& store_;
    QPointer<HttpClient> client_;
    std::shared_ptr<SessionInterceptor> interceptor_;

    std::optional<UserConfig> userConfig_;
    bool networkError_ = false;
    bool configParseFailed_ = false;
    bool authError_ = false;
    AuthStatus authStatus_ = AuthStatus::unknown;
    bool loadingUser_ = true;
    bool prepared_ = false;
    bool loadingEssentials_ = true;
    QList<ChecklistStep> checklist_;
    Essentials essentials_;
    QHash<qint64, QColor> roomTypeColors_;
    std::optional<SemanticVersion> appVersion_;
    QList<CustomerSupportTicket> supportTickets_;
    std::optional<QString> locale_;
    std::optional<QDateTime> lastChecklistFetch_;
    int onlineOrdersWaiting_ = 0;
    std::optional<QDateTime> lastOnlineOrdersFetch_;

    std::shared_ptr<QuickRoomSetupProgress> quickRoomSetup_ = std::make_shared<QuickRoomSetupProgress>();
    int loadGeneration_ = 0;
    // The latest reload of each list; a whole essentials load supersedes them all.
    std::map<EssentialList, int> listRequests_;
    // Lists of records without value equality count as changed whenever they are replaced.
    int identityListsVersion_ = 0;
};
