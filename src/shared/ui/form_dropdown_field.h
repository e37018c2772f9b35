#pragma once

#include "shared/ui/form_field.h"

#include <QList>

class QComboBox;

// A plain drop-down of a few fixed entries. Its value is the chosen entry's value, or null while none is
// chosen (the field then shows its label's hint and no entry).
class FormDropdownField : public FormField {
    Q_OBJECT
public:
    struct Entry {
        QVariant value;
        QString text;
    };
    struct Options {
        QString label;
        QList<Entry> entries;
        QVariant initial;  // none chosen when null or not among the entries
        Validator validator;
    };

    FormDropdownField(FormState* form, const QString& name, Options options, QWidget* parent = nullptr);

    QComboBox* comboBox() const { return combo_; }

    QVariant rawValue() const override;
    void setRawValue(const QVariant& value) override;
    void focusInput() override;

protected:
    void showErrorState(bool hasError) override;

private:
    QList<Entry> entries_;
    QComboBox* combo_;
};
