/*
 * Shows a range of days on a button that opens the date-range picker and stores what the picker
 * returns. setRange updates the range and the button text together but announces nothing; the
 * picker path then calls onEdited, and setRawValue emits valueChanged. To the form, the value is a
 * two-element list, so reading and setting must keep the same order: first day, then last day.
 */
#include "shared/ui/form_date_range_field.h"
#include "shared/ui/plain_label.h"

#include "core/utilities.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/theme_roles.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

FormDateRangeField::FormDateRangeField(FormState* form, const QString& name, Options options, QWidget* parent)
    : FormField(form, name, parent), options_(std::move(options)), button_(new QPushButton) {
    button_->setObjectName(name + QStringLiteral("_input"));
    button_->setFont(themeFont(TextRole::bodyLarge));
    button_->setMinimumHeight(40);
    button_->setCursor(Qt::PointingHandCursor);
    button_->setIcon(appIcon(AppIcon::editCalendar, themeColor(ColorRole::onSurfaceVariant), 20));
    button_->setStyleSheet(FormTextField::inputStyleSheet(QStringLiteral("QPushButton")) +
                           QStringLiteral("QPushButton { text-align: left; }"));
    connect(button_, &QPushButton::clicked, this, [this] { auto opening = openPicker(); });

    auto* input = new QWidget;
    auto* column = new QVBoxLayout(input);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(button_);
    // Without a hint no label is made, so the field keeps no empty line under the button.
    if (!options_.hint.isEmpty()) {
        auto* hint = plainLabel(options_.hint);
        hint->setObjectName(name + QStringLiteral("_hint"));
        hint->setFont(themeFont(TextRole::bodySmall));
        // The left padding indents the hint relative to the button's edge.
        hint->setStyleSheet(QStringLiteral("color: %1; padding-left: 11px;")
                                .arg(themeColorName(ColorRole::onSurfaceVariant)));
        hint->setWordWrap(true);
        column->addWidget(hint);
    }
    setValidator(options_.validator);
    setInput(input, options_.label);
    setFocusProxy(button_);
    // Set last, and silently, so the initial range doesn't count as an edit.
    setRange(options_.initial);
}

void FormDateRangeField::setRange(const std::optional<DateRange>& range) {
    range_ = range;
    // Without a range the button shows no text.
    button_->setText(range_ ? rangeText(*range_) : QString());
}

QVariant FormDateRangeField::rawValue() const {
    // A null value rather than an empty list, so that a validator can test for a missing range
    // with isNull or isValid.
    if (!range_) {
        return {};
    }
    return QVariantList{range_->start, range_->end};
}

void FormDateRangeField::setRawValue(const QVariant& value) {
    const QVariantList ends = value.toList();
    // Takes exactly two valid dates, the form rawValue gives. A null value, a list of another
    // length or one with an unreadable date empties the field instead of keeping half a range.
    if (ends.size() == 2 && ends[0].toDate().isValid() && ends[1].toDate().isValid()) {
        setRange(DateRange{ends[0].toDate(), ends[1].toDate()});
    } else {
        setRange(std::nullopt);
    }
    // setRange emits no signal, so listeners are told here, also when the value was cleared or is
    // the same as before.
    Q_EMIT valueChanged();
}

void FormDateRangeField::focusInput() {
    button_->setFocus(Qt::OtherFocusReason);
}

QString FormDateRangeField::rangeText(const DateRange& range) {
    return longDateFmt.format(range.start) + QStringLiteral(" – ") + longDateFmt.format(range.end);
}

void FormDateRangeField::showErrorState(bool hasError) {
    // The new property value shows only after the style is applied again, hence unpolish and
    // polish.
    button_->setProperty("hasError", hasError);
    button_->style()->unpolish(button_);
    button_->style()->polish(button_);
}

QCoro::Task<> FormDateRangeField::openPicker() {
    // The picker can outlive the field; the guard tells whether the members may still be used
    // after the wait.
    QPointer<FormDateRangeField> self(this);
    // Named, not a temporary inside the co_await: GCC 12 destroys such a braced argument twice, which
    // released the help text this field keeps.
    const DateRangePickerDialog::Options options{options_.pickerHelpText, options_.firstDate,
                                                 options_.lastDate, range_};
    // The current range goes along in the options. An empty result leaves the field unchanged and
    // reports no edit.
    const std::optional<DateRange> picked = co_await pickDateRange(this, options);
    if (!self || !picked) {
        co_return;
    }
    // The range is stored before onEdited, so whatever reacts to the edit reads the new value.
    setRange(picked);
    onEdited();
}
