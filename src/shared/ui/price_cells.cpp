/*
 * Chooses the colours, lock icon and tooltip of price cells and their date headings from the date
 * and the two lock flags, keeping no state.
 */
#include "shared/ui/price_cells.h"

#include "app_localizations.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/theme_roles.h"

namespace {

const QColor lockedPriceIconColor = QColor::fromRgba(0xFF1E88E5);    // blue
const QColor unlockedPriceIconColor = QColor::fromRgba(0xFF43A047);  // green
const QColor fixedPriceIconColor = QColor::fromRgba(0xFF757575);     // grey, shade 600

}  // namespace

QColor rateHeadingColor(const QDate& night) {
    // An invalid date has day 0 and so gets the primary colour.
    switch (night.dayOfWeek()) {
        case Qt::Saturday:
            return sixthDayColor;
        case Qt::Sunday:
            return seventhDayColor;
        default:
            return themeColor(ColorRole::primary);
    }
}

QColor priceTextColor(bool locked) {
    return locked ? QColor::fromRgba(0xFF757575) : QColor(Qt::black);
}

QIcon priceLockIcon(bool locked, bool lockable) {
    // lockable is tested first: a locked price that cannot be unlocked shows a closed lock in
    // grey, not blue.
    const QColor color = !lockable ? fixedPriceIconColor
                         : locked  ? lockedPriceIconColor
                                   : unlockedPriceIconColor;
    return appIcon(locked ? AppIcon::lock : AppIcon::lockOpen, color, priceLockSize);
}

QString priceLockTooltip(bool locked, bool lockable, const AppLocalizations& l10n) {
    if (!lockable) {
        return {};
    }
    // Names the action, not the state, so a locked price offers to unlock.
    return locked ? l10n.folioUnlockPrice() : l10n.folioRevertPrice();
}
