#pragma once

#include "features/credit/credit_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class CreditPageBody;
class DvDataTable;

// The page of the credit accounts: the companies billed on account, highest balance first, with the total
// they owe. Adds and edits companies and opens a company's ledger.
class CompaniesList : public QWidget {
    Q_OBJECT
public:
    explicit CompaniesList(QWidget* parent = nullptr);

    const QList<CreditCompany>& companies() const { return companies_; }
    DvDataTable* table() const { return table_; }
    CreditPageBody* body() const { return body_; }

    // With the indicator the content gives way to it; without, the shown list stays until the answer.
    void reload(bool showLoading);
    // Opens the company form (none: a new company); the list reloads after a save.
    QCoro::Task<> openForm(std::optional<CreditCompany> company);
    // Opens the company's ledger; the list reloads when it closes.
    QCoro::Task<> openLedger(CreditCompany company);

private:
    QCoro::Task<> load(bool showLoading);
    void showCompanies();

    QList<CreditCompany> companies_;
    DvDataTable* table_;
    CreditPageBody* body_;
};
