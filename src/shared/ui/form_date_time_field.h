#pragma once

#include "shared/ui/form_field.h"

#include <QDateTime>

class QDateTimeEdit;

// A form field for a local date and time, typed or chosen in a calendar pop-up. Its value is the QDateTime
// (seconds 0).
class FormDateTimeField : public FormField {
    Q_OBJECT
public:
    struct Options {
        QString label;
        QDateTime initial;
        // Empty: the application's date-and-time format.
        QString displayFormat;
        Validator validator;
    };
    FormDateTimeField(FormState* form, const QString& name, Options options, QWidget* parent = nullptr);

    QDateTimeEdit* editor() const { return edit_; }
    QDateTime dateTime() const;
    QVariant rawValue() const override;
    void setRawValue(const QVariant& value) override;
    void focusInput() override;

Q_SIGNALS:
    // The user chose another date or time (not sent for setRawValue).
    void picked(const QDateTime& value);

protected:
    void showErrorState(bool hasError) override;

private:
    QDateTimeEdit* edit_;
    bool settingValue_ = false;
};
