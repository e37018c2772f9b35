/*
 * Looks up a payment mode's label by comparing codes as numbers, not as text, so "04" finds the
 * mode coded 4.
 */
#include "features/reports/report_labels.h"

#include "session/user_config.h"

QString paymentModeLabel(const UserConfig& config, const QString& code) {
    bool whole = false;
    const qint64 number = code.toLongLong(&whole);
    if (!whole) {
        return code;
    }
    for (const PyTupleIntStr& mode : config.paymentModes) {
        if (mode.code == number) {
            return mode.label;
        }
    }
    return code;
}
