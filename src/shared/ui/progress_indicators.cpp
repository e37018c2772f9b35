#include "shared/ui/progress_indicators.h"
#include "shared/ui/plain_label.h"

#include "shared/ui/theme_roles.h"

#include <QEvent>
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
    const QRectF circle = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const double start = spin_->currentValue().toDouble();
    // Qt counts angles in sixteenths of a degree, anticlockwise.
    painter.drawArc(circle, qRound(-start * 16), 270 * 16);
}

void BaseProgressIndicator::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    spin_->start();
}

void BaseProgressIndicator::hideEvent(QHideEvent* event) {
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
    raise();
}

void FullScreenTransparentProgress::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 255, 255, 204));
}

bool FullScreenTransparentProgress::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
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
    layout->addWidget(new FullScreenProgress, 1);
}
