#pragma once

#include "features/booking_money/money_tab_operations.h"
#include "shared/models/hall_reservation.h"
#include "shared/models/product.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>

class QWidget;

// The booking-money and invoice tabs of a hall booking. Each factory builds the shared tab wired to the hall
// booking's operations; reload asks the booking page to read the booking again.
namespace hall_money_tabs {

using Reload = std::function<void()>;

// The tabs' widgets belong to the booking-money and invoice areas: the application hands over their
// builders at start. Until then an empty page stands in.
struct Builders {
    std::function<QWidget*(qint64 reservationId, bool locked, AddOnOperations operations,
                           QList<Product> products)>
        addons;
    std::function<QWidget*(qint64 ownerId, bool locked, Guest guest, AdvancePaymentOperations operations)>
        prepayments;
    std::function<QWidget*(qint64 invoiceId, Reload onChanged)> invoice;
    std::function<QWidget*(QString draftUrl, std::function<QCoro::Task<>()> onGenerated)> invoiceDraft;
};
void setBuilders(Builders builders);

// The extras ("Invoice Items"): locked once the booking is invoiced; products are the hall add-ons.
QWidget* makeAddonsTab(const HallReservation& booking, const QList<Product>& products, Reload reload);
// The prepayments: locked once the booking is invoiced.
QWidget* makePrepaymentsTab(const HallReservation& booking, Reload reload);
// The draft invoice of a booking without invoice, else its invoice.
QWidget* makeInvoiceTab(const HallReservation& booking, Reload reload);

}  // namespace hall_money_tabs
