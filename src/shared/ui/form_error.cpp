#include "shared/ui/form_error.h"

#include "shared/ui/form_state.h"
#include "shared/ui/theme_roles.h"

#include <QEvent>

FormError::FormError(const QString& text, bool boxed, QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("form_error"));
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFont(themeFont(TextRole::bodyMedium));
    const ColorRole background = boxed ? ColorRole::errorContainer : ColorRole::error;
    const ColorRole foreground = boxed ? ColorRole::onErrorContainer : ColorRole::onError;
    setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: %2; padding: 8px 16px; border-radius: %3px; }")
            .arg(themeColorName(background), themeColorName(foreground))
            .arg(boxed ? 4 : 0));
    setErrorText(text);
}

void FormError::setErrorText(const QString& text) {
    setText(text);
    // An error area not placed yet must not show as a window of its own; it follows its text once placed.
    if (parentWidget() || text.isEmpty()) {
        setVisible(!text.isEmpty());
    }
}

bool FormError::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange && parentWidget()) {
        setVisible(!text().isEmpty());
    }
    return QLabel::event(event);
}

void FormError::bindTo(FormState* form) {
    setErrorText(form->error());
    connect(form, &FormState::errorChanged, this, &FormError::setErrorText);
}
