/*
 * Builds the widgets of the booking list: a section header, the button for a booking's next step,
 * the row of one booking and the framed block that stacks rows. A row makes its parts once in its
 * constructor, and arrange() then moves those same widgets between three layouts as resizeEvent()
 * reports the width. The action button works the other way round: rebuild() drops its content and
 * makes it anew when the busy flag flips. Clicks and keys leave through signals or a callback, so
 * the owner runs the action and reports back through setBusy().
 */
#include "features/folios/ui/booking_list_parts.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "core/utilities.h"
#include "features/folios/booking_status.h"
#include "features/folios/booking_values.h"
#include "features/folios/ota_brand.h"
#include "features/folios/ui/booking_action_bar.h"
#include "features/folios/ui/reservation_mini_view.h"
#include "features/housekeeping/room_status.h"
#include "features/housekeeping/ui/room_status_badge.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/file_export.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QColor darkInk = QColor::fromRgba(0xFF22304A);
// Colours the room column of a booking without a room, where the room type stands in for the name.
const QColor amberInk = QColor::fromRgba(0xFF8A5300);
// Replaces the folio colour on the left stripe once a booking is cancelled, a no-show or invoiced.
const QColor mutedStripe = QColor::fromRgba(0xFFD5D9DF);

// Plain text keeps a title or name that contains markup from being rendered as rich text, which
// QLabel would otherwise detect by itself. The label starts without a parent and gets one from the
// layout that takes it in.
QLabel* textLabel(const QString& text, const QString& style = {}) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    if (!style.isEmpty()) {
        label->setStyleSheet(style);
    }
    return label;
}

// A one-line label that cuts its text with an ellipsis instead of growing.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QString text) : full_(std::move(text)) {
        setTextFormat(Qt::PlainText);
        setMinimumWidth(20);
        // Ignored takes the text's width out of the layout's sums, so a long name can shrink;
        // otherwise the whole text would set the label's minimum width.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(full_);
        QLabel::setText(full_);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // Cuts from full_ and not from the shown text, because an already shortened text could
        // never grow back when the label widens.
        QLabel::setText(fontMetrics().elidedText(full_, Qt::ElideRight, width()));
    }

private:
    QString full_;
};

// Handed to BookingActionLabel::of() as a bare function, so it has no widget at hand and looks the
// session up with nullptr. Without a session or a loaded config the country stays empty.
QString amountText(double amount) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(nullptr);
    const QString country = session && session->userConfig() ? session->userConfig()->orgCountry : QString();
    return formatCurrency(country, true, 2, amount);
}

}  // namespace

// ---- section header ----

QString BookingListSectionHeader::joinedRoomNames(const QStringList& roomNames) {
    // Puts each room on its own line: 101 and 102 become "101, " and "102", with no separator
    // after the last.
    return roomNames.join(QStringLiteral(", \n"));
}

BookingListSectionHeader::BookingListSectionHeader(const QString& title, const QStringList& roomNames,
                                                   const std::optional<QString>& progressText,
                                                   std::optional<double> progress, bool showProgressBar,
                                                   std::optional<bool> expanded,
                                                   std::function<void()> onToggle, QWidget* parent)
    : QWidget(parent) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 4);
    row->setSpacing(12);
    auto* titleLabel = textLabel(title);
    titleLabel->setObjectName(QStringLiteral("section_title"));
    titleLabel->setFont(themeFont(TextRole::titleMedium));
    row->addWidget(titleLabel);
    // The bar hangs on the text: without progressText neither is shown, even when a progress value
    // is given.
    if (progressText) {
        auto* text = textLabel(*progressText,
                               QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
        text->setObjectName(QStringLiteral("section_progress"));
        row->addWidget(text);
        if (showProgressBar && progress) {
            auto* bar = new QProgressBar;
            bar->setObjectName(QStringLiteral("section_progress_bar"));
            bar->setRange(0, 1000);
            // The share from 0 to 1 is clamped before scaling to the bar's range, so 0.25 gives
            // 250 and 1.2 stops at 1000.
            bar->setValue(static_cast<int>(std::clamp(*progress, 0.0, 1.0) * 1000));
            bar->setTextVisible(false);
            bar->setFixedSize(80, 6);
            row->addWidget(bar);
        }
    }
    if (!roomNames.isEmpty()) {
        auto* copy = new QToolButton;
        copy->setObjectName(QStringLiteral("section_copy_rooms"));
        copy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        copy->setIcon(appIcon(AppIcon::descriptionOutlined, themeColor(ColorRole::primary), 16));
        copy->setText(l10n.folioCopyRoomNames());
        copy->setAutoRaise(true);
        copy->setCursor(Qt::PointingHandCursor);
        // The joined text is captured by value, since the roomNames reference may be gone by the
        // time of the click.
        const QString text = joinedRoomNames(roomNames);
        connect(copy, &QToolButton::clicked, this, [this, text] { copyTextToClipboard(this, text); });
        row->addWidget(copy);
    }
    row->addStretch(1);
    // No value means that the section can't be folded and gets no toggle. The arrow shows the
    // state passed in, and a click only tells the owner through onToggle; it doesn't flip the
    // arrow here.
    if (expanded) {
        auto* toggle = new QToolButton;
        toggle->setObjectName(QStringLiteral("section_toggle"));
        toggle->setAutoRaise(true);
        toggle->setIcon(appIcon(*expanded ? AppIcon::expandLess : AppIcon::expandMore,
                                themeColor(ColorRole::onSurface), 20));
        toggle->setFixedSize(smallIconButtonConstraints);
        connect(toggle, &QToolButton::clicked, this, [onToggle] {
            // Calling an empty std::function throws, so a header made without a callback ignores
            // the click.
            if (onToggle) {
                onToggle();
            }
        });
        row->addWidget(toggle);
    }
}

// ---- action button ----

BookingListActionButton::BookingListActionButton(const BookingListAction& action,
                                                 const RoomReservationRead& reservation,
                                                 const QString& roomName, bool busy, QWidget* parent)
    : QWidget(parent), action_(action), reservation_(reservation), roomName_(roomName), busy_(busy) {
    setObjectName(QStringLiteral("list_action_%1").arg(reservation.id));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // An action without a next step falls back to a default one, so that a label can be formed in
    // either case.
    const BookingNextAction next = action.next.value_or(BookingNextAction{});
    const BookingActionLabel label =
        BookingActionLabel::of(next, l10n, reservation.folio.displayId, &amountText);
    // openFolio replaces only the title; its tooltip still prefers the label's subtitle and falls
    // back to the button's own text.
    text_ = action.action == ListAction::openFolio ? l10n.folioManageFolio() : label.title;
    tooltip_ = label.subtitle.value_or(text_);
    // rebuild() fetches this layout through layout() and reads text_ and tooltip_, so all three
    // must be in place before it runs.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// Does nothing when the state is unchanged, so repeated calls from the owner don't tear down and
// remake the content.
void BookingListActionButton::setBusy(bool busy) {
    if (busy_ != busy) {
        busy_ = busy;
        rebuild();
    }
}

// Shows one of three forms, tested in this order: the spinner while busy, a label when the action
// is locked, otherwise a button. Busy therefore wins over locked.
void BookingListActionButton::rebuild() {
    QLayout* row = layout();
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            // The button may be in the middle of its own clicked signal here, when a slot on
            // pressed() calls setBusy(). Deletion therefore waits for the event loop, while hiding
            // and detaching take the old widget out of view at once.
            widget->deleteLater();
        }
        // takeAt() hands the layout item to the caller; deleting it leaves its widget alone.
        delete item;
    }
    // The locked form sets a tooltip on the whole widget, which must not linger when another form
    // follows.
    setToolTip(QString());
    if (busy_) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("list_action_busy"));
        box->setFixedSize(28, 28);
        auto* spinner = new BaseProgressIndicator(18, darkInk, box);
        // The box has no layout, so the spinner is centred by hand: (28 - 18) / 2 = 5.
        spinner->move(5, 5);
        row->addWidget(box);
        return;
    }
    if (action_.locked()) {
        // A label instead of a button, so a locked action has nothing that could emit pressed();
        // the tooltip carries the explanation.
        auto* pill = new QLabel;
        pill->setObjectName(QStringLiteral("list_action_locked"));
        pill->setTextFormat(Qt::PlainText);
        pill->setText(text_);
        pill->setToolTip(tooltip_);
        pill->setMaximumWidth(220);
        pill->setStyleSheet(
            QStringLiteral("QLabel { background: #ECEEF1; color: #6B7280; border-radius: 12px; "
                           "padding: 4px 10px; }"));
        setToolTip(tooltip_);
        row->addWidget(pill);
        return;
    }
    auto* button = new QPushButton(text_);
    button->setObjectName(QStringLiteral("list_action_button"));
    button->setCursor(Qt::PointingHandCursor);
    if (action_.action == ListAction::openFolio) {
        button->setText(text_ + QStringLiteral("  →"));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; font-weight: 600; "
                                             "padding: 4px 6px; }")
                                  .arg(cssColor(darkInk)));
    } else {
        // Only a check-in with a known board status other than 10 gets the warning look. A missing
        // status raises no warning, and the button stays clickable in both cases.
        const bool notReady = action_.action == ListAction::checkIn && reservation_.boardStatus &&
                              *reservation_.boardStatus != 10;
        if (notReady) {
            const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
            const QString status =
                session && session->userConfig()
                    ? roomStatusLabel(session->userConfig()->roomBoardStatus, *reservation_.boardStatus)
                    : QString();
            button->setToolTip(AppLocalizations::of(this).folioRoomNotReady(roomName_, status));
            button->setIcon(appIcon(AppIcon::circleOutline, QColor::fromRgba(0xFFD97706), 8));
            button->setProperty("roomNotReady", true);
            button->setStyleSheet(
                QStringLiteral("QPushButton { background: #FFFAEB; color: #8A5300; border: 1px "
                               "solid #E3B65E; border-radius: 6px; padding: 0 10px; }"));
        } else {
            button->setStyleSheet(
                QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid "
                               "%1; border-radius: 6px; padding: 0 10px; }")
                    .arg(cssColor(darkInk)));
        }
        button->setFixedHeight(30);
    }
    connect(button, &QPushButton::clicked, this, [this] {
        // A second click while the action runs sends nothing: the owner marks the booking busy at once.
        if (!busy_) {
            Q_EMIT pressed();
        }
    });
    row->addWidget(button);
}

// ---- row ----

BookingListRow::BookingListRow(const RoomReservationRead& reservation, const Room& room, QWidget* action,
                               QWidget* parent)
    : QWidget(parent), action_(action) {
    setObjectName(QStringLiteral("list_row_%1").arg(reservation.id));
    setCursor(Qt::PointingHandCursor);
    // Tab can reach the row, which keyPressEvent() depends on, while a mouse click doesn't move
    // the focus to it.
    setFocusPolicy(Qt::TabFocus);
    // A QWidget subclass draws a stylesheet background only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    const bool unassigned = !reservation.room;
    const bool cancelled =
        reservation.statusRoom == BookingStatus::cancelled || reservation.statusRoom == BookingStatus::noShow;
    // Invoiced bookings share the grey stripe but keep a normal guest name; only cancelled and
    // no-show ones are also struck out and greyed.
    const bool muted = cancelled || reservation.statusRoom == BookingStatus::invoiced;
    // Without a room stripe_ stays empty and paintEvent() draws nothing at the edge.
    if (!unassigned) {
        stripe_ = muted ? mutedStripe : bookingFolioColor(reservation.folio.colorCode);
    }
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    const UserConfig* config = session && session->userConfig() ? &*session->userConfig() : nullptr;

    room_ = new ElidedLabel(unassigned ? room.roomType.name : room.name);
    room_->setObjectName(QStringLiteral("row_room"));
    room_->setStyleSheet(
        QStringLiteral("font-weight: bold; color: %1;").arg(cssColor(unassigned ? amberInk : darkInk)));
    guest_ = new ElidedLabel(reservation.guest.party.name);
    guest_->setObjectName(QStringLiteral("row_guest"));
    QFont guestFont = guest_->font();
    guestFont.setFamilies({QStringLiteral("IBMPlexSansCondensedRegular"), guestFont.family()});
    guestFont.setBold(true);
    guestFont.setStrikeOut(cancelled);
    guest_->setFont(guestFont);
    guest_->setStyleSheet(
        QStringLiteral("color: %1;").arg(cancelled ? QStringLiteral("#9E9E9E") : cssColor(darkInk)));
    if (!reservation.folio.ota.isEmpty()) {
        auto* dot = new QLabel;
        dot->setObjectName(QStringLiteral("row_ota_dot"));
        dot->setFixedSize(7, 7);
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: 3px;")
                               .arg(cssColor(getOtaColor(reservation.folio.ota, 1.0))));
        // The brand's label needs the config; without it, or for an unlisted brand, the tooltip
        // shows the raw ota value.
        std::optional<OtaBrand> brand = config ? otaBrand(*config, reservation.folio.ota) : std::nullopt;
        dot->setToolTip(brand ? brand->label : reservation.folio.ota);
        dot_ = dot;
    }
    // Local time decides which day is shown: 22:30 UTC reads as 00:30 on the next day where the
    // clock is two hours ahead.
    const QDateTime start = reservation.start.toLocalTime();
    const QDateTime end = reservation.end.toLocalTime();
    // A local colour name despite the trailing underscore, and unrelated to the bool muted above.
    const QString muted_ = themeColorName(ColorRole::onSurfaceVariant);
    // Both date labels are made up front, and arrange() shows one of them: this one in the
    // single-line layouts, the short one in the narrow layout.
    datesWide_ = new ElidedLabel(shortDateTimeFmt2.format(start) + QStringLiteral(" → ") +
                                 shortDateTimeFmt2.format(end));
    datesWide_->setStyleSheet(QStringLiteral("color: %1;").arg(muted_));
    datesNarrow_ =
        textLabel(QLocale(QLocale::English).toString(start, QStringLiteral("MMMd")) + QStringLiteral(" → ") +
                      QLocale(QLocale::English).toString(end, QStringLiteral("MMMd")),
                  QStringLiteral("color: %1;").arg(muted_));
    auto* stay = new QWidget;
    auto* stayRow = new QHBoxLayout(stay);
    stayRow->setContentsMargins(0, 0, 0, 0);
    stayRow->setSpacing(3);
    // The icon tells hourly stays from nightly ones, whose text is a bare number.
    auto* stayIcon = new QLabel;
    stayIcon->setPixmap(
        appIconPixmap(reservation.folio.invoiceByHour ? AppIcon::schedule : AppIcon::nightlight,
                      QColor(0x75, 0x75, 0x75), 14));
    stayRow->addWidget(stayIcon);
    auto* stayText =
        textLabel(reservation.folio.invoiceByHour ? hourStayCount(reservation)
                                                  : QString::number(nightStayCount(reservation)));
    stayText->setObjectName(QStringLiteral("row_stay"));
    stayRow->addWidget(stayText);
    stay_ = stay;
    // Two adults and one child read "2 + 1"; without children only the adults are shown.
    party_ = textLabel(reservation.children > 0
                           ? QStringLiteral("%1 + %2").arg(reservation.adults).arg(reservation.children)
                           : QString::number(reservation.adults));
    party_->setObjectName(QStringLiteral("row_party"));
    // The first plan with the booking's code gives the name; without a config or a match it stays
    // empty.
    QString mealPlan;
    if (config) {
        for (const PyTupleIntStr& plan : config->mealPlans) {
            if (plan.code == reservation.mealPlan) {
                mealPlan = plan.label;
                break;
            }
        }
    }
    plan_ = new ElidedLabel(mealPlan + QStringLiteral(" · ") + room.roomType.name);
    plan_->setObjectName(QStringLiteral("row_plan"));
    plan_->setStyleSheet(QStringLiteral("color: #9E9E9E;"));
    if (reservation.boardStatus) {
        badge_ = new RoomStatusBadge(*reservation.boardStatus, true);
    }
    status_ = new RoomReservationStatusLabel(reservation, DisplaySize::small);

    content_ = new QWidget(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(content_);
    // This first pass makes all parts children of content_ and gives the row a usable size hint.
    // Clearing the flag afterwards makes the first resizeEvent() arrange again, even if the width
    // calls for narrow too.
    arrange(Layout::narrow);
    arranged_ = false;
}

// Takes all parts out of the old layout, removes that layout and its boxes, then builds the new
// one. It returns early for an unchanged layout because resizeEvent() calls it at each change of
// size.
void BookingListRow::arrange(Layout layout) {
    if (arranged_ && layout == layout_) {
        return;
    }
    arranged_ = true;
    layout_ = layout;
    // Widgets survive the swap of layouts: they stay children of the content.
    for (QWidget* widget :
         {static_cast<QWidget*>(room_), static_cast<QWidget*>(guest_), dot_,
          static_cast<QWidget*>(datesWide_), static_cast<QWidget*>(datesNarrow_), stay_,
          static_cast<QWidget*>(party_), static_cast<QWidget*>(plan_), badge_, status_, action_}) {
        // The dot, the badge and the action can be null.
        if (widget) {
            widget->setParent(content_);
            widget->hide();
        }
    }
    // The parts are back under content_ by now, so this deletes only the boxes. Done before the
    // loop above, it would destroy the parts too, since a widget deletes its children.
    qDeleteAll(boxes_);
    boxes_.clear();
    // A widget takes a new layout only once the old one is gone; deleting a layout leaves its
    // widgets alive.
    delete content_->layout();
    // Adds a part with a fixed width, or with a free one when width is -1. A null part with a
    // fixed width leaves a gap of that size, so the columns after it keep their place; without a
    // width it takes no room.
    const auto place = [](QBoxLayout* box, QWidget* widget, int stretch = 0, int width = -1,
                          Qt::Alignment align = {}) {
        if (!widget) {
            if (width > 0) {
                box->addSpacing(width);
            }
            return;
        }
        if (width > 0) {
            widget->setFixedWidth(width);
        } else {
            // Lifts the limits that setFixedWidth() left from an earlier layout; otherwise stay_
            // would keep its 44 pixels from the single-line form in the narrow one.
            widget->setMinimumWidth(0);
            widget->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        box->addWidget(widget, stretch, align);
        // The loop above hid all parts, so one that the layout doesn't place stays hidden, such as
        // party_ and plan_ outside the full layout.
        widget->show();
    };
    // One line with fixed and stretched columns, sized alike in each row so that they line up down
    // the list. In the wide layout the fixed widths, margins and gaps take 416 + 24 + 60 = 500
    // pixels, so at 668 the guest and the dates share 168, about 84 each.
    if (layout != Layout::narrow) {
        auto* row = new QHBoxLayout(content_);
        row->setContentsMargins(14, 0, 10, 0);
        row->setSpacing(10);
        content_->setFixedHeight(44);
        place(row, room_, 0, 72);
        // The name and the dot share one box and thus one column, so a row without a dot has the
        // same column edges.
        auto* guestBox = new QWidget;
        boxes_.append(guestBox);
        auto* guestRow = new QHBoxLayout(guestBox);
        guestRow->setContentsMargins(0, 0, 0, 0);
        guestRow->setSpacing(6);
        guest_->setParent(guestBox);
        guestRow->addWidget(guest_, 1);
        guest_->show();
        if (dot_) {
            dot_->setParent(guestBox);
            guestRow->addWidget(dot_);
            dot_->show();
        }
        row->addWidget(guestBox, 3);
        place(row, datesWide_, 3);
        place(row, stay_, 0, 44);
        if (layout == Layout::full) {
            place(row, party_, 0, 64);
            place(row, plan_, 3);
        }
        auto* badgeBox = new QWidget;
        boxes_.append(badgeBox);
        badgeBox->setFixedWidth(56);
        // The box is added even without a badge and holds the column's 56 pixels open.
        if (badge_) {
            auto* badgeRow = new QHBoxLayout(badgeBox);
            badgeRow->setContentsMargins(0, 0, 0, 0);
            badge_->setParent(badgeBox);
            badgeRow->addWidget(badge_, 0, Qt::AlignLeft | Qt::AlignVCenter);
            badge_->show();
        }
        row->addWidget(badgeBox);
        auto* statusBox = new QWidget;
        boxes_.append(statusBox);
        statusBox->setFixedWidth(104);
        auto* statusRow = new QHBoxLayout(statusBox);
        statusRow->setContentsMargins(0, 0, 0, 0);
        status_->setParent(statusBox);
        statusRow->addWidget(status_, 0, Qt::AlignLeft | Qt::AlignVCenter);
        statusRow->addStretch(1);
        status_->show();
        row->addWidget(statusBox);
        auto* actionBox = new QWidget;
        boxes_.append(actionBox);
        actionBox->setFixedWidth(140);
        auto* actionRow = new QHBoxLayout(actionBox);
        actionRow->setContentsMargins(0, 0, 0, 0);
        // The stretch comes first and pushes the action to the right edge; with no action the
        // empty box still fills its column.
        actionRow->addStretch(1);
        if (action_) {
            action_->setParent(actionBox);
            actionRow->addWidget(action_);
            action_->show();
        }
        row->addWidget(actionBox);
        return;
    }
    // Undoes the fixed height of 44 from the single-line layouts, which would squeeze the two
    // lines built here.
    content_->setMinimumHeight(0);
    content_->setMaximumHeight(QWIDGETSIZE_MAX);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(14, 8, 10, 8);
    column->setSpacing(4);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    room_->setMinimumWidth(0);
    room_->setMaximumWidth(110);
    // Lets the room take the width of its text up to 110. Under Ignored its width hint would be
    // zero, and the guest, which has the stretch, would take the space.
    room_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    first->addWidget(room_);
    room_->show();
    place(first, guest_, 1);
    place(first, dot_);
    place(first, status_);
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(10);
    place(second, datesNarrow_);
    place(second, stay_);
    place(second, badge_);
    second->addStretch(1);
    place(second, action_);
    column->addLayout(second);
}

void BookingListRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    // A width of 1050 gives full, 1049 and 668 give wide, and 667 gives narrow.
    arrange(w >= 1050 ? Layout::full : w >= 668 ? Layout::wide : Layout::narrow);
}

void BookingListRow::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (stripe_) {
        QPainter painter(this);
        // The layouts start their content 14 pixels in, so the 4 pixel stripe stays clear of the
        // parts.
        painter.fillRect(QRect(0, 0, 4, height()), *stripe_);
    }
}

void BookingListRow::mouseReleaseEvent(QMouseEvent* event) {
    // The release must land inside the row, so dragging off before letting go cancels the tap. A
    // push button in the row accepts its own clicks, which therefore don't count as taps.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT tapped();
    }
    QWidget::mouseReleaseEvent(event);
}

void BookingListRow::keyPressEvent(QKeyEvent* event) {
    // Return and the keypad's Enter are separate key codes. A handled key isn't passed on to the
    // base class, so it doesn't travel up to the parent.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        Q_EMIT tapped();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- block of rows ----

BookingListRows::BookingListRows(const QList<QWidget*>& rows, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("booking_list_rows"));
    // The selector names this frame alone and must match the object name above; a bare border rule
    // would also apply to the widgets inside.
    setStyleSheet(
        QStringLiteral("#booking_list_rows { background: white; border: 1px solid #E2E5EA; "
                       "border-radius: 6px; }"));
    auto* column = new QVBoxLayout(this);
    // One pixel on each side keeps the rows from painting over the border.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Dividers stand only between rows: three rows get two, and a single row or an empty list
        // gets none.
        if (i > 0) {
            auto* divider = new QFrame;
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: #E2E5EA;"));
            column->addWidget(divider);
        }
        // Adding a row makes it a child of this frame, which from then on deletes it.
        column->addWidget(rows[i]);
    }
}
