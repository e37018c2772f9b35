#pragma once

#include "shared/models/invoice.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;

// The page in which a manager changes an issued invoice: title, date of issue, discount rate and each line's
// quantity and unit price. Lines are neither added nor removed; a quantity of 0 takes a line out. Closes with
// the recomputed invoice (popped from its navigator with it).
class ModifyInvoice : public QWidget {
    Q_OBJECT
public:
    // The page's result when the change was saved but the answer could not be read: the invoice is loaded
    // anew.
    static constexpr bool savedWithoutAnswer = true;

    explicit ModifyInvoice(Invoice invoice, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    FullPageForm* page() const { return page_; }
    void submit();

Q_SIGNALS:
    void saved(const Invoice& invoice);

private:
    QCoro::Task<> submitForm(QVariantMap values);
    QWidget* buildFields();

    Invoice invoice_;
    FormState* form_;
    FullPageForm* page_;
};
