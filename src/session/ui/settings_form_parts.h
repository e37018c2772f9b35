#pragma once

#include "core/money.h"
#include "shared/models/tax.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class FormFilterChipsField;
class FormState;
class QWidget;

// Pieces the settings forms share.
namespace settings_form {

// A field with its help text in small print under it; a form field's message takes the help line's place.
QWidget* withHelp(QWidget* field, const QString& help);

// A number typed in a field (the field rule of Validators::realOf and wholeOf), or the fallback when the
// text is empty or cannot be held.
double numberOr(const QVariant& value, double fallback);
qint64 wholeOr(const QVariant& value, qint64 fallback);

QString twoDecimals(double value);

// The property's taxes as single-choice chips named "tax", valued by tax id; the chip of the initial tax is
// chosen. The taxes offered are appended to offered, to turn the chosen id back into a tax.
FormFilterChipsField* taxChips(FormState* form, const QWidget* context, std::optional<qint64> initialTaxId,
                               QList<Tax>& offered);

// The chosen tax among the offered ones; an empty tax when none matches.
Tax chosenTax(const QVariant& value, const QList<Tax>& offered);

}  // namespace settings_form
