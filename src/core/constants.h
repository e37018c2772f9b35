#pragma once

#include <QString>
#include <QUrl>

// The service's origin: the build setting, unless DOVREL_API_ORIGIN names another one (development and
// tests).
QUrl apiOrigin();
