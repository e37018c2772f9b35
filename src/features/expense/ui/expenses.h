#pragma once

#include "features/expense/expense_models.h"
#include "shared/models/party.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QList>
#include <QPair>
#include <QWidget>

#include <optional>

class DateRangeTitle;
class DvDataTable;
class QComboBox;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The office's expense list: the expenses of a date range, 15 at a time, filtered by category and vendor,
// with the form to add or edit one, delete after a confirmation, and the CSV export of the whole selection.
class ExpensesList : public QWidget {
    Q_OBJECT
public:
    static constexpr int pageSize = 15;

    explicit ExpensesList(QWidget* parent = nullptr);

    const QList<Expense>& expenses() const { return expenses_; }
    std::optional<qint64> total() const { return total_; }
    QDate start() const { return start_; }
    QDate end() const { return end_; }
    bool filterCardShown() const { return filterCardShown_; }
    DvDataTable* table() const { return table_; }

    void setRange(QDate start, QDate end);
    void setCategoryFilter(std::optional<qint64> category);
    void setVendorFilter(std::optional<qint64> vendor);
    // Shows the filter card, or hides it and clears both filters (reloading).
    void toggleFilterCard();

    QCoro::Task<> _fetchExpenses(bool showLoading = true);
    QCoro::Task<> _loadMore();
    QCoro::Task<> _deleteExpense(Expense expense);
    QCoro::Task<> _saveOrDownloadCsv();
    QCoro::Task<> _openForm(std::optional<Expense> expense);

private:
    QList<QPair<QString, QString>> _fetchArgs() const;
    QCoro::Task<> _loadVendors();
    QCoro::Task<> _selectDates();
    QCoro::Task<> _confirmDelete(Expense expense);
    QWidget* _buildFilterCard();
    void fillVendorChoices();
    void render();
    void showTable();
    bool filterSet() const { return categoryFilter_ || vendorFilter_; }

    QDate start_;
    QDate end_;
    std::optional<qint64> categoryFilter_;
    std::optional<qint64> vendorFilter_;
    QList<Party> vendors_;
    QList<Expense> expenses_;
    std::optional<qint64> total_;
    int pagesLoaded_ = 0;
    bool loading_ = true;
    bool error_ = false;
    bool loadingMore_ = false;
    bool filterCardShown_ = false;
    bool downloading_ = false;
    // Every first-page load takes a new number; answers of an older number are dropped.
    int generation_ = 0;

    DateRangeTitle* title_;
    QToolButton* download_;
    QToolButton* filterButton_;
    QStackedWidget* body_;
    QWidget* progress_;
    QWidget* error_page_;
    QWidget* content_;
    QWidget* filterCard_;
    QComboBox* category_;
    QComboBox* vendor_;
    QPushButton* clear_;
    DvDataTable* table_;
};
