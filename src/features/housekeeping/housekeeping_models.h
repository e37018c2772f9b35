#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One room as the housekeeping board sees it today.
struct RoomBoardRow {
    qint64 roomId = 0;
    QString roomName;
    QString roomTypeName;
    qint64 condition = 0;
    // 10 vacant clean, 20 vacant dirty, 30 occupied clean, 40 occupied dirty, 50 do not disturb, 60 out of
    // service, 70 out of order.
    qint64 boardStatus = 0;
    bool inHouse = false;
    bool arriving = false;
    bool departing = false;
    std::optional<QString> guestName;
    std::optional<qint64> reservationId;
    std::optional<qint64> folioId;
    std::optional<QDateTime> expectedArrival;
    std::optional<QDateTime> expectedDeparture;
    bool skipDailyService = false;
    qint64 openTaskCount = 0;
    std::optional<QString> assignedStaffName;
    std::optional<QString> outOfOrderReason;

    static RoomBoardRow fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// A cleaning or preparation job for one room or one event space.
struct HousekeepingTask {
    qint64 id = 0;
    QDateTime created;
    QDateTime updated;
    qint64 taskType = 0;
    qint64 status = 0;
    QString notes;
    std::optional<QDateTime> completedAt;
    std::optional<qint64> room;
    std::optional<qint64> hall;
    std::optional<qint64> assignedStaff;
    std::optional<QDateTime> serviceDate;
    qint64 trigger = 1;
    std::optional<qint64> reservation;

    static HousekeepingTask fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// A person tasks can be assigned to.
struct HousekeepingStaff {
    qint64 id = 0;
    QString label;
    qint64 role = 0;

    static HousekeepingStaff fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};
