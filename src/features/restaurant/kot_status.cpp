/*
 * Maps a kitchen status code to its badge colour; 5 takes the default branch, a slightly
 * translucent black.
 */
#include "features/restaurant/kot_status.h"

QColor kotStatusColor(qint64 status) {
    switch (status) {
        case 10:
            return QColor::fromRgba(0xFFFBC02D);
        case 15:
            return QColor::fromRgba(0xFF03A9F4);
        case 20:
            return QColor::fromRgba(0xFF4CAF50);
        default:
            return QColor::fromRgba(0xDD000000);
    }
}
