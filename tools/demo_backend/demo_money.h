#pragma once

#include <QJsonValue>
#include <QString>

// The demo's amounts in minor units of the current property's currency: cents for the euro property, fils
// (thousandths) for the Kuwaiti one. Amounts the client sends are read exactly and stored, as the service
// stores them, with the currency's decimals.

// How many minor units make one unit of the current property's currency (100 or 1000).
qint64 demoMinorPerUnit();
// The currency's decimals (2 or 3).
int demoAmountDecimals();

// An amount sent as a decimal text or a JSON number (read through its shortest text), in minor units, half a
// minor unit rounded away from zero.
qint64 demoMinor(const QJsonValue& value);
// The decimal text of an amount in minor units, with the currency's decimals ("12.50", "12.345").
QString demoMinorText(qint64 minor);
// An amount as the service stores it: the text with the currency's decimals.
QString demoAmountText(const QJsonValue& value);
// A computed amount rounded half away from zero to the currency's decimals, as the service writes it.
QString demoAmountText(double units);
// The same amount as a number of units, rounded the same way.
double demoRoundedUnits(double units);
