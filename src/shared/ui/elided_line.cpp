#include "shared/ui/elided_line.h"

#include "shared/ui/plain_label.h"
#include "shared/ui/readable_text.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

namespace {

const QString kElider = QStringLiteral("label_elider");

// Only text the label draws on one line as typed can be cut with an ellipsis.
bool elidable(const QLabel* label) {
    const QString text = label->text();
    if (label->wordWrap() || !label->pixmap().isNull() || text.contains(QLatin1Char('\n'))) {
        return false;
    }
    switch (label->textFormat()) {
        case Qt::PlainText:
            return true;
        case Qt::AutoText:
            return !Qt::mightBeRichText(text);
        default:
            return false;
    }
}

// Watches one label: draws its text cut to the label's width and keeps the tooltip of a cut text. The label
// keeps its whole text, so whoever reads it reads what was set.
class LabelElider : public QObject {
public:
    LabelElider(QLabel* label, int minimumTextWidth) : QObject(label), label_(label) {
        setObjectName(kElider);
        label->installEventFilter(this);
        // A minimum set by the label's owner stays; otherwise the label gives way down to a few characters.
        if (label->minimumWidth() == 0 && elidable(label)) {
            minimumTextWidth_ = minimumTextWidth;
            followMinimum();
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A font set after the label was made (a bold title) measures its text anew, unless the label's owner
        // has set a minimum of its own since.
        if (watched == label_ && event->type() == QEvent::FontChange && minimumTextWidth_ > 0 &&
            label_->minimumWidth() == followedMinimum_) {
            followMinimum();
        }
        // A new text asks for the room it reads in, as the first did.
        if (watched == label_ && (event->type() == QEvent::Paint || event->type() == QEvent::Resize) &&
            minimumTextWidth_ > 0 && label_->minimumWidth() == followedMinimum_ &&
            label_->text() != followedText_) {
            followMinimum();
        }
        if (watched == label_ && (event->type() == QEvent::Resize || event->type() == QEvent::Paint)) {
            // The text may have changed since the last look: the tooltip follows it on every paint.
            followToolTip();
            if (event->type() == QEvent::Paint && isCut()) {
                paintCut();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // A short text keeps room for all of itself, and any text for what still reads of it: its figures whole,
    // its first word.
    void followMinimum() {
        followedText_ = label_->text();
        const int textWidth = textAdvance(followedText_, label_->font(), label_) + 1;
        const QMargins margins = label_->contentsMargins();
        followedMinimum_ = std::max({1, std::min(minimumTextWidth_, textWidth),
                                     readableWidth(followedText_, label_->font()) + margins.left() +
                                         margins.right() + 2 * label_->margin()});
        label_->setMinimumWidth(followedMinimum_);
    }

    QRect textArea() const {
        const int margin = label_->margin();
        return label_->contentsRect().adjusted(margin, margin, -margin, -margin);
    }

    bool isCut() const {
        return elidable(label_) && textAdvance(label_->text(), label_->font(), label_) > textArea().width();
    }

    void followToolTip() {
        if (!label_->toolTip().isEmpty() && label_->toolTip() != shownToolTip_) {
            return;
        }
        shownToolTip_ = isCut() ? plainToolTip(label_->text()) : QString();
        if (label_->toolTip() != shownToolTip_) {
            label_->setToolTip(shownToolTip_);
        }
    }

    void paintCut() {
        QPainter painter(label_);
        QStyleOption option;
        option.initFrom(label_);
        // The label's own background (a style sheet's), under the text as the label would draw it.
        label_->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, label_);
        const QRect area = textArea();
        const QString shown = label_->fontMetrics().elidedText(label_->text(), Qt::ElideRight, area.width());
        const int flags =
            int(QStyle::visualAlignment(label_->layoutDirection(), label_->alignment())) | Qt::TextSingleLine;
        label_->style()->drawItemText(&painter, area, flags, label_->palette(), label_->isEnabled(), shown,
                                      label_->foregroundRole());
    }

    QLabel* label_;
    QString shownToolTip_;
    int minimumTextWidth_ = 0;
    int followedMinimum_ = 0;
    QString followedText_;
};

}  // namespace

void elideLabel(QLabel* label, int minimumTextWidth) {
    if (!label || label->findChild<QObject*>(kElider, Qt::FindDirectChildrenOnly)) {
        return;
    }
    new LabelElider(label, minimumTextWidth);
}

void elideLabelsIn(QWidget* widget) {
    if (!widget) {
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        elideLabel(label);
    }
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        elideLabel(label);
    }
}

ElidedLine::ElidedLine(const QString& text, int minimumTextWidth, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    elideLabel(this, minimumTextWidth);
}
