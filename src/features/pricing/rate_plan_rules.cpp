/*
 * Reads the numbers typed for a rate plan and words what a plan does to a price. The preview and
 * the card line both check the fixed amount before the multiplier, and must keep the same order or
 * they would describe one plan in two ways. Presence decides, not size: an amount of zero still
 * counts as set and hides the multiplier.
 */
#include "features/pricing/rate_plan_rules.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "shared/number_text.h"
#include "shared/validators.h"

#include <cmath>

namespace rate_plan_rules {

namespace {

const Money kPreviewBaseRate = 100_money;

QString multiplierWithTwoDecimals(double multiplier) {
    return QString::number(multiplier, 'f', 2);
}

}  // namespace

std::optional<double> readMultiplier(const QString& text) {
    return Validators::realOf(text);
}

std::optional<Money> readAmount(const QString& text) {
    return Validators::moneyOf(text);
}

bool isBlankOrNumber(const QString& text) {
    // Blank and unreadable text both read as none, so blank is tested on its own first.
    return text.trimmed().isEmpty() || readMultiplier(text).has_value();
}

QString Preview::plainText() const {
    if (isEmpty()) {
        return lead;
    }
    return lead + value + middle + result + QStringLiteral(".");
}

Preview ratePlanPreview(std::optional<double> multiplier, std::optional<Money> amount,
                        const AppLocalizations& l10n) {
    Preview preview;
    if (amount) {
        preview.lead = l10n.settingsRatePlanFixedPrefix();
        preview.value = shortestDecimalText(*amount);
        preview.middle = l10n.settingsRatePlanChangingRateTo();
        preview.result = propertyAmountText(kPreviewBaseRate + *amount);
    } else if (multiplier) {
        preview.lead = l10n.settingsRatePlanMultiplierPrefix();
        preview.value = multiplierWithTwoDecimals(*multiplier);
        preview.middle = l10n.settingsRatePlanChangingRateTo();
        // The result uses the unrounded multiplier: 1.256 is shown as 1.26 but gives 125.6 on the
        // base of 100.
        preview.result = propertyAmountText(kPreviewBaseRate.multipliedBy(*multiplier));
    } else {
        preview.lead = l10n.settingsRatePlanPreviewEmpty();
    }
    return preview;
}

std::optional<QString> ruleLine(const RatePlan& plan, const AppLocalizations& l10n) {
    if (plan.absoluteAmount) {
        return l10n.settingsAbsoluteAmountValue(propertyAmountText(*plan.absoluteAmount));
    }
    if (plan.priceMultiplier) {
        return l10n.settingsPriceMultiplierValue(multiplierWithTwoDecimals(*plan.priceMultiplier));
    }
    return std::nullopt;
}

}  // namespace rate_plan_rules
