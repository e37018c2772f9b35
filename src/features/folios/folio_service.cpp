#include "features/folios/folio_service.h"

#include "shared/json_read.h"

namespace {

QString blockerPath(qint64 id) {
    return QStringLiteral("/api/reservation-blocker/%1/").arg(id);
}

template <typename T>
QList<T> readArray(const HttpResponse& response, const QString& what) {
    return json::readList<T>(response.array(), what, &T::fromJson);
}

// Deletions answer with an object nobody reads; an empty 204 answer is as good a success as {}.
QJsonObject deletionAnswer(const HttpResponse& response) {
    return response.data.isNull() ? QJsonObject() : response.object();
}

}  // namespace

QCoro::Task<ListAndTotal<BlockedRooms>> FolioService::fetchBlockedRooms(QueryParams args) {
    const HttpResponse response =
        co_await HttpClient::instance().get("/api/reservation-blocker/", std::move(args));
    co_return ListAndTotal<BlockedRooms>{readArray<BlockedRooms>(response, "blockers"), std::nullopt};
}

QCoro::Task<ListAndTotal<OTABlock>> FolioService::fetchOTABlocks(QueryParams args) {
    const HttpResponse response = co_await HttpClient::instance().get("/api/ota/", std::move(args));
    co_return ListAndTotal<OTABlock>{readArray<OTABlock>(response, "holds"), std::nullopt};
}

QCoro::Task<BlockedRooms> FolioService::createBlockedRooms(BlockedRooms blocker) {
    const HttpResponse response =
        co_await HttpClient::instance().post("/api/reservation-blocker/", blocker.toJson());
    co_return BlockedRooms::fromJson(response.object());
}

QCoro::Task<BlockedRooms> FolioService::updateBlockedRooms(BlockedRooms blocker, qint64 id) {
    const HttpResponse response = co_await HttpClient::instance().put(blockerPath(id), blocker.toJson());
    co_return BlockedRooms::fromJson(response.object());
}

QCoro::Task<QJsonObject> FolioService::deleteRoomBlocker(BlockedRooms blocker) {
    const HttpResponse response = co_await HttpClient::instance().del(blockerPath(blocker.id));
    co_return deletionAnswer(response);
}
