#include "session/ui/room_status_badge.h"

#include "session/user_config_inherited_widget.h"
#include "shared/models/room_status.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/elided_line.h"
#include "shared/ui/plain_label.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace {

AppIcon iconFor(const QString& name) {
    if (name == QLatin1String("check_circle_outline")) {
        return AppIcon::checkCircle;
    }
    if (name == QLatin1String("cleaning_services")) {
        return AppIcon::cleaningServices;
    }
    if (name == QLatin1String("person_outline")) {
        return AppIcon::people;
    }
    if (name == QLatin1String("do_not_disturb_on_outlined")) {
        return AppIcon::circleOutline;
    }
    if (name == QLatin1String("construction")) {
        return AppIcon::settings;
    }
    if (name == QLatin1String("block")) {
        return AppIcon::error;
    }
    return AppIcon::infoOutline;
}

}  // namespace

AppIcon roomStatusBadgeIcon(qint64 boardStatus) {
    return iconFor(roomStatusIcon(boardStatus));
}

RoomStatusBadge::RoomStatusBadge(qint64 boardStatus, bool compact, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("room_status_badge"));
    const QColor color = roomStatusColor(boardStatus);
    const QColor ink = roomStatusInk(color);
    QString label;
    if (const auto& config = UserConfigInheritedWidget::of(this).userConfig()) {
        label = roomStatusLabel(config->roomBoardStatus, boardStatus);
    }
    QColor fill = color;
    fill.setAlphaF(0.1);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#room_status_badge { background: %1; border-radius: 4px; }")
                      .arg(fill.name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(compact ? 5 : 6, 3, compact ? 5 : 6, 3);
    row->setSpacing(compact ? 3 : 4);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("room_status_icon"));
    icon->setPixmap(appIconPixmap(roomStatusBadgeIcon(boardStatus), ink, 12));
    row->addWidget(icon);
    // Made inside the badge: shown without a parent, the label would open as a window of its own, taking
    // the keyboard from the window it is meant for.
    text_ = new QLabel(compact ? roomStatusCode(boardStatus) : label.toUpper(), this);
    text_->setObjectName(QStringLiteral("room_status_text"));
    text_->setTextFormat(Qt::PlainText);
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("IBMPlexSansCondensedRegular"),
                      QStringLiteral("IBM Plex Sans Condensed"), QApplication::font().family()});
    font.setPixelSize(10);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    font.setWeight(compact ? QFont::Bold : QFont::DemiBold);
    text_->setFont(font);
    setTextInk(text_, QColor(ink.rgb()));  // opaque, as its style sheet had it
    text_->setVisible(!text_->text().isEmpty());
    // A status reads whole: two share their first word ("Occupied clean", "Occupied dirty"). Squeezed all
    // the same, it ends in an ellipsis, whole in its tooltip, rather than being clipped.
    elideLabel(text_, QWIDGETSIZE_MAX);
    row->addWidget(text_);
    if (compact) {
        // Escaped: the label comes from the property's configuration.
        setToolTip(plainToolTip(label));
    }
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QString RoomStatusBadge::text() const {
    return text_->text();
}
