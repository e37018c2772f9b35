/*
 * Resolves an agency code to a label and colour, walking the configuration's list in order so that
 * the first entry with that key wins.
 */
#include "session/ota_brand.h"

#include "core/utilities.h"
#include "session/user_config.h"

QString otaLabel(const UserConfig& config, const QString& code) {
    for (const PyTupleStrStr& agency : config.otas) {
        if (agency.key == code) {
            return agency.label;
        }
    }
    return code;
}

std::optional<OtaBrand> otaBrand(const UserConfig& config, const QString& code) {
    if (code.isEmpty()) {
        return std::nullopt;
    }
    // An unlisted code still gets a brand, with the code itself as label.
    return OtaBrand{getOtaColor(code, 1.0), otaLabel(config, code)};
}
