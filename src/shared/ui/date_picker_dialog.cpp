/*
 * Lets the user choose a day within a range and returns it, or nothing when the choice is
 * cancelled. The calendar widget holds all the state: the selected day and both bounds are read
 * back from it and not stored again. pickDate runs the dialog through the dialog provider and
 * reads the selection once it has been accepted.
 */
#include "shared/ui/date_picker_dialog.h"

#include "app_localizations.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

DatePickerDialog::DatePickerDialog(QDate initial, QDate firstDate, QDate lastDate, QWidget* parent)
    : QDialog(parent), calendar_(new QCalendarWidget) {
    setObjectName(QStringLiteral("date_picker"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    calendar_->setObjectName(QStringLiteral("date_picker_calendar"));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setGridVisible(false);
    // The range is set before the initial day, because the calendar keeps its selection within
    // these bounds.
    calendar_->setDateRange(firstDate, lastDate);
    calendar_->setSelectedDate(initial);
    // A double click or Return on a day picks it at once.
    connect(calendar_, &QCalendarWidget::activated, this, [this](const QDate& day) {
        // The day is selected before accepting, since whoever awaits the dialog reads selectedDate
        // afterwards.
        pick(day);
        accept();
    });

    auto* cancel = new QPushButton(l10n.commonCancel());
    cancel->setObjectName(QStringLiteral("date_picker_cancel"));
    styleTextButton(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* ok = new QPushButton(l10n.commonConfirm());
    ok->setObjectName(QStringLiteral("date_picker_ok"));
    // Enter confirms the current selection when the key is not taken by the calendar itself.
    ok->setDefault(true);
    styleFilledButton(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(calendar_);
    layout->addLayout(buttons);
}

QDate DatePickerDialog::selectedDate() const {
    return calendar_->selectedDate();
}

QDate DatePickerDialog::firstDate() const {
    return calendar_->minimumDate();
}

QDate DatePickerDialog::lastDate() const {
    return calendar_->maximumDate();
}

// Both bounds are included: with a range of 1 to 31 March, 31 March is selected, while 1 April or
// an invalid date leaves the earlier selection in place.
void DatePickerDialog::pick(const QDate& day) {
    if (day.isValid() && day >= firstDate() && day <= lastDate()) {
        calendar_->setSelectedDate(day);
    }
}

QCoro::Task<std::optional<QDate>> pickDate(QWidget* parent, QDate initial, QDate firstDate, QDate lastDate) {
    // A guarded pointer, because the dialog may be destroyed while the coroutine is suspended, for
    // example along with its parent.
    QPointer<DatePickerDialog> dialog = new DatePickerDialog(initial, firstDate, lastDate, parent);
    const int result = co_await DialogProvider::instance().run(dialog);
    // The pointer is tested again after the wait; a dialog that is gone gives no date, even if it
    // was accepted.
    if (result != QDialog::Accepted || !dialog) {
        co_return std::nullopt;
    }
    co_return dialog->selectedDate();
}
