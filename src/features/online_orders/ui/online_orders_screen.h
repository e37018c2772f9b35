#pragma once

#include "shared/models/online_room_order.h"
#include "shared/data_table/dv_table_column.h"
#include "shared/models/booking_status.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppLocalizations;
class DvDataTable;
class QStackedWidget;
class QTabBar;
class QToolButton;

// The bookings guests made online, 50 at a time with a status filter: opens an order's booking, and lets
// administrators and accountants accept an order on hold. Every first-page load refreshes the side menu's
// waiting count.
class OnlineOrdersScreen : public QWidget {
    Q_OBJECT
public:
    explicit OnlineOrdersScreen(QWidget* parent = nullptr);

    // Texts of a row.
    static QString _stay(const AppLocalizations& l10n, const OnlineRoomOrder& order);
    static QString _sourceText(const AppLocalizations& l10n, const OnlineRoomOrder& order);
    static BookingStatusAndColor _statusAndColor(const AppLocalizations& l10n, const OnlineRoomOrder& order);
    static QString _statusText(const AppLocalizations& l10n, const OnlineRoomOrder& order);
    static DvCell _statusCell(const AppLocalizations& l10n, const OnlineRoomOrder& order);
    static QString _filterLabel(const AppLocalizations& l10n, OnlineOrderFilter filter);

    QCoro::Task<> _load(bool showLoading = true);
    QCoro::Task<> _loadMore();
    void _setFilter(OnlineOrderFilter filter);
    void toggleFilter();
    QCoro::Task<> _open(OnlineRoomOrder order);
    QCoro::Task<> _confirm(OnlineRoomOrder order);

    OnlineOrderFilter filter() const { return filter_; }
    bool filtersShown() const { return filtersShown_; }
    const QList<OnlineRoomOrder>& orders() const { return orders_; }
    qint64 total() const { return total_; }
    bool isLoading() const { return loading_; }
    bool isLoadingMore() const { return loadingMore_; }
    bool hasFailed() const { return failed_; }
    std::optional<qint64> busyOrder() const { return busyOrder_; }
    bool canConfirm() const;
    DvDataTable* table() const { return table_; }
    QTabBar* tabBar() const { return tabs_; }

private:
    QWidget* buildFilterCard();
    void render();
    void renderTable();
    QWidget* emptyNotice() const;
    QList<DvTrailing> confirmAction(const OnlineRoomOrder& order, bool wide);
    void showConfirmMenu(const OnlineRoomOrder& order);
    void showSnack(const QString& text, bool error);

    OnlineOrderFilter filter_ = OnlineOrderFilter::all;
    bool filtersShown_ = false;
    QList<OnlineRoomOrder> orders_;
    qint64 total_ = 0;
    bool loading_ = true;
    bool loadingMore_ = false;
    bool failed_ = false;
    // A first-page load is in flight (reloading_ when it keeps the rows in view): no next page starts
    // meanwhile.
    bool firstPageLoading_ = false;
    bool reloading_ = false;
    // The user reached the end during a silent reload: the next page is asked for once the reload is in.
    bool pageAfterReload_ = false;
    std::optional<qint64> busyOrder_;
    // Numbers the first-page loads: a superseded load (another filter, a newer refresh) changes nothing, and
    // a next page is kept only while the load it continues is still the newest.
    quint64 loadGeneration_ = 0;

    QTabBar* tabs_ = nullptr;
    QWidget* filterCard_ = nullptr;
    QList<QToolButton*> filterChips_;
    QStackedWidget* body_ = nullptr;
    QWidget* progress_ = nullptr;
    QWidget* content_ = nullptr;
    DvDataTable* table_ = nullptr;
    QPointer<QWidget> errorNotice_;
};
