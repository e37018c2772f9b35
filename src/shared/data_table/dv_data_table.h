#pragma once

#include "shared/data_table/dv_table_column.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QListView;
class QProgressBar;
class QTableView;
class DvTableModel;
class DvHeaderView;
class DvSummaryStrip;

enum class DvSummaryAlignment { start, center, end };

// The inputs of a table over records of type T. The screen owns the records and rebuilds the table with new
// inputs whenever they change.
template <typename T>
struct DvTableInputs {
    QList<T> rows;
    QList<DvColumn<T>> columns;
    std::function<QString(const T&)> rowKey;  // keeps a row's identity across re-sorts and reloads
    std::function<void(const T&)> onTap;      // optional; without it rows are not tappable
    QList<DvTableSummary> summary;
    DvSummaryAlignment summaryAlignment = DvSummaryAlignment::end;
    QWidget* emptyNotice = nullptr;  // shown alone when there are no rows; the table takes ownership
    std::optional<int> initialSortColumn;
    bool initialAscending = true;
    std::function<void()> onNearEnd;  // told on every scroll less than 300 pixels from the end
    bool loadingMore = false;
    std::function<QList<DvTrailing>(const T&, bool wide)> trailing;
    double trailingWidth = 48;
    bool shrinkWrap = false;
};

// The erased form of the inputs, in terms of row numbers.
struct DvTableSpec {
    struct Column {
        QString label;
        std::function<QString(int)> value;
        std::function<DvCell(int)> cell;
        int flexFactor = 10;
        std::optional<double> width;
        bool numeric = false;
        std::function<QVariant(int)> sortKey;
        DvColumnPriority priority = DvColumnPriority::secondary;
    };
    int rowCount = 0;
    std::vector<Column> columns;
    std::function<QString(int)> rowKey;
    std::function<void(int)> onTap;
    QList<DvTableSummary> summary;
    DvSummaryAlignment summaryAlignment = DvSummaryAlignment::end;
    QWidget* emptyNotice = nullptr;
    std::optional<int> initialSortColumn;
    bool initialAscending = true;
    std::function<void()> onNearEnd;
    bool loadingMore = false;
    std::function<QList<DvTrailing>(int, bool)> trailing;
    double trailingWidth = 48;
    bool shrinkWrap = false;
};

// The one list table of the client: sortable columns, rows of cells on wide windows (700 logical pixels and
// more) and two-line cards below, an optional totals strip, and a near-end signal for paging. One model with
// a table view and a painted card list; no widget per cell.
class DvDataTable : public QWidget {
    Q_OBJECT
public:
    explicit DvDataTable(QWidget* parent = nullptr);
    ~DvDataTable() override;

    template <typename T>
    void setInputs(DvTableInputs<T> inputs);
    void setSpec(DvTableSpec spec);

    std::optional<int> sortColumn() const { return sortColumn_; }
    bool sortAscending() const { return ascending_; }
    bool isWide() const { return wide_; }
    // Row keys in the order shown.
    QStringList shownRowKeys() const;
    // What the row with the key shows, as the screen gave it: a column's cell (its plain text when the column
    // has no cell view) and the trailing views. Nothing for an unknown key.
    std::optional<DvCell> cellOfRow(const QString& rowKey, int column) const;
    QList<DvTrailing> trailingOfRow(const QString& rowKey, bool wide = true) const;
    const QList<DvTableSummary>& summary() const { return spec_.summary; }
    // Taps a sortable column title, as the user does.
    void tapColumnTitle(int column);
    // Room left under the rows and the summary for a floating button of the page, so that the last row and
    // the totals scroll or sit clear of it.
    void setFloatingButtonRoom(int room);
    // The room a page's extended floating button takes: its height and 16 px above and below it.
    static constexpr int floatingButtonRoom = 48 + 2 * 16;

    static constexpr int wideBreakpoint = 700;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateMode();
    void updateColumnWidths();
    void updateRowHeights();
    // What a column's texts take whole and still read in, and whether it shows a figure (a digit).
    struct ColumnMeasure {
        int needed = 0;
        int least = 0;
        bool figure = false;
    };
    std::vector<ColumnMeasure> measureColumns() const;
    std::vector<int> flexWidths(int free, int flexTotal, const std::vector<ColumnMeasure>& measures) const;
    void keepFiguresWhole(std::vector<int>& sections, int viewport,
                          const std::vector<ColumnMeasure>& measures) const;
    void updateShrinkWrap();
    void updateVisibility();
    void onScrolled(int value);
    void applySort();

    DvTableSpec spec_;
    std::optional<int> sortColumn_;
    bool ascending_ = true;
    bool hasInputs_ = false;
    bool wide_ = true;
    DvTableModel* model_;
    QTableView* tableView_;
    DvHeaderView* header_;
    QListView* cardView_;
    QProgressBar* progress_;
    DvSummaryStrip* summary_;
    QPointer<QWidget> emptyNotice_;
    QPointer<QWidget> watchedWindow_;
};

template <typename T>
void DvDataTable::setInputs(DvTableInputs<T> inputs) {
    auto rows = std::make_shared<const QList<T>>(std::move(inputs.rows));
    DvTableSpec spec;
    spec.rowCount = static_cast<int>(rows->size());
    for (const DvColumn<T>& column : inputs.columns) {
        DvTableSpec::Column erased;
        erased.label = column.label;
        if (column.value) {
            erased.value = [rows, value = column.value](int row) { return value(rows->at(row)); };
        }
        if (column.cell) {
            erased.cell = [rows, cell = column.cell](int row) { return cell(rows->at(row)); };
        }
        erased.flexFactor = dvFlexFactor(column.flex);
        erased.width = column.width;
        erased.numeric = column.numeric;
        if (column.sortKey) {
            erased.sortKey = [rows, key = column.sortKey](int row) { return key(rows->at(row)); };
        }
        erased.priority = column.priority;
        spec.columns.push_back(std::move(erased));
    }
    if (inputs.rowKey) {
        spec.rowKey = [rows, key = inputs.rowKey](int row) { return key(rows->at(row)); };
    }
    if (inputs.onTap) {
        spec.onTap = [rows, tap = inputs.onTap](int row) { tap(rows->at(row)); };
    }
    if (inputs.trailing) {
        spec.trailing = [rows, trailing = inputs.trailing](int row, bool wide) {
            return trailing(rows->at(row), wide);
        };
    }
    spec.summary = std::move(inputs.summary);
    spec.summaryAlignment = inputs.summaryAlignment;
    spec.emptyNotice = inputs.emptyNotice;
    spec.initialSortColumn = inputs.initialSortColumn;
    spec.initialAscending = inputs.initialAscending;
    spec.onNearEnd = std::move(inputs.onNearEnd);
    spec.loadingMore = inputs.loadingMore;
    spec.trailingWidth = inputs.trailingWidth;
    spec.shrinkWrap = inputs.shrinkWrap;
    setSpec(std::move(spec));
}
