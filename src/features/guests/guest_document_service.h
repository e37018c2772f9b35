#pragma once

#include "features/guests/guest_document.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

// The guest's identity-document photos under /api/guests/<id>/document/. They live in private storage: a
// photo goes straight to a short-lived storage address, is confirmed here, and is viewed through short-lived
// links.
class GuestDocumentService {
public:
    static QCoro::Task<GuestDocumentSignature> requestUploadUrl(qint64 guestId);
    // PUT of the JPEG to the storage address through a plain client: no session or app headers, and no
    // access-control header, so the file stays private.
    static QCoro::Task<> uploadToSpaces(QString uploadUrl, QByteArray bytes);
    static QCoro::Task<GuestDocumentState> confirm(qint64 guestId, QString key, int side);
    static QCoro::Task<GuestDocumentLink> viewUrl(qint64 guestId, int side);
    static QCoro::Task<GuestDocumentState> remove(qint64 guestId, int side);
};
