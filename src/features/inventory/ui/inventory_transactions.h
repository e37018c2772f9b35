#pragma once

#include <QString>
#include <QWidget>

#include <optional>

// The "Audit" page: every stock transaction in the backend's order, ten at a time, optionally only those of
// one stock item.
class InventoryTransactions : public QWidget {
    Q_OBJECT
public:
    explicit InventoryTransactions(std::optional<QString> stockItem, QWidget* parent = nullptr);
};
