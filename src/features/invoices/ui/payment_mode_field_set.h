#pragma once

#include "core/money.h"

#include <QWidget>

#include <functional>
#include <optional>

class FormFilterChipsField;
class FormState;
class FormTextField;
class QPushButton;

// One payment row of the settle form: the payment mode chips ("paymentMode_<index>") and the amount
// ("amount_<index>"), with a remove button while the form has two rows or more.
class PaymentModeFieldSet : public QWidget {
    Q_OBJECT
public:
    struct Options {
        int index = 0;
        std::optional<qint64> mode;
        std::optional<Money> amount;
        std::function<void()> onRemove;
        std::function<void(std::optional<qint64>)> onModeChanged;
    };

    PaymentModeFieldSet(FormState* form, Options options, QWidget* parent = nullptr);

    int index() const { return index_; }
    std::optional<qint64> mode() const { return mode_; }
    FormFilterChipsField* chips() const { return chips_; }
    FormTextField* amountField() const { return amount_; }
    QPushButton* removeButton() const { return remove_; }
    void setRowCount(int rowCount);
    // The chosen code and the amount; none while a field is invalid.
    std::optional<std::pair<qint64, Money>> payment() const;

private:
    int index_;
    std::optional<qint64> mode_;
    FormFilterChipsField* chips_;
    FormTextField* amount_;
    QPushButton* remove_;
};
