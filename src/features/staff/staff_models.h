#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One entry of the staff sign-in roster.
struct StaffMember {
    qint64 id = 0;
    QString name;
    qint64 role = 0;
    bool isActive = true;

    static StaffMember fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// The answer to a staff sign-in.
struct SignInResult {
    qint64 staffId = 0;
    QString name;
    qint64 role = 0;
    bool pinMustChange = false;  // signed in with a temporary PIN that must be replaced before work starts

    static SignInResult fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// A staff member as the administration page manages it.
struct StaffAdmin {
    qint64 id = 0;
    QString name;
    qint64 role = 0;
    bool isActive = true;
    std::optional<QDateTime> pinSetAt;
    bool pinMustChange = false;
    bool hasPin = false;

    static StaffAdmin fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// The body that creates a staff member; only ever written.
struct StaffIn {
    QString name;
    qint64 role = 0;
    QString temporaryPin;

    QJsonObject toJson() const;
};
