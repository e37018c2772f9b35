#pragma once

#include <QString>

class AppLocalizations;

// The suffix of a price label saying whether the property's prices include tax.
QString includingExcludingTax(const AppLocalizations& l10n, bool included);
