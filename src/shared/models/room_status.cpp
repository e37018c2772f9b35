/*
 * Maps a housekeeping status code to its look through one constant table. The colour, icon and
 * short code functions all go through lookOf, so a code gets its three values from one row or all
 * three from the fallback. The label comes from the caller's list instead, so a code can have a
 * look and no label.
 */
#include "shared/models/room_status.h"

#include <algorithm>

namespace {

struct StatusLook {
    qint64 code;
    const char* shortCode;
    QRgb color;
    const char* icon;
};

constexpr StatusLook looks[] = {
    {10, "VC", 0xFF1B7F4C, "check_circle_outline"},
    {20, "VD", 0xFFD64500, "cleaning_services"},
    {30, "OC", 0xFF2A4B9B, "person_outline"},
    {40, "OD", 0xFFB26A00, "cleaning_services"},
    {50, "DND", 0xFF6D3B8E, "do_not_disturb_on_outlined"},
    {60, "OOS", 0xFF9B1B30, "construction"},
    {70, "OOO", 0xFF3A4A54, "block"},
};
constexpr StatusLook unknownLook{0, "?", 0xFF607D8B, "help_outline"};

// Returns a reference to constant data, which stays valid for the whole program.
const StatusLook& lookOf(qint64 code) {
    for (const StatusLook& look : looks) {
        if (look.code == code) {
            return look;
        }
    }
    return unknownLook;
}

}  // namespace

QColor roomStatusColor(qint64 code) {
    return QColor::fromRgba(lookOf(code).color);
}

QString roomStatusIcon(qint64 code) {
    return QString::fromLatin1(lookOf(code).icon);
}

QString roomStatusCode(qint64 code) {
    return QString::fromLatin1(lookOf(code).shortCode);
}

QColor roomStatusInk(const QColor& color) {
    const QColor hsl = color.toHsl();
    // Lightness 0.50 becomes 0.36; hue, saturation and alpha are kept, so the ink is a darker
    // shade of the same colour.
    const double lightness = std::clamp(hsl.lightnessF() * 0.72, 0.0, 1.0);
    QColor ink = QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), lightness, hsl.alphaF());
    return ink.toRgb();
}

QString roomStatusLabel(const QList<PyTupleIntStr>& roomBoardStatus, qint64 code) {
    for (const PyTupleIntStr& entry : roomBoardStatus) {
        if (entry.code == code) {
            return entry.label;
        }
    }
    return QString();
}
