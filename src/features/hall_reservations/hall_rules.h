#pragma once

#include "shared/models/hall.h"
#include "shared/models/hall_reservation.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class AppLocalizations;

// The two views of the event-space bookings home; the choice is kept under "hallPreferredUi".
enum class HallPreferredUi { diary, list };

namespace hall_rules {

inline const QString preferredUiKey = QStringLiteral("hallPreferredUi");

// The stored text back to a view: nothing stored, or a text naming neither view, gives the diary.
HallPreferredUi preferredUiFromText(const std::optional<QString>& stored);
QString preferredUiName(HallPreferredUi view);
HallPreferredUi readPreferredUi();
void storePreferredUi(HallPreferredUi view);

// The home's default range: two calendar days back to 120 ahead, both at now's time of day.
struct HallRange {
    QDateTime start;
    QDateTime end;
};
HallRange defaultRange(const QDateTime& now);

// The names of a booking's halls in its order, joined by ", "; a deleted hall carries " (disabled)" and an
// id missing from the list reads "Deleted room".
QString hallNames(const QList<qint64>& hallIds, const QList<Hall>& halls, const AppLocalizations& l10n);

// The items of a booking's offline deal line: "500.00 offline", "200.00 paid" and, only while something is
// due, "300.00 due".
QStringList dealSummaryItems(const HallReservation& booking, const AppLocalizations& l10n);
// The list card shows the deal line only for a booking that is not cancelled and has a rent.
bool showsDealSummary(const HallReservation& booking);

// Geometry of the diary, in logical pixels.
namespace diary {
inline constexpr int nameWidth = 108;
inline constexpr int headerHeight = 48;
inline constexpr int rowHeight = 52;
inline constexpr int dayWidth = 68;
inline constexpr double hourWidth = 68.0 / 24.0;
inline constexpr int barInset = 8;
inline constexpr int barRadius = 3;
inline constexpr int barMargin = 6;
}  // namespace diary

// Where a booking's bar lies in a diary from firstDay to lastDay (both shown in full).
struct HallBarPlacement {
    double left = 0;
    double width = 0;
    bool squareLeft = false;   // starts before the first day
    bool squareRight = false;  // runs on past the last day
};
std::optional<HallBarPlacement> barPlacement(const QDateTime& bookingStart, const QDateTime& bookingEnd,
                                             const QDate& firstDay, const QDate& lastDay);

// The day column under a horizontal position within a row; none outside the columns.
std::optional<int> columnAt(double x, int dayCount);

// The hover text of a bar: the guest, the deal and its due when there is a rent, "Invoiced" when invoiced,
// joined by " · ".
QString barTooltip(const HallReservation& booking, const AppLocalizations& l10n);

// The diary's first scroll offset: yesterday's column first, kept within 0 and maxOffset.
int scrollToTodayOffset(const QDate& firstDay, const QDate& today, int maxOffset);

}  // namespace hall_rules
