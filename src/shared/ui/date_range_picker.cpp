/*
 * Lets the user choose a span of days on one calendar and returns it from a coroutine. Calendar
 * signals and direct callers both go through pick(), which moves start_ and end_ from no day to a
 * first day to a full range. showRange() then redraws the day colours, the summary and the state
 * of the Save button from those two fields. pickDateRange() opens the dialog through
 * DialogProvider and reads range() after it is accepted.
 */
#include "shared/ui/date_range_picker.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "core/utilities.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/theme_roles.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextCharFormat>
#include <QVBoxLayout>

DateRangePickerDialog::DateRangePickerDialog(Options options, QWidget* parent)
    : QDialog(parent), calendar_(new QCalendarWidget), summary_(plainLabel()), accept_(new QPushButton) {
    setObjectName(QStringLiteral("date_range_picker"));
    setWindowTitle(options.helpText);
    const AppLocalizations& l10n = AppLocalizations::of(this);

    auto* help = plainLabel(options.helpText);
    help->setFont(themeFont(TextRole::labelLarge));
    help->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    summary_->setObjectName(QStringLiteral("date_range_picker_summary"));
    summary_->setFont(themeFont(TextRole::headlineSmall));

    calendar_->setObjectName(QStringLiteral("date_range_picker_calendar"));
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setGridVisible(false);
    // An invalid bound leaves the calendar's own limit in place, and pick() reads the limits back
    // from the calendar.
    if (options.firstDate.isValid()) {
        calendar_->setMinimumDate(options.firstDate);
    }
    if (options.lastDate.isValid()) {
        calendar_->setMaximumDate(options.lastDate);
    }
    // activated covers Return and Enter, so days can be chosen without the mouse.
    connect(calendar_, &QCalendarWidget::clicked, this, &DateRangePickerDialog::pick);
    connect(calendar_, &QCalendarWidget::activated, this, &DateRangePickerDialog::pick);

    auto* cancel = new QPushButton(l10n.commonCancel());
    cancel->setObjectName(QStringLiteral("date_range_picker_cancel"));
    styleTextButton(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    accept_->setText(l10n.commonSave());
    accept_->setObjectName(QStringLiteral("date_range_picker_save"));
    styleFilledButton(accept_);
    connect(accept_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(accept_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(12);
    layout->addWidget(help);
    layout->addWidget(summary_);
    layout->addWidget(calendar_);
    layout->addLayout(buttons);

    if (options.initial) {
        start_ = options.initial->start;
        end_ = options.initial->end;
        calendar_->setSelectedDate(start_);
    }
    // Needed without an initial range too: it puts the dashes in the summary and disables Save.
    showRange();
}

std::optional<DateRange> DateRangePickerDialog::range() const {
    if (!start_.isValid() || !end_.isValid()) {
        return std::nullopt;
    }
    return DateRange{start_, end_};
}

void DateRangePickerDialog::pick(const QDate& day) {
    if (!day.isValid() || day < calendar_->minimumDate() || day > calendar_->maximumDate()) {
        return;
    }
    // With 10 chosen, 14 completes 10 to 14, and a later 12 starts over with 12 alone. If 8
    // follows 10 instead, 8 becomes the first day. Choosing 10 twice gives a one-day range,
    // because only an earlier day restarts.
    if (!start_.isValid() || end_.isValid() || day < start_) {
        start_ = day;
        end_ = QDate();
    } else {
        end_ = day;
    }
    showRange();
}

void DateRangePickerDialog::showRange() {
    // A null date clears the format of every day; without this, days of the previous range would
    // stay coloured.
    calendar_->setDateTextFormat(QDate(), QTextCharFormat());
    if (start_.isValid()) {
        QTextCharFormat inside;
        inside.setBackground(themeColor(ColorRole::primaryContainer));
        inside.setForeground(themeColor(ColorRole::onPrimaryContainer));
        QTextCharFormat edge;
        edge.setBackground(themeColor(ColorRole::primary));
        edge.setForeground(themeColor(ColorRole::onPrimary));
        // With only the first day chosen the loop runs once and paints it as an edge. A range of
        // 10 to 14 gets two edges and three inside days.
        const QDate last = end_.isValid() ? end_ : start_;
        for (QDate day = start_; day <= last; day = day.addDays(1)) {
            calendar_->setDateTextFormat(day, day == start_ || day == last ? edge : inside);
        }
    }
    const QString from = start_.isValid() ? shortDateFmt.format(start_) : QStringLiteral("–");
    const QString to = end_.isValid() ? shortDateFmt.format(end_) : QStringLiteral("–");
    summary_->setText(from + QStringLiteral(" → ") + to);
    accept_->setEnabled(range().has_value());
}

QCoro::Task<std::optional<DateRange>> pickDateRange(QWidget* parent, DateRangePickerDialog::Options options) {
    // The dialog can be destroyed with its parent during the wait, which turns this pointer null.
    // The real provider deletes a finished dialog only through deleteLater(), so its range can
    // still be read after the wait.
    QPointer<DateRangePickerDialog> dialog = new DateRangePickerDialog(std::move(options), parent);
    const int result = co_await DialogProvider::instance().run(dialog);
    if (result != QDialog::Accepted || !dialog) {
        co_return std::nullopt;
    }
    co_return dialog->range();
}
