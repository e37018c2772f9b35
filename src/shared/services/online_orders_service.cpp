/*
 * Reads online room bookings page by page, and the number waiting from a separate summary. Both
 * calls go through the shared HttpClient, and a missing or mistyped field fails the call.
 */
#include "shared/services/online_orders_service.h"

#include "core/http_client.h"
#include "core/json_read.h"

QCoro::Task<OnlineRoomOrderPage> OnlineOrdersService::fetchRoomOrders(OnlineOrderFilter filter, int offset) {
    // The offset counts orders, not pages: with 50 to a page, the third page starts at offset 100.
    const QueryParams query{{QStringLiteral("status"), onlineOrderFilterName(filter)},
                            {QStringLiteral("limit"), QString::number(pageSize)},
                            {QStringLiteral("offset"), QString::number(offset)}};
    // The query and the request are both locals of the coroutine, so they stay alive in its frame
    // until the answer arrives.
    auto request = HttpClient::instance().get(QStringLiteral("/api/online-orders/rooms/"), query);
    const HttpResponse response = co_await request;
    const QJsonObject answer = response.object();
    OnlineRoomOrderPage page;
    page.orders =
        json::requireList<OnlineRoomOrder>(answer, QStringLiteral("items"), &OnlineRoomOrder::fromJson);
    page.count = json::requireInteger(answer, QStringLiteral("count"));
    co_return page;
}

QCoro::Task<int> OnlineOrdersService::fetchWaitingCount() {
    const HttpResponse response =
        co_await HttpClient::instance().get(QStringLiteral("/api/online-orders/summary/"));
    co_return static_cast<int>(json::requireInteger(response.object(), QStringLiteral("rooms_waiting")));
}
