/*
 * Holds one order for an order page and shares it down the widget tree: descendants find the
 * holder with maybeOf, read the order and listen to its signals. The order comes from the
 * constructor, from a fetch by id or from setReservation after a write. Fetches and stored answers
 * both raise latestRequest_, which lets a late answer be recognised and dropped. fetchReservation
 * throws its failure to the caller, while reload shows it to the user.
 */
#include "features/restaurant/ui/restaurant_reservation_inherited_widget.h"

#include "features/restaurant/restaurant_service.h"
#include "features/restaurant/ui/restaurant_reservation_page.h"
#include "router/ui/navigator.h"
#include "shared/backend_error.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/write_reload.h"

#include <QDebug>
#include <QPointer>
#include <QVBoxLayout>

RestaurantReservationInheritedWidget::RestaurantReservationInheritedWidget(
    qint64 reservationId, std::optional<RestaurantReservation> reservation, QWidget* parent)
    : QWidget(parent), reservationId_(reservationId), reservation_(std::move(reservation)) {
    setObjectName(QStringLiteral("restaurant_order_holder"));
    const bool mustLoad = !reservation_;
    if (mustLoad) {
        // Set before the page is built, so loading() is already true in the page's constructor.
        // The setLoading(true) of the first fetch then finds no change and emits nothing.
        loading_ = true;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new RestaurantReservationPage(this));
    if (mustLoad) {
        // Opened by address alone (a bookmark, a restored location): the order comes from the backend.
        reload();
    }
    // Built again (a change of language), the page shows the order as it last stood, or loads it while a
    // load is on its way; a page closed since then may have changed it.
    Navigator::setRebuildHooks(this, {.currentState = [this]() -> Navigator::PageFactory {
                                          std::optional<RestaurantReservation> order;
                                          if (!loading_) {
                                              order = reservation_;
                                          }
                                          // The factory carries the id and the order as copies, so
                                          // it does not depend on this holder still existing when
                                          // it runs.
                                          return [id = reservationId_, order] {
                                              return new RestaurantReservationInheritedWidget(id, order);
                                          };
                                      },
                                      .pushedPageClosed = [this](const QVariant&) { reload(); }});
    setWriteReload(this, [this] { return reloadReporting(this); });
}

// The search starts at the widget itself and goes up through its parents. It returns null if none
// of them is a holder.
RestaurantReservationInheritedWidget* RestaurantReservationInheritedWidget::maybeOf(const QWidget* widget) {
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (auto* holder = qobject_cast<RestaurantReservationInheritedWidget*>(const_cast<QWidget*>(at))) {
            return holder;
        }
    }
    return nullptr;
}

QCoro::Task<> RestaurantReservationInheritedWidget::fetchReservation() {
    QPointer<RestaurantReservationInheritedWidget> self(this);
    // Two overlapping reloads get numbers 1 and 2. If the answer to 1 comes in last, 1 no longer
    // equals latestRequest_, so neither its order nor its failure has any effect.
    const quint64 request = ++latestRequest_;
    setLoading(true);
    std::optional<RestaurantReservation> answer;
    std::exception_ptr failure;
    try {
        QCoro::Task<RestaurantReservation> fetching = RestaurantService::fetchReservation(reservationId_);
        answer = co_await fetching;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || request != latestRequest_) {
        co_return;  // gone, or a newer reload owns the state now
    }
    // Cleared before the failure is thrown on, so a failed load does not stay "loading"; the
    // former order is kept. Listeners to loadingChanged still see that former order here, and the
    // new one follows with reservationChanged.
    setLoading(false);
    if (failure) {
        std::rethrow_exception(failure);
    }
    qDebug() << "Reservation fetched";
    reservation_ = std::move(answer);
    Q_EMIT reservationChanged();
}

void RestaurantReservationInheritedWidget::reload() {
    auto running = reloadReporting(this);
}

// Static, with the QPointer as a parameter: the coroutine owns the pointer and can tell after the
// wait whether the holder is still there.
QCoro::Task<> RestaurantReservationInheritedWidget::reloadReporting(
    QPointer<RestaurantReservationInheritedWidget> self) {
    try {
        QCoro::Task<> fetching = self->fetchReservation();
        co_await fetching;
    } catch (...) {
        const QString text = backendFormError(std::current_exception());
        if (self) {
            Q_EMIT self->loadFailed(text);
            showSnackBar(self, text, MessageType::error);
        }
    }
}

void RestaurantReservationInheritedWidget::setReservation(const RestaurantReservation& reservation) {
    ++latestRequest_;  // an older reload in flight must not overwrite the stored answer
    setLoading(false);
    reservation_ = reservation;
    Q_EMIT reservationChanged();
}

// Emits only on a real change, so repeated calls with the same value cause no extra redraw.
void RestaurantReservationInheritedWidget::setLoading(bool loading) {
    if (loading_ != loading) {
        loading_ = loading;
        Q_EMIT loadingChanged(loading);
    }
}
