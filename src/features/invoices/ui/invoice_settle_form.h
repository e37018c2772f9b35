#pragma once

#include "features/credit/credit_models.h"
#include "shared/models/invoice.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <functional>
#include <optional>

class FormState;
class FormError;
class QComboBox;
class QPushButton;
class QVBoxLayout;
class QWidget;
class PaymentModeFieldSet;

// A settlement the backend saved: the invoice it answered, or none when that answer could not be read (the
// user has been warned; the invoice is loaded anew).
struct SettledInvoice {
    std::optional<Invoice> invoice;
};

// The credit area's page that adds a company, built for the settlement's "add company" action; onSaved runs
// with the company once it is saved. The application hands it over at start; until then the action does
// nothing.
using CompanyFormPageFactory = std::function<QWidget*(std::function<void(const CreditCompany&)> onSaved)>;
void setCompanyFormPageFactory(CompanyFormPageFactory factory);

// Records how an invoice's due amount was paid, over one or more payment modes, and whether it is settled. A
// payment on account bills a credit company, picked (or created) in the dialog. It stays open while its
// request runs, so a settlement is never sent twice.
class InvoiceSettleForm : public QDialog {
    Q_OBJECT
public:
    explicit InvoiceSettleForm(Invoice invoice, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    QList<PaymentModeFieldSet*> rows() const { return rows_; }
    bool isOnAccount() const;
    bool isBusy() const { return busy_; }
    const QList<CreditCompany>& companies() const { return companies_; }
    const std::optional<CreditCompany>& chosenCompany() const { return chosenCompany_; }
    void chooseCompany(const CreditCompany& company);
    const std::optional<Invoice>& result() const { return result_; }
    int companyLoads() const { return companyLoads_; }

    void addPaymentFieldSet(std::optional<Money> initialAmount = std::nullopt,
                            std::optional<qint64> initialModeId = std::nullopt);
    void removePaymentFieldSet(int index);
    QCoro::Task<> submitForm();
    void reject() override;

    // Opens the dialog; the saved settlement, or none when cancelled.
    static QCoro::Task<std::optional<SettledInvoice>> ask(QWidget* context, Invoice invoice);

private:
    void onModeChanged(int index, std::optional<qint64> code);
    QCoro::Task<> ensureCompaniesLoaded();
    QCoro::Task<> addCompanyInline();
    void updateCompanyPicker();
    void updateRemoveButtons();
    void setBusy(bool busy);

    Invoice invoice_;
    FormState* form_;
    FormError* error_;
    QVBoxLayout* rowsLayout_;
    QList<PaymentModeFieldSet*> rows_;
    int rowCounter_ = 0;
    QWidget* picker_;
    QComboBox* companyBox_;
    QWidget* companyLoading_;
    QWidget* companyFailed_;
    QWidget* owes_;
    QPushButton* save_;
    QPushButton* cancel_;
    QList<CreditCompany> companies_;
    std::optional<CreditCompany> chosenCompany_;
    bool companiesLoading_ = false;
    int companyLoads_ = 0;
    bool busy_ = false;
    std::optional<Invoice> result_;
};
