#pragma once

#include <QCoro/QCoroTask>
#include <QVariant>

#include <functional>

// How the search fetches a restaurant table order before opening it: the answer becomes the navigation's
// extra object of /restaurant/reservation/<id>. The restaurant feature installs its own reader of the order;
// until then the order's JSON object travels as it came.
using TableOrderFetch = std::function<QCoro::Task<QVariant>(qint64 orderId)>;

// GET /api/restaurant/reservations/<id>/, answering the JSON object; fails with the client's error.
QCoro::Task<QVariant> fetchTableOrderJson(qint64 orderId);

const TableOrderFetch& tableOrderFetch();
// Replaces the fetch; an empty function restores the JSON fetch.
void setTableOrderFetch(TableOrderFetch fetch);
