#pragma once

#include "features/restaurant/restaurant_reservation.h"
#include "features/restaurant/restaurant_table.h"
#include "shared/models/folio_models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QStackedLayout;
class QPushButton;
class QButtonGroup;

// The tables an order can move to: every given table (deleted ones too) that no open order holds. A tap
// moves the order and closes the dialog; a failed move offers the tables again.
class ChangeTable : public QWidget {
    Q_OBJECT
public:
    ChangeTable(RestaurantReservation reservation, QList<RestaurantTable> tables, QWidget* parent = nullptr);

    bool loading() const { return loading_; }
    QList<QPushButton*> tableButtons() const;

    QCoro::Task<> onClick(qint64 tableId);

Q_SIGNALS:
    void moved();

private:
    QCoro::Task<> loadOrders();
    void showTables(const QList<RestaurantReservation>& orders);
    void setLoading(bool loading);

    RestaurantReservation reservation_;
    QList<RestaurantTable> tables_;
    QList<RestaurantReservation> orders_;
    bool loading_ = true;
    QStackedLayout* stack_;
    QWidget* buttons_;
};

// Today's room bookings whose folio has no food invoice yet, as chips; "Move" puts the order on the chosen
// booking's bill and opens that booking.
class MoveToRoomServiceCurrentBookings : public QWidget {
    Q_OBJECT
public:
    explicit MoveToRoomServiceCurrentBookings(qint64 reservationId, QWidget* parent = nullptr);

    bool loading() const { return loading_; }
    const QList<RoomReservationRead>& bookings() const { return bookings_; }
    void choose(qint64 bookingId);

Q_SIGNALS:
    void finished();

private:
    QCoro::Task<> load();
    QCoro::Task<> onSubmit();
    void showBookings();
    void showFailure(const QString& error);

    qint64 reservationId_;
    bool loading_ = true;
    bool busy_ = false;
    QList<RoomReservationRead> bookings_;
    QStackedLayout* stack_;
    QButtonGroup* chips_ = nullptr;
    QPushButton* move_ = nullptr;
};
