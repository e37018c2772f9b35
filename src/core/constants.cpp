#include "core/constants.h"

#include "build_settings.h"

QUrl apiOrigin() {
    const QString override = qEnvironmentVariable("DOVREL_API_ORIGIN").trimmed();
    return QUrl(override.isEmpty() ? QString::fromUtf8(dovrel::build::apiOrigin) : override);
}
