#pragma once

#include "features/restaurant/restaurant_reservation.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QWidget>

template <typename T>
class GenericCrudGridPagination;
class QLabel;

// Every table order of a chosen range, open, invoiced or cancelled; it starts 3 calendar days back.
class RestaurantAllOrders : public QWidget {
    Q_OBJECT
public:
    explicit RestaurantAllOrders(QWidget* parent = nullptr);

    GenericCrudGridPagination<RestaurantReservation>* grid() const { return grid_; }
    QDate start() const { return start_; }
    QDate end() const { return end_; }
    void setRange(const QDate& start, const QDate& end);
    QCoro::Task<> selectDates();

private:
    QVariantMap fetchArgs() const;
    void showRange();

    QDate start_;
    QDate end_;
    QWidget* rangeLabel_;
    GenericCrudGridPagination<RestaurantReservation>* grid_;
};
