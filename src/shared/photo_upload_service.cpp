/*
 * Puts photo files into remote storage and deletes them again, in separate steps. requestUploadUrl
 * asks the application's API for an upload address, uploadToSpaces sends the bytes to that
 * address, and the public address from the first answer is the kind deletePhoto takes. The class
 * keeps no state, so the caller carries the signature from one step to the next.
 */
#include "shared/photo_upload_service.h"

#include "core/http_client.h"
#include "core/json_read.h"

PhotoUploadSignature PhotoUploadSignature::fromJson(const QJsonObject& json) {
    return {json::requireString(json, QStringLiteral("upload_url")),
            json::requireString(json, QStringLiteral("key")),
            json::requireString(json, QStringLiteral("public_url"))};
}

// Writes the same three keys that fromJson reads, so the result can be read back; a renamed key
// has to change in both.
QJsonObject PhotoUploadSignature::toJson() const {
    return {{QStringLiteral("upload_url"), uploadUrl},
            {QStringLiteral("key"), key},
            {QStringLiteral("public_url"), publicUrl}};
}

namespace {

// Requests are built outside the coroutines: GCC 12 miscompiles QStringLiteral inside a coroutine body.
HttpRequest uploadRequest(const QString& uploadUrl, QByteArray bytes, const QString& contentType,
                          UploadAccess access) {
    HttpRequest request;
    request.method = QStringLiteral("PUT");
    request.path = uploadUrl;
    request.contentType = contentType.toUtf8();
    request.setHeader("Content-Type", contentType.toUtf8());
    // The length has to be taken before the body is moved out of `bytes` below.
    request.setHeader("Content-Length", QByteArray::number(bytes.size()));
    // A private file goes out with no ACL header at all, rather than with one that says private.
    if (access == UploadAccess::publicRead) {
        request.setHeader("x-amz-acl", "public-read");
    }
    request.setHeader("Accept", "*/*");
    request.body = std::move(bytes);
    return request;
}

}  // namespace

QCoro::Task<PhotoUploadSignature> PhotoUploadService::requestUploadUrl(QString contentType) {
    HttpRequest request = makeRequest(QStringLiteral("POST"), QStringLiteral("/api/user/photo-upload-url/"),
                                      QJsonObject{{QStringLiteral("content_type"), contentType}});
    const HttpResponse response = co_await HttpClient::instance().fetch(std::move(request));
    co_return PhotoUploadSignature::fromJson(response.object());
}

QCoro::Task<> PhotoUploadService::uploadToSpaces(QString uploadUrl, QByteArray bytes, QString contentType,
                                                 UploadAccess access) {
    // The parameters are held by value, so they outlive the suspension, and the bytes are moved
    // into the request.
    co_await HttpClient::instance().send(uploadRequest(uploadUrl, std::move(bytes), contentType, access));
}

QCoro::Task<> PhotoUploadService::deletePhoto(QString publicUrl) {
    HttpRequest request = makeRequest(QStringLiteral("DELETE"), QStringLiteral("/api/user/photo/"),
                                      QJsonObject{{QStringLiteral("url"), publicUrl}});
    co_await HttpClient::instance().fetch(std::move(request));
}
