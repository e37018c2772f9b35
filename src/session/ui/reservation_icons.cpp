/*
 * Lays out a booking's key facts as a centred, wrapping row of icons and badges. The constructor
 * decides once, from the reservation it is given, which items exist; the row keeps no reference to
 * the booking and has to be rebuilt when that changes. sizeHint then measures the items in the
 * layout to ask for a single line.
 */
#include "session/ui/reservation_icons.h"

#include "app_localizations.h"
#include "session/ui/ota_widgets.h"
#include "shared/models/booking_values.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/label.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int reservationIconSize = 16;
constexpr int reservationIconSpacing = 12;
// Half the badge's height: a radius beyond it leaves the style sheet's corners square.
constexpr int reservationBadgeRadius = 9;

// A badge keeps its own object name (its style sheet is bound to it): a bare holder carries the row's name.
QWidget* reservationBadgeHolder(QWidget* badge) {
    auto* holder = new QWidget;
    // The holder takes on the badge's natural width at most, so the flow does not stretch it.
    holder->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(badge);
    return holder;
}

}  // namespace

ReservationCardIcon::ReservationCardIcon(const QPixmap& icon, const QString& text, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    QLabel* picture = plainLabel();
    picture->setObjectName(QStringLiteral("reservation_card_icon_picture"));
    picture->setPixmap(icon);
    QLabel* label = plainLabel(text);
    label->setObjectName(QStringLiteral("reservation_card_icon_text"));
    label->setFont(themeFont(TextRole::bodySmall));
    setTextInk(label, QColor(0, 0, 0, 222));
    row->addWidget(picture, 0, Qt::AlignVCenter);
    row->addWidget(label, 0, Qt::AlignVCenter);
}

RoomReservationIcons::RoomReservationIcons(const RoomReservationRead& reservation, bool guestsOnly,
                                           std::optional<QColor> iconColor, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("reservation_icons"));
    auto* flow = new FlowLayout(this, reservationIconSpacing, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setCentered(true);
    const AppLocalizations& l10n = AppLocalizations::current();
    // Renames the item after it has been built, so it must not be given a widget whose style sheet
    // selects by its own object name.
    const auto add = [flow](QWidget* item, const QString& name) {
        item->setObjectName(name);
        flow->addWidget(item);
    };

    // Added directly rather than through add, because the chip's style sheet is bound to the name
    // "ota_chip". An empty code gets no chip at all.
    if (!guestsOnly && !reservation.folio.ota.isEmpty()) {
        flow->addWidget(new OtaChip(reservation.folio.ota, this));
    }
    // The adults are shown even when their number is 0, the children only from 1 up. iconColor
    // replaces the default colour of these two icons and leaves the later ones as they are.
    add(new ReservationCardIcon(appIconPixmap(AppIcon::person, iconColor.value_or(QColor::fromRgb(0x2196F3)),
                                              reservationIconSize),
                                QString::number(reservation.adults)),
        QStringLiteral("reservation_icon_adults"));
    if (reservation.children > 0) {
        add(new ReservationCardIcon(
                appIconPixmap(AppIcon::playingChild, iconColor.value_or(QColor::fromRgb(0xFF5722)),
                              reservationIconSize),
                QString::number(reservation.children)),
            QStringLiteral("reservation_icon_children"));
    }
    if (guestsOnly) {
        return;
    }
    // Both branches use the same object name, so the stay can be found without knowing whether it
    // is counted in hours or nights.
    if (reservation.folio.invoiceByHour) {
        add(new ReservationCardIcon(
                appIconPixmap(AppIcon::timer, QColor::fromRgb(0xF57C00), reservationIconSize),
                hourStayCount(reservation)),
            QStringLiteral("reservation_icon_stay"));
    } else {
        add(new ReservationCardIcon(
                appIconPixmap(AppIcon::nightsStay, QColor::fromRgb(0x9C27B0), reservationIconSize),
                QString::number(nightStayCount(reservation))),
            QStringLiteral("reservation_icon_stay"));
    }
    if (reservation.bookingSession) {
        add(reservationBadgeHolder(new IconTextBadge(appIcon(AppIcon::laptop, Qt::white, 12),
                                                     l10n.folioBadgeDirect(), QColor::fromRgb(0x673AB7),
                                                     reservationBadgeRadius)),
            QStringLiteral("reservation_icon_direct"));
    }
    if (reservation.folio.invoiceRoomFolio) {
        add(reservationBadgeHolder(new IconTextBadge(appIcon(AppIcon::lock, Qt::white, 12),
                                                     l10n.folioStatusInvoiced(), QColor::fromRgb(0x54B435),
                                                     reservationBadgeRadius)),
            QStringLiteral("reservation_icon_invoiced"));
    }
}

QSize RoomReservationIcons::sizeHint() const {
    int width = 0;
    int visible = 0;
    for (int i = 0; i < layout()->count(); ++i) {
        const QLayoutItem* item = layout()->itemAt(i);
        // A hidden item adds neither its width nor a gap.
        if (item->widget() && item->widget()->isHidden()) {
            continue;
        }
        width += item->sizeHint().width();
        ++visible;
    }
    // There is one gap fewer than visible items: widths of 30, 30 and 40 give 100 + 2 * 12 = 124.
    // The max keeps an empty row at 0 instead of -12. The spacing has to be the one given to the
    // flow, or the last item would wrap at the hinted width.
    width += std::max(0, visible - 1) * reservationIconSpacing;
    // The height is asked for at exactly this width, so it matches the single line.
    return {width, layout()->heightForWidth(width)};
}
