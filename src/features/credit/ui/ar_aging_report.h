#pragma once

#include "features/credit/credit_models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class CreditPageBody;
class DvDataTable;

// The accounts receivable: what each company owes, split by age, with the totals of each age and a way into
// each company's ledger.
class ArAgingReport : public QWidget {
    Q_OBJECT
public:
    explicit ArAgingReport(QWidget* parent = nullptr);

    const std::optional<ReceivablesReport>& report() const { return report_; }
    DvDataTable* table() const { return table_; }
    CreditPageBody* body() const { return body_; }

    void reload(bool showLoading);
    QCoro::Task<> openLedger(CreditCompany company);

private:
    QCoro::Task<> load(bool showLoading);
    void showReport();

    std::optional<ReceivablesReport> report_;
    DvDataTable* table_;
    CreditPageBody* body_;
};
