/*
 * Looks up a tier's colour in a fixed table and its label in a list given by the caller.
 */
#include "shared/loyalty_tier.h"

#include <array>

QColor loyaltyTierColor(qint64 code) {
    static const std::array<QRgb, 6> colors{0xFFB0703A, 0xFF6E7B87, 0xFFC8A415,
                                            0xFF3E7CB1, 0xFF17A2B8, 0xFF7A1CAC};
    // Codes start at 1 and the table at 0: code 6 reads index 5, while 0 and 7 fall back to index
    // 0.
    const qint64 index = code >= 1 && code <= qint64(colors.size()) ? code - 1 : 0;
    return QColor::fromRgba(colors.at(std::size_t(index)));
}

QString loyaltyTierLabel(qint64 code, const QList<PyTupleIntStr>& tiers) {
    for (const PyTupleIntStr& tier : tiers) {
        if (tier.code == code) {
            return tier.label;
        }
    }
    return {};
}
