/*
 * Builds the page that adds or edits an expense and sends it to the backend. The constructor seeds
 * the edited expense's vendor, builds the fields, then starts loading the vendor list in the
 * background. The vendor choices live in vendors_ and selectedVendor_; loadVendors and addVendor
 * change those two and then call rebuildVendorField, which replaces the dropdown to match. Saving
 * runs from submit through FormState to save, which collects the values, creates or updates the
 * expense and closes the page with true.
 */
#include "features/expense/ui/expense_form.h"

#include "core/clock.h"
#include "core/currency.h"
#include "features/expense/expense_services.h"
#include "features/expense/ui/vendor_form.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/card_rows.h"
#include "shared/ui/form_date_field.h"
#include "shared/ui/form_dropdown_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/searchable_dropdown_field.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The code becomes the entry's value and the label its text, so the form hands back the code that
// the expense stores.
QList<FormDropdownField::Entry> entries(const QList<PyTupleIntStr>& pairs) {
    QList<FormDropdownField::Entry> list;
    for (const PyTupleIntStr& pair : pairs) {
        list.append({pair.code, pair.label});
    }
    return list;
}

}  // namespace

ExpenseForm::ExpenseForm(std::optional<Expense> expense, QWidget* parent)
    : QWidget(parent), expense_(std::move(expense)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("expense_form"));
    // A vendor beyond the backend's default page would otherwise be lost on save: the edited expense's own
    // vendor is a choice from the start.
    if (expense_ && expense_->vendor) {
        Party own;
        own.id = *expense_->vendor;
        // Without a reported name the id stands in: vendor 70 is shown as "#70" until the loaded
        // list brings its real entry.
        own.name = expense_->vendorName.value_or(QStringLiteral("#%1").arg(*expense_->vendor));
        vendors_.append(own);
        selectedVendor_ = own;
    }
    // buildFields reads form_, expense_ and selectedVendor_, so the vendor has to be seeded before
    // this call.
    page_ = new FullPageForm(form_, buildFields(),
                             expense_ ? QStringLiteral("Update Expense") : QStringLiteral("Add Expense"),
                             expense_ ? QStringLiteral("Update") : QStringLiteral("Add"));
    page_->setObjectName(QStringLiteral("expense_form_page"));
    page_->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    // Escape does nothing while a save is running or while another page, such as the vendor form,
    // lies on top. The pop carries no value, so the expenses list does not take it for a save and
    // does not reload.
    connect(escape, &QShortcut::activated, this, [this] {
        Navigator* navigator = Navigator::of(this);
        if (!form_->isSubmitting() && navigator && navigator->top() == this) {
            navigator->pop();
        }
    });
    // A QCoro task starts at once and runs on after its Task object is dropped, so the page can be
    // shown before the vendors arrive. The fields must exist by now, because the load ends by
    // rebuilding the vendor field.
    auto loading = loadVendors();
}

QWidget* ExpenseForm::buildFields() {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    // Without a session configuration the category and payment-mode dropdowns are still built,
    // with no entries.
    const UserConfig* config = session && session->userConfig() ? &*session->userConfig() : nullptr;
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // A new expense starts with no category, so the user has to pick one to satisfy the required
    // rule; the payment mode below starts at 1 instead.
    column->addWidget(new FormDropdownField(
        form_, QStringLiteral("category"),
        {.label = QStringLiteral("Category"),
         .entries = entries(config ? config->expenseCategories : QList<PyTupleIntStr>{}),
         .initial = expense_ ? QVariant(expense_->category) : QVariant(),
         .validator = Validators::required()}));
    column->addWidget(new FormDateField(
        form_, QStringLiteral("date"),
        {.label = QStringLiteral("Bill / expense date"),
         .initial = expense_ ? expense_->date : Clock::instance().now().toLocalTime().date(),
         .validator = Validators::required()}));
    // Amount and payment mode side by side, one under the other where the form is too narrow for both.
    column->addWidget(new CardRows(
        {new FormTextField(
             form_, QStringLiteral("amount"),
             {.label = QStringLiteral("Amount"),
              .initialText = expense_ ? propertyAmountFieldText(expense_->amount) : QString(),
              .validator = Validators::compose({Validators::required(), Validators::nonNegativeMoney(),
                                                Validators::atMostDecimals(propertyAmountDecimals())})}),
         new FormDropdownField(form_, QStringLiteral("paymentMode"),
                               {.label = QStringLiteral("Payment mode"),
                                .entries = entries(config ? config->paymentModes : QList<PyTupleIntStr>{}),
                                .initial = expense_ ? expense_->paymentMode : 1,
                                .validator = Validators::required()})},
        2, 16, 16));
    // The row has to be in place before rebuildVendorField runs, since that method inserts the
    // dropdown into it, to the left of the button.
    vendorRow_ = new QHBoxLayout;
    vendorRow_->setSpacing(8);
    auto* addVendorButton = new QToolButton;
    addVendorButton->setObjectName(QStringLiteral("expense_form_add_vendor"));
    addVendorButton->setIcon(appIcon(AppIcon::add, themeColor(ColorRole::onSecondaryContainer), 20));
    addVendorButton->setToolTip(QStringLiteral("Add vendor"));
    styleTonalButton(addVendorButton);
    connect(addVendorButton, &QToolButton::clicked, this, [this] { auto adding = addVendor(); });
    vendorRow_->addWidget(addVendorButton, 0, Qt::AlignBottom);
    column->addLayout(vendorRow_);
    rebuildVendorField();
    column->addWidget(
        new FormTextAreaField(form_, QStringLiteral("notes"),
                              {.label = QStringLiteral("Notes (optional)"),
                               .initialText = expense_ ? expense_->notes.value_or(QString()) : QString()}));
    return fields;
}

// The field is made anew whenever its choices or its selection change from outside.
void ExpenseForm::rebuildVendorField() {
    // The old field leaves at once (hidden, so that Tab no longer stops on it before it is deleted), and the
    // keyboard it held goes to the new one.
    bool hadKeyboard = false;
    if (vendorField_) {
        hadKeyboard = vendorField_->isAncestorOf(QApplication::focusWidget());
        // Both fields register under the name "vendor", so the old one leaves the form before its
        // successor is made.
        form_->remove(vendorField_);
        vendorField_->hide();
        vendorField_->deleteLater();
    }
    QList<DropdownItem> items;
    for (const Party& vendor : vendors_) {
        items.append({QString::number(vendor.id), vendor.toString(), vendor.id});
    }
    vendorField_ = new SearchableDropdownField(
        form_, QStringLiteral("vendor"),
        {.label = QStringLiteral("Vendor (optional)"),
         .items = items,
         .initialKey = selectedVendor_ ? QString::number(selectedVendor_->id) : QString()});
    // The object name is set again on each rebuild, so the current field can be found by the same
    // name.
    vendorField_->setObjectName(QStringLiteral("expense_form_vendor"));
    vendorRow_->insertWidget(0, vendorField_, 1);
    if (hadKeyboard) {
        if (QWidget* input = vendorField_->findChild<QWidget*>(QStringLiteral("vendor_input"))) {
            input->setFocus(Qt::OtherFocusReason);
        }
    }
}

QCoro::Task<> ExpenseForm::loadVendors() {
    QPointer<ExpenseForm> self(this);
    try {
        const CrudPage<Party> page = co_await ExpenseService::fetchVendors();
        if (!self) {
            co_return;
        }
        // The choice is read from the form after the wait, not from selectedVendor_, so that a
        // vendor picked while the list was loading is kept.
        const QVariant chosen = form_->value(QStringLiteral("vendor"));
        QList<Party> merged = page.items;
        // The seeded vendor stays a choice when the default page lacks it.
        for (const Party& seeded : vendors_) {
            // Vendors match by id. If the page already lists the seeded one, the backend's entry
            // is used; otherwise it goes to the front, so seeded vendor 70 and a page of 1, 2, 3
            // give 70, 1, 2, 3.
            const bool listed = std::any_of(merged.cbegin(), merged.cend(),
                                            [&seeded](const Party& p) { return p.id == seeded.id; });
            if (!listed) {
                merged.prepend(seeded);
            }
        }
        vendors_ = merged;
        // The selection is looked up again in the merged list, so it carries the fresh name. If
        // nothing was chosen it stays empty, and the rebuilt field starts blank.
        selectedVendor_.reset();
        if (chosen.isValid() && !chosen.isNull()) {
            for (const Party& vendor : vendors_) {
                if (vendor.id == chosen.toLongLong()) {
                    selectedVendor_ = vendor;
                    break;
                }
            }
        }
        rebuildVendorField();
    } catch (...) {
        // A failed load leaves the field as it was: the seeded vendor can still be chosen and the
        // expense can still be saved.
        qDebug() << "Failed to fetch vendors";
    }
}

QCoro::Task<> ExpenseForm::addVendor() {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    QPointer<ExpenseForm> self(this);
    const Completer<QVariant> closed = navigator->push([] { return new VendorForm(std::nullopt); });
    const QVariant result = co_await closed;
    // The form may be gone by the time the vendor page closes, so self is tested before any member
    // is touched. A page closed without a Party as its result leaves the choices alone.
    if (!self || !result.canConvert<Party>() || result.isNull()) {
        co_return;
    }
    const Party vendor = result.value<Party>();
    // Dropping an entry with the same id first keeps the new vendor from being listed twice.
    vendors_.removeIf([&vendor](const Party& p) { return p.id == vendor.id; });
    vendors_.prepend(vendor);
    selectedVendor_ = vendor;
    rebuildVendorField();
}

void ExpenseForm::submit() {
    // A second press during a running save is ignored, which prevents the same expense from being
    // sent twice.
    if (form_->isSubmitting()) {
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

// Nothing is caught here: if the request fails, the exception leaves through the returned task to
// FormState, and the closing step below is skipped, so the page stays open.
QCoro::Task<> ExpenseForm::save(QVariantMap values) {
    Expense expense;
    const QVariant vendor = values.value(QStringLiteral("vendor"));
    // An empty vendor field leaves the vendor unset, so saving an edit can also take the vendor
    // off an expense.
    if (vendor.isValid() && !vendor.isNull()) {
        expense.vendor = vendor.toLongLong();
    }
    expense.category = values.value(QStringLiteral("category")).toLongLong();
    expense.amount = formMoney(values.value(QStringLiteral("amount")));
    expense.date = values.value(QStringLiteral("date")).toDate();
    expense.paymentMode = values.value(QStringLiteral("paymentMode")).toLongLong();
    expense.notes = values.value(QStringLiteral("notes")).toString();
    QPointer<ExpenseForm> self(this);
    // The body's own id stays unset in both cases; for an update the record is named by the id
    // passed beside it.
    if (expense_) {
        co_await ExpenseService::updateExpense(expense, expense_->id.value_or(0));
    } else {
        co_await ExpenseService::createExpense(expense);
    }
    if (!self) {
        co_return;
    }
    // Only the top page may be popped. If this form is no longer on top, a pop would close some
    // other page, so the form stays.
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(true);
    }
}
