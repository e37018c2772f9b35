/*
 * Shows the chosen day on a button that opens a calendar dialog, with a second button to clear it.
 * setDate is the one place that changes the day, and it keeps the text and the clear button in
 * step without announcing anything. Its callers do that: user actions call onEdited, while
 * setRawValue emits valueChanged. The picker hands its day back through picked_, which the
 * dialog's accepted signal fills before the waiting coroutine resumes.
 */
#include "shared/ui/form_date_field.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/utilities.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/theme_roles.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

FormDateField::FormDateField(FormState* form, const QString& name, Options options, QWidget* parent)
    : FormField(form, name, parent),
      options_(std::move(options)),
      button_(new QPushButton),
      clear_(new QToolButton) {
    button_->setObjectName(name + QStringLiteral("_input"));
    button_->setFont(themeFont(TextRole::bodyLarge));
    button_->setMinimumHeight(40);
    button_->setCursor(Qt::PointingHandCursor);
    button_->setIcon(appIcon(AppIcon::editCalendar, themeColor(ColorRole::onSurfaceVariant), 20));
    button_->setStyleSheet(FormTextField::inputStyleSheet(QStringLiteral("QPushButton")) +
                           QStringLiteral("QPushButton { text-align: left; }"));
    connect(button_, &QPushButton::clicked, this, [this] { openPicker(); });
    clear_->setObjectName(name + QStringLiteral("_clear"));
    clear_->setIcon(appIcon(AppIcon::close, themeColor(ColorRole::onSurfaceVariant), 18));
    clear_->setToolTip(AppLocalizations::current().commonClear());
    styleIconButton(clear_);
    connect(clear_, &QToolButton::clicked, this, [this] {
        // setDate stays silent, so the edit must be reported after it.
        setDate(std::nullopt);
        onEdited();
    });
    auto* input = new QWidget;
    auto* row = new QHBoxLayout(input);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(button_, 1);
    row->addWidget(clear_);
    setValidator(options_.validator);
    setInput(input, options_.label);
    setFocusProxy(button_);
    // Runs even without an initial day, as it also hides the clear button.
    setDate(options_.initial);
}

void FormDateField::setDate(const std::optional<QDate>& date) {
    // An invalid date counts as no day, so date_ holds either a valid day or nothing.
    date_ = date && date->isValid() ? date : std::nullopt;
    button_->setText(date_ ? longDateFmt.format(*date_) : QString());
    clear_->setVisible(date_.has_value());
}

QVariant FormDateField::rawValue() const {
    return date_ ? QVariant(*date_) : QVariant();
}

void FormDateField::setRawValue(const QVariant& value) {
    // A null value or one that isn't a date converts to an invalid QDate and so empties the field.
    const QDate date = value.toDate();
    setDate(date.isValid() ? std::optional<QDate>(date) : std::nullopt);
    Q_EMIT valueChanged();
}

void FormDateField::focusInput() {
    button_->setFocus(Qt::OtherFocusReason);
}

void FormDateField::showErrorState(bool hasError) {
    // Style sheet rules that test a property aren't evaluated again when it changes; unpolish and
    // polish make Qt apply them anew.
    button_->setProperty("hasError", hasError);
    button_->style()->unpolish(button_);
    button_->style()->polish(button_);
}

// Builds a new dialog for each opening, so it starts from the field's present day and range.
QDialog* FormDateField::buildPicker() {
    auto* dialog = new QDialog(window());
    dialog->setObjectName(name() + QStringLiteral("_picker"));
    useDialogSurface(dialog);
    auto* column = new QVBoxLayout(dialog);
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(name() + QStringLiteral("_calendar"));
    calendar->setDateRange(options_.firstDate, options_.lastDate);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    const QDate today = Clock::instance().now().date();
    // With no day chosen, the calendar starts on today, moved into the allowed range: if the last
    // date is December 31, 2020 and today is later, it starts on that December 31. std::clamp
    // requires firstDate not to be after lastDate.
    calendar->setSelectedDate(date_.value_or(std::clamp(today, options_.firstDate, options_.lastDate)));
    column->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    styleFilledButton(buttons->button(QDialogButtonBox::Ok));
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // A double click or Enter on a day accepts the dialog without the OK button.
    connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    column->addWidget(buttons);
    // The chosen day is taken when the dialog is accepted, before it goes away.
    connect(dialog, &QDialog::accepted, this, [this, calendar] { picked_ = calendar->selectedDate(); });
    return dialog;
}

QCoro::Task<> FormDateField::openPicker() {
    // The field may be destroyed while the dialog is open, for example with its page, so no member
    // may be touched after the co_await until self is checked.
    QPointer<FormDateField> self(this);
    // Forgets the day of an earlier opening, so it can't be taken for this one's.
    picked_ = QDate();
    const int result = co_await DialogProvider::instance().run(buildPicker());
    // The null check comes first because picked_ is a member. A cancelled dialog leaves the date
    // and the form's edit state as they were.
    if (!self || result != QDialog::Accepted || !picked_.isValid()) {
        co_return;
    }
    setDate(picked_);
    onEdited();
}
