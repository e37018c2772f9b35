/*
 * Collects a room type, a row, a date range and a price, and turns them into one
 * PriceOverrideChange. The choices live in roomType_, row_ and range_, while the price stays in
 * its text field until needed. refresh() enables the buttons to match, and Save or Reset builds
 * the change through change() and stores it in result_ before accepting. The dialog writes no
 * price itself.
 */
#include "features/pricing/ui/set_for_dates_dialog.h"

#include "app_localizations.h"
#include "features/pricing/price_calendar_rules.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/theme_roles.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

SetForDatesDialog::SetForDatesDialog(QList<PriceCalendarRoomType> roomTypes, QDate today, QWidget* parent)
    : QDialog(parent), roomTypes_(std::move(roomTypes)), today_(today) {
    setObjectName(QStringLiteral("price_calendar_set_for_dates_dialog"));
    useDialogSurface(this);
    const AppLocalizations& l10n = AppLocalizations::current();
    setWindowTitle(l10n.settingsPriceCalendarSetForDates());
    auto* column = new QVBoxLayout(this);
    column->setSpacing(12);
    auto* title = new QLabel(l10n.settingsPriceCalendarSetForDates());
    title->setFont(themeFont(TextRole::titleLarge));
    column->addWidget(title);

    column->addWidget(new QLabel(l10n.settingsPriceCalendarRoomType()));
    typeBox_ = new QComboBox;
    typeBox_->setObjectName(QStringLiteral("set_for_dates_room_type"));
    // The box is filled before its signal is connected: adding the first item already changes the
    // current index, and chooseRoomType() would then run before rowBox_ and the buttons exist.
    for (const PriceCalendarRoomType& type : roomTypes_) {
        typeBox_->addItem(type.name);
    }
    column->addWidget(typeBox_);
    column->addWidget(new QLabel(l10n.settingsPriceCalendarRow()));
    rowBox_ = new QComboBox;
    rowBox_->setObjectName(QStringLiteral("set_for_dates_row"));
    column->addWidget(rowBox_);
    datesButton_ =
        new QPushButton(appIcon(AppIcon::dateRange, themeColor(ColorRole::primary), 18), QString());
    datesButton_->setObjectName(QStringLiteral("set_for_dates_dates"));
    column->addWidget(datesButton_);
    price_ = new QLineEdit;
    price_->setObjectName(QStringLiteral("set_for_dates_price"));
    price_->setPlaceholderText(l10n.commonPrice());
    column->addWidget(new QLabel(l10n.commonPrice()));
    column->addWidget(price_);

    auto* buttons = new QDialogButtonBox;
    reset_ = buttons->addButton(l10n.settingsPriceCalendarResetToRule(), QDialogButtonBox::ResetRole);
    QPushButton* cancel = buttons->addButton(l10n.commonCancel(), QDialogButtonBox::RejectRole);
    save_ = buttons->addButton(l10n.commonSave(), QDialogButtonBox::AcceptRole);
    save_->setDefault(true);
    column->addWidget(buttons);
    setMinimumWidth(400);

    connect(typeBox_, &QComboBox::currentIndexChanged, this, [this](int index) { chooseRoomType(index); });
    connect(rowBox_, &QComboBox::activated, this, [this](int index) { chooseRow(index); });
    connect(datesButton_, &QPushButton::clicked, this, [this] { auto picking = pickRange(); });
    connect(price_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A change without a price stands for going back to the rule, so whatever is typed in the
    // price field is ignored. As with Save, the dialog accepts only with a result, so it stays
    // open when no change can be built.
    connect(reset_, &QPushButton::clicked, this, [this] {
        result_ = change(std::nullopt);
        if (result_) {
            accept();
        }
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        const std::optional<Money> price = price_calendar::readPrice(price_->text());
        result_ = price ? change(price) : std::nullopt;
        if (result_) {
            accept();
        }
    });
    fillRows();
    refresh();
}

// A combo box reports -1 when nothing is selected, which the range check drops. Called from code,
// setCurrentIndex() fires the signal and enters this method once more; the indexes are equal by
// then, so it stops there. The row returns to 0 because rows belong to a type.
void SetForDatesDialog::chooseRoomType(int index) {
    if (index < 0 || index >= roomTypes_.size()) {
        return;
    }
    roomType_ = index;
    if (typeBox_->currentIndex() != index) {
        typeBox_->setCurrentIndex(index);
    }
    row_ = 0;
    fillRows();
    refresh();
}

// Listens to activated, which fires only on a user's choice, so setCurrentIndex() here does not
// call back. The index is not checked; change() clamps it.
void SetForDatesDialog::chooseRow(int index) {
    row_ = index;
    if (rowBox_->currentIndex() != index) {
        rowBox_->setCurrentIndex(index);
    }
}

void SetForDatesDialog::fillRows() {
    const QSignalBlocker blocker(rowBox_);
    rowBox_->clear();
    if (roomType_ >= roomTypes_.size()) {
        return;
    }
    for (const PriceCalendarRow& row : roomTypes_.at(roomType_).rows) {
        rowBox_->addItem(row.isBaseRow() ? AppLocalizations::current().settingsPriceCalendarBaseRow(row.name)
                                         : row.name);
    }
    rowBox_->setCurrentIndex(0);
}

void SetForDatesDialog::setRange(std::optional<DateRange> range) {
    range_ = range;
    refresh();
}

void SetForDatesDialog::refresh() {
    // The locale is fixed to US English, whatever the language of the labels, and the year is left
    // out: "Fri, Mar 1 – Tue, Mar 5".
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QString format = QStringLiteral("ddd, MMM d");
    datesButton_->setText(range_ ? english.toString(range_->start, format) + QStringLiteral(" – ") +
                                       english.toString(range_->end, format)
                                 : AppLocalizations::current().settingsPriceCalendarPickDates());
    // Reset needs only dates; Save also needs a price that can be read.
    reset_->setEnabled(range_.has_value());
    save_->setEnabled(range_.has_value() && price_calendar::readPrice(price_->text()).has_value());
}

std::optional<PriceOverrideChange> SetForDatesDialog::change(std::optional<Money> price) const {
    // The check for empty rows also protects the clamp below, whose upper bound would be -1, under
    // its lower bound of 0.
    if (!range_ || roomType_ >= roomTypes_.size() || roomTypes_.at(roomType_).rows.isEmpty()) {
        return std::nullopt;
    }
    const PriceCalendarRoomType& type = roomTypes_.at(roomType_);
    PriceOverrideChange change;
    change.roomTypeId = type.roomTypeId;
    // Row 7 of a type with three rows becomes index 2.
    change.ratePlanId = type.rows.at(std::clamp<qsizetype>(row_, 0, type.rows.size() - 1)).ratePlanId;
    change.dateFrom = range_->start;
    change.dateTo = range_->end;
    change.price = price;
    return change;
}

QCoro::Task<> SetForDatesDialog::pickRange() {
    // The dialog may be closed while the picker is open, so self is checked after the wait. A
    // cancelled pick leaves the earlier range in place.
    QPointer<SetForDatesDialog> self(this);
    const DateRangePickerDialog::Options options{
        .firstDate = today_, .lastDate = today_.addDays(price_calendar::kPickerDays), .initial = range_};
    auto picking = pickDateRange(this, options);
    const std::optional<DateRange> picked = co_await picking;
    if (self && picked) {
        setRange(picked);
    }
}
