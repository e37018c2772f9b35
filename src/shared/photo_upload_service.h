#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QString>

// The answer of the upload-address request.
struct PhotoUploadSignature {
    QString uploadUrl;
    QString key;
    QString publicUrl;

    static PhotoUploadSignature fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// Whether the stored file is readable by anyone (property photos and logos) or stays private (guest
// documents).
enum class UploadAccess { publicRead, privateFile };

class PhotoUploadService {
public:
    static QCoro::Task<PhotoUploadSignature> requestUploadUrl(QString contentType);

    // PUT of the bytes straight to the storage address, without the shared client's interceptors (no session
    // or app headers), with the client's send and receive time-outs. The answer's content is not read.
    static QCoro::Task<> uploadToSpaces(QString uploadUrl, QByteArray bytes, QString contentType,
                                        UploadAccess access = UploadAccess::publicRead);

    static QCoro::Task<> deletePhoto(QString publicUrl);
};
