/*
 * Sends the requests for a guest's identity photos and reads the answers into the document types.
 * An upload takes three calls in order: requestUploadUrl() yields an address and a key,
 * uploadToSpaces() sends the bytes to that address, and confirm() reports the key together with
 * the side. Viewing and removing are single calls. The class keeps no state, so the caller carries
 * the address and key from step to step.
 */
#include "features/guests/guest_document_service.h"

#include "core/http_client.h"
#include "shared/photo_upload_service.h"
#include "shared/service_support.h"

#include <QJsonObject>

namespace {

// Paths and bodies are built outside the coroutines: GCC 12 miscompiles QStringLiteral inside a coroutine
// body.
QString basePath(qint64 guestId) {
    // It ends without a slash, so each path built on it adds its own. Guest 7, side 2 gives
    // "/api/guests/7/document/2/view-url/".
    return QStringLiteral("/api/guests/%1/document").arg(guestId);
}

QString uploadUrlPath(qint64 guestId) {
    return basePath(guestId) + QStringLiteral("/upload-url/");
}

QString confirmPath(qint64 guestId) {
    return basePath(guestId) + QLatin1Char('/');
}

QString sidePath(qint64 guestId, int side) {
    return basePath(guestId) + QStringLiteral("/%1/").arg(side);
}

QString viewPath(qint64 guestId, int side) {
    return sidePath(guestId, side) + QStringLiteral("view-url/");
}

// Announces the same type that uploadToSpaces() later passes on through jpegType(); change the two
// together.
QJsonObject jpegBody() {
    return QJsonObject{{QStringLiteral("content_type"), QStringLiteral("image/jpeg")}};
}

QJsonObject confirmBody(const QString& key, int side) {
    return QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("side"), side}};
}

QString jpegType() {
    return QStringLiteral("image/jpeg");
}

}  // namespace

QCoro::Task<GuestDocumentSignature> GuestDocumentService::requestUploadUrl(qint64 guestId) {
    const HttpResponse response = co_await HttpClient::instance().post(uploadUrlPath(guestId), jpegBody());
    co_return recordAnswer<GuestDocumentSignature>(response, &GuestDocumentSignature::fromJson);
}

// Text and bytes are taken by value so that the coroutine owns them while it is suspended; a
// reference could outlive the caller's object.
QCoro::Task<> GuestDocumentService::uploadToSpaces(QString uploadUrl, QByteArray bytes) {
    co_await PhotoUploadService::uploadToSpaces(uploadUrl, std::move(bytes), jpegType(),
                                                UploadAccess::privateFile);
}

// The key is the one from the requestUploadUrl() answer.
QCoro::Task<GuestDocumentState> GuestDocumentService::confirm(qint64 guestId, QString key, int side) {
    const HttpResponse response =
        co_await HttpClient::instance().post(confirmPath(guestId), confirmBody(key, side));
    co_return recordAnswer<GuestDocumentState>(response, &GuestDocumentState::fromJson);
}

QCoro::Task<GuestDocumentLink> GuestDocumentService::viewUrl(qint64 guestId, int side) {
    const HttpResponse response = co_await HttpClient::instance().post(viewPath(guestId, side));
    co_return recordAnswer<GuestDocumentLink>(response, &GuestDocumentLink::fromJson);
}

QCoro::Task<GuestDocumentState> GuestDocumentService::remove(qint64 guestId, int side) {
    const HttpResponse response = co_await HttpClient::instance().del(sidePath(guestId, side));
    co_return recordAnswer<GuestDocumentState>(response, &GuestDocumentState::fromJson);
}
