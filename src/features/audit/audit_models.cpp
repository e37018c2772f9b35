/*
 * Converts audit events and filter choices between the backend's JSON and plain structs. A
 * required field that cannot be read ends the whole conversion with an exception, so a caller
 * never receives a half-filled record. Metadata needs more than the parsed object, because
 * QJsonObject does not remember the order in which keys were written; that order travels beside it
 * as a JsonKeyOrder.
 */
#include "features/audit/audit_models.h"

#include "core/json_read.h"
#include "shared/json_record.h"

#include <QJsonArray>

AuditMetadata auditMetadataFromJson(const QJsonValue& value, const JsonKeyOrder& order) {
    AuditMetadata metadata;
    if (!value.isObject()) {
        return metadata;
    }
    const QJsonObject object = value.toObject();
    // QJsonObject hands out its keys sorted: for {"b":1,"a":2} it alone would give a before b, so
    // the loop follows the key order instead.
    for (const QString& key : order.orderedKeys(object)) {
        metadata.append({key, object.value(key)});
    }
    return metadata;
}

AuditEvent AuditEvent::fromJson(const QJsonObject& json, const JsonKeyOrder& order) {
    AuditEvent event;
    event.id = json::requireTruncatedInt(json, QStringLiteral("id"));
    event.created = json::requireDateTime(json, QStringLiteral("created"));
    event.action = json::requireTruncatedInt(json, QStringLiteral("action"));
    event.actionLabel = json::requireString(json, QStringLiteral("action_label"));
    // Optional fields stay apart from real values: an event without a staff member has an empty
    // staffId, not the id 0.
    event.staffId = json::optionalTruncatedInt(json, QStringLiteral("staff_id"));
    event.staffName = json::optionalString(json, QStringLiteral("staff_name"));
    event.deviceUserEmail = json::optionalString(json, QStringLiteral("device_user_email"));
    event.modelName = json::requireString(json, QStringLiteral("model_name"));
    event.objectId = json::requireTruncatedInt(json, QStringLiteral("object_id"));
    event.folioId = json::optionalTruncatedInt(json, QStringLiteral("folio_id"));
    // An absent key gives an undefined value here, which becomes an empty list instead of an
    // error. The child order must name the same key as the value.
    event.metadata = auditMetadataFromJson(json.value(QStringLiteral("metadata")),
                                           order.child(QStringLiteral("metadata")));
    event.ip = json::optionalString(json, QStringLiteral("ip"));
    return event;
}

// Every key is written, even when its optional is empty. The order of the metadata is lost, as
// QJsonObject sorts its keys, and empty metadata comes out as {} even where the answer had null.
QJsonObject AuditEvent::toJson() const {
    QJsonObject details;
    for (const auto& [key, value] : metadata) {
        details.insert(key, value);
    }
    return {{QStringLiteral("id"), id},
            {QStringLiteral("created"), json::dateTimeText(created)},
            {QStringLiteral("action"), action},
            {QStringLiteral("action_label"), actionLabel},
            {QStringLiteral("staff_id"), json::valueOrNull(staffId)},
            {QStringLiteral("staff_name"), json::valueOrNull(staffName)},
            {QStringLiteral("device_user_email"), json::valueOrNull(deviceUserEmail)},
            {QStringLiteral("model_name"), modelName},
            {QStringLiteral("object_id"), objectId},
            {QStringLiteral("folio_id"), json::valueOrNull(folioId)},
            {QStringLiteral("metadata"), details},
            {QStringLiteral("ip"), json::valueOrNull(ip)}};
}

AuditActionOption AuditActionOption::fromJson(const QJsonObject& json) {
    // Filled by position, so the reads must follow the member order of the struct. They run left
    // to right: a bad value is reported before a bad label.
    return {json::requireTruncatedInt(json, QStringLiteral("value")),
            json::requireString(json, QStringLiteral("label"))};
}

QJsonObject AuditActionOption::toJson() const {
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

AuditActor AuditActor::fromJson(const QJsonObject& json) {
    // The answer must carry is_active; the struct's default of true serves only an AuditActor
    // built without fromJson.
    return {json::requireTruncatedInt(json, QStringLiteral("id")),
            json::requireString(json, QStringLiteral("name")),
            json::requireBool(json, QStringLiteral("is_active"))};
}

QJsonObject AuditActor::toJson() const {
    return {
        {QStringLiteral("id"), id}, {QStringLiteral("name"), name}, {QStringLiteral("is_active"), isActive}};
}

AuditFilterOptions AuditFilterOptions::fromJson(const QJsonObject& json) {
    AuditFilterOptions options;
    options.actions =
        json::requireList<AuditActionOption>(json, QStringLiteral("actions"), &AuditActionOption::fromJson);
    options.staff = json::requireList<AuditActor>(json, QStringLiteral("staff"), &AuditActor::fromJson);
    return options;
}

QJsonObject AuditFilterOptions::toJson() const {
    // Both arrays keep the list order and are written even when empty, since fromJson requires
    // both keys.
    QJsonArray actionList;
    for (const AuditActionOption& option : actions) {
        actionList.append(option.toJson());
    }
    QJsonArray staffList;
    for (const AuditActor& actor : staff) {
        staffList.append(actor.toJson());
    }
    return {{QStringLiteral("actions"), actionList}, {QStringLiteral("staff"), staffList}};
}
