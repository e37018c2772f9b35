#pragma once

#include "core/money.h"
#include "shared/models/rooms_models.h"

#include <QString>

#include <optional>

class AppLocalizations;

// The rules of the rate-plan list and form that need no widgets.
namespace rate_plan_rules {

// A multiplier or amount field: blank (white space only) is none; anything else must read as a number.
bool isBlankOrNumber(const QString& text);
// The typed multiplier; none when blank or unreadable.
std::optional<double> readMultiplier(const QString& text);
// The typed fixed amount; none when blank or unreadable.
std::optional<Money> readAmount(const QString& text);

// The calculation preview: a lead text, a bold value, a middle text and a bold result; or only the lead text
// when neither a fixed amount nor a multiplier is set. The fixed amount wins over the multiplier.
struct Preview {
    QString lead;
    QString value;
    QString middle;
    QString result;

    bool isEmpty() const { return value.isEmpty(); }
    QString plainText() const;
};
Preview ratePlanPreview(std::optional<double> multiplier, std::optional<Money> amount,
                        const AppLocalizations& l10n);

// The card's rule line: the fixed amount when set, else the multiplier; none when the plan has neither.
std::optional<QString> ruleLine(const RatePlan& plan, const AppLocalizations& l10n);

}  // namespace rate_plan_rules
