#pragma once

#include <QColor>
#include <QDate>
#include <QIcon>
#include <QString>

class AppLocalizations;

// Colours of the nightly price grids (new booking and a folio's rates).
inline const QColor blankGridCellColor = QColor::fromRgba(0xFFF5F5F5);
inline const QColor sixthDayColor = QColor::fromRgba(0xFFAB47BC);           // Saturday headings
inline const QColor seventhDayColor = QColor::fromRgba(0xFF7B1FA2);         // Sunday headings
inline const QColor unlockedPriceCellColor = QColor::fromRgba(0xFFF1F8E9);  // a price the user may type

// The colour of a night's date heading: Saturdays and Sundays their own, other days the theme's primary.
QColor rateHeadingColor(const QDate& night);
// The text of a price cell: grey while it holds the computed price, black once unlocked.
QColor priceTextColor(bool locked);
// The lock at the end of a price cell: closed while locked, open while unlocked; blue or green where the user
// may press it, grey where the night cannot be locked or unlocked.
QIcon priceLockIcon(bool locked, bool lockable);
// What pressing the lock does; none for a lock that cannot be pressed.
QString priceLockTooltip(bool locked, bool lockable, const AppLocalizations& l10n);
// The side of the lock icon at the end of a price cell.
inline constexpr int priceLockSize = 16;
