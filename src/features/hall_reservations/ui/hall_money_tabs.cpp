/*
 * Connects the generic extras, prepayment and invoice tabs to the hall service. Each factory packs
 * the booking's id into callbacks, passes them to the builder the application registered through
 * setBuilders(), and names the resulting widget. The callbacks hold copies of the id and the
 * reload function, so the booking passed in need not outlive the call. A builder is looked up when
 * a tab is made, so registering one later does not change tabs that already exist.
 */
#include "features/hall_reservations/ui/hall_money_tabs.h"

#include "core/detached_task.h"
#include "features/hall_reservations/hall_service.h"

#include <QWidget>

namespace {

hall_money_tabs::Builders& builders() {
    // Created on first use, so setBuilders() does not depend on the initialisation order of other
    // statics.
    static hall_money_tabs::Builders built;
    return built;
}

// The extras and prepayments refresh their own lists by reading the booking afresh; the page keeps the
// booking it shows.
QCoro::Task<CrudPage<AddOn>> freshHallAddons(qint64 reservationId) {
    // The whole booking is read although only its extras are returned; a failed read throws on to
    // the caller.
    const HallReservation booking = co_await HallService::fetchHallReservation(reservationId);
    co_return CrudPage<AddOn>{booking.addons, std::nullopt};
}

QCoro::Task<CrudPage<AdvancePayment>> freshHallAdvances(qint64 reservationId) {
    const HallReservation booking = co_await HallService::fetchHallReservation(reservationId);
    co_return CrudPage<AdvancePayment>{booking.advances, std::nullopt};
}

// Deleting an extra starts the page's reload without waiting for it; the grid's confirmation closes once
// the deletion is done.
QCoro::Task<QJsonObject> deleteHallExtra(qint64 addOnId, qint64 reservationId,
                                         hall_money_tabs::Reload reload) {
    // When the deletion throws, the lines below are skipped and no reload starts.
    co_await HallService::deleteHallReservationAddon(addOnId, reservationId);
    if (reload) {
        reload();
    }
    co_return QJsonObject();
}

// The draft view awaits its owner's refresh after generating; the page's reload runs on by itself.
QCoro::Task<> startHallReload(hall_money_tabs::Reload reload) {
    if (reload) {
        reload();
    }
    co_return;
}

}  // namespace

namespace hall_money_tabs {

void setBuilders(Builders given) {
    builders() = std::move(given);
}

QWidget* makeAddonsTab(const HallReservation& booking, const QList<Product>& products, Reload reload) {
    const qint64 id = booking.id;
    AddOnOperations operations;
    operations.list = QStringLiteral("hall/%1/extras").arg(id);
    operations.fetch = [id] { return freshHallAddons(id); };
    operations.create = [](AddOn addOn, qint64 reservationId) {
        return HallService::createHallReservationAddon(std::move(addOn), reservationId);
    };
    // The tab passes the booking id before the extra's id, while the service takes them the other
    // way round. Both are qint64, so the compiler would not notice a mix-up.
    operations.update = [](AddOn addOn, qint64 reservationId, qint64 addOnId) {
        return HallService::updateHallReservationAddOn(std::move(addOn), addOnId, reservationId);
    };
    // Of the operations here, only removal also reloads the page.
    operations.remove = [id, reload](AddOn addOn) { return deleteHallExtra(addOn.id, id, reload); };
    QWidget* tab = builders().addons
                       ? builders().addons(id, booking.invoice.has_value(), std::move(operations), products)
                       : new QWidget;
    tab->setObjectName(QStringLiteral("hall_addons_tab"));
    return tab;
}

QWidget* makePrepaymentsTab(const HallReservation& booking, Reload) {
    const qint64 id = booking.id;
    AdvancePaymentOperations operations;
    operations.list = QStringLiteral("hall/%1/prepayments").arg(id);
    operations.fetch = [id] { return freshHallAdvances(id); };
    operations.create = [](AdvancePayment payment, qint64 reservationId) {
        return HallService::createAdvancePayment(std::move(payment), reservationId);
    };
    // The two ids change places here as well: the service wants the payment's id before the
    // booking's.
    operations.update = [](AdvancePayment payment, qint64 reservationId, qint64 paymentId) {
        return HallService::updateAdvancePayment(std::move(payment), paymentId, reservationId);
    };
    QWidget* tab = builders().prepayments ? builders().prepayments(id, booking.invoice.has_value(),
                                                                   booking.guest, std::move(operations))
                                          : new QWidget;
    tab->setObjectName(QStringLiteral("hall_prepayments_tab"));
    return tab;
}

QWidget* makeInvoiceTab(const HallReservation& booking, Reload reload) {
    QWidget* tab = nullptr;
    // An invoiced booking shows its invoice, one without an invoice shows the draft. Booking 42
    // without an invoice gets the draft path "/api/invoice/hall/42/". If the builder for the case
    // at hand is not registered, an empty widget takes its place.
    if (booking.invoice && builders().invoice) {
        tab = builders().invoice(*booking.invoice, reload);
    } else if (!booking.invoice && builders().invoiceDraft) {
        tab = builders().invoiceDraft(QStringLiteral("/api/invoice/hall/%1/").arg(booking.id),
                                      [reload] { return startHallReload(reload); });
    } else {
        tab = new QWidget;
    }
    tab->setObjectName(QStringLiteral("hall_invoice_tab"));
    return tab;
}

}  // namespace hall_money_tabs
