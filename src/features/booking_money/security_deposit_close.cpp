#include "features/booking_money/security_deposit_close.h"

#include "shared/validators.h"

#include <algorithm>

Money depositKeptPreview(const QString& text, Money depositAmount) {
    const Money kept = Validators::moneyOf(text).value_or(Money());
    return std::clamp(kept, Money(), std::max(Money(), depositAmount));
}

std::optional<SecurityDepositCloseResult> depositCloseResult(const QString& text, Money depositAmount) {
    const std::optional<Money> kept = Validators::moneyOf(text);
    if (!kept || kept->isNegative() || *kept > depositAmount) {
        return std::nullopt;
    }
    return SecurityDepositCloseResult{depositAmount - *kept, *kept};
}
