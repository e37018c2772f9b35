#pragma once

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDialog>

#include <optional>

class QCalendarWidget;
class QLabel;
class QPushButton;

// A range of calendar days, both ends included.
struct DateRange {
    QDate start;
    QDate end;

    friend bool operator==(const DateRange&, const DateRange&) = default;
};

// Picks a range of days on one calendar: the first click chooses the first day, the second the last day
// (a click before the first day starts again from there). Accepting needs both days.
class DateRangePickerDialog : public QDialog {
    Q_OBJECT
public:
    struct Options {
        QString helpText;
        QDate firstDate;
        QDate lastDate;
        std::optional<DateRange> initial;
    };

    explicit DateRangePickerDialog(Options options, QWidget* parent = nullptr);

    std::optional<DateRange> range() const;
    // Chooses a day as a click on the calendar does.
    void pick(const QDate& day);

private:
    void showRange();

    QCalendarWidget* calendar_;
    QLabel* summary_;
    QPushButton* accept_;
    QDate start_;
    QDate end_;
};

// Opens the picker through the dialog provider; none when the user cancels.
QCoro::Task<std::optional<DateRange>> pickDateRange(QWidget* parent, DateRangePickerDialog::Options options);
