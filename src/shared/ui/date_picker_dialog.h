#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDialog>

#include <optional>

class QCalendarWidget;

// Picks one calendar day between two bounds (both included).
class DatePickerDialog : public QDialog {
    Q_OBJECT
public:
    DatePickerDialog(QDate initial, QDate firstDate, QDate lastDate, QWidget* parent = nullptr);

    QDate selectedDate() const;
    QDate firstDate() const;
    QDate lastDate() const;
    // Chooses a day as a click on the calendar does; days outside the bounds are ignored.
    void pick(const QDate& day);

private:
    QCalendarWidget* calendar_;
};

// Opens the picker through the dialog provider; none when the user cancels.
QCoro::Task<std::optional<QDate>> pickDate(QWidget* parent, QDate initial, QDate firstDate, QDate lastDate);
