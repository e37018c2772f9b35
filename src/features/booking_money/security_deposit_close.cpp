#include "features/booking_money/security_deposit_close.h"

#include "core/currency.h"
#include "shared/validators.h"

#include <algorithm>

Money depositKeptPreview(const QString& text, Money depositAmount) {
    const Money kept = Validators::moneyOf(text).value_or(Money());
    return std::clamp(kept, Money(), std::max(Money(), depositAmount));
}

std::optional<SecurityDepositCloseResult> depositCloseResult(const QString& text, Money depositAmount) {
    // The kept and returned amounts are sent with the property's decimals: a kept amount with more is
    // refused, never rounded.
    const std::optional<Money> kept = Validators::moneyOf(text);
    if (!kept || kept->isNegative() || *kept > depositAmount ||
        kept->decimalPlaces() > propertyAmountDecimals()) {
        return std::nullopt;
    }
    return SecurityDepositCloseResult{depositAmount - *kept, *kept};
}
