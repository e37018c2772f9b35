#pragma once

#include "features/restaurant/restaurant_reservation.h"
#include "features/restaurant/restaurant_table.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

class QStackedLayout;

// Runs after a table order was opened, with the window the order page stands in (the feedback prompt of
// the application; nothing until one is set). The order page does not wait for it.
using RestaurantOrderCreatedPrompt = std::function<QCoro::Task<>(QWidget* context)>;
void setRestaurantOrderCreatedPrompt(RestaurantOrderCreatedPrompt prompt);

// The page that opens a table order: one button per table in use that no open order holds; a tap creates
// the order there and opens it.
class AddReservation : public QWidget {
    Q_OBJECT
public:
    AddReservation(QList<RestaurantReservation> orders, QList<RestaurantTable> tables,
                   QWidget* parent = nullptr);

    bool busy() const { return busy_; }
    QCoro::Task<> tableOnPress(RestaurantTable table);

private:
    void setBusy(bool busy);

    QList<RestaurantReservation> orders_;
    QList<RestaurantTable> tables_;
    bool busy_ = false;
    QStackedLayout* stack_;
};
