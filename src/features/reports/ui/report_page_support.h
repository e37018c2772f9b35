#pragma once

#include "session/user_config.h"

#include <QColor>
#include <QPixmap>

class QWidget;

// Helpers the report pages share.

// A tray with an arrow into it, in the given colour: the download mark of the report pages.
QPixmap reportDownloadIcon(const QColor& color, int size);

// The signed-in configuration, or an empty one while none is loaded.
UserConfig reportUserConfig(const QWidget* widget);
// Whether a configuration is loaded.
bool reportHasUserConfig(const QWidget* widget);
