#pragma once

#include "shared/models/folio_models.h"
#include "shared/models/inventory_models.h"
#include "shared/ui/generic_crud_grid_pagination.h"

#include <QWidget>

// The booking's stock tab: the stock movements recorded against the booking, with "Add Transaction", which
// opens the transaction form preset for the booking (type 10 into location 15).
class ReservationInventoryScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReservationInventoryScreen(RoomReservationRead booking, QWidget* parent = nullptr);

    GenericCrudGridPagination<InventoryTransaction>* grid() const { return grid_; }

private:
    QCoro::Task<QVariant> openForm();

    RoomReservationRead booking_;
    GenericCrudGridPagination<InventoryTransaction>* grid_;
};
