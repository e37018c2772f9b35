#pragma once

#include "core/json_reader.h"
#include "core/money.h"
#include "core/ordered_json.h"
#include "core/simdjson_reader.h"
#include "shared/models/guest.h"
#include "shared/models/kitchen_order_ticket.h"
#include "shared/models/security_deposit.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The online booking-engine session that created a booking.
struct BookingEngineSession {
    qint64 id = 0;
    QDateTime created;
    QString reference;
    QString token;
    int step = 0;
    QDateTime expiresAt;
    qint64 roomType = 0;
    QDateTime checkIn;
    QDateTime checkOut;
    int adults = 0;
    int children = 0;
    QString guestName;
    QString guestEmail;
    Money calculatedTotalPrice;
    // What the guest says was paid online; the next-action rule takes it as the claimed amount.
    Money advanceDeposit;
    qint64 reservation = 0;
    qint64 folio = 0;
    QString ipAddress;
    QString userAgent;

    static BookingEngineSession fromJson(const QJsonObject& json);
    static BookingEngineSession fromReader(const json::ObjectReader& json);
    static BookingEngineSession fromReader(const json::FastObject& json);
    QJsonObject toJson() const;
};

// The folio header carried by every listed booking; FolioDetailRead extends it.
struct FolioEssential {
    qint64 id = 0;
    qint64 displayId = 0;
    bool invoiceByHour = false;
    // Food and beverage charges go onto the room invoice: one invoice for the folio.
    bool mergedInvoice = false;
    int colorCode = 1;
    QString ota;  // empty for a front-desk booking
    QString notes;
    bool priceIncludingTax = false;
    std::optional<qint64> invoiceRoomFolio;
    std::optional<qint64> invoiceFoodFolio;
    double discount = 0;
    double discountFood = 0;
    std::optional<qint64> ratePlan;

    static FolioEssential fromJson(const QJsonObject& json);
    static FolioEssential fromReader(const json::ObjectReader& json);
    static FolioEssential fromReader(const json::FastObject& json);
    // The keys in the writer's order: "id", "display_id", "invoice_by_hour", ..., "discount_food",
    // "rate_plan".
    OrderedJsonObject toJson() const;
};

// The members a booking has whether it is listed for a window or read inside its folio.
struct RoomReservationCommon {
    qint64 id = 0;
    QDateTime created;
    std::optional<qint64> room;  // none = unassigned
    qint64 roomType = 0;
    std::optional<QDateTime> checkin;
    std::optional<QDateTime> checkout;
    QDateTime start;
    QDateTime end;
    int mealPlan = 0;
    int statusRoom = 0;
    int statusFood = 0;
    int adults = 0;
    int children = 0;
    QString notes;
    QString kitchenNotes;
    bool skipDailyService = false;
    std::optional<int> boardStatus;
    Guest guest;
    QList<qint64> tags;
    std::optional<BookingEngineSession> bookingSession;

protected:
    void readCommon(const json::ObjectReader& json);
    void readCommon(const json::FastObject& json);
    void writeCommon(QJsonObject& json) const;
};

// One booking as listed for a date window, with its folio header.
struct RoomReservationRead : RoomReservationCommon {
    FolioEssential folio;

    static RoomReservationRead fromJson(const QJsonObject& json);
    static RoomReservationRead fromReader(const json::ObjectReader& json);
    static RoomReservationRead fromReader(const json::FastObject& json);
    QJsonObject toJson() const;
};

// One past or future booking of a guest; the dates are kept as the backend wrote them.
struct BookingHistoryRoomReservation {
    qint64 id = 0;
    QString start;
    QString end;
    qint64 roomType = 0;
    qint64 folio = 0;
    std::optional<qint64> room;

    static BookingHistoryRoomReservation fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// One night of a booking's price grid.
struct NightlyRateRead {
    QDateTime date;
    Money calculatedPrice;
    // Set by hand; replaces the calculated price.
    std::optional<Money> manualOverride;

    static NightlyRateRead fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// A booking inside its folio, with its nightly rates and the restaurant orders charged to it.
struct RoomReservationInsideFolioDetail : RoomReservationCommon {
    QList<NightlyRateRead> priceGrid;
    QList<KitchenOrderTicket> kitchenOrderTickets;

    static RoomReservationInsideFolioDetail fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// The whole folio: its header, its bookings (cancelled and no-show included), tags, lead guest and deposits.
// Every folio request that changes something answers with it.
struct FolioDetailRead : FolioEssential {
    QList<RoomReservationInsideFolioDetail> reservations;
    QList<qint64> tags;
    Guest leadGuest;
    QList<SecurityDeposit> securityDeposits;

    static FolioDetailRead fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    QList<SecurityDeposit> heldSecurityDeposits() const;
    // (adults, children) over every booking, whatever its status.
    std::pair<int, int> totalAdultsAndChildren() const;
    // The booking in its listed form with this folio's header; none when the folio does not hold that id
    // (it may have been removed meanwhile), for the caller to report.
    std::optional<RoomReservationRead> toRoomReservationRead(qint64 bookingId) const;
};
