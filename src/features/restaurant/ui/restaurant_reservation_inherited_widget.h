#pragma once

#include "features/restaurant/restaurant_reservation.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

// The order of one order page: built by the route with the order from the navigation's extra (loaded by id
// when there is none), it offers reload and replacement to the page and to what the page embeds.
class RestaurantReservationInheritedWidget : public QWidget {
    Q_OBJECT
public:
    RestaurantReservationInheritedWidget(qint64 reservationId,
                                         std::optional<RestaurantReservation> reservation,
                                         QWidget* parent = nullptr);

    qint64 reservationId() const { return reservationId_; }
    // The order shown; none only while the first load of an order opened without one runs or has failed.
    const std::optional<RestaurantReservation>& reservation() const { return reservation_; }
    bool loading() const { return loading_; }

    // Reloads the order. Only the answer of the latest reload is kept; a failure clears loading and reaches
    // the caller.
    QCoro::Task<> fetchReservation();
    // Reloads and shows a failure as an error snack bar.
    void reload();
    void setReservation(const RestaurantReservation& reservation);

    static RestaurantReservationInheritedWidget* maybeOf(const QWidget* widget);

Q_SIGNALS:
    void reservationChanged();
    void loadingChanged(bool loading);
    void loadFailed(const QString& error);

private:
    void setLoading(bool loading);
    // reload's work, awaitable: it ends once the order is loaded or its failure shown.
    static QCoro::Task<> reloadReporting(QPointer<RestaurantReservationInheritedWidget> self);

    qint64 reservationId_;
    std::optional<RestaurantReservation> reservation_;
    bool loading_ = false;
    quint64 latestRequest_ = 0;
};
