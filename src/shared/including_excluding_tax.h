#pragma once

#include <QString>

// The suffix of a price label saying whether the property's prices include tax.
QString includingExcludingTax(bool included);
