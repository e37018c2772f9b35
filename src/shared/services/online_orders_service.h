#pragma once

#include "shared/models/online_room_order.h"

#include <QCoro/QCoroTask>

// The bookings guests made online, and how many of them wait for confirmation.
class OnlineOrdersService {
public:
    static constexpr int pageSize = 50;

    // GET /api/online-orders/rooms/ with "status" (the filter's name), "limit" 50 and "offset": the page's
    // "items" and the filter's total "count".
    static QCoro::Task<OnlineRoomOrderPage> fetchRoomOrders(OnlineOrderFilter filter, int offset = 0);

    // GET /api/online-orders/summary/: the integer "rooms_waiting" of the answer.
    static QCoro::Task<int> fetchWaitingCount();
};
