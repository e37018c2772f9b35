/*
 * Turns the JSON of an online booking into an OnlineRoomOrder and maps its status and channel
 * between enum values and wire texts. Both directions of a mapping search the same table, so each
 * pair is kept in one place. fromJson sends the two texts through these mappings, the stay dates
 * through a helper that accepts null, and the amounts through the lenient money reader. The filter
 * functions serve the list request and have their own names, apart from the tables.
 */
#include "shared/models/online_room_order.h"

#include "core/json_read.h"

#include <array>
#include <utility>

namespace {

// The size is part of the type, so a new status needs both a row and a larger count. A status
// without a row would be written as "unknown".
constexpr std::array<std::pair<OnlineOrderStatus, const char*>, 6> statusTexts{{
    {OnlineOrderStatus::waiting, "waiting"},
    {OnlineOrderStatus::confirmed, "confirmed"},
    {OnlineOrderStatus::cancelled, "cancelled"},
    {OnlineOrderStatus::noShow, "no_show"},
    {OnlineOrderStatus::removed, "removed"},
    {OnlineOrderStatus::unknown, "unknown"},
}};

constexpr std::array<std::pair<OnlineOrderChannel, const char*>, 3> channelTexts{{
    {OnlineOrderChannel::bookingEngine, "booking_engine"},
    {OnlineOrderChannel::websiteApi, "website_api"},
    {OnlineOrderChannel::unknown, "unknown"},
}};

// A key that must be present and may be null.
std::optional<QDate> onlineOrderNullableDate(const QJsonObject& json, const QString& key) {
    // The null test has to come before requireDate: null means no date yet, while other values
    // must read as a date.
    if (json::require(json, key).isNull()) {
        return std::nullopt;
    }
    return json::requireDate(json, key);
}

}  // namespace

QString onlineOrderStatusText(OnlineOrderStatus status) {
    for (const auto& [value, text] : statusTexts) {
        if (value == status) {
            return QString::fromLatin1(text);
        }
    }
    // Reached only when the value has no row in the table.
    return QStringLiteral("unknown");
}

OnlineOrderStatus onlineOrderStatusFromText(const QString& text) {
    for (const auto& [value, wire] : statusTexts) {
        // The match is exact and case-sensitive: "no_show" gives noShow, but "No_Show" falls
        // through to unknown.
        if (text == QLatin1String(wire)) {
            return value;
        }
    }
    return OnlineOrderStatus::unknown;
}

QString onlineOrderChannelText(OnlineOrderChannel channel) {
    for (const auto& [value, text] : channelTexts) {
        if (value == channel) {
            return QString::fromLatin1(text);
        }
    }
    return QStringLiteral("unknown");
}

OnlineOrderChannel onlineOrderChannelFromText(const QString& text) {
    for (const auto& [value, wire] : channelTexts) {
        if (text == QLatin1String(wire)) {
            return value;
        }
    }
    // An unlisted channel is accepted as unknown. The order keeps just the enum value, so the text
    // that was received cannot be recovered from it.
    return OnlineOrderChannel::unknown;
}

QString onlineOrderFilterName(OnlineOrderFilter filter) {
    switch (filter) {
        case OnlineOrderFilter::waiting:
            return QStringLiteral("waiting");
        case OnlineOrderFilter::confirmed:
            return QStringLiteral("confirmed");
        case OnlineOrderFilter::cancelled:
            return QStringLiteral("cancelled");
        // Leaves the switch to share the final return, which also covers a value outside the enum.
        case OnlineOrderFilter::all:
            break;
    }
    return QStringLiteral("all");
}

const QList<OnlineOrderFilter>& onlineOrderFilters() {
    // Built on the first call and then shared, so the returned reference stays valid after the
    // call. The list starts with all.
    static const QList<OnlineOrderFilter> filters{OnlineOrderFilter::all, OnlineOrderFilter::waiting,
                                                  OnlineOrderFilter::confirmed, OnlineOrderFilter::cancelled};
    return filters;
}

Money moneyFromJson(const QJsonValue& value) {
    return lenientAmount(value);
}

QString OnlineRoomOrder::bookingPath() const {
    // Folio 12 with reservation 34 gives /room/bookings/12/34; without a reservation it gives
    // /room/bookings/12/0.
    return QStringLiteral("/room/bookings/%1/%2").arg(folioId).arg(reservationId.value_or(0));
}

OnlineRoomOrder OnlineRoomOrder::fromJson(const QJsonObject& json) {
    using namespace json;
    OnlineRoomOrder order;
    order.id = requireTruncatedInt(json, QStringLiteral("id"));
    order.created = requireDateTime(json, QStringLiteral("created"));
    order.reference = requireString(json, QStringLiteral("reference"));
    order.status = onlineOrderStatusFromText(requireString(json, QStringLiteral("status")));
    order.channel = onlineOrderChannelFromText(requireString(json, QStringLiteral("channel")));
    order.source = requireString(json, QStringLiteral("source"));
    order.externalReference = requireString(json, QStringLiteral("external_reference"));
    order.guestName = requireString(json, QStringLiteral("guest_name"));
    order.guestEmail = requireString(json, QStringLiteral("guest_email"));
    order.guestPhone = requireString(json, QStringLiteral("guest_phone"));
    order.customerNotes = requireString(json, QStringLiteral("customer_notes"));
    order.checkIn = onlineOrderNullableDate(json, QStringLiteral("check_in"));
    order.checkOut = onlineOrderNullableDate(json, QStringLiteral("check_out"));
    order.nights = requireTruncatedInt(json, QStringLiteral("nights"));
    order.adults = requireTruncatedInt(json, QStringLiteral("adults"));
    order.children = requireTruncatedInt(json, QStringLiteral("children"));
    order.room = requireString(json, QStringLiteral("room"));
    // The key must be present, but its value is read leniently, so an amount that does not parse
    // becomes 0 and looks the same as a real zero.
    order.total = moneyFromJson(require(json, QStringLiteral("total")));
    order.advanceDeposit = moneyFromJson(require(json, QStringLiteral("advance_deposit")));
    order.overbooked = requireBool(json, QStringLiteral("overbooked"));
    order.folioId = requireTruncatedInt(json, QStringLiteral("folio_id"));
    order.folioDisplayId = requireTruncatedInt(json, QStringLiteral("folio_display_id"));
    // The key is required even when its value is null, and only null leaves reservationId empty.
    // bookingPath then falls back to booking 0.
    if (!require(json, QStringLiteral("reservation_id")).isNull()) {
        order.reservationId = requireTruncatedInt(json, QStringLiteral("reservation_id"));
    }
    return order;
}
