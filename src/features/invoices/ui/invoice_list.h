#pragma once

#include "shared/models/advance_payment.h"
#include "shared/models/invoice.h"
#include "shared/models/security_deposit.h"
#include "shared/ui/date_range_picker.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class DateRangeTitle;
class DvDataTable;
class QLineEdit;
class QStackedWidget;
class QTabWidget;

// The invoices, prepayment receipts and security deposits of a date range, in three tabs with their totals.
// An invoice opens the invoice page; coming back reloads every list.
class InvoiceList : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceList(QWidget* parent = nullptr);

    const DateRange& range() const { return range_; }
    const QList<Invoice>& shownInvoices() const { return shownInvoices_; }
    const QList<AdvancePayment>& prepayments() const { return prepayments_; }
    const QList<SecurityDeposit>& securityDeposits() const { return securityDeposits_; }
    QTabWidget* tabs() const { return tabs_; }

    void fetchInvoices(DateRange range);
    void setHeldOnly(bool heldOnly);
    void setCategory(std::optional<qint64> category);
    void setSearchText(const QString& text);
    QCoro::Task<> openInvoice(Invoice invoice);
    // Writes the selected tab's CSV file; it is named after the range its rows came from.
    QCoro::Task<> download();

private:
    QCoro::Task<> loadInvoices(DateRange range, int load);
    QCoro::Task<> loadAdvances(DateRange range, int load);
    QCoro::Task<> loadSecurityDeposits(DateRange range, bool heldOnly, int load);
    QCoro::Task<> selectDates();
    void applyFilters();
    void showInvoices();
    void showPrepayments();
    void showSecurityDeposits();
    void updateTabTitles();
    QWidget* buildFilterCard();
    QWidget* buildBody();

    DateRange range_;
    // The ranges the shown lists were loaded for, which the files name.
    DateRange invoicesRange_;
    DateRange advancesRange_;
    DateRange depositsRange_;
    QList<Invoice> allInvoices_;
    QList<Invoice> shownInvoices_;
    QList<AdvancePayment> prepayments_;
    QList<SecurityDeposit> securityDeposits_;
    std::optional<qint64> category_;
    QString search_;
    bool heldOnly_ = false;
    // Loads are numbered so that the answers of a superseded range never replace newer lists.
    int invoicesLoad_ = 0;
    int advancesLoad_ = 0;
    int depositsLoad_ = 0;

    DateRangeTitle* title_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* filterCard_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QWidget* categoryChips_ = nullptr;
    DvDataTable* invoicesTable_ = nullptr;
    DvDataTable* prepaymentsTable_ = nullptr;
    DvDataTable* depositsTable_ = nullptr;
};
