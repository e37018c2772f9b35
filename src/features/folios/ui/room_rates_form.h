#pragma once

#include <QColor>

// Colours of the nightly price grids (new booking and a folio's rates).
inline const QColor blankGridCellColor = QColor::fromRgba(0xFFF5F5F5);
inline const QColor sixthDayColor = QColor::fromRgba(0xFFAB47BC);    // Saturday headings
inline const QColor seventhDayColor = QColor::fromRgba(0xFF7B1FA2);  // Sunday headings
