#include "features/day_list/ui/booking_list_rows.h"

#include "app_localizations.h"
#include "core/utilities.h"
#include "session/ota_brand.h"
#include "session/ui/room_status_badge.h"
#include "session/user_config_inherited_widget.h"
#include "shared/models/booking_values.h"
#include "shared/models/room_status.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

const QColor rowsInk = QColor::fromRgba(0xFF22304A);
const QColor rowsAmberInk = QColor::fromRgba(0xFF8A5300);
const QColor rowsMutedStripe = QColor::fromRgba(0xFFD5D9DF);
const QColor rowsGrey = QColor::fromRgba(0xFF9E9E9E);
const QColor rowsBorder = QColor::fromRgba(0xFFE2E5EA);
const QColor rowsHover = QColor::fromRgba(0xFFF6F7F9);

constexpr int wideRowHeight = 44;
constexpr int narrowRowHeight = 70;
constexpr int wideActionWidth = 140;
constexpr int lockedPillMaxWidth = 220;

QFont rowsRoomFont(const QFont& base) {
    QFont font = base;
    font.setBold(true);
    return font;
}

QFont rowsGuestFont(const QFont& base, bool cancelled) {
    QFont font = base;
    font.setFamilies({QStringLiteral("IBMPlexSansCondensedRegular"), base.family()});
    font.setBold(true);
    font.setStrikeOut(cancelled);
    return font;
}

QFont rowsSmallFont(const QFont& base, QFont::Weight weight, bool condensed) {
    QFont font = base;
    if (condensed) {
        font.setFamilies({QStringLiteral("IBMPlexSansCondensedRegular"),
                          QStringLiteral("IBM Plex Sans Condensed"), base.family()});
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    }
    font.setPixelSize(10);
    font.setWeight(weight);
    return font;
}

// The room a one-line text needs, rounded up so that drawing it in that room never cuts it.
int rowsTextWidth(const QFont& font, const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
}

QFont rowsActionFont(const QFont& base, BookingListActionLook::Form form) {
    QFont font = base;
    if (form == BookingListActionLook::Form::text) {
        font.setWeight(QFont::DemiBold);
    }
    return font;
}

QString rowsActionText(const BookingListActionLook& look) {
    return look.form == BookingListActionLook::Form::text ? look.text + QStringLiteral("  →") : look.text;
}

// The size of the button of a step, before any cut to the room it gets.
QSize rowsActionSize(const BookingListActionLook& look, const QFont& base) {
    using Form = BookingListActionLook::Form;
    const int text = rowsTextWidth(rowsActionFont(base, look.form), rowsActionText(look));
    switch (look.form) {
        case Form::locked:
            return {std::min(lockedPillMaxWidth, 10 + 12 + 4 + text + 10), 24};
        case Form::text:
            return {6 + text + 6, 28};
        case Form::notReady:
            return {10 + 6 + 6 + text + 10, 30};
        case Form::outlined:
            break;
    }
    return {10 + text + 10, 30};
}

QSize rowsStatusSize(const BookingStatusAndColor& status, const QFont& base) {
    const QFont font = rowsSmallFont(base, QFont::DemiBold, false);
    return {6 + rowsTextWidth(font, status.label) + 6, QFontMetrics(font).height() + 2};
}

QSize rowsBadgeSize(qint64 code, const QFont& base) {
    return {5 + 12 + 3 + rowsTextWidth(rowsSmallFont(base, QFont::Bold, true), roomStatusCode(code)) + 5, 18};
}

QRect rowsCentred(int x, const QRect& line, const QSize& size) {
    return {x, line.top() + (line.height() - size.height()) / 2, size.width(), size.height()};
}

// Draws a text cut with an ellipsis to its box, vertically centred.
void rowsText(QPainter& painter, const QRect& box, const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    if (box.width() <= 0) {
        return;
    }
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

bool rowsElided(const QFont& font, const QRect& box, const QString& text) {
    return rowsTextWidth(font, text) > box.width() + 1;
}

}  // namespace

// ---- the row's values ----

BookingListRow::Layout BookingListRow::layoutFor(int rowWidth) {
    return rowWidth >= 1050 ? Layout::full : rowWidth >= 668 ? Layout::wide : Layout::narrow;
}

BookingListRow BookingListRow::of(const RoomReservationRead& reservation, const Room& room,
                                  const std::optional<BookingListAction>& action) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(nullptr);
    const UserConfig* config = session && session->userConfig() ? &*session->userConfig() : nullptr;
    BookingListRow row;
    row.id = reservation.id;
    row.unassigned = !reservation.room;
    row.room = row.unassigned ? room.roomType.name : room.name;
    row.guest = reservation.guest.party.name;
    row.cancelled =
        reservation.statusRoom == BookingStatus::cancelled || reservation.statusRoom == BookingStatus::noShow;
    const bool muted = row.cancelled || reservation.statusRoom == BookingStatus::invoiced;
    if (!row.unassigned) {
        row.stripe = muted ? rowsMutedStripe : bookingFolioColor(reservation.folio.colorCode);
    }
    if (!reservation.folio.ota.isEmpty()) {
        row.agencyColor = getOtaColor(reservation.folio.ota, 1.0);
        const std::optional<OtaBrand> brand =
            config ? otaBrand(*config, reservation.folio.ota) : std::nullopt;
        row.agencyLabel = brand ? brand->label : reservation.folio.ota;
    }
    const QDateTime start = reservation.start.toLocalTime();
    const QDateTime end = reservation.end.toLocalTime();
    row.datesWide = shortDateTimeFmt2.format(start) + QStringLiteral(" → ") + shortDateTimeFmt2.format(end);
    row.datesNarrow =
        shortDateFmt.format(start.date()) + QStringLiteral(" → ") + shortDateFmt.format(end.date());
    row.hourly = reservation.folio.invoiceByHour;
    row.stay = row.hourly ? hourStayCount(reservation) : QString::number(nightStayCount(reservation));
    row.party = reservation.children > 0
                    ? QStringLiteral("%1 + %2").arg(reservation.adults).arg(reservation.children)
                    : QString::number(reservation.adults);
    QString mealPlan;
    if (config) {
        for (const PyTupleIntStr& plan : config->mealPlans) {
            if (plan.code == reservation.mealPlan) {
                mealPlan = plan.label;
                break;
            }
        }
    }
    row.plan = mealPlan + QStringLiteral(" · ") + room.roomType.name;
    row.boardStatus = reservation.boardStatus;
    row.status = statusAndColor(reservation, &AppLocalizations::current());
    if (action && action->action != ListAction::none) {
        row.action = BookingListActionLook::of(*action, reservation, room.name);
    }
    return row;
}

// ---- the painted rows ----

// Where the parts of one row go, in the list's coordinates.
struct BookingListRows::Parts {
    BookingListRow::Layout layout = BookingListRow::Layout::narrow;
    QRect row;
    QRect room, guest, dot, dates, stayIcon, stay, party, plan, badge, status, action;
};

BookingListRows::BookingListRows(QWidget* parent) : QWidget(parent), spin_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("booking_list_rows"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    spin_->setStartValue(0.0);
    spin_->setEndValue(360.0);
    spin_->setDuration(1200);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this] {
        // Only the spinners' boxes change from one turn to the next.
        for (int i = 0; i < rows_.size(); ++i) {
            if (busy_.contains(rows_[i].id) && rows_[i].action) {
                update(partsOf(i).action);
            }
        }
    });
}

void BookingListRows::setRows(QList<BookingListRow> rows) {
    rows_ = std::move(rows);
    hoverRow_ = -1;
    pressRow_ = -1;
    focusRow_ = std::clamp(focusRow_, 0, std::max(0, static_cast<int>(rows_.size()) - 1));
    if (focusOnAction_ && !pressable(focusRow_)) {
        focusOnAction_ = false;
    }
    updateGeometry();
    updateSpinner();
    update();
}

void BookingListRows::setBusy(const QSet<qint64>& busy) {
    busy_ = busy;
    updateSpinner();
    update();
}

bool BookingListRows::spinning() const {
    return spin_->state() == QAbstractAnimation::Running;
}

void BookingListRows::updateSpinner() {
    bool any = false;
    for (const BookingListRow& row : rows_) {
        if (row.action && busy_.contains(row.id)) {
            any = true;
            break;
        }
    }
    if (any && isVisible()) {
        if (spin_->state() != QAbstractAnimation::Running) {
            spin_->start();
        }
    } else {
        spin_->stop();
    }
}

void BookingListRows::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateSpinner();
}

void BookingListRows::hideEvent(QHideEvent* event) {
    spin_->stop();
    QWidget::hideEvent(event);
}

BookingListRow::Layout BookingListRows::currentLayout() const {
    return BookingListRow::layoutFor(width() - 2);
}

int BookingListRows::rowHeight(int width) const {
    return BookingListRow::layoutFor(width - 2) == BookingListRow::Layout::narrow ? narrowRowHeight
                                                                                  : wideRowHeight;
}

int BookingListRows::heightForWidth(int width) const {
    const int count = static_cast<int>(rows_.size());
    return count == 0 ? 2 : 2 + count * rowHeight(width) + (count - 1);
}

QSize BookingListRows::sizeHint() const {
    const int width = std::max(this->width(), 320);
    return {width, heightForWidth(width)};
}

QRect BookingListRows::rowRect(int index) const {
    const int height = rowHeight(width());
    return {1, 1 + index * (height + 1), width() - 2, height};
}

int BookingListRows::rowAt(const QPoint& point) const {
    const int height = rowHeight(width());
    if (point.x() < 1 || point.x() >= width() - 1 || point.y() < 1) {
        return -1;
    }
    const int index = (point.y() - 1) / (height + 1);
    if (index >= rows_.size() || !rowRect(index).contains(point)) {
        return -1;
    }
    return index;
}

bool BookingListRows::pressable(int index) const {
    if (index < 0 || index >= rows_.size()) {
        return false;
    }
    const BookingListRow& row = rows_[index];
    return row.action && row.action->form != BookingListActionLook::Form::locked && !busy_.contains(row.id);
}

BookingListRows::Parts BookingListRows::partsOf(int index) const {
    using Layout = BookingListRow::Layout;
    const BookingListRow& data = rows_[index];
    const QFont base = font();
    Parts parts;
    parts.row = rowRect(index);
    parts.layout = BookingListRow::layoutFor(parts.row.width());
    const QRect& row = parts.row;
    const bool busy = busy_.contains(data.id);
    QSize action;
    if (data.action) {
        action = busy ? QSize(28, 28) : rowsActionSize(*data.action, base);
    }
    const QSize status = rowsStatusSize(data.status, base);
    const QSize badge = data.boardStatus ? rowsBadgeSize(*data.boardStatus, base) : QSize();
    const int stayWidth = 14 + 3 + rowsTextWidth(base, data.stay);
    if (parts.layout != Layout::narrow) {
        const bool full = parts.layout == Layout::full;
        constexpr int spacing = 10;
        const int fixed = 72 + 44 + 56 + 104 + wideActionWidth + (full ? 64 : 0);
        const int items = full ? 9 : 7;
        const int shares = full ? 3 : 2;
        const int free = std::max(0, row.width() - 14 - 10 - fixed - spacing * (items - 1));
        const int share = free / shares;
        int x = row.left() + 14;
        const auto take = [&x](int width) {
            const int left = x;
            x += width + spacing;
            return std::pair{left, width};
        };
        const auto box = [&row](std::pair<int, int> slot) {
            return QRect(slot.first, row.top(), slot.second, row.height());
        };
        parts.room = box(take(72));
        const QRect guestBox = box(take(share));
        parts.guest = guestBox;
        if (data.agencyColor) {
            const int guestWidth = std::min(guestBox.width() - 13,
                                            rowsTextWidth(rowsGuestFont(base, data.cancelled), data.guest));
            parts.guest.setWidth(std::max(0, guestWidth));
            parts.dot = rowsCentred(parts.guest.right() + 1 + 6, row, QSize(7, 7));
        }
        parts.dates = box(take(share));
        const QRect stayBox = box(take(44));
        parts.stayIcon = rowsCentred(stayBox.left(), row, QSize(14, 14));
        parts.stay = QRect(stayBox.left() + 17, row.top(), stayBox.width() - 17, row.height());
        if (full) {
            parts.party = box(take(64));
            parts.plan = box(take(share));
        }
        const QRect badgeBox = box(take(56));
        if (data.boardStatus) {
            parts.badge = rowsCentred(badgeBox.left(), row, badge).intersected(badgeBox);
        }
        const QRect statusBox = box(take(104));
        parts.status = rowsCentred(statusBox.left(), row, status).intersected(statusBox);
        const QRect actionBox = box(take(wideActionWidth));
        if (data.action) {
            const int width = std::min(action.width(), actionBox.width());
            parts.action = rowsCentred(actionBox.right() + 1 - width, row, QSize(width, action.height()));
        }
        return parts;
    }
    const QRect first(row.left() + 14, row.top() + 8, row.width() - 24, 20);
    const QRect second(row.left() + 14, first.bottom() + 1 + 4, row.width() - 24, 30);
    const int roomWidth = std::min(110, rowsTextWidth(rowsRoomFont(base), data.room));
    parts.room = QRect(first.left(), first.top(), roomWidth, first.height());
    parts.status = rowsCentred(first.right() + 1 - status.width(), first, status);
    int guestRight = parts.status.left() - 8;
    if (data.agencyColor) {
        parts.dot = rowsCentred(guestRight - 7, first, QSize(7, 7));
        guestRight = parts.dot.left() - 8;
    }
    parts.guest = QRect(parts.room.right() + 1 + 8, first.top(), 0, first.height());
    parts.guest.setRight(std::max(parts.guest.left() - 1, guestRight));
    int x = second.left();
    const int datesWidth = rowsTextWidth(base, data.datesNarrow);
    if (data.action) {
        const int width = std::min(action.width(), second.width() / 2);
        parts.action = rowsCentred(second.right() + 1 - width, second, QSize(width, action.height()));
    }
    const int lineEnd = data.action ? parts.action.left() - 10 : second.right() + 1;
    parts.dates = QRect(x, second.top(), std::min(datesWidth, std::max(0, lineEnd - x)), second.height());
    x += parts.dates.width() + 10;
    parts.stayIcon = rowsCentred(x, second, QSize(14, 14));
    parts.stay = QRect(x + 17, second.top(), stayWidth - 17, second.height());
    x += stayWidth + 10;
    if (data.boardStatus && x + badge.width() <= lineEnd) {
        parts.badge = rowsCentred(x, second, badge);
    }
    return parts;
}

QPixmap BookingListRows::icon(AppIcon which, const QColor& color, int size) const {
    const QString key = QStringLiteral("%1/%2/%3").arg(static_cast<int>(which)).arg(color.rgba()).arg(size);
    auto found = icons_.constFind(key);
    if (found != icons_.constEnd()) {
        return *found;
    }
    const QPixmap pixmap = appIconPixmap(which, color, size, devicePixelRatioF());
    icons_.insert(key, pixmap);
    return pixmap;
}

void BookingListRows::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(frame, Qt::white);
    painter.save();
    painter.setClipPath(frame);
    const QRect exposed = event->rect();
    const int height = rowHeight(width());
    const int first = std::max(0, (exposed.top() - 1) / (height + 1));
    const int last = std::min(static_cast<int>(rows_.size()) - 1, (exposed.bottom() - 1) / (height + 1));
    for (int i = first; i <= last; ++i) {
        if (i > 0) {
            painter.fillRect(QRect(1, rowRect(i).top() - 1, width() - 2, 1), rowsBorder);
        }
        paintRow(painter, i);
    }
    painter.restore();
    painter.setPen(QPen(rowsBorder, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(frame);
}

void BookingListRows::paintRow(QPainter& painter, int index) {
    const BookingListRow& data = rows_[index];
    const Parts parts = partsOf(index);
    const QFont base = font();
    const bool hovered = index == hoverRow_;
    if (hovered && !hoverAction_) {
        painter.fillRect(parts.row, rowsHover);
    }
    const QColor muted = themeColor(ColorRole::onSurfaceVariant);

    painter.setFont(rowsRoomFont(base));
    painter.setPen(data.unassigned ? rowsAmberInk : rowsInk);
    rowsText(painter, parts.room, data.room);

    painter.setFont(rowsGuestFont(base, data.cancelled));
    painter.setPen(data.cancelled ? rowsGrey : rowsInk);
    rowsText(painter, parts.guest, data.guest);
    if (data.agencyColor) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(*data.agencyColor);
        painter.drawEllipse(QRectF(parts.dot));
    }

    painter.setFont(base);
    painter.setPen(muted);
    rowsText(painter, parts.dates,
             parts.layout == BookingListRow::Layout::narrow ? data.datesNarrow : data.datesWide);
    painter.drawPixmap(parts.stayIcon.topLeft(), icon(data.hourly ? AppIcon::schedule : AppIcon::nightlight,
                                                      QColor(0x75, 0x75, 0x75), 14));
    painter.setPen(themeColor(ColorRole::onSurface));
    rowsText(painter, parts.stay, data.stay);
    if (parts.layout == BookingListRow::Layout::full) {
        rowsText(painter, parts.party, data.party);
        painter.setPen(rowsGrey);
        rowsText(painter, parts.plan, data.plan);
    }

    if (data.boardStatus && !parts.badge.isEmpty()) {
        const QColor color = roomStatusColor(*data.boardStatus);
        const QColor ink = roomStatusInk(color);
        QColor fill = color;
        fill.setAlphaF(0.1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(parts.badge), 4, 4);
        painter.drawPixmap(
            QPoint(parts.badge.left() + 5, parts.badge.top() + (parts.badge.height() - 12) / 2),
            icon(roomStatusBadgeIcon(*data.boardStatus), ink, 12));
        painter.setFont(rowsSmallFont(base, QFont::Bold, true));
        painter.setPen(ink);
        painter.drawText(parts.badge.adjusted(20, 0, -5, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         roomStatusCode(*data.boardStatus));
    }

    if (!parts.status.isEmpty()) {
        painter.setPen(data.status.border ? QPen(QColor::fromRgba(*data.status.border), 1) : QPen(Qt::NoPen));
        painter.setBrush(QColor::fromRgba(data.status.background));
        painter.drawRoundedRect(QRectF(parts.status).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.setFont(rowsSmallFont(base, QFont::DemiBold, false));
        painter.setPen(QColor::fromRgba(data.status.foreground));
        rowsText(painter, parts.status.adjusted(6, 0, -6, 0), data.status.label);
    }

    if (data.action) {
        paintAction(painter, data, parts.action, hovered && hoverAction_);
    }
    if (data.stripe) {
        painter.fillRect(QRect(parts.row.left(), parts.row.top(), 4, parts.row.height()), *data.stripe);
    }
    if (hasFocus() && index == focusRow_) {
        painter.setPen(QPen(themeColor(ColorRole::primary), 1.5));
        painter.setBrush(Qt::NoBrush);
        const QRect target =
            focusOnAction_ ? parts.action.adjusted(-2, -2, 2, 2) : parts.row.adjusted(2, 2, -2, -2);
        painter.drawRoundedRect(QRectF(target).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
}

void BookingListRows::paintAction(QPainter& painter, const BookingListRow& row, const QRect& rect,
                                  bool hovered) {
    using Form = BookingListActionLook::Form;
    const BookingListActionLook& look = *row.action;
    if (busy_.contains(row.id)) {
        QPen pen(rowsInk, 1.0);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF circle = QRectF(rect.left() + 5, rect.top() + 5, 18, 18).adjusted(1.5, 1.5, -1.5, -1.5);
        const double start = spin_->currentValue().toDouble();
        painter.drawArc(circle, qRound(-start * 16), 270 * 16);
        return;
    }
    const QFont base = font();
    painter.setFont(rowsActionFont(base, look.form));
    const QString text = rowsActionText(look);
    switch (look.form) {
        case Form::locked: {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xEC, 0xEE, 0xF1));
            painter.drawRoundedRect(QRectF(rect), 12, 12);
            const QColor grey(0x6B, 0x72, 0x80);
            painter.drawPixmap(QPoint(rect.left() + 10, rect.top() + (rect.height() - 12) / 2),
                               icon(AppIcon::lock, grey, 12));
            painter.setPen(grey);
            rowsText(painter, rect.adjusted(26, 0, -10, 0), text);
            return;
        }
        case Form::text:
            painter.setPen(rowsInk);
            if (hovered) {
                painter.fillRect(rect, QColor(0x22, 0x30, 0x4A, 18));
            }
            rowsText(painter, rect.adjusted(6, 0, -6, 0), text);
            return;
        case Form::notReady: {
            painter.setPen(QPen(QColor::fromRgba(0xFFE3B65E), 1));
            painter.setBrush(hovered ? QColor::fromRgba(0xFFFFF3D6) : QColor::fromRgba(0xFFFFFAEB));
            painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(0xFFD97706));
            painter.drawEllipse(QRectF(rect.left() + 10, rect.center().y() - 2.5, 6, 6));
            painter.setPen(rowsAmberInk);
            rowsText(painter, rect.adjusted(22, 0, -10, 0), text);
            return;
        }
        case Form::outlined:
            break;
    }
    painter.setPen(QPen(rowsInk, 1));
    painter.setBrush(hovered ? QColor(0xF0, 0xF2, 0xF6) : QColor(Qt::white));
    painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setPen(rowsInk);
    rowsText(painter, rect.adjusted(10, 0, -10, 0), text, Qt::AlignHCenter);
}

std::optional<BookingListRows::Item> BookingListRows::item(const QString& key) const {
    const bool action = key.startsWith(QLatin1String("list_action_"));
    if (!action && !key.startsWith(QLatin1String("list_row_"))) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 id = key.mid(action ? 12 : 9).toLongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_[i].id != id || (action && !rows_[i].action)) {
            continue;
        }
        const Parts parts = partsOf(i);
        Item found;
        found.rect = action ? parts.action : parts.row;
        found.layout = parts.layout;
        found.stripe = rows_[i].stripe;
        found.action = rows_[i].action;
        found.busy = busy_.contains(id);
        return found;
    }
    return std::nullopt;
}

bool BookingListRows::event(QEvent* event) {
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && !rows_.isEmpty()) {
        update(rowRect(focusRow_));
    }
    if (event->type() != QEvent::ToolTip) {
        return QWidget::event(event);
    }
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = rowAt(help->pos());
    QString text;
    QRect area;
    if (index >= 0) {
        const BookingListRow& row = rows_[index];
        const Parts parts = partsOf(index);
        const QPoint at = help->pos();
        const QFont base = font();
        if (row.action && parts.action.contains(at) && !busy_.contains(row.id)) {
            text = row.action->toolTip;
            area = parts.action;
        } else if (row.agencyColor && parts.dot.adjusted(-3, -3, 3, 3).contains(at)) {
            text = row.agencyLabel;
            area = parts.dot;
        } else if (parts.room.contains(at) && rowsElided(rowsRoomFont(base), parts.room, row.room)) {
            text = row.room;
            area = parts.room;
        } else if (parts.guest.contains(at) &&
                   rowsElided(rowsGuestFont(base, row.cancelled), parts.guest, row.guest)) {
            text = row.guest;
            area = parts.guest;
        } else if (parts.layout != BookingListRow::Layout::narrow && parts.dates.contains(at) &&
                   rowsElided(base, parts.dates, row.datesWide)) {
            text = row.datesWide;
            area = parts.dates;
        } else if (parts.layout == BookingListRow::Layout::full && parts.plan.contains(at) &&
                   rowsElided(base, parts.plan, row.plan)) {
            text = row.plan;
            area = parts.plan;
        }
    }
    if (text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        // Tooltips show backend data: plain text, whatever it contains.
        QToolTip::showText(help->globalPos(), plainToolTip(text), this, area);
    }
    return true;
}

void BookingListRows::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int index = rowAt(at);
    const bool onAction = index >= 0 && rows_[index].action && partsOf(index).action.contains(at);
    if (index != hoverRow_ || onAction != hoverAction_) {
        if (hoverRow_ >= 0 && hoverRow_ < rows_.size()) {
            update(rowRect(hoverRow_));
        }
        hoverRow_ = index;
        hoverAction_ = onAction;
        if (index >= 0) {
            update(rowRect(index));
        }
    }
    // A hand wherever a press does something: the row opens the booking, a free button runs its step.
    const bool inert = onAction && !pressable(index);
    setCursor(index >= 0 && !inert ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void BookingListRows::leaveEvent(QEvent* event) {
    if (hoverRow_ >= 0 && hoverRow_ < rows_.size()) {
        update(rowRect(hoverRow_));
    }
    hoverRow_ = -1;
    hoverAction_ = false;
    QWidget::leaveEvent(event);
}

void BookingListRows::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    pressRow_ = rowAt(at);
    pressAction_ = pressRow_ >= 0 && rows_[pressRow_].action && partsOf(pressRow_).action.contains(at);
    if (pressRow_ >= 0) {
        moveFocus(pressRow_, pressAction_ && pressable(pressRow_));
    }
}

void BookingListRows::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressRow_ < 0) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const int index = rowAt(at);
    const int pressed = pressRow_;
    const bool onAction = index >= 0 && rows_[index].action && partsOf(index).action.contains(at);
    const bool pressedAction = pressAction_;
    pressRow_ = -1;
    if (index != pressed || onAction != pressedAction) {
        return;
    }
    const qint64 id = rows_[index].id;
    if (!onAction) {
        Q_EMIT tapped(id);
    } else if (pressable(index)) {
        // A second click while the step runs finds the booking busy and sends nothing.
        Q_EMIT actionPressed(id);
    }
}

void BookingListRows::moveFocus(int row, bool onAction) {
    if (rows_.isEmpty()) {
        return;
    }
    const int old = focusRow_;
    focusRow_ = std::clamp(row, 0, static_cast<int>(rows_.size()) - 1);
    focusOnAction_ = onAction && rows_[focusRow_].action.has_value();
    if (old >= 0 && old < rows_.size()) {
        update(rowRect(old));
    }
    update(rowRect(focusRow_));
    if (!hasFocus()) {
        setFocus(Qt::OtherFocusReason);
    }
    // Keep the focused row in view inside the day list's scrolling page.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            if (QWidget* content = scroll->widget()) {
                const QRect target = rowRect(focusRow_);
                const QPoint centre = mapTo(content, target.center());
                scroll->ensureVisible(centre.x(), centre.y(), 0, target.height() / 2 + 8);
            }
            break;
        }
    }
}

void BookingListRows::focusEdge(bool first) {
    moveFocus(first ? 0 : static_cast<int>(rows_.size()) - 1, false);
}

void BookingListRows::keyPressEvent(QKeyEvent* event) {
    if (rows_.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Up:
            if (focusRow_ == 0) {
                Q_EMIT leftAtEdge(false);
            } else {
                moveFocus(focusRow_ - 1, focusOnAction_);
            }
            return;
        case Qt::Key_Down:
            if (focusRow_ >= rows_.size() - 1) {
                Q_EMIT leftAtEdge(true);
            } else {
                moveFocus(focusRow_ + 1, focusOnAction_);
            }
            return;
        case Qt::Key_Home:
            moveFocus(0, false);
            return;
        case Qt::Key_End:
            moveFocus(static_cast<int>(rows_.size()) - 1, false);
            return;
        case Qt::Key_Right:
            moveFocus(focusRow_, true);
            return;
        case Qt::Key_Left:
            moveFocus(focusRow_, false);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space: {
            const qint64 id = rows_[focusRow_].id;
            if (!focusOnAction_) {
                Q_EMIT tapped(id);
            } else if (pressable(focusRow_)) {
                Q_EMIT actionPressed(id);
            }
            return;
        }
        default:
            QWidget::keyPressEvent(event);
    }
}
