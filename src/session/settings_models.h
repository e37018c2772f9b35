#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

struct UserConfig;

// The property's editable settings, always sent whole with PUT /api/user/org/. Written only.
struct OrgConfigurableSettings {
    QString nameRestaurant;
    QString roomCheckin;  // time of day as the configuration holds it
    QString roomCheckout;
    QString invoiceNumPrefix;
    QString invoiceHeadRoom;
    bool invoiceHeadRoomPrint = false;
    QString invoiceBottomRoom;
    QString invoiceHeadRestaurant;
    QString invoiceBottomRestaurant;
    bool invoiceAmountRoundOff = false;
    bool roomRateRoundOff = false;
    QString paypal;
    bool beUserControlled = false;
    bool beCollectDeposit = false;
    qint64 beAdvance = 0;
    qint64 beMaxLengthOfStay = 0;
    qint64 beMinLengthOfStay = 0;
    qint64 beMaxBookingWindow = 0;
    qint64 defaultMealPlan = 0;
    QString beMessageSuffix;
    QString propertyDescription;
    QString hotelPolicy;
    QString cancellationPolicy;
    std::optional<qint64> starRating;
    QList<QString> facilities;
    QList<QString> photos;
    QString logo;  // empty for none
    bool invoiceGenerationAutomatic = false;
    bool mergedInvoicesByDefault = false;
    bool emailDailyReports = false;
    bool automaticHousekeepingTasks = false;
    bool housekeepingArrivalTasks = false;
    bool housekeepingStayoverTasks = false;
    qint64 housekeepingStayoverEveryNNights = 0;
    bool housekeepingDepartureTasks = false;
    bool requireStaffSignin = false;
    qint64 staffSessionIdleMinutes = 0;
    qint64 staffPinFreshnessSeconds = 0;
    bool requireOpenShift = false;
    bool productPricesIncludesTax = false;

    // Staff settings that replace the configuration's own where given.
    struct StaffChanges {
        std::optional<bool> requireOpenShift;
        std::optional<bool> requireStaffSignin;
        std::optional<qint64> staffPinFreshnessSeconds;
        std::optional<qint64> staffSessionIdleMinutes;
    };

    // Every setting as the configuration holds it, so a screen that edits a few sends the rest unchanged.
    static OrgConfigurableSettings fromUserConfig(const UserConfig& config, const StaffChanges& changes = {});

    QJsonObject toJson() const;
};

// One recorded sign-in of a user.
struct LoginHistory {
    QString dt;  // as the backend wrote it
    QString ip;
    QString ag;  // the client's agent text

    static LoginHistory fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// A user's settings within the property.
struct UserSetting {
    qint64 id = 0;
    qint64 role = 0;  // labels in the configuration's roles; 100 is the property administrator
    QList<LoginHistory> loginHistory;

    static UserSetting fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// One user account of the property, as the users page lists it.
struct OrgUser {
    UserSetting settings;
    qint64 id = 0;  // addresses the account in the role-change path
    QString email;

    static OrgUser fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};
