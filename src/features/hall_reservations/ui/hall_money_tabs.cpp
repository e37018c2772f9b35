#include "features/hall_reservations/ui/hall_money_tabs.h"

#include "app_localizations.h"
#include "router/ui/area_placeholder_page.h"

// The shared money tabs and invoice views are not in this build yet: each tab shows the area's placeholder
// until they are bound here.
namespace hall_money_tabs {

QWidget* makeAddonsTab(const HallReservation& booking, const QList<Product>&, Reload) {
    return new AreaPlaceholderPage(AppLocalizations::current().hallTabInvoiceItems(),
                                   QStringLiteral("/api/hall-reservation/%1/addon/").arg(booking.id));
}

QWidget* makePrepaymentsTab(const HallReservation& booking, Reload) {
    return new AreaPlaceholderPage(AppLocalizations::current().hallTabPrepayments(),
                                   QStringLiteral("/api/hall-reservation/%1/advance/").arg(booking.id));
}

QWidget* makeInvoiceTab(const HallReservation& booking, Reload) {
    const QString address = booking.invoice ? QStringLiteral("/api/invoice/%1/").arg(*booking.invoice)
                                            : QStringLiteral("/api/invoice/hall/%1/").arg(booking.id);
    return new AreaPlaceholderPage(AppLocalizations::current().hallTabInvoice(), address);
}

}  // namespace hall_money_tabs
