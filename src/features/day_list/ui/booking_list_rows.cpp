/*
 * Paints a list of bookings as rows of a single widget, with no child widget per booking.
 * BookingListRow::of prepares the texts and colours, setRows() stores and measures them, and
 * layoutAt() picks one layout for the whole list from its width and column needs. partsOf() then
 * gives the rectangles of a row, and painting, hovering, clicks, tooltips and item() all read
 * those same rectangles, so what is drawn is what reacts. Measures share their index with the rows
 * and must be taken again whenever rows or font change. Row tops are cached for the current width
 * until measure() or a new column floor drops them.
 */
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

// The one-line layouts give each row this height; the narrow layout works out its own from the
// lines it needs.
constexpr int wideRowHeight = 44;
// The least width of the action column, which grows when a step's button needs more.
constexpr int wideActionWidth = 140;

QFont rowsRoomFont(const QFont& base) {
    QFont font = base;
    font.setBold(true);
    return font;
}

// measure(), paintRow() and the tooltip check all take their fonts from these helpers; a font
// changed in just one of them would make texts overflow or be cut without a tooltip. The widget's
// own family stays last in the list as the fallback.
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
    // A fixed pixel size, so badges and status labels do not grow with the widget's font; their
    // weight and letter spacing still count in the measured width.
    font.setPixelSize(10);
    font.setWeight(weight);
    return font;
}

// The room a one-line text needs, rounded up so that drawing it in that room never cuts it.
int rowsTextWidth(const QFont& font, const QString& text) {
    // An advance of 41.2 px becomes 42 + 1 = 43.
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
}

QFont rowsActionFont(const QFont& base, BookingListActionLook::Form form) {
    QFont font = base;
    if (form == BookingListActionLook::Form::text) {
        font.setWeight(QFont::DemiBold);
    }
    return font;
}

// Used for measuring and for drawing alike, so the arrow's width is part of the button's size.
QString rowsActionText(const BookingListActionLook& look) {
    return look.form == BookingListActionLook::Form::text ? look.text + QStringLiteral("  →") : look.text;
}

// The size of the button of a step, before any cut to the room it gets.
QSize rowsActionSize(const BookingListActionLook& look, const QFont& base) {
    using Form = BookingListActionLook::Form;
    // The numbers are the insets paintAction() draws with and must change together with it. A
    // locked pill is 10 padding, 12 icon, 4 gap, text, 10 padding, so a 60 px text makes it 96 px
    // wide and its text starts at 26; the amber form has a 6 px dot and a 6 px gap, so its text
    // starts at 22.
    const int text = rowsTextWidth(rowsActionFont(base, look.form), rowsActionText(look));
    switch (look.form) {
        case Form::locked:
            return {10 + 12 + 4 + text + 10, 24};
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
    // 5 padding, 12 icon and 3 gap put the code 20 px from the left edge, the inset paintRow()
    // uses.
    return {5 + 12 + 3 + rowsTextWidth(rowsSmallFont(base, QFont::Bold, true), roomStatusCode(code)) + 5, 18};
}

QRect rowsCentred(int x, const QRect& line, const QSize& size) {
    // A 30 px button in a 44 px row starts 7 px below the row's top.
    return {x, line.top() + (line.height() - size.height()) / 2, size.width(), size.height()};
}

// Draws a text cut with an ellipsis to its box, vertically centred.
void rowsText(QPainter& painter, const QRect& box, const QString& text, Qt::Alignment align = Qt::AlignLeft) {
    // Narrow rows can squeeze a box to nothing; such a text is left out.
    if (box.width() <= 0) {
        return;
    }
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, static_cast<int>(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

bool rowsElided(const QFont& font, const QRect& box, const QString& text) {
    // The measured width holds one spare pixel, so a box one pixel short still shows the whole
    // text: a measure of 43 counts as cut from a box of 41 downwards.
    return rowsTextWidth(font, text) > box.width() + 1;
}

}  // namespace

// ---- the row's values ----

BookingListRow BookingListRow::of(const RoomReservationRead& reservation, const Room& room,
                                  const std::optional<BookingListAction>& action) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(nullptr);
    // A row is made without a config too: the agency then shows its raw code and the meal plan's
    // name stays empty.
    const UserConfig* config = session && session->userConfig() ? &*session->userConfig() : nullptr;
    BookingListRow row;
    row.id = reservation.id;
    row.unassigned = !reservation.room;
    // A booking without a room shows the name of the room type in the room's place, in amber when
    // painted.
    row.room = row.unassigned ? room.roomType.name : room.name;
    row.guest = reservation.guest.party.name;
    row.cancelled =
        reservation.statusRoom == BookingStatus::cancelled || reservation.statusRoom == BookingStatus::noShow;
    // Cancelled and no-show bookings also get a struck-out grey name; an invoiced one has just its
    // stripe muted.
    const bool muted = row.cancelled || reservation.statusRoom == BookingStatus::invoiced;
    // An unassigned booking leaves the stripe empty, and paintRow() then draws none.
    if (!row.unassigned) {
        row.stripe = muted ? rowsMutedStripe : bookingFolioColor(reservation.folio.colorCode);
    }
    if (!reservation.folio.ota.isEmpty()) {
        row.agencyColor = getOtaColor(reservation.folio.ota, 1.0);
        const std::optional<OtaBrand> brand =
            config ? otaBrand(*config, reservation.folio.ota) : std::nullopt;
        row.agencyLabel = brand ? brand->label : reservation.folio.ota;
    }
    // Converted before the dates are taken, since the local day can differ: 23:30 UTC is already
    // the next day at UTC+2.
    const QDateTime start = reservation.start.toLocalTime();
    const QDateTime end = reservation.end.toLocalTime();
    row.datesWide = shortDateTimeFmt2.format(start) + QStringLiteral(" → ") + shortDateTimeFmt2.format(end);
    row.datesNarrow =
        shortDateFmt.format(start.date()) + QStringLiteral(" → ") + shortDateFmt.format(end.date());
    row.hourly = reservation.folio.invoiceByHour;
    row.stay = row.hourly ? hourStayCount(reservation) : QString::number(nightStayCount(reservation));
    // Two adults and one child read "2 + 1"; without children the number of adults stands alone.
    row.party = reservation.children > 0
                    ? QStringLiteral("%1 + %2").arg(reservation.adults).arg(reservation.children)
                    : QString::number(reservation.adults);
    QString mealPlan;
    if (config) {
        // The first plan with the booking's code wins. An unknown code leaves the name empty, and
        // the text below then starts with its separator.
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
    // A step of kind none is treated like no step: the row gets no button and nothing in it can be
    // pressed but the row.
    if (action && action->action != ListAction::none) {
        row.action = BookingListActionLook::of(*action, reservation, room.name);
    }
    return row;
}

// ---- the painted rows ----

// Where the parts of one row go, in the list's coordinates.
struct BookingListRows::Parts {
    // Rectangles in the coordinates of the widget. A part the row or its layout does not have
    // stays a null rectangle, such as the party and the plan outside the full layout or the dot of
    // a booking without an agency.
    BookingListRow::Layout layout = BookingListRow::Layout::narrow;
    QRect row;
    QRect room, guest, dot, dates, stayIcon, stay, party, plan, badge, status, action;
};

BookingListRows::BookingListRows(QWidget* parent) : QWidget(parent), spin_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("booking_list_rows"));
    setFocusPolicy(Qt::StrongFocus);
    // Hovering is followed by hand, so moves must arrive without a button held down.
    setMouseTracking(true);
    // The paint fills a rounded frame and leaves the corners to whatever lies behind, so the
    // widget must not claim to cover its whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    spin_->setStartValue(0.0);
    spin_->setEndValue(360.0);
    spin_->setDuration(1200);
    // Loops until updateSpinner() or hideEvent() stops it.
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
    // Comes before anything that asks for a rectangle: it brings the measures in step with the new
    // rows and drops the cached tops.
    measure();
    hoverRow_ = -1;
    // A press begun on the old rows is forgotten, so its release cannot open whichever booking now
    // lies at that index.
    pressRow_ = -1;
    // The focus stays at its index, not with its booking. With 10 rows replaced by 4, row 7
    // becomes row 3; an empty list gives 0, which is why users of focusRow_ check for rows first.
    focusRow_ = std::clamp(focusRow_, 0, std::max(0, static_cast<int>(rows_.size()) - 1));
    // The focus falls back to the row when the new one has no step that can be pressed.
    if (focusOnAction_ && !pressable(focusRow_)) {
        focusOnAction_ = false;
    }
    updateGeometry();
    updateSpinner();
    update();
}

void BookingListRows::setBusy(const QSet<qint64>& busy) {
    // No new measuring is needed: columns and line breaks count the idle button's width even while
    // the spinner shows, so a step that starts or ends does not move other parts or change a row's
    // height.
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
        // A busy booking without a step has no spinner box, so it does not keep the animation
        // running.
        if (row.action && busy_.contains(row.id)) {
            any = true;
            break;
        }
    }
    // Runs while the widget is visible and has something to turn; showEvent() asks again, so a
    // booking marked busy while hidden starts turning once shown.
    if (any && isVisible()) {
        if (spin_->state() != QAbstractAnimation::Running) {
            spin_->start();
        }
    } else {
        spin_->stop();
    }
}

void BookingListRows::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // Every width depends on the font. The floor set through lineUp() still comes from the old
        // measures, hence the signal for whoever lines the blocks up.
        measure();
        updateGeometry();
        Q_EMIT needsChanged();
    }
    QWidget::changeEvent(event);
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
    // One pixel on either side belongs to the frame, so the layout is chosen for the width inside
    // it, as in rowTops() and partsOf().
    return layoutAt(width() - 2);
}

// Column by column the wider of the two, so the order in which sets are united makes no
// difference.
BookingListColumns BookingListColumns::united(const BookingListColumns& other) const {
    BookingListColumns both;
    both.room = std::max(room, other.room);
    both.guest = std::max(guest, other.guest);
    both.dates = std::max(dates, other.dates);
    both.stay = std::max(stay, other.stay);
    both.party = std::max(party, other.party);
    both.plan = std::max(plan, other.plan);
    both.badge = std::max(badge, other.badge);
    both.status = std::max(status, other.status);
    both.action = std::max(action, other.action);
    return both;
}

// Takes the sizes of each row and, from them, the widest need of each column. The dates column
// counts the long form, since columns serve the one-line layouts; the narrow layout reads its
// shorter dates from the row's own measures.
void BookingListRows::measure() {
    const QFont base = font();
    measures_.clear();
    measures_.reserve(rows_.size());
    needs_ = {};
    for (const BookingListRow& row : std::as_const(rows_)) {
        Measures m;
        m.room = rowsTextWidth(rowsRoomFont(base), row.room);
        m.guest = rowsTextWidth(rowsGuestFont(base, row.cancelled), row.guest);
        m.datesWide = rowsTextWidth(base, row.datesWide);
        m.datesNarrow = rowsTextWidth(base, row.datesNarrow);
        // The 14 px icon and its 3 px gap; both layouts start the text 17 px into the box
        // accordingly.
        m.stay = 14 + 3 + rowsTextWidth(base, row.stay);
        m.party = rowsTextWidth(base, row.party);
        m.plan = rowsTextWidth(base, row.plan);
        m.status = rowsStatusSize(row.status, base);
        if (row.boardStatus) {
            m.badge = rowsBadgeSize(*row.boardStatus, base);
        }
        if (row.action) {
            m.action = rowsActionSize(*row.action, base);
        }
        needs_.room = std::max(needs_.room, m.room);
        // The agency dot shares the guest column: 6 px gap and 7 px dot, so a name of 100 px asks
        // for 113.
        needs_.guest = std::max(needs_.guest, m.guest + (row.agencyColor ? 6 + 7 : 0));
        needs_.dates = std::max(needs_.dates, m.datesWide);
        needs_.stay = std::max(needs_.stay, m.stay);
        needs_.party = std::max(needs_.party, m.party);
        needs_.plan = std::max(needs_.plan, m.plan);
        needs_.badge = std::max(needs_.badge, m.badge.width());
        needs_.status = std::max(needs_.status, m.status.width());
        needs_.action = std::max(needs_.action, m.action.width());
        measures_.append(m);
    }
    // No width equals -1, so the next currentTops() works the tops out again.
    topsWidth_ = -1;
}

void BookingListRows::setColumnFloor(const BookingListColumns& floor) {
    // A wider floor can push the list out of a one-line layout and so change its height; tops and
    // geometry are therefore renewed along with the picture.
    floor_ = floor;
    topsWidth_ = -1;
    updateGeometry();
    update();
}

// Two passes, since the widest needs are known only after every block has been asked. Guest
// columns of 120 and 180 px both get a floor of 180, and blocks of the same width then line up
// their columns.
void BookingListRows::lineUp(const QList<BookingListRows*>& blocks) {
    BookingListColumns widest;
    for (const BookingListRows* block : blocks) {
        widest = widest.united(block->needs());
    }
    for (BookingListRows* block : blocks) {
        block->setColumnFloor(widest);
    }
}

// The widths of the one-line layouts' columns: the fixed ones at least as wide as a row has them, each grown
// to what its widest text needs.
BookingListColumns BookingListRows::columns() const {
    // Guest, dates and plan get no least width here: they share what the other columns leave.
    BookingListColumns fixed;
    fixed.room = 72;
    fixed.stay = 44;
    fixed.party = 64;
    fixed.badge = 56;
    fixed.status = 104;
    fixed.action = wideActionWidth;
    return fixed.united(needs_).united(floor_);
}

namespace {

constexpr int rowsPaddingLeft = 14;
constexpr int rowsPaddingRight = 10;
constexpr int rowsSpacing = 10;

// The room a one-line layout needs with every column whole, the shared columns at their widest text.
int rowsOneLineWidth(const BookingListColumns& c, bool full) {
    const int fixed =
        c.room + c.guest + c.dates + c.stay + c.badge + c.status + c.action + (full ? c.party + c.plan : 0);
    // Nine columns have eight gaps between them, seven have six. Seven columns that add up to 600
    // px need 14 + 600 + 60 + 10 = 684.
    const int items = full ? 9 : 7;
    return rowsPaddingLeft + fixed + rowsSpacing * (items - 1) + rowsPaddingRight;
}

// Shares the free room among the shared columns as evenly as their needs let: a column that needs more than
// an even share keeps what it needs, the others split the rest.
QList<int> rowsShared(const QList<int>& needs, int room) {
    // Needs of 300, 100 and 80 in 540 px: the even share is 180, so the first keeps 300; the
    // remaining 240 make 120 each, which covers the other two. The room must be at least the sum
    // of the needs, otherwise the widths can add up to more than it.
    QList<int> widths = needs;
    QList<int> open;
    for (int i = 0; i < needs.size(); ++i) {
        open.append(i);
    }
    int left = room;
    bool settled = false;
    while (!settled && !open.isEmpty()) {
        settled = true;
        const int even = left / static_cast<int>(open.size());
        for (qsizetype k = 0; k < open.size(); ++k) {
            // Taking out a column that needs more than the share makes the share of the others
            // smaller, so one that fitted before may not fit now. Hence the loop starts over after
            // each removal.
            if (needs[open[k]] > even) {
                widths[open[k]] = needs[open[k]];
                left -= needs[open[k]];
                open.removeAt(k);
                settled = false;
                break;
            }
        }
    }
    if (!open.isEmpty()) {
        // The division rounds down; a pixel or two may stay unused at the end of the row.
        const int even = left / static_cast<int>(open.size());
        for (const int i : open) {
            widths[i] = even;
        }
    }
    return widths;
}

}  // namespace

BookingListRow::Layout BookingListRows::layoutAt(int rowWidth) const {
    using Layout = BookingListRow::Layout;
    const BookingListColumns c = columns();
    // Both tests must pass: a least width for the layout, and room for each column at its widest
    // text. A 1100 px row whose full layout needs 1150 falls to the wide one if that fits,
    // otherwise to the narrow one, so the one-line layouts do not cut the measured texts.
    if (rowWidth >= 1050 && rowsOneLineWidth(c, true) <= rowWidth) {
        return Layout::full;
    }
    if (rowWidth >= 668 && rowsOneLineWidth(c, false) <= rowWidth) {
        return Layout::wide;
    }
    return Layout::narrow;
}

// Returns one entry more than there are rows: the top of each, then the bottom of the last. Two
// one-line rows give 1, 46 and 90: the frame's pixel, 44 px, a separator pixel, 44 px. An empty
// list gives the single entry 1, so the last entry can be read without a check.
QList<int> BookingListRows::rowTops(int width) const {
    QList<int> tops;
    tops.reserve(rows_.size() + 1);
    const int rowWidth = width - 2;
    const bool oneLine = layoutAt(rowWidth) != BookingListRow::Layout::narrow;
    int y = 1;
    for (int i = 0; i < rows_.size(); ++i) {
        tops.append(y);
        // The height of a narrow row does not depend on where it lies, so it is measured at top 0.
        y += (oneLine ? wideRowHeight : narrowParts(i, 0, rowWidth).row.height()) + 1;
    }
    tops.append(rows_.isEmpty() ? 1 : y - 1);
    return tops;
}

const QList<int>& BookingListRows::currentTops() const {
    // Kept for the widget's own width alone; heightForWidth() may be asked for other widths and
    // works those out afresh without disturbing the cache.
    if (topsWidth_ != width()) {
        tops_ = rowTops(width());
        topsWidth_ = width();
    }
    return tops_;
}

int BookingListRows::heightForWidth(int width) const {
    // One more pixel for the lower frame line: two one-line rows are 91 px high.
    return rowTops(width).constLast() + 1;
}

QSize BookingListRows::sizeHint() const {
    // A widget not laid out yet may be very narrow, which would wrap each row to many lines and
    // ask for far too much height.
    const int width = std::max(this->width(), 320);
    return {width, heightForWidth(width)};
}

QRect BookingListRows::rowRect(int index) const {
    const QList<int>& tops = currentTops();
    // The next top less its separator pixel, or the stored bottom for the last row. The index must
    // be that of an existing row.
    const int bottom = index + 1 < rows_.size() ? tops[index + 1] - 1 : tops.constLast();
    return {1, tops[index], width() - 2, bottom - tops[index]};
}

int BookingListRows::rowIndexAt(int y) const {
    const QList<int>& tops = currentTops();
    // Finds the last row that starts at or above y, leaving out the closing entry, which is no
    // row. With tops 1 and 46, y = 45 gives row 0 and y = 46 row 1. Values outside are clamped to
    // the nearest row, and an empty list gives 0, so callers check for rows themselves.
    const auto after = std::upper_bound(tops.cbegin(), tops.cend() - 1, y);
    return std::clamp(static_cast<int>(after - tops.cbegin()) - 1, 0,
                      std::max(0, static_cast<int>(rows_.size()) - 1));
}

int BookingListRows::rowAt(const QPoint& point) const {
    if (rows_.isEmpty() || point.x() < 1 || point.x() >= width() - 1 || point.y() < 1) {
        return -1;
    }
    const int index = rowIndexAt(point.y());
    // The separator line belongs to the row above in rowIndexAt() but lies outside its rectangle,
    // so a point on it hits no row.
    return rowRect(index).contains(point) ? index : -1;
}

bool BookingListRows::pressable(int index) const {
    // Takes any index, such as the -1 of no row, so callers need no check of their own.
    if (index < 0 || index >= rows_.size()) {
        return false;
    }
    const BookingListRow& row = rows_[index];
    return row.action && row.action->form != BookingListActionLook::Form::locked && !busy_.contains(row.id);
}

// Worked out anew on each call from rows, measures, busy set and width, so there are no stored
// rectangles to keep up to date.
BookingListRows::Parts BookingListRows::partsOf(int index) const {
    const QRect row = rowRect(index);
    const BookingListRow::Layout layout = layoutAt(row.width());
    if (layout == BookingListRow::Layout::narrow) {
        return narrowParts(index, row.top(), row.width());
    }
    return oneLineParts(index, row, layout);
}

// One line, the columns in their order: the fixed ones as wide as the widest row of the list needs, the
// guest, the dates and the meal plan sharing the rest.
BookingListRows::Parts BookingListRows::oneLineParts(int index, const QRect& row,
                                                     BookingListRow::Layout layout) const {
    const BookingListRow& data = rows_[index];
    const Measures& m = measures_[index];
    const bool full = layout == BookingListRow::Layout::full;
    const BookingListColumns c = columns();
    Parts parts;
    parts.layout = layout;
    parts.row = row;
    // What the shared columns need plus all the width left over. A wide row of 800 px that needs
    // 700, with 150 for the guest and 160 for the dates, shares 410; as the layout was chosen to
    // fit, this is at least the sum of their needs.
    const int shared = row.width() - rowsOneLineWidth(c, full) + c.guest + c.dates + (full ? c.plan : 0);
    const QList<int> widths =
        rowsShared(full ? QList<int>{c.guest, c.dates, c.plan} : QList<int>{c.guest, c.dates}, shared);
    int x = row.left() + rowsPaddingLeft;
    // Cuts the next column from the left and steps over the gap, so the calls below must follow
    // the order of the columns on screen.
    const auto take = [&x, &row](int width) {
        const QRect box(x, row.top(), width, row.height());
        x += width + rowsSpacing;
        return box;
    };
    parts.room = take(c.room);
    parts.guest = take(widths[0]);
    if (data.agencyColor) {
        // The guest's box shrinks to the name so that the dot follows it directly: a 90 px name
        // puts the dot 96 px from the column's start. The 13 px kept back are the dot and its gap.
        parts.guest.setWidth(std::max(0, std::min(parts.guest.width() - 13, m.guest)));
        parts.dot = rowsCentred(parts.guest.right() + 1 + 6, row, QSize(7, 7));
    }
    parts.dates = take(widths[1]);
    const QRect stayBox = take(c.stay);
    parts.stayIcon = rowsCentred(stayBox.left(), row, QSize(14, 14));
    parts.stay = QRect(stayBox.left() + 17, row.top(), stayBox.width() - 17, row.height());
    // These two calls are skipped as a pair in the wide layout, which matches the seven columns
    // counted in rowsOneLineWidth().
    if (full) {
        parts.party = take(c.party);
        parts.plan = take(widths[2]);
    }
    // The column is taken even for a row without a badge, so the columns after it stay aligned
    // with the other rows.
    const QRect badgeBox = take(c.badge);
    if (data.boardStatus) {
        parts.badge = rowsCentred(badgeBox.left(), row, m.badge).intersected(badgeBox);
    }
    const QRect statusBox = take(c.status);
    parts.status = rowsCentred(statusBox.left(), row, m.status).intersected(statusBox);
    const QRect actionBox = take(c.action);
    if (data.action) {
        // The spinner's box replaces the button while the step runs, at the same right edge.
        // QRect::right() is the last pixel inside, hence the + 1.
        const QSize action = busy_.contains(data.id) ? QSize(28, 28) : m.action;
        const int width = std::min(action.width(), actionBox.width());
        parts.action = rowsCentred(actionBox.right() + 1 - width, row, QSize(width, action.height()));
    }
    return parts;
}

// Two lines or more: the room, the guest and the status on the first (the status goes down when the guest's
// name needs the room), then the dates, the stay and the room state, wrapping as a group, and the step's
// button at the end.
BookingListRows::Parts BookingListRows::narrowParts(int index, int top, int rowWidth) const {
    constexpr int gap = 8;
    constexpr int lineHeight = 30;
    const BookingListRow& data = rows_[index];
    const Measures& m = measures_[index];
    Parts parts;
    parts.layout = BookingListRow::Layout::narrow;
    const int left = 1 + rowsPaddingLeft;
    // The first pixel past the content, not the last one inside it; the wrapping tests below
    // compare against it in that sense.
    const int right = 1 + rowWidth - rowsPaddingRight;
    const int lineWidth = std::max(0, right - left);
    const QRect first(left, top + 8, lineWidth, 20);
    const int dotPart = data.agencyColor ? 7 + gap : 0;
    const int statusPart = m.status.width() + gap;
    // The status stays on the first line when all of it fits uncut. Room 40, guest 120, dot 7 and
    // status 70 with their 8 px gaps need 40 + 8 + 120 + 15 + 78 = 261 px.
    const bool statusFirst = m.room + gap + m.guest + dotPart + statusPart <= lineWidth;
    const int nameRoom = lineWidth - dotPart - (statusFirst ? statusPart : 0);
    // When both names do not fit, the room gives way first, but not below 110 px or its own width
    // if smaller. With 250 px for a room of 160 and a guest of 120, the room gets 250 - 8 - 120 =
    // 122 and the guest stays whole; a guest of 200 leaves the room 110 and is itself cut to 132.
    const int roomWidth = m.room + gap + m.guest <= nameRoom
                              ? m.room
                              : std::max(std::min(m.room, 110), nameRoom - gap - m.guest);
    parts.room = QRect(left, first.top(), std::clamp(roomWidth, 0, lineWidth), first.height());
    // Moves left as the status and then the dot take their places at the right end; the guest's
    // name may run up to it.
    int lineEnd = right;
    if (statusFirst) {
        parts.status = rowsCentred(right - m.status.width(), first, m.status);
        lineEnd = parts.status.left() - gap;
    }
    if (data.agencyColor) {
        parts.dot = rowsCentred(lineEnd - 7, first, QSize(7, 7));
        lineEnd = parts.dot.left() - gap;
    }
    const int guestLeft = parts.room.right() + 1 + gap;
    parts.guest =
        QRect(guestLeft, first.top(), std::max(0, std::min(m.guest, lineEnd - guestLeft)), first.height());

    // The group wraps item by item; an item wider than a whole line is cut to it.
    int lineTop = first.bottom() + 1 + 4;
    int x = left;
    const auto place = [&](int width, int height) {
        width = std::min(width, lineWidth);
        // An item at the start of a line stays there however wide it is, so wrapping cannot leave
        // an empty line or go on without end.
        if (x > left && x + width > right) {
            lineTop += lineHeight;
            x = left;
        }
        const QRect box = rowsCentred(x, QRect(left, lineTop, lineWidth, lineHeight), QSize(width, height));
        x += width + rowsSpacing;
        return box;
    };
    parts.dates = place(m.datesNarrow, lineHeight);
    const QRect stayBox = place(m.stay, lineHeight);
    parts.stayIcon = rowsCentred(stayBox.left(), stayBox, QSize(14, 14));
    parts.stay = QRect(stayBox.left() + 17, stayBox.top(), stayBox.width() - 17, stayBox.height());
    if (data.boardStatus) {
        parts.badge = place(m.badge.width(), m.badge.height());
    }
    // The status joins the group when the first line had no room for it.
    if (!statusFirst) {
        parts.status = place(m.status.width(), m.status.height());
    }
    if (data.action) {
        const int width = std::min(m.action.width(), lineWidth);
        // Decided by the idle button's width even while the spinner shows, so the row keeps its
        // height when a step starts.
        if (x > left && x + width > right) {
            lineTop += lineHeight;
        }
        const QRect line(left, lineTop, lineWidth, lineHeight);
        const QSize shown = busy_.contains(data.id) ? QSize(28, 28) : QSize(width, m.action.height());
        parts.action = rowsCentred(right - shown.width(), line, shown);
    }
    // The last line used plus 8 px of padding. With everything on two lines that is 8 + 20 + 4 +
    // 30 + 8 = 70 px.
    parts.row = QRect(1, top, rowWidth, lineTop + lineHeight + 8 - top);
    return parts;
}

QPixmap BookingListRows::icon(AppIcon which, const QColor& color, int size) const {
    // Icon, colour with its alpha and size make up the key, so repeated paints, such as each turn
    // of a spinner, take the pixmap from the cache.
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
    // Inset by half a pixel so that the 1 px pen, centred on the path, fills whole pixels and
    // stays inside the widget.
    frame.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.fillPath(frame, Qt::white);
    painter.save();
    // Keeps hover fills and stripes of the first and last row inside the rounded corners. The clip
    // is lifted before the frame is drawn, as it would cut away the outer half of the border.
    painter.setClipPath(frame);
    const QRect exposed = event->rect();
    const int first = rowIndexAt(exposed.top());
    // rowIndexAt() gives 0 for an empty list, so the end is set to -1 to skip the loop. Rows
    // outside the exposed part are not painted.
    const int last = rows_.isEmpty() ? -1 : rowIndexAt(exposed.bottom());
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

// Later steps paint over earlier ones: the hover fill comes first, the stripe after it so that it
// keeps its colour, and the focus ring last. Each step sets its own pen and brush because the ones
// before leave theirs behind.
void BookingListRows::paintRow(QPainter& painter, int index) {
    const BookingListRow& data = rows_[index];
    const Parts parts = partsOf(index);
    const QFont base = font();
    const bool hovered = index == hoverRow_;
    // With the pointer on the button, the button alone shows the hover, as the row itself would
    // not be what a click acts on.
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

    // A badge cut to nothing by its column is skipped, so no stray icon is drawn.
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
        // Half a pixel inwards, so that the optional 1 px border falls on whole pixels.
        painter.drawRoundedRect(QRectF(parts.status).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.setFont(rowsSmallFont(base, QFont::DemiBold, false));
        painter.setPen(QColor::fromRgba(data.status.foreground));
        rowsText(painter, parts.status.adjusted(6, 0, -6, 0), data.status.label);
    }

    if (data.action) {
        paintAction(painter, data, parts.action, hovered && hoverAction_);
    }
    if (data.stripe) {
        // Lies within the 14 px of left padding, so it covers no text.
        painter.fillRect(QRect(parts.row.left(), parts.row.top(), 4, parts.row.height()), *data.stripe);
    }
    if (hasFocus() && index == focusRow_) {
        painter.setPen(QPen(themeColor(ColorRole::primary), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The ring lies 2 px outside a button but 2 px inside a row, where the neighbours and the
        // frame leave no room around it.
        const QRect target =
            focusOnAction_ ? parts.action.adjusted(-2, -2, 2, 2) : parts.row.adjusted(2, 2, -2, -2);
        painter.drawRoundedRect(QRectF(target).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
}

void BookingListRows::paintAction(QPainter& painter, const BookingListRow& row, const QRect& rect,
                                  bool hovered) {
    using Form = BookingListActionLook::Form;
    const BookingListActionLook& look = *row.action;
    // Comes before the forms: a busy step shows its spinner whatever its look.
    if (busy_.contains(row.id)) {
        QPen pen(rowsInk, 1.0);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF circle = QRectF(rect.left() + 5, rect.top() + 5, 18, 18).adjusted(1.5, 1.5, -1.5, -1.5);
        const double start = spin_->currentValue().toDouble();
        // drawArc() counts in sixteenths of a degree, counter-clockwise. The negated start makes
        // the arc turn clockwise, and 270 * 16 draws three quarters of the circle; at 90 degrees
        // the start is -1440.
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
            // The insets here and in the other forms repeat the sums in rowsActionSize(), so an
            // uncut button has exactly the room its text was measured for.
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

// Looks up a painted part by the name a widget would have: "list_row_42" gives the whole row of
// booking 42, "list_action_42" its button. Unknown prefixes, ids that are no number and buttons of
// bookings without a step give nothing.
std::optional<BookingListRows::Item> BookingListRows::item(const QString& key) const {
    const bool action = key.startsWith(QLatin1String("list_action_"));
    if (!action && !key.startsWith(QLatin1String("list_row_"))) {
        return std::nullopt;
    }
    bool ok = false;
    // 12 and 9 are the lengths of the two prefixes.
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
    // The focus ring is drawn only while the widget has the focus, so its row is repainted on both
    // changes before the event goes its normal way.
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
        const bool narrow = parts.layout == BookingListRow::Layout::narrow;
        const QString dates = narrow ? row.datesNarrow : row.datesWide;
        // A text the row had to cut, where the list is too narrow for it, shows whole as its tooltip.
        const auto cut = [&](const QRect& box, const QFont& font, const QString& whole) {
            return box.contains(at) && rowsElided(font, box, whole);
        };
        // A running step shows a spinner, not the text or reason the look holds, so its tooltip is
        // left out.
        if (row.action && parts.action.contains(at) && !busy_.contains(row.id)) {
            const QSize need = rowsActionSize(*row.action, base);
            text = row.action->toolTip;
            // A button cut by its column puts its full text on the line above the reason, unless
            // the reason already contains it, as a locked pill's does when it has no subtitle.
            if (need.width() > parts.action.width() && !text.contains(row.action->text)) {
                text = text.isEmpty() ? row.action->text : row.action->text + QLatin1Char('\n') + text;
            }
            area = parts.action;
        } else if (row.agencyColor && parts.dot.adjusted(-3, -3, 3, 3).contains(at)) {
            text = row.agencyLabel;
            area = parts.dot;
        } else if (cut(parts.room, rowsRoomFont(base), row.room)) {
            text = row.room;
            area = parts.room;
        } else if (cut(parts.guest, rowsGuestFont(base, row.cancelled), row.guest)) {
            text = row.guest;
            area = parts.guest;
        } else if (cut(parts.dates, base, dates)) {
            text = dates;
            area = parts.dates;
        } else if (cut(parts.stay, base, row.stay)) {
            text = row.stay;
            area = parts.stay;
        } else if (parts.layout == BookingListRow::Layout::full && cut(parts.plan, base, row.plan)) {
            text = row.plan;
            area = parts.plan;
        } else if (cut(parts.status.adjusted(6, 0, -6, 0), rowsSmallFont(base, QFont::DemiBold, false),
                       row.status.label)) {
            text = row.status.label;
            area = parts.status;
        }
    }
    if (text.isEmpty()) {
        // Closes a tooltip still open from another part; ignoring the event leaves it to the
        // parent widget.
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
    // Repaints on a change of row or part, not on each move: the row left behind and the one
    // entered.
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
    // A press is merely remembered; the release decides. The focus moves at once, and goes to the
    // button when its step can be pressed, otherwise to the row.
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
    // Cleared before any signal goes out, because a receiver may set new rows or start another
    // action at once.
    pressRow_ = -1;
    // Letting go on another row, or on the row after pressing its button, cancels the click.
    if (index != pressed || onAction != pressedAction) {
        return;
    }
    // Copied before emitting, since the rows may be replaced while the signal is handled.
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
    // Any step can take the focus, a locked or running one too; whether it can be pressed is
    // tested when a key asks for it. A row without a step takes the focus itself.
    focusOnAction_ = onAction && rows_[focusRow_].action.has_value();
    // The old index may lie past the end of a list that has become shorter.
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
                // Half the row's height as margin around its centre brings the whole row into
                // view, with 8 px to spare: 30 px for a row of 44. Just the nearest scroll area is
                // moved.
                scroll->ensureVisible(centre.x(), centre.y(), 0, target.height() / 2 + 8);
            }
            break;
        }
    }
}

void BookingListRows::focusEdge(bool first) {
    // Lands on the row, not on its button. For an empty list the index is -1, and moveFocus()
    // returns before using it.
    moveFocus(first ? 0 : static_cast<int>(rows_.size()) - 1, false);
}

void BookingListRows::keyPressEvent(QKeyEvent* event) {
    if (rows_.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Up:
            // At either end the focus stays put and the signal says which way it wanted to go:
            // false upwards, true downwards.
            if (focusRow_ == 0) {
                Q_EMIT leftAtEdge(false);
            } else {
                // Carries the focus from button to button; a row without a step takes it as a
                // whole, and the rows after it then do as well.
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
            // The keys emit the same signals as a click, and a locked or running step swallows the
            // key instead of opening the booking.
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
