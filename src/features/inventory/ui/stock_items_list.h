#pragma once

#include "shared/models/inventory_models.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QWidget>

#include <optional>

template <typename T>
class GenericCrudGridPagination;

// The "Items" page: the stock items the session holds, with the form to add or edit one. A save refetches
// the session's list, so every screen that offers stock items sees the change.
class StockItemsList : public QWidget {
    Q_OBJECT
public:
    explicit StockItemsList(QWidget* parent = nullptr);

private:
    QCoro::Task<QVariant> openForm(std::optional<StockItem> item);

    GenericCrudGridPagination<StockItem>* grid_;
};
