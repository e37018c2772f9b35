#include "shared/bundled_font.h"

#include <QByteArray>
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
