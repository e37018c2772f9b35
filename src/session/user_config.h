#pragma once

#include "shared/docs_page.h"
#include "shared/models/py_tuple.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct Amenity {
    QString key;
    QString label;

    // Accepts the shapes the backend has used for amenities: a [key, label] list, an object, a plain value.
    static Amenity fromDynamic(const QJsonValue& value);
};

// Another property the user may switch to.
struct SuperAdmin {
    qint64 id = 0;
    QString nameHotel;

    static SuperAdmin fromJson(const QJsonObject& json);
};

// A server message of the configuration answer. Only its shape is checked; nothing of it is kept.
struct Message {
    static Message fromJson(const QJsonObject& json);
};

enum class AuthStatus { unknown, authenticated, unauthenticated };

// The size option of status labels; a label without one uses medium.
enum class DisplaySize { small, medium };

// The signed-in user's and property's configuration from GET /api/user/. Read only through fromJson, which
// refuses a missing, null or mistyped required key; the session state owns the current instance.
struct UserConfig {
    QDateTime loadedAt;  // when fromJson ran; tells a reloaded configuration from the previous one

    QString email;
    int role = 0;
    bool orgIsRestricted = false;
    QString orgRestrictionMessage;
    QString orgNameHotel;
    QString orgNameRestaurant;
    QString orgMenuUrl;
    QString orgCountry;
    QString orgCurrency;
    QString roomCheckinTime;   // "HH:mm"
    QString roomCheckoutTime;  // "HH:mm"
    QList<PyTupleIntStr> roomStatus;
    QList<PyTupleIntStr> roomBoardStatus;
    QString orgBookingEngineUrl;
    QString invoiceHeadRestaurant;
    QString invoiceHeadRoom;
    bool invoiceHeadRoomPrint = false;
    QString invoiceBottomRoom;
    QString invoiceBottomRestaurant;
    bool invoiceAmountRoundOff = false;
    bool roomRateRoundOff = false;
    bool invoiceGenerationAutomatic = false;
    bool mergedInvoicesByDefault = false;
    QString orgInvoiceNumPrefix;
    bool emailDailyReports = false;
    bool automaticHousekeepingTasks = false;
    bool housekeepingArrivalTasks = false;
    bool housekeepingStayoverTasks = false;
    int housekeepingStayoverEveryNNights = 0;
    bool housekeepingDepartureTasks = false;
    double roomPriceMultiplierMonday = 1;
    double roomPriceMultiplierTuesday = 1;
    double roomPriceMultiplierWednesday = 1;
    double roomPriceMultiplierThursday = 1;
    double roomPriceMultiplierFriday = 1;
    double roomPriceMultiplierSaturday = 1;
    double roomPriceMultiplierSunday = 1;
    QString paypal;
    bool bookingEngineUserControlled = false;
    bool bookingEngineCollectDeposit = true;
    int bookingEngineAdvance = 0;
    int bookingEngineMaxLengthOfStay = 0;
    int bookingEngineMinLengthOfStay = 0;
    int bookingEngineMaxBookingWindow = 0;
    int defaultMealPlan = 0;
    QString bookingEngineMessageSuffix;
    QString propertyDescription;
    QString hotelPolicy;
    QString cancellationPolicy;
    std::optional<int> starRating;
    QStringList facilities;
    QStringList photos;
    QString logo;
    QList<PyTupleIntStr> idCards;
    QList<PyTupleStrStr> countries;
    QList<Amenity> amenities;
    QList<PyTupleIntStr> tagCategories;
    QList<PyTupleStrStr> otas;
    QList<PyTupleIntStr> paymentModes;
    QList<PyTupleIntStr> expenseCategories;
    QList<PyTupleIntStr> invoiceTypes;
    QList<PyTupleIntStr> mealPlans;
    QList<PyTupleStrStr> units;
    QList<PyTupleIntStr> roles;
    QList<PyTupleIntStr> inventoryLocations;
    QList<PyTupleIntStr> inventoryTransactionTypes;
    QList<PyTupleIntStr> housekeepingTaskTypes;
    QList<PyTupleIntStr> housekeepingTaskStatus;
    QList<PyTupleIntStr> housekeepingTriggers;
    QList<PyTupleIntStr> loyaltyTiers;
    QList<SuperAdmin> superAdmin;
    bool productPricesIncludesTax = false;
    QString minimumAppVersion;
    bool channelManagerEnabled = false;
    bool auditLogEnabled = false;
    bool hideBranding = false;
    bool requireStaffSignin = false;
    int staffSessionIdleMinutes = 15;
    int staffPinFreshnessSeconds = 120;
    bool requireOpenShift = false;
    bool staffSignedIn = false;
    std::optional<QString> staffName;
    std::optional<int> staffRole;
    QString openShiftLabel;

    static UserConfig fromJson(const QJsonObject& json);

    // The role every role gate checks: the signed-in staff member's; else, where staff must sign in, the
    // user's role lowered to at most 50; else the user's role.
    int effectiveRole() const;
    // The staff member's role when one is signed in, else the user's role, never lowered.
    int unclampedEffectiveRole() const;

    // Converters of the backend's list shapes; null gives an empty list, a malformed element fails the read.
    // The key names the list in read errors.
    static QList<PyTupleIntStr> makePyTupleIntStrList(const QJsonValue& list, const QString& key = {});
    static QList<PyTupleStrStr> makePyTupleStrStrList(const QJsonValue& list, const QString& key = {});
    static QStringList makeStringList(const QJsonValue& list, const QString& key = {});
    static QList<Amenity> makeAmenityList(const QJsonValue& list, const QString& key = {});
};
