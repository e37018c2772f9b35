/*
 * Requests the channel-manager status over HTTP and reads the JSON body into a ChannexStatus.
 */
#include "features/channel_manager/channel_manager_service.h"

#include "core/http_client.h"

QCoro::Task<ChannexStatus> ChannelManagerService::fetchStatus() {
    const HttpResponse response = co_await HttpClient::instance().get(QStringLiteral("/api/channex/status/"));
    co_return ChannexStatus::fromJsonValue(response.data);
}
