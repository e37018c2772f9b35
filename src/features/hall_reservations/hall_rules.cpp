/*
 * Holds the rules behind the hall bookings home as free functions: the remembered view, the
 * default date range, the texts of a booking and the geometry of the diary. Apart from the two
 * functions that read and write QSettings, results depend only on the arguments. The diary maps
 * time to pixels in whole hours counted from midnight of its first day, and barPlacement() clips a
 * booking to the shown days on that scale.
 */
#include "features/hall_reservations/hall_rules.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "core/money.h"

#include <QSettings>

#include <algorithm>

namespace hall_rules {

HallPreferredUi preferredUiFromText(const std::optional<QString>& stored) {
    // Only the exact text "list" is tested, case included; whatever else is stored falls through
    // to the diary.
    if (stored && *stored == preferredUiName(HallPreferredUi::list)) {
        return HallPreferredUi::list;
    }
    return HallPreferredUi::diary;
}

QString preferredUiName(HallPreferredUi view) {
    // These words are what gets stored, so changing one makes choices saved earlier unreadable.
    return view == HallPreferredUi::list ? QStringLiteral("list") : QStringLiteral("diary");
}

HallPreferredUi readPreferredUi() {
    const QVariant stored = QSettings().value(preferredUiKey);
    return preferredUiFromText(stored.isValid() ? std::optional(stored.toString()) : std::nullopt);
}

void storePreferredUi(HallPreferredUi view) {
    QSettings().setValue(preferredUiKey, preferredUiName(view));
}

HallRange defaultRange(const QDateTime& now) {
    // Calendar days keep the time of day across a change of daylight-saving time.
    return {QDateTime(now.date().addDays(-2), now.time()), QDateTime(now.date().addDays(120), now.time())};
}

QString hallNames(const QList<qint64>& hallIds, const QList<Hall>& halls, const AppLocalizations& l10n) {
    QStringList names;
    for (qint64 id : hallIds) {
        const auto hall =
            std::find_if(halls.cbegin(), halls.cend(), [id](const Hall& h) { return h.id == id; });
        names.append(hall != halls.cend() ? hall->toString() : l10n.housekeepingUnknownRoom());
    }
    return names.join(QStringLiteral(", "));
}

QStringList dealSummaryItems(const HallReservation& booking, const AppLocalizations& l10n) {
    QStringList items{
        propertyAmountText(booking.cashTotal) + QLatin1Char(' ') + l10n.hallOfflineLabel().toLower(),
        propertyAmountText(booking.cashPaymentSum) + QLatin1Char(' ') + l10n.hallPaidLabel().toLower()};
    // A due of zero or below is left out: 500 in total with 500 paid gives two items.
    if (booking.cashPaymentDue > Money()) {
        items.append(propertyAmountText(booking.cashPaymentDue) + QLatin1Char(' ') +
                     l10n.hallDueLabel().toLower());
    }
    return items;
}

bool showsDealSummary(const HallReservation& booking) {
    return !booking.isCancelled() && booking.cashTotal > Money();
}

namespace {

// Hours from the first day's midnight: whole calendar days, then the local hour of the day. Counting the
// days by the calendar keeps a bar in its column across daylight-saving changes.
qint64 hoursFromFirstDay(const QDate& firstDay, const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    // Minutes are dropped. With 1 May as the first day, 3 May 14:45 gives 2 * 24 + 14 = 62, and 30
    // April 22:00 gives -24 + 22 = -2.
    return qint64(firstDay.daysTo(local.date())) * 24 + local.time().hour();
}

}  // namespace

std::optional<HallBarPlacement> barPlacement(const QDateTime& bookingStart, const QDateTime& bookingEnd,
                                             const QDate& firstDay, const QDate& lastDay) {
    // The last day counts in full, hence the + 1: 1 to 7 May is 168 hours. A booking from 2 May
    // 06:00 to 3 May 18:00 then runs from hour 30 to 66, so left is 85 and width 102 - 1 = 101.
    const qint64 rangeEndHours = qint64(firstDay.daysTo(lastDay) + 1) * 24;
    const qint64 startHours = hoursFromFirstDay(firstDay, bookingStart);
    const qint64 endHours = hoursFromFirstDay(firstDay, bookingEnd);
    if (startHours > rangeEndHours || endHours < 0) {
        return std::nullopt;
    }
    const qint64 clampedStart = std::max<qint64>(startHours, 0);
    const qint64 clampedEnd = std::min(endHours, rangeEndHours);
    HallBarPlacement placement;
    placement.left = double(clampedStart) * diary::hourWidth;
    placement.width = double(clampedEnd - clampedStart) * diary::hourWidth;
    if (endHours > rangeEndHours) {
        placement.squareRight = true;
    } else {
        // The free pixel keeps this bar apart from one that begins at the hour it ends.
        placement.width -= 1;
        placement.squareLeft = startHours < 0;
    }
    // A booking that starts and ends within the same hour has width 0 - 1 = -1 here; one pixel
    // keeps it visible.
    if (placement.width < 0) {
        placement.width = 1;
    }
    return placement;
}

std::optional<int> columnAt(double x, int dayCount) {
    // Tested before the division because int() cuts towards zero and would put -10 in column 0.
    if (x < 0) {
        return std::nullopt;
    }
    const int column = int(x / diary::dayWidth);
    return column < dayCount ? std::optional(column) : std::nullopt;
}

QString barTooltip(const HallReservation& booking, const AppLocalizations& l10n) {
    QStringList parts{booking.guest.party.name};
    if (booking.cashTotal > Money()) {
        parts.append(l10n.hallOfflineDeal() + QStringLiteral(": ") + propertyAmountText(booking.cashTotal));
        // Nested on purpose: a due is shown only along with a rent.
        if (booking.cashPaymentDue > Money()) {
            parts.append(l10n.hallOfflineDue() + QStringLiteral(": ") +
                         propertyAmountText(booking.cashPaymentDue));
        }
    }
    if (booking.invoice) {
        parts.append(l10n.hallInvoiced());
    }
    return parts.join(QStringLiteral(" · "));
}

int scrollToTodayOffset(const QDate& firstDay, const QDate& today, int maxOffset) {
    const qint64 days = firstDay.daysTo(today);
    if (days <= 0) {
        return 0;
    }
    // Ten days in, the offset is 9 * 68 = 612, or 500 if maxOffset is 500. std::clamp needs its
    // upper bound not below the lower one, so a negative maxOffset is raised to 0.
    return int(std::clamp<qint64>((days - 1) * diary::dayWidth, 0, std::max(maxOffset, 0)));
}

}  // namespace hall_rules
