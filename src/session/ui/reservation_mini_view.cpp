/*
 * Draws one booking as a card with a title, meal plan and room type, dates, and guest line. The
 * constructor resolves the room, room type, meal plan and agency label from the session and builds
 * the child widgets from them; the card does not follow later changes of the session or the
 * booking. What is not a widget, namely the frame, the stripe and the corner flag, is painted from
 * a few members set in the constructor. A click or an activating key is reported through tapped().
 */
#include "session/ui/reservation_mini_view.h"

#include "app_localizations.h"
#include "core/utilities.h"
#include "session/ota_brand.h"
#include "session/ui/reservation_icons.h"
#include "session/ui/room_status_badge.h"
#include "session/user_config_inherited_widget.h"
#include "shared/models/booking_values.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/arrowed_text.h"
#include "shared/ui/corner_triangle_painter.h"
#include "shared/ui/elided_line.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

constexpr int miniViewRadius = 6;
constexpr QRgb miniViewFrame = 0xFFE4E7EC;
constexpr QRgb miniViewUnassignedFrame = 0xFFE3B65E;
constexpr QRgb miniViewMutedStripe = 0xFFD5D9DF;
constexpr QRgb miniViewSmallInk = 0xFF5B6679;
constexpr QRgb miniViewIconInk = 0xFF7B8597;
constexpr QRgb miniViewDot = 0xFFE0E0E0;

QString css(QRgb color) {
    // Style sheets read eight digits as alpha first, the order of a QRgb: 0xFFE4E7EC becomes
    // "#ffe4e7ec".
    return QColor::fromRgba(color).name(QColor::HexArgb);
}

QFont condensedFace(QFont font) {
    // Qt tries the families in order, so the application's own face is used where the condensed
    // one is not installed under either name.
    font.setFamilies({QStringLiteral("IBMPlexSansCondensedRegular"),
                      QStringLiteral("IBM Plex Sans Condensed"), QApplication::font().family()});
    return font;
}

QLabel* miniViewText(const QString& text, const QFont& font, QRgb color) {
    QLabel* label = plainLabel(text);
    label->setFont(font);
    setTextInk(label, QColor::fromRgba(color));
    return label;
}

// The grey dot between the meal plan and the room type, drawn once.
QPixmap miniViewDotPixmap() {
    // 16 by 16 real pixels at a ratio of 2 make a dot 8 by 8 in layout units, sharp on dense
    // screens. The painter already works in those units, hence the ellipse of 8.
    QPixmap dot(8 * 2, 8 * 2);
    dot.setDevicePixelRatio(2);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(miniViewDot));
    painter.drawEllipse(QRectF(0, 0, 8, 8));
    painter.end();
    return dot;
}

QLabel* miniViewDotLabel() {
    // Built on the first call and then shared by all cards. It must stay inside the function: a
    // pixmap needs the application object, which does not exist yet while globals are initialised.
    static const QPixmap dot = miniViewDotPixmap();
    QLabel* label = plainLabel();
    label->setObjectName(QStringLiteral("mini_view_dot"));
    label->setPixmap(dot);
    return label;
}

// A one-line item of the wrapping dates line: an icon and its text.
QWidget* miniViewStay(const RoomReservationRead& booking, const QFont& font) {
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("mini_view_stay"));
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    QLabel* icon = plainLabel();
    // The same flag that chooses between hours and nights in RoomReservationIcons chooses the icon
    // here, so both views show the same symbol for a stay.
    icon->setPixmap(appIconPixmap(booking.folio.invoiceByHour ? AppIcon::timer : AppIcon::nightsStay,
                                  QColor::fromRgba(miniViewIconInk), 14));
    row->addWidget(icon, 0, Qt::AlignVCenter);
    QLabel* text = miniViewText(stayDuration(booking, &AppLocalizations::current()), font, miniViewSmallInk);
    text->setObjectName(QStringLiteral("mini_view_stay_text"));
    row->addWidget(text, 0, Qt::AlignVCenter);
    return holder;
}

}  // namespace

BookingStatusLabel::BookingStatusLabel(const BookingStatusAndColor& status, DisplaySize size, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("booking_status_label"));
    auto* row = new QHBoxLayout(this);
    const bool small = size == DisplaySize::small;
    row->setContentsMargins(small ? 8 : 16, 4, small ? 8 : 16, 4);
    // At 10 pixels the condensed face's thin strokes blur into the fill below the contrast a label needs: the
    // small pill keeps the theme's face, in a heavier weight.
    QFont font = small ? themeFont(TextRole::bodySmall) : condensedFace(themeFont(TextRole::bodySmall));
    if (small) {
        font.setPixelSize(10);
        font.setWeight(QFont::DemiBold);
    }
    QLabel* text = miniViewText(status.label.toUpper(), font, status.foreground);
    text->setObjectName(QStringLiteral("booking_status_text"));
    row->addWidget(text);
    // The selector keeps the border off the text label inside. A status without a border colour
    // gets "none" written out.
    setStyleSheet(QStringLiteral("#booking_status_label { background: %1; border-radius: %2px; border: %3; }")
                      .arg(css(status.background))
                      .arg(small ? 3 : 16)
                      .arg(status.border ? QStringLiteral("1px solid ") + css(*status.border)
                                         : QStringLiteral("none")));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// The status is worked out once, at construction, in the language current at that moment.
RoomReservationStatusLabel::RoomReservationStatusLabel(const RoomReservationRead& booking, DisplaySize size,
                                                       QWidget* parent)
    : BookingStatusLabel(statusAndColor(booking, &AppLocalizations::current()), size, parent) {}

ReservationMiniView::ReservationMiniView(DisplaySize size, const RoomReservationRead& booking,
                                         QWidget* trailing, QWidget* parent)
    : QFrame(parent),
      unassigned_(!booking.room),
      ota_(booking.folio.ota),
      flagSize_(size == DisplaySize::small ? 10 : 14) {
    setObjectName(QStringLiteral("reservation_mini_view_%1").arg(booking.id));
    setFocusPolicy(Qt::StrongFocus);
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    // Null until the configuration is there: the meal plan then stays empty and the agency's
    // tooltip shows its code.
    const UserConfig* config = session.userConfig() ? &*session.userConfig() : nullptr;

    // The booking's room, else the stand-in of its room type.
    std::optional<RoomType> roomType;
    for (const RoomType& type : session.roomTypes()) {
        if (type.id == booking.roomType) {
            roomType = type;
        }
    }
    std::optional<Room> room;
    for (const Room& candidate : session.rooms()) {
        if (booking.room && candidate.id == *booking.room) {
            room = candidate;
        }
    }
    // Reached when the booking has no room and also when its room is not in the session's list.
    // From here on room holds a value, which the code below relies on when it dereferences it.
    if (!room) {
        room = roomType ? roomType->unassignedRoom() : RoomType().unassignedRoom();
    }
    const QString roomTypeName = roomType ? roomType->name : room->roomType.name;
    // A no-show is treated like a cancellation: muted stripe and the guest's name struck out.
    const bool cancelled =
        booking.statusRoom == BookingStatus::cancelled || booking.statusRoom == BookingStatus::noShow;
    // For an unassigned booking stripe_ stays an invalid colour, which tells paintEvent to draw no
    // stripe.
    if (!unassigned_) {
        stripe_ = cancelled || booking.statusRoom == BookingStatus::invoiced
                      ? QColor::fromRgba(miniViewMutedStripe)
                      : bookingFolioColor(booking.folio.colorCode);
    }
    if (!ota_.isEmpty()) {
        flagToolTip_ = config ? otaLabel(*config, ota_) : ota_;
    }

    auto* column = new QVBoxLayout(this);
    // The stripe is painted under the layout along the left edge, so the left margin has to stay
    // wider than it.
    column->setContentsMargins(18, 12, 16, 12);
    column->setSpacing(6);

    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    QFont titleFont = themeFont(unassigned_ ? TextRole::titleMedium : TextRole::titleLarge);
    titleFont.setBold(true);
    auto* title = new ElidedLine(unassigned_ ? roomTypeName : room->name);
    title->setObjectName(QStringLiteral("mini_view_title"));
    title->setFont(titleFont);
    setTextInk(title, QColor::fromRgba(unassigned_ ? unassignedColor : inkColor));
    title->setToolTip(plainToolTip(room->name));
    // The title alone stretches and is elided when space is short; the badges after it keep their
    // size.
    titleLine->addWidget(title, 1);
    if (booking.boardStatus) {
        titleLine->addWidget(new RoomStatusBadge(*booking.boardStatus, true), 0, Qt::AlignVCenter);
    }
    titleLine->addWidget(new RoomReservationStatusLabel(booking, DisplaySize::small), 0, Qt::AlignVCenter);
    column->addLayout(titleLine);

    const QFont small = themeFont(TextRole::bodySmall);
    auto* planLine = new QHBoxLayout;
    planLine->setSpacing(6);
    QString mealPlan;
    if (config) {
        for (const PyTupleIntStr& plan : config->mealPlans) {
            // A plan that is not in the configuration leaves the text empty.
            if (plan.code == booking.mealPlan) {
                mealPlan = plan.label;
            }
        }
    }
    QLabel* planText = miniViewText(mealPlan, small, miniViewSmallInk);
    planText->setObjectName(QStringLiteral("mini_view_meal_plan"));
    planLine->addWidget(planText);
    planLine->addWidget(miniViewDotLabel(), 0, Qt::AlignVCenter);
    auto* typeText = new ElidedLine(roomTypeName);
    typeText->setObjectName(QStringLiteral("mini_view_room_type"));
    typeText->setFont(small);
    setTextInk(typeText, QColor::fromRgba(miniViewSmallInk));
    planLine->addWidget(typeText, 1);
    column->addLayout(planLine);

    // The dates line wraps rather than cut a date: its parts are never shortened.
    auto* datesHolder = new QWidget;
    datesHolder->setObjectName(QStringLiteral("mini_view_dates_line"));
    auto* datesLine = new FlowLayout(datesHolder, 12, 4);
    datesLine->setContentsMargins(0, 0, 0, 0);
    datesLine->setItemsOnLineMiddle(true);
    const auto [start, end] = bookedDates(booking);
    auto* dates = new ArrowedText(start, end, small, QColor::fromRgba(miniViewSmallInk),
                                  QColor::fromRgba(miniViewSmallInk));
    dates->setObjectName(QStringLiteral("mini_view_dates"));
    datesLine->addWidget(dates);
    datesLine->addWidget(miniViewStay(booking, small));
    // A trailing widget takes the place of the icons on the guest line, so the guest counts move
    // up here. Without one, the full row of icons stands beside the guest's name and nothing is
    // added here.
    if (trailing) {
        datesLine->addWidget(new RoomReservationIcons(booking, true, QColor::fromRgba(miniViewIconInk)));
    }
    column->addWidget(datesHolder);

    auto* guestLine = new QHBoxLayout;
    guestLine->setSpacing(12);
    QFont guestFont = condensedFace(themeFont(TextRole::bodyMedium));
    guestFont.setBold(true);
    guestFont.setStrikeOut(cancelled);
    auto* guest = new ElidedLine(booking.guest.party.name);
    guest->setObjectName(QStringLiteral("mini_view_guest"));
    guest->setFont(guestFont);
    setTextInk(guest, QColor::fromRgba(cancelled ? cancelledGuestColor : inkColor));
    guestLine->addWidget(guest, 1);
    if (trailing) {
        // The layout makes trailing a child of the card, which from then on deletes it.
        guestLine->addWidget(trailing, 0, Qt::AlignVCenter);
    } else {
        guestLine->addWidget(new RoomReservationIcons(booking), 0, Qt::AlignVCenter);
    }
    column->addLayout(guestLine);
}

QColor ReservationMiniView::frameColor() const {
    return QColor::fromRgba(unassigned_ ? miniViewUnassignedFrame : miniViewFrame);
}

QRect ReservationMiniView::flagRect() const {
    if (ota_.isEmpty()) {
        // An empty rectangle contains no point, so event() never shows the flag's tooltip for a
        // booking without an agency.
        return {};
    }
    const int side = static_cast<int>(flagSize_);
    // One pixel in from the top and right edges: on a card 200 wide with a small flag x is 200 -
    // 10 - 1 = 189. The tooltip area and the painting both use this rectangle and so stay in step.
    return {width() - side - 1, 1, side, side};
}

bool ReservationMiniView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The flag is painted and no widget of its own, so its tooltip is matched by position.
        // Passing the rectangle makes the tooltip go away once the mouse leaves the flag.
        if (flagRect().contains(help->pos())) {
            QToolTip::showText(help->globalPos(), plainToolTip(flagToolTip_), this, flagRect());
            return true;
        }
    }
    return QFrame::event(event);
}

void ReservationMiniView::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the card does not count, so a press can be called off by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT tapped();
    }
}

void ReservationMiniView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT tapped();
        return;
    }
    // Other keys go on to the base class, so that parents can still handle them.
    QFrame::keyPressEvent(event);
}

void ReservationMiniView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double pen = frameWidth();
    // A pen is centred on its path. Moving the path in by half its width keeps the whole stroke
    // inside the widget: a pen of 2 moves it by 1.
    const QRectF card = QRectF(rect()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    QPainterPath shape;
    shape.addRoundedRect(card, miniViewRadius, miniViewRadius);
    painter.fillPath(shape, Qt::white);
    if (stripe_.isValid()) {
        painter.save();
        // The clip gives the stripe the card's rounded corners. restore() lifts it again, or the
        // outer half of the frame drawn next would be cut off.
        painter.setClipPath(shape);
        painter.fillRect(QRectF(card.left(), card.top(), stripeWidth, card.height()), stripe_);
        painter.restore();
    }
    QColor frame = frameColor();
    // Focus is shown by the frame's colour alone, so it takes precedence over the unassigned
    // colour.
    if (hasFocus()) {
        frame = themeColor(ColorRole::primary);
    }
    painter.setPen(QPen(frame, pen));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    if (!ota_.isEmpty()) {
        painter.save();
        // The triangle painter is given only a size, so the origin is moved to the flag's corner
        // first. The flag comes last and lies over the frame.
        painter.translate(flagRect().topLeft());
        CornerTrianglePainter(getOtaColor(ota_, 1.0)).paint(painter, QSizeF(flagSize_, flagSize_));
        painter.restore();
    }
}
