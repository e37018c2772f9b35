#include "shared/including_excluding_tax.h"

#include "shared/kit_texts.h"

QString includingExcludingTax(bool included) {
    return included ? KitTexts::settingsIncludingTaxSuffix() : KitTexts::settingsExcludingTaxSuffix();
}
