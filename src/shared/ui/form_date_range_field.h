#pragma once

#include "shared/ui/date_range_picker.h"
#include "shared/ui/form_field.h"

#include <QDate>

class QLabel;
class QPushButton;

// A form field whose value is a range of days chosen in the date-range picker: a list of the first and the
// last day (QDate), or null while nothing is chosen.
class FormDateRangeField : public FormField {
    Q_OBJECT
public:
    struct Options {
        QString label;
        QString hint;            // shown under the field
        QString pickerHelpText;  // the picker's heading
        QDate firstDate;
        QDate lastDate;
        std::optional<DateRange> initial;
        Validator validator;
    };

    FormDateRangeField(FormState* form, const QString& name, Options options, QWidget* parent = nullptr);

    std::optional<DateRange> range() const { return range_; }
    // The days the picker offers, both included.
    QDate firstDate() const { return options_.firstDate; }
    QDate lastDate() const { return options_.lastDate; }
    void setRange(const std::optional<DateRange>& range);

    QVariant rawValue() const override;
    void setRawValue(const QVariant& value) override;
    void focusInput() override;

    // "March 1, 2025 – March 4, 2025".
    static QString rangeText(const DateRange& range);

protected:
    void showErrorState(bool hasError) override;

private:
    QCoro::Task<> openPicker();

    Options options_;
    std::optional<DateRange> range_;
    QPushButton* button_;
};
