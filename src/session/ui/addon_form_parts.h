#pragma once

#include "shared/models/product.h"
#include "shared/models/tax.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

class FormState;
class FullPageForm;
class QVBoxLayout;
class QWidget;

// The pieces of the add-on product forms of rooms and event spaces, and the page the settings forms stand on.
namespace settings_form {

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
