/*
 * Builds the two widgets of a stock transaction's card, a title row and a body. The transaction
 * refers to its item, places, type and room by number, so their names are looked up in the
 * session, which is found through the context widget. A lookup that fails falls back to the number
 * or to blank text, so the card is built even while the session lacks data. The booking box, once
 * clicked, hands a path to the app router.
 */
#include "features/inventory/ui/transaction_title_and_body.h"

#include "core/utilities.h"
#include "router/ui/app_router.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/arrowed_text.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

// A missing code gives an empty string; for a given one the first pair that matches wins.
QString labelOf(const QList<PyTupleIntStr>& pairs, std::optional<qint64> code) {
    for (const PyTupleIntStr& pair : pairs) {
        if (code && pair.code == *code) {
            return pair.label;
        }
    }
    // A code the configuration lacks still shows which one it is.
    return code ? QStringLiteral("#%1").arg(*code) : QString();
}

// The booking line of a card; a click opens the booking.
class ReservationBox : public QFrame {
public:
    // Copies the two ids, so the box doesn't need the booking after construction.
    ReservationBox(const RoomReservationRead& booking, const QString& roomName)
        : folioId_(booking.folio.id), bookingId_(booking.id) {
        setObjectName(QStringLiteral("transaction_reservation"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_StyledBackground);
        // The selector names this box alone, so the background and rounded corners don't cascade
        // to the labels inside it.
        setStyleSheet(
            QStringLiteral("#transaction_reservation { background: #F4EEE0; border-radius: 4px; }"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 6, 8, 6);
        row->setSpacing(8);
        QLabel* room = plainLabel(roomName);
        QFont bold = room->font();
        bold.setBold(true);
        room->setFont(bold);
        row->addWidget(room);
        row->addWidget(plainLabel(booking.guest.party.toString()), 1);
    }

protected:
    // Reacts to the left button's release and does nothing when there is no router. The folio id
    // comes before the booking id: folio 12 and booking 34 give /room/bookings/12/34.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            if (AppRouter* router = AppRouter::instance()) {
                router->push(QStringLiteral("/room/bookings/%1/%2").arg(folioId_).arg(bookingId_));
            }
        }
    }

private:
    qint64 folioId_;
    qint64 bookingId_;
};

}  // namespace

std::pair<QWidget*, QWidget*> transactionTitleAndBody(const InventoryTransaction& transaction,
                                                      QWidget* context, bool showReservation) {
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(context);
    // Without a configuration the label lists are empty, so places and type show as "#" and their
    // code.
    const UserConfig config = session.userConfig().value_or(UserConfig{});
    // Stays when the session doesn't list the item: id 7 reads "#7", with no unit after the
    // quantity.
    QString itemName = QStringLiteral("#%1").arg(transaction.item);
    QString unit;
    for (const StockItem& item : session.inventoryStockItems()) {
        if (item.id == transaction.item) {
            itemName = item.name;
            unit = item.unit;
        }
    }
    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    QLabel* name = plainLabel(itemName);
    name->setObjectName(QStringLiteral("transaction_item"));
    name->setFont(themeFont(TextRole::titleMedium));
    left->addWidget(name);
    // Two decimals: 2.5 of unit KG reads "2.50 kg".
    QLabel* quantity =
        plainLabel(QString::number(transaction.quantity, 'f', 2) + QLatin1Char(' ') + unit.toLower());
    quantity->setObjectName(QStringLiteral("transaction_quantity"));
    left->addWidget(quantity);
    titleRow->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    QFont bold = themeFont(TextRole::bodyMedium);
    bold.setBold(true);
    // With both ends set the route is drawn with an arrow; with one end, that place stands alone;
    // with neither, the label is empty.
    if (transaction.fromLocation && transaction.toLocation) {
        auto* route = new ArrowedText(labelOf(config.inventoryLocations, transaction.fromLocation),
                                      labelOf(config.inventoryLocations, transaction.toLocation), bold);
        route->setObjectName(QStringLiteral("transaction_locations"));
        right->addWidget(route, 0, Qt::AlignRight);
    } else {
        QLabel* place =
            plainLabel(labelOf(config.inventoryLocations,
                               transaction.fromLocation ? transaction.fromLocation : transaction.toLocation));
        place->setObjectName(QStringLiteral("transaction_locations"));
        place->setFont(bold);
        right->addWidget(place, 0, Qt::AlignRight);
    }
    QLabel* type = plainLabel(labelOf(config.inventoryTransactionTypes, transaction.transactionType));
    type->setObjectName(QStringLiteral("transaction_type"));
    type->setFont(themeFont(TextRole::bodySmall));
    right->addWidget(type, 0, Qt::AlignRight);
    titleRow->addLayout(right);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* who = new QHBoxLayout;
    who->addWidget(plainLabel(transaction.actor), 1);
    who->addWidget(plainLabel(dateTimeFmt.format(transaction.timestamp.toLocalTime())));
    column->addLayout(who);
    if (transaction.roomReservation && showReservation) {
        // Stays empty when the booking has no room or the session doesn't know it; the box then
        // shows the party alone.
        QString roomName;
        for (const Room& room : session.rooms()) {
            if (transaction.roomReservation->room && room.id == *transaction.roomReservation->room) {
                roomName = room.name;
            }
        }
        column->addWidget(new ReservationBox(*transaction.roomReservation, roomName));
    }
    if (transaction.notes && !transaction.notes->isEmpty()) {
        QLabel* notes = plainLabel(*transaction.notes);
        notes->setObjectName(QStringLiteral("transaction_notes"));
        notes->setWordWrap(true);
        QFont italic = themeFont(TextRole::bodySmall);
        italic.setItalic(true);
        notes->setFont(italic);
        notes->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(themeColor(ColorRole::secondary))));
        column->addWidget(notes);
    }
    // Neither widget has a parent yet, so the caller takes charge of both.
    return {title, body};
}
