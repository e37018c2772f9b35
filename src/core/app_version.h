#pragma once

#include <QString>

#include <compare>
#include <optional>

// A semantic version reduced to major, minor and patch; pre-release and build parts are dropped.
struct SemanticVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;

    static std::optional<SemanticVersion> parse(const QString& text);
    QString toString() const;
    auto operator<=>(const SemanticVersion&) const = default;
};

// The text of the application's version file among its assets, read once and kept.
QString appVersionFileText();

// The "version" entry of the version file; nothing when the file names none.
std::optional<SemanticVersion> appVersionEntry(const QString& yamlText);
// The "version" entry of the version file; 0.0.1 when the file names none.
SemanticVersion readAppVersion(const QString& yamlText);
SemanticVersion runningAppVersion();

#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>

// The application-information headers sent with every request: X-App-Version, X-App-Platform and X-App-OS.
QCoro::Task<QList<QPair<QByteArray, QByteArray>>> frontendAppInfo();
