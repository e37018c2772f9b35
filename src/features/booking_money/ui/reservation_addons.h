#pragma once

#include "features/booking_money/money_tab_operations.h"
#include "shared/models/product.h"
#include "shared/ui/generic_crud_grid_pagination.h"

#include <QWidget>

// The extras tab of a room or hall booking: cards named after their product, the page to add or change an
// extra, and delete through the grid's confirmation. A locked tab only reads.
class ReservationAddons : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        qint64 reservationId = 0;
        bool locked = false;
        AddOnOperations operations;
        QList<Product> products;
    };

    explicit ReservationAddons(Inputs inputs, QWidget* parent = nullptr);

    GenericCrudGridPagination<AddOn>* grid() const { return grid_; }

private:
    std::pair<QWidget*, QWidget*> titleAndBody(const AddOn& addOn) const;
    QCoro::Task<QVariant> openForm(std::optional<AddOn> addOn);

    Inputs inputs_;
    GenericCrudGridPagination<AddOn>* grid_;
};

// The product's display text of an extra, or "Item #<id>" when the catalogue no longer has it.
QString addOnDisplayText(const AddOn& addOn, const QList<Product>& products);
