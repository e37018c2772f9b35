#pragma once

#include <QCoro/QCoroTask>

// The online room orders waiting for confirmation.
class OnlineOrdersService {
public:
    // GET /api/online-orders/summary/: the integer "rooms_waiting" of the answer.
    static QCoro::Task<int> fetchWaitingCount();
};
