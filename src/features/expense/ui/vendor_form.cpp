/*
 * Shows the fields of one vendor and sends them to the backend. The constructor builds the page,
 * filled from vendor_ when there is one, and that same optional later decides between update and
 * create. submit() lets the values through once validation passes, save() turns them into a Party
 * with vendorFromValues and awaits the service. On success the page pops itself from the navigator
 * with the stored vendor as its result.
 */
#include "features/expense/ui/vendor_form.h"

#include "features/expense/expense_services.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/party_common_fields.h"
#include "shared/validators.h"

#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

// buildFields() runs inside this constructor and reads vendor_ and form_, so both must be set in
// the initialiser list before the page is made.
VendorForm::VendorForm(std::optional<Party> vendor, QWidget* parent)
    : QWidget(parent), vendor_(std::move(vendor)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("vendor_form"));
    page_ = new FullPageForm(
        form_, buildFields(),
        (vendor_ ? QStringLiteral("Update") : QStringLiteral("Add")) + QStringLiteral(" Vendor"),
        QStringLiteral("Save"));
    page_->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    // Escape leaves the page without a result. It does nothing while a submission runs or while
    // another page lies on top, since pop() would then close the wrong page.
    connect(escape, &QShortcut::activated, this, [this] {
        Navigator* navigator = Navigator::of(this);
        if (!form_->isSubmitting() && navigator && navigator->top() == this) {
            navigator->pop();
        }
    });
}

QWidget* VendorForm::buildFields() {
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* name = new FormTextField(form_, QStringLiteral("name"),
                                   {.label = QStringLiteral("Name"),
                                    .initialText = vendor_ ? vendor_->name : QString(),
                                    .validator = Validators::required()});
    name->setObjectName(QStringLiteral("vendor_form_name"));
    column->addWidget(name);
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    // Without a session or a loaded configuration the shared fields get an empty country list and
    // an empty home country.
    const UserConfig* config = session && session->userConfig() ? &*session->userConfig() : nullptr;
    for (QWidget* field : partyCommonFields(form_, vendor_ ? &*vendor_ : nullptr,
                                            config ? config->countries : QList<PyTupleStrStr>(),
                                            config ? config->orgCountry : QString())) {
        column->addWidget(field);
    }
    return fields;
}

Party VendorForm::vendorFromValues(const QVariantMap& values) {
    auto text = [&values](const char* field) -> QString {
        return values.value(QString::fromLatin1(field)).toString();
    };
    Party party;
    party.id = 0;
    party.name = text("name");
    // A missing or non-numeric entry turns into 0 here, while a missing text field turns into an
    // empty string.
    party.contactNumberCountryCode = values.value(QStringLiteral("contactNumberCountryCode")).toLongLong();
    party.contactNumber = values.value(QStringLiteral("contactNumber")).toLongLong();
    party.email = text("email");
    party.taxNumber = text("taxNumber");
    party.address = text("address");
    party.cityDistrictTown = text("cityDistrictTown");
    party.pincode = text("pincode");
    party.state = text("state");
    const QVariant country = values.value(QStringLiteral("country"));
    // The country can arrive as a pair or as plain text; of a pair only the key is kept, so a pair
    // keyed "IN" and the text "IN" both give "IN".
    party.country = country.metaType() == QMetaType::fromType<PyTupleStrStr>()
                        ? country.value<PyTupleStrStr>().key
                        : country.toString();
    return party;
}

void VendorForm::submit() {
    if (form_->isSubmitting()) {
        return;
    }
    if (!form_->validate()) {
        form_->setError(
            QStringLiteral("There was a problem with the information you submitted. Please "
                           "double-check what you entered and try again."));
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

QCoro::Task<> VendorForm::save(QVariantMap values) {
    const Party party = vendorFromValues(values);
    QPointer<VendorForm> self(this);
    Party stored;
    if (vendor_) {
        // The id travels beside the party because the party itself carries id 0. If either call
        // throws, the pop below is skipped and the page stays open.
        stored = co_await ExpenseService::updateVendor(party, vendor_->id);
    } else {
        stored = co_await ExpenseService::createVendor(party);
    }
    // The page may have been destroyed during the await, so no member may be touched before this
    // check.
    if (!self) {
        co_return;
    }
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(QVariant::fromValue(stored));
    }
}
