/*
 * Links two resource bundles into Qt's resource system, once per process.
 */
#include "core/app_assets.h"

#include <QtGlobal>

void registerAppAssets() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(assets);
        Q_INIT_RESOURCE(extra_fonts);
        return true;
    }();
    Q_UNUSED(registered);
}
