#pragma once

#include <QString>
#include <QUrl>

// The service's origin: the build setting, unless DOVREL_API_ORIGIN names another one (development and
// tests). An override is logged as a warning; one over plain HTTP is accepted only for this computer's own
// (loopback) host, otherwise it is refused and the build setting stays.
QUrl apiOrigin();
