#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The countries a new property can be signed up in: (ISO 3166-1 alpha-2 code, English short name without
// apostrophes), in code order.
const QList<QPair<QString, QString>>& onboardingCountries();

// Every zone and link name of the IANA time-zone database, in ascending order.
const QStringList& onboardingTimeZones();
