/*
 * Asks the backend how many online room orders wait for confirmation and returns that one integer
 * from its JSON answer.
 */
#include "features/online_orders/online_orders_service.h"

#include "core/http_client.h"
#include "core/json_read.h"

QCoro::Task<int> OnlineOrdersService::fetchWaitingCount() {
    const HttpResponse response =
        co_await HttpClient::instance().get(QStringLiteral("/api/online-orders/summary/"));
    co_return static_cast<int>(json::requireInteger(response.object(), QStringLiteral("rooms_waiting")));
}
