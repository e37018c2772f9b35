/*
 * Lets the user add or change an extra of a reservation: a product, a price per unit and a
 * quantity. Choosing a product can fill in the price through addOnSelected(), which works on the
 * same form state that the fields register with. Submitting goes through submitMoneyForm() to
 * save(), which builds the record, sends it as a create or an update and closes the page with
 * closeMoneyPage().
 */
#include "features/booking_money/ui/reservation_addon_form.h"

#include "core/clock.h"
#include "core/currency.h"
#include "features/booking_money/money_documents.h"
#include "features/booking_money/ui/advance_payment_form.h"
#include "features/booking_money/ui/money_card_parts.h"
#include "shared/ui/form_dropdown_field.h"
#include "shared/ui/form_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/saved_write.h"
#include "shared/validators.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

// products_, addOn_ and form_ have to be set before the body runs, because buildFields() fills the
// dropdown and the starting values from them.
ReservationAddonForm::ReservationAddonForm(qint64 reservationId, std::optional<AddOn> addOn,
                                           AddOnOperations operations, QList<Product> products,
                                           QWidget* parent)
    : QWidget(parent),
      reservationId_(reservationId),
      addOn_(std::move(addOn)),
      operations_(std::move(operations)),
      products_(std::move(products)),
      form_(new FormState(this)) {
    setObjectName(QStringLiteral("reservation_addon_form"));
    page_ = new FullPageForm(form_, buildFields(), QStringLiteral("Extras"),
                             addOn_ ? QStringLiteral("Update") : QStringLiteral("Add"));
    page_->setOnSubmit([this] { submit(); });
    connect(form_, &FormState::submitRequested, this, &ReservationAddonForm::submit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
}

QWidget* ReservationAddonForm::buildFields() {
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // The starting choice is set only when the extra's product is among products_. Otherwise it
    // stays invalid, and the required rule asks for a new choice before saving.
    QList<FormDropdownField::Entry> entries;
    QVariant initial;
    for (const Product& product : products_) {
        entries.append({QVariant::fromValue(product.id), product.toString()});
        if (addOn_ && product.id == addOn_->item) {
            initial = QVariant::fromValue(product.id);
        }
    }
    auto* item =
        new FormDropdownField(form_, QStringLiteral("item"),
                              {QStringLiteral("Select Extra"), entries, initial, Validators::required()});
    // Deleted products stay in the list and can still be chosen; they are only struck through.
    // Rows are matched to products by id and not by position, so the marking does not depend on
    // the combo box keeping the order of products_.
    QComboBox* combo = item->comboBox();
    for (int row = 0; row < combo->count(); ++row) {
        const qint64 id = combo->itemData(row).toLongLong();
        for (const Product& product : products_) {
            if (product.id == id && product.deleted) {
                QFont struck = combo->font();
                struck.setStrikeOut(true);
                combo->setItemData(row, struck, Qt::FontRole);
            }
        }
    }
    // The handler looks up the price field, which is created only further down. Connecting here
    // works because the user's choices come after the whole form is built; do not set the item's
    // value before the price field exists.
    connect(item, &FormField::valueChanged, this, [this, item] { addOnSelected(item->rawValue()); });
    column->addWidget(item);

    // Price and quantity share the width equally through the stretch of 1. Their values differ in
    // type: the price leaves its field as trimmed text and becomes Money in save(), while the
    // quantity is already converted in the field, so " 3 " arrives as the number 3.
    auto* numbers = new QWidget;
    auto* row = new QHBoxLayout(numbers);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(
        new FormTextField(
            form_, QStringLiteral("price"),
            {QStringLiteral("Price per unit"), addOn_ ? propertyAmountFieldText(addOn_->price) : QString(),
             QString(), QIcon(), false, moneyAmountValidator(),
             [](const QVariant& raw) { return QVariant(raw.toString().trimmed()); }}),
        1);
    // An extra counts whole items: "1.5" is refused rather than cut to 1.
    row->addWidget(
        new FormTextField(
            form_, QStringLiteral("quantity"),
            {QStringLiteral("Quantity"), addOn_ ? QString::number(addOn_->quantity) : QStringLiteral("1"),
             QString(), QIcon(), false, Validators::compose({Validators::required(), Validators::integer()}),
             [](const QVariant& raw) { return QVariant(raw.toString().trimmed().toLongLong()); }}),
        1);
    column->addWidget(numbers);
    column->addStretch();
    return fields;
}

// Fills in the product's price only while the price field is empty, so a typed or stored price is
// kept. This also holds for a price filled in earlier: if the first choice put in 40, switching to
// a product at 60 leaves 40 standing. After the field is cleared, the next change of product fills
// it again.
void ReservationAddonForm::addOnSelected(const QVariant& productId) {
    if (!productId.isValid() || productId.isNull()) {
        return;
    }
    if (!form_->field(QStringLiteral("price"))->rawValue().toString().isEmpty()) {
        return;
    }
    for (const Product& product : products_) {
        if (product.id == productId.toLongLong()) {
            form_->setValue(QStringLiteral("price"), propertyAmountFieldText(product.price));
            return;
        }
    }
}

// The lambda uses this page's members, so the work happens in save(); submitMoneyForm() only
// decides whether it runs.
void ReservationAddonForm::submit() {
    submitMoneyForm(form_, [this](QVariantMap values) { return save(std::move(values)); });
}

// The draft carries id 0 and the time of saving for both kinds of write; for an update, the id of
// the existing extra goes along as a separate argument.
QCoro::Task<> ReservationAddonForm::save(QVariantMap values) {
    AddOn draft;
    draft.id = 0;
    draft.item = values.value(QStringLiteral("item")).toLongLong();
    draft.price = moneyAmountOf(values.value(QStringLiteral("price")));
    draft.quantity = values.value(QStringLiteral("quantity")).toLongLong();
    draft.created = Clock::instance().now().toLocalTime();

    // The user may leave the page while the write is running. Emitting closed() or popping through
    // a destroyed page would be invalid, so both wait for the guarded pointer to confirm that it
    // is still there.
    QPointer<ReservationAddonForm> self(this);
    QCoro::Task<AddOn> saving = addOn_ ? operations_.update(draft, reservationId_, addOn_->id)
                                       : operations_.create(draft, reservationId_);
    co_await awaitSavedWrite(this, std::move(saving));
    if (self) {
        Q_EMIT closed();
        closeMoneyPage(this);
    }
}
