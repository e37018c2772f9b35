#pragma once

#include "features/folios/folio_price_grid_update.h"
#include "shared/models/folio_models.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QHash>

class UserConfigInheritedWidget;

// The cells of the rates grid by field prefix ("<booking id>__<yyyy-MM-dd>__"): the price text, the lock
// flag and the computed price that locking returns to. A cell that outlives a new folio keeps its state.
class RoomRatesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Cell {
        QString priceText;
        bool locked = true;
        QString computedText;
        bool lockable = true;
        bool invalid = false;
        QString problem;  // why the price cannot be sent (the cell's tooltip), after a failed check
    };

    // The lock of a night's cell (its picture is the cell's decoration): whether the computed price is in
    // force, and whether the user may lock and unlock it.
    static constexpr int lockedRole = Qt::UserRole + 1;
    static constexpr int lockableRole = Qt::UserRole + 2;

    explicit RoomRatesModel(QObject* parent = nullptr);

    void setFolio(const FolioDetailRead& folio, const QList<QDate>& dates,
                  const UserConfigInheritedWidget* session);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // By field name: "<prefix>price" the price text, "<prefix>is_overridden" the lock flag.
    std::optional<Cell> cell(const QString& prefix) const;
    void setPriceText(const QString& prefix, const QString& text);
    void setLocked(const QString& prefix, bool locked);

    // Marks the cells whose price cannot be sent (unreadable, or with more decimals than the property's
    // currency carries); true when all can be sent.
    bool validate();
    // Every night of every booking, in the folio's and the grid's order.
    QList<FolioPriceGridUpdate> updates(const FolioDetailRead& folio) const;

private:
    QString prefixAt(const QModelIndex& index) const;
    void changed(const QString& prefix);

    QList<RoomReservationInsideFolioDetail> bookings_;
    QList<QDate> dates_;
    QStringList roomNames_;
    QStringList roomTips_;
    QHash<QString, Cell> cells_;
};
