#pragma once

#include <QJsonObject>
#include <QString>

// The sides of an identity document.
namespace GuestDocumentSide {
inline constexpr int front = 1;
inline constexpr int back = 2;
}  // namespace GuestDocumentSide

// "Front" or "Back"; dialogs use it in lower case.
QString guestDocumentSideLabel(int side);

// The answer to an upload request: where to send the photo and the storage key to confirm. Both required.
struct GuestDocumentSignature {
    QString uploadUrl;
    QString key;

    static GuestDocumentSignature fromJson(const QJsonObject& object);
};

// Which sides are on file, as the backend answers a confirmation or a removal. Both flags required;
// "id_doc_uploaded" must be a text or null and is not kept.
struct GuestDocumentState {
    bool hasIdDocFront = false;
    bool hasIdDocBack = false;

    static GuestDocumentState fromJson(const QJsonObject& object);
};

// A short-lived address to view one photo; "expires_in" must be a number and is not kept.
struct GuestDocumentLink {
    QString url;

    static GuestDocumentLink fromJson(const QJsonObject& object);
};
