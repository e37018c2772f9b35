#include "session/ui/reservation_mini_view.h"

#include "app_localizations.h"
#include "core/utilities.h"
#include "shared/models/booking_values.h"
#include "session/ui/ota_widgets.h"
#include "session/ui/reservation_icons.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/arrowed_text.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QString css(QRgb color) {
    return QColor::fromRgba(color).name(QColor::HexArgb);
}

}  // namespace

BookingStatusLabel::BookingStatusLabel(const BookingStatusAndColor& status, DisplaySize size, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("booking_status_label"));
    auto* row = new QHBoxLayout(this);
    const bool small = size == DisplaySize::small;
    row->setContentsMargins(small ? 6 : 8, small ? 1 : 3, small ? 6 : 8, small ? 1 : 3);
    QLabel* text = plainLabel(status.label);
    QFont font = text->font();
    font.setPixelSize(small ? 10 : 12);
    font.setWeight(QFont::DemiBold);
    text->setFont(font);
    text->setStyleSheet(
        QStringLiteral("color: %1; background: transparent; border: none;").arg(css(status.foreground)));
    row->addWidget(text);
    setStyleSheet(QStringLiteral("#booking_status_label { background: %1; border-radius: 4px; border: %2; }")
                      .arg(css(status.background), status.border
                                                       ? QStringLiteral("1px solid ") + css(*status.border)
                                                       : QStringLiteral("none")));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

RoomReservationStatusLabel::RoomReservationStatusLabel(const RoomReservationRead& booking, DisplaySize size,
                                                       QWidget* parent)
    : BookingStatusLabel(statusAndColor(booking, &AppLocalizations::current()), size, parent) {}

ReservationMiniView::ReservationMiniView(DisplaySize size, const RoomReservationRead& booking,
                                         QWidget* trailing, QWidget* parent)
    : QFrame(parent), ota_(booking.folio.ota), flagSize_(size == DisplaySize::small ? 10 : 14) {
    setObjectName(QStringLiteral("reservation_mini_view_%1").arg(booking.id));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid %2; border-radius: 8px; }")
                      .arg(objectName(), cssColor(themeColor(ColorRole::outlineVariant))));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    QLabel* guest = plainLabel(booking.guest.party.toString());
    guest->setFont(themeFont(size == DisplaySize::small ? TextRole::titleSmall : TextRole::titleMedium));
    top->addWidget(guest, 1);
    top->addWidget(new RoomReservationStatusLabel(booking, DisplaySize::small));
    if (trailing) {
        top->addWidget(trailing);
    }
    column->addLayout(top);
    QString room;
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    for (const RoomType& type : session.roomTypes()) {
        if (type.id == booking.roomType) {
            room = type.name;
        }
    }
    if (booking.room) {
        for (const Room& candidate : session.rooms()) {
            if (candidate.id == *booking.room) {
                room = candidate.name + QStringLiteral(" · ") + room;
            }
        }
    }
    QLabel* roomLine = plainLabel(room);
    roomLine->setStyleSheet(QStringLiteral("color: #5B6679;"));
    column->addWidget(roomLine);
    const auto [start, end] = bookedDates(booking);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new ArrowedText(start, end), 1);
    dates->addWidget(plainLabel(stayDuration(booking, &AppLocalizations::current())));
    if (trailing) {
        // The trailing view takes the guest line's end: the guest counts join the dates, in grey.
        dates->addSpacing(12);
        dates->addWidget(new RoomReservationIcons(booking, true, QColor::fromRgb(0x7B8597)));
    }
    column->addLayout(dates);
}

void ReservationMiniView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT tapped();
    }
}

void ReservationMiniView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT tapped();
        return;
    }
    QFrame::keyPressEvent(event);
}

void ReservationMiniView::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (ota_.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() - flagSize_ - 1, 1);
    CornerTrianglePainter(getOtaColor(ota_, 1.0)).paint(painter, QSizeF(flagSize_, flagSize_));
}
