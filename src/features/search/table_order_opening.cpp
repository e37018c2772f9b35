/*
 * Holds one replaceable function for fetching a table order, with a plain JSON fetch as its
 * default.
 */
#include "features/search/table_order_opening.h"

#include "core/http_client.h"

#include <QJsonObject>

namespace {
TableOrderFetch& installedTableOrderFetch() {
    // Built on first use, so reading and replacing both find it ready.
    static TableOrderFetch fetch = &fetchTableOrderJson;
    return fetch;
}
}  // namespace

QCoro::Task<QVariant> fetchTableOrderJson(qint64 orderId) {
    const QString path = QStringLiteral("/api/restaurant/reservations/%1/").arg(orderId);
    auto request = HttpClient::instance().get(path);
    const HttpResponse response = co_await request;
    co_return QVariant(response.object());
}

const TableOrderFetch& tableOrderFetch() {
    return installedTableOrderFetch();
}

void setTableOrderFetch(TableOrderFetch fetch) {
    // Swapping an empty function for the default means callers can invoke the fetch without
    // checking it.
    installedTableOrderFetch() = fetch ? std::move(fetch) : TableOrderFetch(&fetchTableOrderJson);
}
