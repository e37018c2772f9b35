#pragma once

#include "shared/models/backend_tax.h"
#include "shared/models/tax_summery.h"

#include <QCoro/QCoroTask>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

class ClockTimer;
class FormState;
class FullPageForm;
class QGridLayout;
class QLabel;
template <typename T>
class GenericCrudGridPagination;

// The effect of a tax on a price of 100: one row per counted component and the total.
struct TaxPreview {
    QList<TaxSummery> rows;
    Money total = 100_money;
};

// Component 1 counts whenever its rate is a number (even unnamed); components 2 to 5 only when named and with
// a numeric rate. A compound component is charged on the running total, any other on 100. Names and rate
// texts by the form's field names ("comp_1", "comp_1_rate", "comp_2_compound"...).
TaxPreview computeTaxPreview(const QVariantMap& values);

// The tax a form's values describe, always with id 0 and not editable. An empty rate counts as 0; the
// compound flags missing from the values keep the edited tax's.
BackendTax taxFromFormValues(const QVariantMap& values, const std::optional<BackendTax>& edited);

// "VAT 9.0%": the pills of a tax card; component 1 always, 2 to 5 only when named.
QStringList taxPillTexts(const BackendTax& tax);

// The session's taxes as cards; a card opens the tax's form, the add button a form for a new tax.
class TaxAdminPage : public QWidget {
    Q_OBJECT
public:
    explicit TaxAdminPage(QWidget* parent = nullptr);

    GenericCrudGridPagination<BackendTax>* grid() const { return grid_; }

private:
    std::pair<QWidget*, QWidget*> card(const BackendTax& tax) const;
    QCoro::Task<QVariant> openForm(std::optional<BackendTax> tax);

    GenericCrudGridPagination<BackendTax>* grid_;
};

// Adds a tax (none given) or changes one, with a preview of its effect on a price of 100. Closes with true
// once saved and the session's tax list reloaded.
class TaxForm : public QWidget {
    Q_OBJECT
public:
    explicit TaxForm(std::optional<BackendTax> tax = std::nullopt, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();
    const TaxPreview& preview() const { return preview_; }
    void updatePreview();

private:
    QWidget* buildFields();
    QWidget* buildPreview();
    QCoro::Task<> save(QVariantMap values);

    std::optional<BackendTax> tax_;
    FormState* form_;
    FullPageForm* page_;
    TaxPreview preview_;
    QGridLayout* previewRows_ = nullptr;
    std::shared_ptr<ClockTimer> firstPreview_;
};
