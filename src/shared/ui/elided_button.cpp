/*
 * A push button that shortens its text to the room it has. fullText_ keeps what the owner set,
 * while the inherited text holds only what is shown, so size hints measure fullText_ and a cut
 * button can grow back. Changes of text, tooltip, size, font or style end in updateShown(), which
 * would also replace a text set directly with setText().
 */
#include "shared/ui/elided_button.h"

#include "shared/ui/mnemonic_text.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/readable_text.h"

#include <QEvent>
#include <QStyle>
#include <QStyleOptionButton>

ElidedButton::ElidedButton(const QString& text, QWidget* parent) : QPushButton(parent) {
    // Unlike a push button's, its width gives way to its row, down to a few characters.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFullText(text);
}

void ElidedButton::setFullText(const QString& text) {
    fullText_ = text;
    // The layout must ask for the size again even when the shown, cut text stays the same and
    // setText() is skipped.
    updateGeometry();
    updateShown();
}

void ElidedButton::setOwnToolTip(const QString& toolTip) {
    ownToolTip_ = toolTip;
    updateShown();
}

// Fills the style option by hand because the button's own text may be the cut one. The 4 pixels
// between icon and text must match those in textRoom().
QSize ElidedButton::hintFor(const QString& text) const {
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text;
    option.icon = icon();
    option.iconSize = iconSize();
    if (isFlat()) {
        option.features |= QStyleOptionButton::Flat;
    }
    const QFontMetrics metrics = fontMetrics();
    int width = textAdvance(text, font(), this);
    int height = metrics.height();
    if (!icon().isNull()) {
        width += iconSize().width() + 4;
        height = std::max(height, iconSize().height());
    }
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, QSize(width, height), this);
}

QSize ElidedButton::sizeHint() const {
    return hintFor(fullText_);
}

// For a text such as "OK" the sample with its ellipsis is wider than the text itself, so the bound
// keeps the minimum from exceeding the full hint.
QSize ElidedButton::minimumSizeHint() const {
    // Room for a few characters and the ellipsis.
    return hintFor(fullText_.left(3) + QChar(0x2026)).boundedTo(sizeHint());
}

int ElidedButton::textRoom() const {
    QStyleOptionButton option;
    option.initFrom(this);
    option.icon = icon();
    option.iconSize = iconSize();
    int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    if (!icon().isNull()) {
        room -= iconSize().width() + 4;
    }
    return room;
}

void ElidedButton::updateShown() {
    const bool cut = textAdvance(fullText_, font(), this) > textRoom();
    const QString shown = cut ? fontMetrics().elidedText(fullText_, Qt::ElideRight, textRoom()) : fullText_;
    // This also runs during a resize, and setText() can ask for a new layout, so an unchanged text
    // is left alone.
    if (text() != escapeMnemonic(shown)) {
        setText(escapeMnemonic(shown));
    }
    // The owner's tooltip wins; otherwise a cut text supplies one, and it is cleared once the text
    // fits again.
    const QString tip = !ownToolTip_.isEmpty() ? ownToolTip_ : cut ? plainToolTip(fullText_) : QString();
    if (toolTip() != tip) {
        setToolTip(tip);
    }
}

void ElidedButton::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    updateShown();
}

void ElidedButton::changeEvent(QEvent* event) {
    QPushButton::changeEvent(event);
    // Either change can alter the text's width or the room for it without any resize.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateShown();
    }
}
