#pragma once

#include "shared/models/py_tuple.h"

#include <QColor>
#include <QList>
#include <QString>

// The colour of a loyalty tier code (1 to 6); any other code takes the colour of code 1. The tiers themselves
// and their labels are the backend's: the client knows only their colours.
QColor loyaltyTierColor(qint64 code);

// The label of the first tier of the configuration's list with the code; "" when none (or no list).
QString loyaltyTierLabel(qint64 code, const QList<PyTupleIntStr>& tiers);
