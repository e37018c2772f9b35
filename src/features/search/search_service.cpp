/*
 * Sends one search request and reads its answer; the query parameters, the request and the awaited
 * response are handled in a single coroutine.
 */
#include "features/search/search_service.h"

#include "core/http_client.h"
#include "core/json_read.h"

QCoro::Task<SearchResults> SearchService::search(QString q, std::optional<QString> type,
                                                 std::optional<int> limit,
                                                 std::shared_ptr<CancelToken> cancelToken) {
    // An absent type or limit adds no parameter at all, not an empty one.
    QueryParams query{{QStringLiteral("q"), q}};
    if (type) {
        query.append({QStringLiteral("type"), *type});
    }
    if (limit) {
        query.append({QStringLiteral("limit"), QString::number(*limit)});
    }
    HttpRequest request =
        makeRequest(QStringLiteral("GET"), QStringLiteral("/api/search/"), std::nullopt, query);
    request.cancelToken = std::move(cancelToken);
    auto sending = HttpClient::instance().fetch(std::move(request));
    const HttpResponse response = co_await sending;
    // A JsonReadError thrown while reading reaches whoever awaits the task.
    co_return SearchResults::fromJson(response.object());
}
