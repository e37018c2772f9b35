/*
 * Holds the rates table: bookings give the rows, dates the columns, and the prices sit apart in
 * cells_, a hash keyed by RoomRatesForm::fieldPrefix. Reads from the view turn an index into that
 * key through prefixAt; edits end in setPriceText or setLocked, which alter the cell and announce
 * it through changed. setFolio replaces rows, columns and cells together. For a save, validate has
 * to run before updates, which turns the cell texts into the request.
 */
#include "features/folios/ui/room_rates_model.h"

#include "core/currency.h"
#include "core/money.h"
#include "core/utilities.h"
#include "features/folios/folio_screen_rules.h"
#include "features/folios/ui/room_rates_form.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/plain_label.h"
#include "shared/validators.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace {

constexpr int statusCancelled = 3;

// Two decimals (a currency's own three where it has them), or all of them for a price with more, so that
// saving the grid unchanged sends every night's price as it is stored.
QString ratePriceText(const Money& amount) {
    return propertyAmountFieldText(amount);
}

// Both validate and updates parse through here, so a text that passes the check is one the request
// can carry. An empty result means the text is not a usable price.
std::optional<Money> ratePriceOf(const QString& text) {
    return Validators::moneyOf(text);
}

}  // namespace

RoomRatesModel::RoomRatesModel(QObject* parent) : QAbstractTableModel(parent) {}

void RoomRatesModel::setFolio(const FolioDetailRead& folio, const QList<QDate>& dates,
                              const UserConfigInheritedWidget* session) {
    // Rows, columns and cells all change at once, so views are told of a full reset and must drop
    // the indexes they hold.
    beginResetModel();
    bookings_ = folio.reservations;
    dates_ = dates;
    roomNames_.clear();
    roomTips_.clear();
    QHash<QString, Cell> cells;
    // Each pass appends one entry to roomNames_ and one to roomTips_, empty if need be, because
    // headerData reads both lists by the booking's row.
    for (const RoomReservationInsideFolioDetail& booking : bookings_) {
        QString tip;
        if (session) {
            tip = folioBookingRoom(*session, booking.room, booking.roomType).toString();
            roomNames_.append(booking.room ? folioBookingRoom(*session, booking.room, booking.roomType).name
                                           : QString());
        } else {
            // Without a session the name cannot be looked up, so the bare room number stands in
            // and the tooltip stays empty.
            roomNames_.append(booking.room ? QString::number(*booking.room) : QString());
        }
        roomTips_.append(tip);
        for (const NightlyRateRead& night : booking.priceGrid) {
            const QString prefix = RoomRatesForm::fieldPrefix(booking.id, night.date.date());
            // cells_ still holds the previous grid here. A night found in it is carried over
            // whole, so a reload does not wipe unsaved typing: if the cell holds a typed 95 and
            // the new folio brings 100, it stays 95.
            if (cells_.contains(prefix)) {
                cells.insert(prefix, cells_.value(prefix));
                continue;
            }
            Cell cell;
            // An override wins over the calculated price: calculated 100 with an override of 90
            // shows 90 unlocked, and without the override it shows 100 locked.
            const Money price = night.manualOverride.value_or(night.calculatedPrice);
            cell.priceText = ratePriceText(price);
            cell.computedText = cell.priceText;
            cell.locked = !night.manualOverride.has_value();
            // On a folio invoiced by the hour, setLocked refuses to move the lock of these nights.
            cell.lockable = !folio.invoiceByHour;
            cells.insert(prefix, cell);
        }
    }
    // Swapping in the new hash drops the cells of nights the folio no longer has, along with
    // anything typed in them.
    cells_ = cells;
    endResetModel();
}

int RoomRatesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(bookings_.size());
}

int RoomRatesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(dates_.size());
}

// An index outside the grid gives an empty prefix. No cell is stored under that, since a key holds
// at least a booking id and its separators, so callers need just one failed lookup to cover both
// cases.
QString RoomRatesModel::prefixAt(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= bookings_.size() || index.column() >= dates_.size()) {
        return {};
    }
    return RoomRatesForm::fieldPrefix(bookings_.at(index.row()).id, dates_.at(index.column()));
}

QVariant RoomRatesModel::data(const QModelIndex& index, int role) const {
    const auto found = cells_.constFind(prefixAt(index));
    if (found == cells_.constEnd()) {
        // The booking has no price for this date, so the square is greyed; flags also makes it
        // impossible to select.
        if (role == Qt::BackgroundRole) {
            return QBrush(QColor::fromRgba(0xFFF5F5F5));
        }
        return {};
    }
    const Cell& cell = *found;
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return cell.priceText;
        case Qt::DecorationRole:
            return priceLockIcon(cell.locked, cell.lockable);
        case lockedRole:
            return cell.locked;
        case lockableRole:
            return cell.lockable;
        case Qt::ToolTipRole:
            return cell.locked ? QString() : cell.computedText;
        case Qt::TextAlignmentRole:
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        case Qt::ForegroundRole:
            return QBrush(priceTextColor(cell.locked));
        case Qt::BackgroundRole:
            // Tested before the lock, so a price that failed the check shows the error colour
            // whether its cell is locked or not.
            if (cell.invalid) {
                return QBrush(QColor::fromRgba(0xFFFEE4E2));
            }
            return cell.locked ? QVariant() : QBrush(unlockedPriceCellColor);
        case Qt::FontRole: {
            QFont font;
            font.setBold(!cell.locked);
            return font;
        }
        default:
            return {};
    }
}

// Entry point for the table's editor (EditRole) and for the delegate's lock press (lockedRole).
// Whether the cell may change is decided in the two setters, so calls by prefix obey the same
// rules.
bool RoomRatesModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const QString prefix = prefixAt(index);
    if (!cells_.contains(prefix)) {
        return false;
    }
    if (role == Qt::EditRole) {
        setPriceText(prefix, value.toString());
        return true;
    }
    if (role == lockedRole) {
        setLocked(prefix, value.toBool());
        return true;
    }
    return false;
}

Qt::ItemFlags RoomRatesModel::flags(const QModelIndex& index) const {
    const auto found = cells_.constFind(prefixAt(index));
    if (found == cells_.constEnd()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Editing depends on the lock alone: a locked night has to be unlocked before its price can be
    // typed over.
    if (!found->locked) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QVariant RoomRatesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= dates_.size()) {
            return {};
        }
        const QDate day = dates_.at(section);
        if (role == Qt::DisplayRole) {
            return shortDateFmtWithDay.format(day);
        }
        if (role == Qt::ForegroundRole) {
            return QBrush(rateHeadingColor(day));
        }
        if (role == Qt::FontRole) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    }
    if (section < 0 || section >= bookings_.size()) {
        return {};
    }
    const RoomReservationInsideFolioDetail& booking = bookings_.at(section);
    switch (role) {
        case Qt::DisplayRole:
            return roomNames_.at(section);
        case Qt::DecorationRole:
            // A booking without a room has an empty name in this heading, so the warning icon is
            // what marks its row.
            return booking.room ? QVariant()
                                : QVariant(appIcon(AppIcon::warning, QColor::fromRgba(0xFFFF4400), 18));
        case Qt::ToolTipRole:
            return plainToolTip(roomTips_.at(section));
        case Qt::FontRole: {
            QFont font;
            font.setStrikeOut(booking.statusRoom == statusCancelled);
            return font;
        }
        default:
            return {};
    }
}

// Returns a copy, so a caller cannot alter a cell without going through the setters and their
// change signal.
std::optional<RoomRatesModel::Cell> RoomRatesModel::cell(const QString& prefix) const {
    const auto found = cells_.constFind(prefix);
    return found == cells_.constEnd() ? std::nullopt : std::optional<Cell>(*found);
}

// Stores the text unparsed, so half-typed or wrong input is kept until validate judges it. The
// error mark is cleared at once rather than at the next check. Unknown prefixes and locked cells
// are left alone.
void RoomRatesModel::setPriceText(const QString& prefix, const QString& text) {
    auto found = cells_.find(prefix);
    if (found == cells_.end() || found->locked) {
        return;
    }
    found->priceText = text;
    found->invalid = false;
    changed(prefix);
}

void RoomRatesModel::setLocked(const QString& prefix, bool locked) {
    auto found = cells_.find(prefix);
    if (found == cells_.end() || !found->lockable) {
        return;
    }
    found->locked = locked;
    // Locking discards the typed text in favour of computedText and clears its error mark;
    // unlocking keeps the current text as the starting point for an edit.
    if (locked) {
        found->priceText = found->computedText;
        found->invalid = false;
    }
    changed(prefix);
}

// The hash does not know grid positions, so the key is searched for row by row. A prefix that is
// not on the grid sends no signal.
void RoomRatesModel::changed(const QString& prefix) {
    for (int row = 0; row < bookings_.size(); ++row) {
        for (int column = 0; column < dates_.size(); ++column) {
            if (RoomRatesForm::fieldPrefix(bookings_.at(row).id, dates_.at(column)) == prefix) {
                const QModelIndex at = index(row, column);
                Q_EMIT dataChanged(at, at);
                return;
            }
        }
    }
}

bool RoomRatesModel::validate() {
    bool valid = true;
    for (Cell& cell : cells_) {
        // Assigned for every cell, with no early exit, so one failed save marks all bad prices
        // together and removes marks that no longer apply.
        cell.invalid = !ratePriceOf(cell.priceText).has_value();
        valid = valid && !cell.invalid;
    }
    // An empty grid has no corner cells to build indexes from, so the repaint signal is skipped.
    if (!bookings_.isEmpty() && !dates_.isEmpty()) {
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    return valid;
}

// Walks the folio passed in and takes only text and lock from the cells. With booking 12 holding a
// locked 100 and an unlocked 90, its entry carries 100 with manualOverride false and 90 with
// manualOverride true. A booking without nights still gets an entry, with no prices.
QList<FolioPriceGridUpdate> RoomRatesModel::updates(const FolioDetailRead& folio) const {
    QList<FolioPriceGridUpdate> updates;
    for (const RoomReservationInsideFolioDetail& booking : folio.reservations) {
        FolioPriceGridUpdate update;
        update.reservationId = booking.id;
        for (const NightlyRateRead& night : booking.priceGrid) {
            const QDate day = night.date.date();
            const std::optional<Cell> found = cell(RoomRatesForm::fieldPrefix(booking.id, day));
            if (!found) {
                continue;
            }
            NightlyRateWrite write;
            write.date = day;
            // The fallback to a default Money is not reached once validate() has returned true,
            // which is why the check must come first.
            write.price = ratePriceOf(found->priceText).value_or(Money());
            write.manualOverride = !found->locked;
            update.prices.append(write);
        }
        updates.append(update);
    }
    return updates;
}
