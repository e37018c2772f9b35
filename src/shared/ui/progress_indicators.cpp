/*
 * Paints a rotating arc and builds the loading views around it: a centred one, a whitening overlay
 * and a titled page. The arc's angle comes from an endless animation that runs between show and
 * hide. The overlay keeps an event filter on its parent to follow its size and, while shown, a
 * second one on the application to catch keys and shortcuts before the covered widgets get them.
 * Showing it stores the covered focus widget and hiding it hands the focus back.
 */
#include "shared/ui/progress_indicators.h"
#include "shared/ui/plain_label.h"

#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

BaseProgressIndicator::BaseProgressIndicator(int size, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent),
      size_(size),
      color_(color.value_or(themeColor(ColorRole::primary))),
      spin_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("progress_indicator"));
    setFixedSize(size, size);
    setAttribute(Qt::WA_TranslucentBackground);
    spin_->setStartValue(0.0);
    spin_->setEndValue(360.0);
    spin_->setDuration(1200);
    // Minus one repeats the turn until stop() is called.
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

QSize BaseProgressIndicator::sizeHint() const {
    return {size_, size_};
}

void BaseProgressIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color_, 1.0);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The inset keeps the pen and its smoothed edge inside the widget: a side of 72 gives a circle
    // 69 across.
    const QRectF circle = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    // Negated when drawn, so that growing values turn the arc clockwise: a quarter through the
    // loop the value is 90 and the arc starts at -1440 sixteenths, at six o'clock. Its length of
    // 270 degrees leaves a quarter of the circle open.
    const double start = spin_->currentValue().toDouble();
    // Qt counts angles in sixteenths of a degree, anticlockwise.
    painter.drawArc(circle, qRound(-start * 16), 270 * 16);
}

void BaseProgressIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    spin_->start();
}

void BaseProgressIndicator::hideEvent(QHideEvent* event) {
    // A hidden indicator needs no ticks; showEvent starts the turn again.
    spin_->stop();
    QWidget::hideEvent(event);
}

FullScreenProgress::FullScreenProgress(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("full_screen_progress"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new BaseProgressIndicator(72), 0, Qt::AlignCenter);
}

FullScreenTransparentProgress::FullScreenTransparentProgress(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("full_screen_transparent_progress"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new BaseProgressIndicator(72), 0, Qt::AlignCenter);
    if (parent) {
        setGeometry(parent->rect());
        parent->installEventFilter(this);
    }
    // Lifts it over the siblings that exist now; one added later would stack above it.
    raise();
}

void FullScreenTransparentProgress::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // An alpha of 204 out of 255 is 80 percent white, so the old content still shows through.
    painter.fillRect(rect(), QColor(255, 255, 255, 204));
}

bool FullScreenTransparentProgress::covers(const QObject* object) const {
    const QWidget* content = parentWidget();
    // Climbs to the nearest widget, since a shortcut is a plain object whose parent is the widget
    // it serves. A null object or an overlay without a parent gives false. isAncestorOf stays
    // within one window, so a dialog opened from the content does not count as covered.
    for (const QObject* at = object; at && content; at = at->parent()) {
        if (at->isWidgetType()) {
            const auto* widget = static_cast<const QWidget*>(at);
            return widget == content || content->isAncestorOf(widget);
        }
    }
    return false;
}

void FullScreenTransparentProgress::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    qApp->installEventFilter(this);
    QWidget* focus = QApplication::focusWidget();
    // With the window inactive the application has no focus widget, but the window remembers which
    // one gets the focus on activation.
    if (!focus) {
        focus = window()->focusWidget();
    }
    // Focus outside the covered content is left where it is, and nothing is stored to restore.
    if (focus && focus != this && covers(focus)) {
        focusBefore_ = focus;
        setFocus(Qt::OtherFocusReason);
    }
}

void FullScreenTransparentProgress::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    qApp->removeEventFilter(this);
    // Gives the focus back only while the overlay still holds it, so a move elsewhere in the
    // meantime is respected. The pointer is null if the reload deleted the widget.
    if (focusBefore_ && window()->focusWidget() == this && focusBefore_->isVisible()) {
        focusBefore_->setFocus(Qt::OtherFocusReason);
    }
    focusBefore_.clear();
}

bool FullScreenTransparentProgress::eventFilter(QObject* watched, QEvent* event) {
    // Comes before the visibility check so that a hidden overlay also keeps its parent's size.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        return QWidget::eventFilter(watched, event);
    }
    if (!isVisible()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            if (!covers(watched)) {
                break;
            }
            // Tab would lead into the covered content; every other key goes past it to what holds it.
            const auto* key = static_cast<const QKeyEvent*>(event);
            // The holder lies outside the content, so when the copy sent to it passes this same
            // filter, covers() is false and it is delivered normally. Without a holder the key is
            // just dropped.
            QWidget* holder = parentWidget()->parentWidget();
            if (holder && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
                QKeyEvent passed(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                                 key->count());
                QCoreApplication::sendEvent(holder, &passed);
            }
            return true;
        }
        case QEvent::Shortcut:
            if (covers(watched)) {
                return true;
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

ScaffoldProgress::ScaffoldProgress(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("scaffold_progress"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = plainLabel(QStringLiteral("Loading..."));
    title->setFont(themeFont(TextRole::titleLarge));
    title->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(title);
    // The stretch gives the indicator all the height the title leaves.
    layout->addWidget(new FullScreenProgress, 1);
}
