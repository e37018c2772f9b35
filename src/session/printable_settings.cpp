#include "session/user_config.h"
#include "shared/printable_document.h"

// Defined with the configuration so that the shared document layer does not depend on the session.
PrintableSettings PrintableSettings::fromConfig(const UserConfig& config) {
    return {
        config.orgNameHotel, config.invoiceHeadRoomPrint, config.invoiceHeadRoom, config.invoiceBottomRoom,
        config.logo,         config.hideBranding};
}
