/*
 * Carries stay rules to and from the server: a rule leaves as JSON made by toJson(), and the
 * answer is read back through fromJson. The class keeps no state; each call is one awaited request
 * through the shared HttpClient.
 */
#include "features/rooms_setup/restriction_service.h"

#include "core/http_client.h"
#include "shared/service_support.h"

namespace {

const QString restrictionsPath = QStringLiteral("/api/restriction/");

}  // namespace

QCoro::Task<QList<RoomTypeRestriction>> RestrictionService::fetchRestrictions() {
    const HttpResponse response = co_await HttpClient::instance().get(restrictionsPath);
    co_return listAnswer<RoomTypeRestriction>(response, RoomTypeRestriction::fromJson);
}

QCoro::Task<RoomTypeRestriction> RestrictionService::createRestriction(RoomTypeRestriction restriction) {
    const HttpResponse response =
        co_await HttpClient::instance().post(restrictionsPath, restriction.toJson());
    // The result is the record read from the answer, not the argument, so a caller sees what the
    // server reports.
    co_return recordAnswer<RoomTypeRestriction>(response, RoomTypeRestriction::fromJson);
}

QCoro::Task<RoomTypeRestriction> RestrictionService::updateRestriction(RoomTypeRestriction restriction,
                                                                       qint64 id) {
    // The address is built from the separate id argument; restriction.id plays no part in choosing
    // it.
    const HttpResponse response =
        co_await HttpClient::instance().put(pathWithId(restrictionsPath, id), restriction.toJson());
    co_return recordAnswer<RoomTypeRestriction>(response, RoomTypeRestriction::fromJson);
}

QCoro::Task<QJsonObject> RestrictionService::deleteRestriction(RoomTypeRestriction restriction) {
    const HttpResponse response =
        co_await HttpClient::instance().del(pathWithId(restrictionsPath, restriction.id.value_or(0)));
    co_return mapAnswer(response);
}
