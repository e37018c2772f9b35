#pragma once

#include "shared/json_key_order.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The details of an audit event, in the order the backend wrote them.
using AuditMetadata = QList<QPair<QString, QJsonValue>>;

// An object gives its entries in the answer's order (the key order knows it; without it, sorted); null,
// absent, a list, a text or a number give an empty map.
AuditMetadata auditMetadataFromJson(const QJsonValue& value, const JsonKeyOrder& order = {});

// One action a staff member (or a device with nobody signed in) took on a record.
struct AuditEvent {
    qint64 id = 0;
    QDateTime created;
    qint64 action = 0;
    QString actionLabel;
    std::optional<qint64> staffId;
    std::optional<QString> staffName;
    std::optional<QString> deviceUserEmail;
    QString modelName;
    qint64 objectId = 0;
    std::optional<qint64> folioId;
    AuditMetadata metadata;
    std::optional<QString> ip;

    static AuditEvent fromJson(const QJsonObject& json, const JsonKeyOrder& order = {});
    QJsonObject toJson() const;
};

struct AuditActionOption {
    qint64 value = 0;
    QString label;

    static AuditActionOption fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

struct AuditActor {
    qint64 id = 0;
    QString name;
    bool isActive = true;

    static AuditActor fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// The choices of the audit log's filter card, in the order received.
struct AuditFilterOptions {
    QList<AuditActionOption> actions;
    QList<AuditActor> staff;

    static AuditFilterOptions fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};
