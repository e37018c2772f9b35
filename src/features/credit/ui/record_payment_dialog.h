#pragma once

#include "features/credit/credit_models.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class FormState;
class QLabel;
class QPushButton;

// A payment the backend saved: the ledger it answered, or none when that answer could not be read (the
// user has been warned; the page loads the ledger anew).
struct RecordedPayment {
    std::optional<CompanyLedger> ledger;
};

// Records a payment received from a company. It stays open while its request runs (Escape and closing are
// ignored then), so a saved payment always reaches the page and is never sent twice.
class RecordPaymentDialog : public QDialog {
    Q_OBJECT
public:
    RecordPaymentDialog(CreditCompany company, Money openTotal, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    bool isBusy() const { return busy_; }
    QString errorText() const;
    const std::optional<CompanyLedger>& result() const { return result_; }

    QCoro::Task<> submit();
    void reject() override;

    // Opens the dialog through the dialog provider; the saved payment, none when nothing was saved.
    static QCoro::Task<std::optional<RecordedPayment>> ask(QWidget* context, CreditCompany company,
                                                           Money openTotal);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setBusy(bool busy);
    void showError(const QString& text);

    CreditCompany company_;
    FormState* form_;
    QLabel* error_;
    QPushButton* cancel_;
    QPushButton* save_;
    QWidget* saveSpinner_;
    std::optional<CompanyLedger> result_;
    bool busy_ = false;
};
