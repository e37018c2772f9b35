#pragma once

#include "features/credit/credit_models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class CreditPageBody;
class DvDataTable;
class QPushButton;

// One company's account: every ledger line with its open amount and age, the open bills and the balance.
// Records payments, writes off what is left of a charge and prints the statement of account.
class CompanyLedgerScreen : public QWidget {
    Q_OBJECT
public:
    explicit CompanyLedgerScreen(CreditCompany company, QWidget* parent = nullptr);

    const std::optional<CompanyLedger>& ledger() const { return ledger_; }
    DvDataTable* table() const { return table_; }
    CreditPageBody* body() const { return body_; }
    bool isWritingOff() const { return writingOff_; }

    // Pushes the ledger of the company on the navigator holding `from`; completes when it closes (false when
    // there is no navigator).
    static QCoro::Task<bool> push(QWidget* from, CreditCompany company);

    void reload(bool showLoading);
    // Asks for a reason, then writes off what is left of the charge; one write-off at a time.
    QCoro::Task<> writeOff(LedgerEntry charge);
    QCoro::Task<> recordPayment();
    QCoro::Task<> printStatement();

private:
    QCoro::Task<> load(bool showLoading);
    void hold(CompanyLedger ledger);
    void showLedger();

    CreditCompany company_;
    std::optional<CompanyLedger> ledger_;
    DvDataTable* table_;
    CreditPageBody* body_;
    QPushButton* statement_;
    QPushButton* payment_;
    bool writingOff_ = false;
    bool printing_ = false;
};

// The write-off prompt of one charge: the reason typed, or none when cancelled.
QCoro::Task<std::optional<QString>> askWriteOffReason(QWidget* context, Money openAmount);
