#pragma once

#include "features/restaurant/restaurant_reservation.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

template <typename T>
class GenericCrudGridPagination;
class QStackedLayout;

// The help screens shown instead of the open orders until the restaurant is set up. Until a factory is set
// an empty page stands in.
enum class RestaurantHelpTopic { noMenuCategory, noRestaurantTable };
using RestaurantHelpScreenFactory = std::function<QWidget*(RestaurantHelpTopic topic)>;
void setRestaurantHelpScreenFactory(RestaurantHelpScreenFactory factory);

// The open table orders with "New Order" and cancel; it reloads whenever the page above it closes. Until the
// menu has categories and dishes, and the restaurant tables, it shows the matching help screen instead.
class RestaurantOpenOrders : public QWidget {
    Q_OBJECT
public:
    explicit RestaurantOpenOrders(QWidget* parent = nullptr);

    GenericCrudGridPagination<RestaurantReservation>* grid() const { return grid_; }
    // The help screen shown, or empty when the grid shows.
    QString shownHelp() const { return shownHelp_; }

private:
    void showState();
    QCoro::Task<QVariant> openAddReservation(QList<RestaurantReservation> orders);

    QStackedLayout* stack_;
    GenericCrudGridPagination<RestaurantReservation>* grid_ = nullptr;
    QWidget* categoryHelp_ = nullptr;
    QWidget* tableHelp_ = nullptr;
    QString shownHelp_;
    bool versionChecked_ = false;
};
