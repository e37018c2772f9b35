/*
 * Picks one of two localized suffixes; the wording itself comes from AppLocalizations.
 */
#include "shared/including_excluding_tax.h"

#include "app_localizations.h"

QString includingExcludingTax(const AppLocalizations& l10n, bool included) {
    return included ? l10n.settingsIncludingTaxSuffix() : l10n.settingsExcludingTaxSuffix();
}
