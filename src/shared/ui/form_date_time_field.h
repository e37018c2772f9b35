#pragma once

#include "shared/ui/form_field.h"

#include <QDateTime>

class QDateTimeEdit;

// A form field for a moment (day and time of day) in local time, typed or chosen in a calendar pop-up. Its
// value is the QDateTime.
class FormDateTimeField : public FormField {
    Q_OBJECT
public:
    struct Options {
        QString label;
        QDateTime initial;
        QString displayFormat = QStringLiteral("MMM d, yyyy HH:mm");
        Validator validator;
    };

    FormDateTimeField(FormState* form, const QString& name, Options options, QWidget* parent = nullptr);

    QDateTimeEdit* editor() const { return edit_; }
    QDateTime dateTime() const;

    QVariant rawValue() const override;
    void setRawValue(const QVariant& value) override;
    void focusInput() override;

protected:
    void showErrorState(bool hasError) override;

private:
    QDateTimeEdit* edit_;
};
