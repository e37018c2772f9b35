#include "shared/ui/app_snack_bar.h"
#include "shared/ui/plain_label.h"

#include "core/clock.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/theme_roles.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace {

AppIcon iconOf(MessageType type) {
    switch (type) {
        case MessageType::info:
            return AppIcon::info;
        case MessageType::success:
            return AppIcon::check;
        case MessageType::warning:
            return AppIcon::warning;
        case MessageType::error:
            return AppIcon::error;
    }
    return AppIcon::info;
}

}  // namespace

SnackBar::SnackBar(QWidget* content, MessageType type, std::chrono::seconds displayTime, QWidget* parent)
    : QFrame(parent), type_(type), displayTime_(displayTime) {
    setObjectName(QStringLiteral("snack_bar"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral(
            "#snack_bar { background: %1; border-radius: 4px; } #snack_bar QLabel { color: white; }")
            .arg(cssColor(backgroundColor(type))));
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 3);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(12);
    auto* icon = plainLabel();
    icon->setObjectName(QStringLiteral("snack_bar_icon"));
    icon->setPixmap(appIconPixmap(iconOf(type), Qt::white, 24));
    layout->addWidget(icon, 0, Qt::AlignVCenter);
    content->setParent(this);
    layout->addWidget(content, 1, Qt::AlignVCenter);
}

QColor SnackBar::backgroundColor(MessageType type) {
    switch (type) {
        case MessageType::info:
            return QColor(0x0D47A1);
        case MessageType::success:
            return QColor(0x1B5E20);
        case MessageType::warning:
            return QColor(0xF57F17);
        case MessageType::error:
            return QColor(0xB71C1C);
    }
    return QColor(0x0D47A1);
}

void SnackBar::start() {
    QPointer<SnackBar> self(this);
    timer_ = Clock::instance().startTimer(displayTime_, [self] {
        if (self) {
            self->dismiss();
        }
    });
}

void SnackBar::dismiss() {
    if (closed_) {
        return;
    }
    closed_ = true;
    if (timer_) {
        timer_->cancel();
    }
    hide();
    Q_EMIT closed();
}

void SnackBar::mousePressEvent(QMouseEvent*) {
    dismiss();
}

SnackBar* appSnackBar(const QString& content, MessageType type, std::optional<int> displaySeconds) {
    auto* text = plainLabel(content);
    text->setObjectName(QStringLiteral("snack_bar_text"));
    text->setWordWrap(true);
    text->setFont(themeFont(TextRole::bodyMedium));
    return appSnackBar(text, type, displaySeconds);
}

SnackBar* appSnackBar(QWidget* content, MessageType type, std::optional<int> displaySeconds) {
    const auto time = displaySeconds ? std::chrono::seconds(*displaySeconds) : kDefaultSnackBarTime;
    return new SnackBar(content, type, time);
}
