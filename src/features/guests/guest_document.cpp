/*
 * Turns the backend's JSON answers about identity documents into plain values, checking fields
 * even when their value is not kept.
 */
#include "features/guests/guest_document.h"

#include "core/json_read.h"

// There is no range check: every number other than GuestDocumentSide::back yields "Front".
QString guestDocumentSideLabel(int side) {
    return side == GuestDocumentSide::back ? QStringLiteral("Back") : QStringLiteral("Front");
}

GuestDocumentSignature GuestDocumentSignature::fromJson(const QJsonObject& object) {
    return {json::requireString(object, QStringLiteral("upload_url")),
            json::requireString(object, QStringLiteral("key"))};
}

GuestDocumentState GuestDocumentState::fromJson(const QJsonObject& object) {
    GuestDocumentState state;
    state.hasIdDocFront = json::requireBool(object, QStringLiteral("has_id_doc_front"));
    state.hasIdDocBack = json::requireBool(object, QStringLiteral("has_id_doc_back"));
    // Called for its type check alone; the result is dropped on purpose, so do not remove the call
    // as unused.
    json::optionalString(object, QStringLiteral("id_doc_uploaded"));
    return state;
}

GuestDocumentLink GuestDocumentLink::fromJson(const QJsonObject& object) {
    GuestDocumentLink link;
    link.url = json::requireString(object, QStringLiteral("url"));
    json::requireNumber(object, QStringLiteral("expires_in"));
    return link;
}
