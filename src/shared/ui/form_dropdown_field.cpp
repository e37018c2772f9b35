/*
 * Offers a fixed list of entries in a combo box and gives the chosen entry's value to the form.
 * Combo rows and entries_ share the same order, so a row index serves for both; adding or moving
 * rows in the combo alone would break that.
 */
#include "shared/ui/form_dropdown_field.h"

#include "shared/ui/form_text_field.h"
#include "shared/ui/theme_roles.h"

#include <QComboBox>
#include <QStyle>

FormDropdownField::FormDropdownField(FormState* form, const QString& name, Options options, QWidget* parent)
    : FormField(form, name, parent), entries_(std::move(options.entries)), combo_(new QComboBox) {
    combo_->setObjectName(name + QStringLiteral("_input"));
    combo_->setFont(themeFont(TextRole::bodyLarge));
    combo_->setMinimumHeight(40);
    combo_->setStyleSheet(FormTextField::inputStyleSheet(QStringLiteral("QComboBox")));
    for (const Entry& entry : entries_) {
        combo_->addItem(entry.text, entry.value);
    }
    // QComboBox selects the first row when it is filled; this undoes it, so nothing is chosen
    // without an initial value.
    combo_->setCurrentIndex(-1);
    setValidator(std::move(options.validator));
    setInput(combo_, options.label);
    setFocusProxy(combo_);
    setRawValue(options.initial);
    // activated fires for a user's choice only, so setRawValue reports no edit.
    connect(combo_, &QComboBox::activated, this, [this] { onEdited(); });
}

QVariant FormDropdownField::rawValue() const {
    const int index = combo_->currentIndex();
    return index >= 0 && index < entries_.size() ? entries_.at(index).value : QVariant();
}

void FormDropdownField::setRawValue(const QVariant& value) {
    // Stays -1, which empties the choice, for a null value or one that no entry has; among equal
    // values the first entry wins.
    int index = -1;
    if (value.isValid()) {
        for (qsizetype i = 0; i < entries_.size(); ++i) {
            if (entries_.at(i).value == value) {
                index = int(i);
                break;
            }
        }
    }
    combo_->setCurrentIndex(index);
}

void FormDropdownField::focusInput() {
    combo_->setFocus(Qt::OtherFocusReason);
}

void FormDropdownField::showErrorState(bool hasError) {
    // Applied anew below, as a changed property alone doesn't restyle the combo box.
    combo_->setProperty("hasError", hasError);
    combo_->style()->unpolish(combo_);
    combo_->style()->polish(combo_);
}
