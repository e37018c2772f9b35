#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "l10n_test_paths.h"

// The catalogue's language files as the build read them, for tests that look at the data itself.
inline QJsonObject readLanguageFile(const QString& code) {
    QFile file(QDir(QString::fromUtf8(kL10nDataDir)).filePath(QStringLiteral("app_%1.json").arg(code)));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Whether a language file holds its own text for the key (otherwise English stands in).
inline bool hasTranslation(const QString& code, const QString& key) {
    return readLanguageFile(code).contains(key);
}

inline bool isLanguageComplete(const QString& code) {
    const QJsonObject english = readLanguageFile(QStringLiteral("en"));
    const QJsonObject language = readLanguageFile(code);
    for (auto it = english.begin(); it != english.end(); ++it) {
        if (!it.key().startsWith('@') && !language.contains(it.key())) {
            return false;
        }
    }
    return true;
}
