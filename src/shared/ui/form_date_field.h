#pragma once

#include "shared/ui/form_field.h"

#include <QCoro/QCoroTask>
#include <QDate>

#include <optional>

class QDialog;
class QPushButton;
class QToolButton;

// A form field for one day, chosen in a calendar dialog; a clear button empties it. Its value is the QDate,
// or null while no day is chosen.
class FormDateField : public FormField {
    Q_OBJECT
public:
    struct Options {
        QString label;
        QDate firstDate = QDate(1900, 1, 1);
        QDate lastDate = QDate(2100, 12, 31);
        std::optional<QDate> initial;
        Validator validator;
    };

    FormDateField(FormState* form, const QString& name, Options options, QWidget* parent = nullptr);

    std::optional<QDate> date() const { return date_; }
    void setDate(const std::optional<QDate>& date);

    QVariant rawValue() const override;
    void setRawValue(const QVariant& value) override;
    void focusInput() override;

    QCoro::Task<> openPicker();

protected:
    void showErrorState(bool hasError) override;

private:
    QDialog* buildPicker();

    Options options_;
    QDate picked_;
    std::optional<QDate> date_;
    QPushButton* button_;
    QToolButton* clear_;
};
