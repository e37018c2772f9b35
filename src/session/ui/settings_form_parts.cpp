/*
 * Builds and reads the small pieces that settings forms have in common. The tax functions work as
 * a pair: taxChips fills the caller's list while it makes the chips, and chosenTax later looks the
 * picked id up in that same list, so the list must live as long as the form needs it.
 */
#include "session/ui/settings_form_parts.h"

#include "app_localizations.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/form_field.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QLabel>
#include <QVBoxLayout>

namespace settings_form {

QWidget* withHelp(QWidget* field, const QString& help) {
    // A form field keeps its help in the line its messages take, which then replace it.
    if (auto* formField = qobject_cast<FormField*>(field)) {
        formField->setHelpText(help);
        return formField;
    }
    // The layout makes the box the field's parent, so the caller must place the returned widget,
    // not the field itself.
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
    return Validators::realOf(value).value_or(fallback);
}

qint64 wholeOr(const QVariant& value, qint64 fallback) {
    return Validators::wholeOf(value).value_or(fallback);
}

// Uses a point as the decimal sign whatever the locale: 12.5 becomes "12.50".
QString twoDecimals(double value) {
    return QString::number(value, 'f', 2);
}

FormFilterChipsField* taxChips(FormState* form, const QWidget* context, std::optional<qint64> initialTaxId,
                               QList<Tax>& offered) {
    // Without a session the field is still built, with no choices and nothing appended to offered.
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

// A value that does not convert to a number is looked up as id 0.
Tax chosenTax(const QVariant& value, const QList<Tax>& offered) {
    const qint64 id = value.toLongLong();
    for (const Tax& tax : offered) {
        if (tax.id == id) {
            return tax;
        }
    }
    return Tax{};
}

}  // namespace settings_form
