#include "shared/tags/tag_service.h"

#include "core/http_client.h"
#include "shared/service_support.h"

QCoro::Task<CrudPage<Tag>> TagService::getTags() {
    const HttpResponse response = co_await HttpClient::instance().get(QStringLiteral("/api/tags/"));
    co_return CrudPage<Tag>{listAnswer<Tag>(response, Tag::fromJson), std::nullopt};
}
