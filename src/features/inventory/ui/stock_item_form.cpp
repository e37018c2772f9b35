/*
 * Adds a stock item or edits an existing one, depending on whether the constructor was given one.
 * That choice sets the title, the button text and the starting values, and later which service
 * call save() makes. Submitting goes through submit() to the form state, which passes the values
 * to save(). A successful save closes the page with true, while Escape closes it without a result.
 */
#include "features/inventory/ui/stock_item_form.h"

#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/number_text.h"
#include "shared/services/inventory_service.h"
#include "shared/ui/form_dropdown_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/party_common_fields.h"
#include "shared/validators.h"

#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

StockItemForm::StockItemForm(std::optional<StockItem> stockItem, QWidget* parent)
    : QWidget(parent), stockItem_(std::move(stockItem)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("stock_item_form"));
    page_ = new FullPageForm(
        form_, buildFields(),
        stockItem_ ? QStringLiteral("Update ") + stockItem_->name : QStringLiteral("Add Stock Item"),
        stockItem_ ? QStringLiteral("Update") : QStringLiteral("Add"));
    page_->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Lets Escape work while focus is in one of the fields, not just on the page itself.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        Navigator* navigator = Navigator::of(this);
        // Escape is ignored while a save is running, and also when another page lies on top, which
        // the pop would close instead.
        if (!form_->isSubmitting() && navigator && navigator->top() == this) {
            navigator->pop();
        }
    });
}

QWidget* StockItemForm::buildFields() {
    // The session may be absent here, unlike with of(); the unit list is then empty.
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    QList<FormDropdownField::Entry> units;
    if (session && session->userConfig()) {
        for (const PyTupleStrStr& unit : session->userConfig()->units) {
            // Only the label is lowercased; the key stays as it is because it is the value stored
            // in the item.
            units.append({unit.key, unit.label.toLower()});
        }
    }
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(new FormTextField(form_, QStringLiteral("name"),
                                        {.label = QStringLiteral("Name"),
                                         .initialText = stockItem_ ? stockItem_->name : QString(),
                                         .validator = Validators::required()}));
    auto* unit = new FormDropdownField(form_, QStringLiteral("unit"),
                                       {.label = QStringLiteral("Measuring Unit"),
                                        .entries = units,
                                        .initial = stockItem_ ? QVariant(stockItem_->unit) : QVariant(),
                                        .validator = Validators::required()});
    auto* threshold = new FormTextField(
        form_, QStringLiteral("threshold"),
        {.label = QStringLiteral("Notify when less than"),
         .initialText = shortestDecimalText(stockItem_ ? stockItem_->parLevel : 0.0),
         .validator = Validators::compose({Validators::required(), Validators::nonNegativeNumber()})});
    column->addWidget(fieldHalves(unit, threshold));
    return fields;
}

// Ignores a repeated request while one is running, which would otherwise create the same item
// twice.
void StockItemForm::submit() {
    if (form_->isSubmitting()) {
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

QCoro::Task<> StockItemForm::save(QVariantMap values) {
    StockItem item;
    // The id in the body is a placeholder: an update passes the real one as a separate argument.
    item.id = 0;
    item.name = values.value(QStringLiteral("name")).toString();
    item.unit = values.value(QStringLiteral("unit")).toString();
    // This field has no converter, so its text is trimmed and parsed here: " 2.5 " becomes 2.5.
    item.parLevel = values.value(QStringLiteral("threshold")).toString().trimmed().toDouble();
    // The page can be destroyed during either await, so the guard is taken first and tested before
    // the navigator is looked up through this page.
    QPointer<StockItemForm> self(this);
    if (stockItem_) {
        co_await InventoryService::updateStockItem(item, stockItem_->id);
    } else {
        co_await InventoryService::createStockItem(item);
    }
    if (!self) {
        co_return;
    }
    // Reached only if the service call did not throw, so a failed save leaves the page open with
    // its input.
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(true);
    }
}
