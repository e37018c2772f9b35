#pragma once

#include "shared/models/folio_models.h"
#include "shared/models/inventory_models.h"
#include "shared/models/py_tuple.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class FormField;
class FormState;
class FormTextField;
class FullPageForm;

// The page that records one stock movement: item, quantity, type and the locations the type needs. It closes
// with true once saved; a refused save keeps what was typed and shows the backend's text.
class InventoryTransactionForm : public QWidget {
    Q_OBJECT
public:
    InventoryTransactionForm(std::optional<StockItem> stockItem, std::optional<PyTupleIntStr> transactionType,
                             std::optional<qint64> toLocation,
                             std::optional<RoomReservationRead> roomReservation, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    // The selected type asks where the stock goes: every type but 60, 70 and 80.
    bool toLocationIsRelevant() const;
    bool fromLocationIsRelevant() const;

Q_SIGNALS:
    void saved();

private:
    QWidget* buildFields(std::optional<qint64> toLocation);
    void followType();
    // The quantity is counted in the chosen item's unit, named after the field; no unit while none is chosen.
    void followItem();
    QCoro::Task<> save(QVariantMap values);

    FormState* form_;
    FullPageForm* page_;
    std::optional<RoomReservationRead> roomReservation_;
    std::optional<qint64> selectedType_;
    FormTextField* quantity_ = nullptr;
    FormField* fromLocation_ = nullptr;
    FormField* toLocation_ = nullptr;
};
