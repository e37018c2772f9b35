#include "session/ui/settings_form_parts.h"

#include "app/layout.h"
#include "app_localizations.h"
#include "session/user_config_inherited_widget.h"
#include "shared/including_excluding_tax.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QLabel>
#include <QVBoxLayout>

namespace settings_form {

QWidget* withHelp(QWidget* field, const QString& help) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(field);
    QLabel* text = plainLabel(help);
    text->setWordWrap(true);
    text->setFont(themeFont(TextRole::bodySmall));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    column->addWidget(text);
    return box;
}

double numberOr(const QVariant& value, double fallback) {
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok ? number : fallback;
}

qint64 wholeOr(const QVariant& value, qint64 fallback) {
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? number : fallback;
}

QString twoDecimals(double value) {
    return QString::number(value, 'f', 2);
}

FormFilterChipsField* taxChips(FormState* form, const QWidget* context, std::optional<qint64> initialTaxId,
                               QList<Tax>& offered) {
    FormFilterChipsField::Options tax;
    tax.title = AppLocalizations::current().commonTax();
    if (const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context)) {
        for (const TaxChipOption& option : session->taxChipOptions()) {
            offered.append(option.value);
            tax.choices.append({QVariant::fromValue(option.value.id), option.label});
        }
    }
    if (initialTaxId) {
        tax.initial = {QVariant::fromValue(*initialTaxId)};
    }
    tax.validator = Validators::required();
    tax.singleChoice = true;
    tax.showCheckmark = false;
    auto* field = new FormFilterChipsField(form, QStringLiteral("tax"), std::move(tax));
    field->setObjectName(QStringLiteral("field_tax"));
    return field;
}

Tax chosenTax(const QVariant& value, const QList<Tax>& offered) {
    const qint64 id = value.toLongLong();
    for (const Tax& tax : offered) {
        if (tax.id == id) {
            return tax;
        }
    }
    return Tax{};
}

FullPageForm* formPage(QWidget* owner, FormState* form, QWidget* fields, const QString& title,
                       const QString& submitLabel) {
    auto* page = new FullPageForm(form, fields, QString(), submitLabel);
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(
        {.title = title, .hideDrawer = true, .body = page, .background = themeColor(ColorRole::surface)}));
    return page;
}

QWidget* addonFields(FormState* form, QWidget* context, const std::optional<Product>& addon,
                     const QString& keyPrefix, QList<Tax>& offered, QVBoxLayout*& column) {
    const AppLocalizations& l10n = AppLocalizations::of(context);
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
    name->setObjectName(QStringLiteral("field_") + keyPrefix + QStringLiteral("_name"));
    column->addWidget(name);
    auto* price = new FormTextField(
        form, QStringLiteral("price"),
        {.label = l10n.settingsDefaultPriceLabel(includingExcludingTax(l10n, included)),
         .initialText = addon ? addon->price.toText() : QString(),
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
    addon.id = 0;
    addon.name = values.value(QStringLiteral("name")).toString();
    addon.unit = QStringLiteral("UNT");
    addon.stockKeepingUnit = 100;
    addon.tax = chosenTax(values.value(QStringLiteral("tax")), offered);
    addon.price = formMoney(values.value(QStringLiteral("price")));
    addon.priceMode2 = Money();
    addon.priceMode3 = Money();
    addon.applyDiscount = true;
    const QVariant levy = values.value(QStringLiteral("levy_basis"));
    addon.levyBasis = levy.isValid() ? levy.toLongLong() : 0;
    addon.deleted = false;
    return addon;
}

}  // namespace settings_form
