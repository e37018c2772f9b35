/*
 * Sends the tag requests through the shared HttpClient and hands each response to a helper that
 * turns it into a list, a record or a plain JSON map. Creating and updating send the tag's JSON as
 * the body, while assigning and unassigning say everything in the path. No state is kept here
 * between calls.
 */
#include "shared/tags/tag_service.h"

#include "core/http_client.h"
#include "shared/service_support.h"

namespace {

// Paths are built outside the coroutines: GCC 12 miscompiles QStringLiteral inside a coroutine body.
QString tagsPath() {
    return QStringLiteral("/api/tags/");
}

// The two texts fill %1 and %2 in one call, then each number takes the lowest marker left:
// "assign", "guest", 12 and 5 give "/api/tags/assign/guest/12/5/".
QString assignmentPath(const char* action, const QString& model, qint64 objectId, qint64 tagId) {
    return QStringLiteral("/api/tags/%1/%2/%3/%4/")
        .arg(QLatin1String(action), model)
        .arg(objectId)
        .arg(tagId);
}

}  // namespace

QCoro::Task<CrudPage<Tag>> TagService::getTags() {
    const HttpResponse response = co_await HttpClient::instance().get(tagsPath());
    co_return CrudPage<Tag>{listAnswer<Tag>(response, Tag::fromJson), std::nullopt};
}

QCoro::Task<Tag> TagService::createTag(Tag tag) {
    const HttpResponse response = co_await HttpClient::instance().post(tagsPath(), tag.toJson());
    co_return recordAnswer<Tag>(response, &Tag::fromJson);
}

// The record to change is named by the id argument, not by tag.id.
QCoro::Task<Tag> TagService::updateTag(Tag tag, qint64 id) {
    const HttpResponse response =
        co_await HttpClient::instance().put(pathWithId(tagsPath(), id), tag.toJson());
    co_return recordAnswer<Tag>(response, &Tag::fromJson);
}

// Of the tag only its id is used, so an edited but unsaved name or colour has no effect here.
QCoro::Task<QJsonObject> TagService::assignTag(QString model, qint64 objectId, Tag tag) {
    const HttpResponse response =
        co_await HttpClient::instance().post(assignmentPath("assign", model, objectId, tag.id));
    co_return mapAnswer(response);
}

QCoro::Task<QJsonObject> TagService::unassignTag(QString model, qint64 objectId, Tag tag) {
    const HttpResponse response =
        co_await HttpClient::instance().del(assignmentPath("unassign", model, objectId, tag.id));
    co_return mapAnswer(response);
}

qint64 TagService::categoryOfModel(const QString& model) {
    if (model == QLatin1String("guest")) {
        return Tag::guestCategory;
    }
    if (model == QLatin1String("folio")) {
        return Tag::folioCategory;
    }
    if (model == QLatin1String("reservation")) {
        return Tag::reservationCategory;
    }
    if (model == QLatin1String("room")) {
        return Tag::roomCategory;
    }
    return 0;
}
