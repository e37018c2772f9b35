#pragma once

#include <QColor>
#include <QIcon>

// Icons of the page frames and the session pages, drawn with the painter in any colour and size.
enum class FrameIcon { menu, arrowBack, visibility, visibilityOff, language, phone, download, newReleases };

QIcon frameIcon(FrameIcon icon, const QColor& color, int size = 24);
