#pragma once

#include "shared/models/inventory_models.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;

// The page that adds a stock item or changes one; it closes with true once saved.
class StockItemForm : public QWidget {
    Q_OBJECT
public:
    explicit StockItemForm(std::optional<StockItem> stockItem, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();

private:
    QWidget* buildFields();
    QCoro::Task<> save(QVariantMap values);

    std::optional<StockItem> stockItem_;
    FormState* form_;
    FullPageForm* page_;
};
