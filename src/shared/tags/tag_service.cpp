#include "shared/tags/tag_service.h"

#include "http_client.h"
#include "shared/service_support.h"

QCoro::Task<std::pair<QList<Tag>, std::optional<int>>> TagService::getTags() {
    const HttpResponse response = co_await HttpClient::instance().get(QStringLiteral("/api/tags/"));
    co_return std::pair{listAnswer<Tag>(response, Tag::fromJson), std::optional<int>()};
}
