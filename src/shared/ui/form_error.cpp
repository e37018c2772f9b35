#include "shared/ui/form_error.h"
#include "shared/ui/plain_label.h"

#include "shared/ui/form_state.h"
#include "shared/ui/max_width_layout.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/window_width.h"

#include <QEvent>
#include <QLabel>

FormError::FormError(const QString& text, bool boxed, QWidget* parent)
    : QFrame(parent), label_(plainLabel()) {
    setObjectName(QStringLiteral("form_error"));
    setAttribute(Qt::WA_StyledBackground);
    const ColorRole background = boxed ? ColorRole::errorContainer : ColorRole::error;
    const ColorRole foreground = boxed ? ColorRole::onErrorContainer : ColorRole::onError;
    // Styled by class, not object name: screens rename their error areas for tests and must keep the look.
    setStyleSheet(
        QStringLiteral("FormError { background: %1; border-radius: %2px; } FormError QLabel { color: %3; }")
            .arg(themeColorName(background))
            .arg(boxed ? 4 : 0)
            .arg(themeColorName(foreground)));
    label_->setObjectName(QStringLiteral("form_error_text"));
    label_->setWordWrap(true);
    label_->setTextFormat(Qt::PlainText);
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label_->setFont(themeFont(TextRole::bodyMedium));
    auto* layout = new MaxWidthLayout(boxed ? QWIDGETSIZE_MAX : kMaxContentWidth, this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addWidget(label_);
    setErrorText(text);
}

QString FormError::text() const {
    return label_->text();
}

void FormError::setErrorText(const QString& text) {
    label_->setText(text);
    // An error area not placed yet must not show as a window of its own; it follows its text once placed.
    if (parentWidget() || text.isEmpty()) {
        setVisible(!text.isEmpty());
    }
}

bool FormError::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange && parentWidget()) {
        setVisible(!text().isEmpty());
    }
    return QFrame::event(event);
}

void FormError::bindTo(FormState* form) {
    setErrorText(form->error());
    connect(form, &FormState::errorChanged, this, &FormError::setErrorText);
}
