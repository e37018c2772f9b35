/*
 * Wraps a plain text editor as a form field whose height follows its content between two line
 * limits. Each text change, typed or set by code, first refits the height and then runs onEdited.
 */
#include "shared/ui/form_text_area_field.h"

#include "shared/ui/form_text_field.h"
#include "shared/ui/theme_roles.h"

#include <QPlainTextEdit>
#include <QStyle>
#include <QTextBlock>

FormTextAreaField::FormTextAreaField(FormState* form, const QString& name, Options options, QWidget* parent)
    : FormField(form, name, parent),
      edit_(new QPlainTextEdit),
      minLines_(options.minLines),
      maxLines_(qMax(options.minLines, options.maxLines)) {
    edit_->setObjectName(name + QStringLiteral("_input"));
    edit_->setFont(themeFont(TextRole::bodyLarge));
    edit_->setStyleSheet(FormTextField::inputStyleSheet(QStringLiteral("QPlainTextEdit")));
    edit_->setTabChangesFocus(true);
    edit_->setPlainText(options.initialText);
    setValidator(std::move(options.validator));
    setInput(edit_, options.label);
    setFocusProxy(edit_);
    connect(edit_, &QPlainTextEdit::textChanged, this, [this] {
        fitHeight();
        onEdited();
    });
    // The initial text was set before the signal was connected, so the first height has to be set
    // here.
    fitHeight();
}

QVariant FormTextAreaField::rawValue() const {
    return edit_->toPlainText();
}

void FormTextAreaField::setRawValue(const QVariant& value) {
    edit_->setPlainText(value.toString());
    Q_EMIT valueChanged();
}

void FormTextAreaField::focusInput() {
    edit_->setFocus(Qt::OtherFocusReason);
}

void FormTextAreaField::showErrorState(bool hasError) {
    edit_->setProperty("hasError", hasError);
    edit_->style()->unpolish(edit_);
    edit_->style()->polish(edit_);
}

void FormTextAreaField::fitHeight() {
    // With limits 2 and 3, an empty text gets 2 lines and a text of 5 lines gets 3.
    const int lines = qBound(minLines_, edit_->document()->lineCount(), maxLines_);
    const int frame = 2 * (edit_->frameWidth() + static_cast<int>(edit_->document()->documentMargin())) + 14;
    edit_->setFixedHeight(lines * edit_->fontMetrics().lineSpacing() + frame);
}
