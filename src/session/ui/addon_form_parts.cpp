/*
 * Builds the form for an add-on product and turns its values back into a Product. addonFields
 * creates the inputs under the form keys "name" and "price" plus the tax chips, and
 * addonFromValues reads the same map by those keys, so a key renamed in one must be renamed in the
 * other. The tax is resolved against a list of offered taxes, which the caller therefore keeps
 * beside the form.
 */
#include "session/ui/addon_form_parts.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "session/ui/settings_form_parts.h"
#include "session/user_config_inherited_widget.h"
#include "shared/including_excluding_tax.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/validators.h"

#include <QVBoxLayout>

namespace settings_form {

FullPageForm* formPage(QWidget* owner, FormState* form, QWidget* fields, const QString& title,
                       const QString& submitLabel) {
    // The layout takes over owner, which must not have a layout yet, and makes page its child, so
    // owner deletes the page.
    auto* page = new FullPageForm(form, fields, title, submitLabel);
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    return page;
}

QWidget* addonFields(FormState* form, QWidget* context, const std::optional<Product>& addon,
                     const QString& keyPrefix, QList<Tax>& offered, QVBoxLayout*& column) {
    const AppLocalizations& l10n = AppLocalizations::of(context);
    // Without a session or a loaded configuration the price label falls back to the wording for
    // prices excluding tax.
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    const bool included = session && session->userConfig() && session->userConfig()->productPricesIncludesTax;
    auto* fields = new QWidget;
    column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* name = new FormTextField(form, QStringLiteral("name"),
                                   {.label = l10n.commonName(),
                                    .initialText = addon ? addon->name : QString(),
                                    .validator = Validators::required()});
    // keyPrefix goes into the object names only: "room" gives "field_room_name", while the form
    // key stays "name".
    name->setObjectName(QStringLiteral("field_") + keyPrefix + QStringLiteral("_name"));
    column->addWidget(name);
    auto* price = new FormTextField(
        form, QStringLiteral("price"),
        {.label = l10n.settingsDefaultPriceLabel(includingExcludingTax(l10n, included)),
         .initialText = addon ? propertyAmountFieldText(addon->price) : QString(),
         .validator = Validators::compose({Validators::required(), Validators::nonNegativeMoney()})});
    price->setObjectName(QStringLiteral("field_") + keyPrefix + QStringLiteral("_price"));
    column->addWidget(withHelp(price, l10n.settingsIncludingTaxHelp()));
    column->addWidget(
        withHelp(taxChips(form, context, addon ? std::optional(addon->tax.id) : std::nullopt, offered),
                 l10n.settingsTaxesMissing()));
    return fields;
}

Product addonFromValues(const QVariantMap& values, const QList<Tax>& offered) {
    Product addon;
    // Nothing of an existing add-on is carried over: id and the other fixed fields get these
    // values on an edit too.
    addon.id = 0;
    addon.name = values.value(QStringLiteral("name")).toString();
    addon.unit = QStringLiteral("UNT");
    addon.stockKeepingUnit = 100;
    addon.tax = chosenTax(values.value(QStringLiteral("tax")), offered);
    addon.price = formMoney(values.value(QStringLiteral("price")));
    addon.priceMode2 = Money();
    addon.priceMode3 = Money();
    addon.applyDiscount = true;
    // addonFields creates no input for this key. A form without one yields an invalid QVariant,
    // which becomes 0.
    const QVariant levy = values.value(QStringLiteral("levy_basis"));
    addon.levyBasis = levy.isValid() ? levy.toLongLong() : 0;
    addon.deleted = false;
    return addon;
}

}  // namespace settings_form
