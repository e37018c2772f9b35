#pragma once

#include "shared/models/price_calendar_models.h"
#include "shared/ui/date_range_picker.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

// Sets one price, or a return to the rule price, for one price row of one room type over a range of nights.
// It only builds the change; the calendar sends it.
class SetForDatesDialog : public QDialog {
    Q_OBJECT
public:
    SetForDatesDialog(QList<PriceCalendarRoomType> roomTypes, QDate today, QWidget* parent = nullptr);

    // The change the dialog closed with, if any.
    std::optional<PriceOverrideChange> result() const { return result_; }

    void chooseRoomType(int index);
    void chooseRow(int index);
    void setRange(std::optional<DateRange> range);
    QLineEdit* priceEdit() const { return price_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* resetButton() const { return reset_; }
    QComboBox* rowBox() const { return rowBox_; }

private:
    std::optional<PriceOverrideChange> change(std::optional<Money> price) const;
    void fillRows();
    void refresh();
    QCoro::Task<> pickRange();

    QList<PriceCalendarRoomType> roomTypes_;
    QDate today_;
    int roomType_ = 0;
    int row_ = 0;
    std::optional<DateRange> range_;
    std::optional<PriceOverrideChange> result_;
    QComboBox* typeBox_;
    QComboBox* rowBox_;
    QPushButton* datesButton_;
    QLineEdit* price_;
    QPushButton* reset_;
    QPushButton* save_;
};
