/*
 * Registers fonts from the application's resources with Qt. addBundledScriptFonts does its work
 * once per process and passes each file to addBundledFont, which lends Qt the bytes in place when
 * they are stored uncompressed and otherwise lets Qt load the path itself.
 */
#include "shared/bundled_font.h"

#include "core/app_assets.h"

#include <QByteArray>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QResource>

int addBundledFont(const QString& resourcePath) {
    const QResource resource(resourcePath);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression &&
        resource.size() > 0) {
        // Resource data lives as long as the program.
        return QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size()));
    }
    return QFontDatabase::addApplicationFont(resourcePath);
}

void addBundledScriptFonts() {
    static bool loaded = false;
    if (loaded) {
        return;
    }
    // Set before the loading, so a font that could not be read is not tried again by a later call.
    loaded = true;
    registerAppAssets();
    addBundledFont(QStringLiteral(":/assets/fonts/NotoSansThai-Regular.ttf"));
    addBundledFont(QStringLiteral(":/assets/fonts/NotoSansJP-Regular.otf"));
    const QDir fonts(QStringLiteral(":/assets/fonts"));
    for (const QString& file : fonts.entryList({QStringLiteral("*.woff")})) {
        addBundledFont(fonts.filePath(file));
    }
    // The board's figures name the condensed faces as their font files do.
    QFont::insertSubstitution(QStringLiteral("IBMPlexSansCondensedRegular"),
                              QStringLiteral("IBM Plex Sans Condensed"));
    QFont::insertSubstitution(QStringLiteral("IBMPlexSansCondensedSemiBold"),
                              QStringLiteral("IBM Plex Sans Condensed SemiBold"));
}
