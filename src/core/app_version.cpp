#include "core/app_version.h"

#include "core/app_assets.h"

#include <QFile>
#include <QRegularExpression>

std::optional<SemanticVersion> SemanticVersion::parse(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*v?(\d+)\.(\d+)\.(\d+)(?:[-+].*)?\s*$)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return SemanticVersion{match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()};
}

QString SemanticVersion::toString() const {
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

QString appVersionFileText() {
    static const QString text = [] {
        registerAppAssets();
        QFile file(QStringLiteral(":/assets/app_version.yaml"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return text;
}

std::optional<SemanticVersion> appVersionEntry(const QString& yamlText) {
    // The file is a small YAML document; only its top-level "version" entry matters here.
    static const QRegularExpression entry(
        QStringLiteral(R"(^version\s*:\s*["']?([^"'#\s]+)["']?\s*(?:#.*)?$)"),
        QRegularExpression::MultilineOption);
    const auto match = entry.match(yamlText);
    return match.hasMatch() ? SemanticVersion::parse(match.captured(1)) : std::nullopt;
}

SemanticVersion readAppVersion(const QString& yamlText) {
    return appVersionEntry(yamlText).value_or(SemanticVersion{0, 0, 1});
}

SemanticVersion runningAppVersion() {
    return readAppVersion(appVersionFileText());
}

QCoro::Task<QList<QPair<QByteArray, QByteArray>>> frontendAppInfo() {
    co_return QList<QPair<QByteArray, QByteArray>>{
        {"X-App-Version", runningAppVersion().toString().toUtf8()},
        {"X-App-Platform", "native"},
        {"X-App-OS", "macos"},
    };
}
