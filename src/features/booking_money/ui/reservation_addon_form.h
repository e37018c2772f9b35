#pragma once

#include "features/booking_money/money_tab_operations.h"
#include "shared/models/product.h"

#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;

// The page that adds an extra (none given) or changes one, choosing from the host's product catalogue. The
// first product chosen fills an empty price; later choices keep the price typed.
class ReservationAddonForm : public QWidget {
    Q_OBJECT
public:
    ReservationAddonForm(qint64 reservationId, std::optional<AddOn> addOn, AddOnOperations operations,
                         QList<Product> products, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();

Q_SIGNALS:
    void closed();

private:
    QWidget* buildFields();
    void addOnSelected(const QVariant& productId);
    QCoro::Task<> save(QVariantMap values);

    qint64 reservationId_;
    std::optional<AddOn> addOn_;
    AddOnOperations operations_;
    QList<Product> products_;
    FormState* form_;
    FullPageForm* page_;
};
