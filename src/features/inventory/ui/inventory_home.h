#pragma once

#include "features/inventory/stock_grouping.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class CardRows;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

enum class UiViewMode { byStockItem, byLocation };

// The store's stock overview: the current stock grouped by item (the default) or by location, one card per
// group, with "Add Stock" and an item card's split action opening the transaction form with presets.
class InventoryHome : public QWidget {
    Q_OBJECT
public:
    explicit InventoryHome(QWidget* parent = nullptr);

    UiViewMode viewMode() const { return viewMode_; }
    void setViewMode(UiViewMode mode);
    bool isLoading() const { return loading_; }
    const QString& errorText() const { return errorText_; }
    const QList<LocationsGroupedStockItemId>& itemGroups() const { return itemGroups_; }
    const QList<StockItemIdsGroupedByLocation>& locationGroups() const { return locationGroups_; }

    // Loads the stock again; an answer overtaken by a later load is dropped.
    QCoro::Task<> asyncInit();
    // Opens the transaction form with the presets; the overview reloads when it closes, saved or not.
    QCoro::Task<> openTransactionForm(std::optional<qint64> stockItemId, qint64 typeCode,
                                      std::optional<qint64> toLocation);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    QWidget* itemCard(const LocationsGroupedStockItemId& group);
    QWidget* locationCard(const StockItemIdsGroupedByLocation& group);
    QString locationLabel(qint64 code) const;
    QString itemName(qint64 id) const;
    int columnsForWidth() const;

    bool loading_ = true;
    QString errorText_;
    UiViewMode viewMode_ = UiViewMode::byStockItem;
    QList<StockItemIdsGroupedByLocation> locationGroups_;
    QList<LocationsGroupedStockItemId> itemGroups_;
    int latestLoad_ = 0;

    QPushButton* byLocation_;
    QPushButton* byItem_;
    QStackedWidget* body_;
    QWidget* progress_;
    QWidget* error_;
    QWidget* empty_;
    QWidget* list_;
    QVBoxLayout* cardsPlace_;
    QPointer<CardRows> cards_;
};
