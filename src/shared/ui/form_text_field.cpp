/*
 * Wraps a line edit as a form field, with an optional suffix label laid over the end of the input.
 * The text lives in the line edit, which rawValue reads and setRawValue writes. Typing runs
 * onEdited, while Enter goes to the form state as a submit request. The suffix is placed by hand
 * rather than by a layout, so placeSuffix runs after each suffix change and each resize of the
 * input.
 */
#include "shared/ui/form_text_field.h"

#include "shared/ui/form_state.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

FormTextField::FormTextField(FormState* form, const QString& name, Options options, QWidget* parent)
    : FormField(form, name, parent), edit_(new QLineEdit) {
    edit_->setObjectName(name + QStringLiteral("_input"));
    edit_->setText(options.initialText);
    edit_->setPlaceholderText(options.placeholder);
    edit_->setFont(themeFont(TextRole::bodyLarge));
    edit_->setStyleSheet(inputStyleSheet(QStringLiteral("QLineEdit")));
    edit_->setMinimumHeight(40);
    if (options.password) {
        edit_->setEchoMode(QLineEdit::Password);
    }
    if (!options.prefixIcon.isNull()) {
        edit_->addAction(options.prefixIcon, QLineEdit::LeadingPosition);
    }
    setValidator(std::move(options.validator));
    setValueConverter(std::move(options.converter));
    setInput(edit_, options.label);
    setFocusProxy(edit_);
    // textEdited fires for the user's edits but not for setText, which is why setRawValue emits
    // valueChanged itself.
    connect(edit_, &QLineEdit::textEdited, this, &FormTextField::onEdited);
    connect(edit_, &QLineEdit::returnPressed, this, [this] {
        if (this->form()) {
            this->form()->requestSubmit();
        }
    });
}

QString FormTextField::text() const {
    return edit_->text();
}

void FormTextField::setSuffix(const QString& suffix) {
    // The label is created at the first non-empty suffix. After that it is kept and merely hidden
    // when the suffix is empty, so the event filter is installed once.
    if (!suffix_) {
        if (suffix.isEmpty()) {
            return;
        }
        suffix_ = plainLabel(QString(), edit_);
        suffix_->setObjectName(name() + QStringLiteral("_suffix"));
        suffix_->setFont(themeFont(TextRole::bodyLarge));
        suffix_->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
        // The label covers part of the input, so clicks on it must pass through to the line edit.
        suffix_->setAttribute(Qt::WA_TransparentForMouseEvents);
        edit_->installEventFilter(this);
    }
    suffix_->setText(suffix);
    suffix_->setVisible(!suffix.isEmpty());
    placeSuffix();
}

QString FormTextField::suffix() const {
    return suffix_ ? suffix_->text() : QString();
}

bool FormTextField::eventFilter(QObject* watched, QEvent* event) {
    // The input already has its new size when this event arrives, so placeSuffix can measure it.
    // The event is passed on, not consumed.
    if (watched == edit_ && event->type() == QEvent::Resize) {
        placeSuffix();
    }
    return FormField::eventFilter(watched, event);
}

// The typed text ends before the suffix, which sits inside the input's right padding.
void FormTextField::placeSuffix() {
    const bool shown = suffix_ && !suffix_->text().isEmpty();
    const int width = shown ? suffix_->sizeHint().width() : 0;
    // With a suffix 30 wide and 20 high in an input of 200 by 40, the right margin is 36 and the
    // label goes to x = 200 - 12 - 30 = 158, y = 10. Without a suffix the margin returns to 0.
    edit_->setTextMargins(0, 0, shown ? width + 6 : 0, 0);
    if (shown) {
        const int height = suffix_->sizeHint().height();
        suffix_->setGeometry(edit_->width() - 12 - width, (edit_->height() - height) / 2, width, height);
    }
}

QVariant FormTextField::rawValue() const {
    return edit_->text();
}

void FormTextField::setRawValue(const QVariant& value) {
    edit_->setText(value.toString());
    Q_EMIT valueChanged();
}

void FormTextField::focusInput() {
    edit_->setFocus(Qt::OtherFocusReason);
    edit_->selectAll();
}

void FormTextField::showErrorState(bool hasError) {
    edit_->setProperty("hasError", hasError);
    // Style sheet rules that select on a property are not matched again when it changes, so the
    // style is reapplied to show or clear the error border.
    edit_->style()->unpolish(edit_);
    edit_->style()->polish(edit_);
}

QString FormTextField::inputStyleSheet(const QString& selector) {
    // On focus the border grows from 1 to 2 pixels and the padding shrinks by 1 (6 + 1 = 5 + 2, 10
    // + 1 = 9 + 2), so the text does not shift.
    return QStringLiteral(
               "%1 { background: %2; color: %3; border: 1px solid %4; border-radius: 4px;"
               " padding: 6px 10px; selection-background-color: %5; }"
               "%1:hover { border-color: %3; }"
               "%1:focus { border: 2px solid %5; padding: 5px 9px; }"
               "%1[hasError=\"true\"] { border: 1px solid %6; }"
               "%1[hasError=\"true\"]:focus { border: 2px solid %6; padding: 5px 9px; }"
               "%1:disabled { color: %7; border-color: %7; }")
        .arg(selector, themeColorName(ColorRole::surfaceContainerLowest),
             themeColorName(ColorRole::onSurface), themeColorName(ColorRole::outline),
             themeColorName(ColorRole::primary), themeColorName(ColorRole::error),
             themeColorName(ColorRole::outlineVariant));
}
