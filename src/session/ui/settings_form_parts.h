#pragma once

#include "core/money.h"
#include "shared/models/product.h"
#include "shared/models/tax.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class FormFilterChipsField;
class FormState;
class FullPageForm;
class QVBoxLayout;
class QWidget;

// Pieces the settings forms share.
namespace settings_form {

// A field with its help text in small print under it.
QWidget* withHelp(QWidget* field, const QString& help);

// A number typed in a field, or the fallback when the text is empty or cannot be read.
double numberOr(const QVariant& value, double fallback);
qint64 wholeOr(const QVariant& value, qint64 fallback);

QString twoDecimals(double value);

// The property's taxes as single-choice chips named "tax", valued by tax id; the chip of the initial tax is
// chosen. The taxes offered are appended to offered, to turn the chosen id back into a tax.
FormFilterChipsField* taxChips(FormState* form, const QWidget* context, std::optional<qint64> initialTaxId,
                               QList<Tax>& offered);

// The chosen tax among the offered ones; an empty tax when none matches.
Tax chosenTax(const QVariant& value, const QList<Tax>& offered);

// A settings form's page filling owner: the fields and the submit button under a title bar without the side
// menu.
FullPageForm* formPage(QWidget* owner, FormState* form, QWidget* fields, const QString& title,
                       const QString& submitLabel);

// The fields of an add-on product: name, default price and tax, their keys starting with keyPrefix. Further
// fields go into column.
QWidget* addonFields(FormState* form, QWidget* context, const std::optional<Product>& addon,
                     const QString& keyPrefix, QList<Tax>& offered, QVBoxLayout*& column);

// The add-on product the fields give, charged by itself unless they chose how it is levied.
Product addonFromValues(const QVariantMap& values, const QList<Tax>& offered);

}  // namespace settings_form
