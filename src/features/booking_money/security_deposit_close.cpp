#include "features/booking_money/security_deposit_close.h"

#include <algorithm>

Money depositKeptPreview(const QString& text, Money depositAmount) {
    const Money kept = Money::parse(text.trimmed()).value_or(Money());
    return std::clamp(kept, Money(), std::max(Money(), depositAmount));
}

std::optional<SecurityDepositCloseResult> depositCloseResult(const QString& text, Money depositAmount) {
    const std::optional<Money> kept = Money::parse(text.trimmed());
    if (!kept || kept->isNegative() || *kept > depositAmount) {
        return std::nullopt;
    }
    return SecurityDepositCloseResult{depositAmount - *kept, *kept};
}
