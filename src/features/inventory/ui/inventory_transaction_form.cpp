/*
 * Builds a page that records one stock movement and sends it to the inventory service. The
 * constructor creates the fields, applies any presets, then brings the unit suffix and the visible
 * locations in line with them. From then on field changes drive both through followItem() and
 * followType(). The selected type is the shared state: it decides which locations are shown, which
 * are required and which are sent. On submit, save() turns the form values into a transaction,
 * awaits the service and closes the page.
 */
#include "features/inventory/ui/inventory_transaction_form.h"

#include "core/clock.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/services/inventory_service.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/searchable_dropdown_field.h"
#include "shared/validators.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Required only while the type asks for it: a location that is not asked for is sent as null.
Validator stockRequiredWhen(std::function<bool()> asked) {
    // asked() runs at each validation, not once here, so the rule follows the type as the user
    // changes it. An empty string means there is no error.
    return [asked](const QVariant& value) { return asked() ? Validators::required()(value) : QString(); };
}

QList<FormFilterChipsField::Choice> choices(const QList<PyTupleIntStr>& pairs) {
    QList<FormFilterChipsField::Choice> list;
    for (const PyTupleIntStr& pair : pairs) {
        list.append({pair.code, pair.label});
    }
    return list;
}

// Reduces a chips value to a single one: a list {15} gives 15, while a bare 15 converts to an
// empty list and so comes back unchanged. Callers can therefore handle a preset code and a picked
// chip alike.
QVariant stockFirstOf(const QVariant& value) {
    const QVariantList list = value.toList();
    return list.isEmpty() ? value : list.first();
}

}  // namespace

InventoryTransactionForm::InventoryTransactionForm(std::optional<StockItem> stockItem,
                                                   std::optional<PyTupleIntStr> transactionType,
                                                   std::optional<qint64> toLocation,
                                                   std::optional<RoomReservationRead> roomReservation,
                                                   QWidget* parent)
    : QWidget(parent), form_(new FormState(this)), roomReservation_(std::move(roomReservation)) {
    setObjectName(QStringLiteral("inventory_transaction_form"));
    if (transactionType) {
        selectedType_ = transactionType->code;
    }
    // Must come before the followItem() and followType() calls below, because it assigns the
    // quantity and location fields that they dereference.
    QWidget* fields = buildFields(toLocation);
    if (stockItem) {
        form_->setValue(QStringLiteral("stockItem"), stockItem->id);
    }
    // Called directly so that the suffix is right from the start, whether or not an item was
    // preset.
    followItem();
    if (transactionType) {
        form_->setValue(QStringLiteral("transactionType"), transactionType->code);
    }
    page_ = new FullPageForm(form_, fields, QStringLiteral("New Transaction"), QStringLiteral("Submit"));
    page_->setSubmitAction([this](QVariantMap values) { return save(std::move(values)); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    // Sets the starting visibility: without a preset type both locations stay hidden until one is
    // picked.
    followType();
}

// False while no type is selected, so the field is then neither shown, required nor sent.
bool InventoryTransactionForm::toLocationIsRelevant() const {
    return selectedType_ && *selectedType_ != 60 && *selectedType_ != 70 && *selectedType_ != 80;
}

// Every selected type but 50 has a source. Type 10 thus uses both locations, 50 just the
// destination and 60 just the source.
bool InventoryTransactionForm::fromLocationIsRelevant() const {
    return selectedType_ && *selectedType_ != 50;
}

QWidget* InventoryTransactionForm::buildFields(std::optional<qint64> toLocation) {
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    // Before a user config is available, a default one stands in, so the form can still be built.
    const UserConfig config = session.userConfig().value_or(UserConfig{});
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    QList<DropdownItem> items;
    for (const StockItem& item : session.inventoryStockItems()) {
        items.append({QString::number(item.id), item.name, item.id});
    }
    auto* stockItem = new SearchableDropdownField(
        form_, QStringLiteral("stockItem"),
        {QStringLiteral("Stock Item"), QString(), items, QString(), Validators::required()});
    connect(stockItem, &FormField::valueChanged, this, &InventoryTransactionForm::followItem);
    column->addWidget(stockItem);
    auto* quantity = new FormTextField(
        form_, QStringLiteral("quantity"),
        {QStringLiteral("Quantity"), QString(), QString(), QIcon(), false,
         Validators::compose({Validators::required(), Validators::nonNegativeNumber()}),
         [](const QVariant& raw) { return QVariant(raw.toString().trimmed().toDouble()); }});
    quantity_ = quantity;
    column->addWidget(quantity);
    if (roomReservation_) {
        // Stays empty if the booking has no room or its room is not in the session's list; the
        // field then shows just the party in parentheses.
        QString roomName;
        for (const Room& room : session.rooms()) {
            if (roomReservation_->room && room.id == *roomReservation_->room) {
                roomName = room.name;
            }
        }
        auto* room = new FormTextField(
            form_, QStringLiteral("room"),
            {QStringLiteral("Room"),
             roomName + QStringLiteral(" (") + roomReservation_->guest.party.toString() + QLatin1Char(')')});
        // Display only: save() ignores the "room" value and sends the stored reservation itself.
        room->lineEdit()->setReadOnly(true);
        room->setEnabled(false);
        column->addWidget(room);
    }
    auto* type = new FormFilterChipsField(form_, QStringLiteral("transactionType"),
                                          {QStringLiteral("Transaction Type"),
                                           choices(config.inventoryTransactionTypes),
                                           {},
                                           Validators::required(),
                                           true,
                                           false});
    connect(type, &FormField::valueChanged, this, [this, type] {
        const QVariant chosen = stockFirstOf(type->rawValue());
        // Updates the state that the validators, the visibility and save() all read, so it has to
        // change before followType() runs.
        selectedType_ = chosen.isValid() ? std::optional<qint64>(chosen.toLongLong()) : std::nullopt;
        // Needs both location fields, which are assigned further down, so this signal must not
        // fire before buildFields() has finished.
        followType();
    });
    column->addWidget(type);
    fromLocation_ = new FormFilterChipsField(form_, QStringLiteral("fromLocation"),
                                             {QStringLiteral("From Location"),
                                              choices(config.inventoryLocations),
                                              {},
                                              stockRequiredWhen([this] { return fromLocationIsRelevant(); }),
                                              true,
                                              false});
    // The chips field takes its initial selection as a list even for a single choice: a preset of
    // 15 becomes {15}, no preset an empty list.
    QVariantList toInitial;
    if (toLocation) {
        toInitial.append(*toLocation);
    }
    toLocation_ = new FormFilterChipsField(
        form_, QStringLiteral("toLocation"),
        {QStringLiteral("To Location"), choices(config.inventoryLocations), toInitial,
         stockRequiredWhen([this] { return toLocationIsRelevant(); }), true, false});
    column->addWidget(fromLocation_);
    column->addWidget(toLocation_);
    column->addWidget(new FormTextAreaField(form_, QStringLiteral("description"),
                                            {QStringLiteral("Notes (optional)"), QString(), 2, 3, {}}));
    return fields;
}

// Works in two lookups: the chosen id finds the stock item, then the item's unit key finds its
// label in the user config. If either fails, the suffix is cleared, so the previous item's unit
// never lingers.
void InventoryTransactionForm::followItem() {
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    const QVariant chosen = form_->value(QStringLiteral("stockItem"));
    QString unit;
    for (const StockItem& item : session.inventoryStockItems()) {
        if (chosen.isValid() && item.id == chosen.toLongLong()) {
            const UserConfig config = session.userConfig().value_or(UserConfig{});
            for (const PyTupleStrStr& pair : config.units) {
                if (pair.key == item.unit) {
                    unit = pair.label;
                    break;
                }
            }
            break;
        }
    }
    quantity_->setSuffix(unit);
}

// Hiding a field does not clear it here: a location picked under an earlier type may still hold
// its value, which is why save() checks relevance again.
void InventoryTransactionForm::followType() {
    fromLocation_->setVisible(fromLocationIsRelevant());
    toLocation_->setVisible(toLocationIsRelevant());
}

// Takes the values by copy so that they live in the coroutine's own frame across the await. If the
// service call throws, the lines after it are skipped, so saved() is not emitted and the page
// stays open.
QCoro::Task<> InventoryTransactionForm::save(QVariantMap values) {
    InventoryTransaction transaction;
    transaction.timestamp = Clock::instance().now().toLocalTime();
    // Read from the selected type rather than from the values, so that the code sent always agrees
    // with the two location checks below.
    transaction.transactionType = selectedType_.value_or(0);
    transaction.item = values.value(QStringLiteral("stockItem")).toLongLong();
    transaction.quantity = values.value(QStringLiteral("quantity")).toDouble();
    if (fromLocationIsRelevant()) {
        transaction.fromLocation = stockFirstOf(values.value(QStringLiteral("fromLocation"))).toLongLong();
    }
    if (toLocationIsRelevant()) {
        transaction.toLocation = stockFirstOf(values.value(QStringLiteral("toLocation"))).toLongLong();
    }
    transaction.roomReservation = roomReservation_;
    transaction.notes = values.value(QStringLiteral("description")).toString();
    // The page may be destroyed while the request runs. The guard must be taken before the await
    // and tested before any member is touched after it.
    QPointer<InventoryTransactionForm> self(this);
    co_await InventoryService::createTransaction(transaction);
    if (!self) {
        co_return;
    }
    Q_EMIT saved();
    // Pops only while this page is on top; otherwise the call would close a page opened over it.
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(true);
    }
}
