#include "features/pricing/rate_plan_rules.h"

#include "app_localizations.h"

#include <cmath>

namespace rate_plan_rules {

namespace {

const Money kPreviewBaseRate = Money::fromCents(10000);

QString multiplierWithTwoDecimals(double multiplier) {
    return QString::number(multiplier, 'f', 2);
}

}  // namespace

std::optional<double> readMultiplier(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<Money> readAmount(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : Money::parse(trimmed);
}

bool isBlankOrNumber(const QString& text) {
    return text.trimmed().isEmpty() || readMultiplier(text).has_value();
}

QString amountWithOneDecimal(Money amount) {
    QString text = amount.toText();
    if (text.endsWith(QLatin1Char('0'))) {
        text.chop(1);
    }
    return text;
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
        preview.value = amountWithOneDecimal(*amount);
        preview.middle = l10n.settingsRatePlanChangingRateTo();
        preview.result = (kPreviewBaseRate + *amount).toText();
    } else if (multiplier) {
        preview.lead = l10n.settingsRatePlanMultiplierPrefix();
        preview.value = multiplierWithTwoDecimals(*multiplier);
        preview.middle = l10n.settingsRatePlanChangingRateTo();
        preview.result = kPreviewBaseRate.multipliedBy(*multiplier).toText();
    } else {
        preview.lead = l10n.settingsRatePlanPreviewEmpty();
    }
    return preview;
}

std::optional<QString> ruleLine(const RatePlan& plan, const AppLocalizations& l10n) {
    if (plan.absoluteAmount) {
        return l10n.settingsAbsoluteAmountValue(plan.absoluteAmount->toText());
    }
    if (plan.priceMultiplier) {
        return l10n.settingsPriceMultiplierValue(multiplierWithTwoDecimals(*plan.priceMultiplier));
    }
    return std::nullopt;
}

}  // namespace rate_plan_rules
