#pragma once

#include "core/money.h"
#include "shared/models/product.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class Room;

// The occupancy of a room type.
class RoomTypeProperties {
public:
    qint64 beds = 0;  // adults included in the base rate
    qint64 occChildren = 0;
    qint64 occInfants = 0;

    static RoomTypeProperties fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    friend bool operator==(const RoomTypeProperties&, const RoomTypeProperties&) = default;
};

size_t qHash(const RoomTypeProperties& properties, size_t seed = 0);

// A kind of room: a product whose price is the nightly base rate, priceMode2 the maximum occupancy in adults
// and priceMode3 the nightly surcharge per adult beyond the base occupancy.
class RoomType : public Product {
public:
    RoomType() = default;
    RoomType(qint64 id, QString name, QString unit, qint64 stockKeepingUnit, Tax tax, Money price,
             Money priceMode2, Money priceMode3, bool applyDiscount, bool deleted,
             RoomTypeProperties properties, bool syncChannelManager, std::optional<QString> photoUrl,
             qint64 onlineHoldback = 0);

    RoomTypeProperties properties;
    bool syncChannelManager = true;  // "Sell online"
    qint64 onlineHoldback = 0;       // online sales stop when this many rooms are left
    std::optional<QString> photoUrl;

    static RoomType fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;

    // The stand-in for a booking whose room id matches no known room.
    Room unassignedRoom() const;

    // Stock-keeping unit, levy basis, the disabled flag and the online settings take no part.
    friend bool operator==(const RoomType& a, const RoomType& b);
};

size_t qHash(const RoomType& roomType, size_t seed = 0);

// The ids of a room's linked rooms. Copies share one list; two lists read separately are different lists even
// when they hold the same ids, and room equality tells them apart.
class RoomBlocks {
public:
    RoomBlocks();
    explicit RoomBlocks(QList<qint64> ids);

    const QList<qint64>& ids() const { return *ids_; }
    operator const QList<qint64>&() const { return *ids_; }
    bool contains(qint64 id) const { return ids_->contains(id); }
    bool isEmpty() const { return ids_->isEmpty(); }
    qsizetype size() const { return ids_->size(); }
    QList<qint64>::const_iterator begin() const { return ids_->cbegin(); }
    QList<qint64>::const_iterator end() const { return ids_->cend(); }

    bool sameList(const RoomBlocks& other) const { return ids_ == other.ids_; }
    const void* identity() const { return ids_.get(); }

private:
    std::shared_ptr<const QList<qint64>> ids_;
};

// One physical room. Booking it also blocks its linked rooms, and booking any of them blocks it.
class Room {
public:
    static constexpr qint64 statusClean = 1;
    static constexpr qint64 statusDirty = 2;

    qint64 id = 0;
    QString name;
    qint64 status = statusClean;  // a code of the configuration's room status list
    RoomType roomType;
    RoomBlocks blocks;
    bool deleted = false;

    static Room fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;

    // "<icon> <name>[ (disabled)] (<room type>)": no icon when clean, a broom when dirty, tools otherwise.
    QString toString() const;

    friend bool operator==(const Room& a, const Room& b) {
        return a.id == b.id && a.name == b.name && a.status == b.status && a.roomType == b.roomType &&
               a.blocks.sameList(b.blocks);
    }
};

size_t qHash(const Room& room, size_t seed = 0);

// A rate offered beside the base rate. When both an absolute amount and a multiplier are set, the amount
// prices the night. No value equality.
class RatePlan {
public:
    qint64 id = 0;
    QString name;
    bool active = false;
    std::optional<double> priceMultiplier;
    std::optional<Money> absoluteAmount;  // added to the nightly base rate
    qint64 mealPlan = 5;                  // a code of the configuration's meal plans
    QList<qint64> roomTypes;              // empty: offered on every room type
    bool sellOnline = false;

    static RatePlan fromJson(const QJsonObject& json);
    OrderedJsonObject toJson() const;
};

// The base rate as a plan: offered first wherever a plan is chosen.
const RatePlan& defaultRatePlan();

// A price factor for a window of calendar days that recurs every year. No value equality.
class SeasonalOverride {
public:
    qint64 id = 0;
    QString description;
    qint64 startDay = 0;
    qint64 startMonth = 0;
    qint64 endDay = 0;
    qint64 endMonth = 0;
    double priceMultiplier = 0;

    static SeasonalOverride fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};
