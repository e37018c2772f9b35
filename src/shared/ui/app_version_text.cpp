/*
 * Sets the label's text once, at construction; textFor runs before the QLabel base exists, so it
 * has to stay static.
 */
#include "shared/ui/app_version_text.h"

#include "core/app_version.h"

AppVersionText::AppVersionText(QWidget* parent) : QLabel(textFor(appVersionFileText()), parent) {
    setObjectName(QStringLiteral("app_version_text"));
}

QString AppVersionText::textFor(const QString& versionFileText) {
    const std::optional<SemanticVersion> version = appVersionEntry(versionFileText);
    return QStringLiteral("v") + (version ? version->toString() : QStringLiteral("..."));
}
