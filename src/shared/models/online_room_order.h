#pragma once

#include "core/money.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

enum class OnlineOrderStatus { waiting, confirmed, cancelled, noShow, removed, unknown };
enum class OnlineOrderChannel { bookingEngine, websiteApi, unknown };
// Sent by its name as the "status" of the list request.
enum class OnlineOrderFilter { all, waiting, confirmed, cancelled };

// Wire texts; a text that is none of them reads as unknown.
QString onlineOrderStatusText(OnlineOrderStatus status);
OnlineOrderStatus onlineOrderStatusFromText(const QString& text);
QString onlineOrderChannelText(OnlineOrderChannel channel);
OnlineOrderChannel onlineOrderChannelFromText(const QString& text);
QString onlineOrderFilterName(OnlineOrderFilter filter);
const QList<OnlineOrderFilter>& onlineOrderFilters();

// Amounts of the order list: a JSON number, or a text that parses as a number; anything else is 0.
Money moneyFromJson(const QJsonValue& value);

// A booking a guest made online (the booking page or the property's website). Every key must be present;
// only check_in, check_out and reservation_id may be null.
struct OnlineRoomOrder {
    qint64 id = 0;
    QDateTime created;
    QString reference;
    OnlineOrderStatus status = OnlineOrderStatus::unknown;
    OnlineOrderChannel channel = OnlineOrderChannel::unknown;
    QString source;  // "google" marks orders made through Google
    QString externalReference;
    QString guestName;
    QString guestEmail;
    QString guestPhone;
    QString customerNotes;
    std::optional<QDate> checkIn;
    std::optional<QDate> checkOut;
    qint64 nights = 0;
    qint64 adults = 0;
    qint64 children = 0;
    QString room;
    Money total;
    Money advanceDeposit;
    bool overbooked = false;
    qint64 folioId = 0;
    qint64 folioDisplayId = 0;
    std::optional<qint64> reservationId;

    // The booking screen of the order; booking 0 (the folio's first) before the booking exists.
    QString bookingPath() const;

    static OnlineRoomOrder fromJson(const QJsonObject& json);
};

// One page of the list and the total for the filter.
struct OnlineRoomOrderPage {
    QList<OnlineRoomOrder> orders;
    qint64 count = 0;
};
