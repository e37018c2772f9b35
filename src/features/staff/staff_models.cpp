/*
 * Converts the staff records to and from the JSON of the staff API. Each fromJson() reads its keys
 * through the json helpers, and the matching toJson() writes the same keys back, so a key renamed
 * on one side must be renamed on the other. StaffIn has only the writing half.
 */
#include "features/staff/staff_models.h"

#include "core/json_read.h"

StaffMember StaffMember::fromJson(const QJsonObject& json) {
    StaffMember member;
    member.id = json::requireTruncatedInt(json, QStringLiteral("id"));
    member.name = json::requireString(json, QStringLiteral("name"));
    // The role is kept as the number received; whether it is a known role is not checked here.
    member.role = json::requireTruncatedInt(json, QStringLiteral("role"));
    member.isActive = json::requireBool(json, QStringLiteral("is_active"));
    return member;
}

QJsonObject StaffMember::toJson() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("role"), role},
            {QStringLiteral("is_active"), isActive}};
}

SignInResult SignInResult::fromJson(const QJsonObject& json) {
    SignInResult result;
    // The key is staff_id here, not the id used by the other two records that are read, so the
    // objects are not interchangeable.
    result.staffId = json::requireTruncatedInt(json, QStringLiteral("staff_id"));
    result.name = json::requireString(json, QStringLiteral("name"));
    result.role = json::requireTruncatedInt(json, QStringLiteral("role"));
    result.pinMustChange = json::requireBool(json, QStringLiteral("pin_must_change"));
    return result;
}

QJsonObject SignInResult::toJson() const {
    return {{QStringLiteral("staff_id"), staffId},
            {QStringLiteral("name"), name},
            {QStringLiteral("role"), role},
            {QStringLiteral("pin_must_change"), pinMustChange}};
}

StaffAdmin StaffAdmin::fromJson(const QJsonObject& json) {
    StaffAdmin admin;
    admin.id = json::requireTruncatedInt(json, QStringLiteral("id"));
    admin.name = json::requireString(json, QStringLiteral("name"));
    admin.role = json::requireTruncatedInt(json, QStringLiteral("role"));
    admin.isActive = json::requireBool(json, QStringLiteral("is_active"));
    // The one read that may leave its field empty. hasPin comes from its own key and is not
    // derived from this date.
    admin.pinSetAt = json::optionalDateTime(json, QStringLiteral("pin_set_at"));
    admin.pinMustChange = json::requireBool(json, QStringLiteral("pin_must_change"));
    admin.hasPin = json::requireBool(json, QStringLiteral("has_pin"));
    return admin;
}

QJsonObject StaffAdmin::toJson() const {
    // An empty pinSetAt is written as an explicit null, so the key is present either way.
    // Qt::ISODateWithMs keeps the milliseconds that Qt::ISODate would drop.
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("role"), role},
            {QStringLiteral("is_active"), isActive},
            {QStringLiteral("pin_set_at"),
             pinSetAt ? QJsonValue(pinSetAt->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("pin_must_change"), pinMustChange},
            {QStringLiteral("has_pin"), hasPin}};
}

// Carries no id: that arrives in the StaffAdmin which StaffService::create() reads from the
// answer. The temporary PIN is in the object as plain text.
QJsonObject StaffIn::toJson() const {
    return {{QStringLiteral("name"), name},
            {QStringLiteral("role"), role},
            {QStringLiteral("temporary_pin"), temporaryPin}};
}
