#pragma once

#include "features/expense/expense_models.h"
#include "shared/models/party.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;
class QHBoxLayout;
class SearchableDropdownField;

// The page that records a new expense or changes one. It closes with true once saved; a refused save keeps
// what was typed and shows the backend's text.
class ExpenseForm : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseForm(std::optional<Expense> expense, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    const QList<Party>& vendors() const { return vendors_; }
    std::optional<Party> selectedVendor() const { return selectedVendor_; }
    SearchableDropdownField* vendorField() const { return vendorField_; }

    void submit();
    // Opens the vendor form; a saved vendor is listed first and chosen.
    QCoro::Task<> addVendor();

private:
    QWidget* buildFields();
    QCoro::Task<> loadVendors();
    void rebuildVendorField();
    QCoro::Task<> save(QVariantMap values);

    std::optional<Expense> expense_;
    FormState* form_;
    FullPageForm* page_;
    QList<Party> vendors_;
    std::optional<Party> selectedVendor_;
    QHBoxLayout* vendorRow_ = nullptr;
    SearchableDropdownField* vendorField_ = nullptr;
};
