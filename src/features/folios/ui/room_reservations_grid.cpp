/*
 * Draws a scrollable calendar of rooms against days, with a frozen date header and name column,
 * and turns clicks into signals. setData stores the input, then relayout computes the layout,
 * prepares the texts and sets the scroll ranges; painting, tooltips and mouse handling read that
 * same layout afterwards. Positions in the layout are content coordinates, counted from the
 * top-left of the body, and are shifted by the frozen sizes and the scroll bar values to reach the
 * viewport. The open room type groups are kept in QSettings and passed into the layout at each
 * relayout.
 */
#include "features/folios/ui/room_reservations_grid.h"

#include "app_localizations.h"
#include "features/folios/ui/ota_widgets.h"
#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSettings>
#include <QTextOption>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

using namespace grid_metrics;

// Key of the stored list of open groups. Changing it makes loadExpandedTypeIds find nothing, so
// the user's earlier choice is dropped.
const QString expandedKey = QStringLiteral("expandedRoomTypeIds");
// Colours are written as alpha, red, green, blue. Some have an alpha below FF, which is why the
// painting code converts them with QColor::fromRgba: the plain QColor constructor for a QRgb
// ignores alpha.
constexpr QRgb gridLine = 0xFFE0E0E0;
constexpr QRgb selectedDay = 0xFFF9F5CD;
constexpr QRgb groupBackground = 0xFFF3F5F7;
constexpr QRgb amber = 0xFDF5AA01;
constexpr QRgb plusSign = 0xFFBDBDBD;
constexpr QRgb shadeFrom = 0xFFF1F3F5;
constexpr QRgb shadeTo = 0xFFA3AAB4;
constexpr QRgb freeNone = 0xFFA0221A;
constexpr QRgb freeSome = 0xDD000000;
constexpr QRgb badgeColor = 0xFFB42318;
constexpr QRgb hatchBlock = 0xFFB42318;

// Mixes each channel linearly and returns an opaque colour; the alpha of both inputs is dropped. t
// is not clamped, so it has to lie in 0 to 1. Red from 241 to 163 at t = 0.5 gives 241 - 39 = 202.
QColor blend(QRgb from, QRgb to, double t) {
    const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)), mix(qBlue(from), qBlue(to)));
}

// Works out the opaque result of laying a tint over a base, so the painter needs no real
// transparency. Amber at 0.12 over the group background (243, 245, 247) gives (243, 236, 217).
QColor over(const QColor& top, double opacity, QRgb base) {
    QColor tinted = top;
    tinted.setAlphaF(opacity);
    return blend(base, tinted.rgb(), opacity);
}

// Qt tries the families in order, so the application's own family is the fallback when neither
// condensed name is installed. The size is applied in pixels, with any fraction cut off.
QFont condensed(double pointSize, bool semiBold = false) {
    QFont font = QApplication::font();
    font.setFamilies({semiBold ? QStringLiteral("IBMPlexSansCondensedSemiBold")
                               : QStringLiteral("IBMPlexSansCondensedRegular"),
                      QStringLiteral("IBM Plex Sans Condensed"), QApplication::font().family()});
    font.setPixelSize(static_cast<int>(pointSize));
    return font;
}

QFont sized(int pixels, bool bold = false) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Outlines a box that may be rounded on one side only, which addRoundedRect cannot do. The
// one-sided forms start and end on the square side, and closeSubpath draws that straight edge.
// Each corner is a quadratic curve with the true corner as its control point.
QPainterPath boxPath(const QRectF& rect, bool roundLeft, bool roundRight) {
    QPainterPath path;
    const double r = boxRadius;
    if (roundLeft && roundRight) {
        path.addRoundedRect(rect, r, r);
        return path;
    }
    const double x0 = rect.left();
    const double x1 = rect.right();
    const double y0 = rect.top();
    const double y1 = rect.bottom();
    if (roundLeft) {
        path.moveTo(x1, y0);
        path.lineTo(x0 + r, y0);
        path.quadTo(x0, y0, x0, y0 + r);
        path.lineTo(x0, y1 - r);
        path.quadTo(x0, y1, x0 + r, y1);
        path.lineTo(x1, y1);
    } else if (roundRight) {
        path.moveTo(x0, y0);
        path.lineTo(x1 - r, y0);
        path.quadTo(x1, y0, x1, y0 + r);
        path.lineTo(x1, y1 - r);
        path.quadTo(x1, y1, x1 - r, y1);
        path.lineTo(x0, y1);
    } else {
        path.addRect(rect);
    }
    path.closeSubpath();
    return path;
}

}  // namespace

// Fonts are made once here because both the text preparation and the painting must use the same
// ones. The stored open groups are read before any data arrives, so the first setData already lays
// out with them.
ReservationGridView::ReservationGridView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("reservation_grid"));
    horizontalScrollBar()->setObjectName(QStringLiteral("calendar_horizontal_scroll"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held, and the cursor would not
    // change on hover.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the viewport before painting, so paintEvent must fill the whole region
    // it is asked for.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    labelFont_ = sized(11);
    labelLineHeight_ = QFontMetricsF(labelFont_).height();
    figureFont_ = condensed(13);
    badgeFont_ = sized(8);
    nameFont_ = sized(8);
    groupNameFont_ = sized(8, true);
    weekdayFont_ = sized(9);
    dayFont_ = sized(13, true);
    monthFont_ = sized(8);
    arrowFont_ = sized(15);
    // Also records whether a stored choice exists, which decides if applySingleTypeDefault may
    // act.
    expandedTypeIds_ = loadExpandedTypeIds(&hadStoredExpanded_);
}

// hadStored must point to a bool and is set from the presence of the key alone, so a stored list
// without a usable id still counts as the user's choice. Entries that are not numbers are skipped:
// "7", "x", "7" gives just 7.
QList<qint64> ReservationGridView::loadExpandedTypeIds(bool* hadStored) {
    const QSettings settings;
    *hadStored = settings.contains(expandedKey);
    QList<qint64> ids;
    for (const QString& entry : settings.value(expandedKey).toStringList()) {
        bool ok = false;
        const qint64 id = entry.toLongLong(&ok);
        // Ids must be unique, because toggleType removes a single occurrence and a second copy
        // would keep the group open.
        if (ok && !ids.contains(id)) {
            ids.append(id);
        }
    }
    return ids;
}

// Overwrites the whole stored list with decimal texts, the form loadExpandedTypeIds parses. Only
// toggleType calls it, so a group opened by the single-type default is not saved by that alone.
void ReservationGridView::persistExpandedTypeIds() const {
    QStringList texts;
    for (qint64 id : expandedTypeIds_) {
        texts.append(QString::number(id));
    }
    QSettings().setValue(expandedKey, texts);
}

// Opens the group by itself when there is nothing to choose between: at least two rooms that are
// not deleted, all of one type. It runs on each setData but decides once, and never when a choice
// was stored. Three live rooms of type 7 open group 7; one live room, or rooms of two types, open
// nothing.
void ReservationGridView::applySingleTypeDefault() {
    if (hadStoredExpanded_ || singleTypeDefaultApplied_) {
        return;
    }
    QList<const Room*> live;
    for (const Room& room : input_.rooms) {
        if (!room.deleted) {
            // These pointers refer into input_.rooms and are valid only while that list stays
            // unchanged, so they do not leave this method.
            live.append(&room);
        }
    }
    if (live.isEmpty()) {
        return;  // decided once the rooms are known
    }
    const qint64 typeId = live.first()->roomType.id;
    const bool oneType =
        std::all_of(live.begin(), live.end(), [typeId](const Room* r) { return r->roomType.id == typeId; });
    if (oneType && live.size() >= 2 && !expandedTypeIds_.contains(typeId)) {
        expandedTypeIds_.append(typeId);
    }
    // Set even when nothing was opened, so that rooms arriving or vanishing later do not make a
    // group open on its own.
    singleTypeDefaultApplied_ = true;
}

// The old day width and the presence of a layout are read before input_ is replaced, since the
// scroll correction below needs them. The default for open groups comes before relayout, which
// copies the open ids into the input.
void ReservationGridView::setData(ReservationGridInput input, QDate selectedDate) {
    const double oldWidth = input_.dayWidth;
    const bool hadLayout = layout_.dayCount() > 0;
    input_ = std::move(input);
    selectedDate_ = selectedDate;
    applySingleTypeDefault();
    relayout();
    if (hadLayout && oldWidth != input_.dayWidth && oldWidth > 0) {
        // The day in the middle of the view stays in the middle when the zoom changes.
        QScrollBar* bar = horizontalScrollBar();
        const double v = viewport()->width() - nameColumnWidth;
        // Scales the content position under the centre of the view, then steps back half a view.
        // With 600 visible pixels, the bar at 300 and days going from 40 to 80 wide: (300 + 300) *
        // 80 / 40 - 300 = 900. The clamp relies on relayout having already set the range for the
        // new width.
        const double offset = (bar->value() + v / 2) * input_.dayWidth / oldWidth - v / 2;
        bar->setValue(std::clamp(static_cast<int>(std::lround(offset)), bar->minimum(), bar->maximum()));
    }
}

// The layout does not take the selected date, so a repaint is enough. Nothing is scrolled and
// dateSelected is not emitted.
void ReservationGridView::setSelectedDate(const QDate& date) {
    selectedDate_ = date;
    viewport()->update();
}

// removeOne reports false when the id was not in the list, which means the group was closed and is
// now to be opened.
void ReservationGridView::toggleType(qint64 roomTypeId) {
    if (!expandedTypeIds_.removeOne(roomTypeId)) {
        expandedTypeIds_.append(roomTypeId);
    }
    // From here on the user has made a choice, so the single-type default must not override it at
    // the next setData.
    hadStoredExpanded_ = true;
    persistExpandedTypeIds();
    relayout();
}

// Brings all derived state in line with input_ and the open groups; any change to either has to
// end here. The order matters: the layout reads the fields set first, the prepared texts are
// indexed by the new rows and days, and the scroll ranges come from the new content size.
void ReservationGridView::relayout() {
    input_.expandedTypeIds = expandedTypeIds_;
    // The layout gets the same font that paintBox later sets for the labels, so the two must stay
    // in step.
    input_.labelFont = labelFont_;
    layout_ = ReservationGridLayout::compute(input_);
    prepareTexts();
    updateScrollBars();
    viewport()->update();
}

// The range is the content size less the visible body, never below zero: content 1200 wide with
// 600 visible scrolls from 0 to 600. Rounding the content up keeps a last fraction of a pixel
// reachable. One single step is a day sideways or a row down, which the arrow keys use.
void ReservationGridView::updateScrollBars() {
    const int visibleWidth = std::max(0, viewport()->width() - static_cast<int>(nameColumnWidth));
    const int visibleHeight = std::max(0, viewport()->height() - static_cast<int>(headerHeight));
    horizontalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(std::ceil(layout_.contentWidth())) - visibleWidth));
    horizontalScrollBar()->setPageStep(visibleWidth);
    horizontalScrollBar()->setSingleStep(static_cast<int>(input_.dayWidth));
    verticalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(std::ceil(layout_.contentHeight())) - visibleHeight));
    verticalScrollBar()->setPageStep(visibleHeight);
    verticalScrollBar()->setSingleStep(static_cast<int>(rowHeight));
}

// A new size changes how much of the content is visible but not the layout, so only the scroll
// ranges are worked out again.
void ReservationGridView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void ReservationGridView::scrollContentsBy(int dx, int dy) {
    // The header and the name column are frozen: the body moves both ways, the header only sideways and the
    // names only up and down. Qt moves the pixels that stay in view; only the uncovered strips are painted.
    const QRect area = viewport()->rect();
    const int left = static_cast<int>(nameColumnWidth);
    const int top = static_cast<int>(headerHeight);
    const QRect body(left, top, area.width() - left, area.height() - top);
    // After a jump of a full body width or height no old pixel stays in view, so everything is
    // repainted.
    if (std::abs(dx) >= body.width() || std::abs(dy) >= body.height()) {
        viewport()->update();
        return;
    }
    // Body, header and name column are moved as separate rectangles because each follows different
    // axes. The corner above the names belongs to none of them and stays put.
    if (dx != 0 || dy != 0) {
        viewport()->scroll(dx, dy, body);
    }
    if (dx != 0) {
        viewport()->scroll(dx, 0, QRect(left, 0, body.width(), top));
    }
    if (dy != 0) {
        viewport()->scroll(0, dy, QRect(0, top, left, body.height()));
    }
}

// Undoes the shift that paintEvent applies to the body. A point 20 pixels right of the name column
// with the bar at 100 lies at content x = 120. Points over the frozen parts would map to content
// hidden beneath them, so callers rule those out first.
QPointF ReservationGridView::toContent(const QPoint& point) const {
    return QPointF(point.x() - nameColumnWidth + horizontalScrollBar()->value(),
                   point.y() - headerHeight + verticalScrollBar()->value());
}

// Returns viewport coordinates, which may lie outside the visible area when the item is scrolled
// away. Boxes are looked up before rows; for a row only its cell in the name column is returned,
// and an unknown key gives an empty rectangle. toAlignedRect rounds outward, so the result covers
// the whole box.
QRect ReservationGridView::rectForKey(const QString& key) const {
    const QPointF origin(nameColumnWidth - horizontalScrollBar()->value(),
                         headerHeight - verticalScrollBar()->value());
    if (const GridBox* box = layout_.boxByKey(key)) {
        return box->rect.translated(origin).toAlignedRect();
    }
    const int row = layout_.rowByKey(key);
    if (row >= 0) {
        return QRect(0, static_cast<int>(headerHeight + row * rowHeight - verticalScrollBar()->value()),
                     static_cast<int>(nameColumnWidth), static_cast<int>(rowHeight));
    }
    return QRect();
}

// Searches the rows in order and passes over those without a room. The result is empty if the room
// has no row in the current layout. dayIndex is not checked against the day count.
QRect ReservationGridView::cellRect(qint64 roomId, int dayIndex) const {
    const auto& rows = layout_.rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].room && rows[i].room->id == roomId) {
            const double x = nameColumnWidth + dayIndex * input_.dayWidth - horizontalScrollBar()->value();
            const double y = headerHeight + i * rowHeight - verticalScrollBar()->value();
            return QRectF(x, y, input_.dayWidth, rowHeight).toAlignedRect();
        }
    }
    return QRect();
}

// The header does not scroll vertically, so only the horizontal bar enters and the top is always
// 0.
QRect ReservationGridView::headerCellRect(int dayIndex) const {
    const double x = nameColumnWidth + dayIndex * input_.dayWidth - horizontalScrollBar()->value();
    return QRectF(x, 0, input_.dayWidth, headerHeight).toAlignedRect();
}

// Paints body, header and name column in three passes, each with its own clip and shift. The clips
// keep scrolled boxes and names out of the frozen parts, and each restore returns the painter to
// viewport coordinates for the next pass.
void ReservationGridView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    // Only the days and rows under the region asked for are drawn (a scroll step asks for a strip).
    const QRect dirty = event->rect().intersected(area);
    painter.fillRect(dirty, Qt::white);
    const int hOffset = horizontalScrollBar()->value();
    const int vOffset = verticalScrollBar()->value();
    const double w = input_.dayWidth;
    const int rowCount = static_cast<int>(layout_.rows().size());
    // Turns the dirty region into body coordinates; parts over the frozen areas clamp to 0. The +
    // 1 is needed because QRect::right() and bottom() name the last pixel inside, not the edge
    // after it.
    const double bodyLeft = std::max(0.0, dirty.left() - nameColumnWidth);
    const double bodyRight = std::max(0.0, dirty.right() + 1 - nameColumnWidth);
    const double bodyTop = std::max(0.0, dirty.top() - headerHeight);
    const double bodyBottom = std::max(0.0, dirty.bottom() + 1 - headerHeight);
    // Gives the first and last index touched, both inclusive. With days 40 wide, the bar at 100
    // and 600 pixels of body dirty, days 100 / 40 = 2 to 700 / 40 = 17 are drawn. Without rows or
    // days the last index is -1 and the loops do not run. The day width must not be zero.
    const int firstDay = std::max(0, static_cast<int>((hOffset + bodyLeft) / w));
    const int lastDay = std::min(layout_.dayCount() - 1, static_cast<int>((hOffset + bodyRight) / w));
    const int firstRow = std::max(0, static_cast<int>((vOffset + bodyTop) / rowHeight));
    const int lastRow = std::min(rowCount - 1, static_cast<int>((vOffset + bodyBottom) / rowHeight));

    painter.save();
    painter.setClipRect(
        QRectF(nameColumnWidth, headerHeight, area.width() - nameColumnWidth, area.height() - headerHeight));
    // From here the body is drawn in content coordinates, the ones the boxes of the layout use.
    painter.translate(nameColumnWidth - hOffset, headerHeight - vOffset);
    paintRows(painter, firstRow, lastRow, firstDay, lastDay);
    painter.restore();

    painter.save();
    painter.setClipRect(QRectF(nameColumnWidth, 0, area.width() - nameColumnWidth, headerHeight));
    painter.translate(nameColumnWidth - hOffset, 0);
    paintHeader(painter, firstDay, lastDay);
    painter.restore();

    painter.save();
    painter.setClipRect(QRectF(0, headerHeight, nameColumnWidth, area.height() - headerHeight));
    painter.translate(0, headerHeight - vOffset);
    paintNameColumn(painter, firstRow, lastRow);
    painter.restore();

    // The corner belongs to none of the passes, so it is filled here and the header's bottom line
    // is carried on across it.
    painter.fillRect(QRectF(0, 0, nameColumnWidth, headerHeight), Qt::white);
    painter.setPen(QPen(QColor::fromRgba(gridLine), 0.5));
    painter.drawLine(QPointF(0, headerHeight - 0.25), QPointF(nameColumnWidth, headerHeight - 0.25));
}

// Builds the texts once per layout so that painting only places them. headerTexts_ is indexed by
// day and nameTexts_ by row, so both must be rebuilt whenever the layout changes. Day and month
// names are English whatever the application's language is.
void ReservationGridView::prepareTexts() {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Laid out with their font now: a static text measured before its first drawing reports the size of the
    // default font, which would centre it wrongly in the first paint (and in pixels a scroll later moves).
    const auto prepared = [](const QString& text, const QFont& font) {
        QStaticText label(text);
        // Keeps a name that contains angle brackets from being read as rich text.
        label.setTextFormat(Qt::PlainText);
        label.setPerformanceHint(QStaticText::AggressiveCaching);
        label.prepare(QTransform(), font);
        return label;
    };
    headerTexts_.clear();
    for (int d = 0; d < layout_.dayCount(); ++d) {
        const QDate day = layout_.day(d);
        headerTexts_.push_back({prepared(english.toString(day, QStringLiteral("ddd")).toUpper(), weekdayFont_),
                                prepared(QString::number(day.day()), dayFont_),
                                prepared(english.toString(day, QStringLiteral("MMM")), monthFont_)});
    }
    nameTexts_.clear();
    for (const GridRow& row : layout_.rows()) {
        const bool group = row.kind == GridRow::Kind::group;
        const QFontMetricsF metrics(group ? groupNameFont_ : nameFont_);
        // The amounts taken off match the left offsets in paintNameColumn: 4 on each side for a
        // group, 9 + 5 for an indented room and 5 + 5 for a plain one. Change them together, or
        // names run off centre.
        const double width = nameColumnWidth - (group ? 8 : (row.indented ? 14 : 10));
        const QString name = group ? row.roomTypeName : row.room->name;
        // The name is shortened to the length of three lines for a group or two for a room,
        // measured as one line, and is then wrapped to the column width.
        QStaticText text = prepared(metrics.elidedText(name, Qt::ElideRight, width * (group ? 3 : 2)),
                                    group ? groupNameFont_ : nameFont_);
        text.setTextWidth(width);
        text.setTextOption(QTextOption(Qt::AlignHCenter));
        // Changing the width and the option discards the first preparation. It is done again with
        // the right font because paintNameColumn centres room names by the size reported.
        text.prepare(QTransform(), group ? groupNameFont_ : nameFont_);
        nameTexts_.push_back(text);
    }
    // Figures are made on demand by figureText, so the cache is only emptied here.
    figureTexts_.clear();
}

// Prepares each distinct number once and shares it between the cells showing it. paintRows uses
// the returned reference before asking for the next figure, which may add an entry to the cache.
const QStaticText& ReservationGridView::figureText(int value) const {
    auto found = figureTexts_.find(value);
    if (found == figureTexts_.end()) {
        QStaticText text(QString::number(value));
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), figureFont_);
        found = figureTexts_.insert(value, text);
    }
    return *found;
}

// Draws weekday, day number and month line by line instead of day by day, so the font is set three
// times in all. The fonts must be those used in prepareTexts, or the measured widths no longer
// centre the texts.
void ReservationGridView::paintHeader(QPainter& painter, int firstDay, int lastDay) const {
    const double w = input_.dayWidth;
    const QFont* fonts[] = {&weekdayFont_, &dayFont_, &monthFont_};
    const double tops[] = {8, 21, 39};
    // Days from the first column to the selected date: 3 when the grid starts on the 1st and the
    // 4th is selected. A date before the grid or an invalid one is negative and fails the range
    // test below.
    const int selected =
        selectedDate_.isValid() ? static_cast<int>(layout_.day(0).daysTo(selectedDate_)) : -1;
    if (selected >= firstDay && selected <= lastDay) {
        painter.fillRect(QRectF(selected * w, 0, w, headerHeight), QColor::fromRgba(selectedDay));
    }
    painter.setPen(Qt::black);
    for (int line = 0; line < 3; ++line) {
        painter.setFont(*fonts[line]);
        for (int d = firstDay; d <= lastDay; ++d) {
            const QStaticText& text = headerTexts_[static_cast<size_t>(d)][static_cast<size_t>(line)];
            painter.drawStaticText(QPointF(d * w + (w - text.size().width()) / 2, tops[line]), text);
        }
    }
    painter.setPen(QPen(QColor::fromRgba(gridLine), 0.5));
    painter.drawLine(QPointF(firstDay * w, headerHeight - 0.25),
                     QPointF((lastDay + 1) * w, headerHeight - 0.25));
}

// Runs with only a vertical shift, so x = 0 is the left edge of the widget's viewport. The lines
// are collected and drawn after the loop, because a later row's background would otherwise paint
// over them.
void ReservationGridView::paintNameColumn(QPainter& painter, int firstRow, int lastRow) const {
    std::vector<QLineF> lines;
    for (int r = firstRow; r <= lastRow; ++r) {
        const GridRow& row = layout_.rows()[static_cast<size_t>(r)];
        const QRectF cell(0, r * rowHeight, nameColumnWidth, rowHeight);
        const QStaticText& name = nameTexts_[static_cast<size_t>(r)];
        if (row.kind == GridRow::Kind::group) {
            painter.fillRect(cell, row.expanded ? over(QColor::fromRgba(amber), 0.12, groupBackground)
                                                : QColor::fromRgba(groupBackground));
            painter.setPen(row.expanded ? QColor::fromRgba(amber) : QColor(Qt::black));
            painter.setFont(arrowFont_);
            painter.drawText(QRectF(cell.left(), cell.top() + 2, nameColumnWidth, 16), Qt::AlignCenter,
                             row.expanded ? QStringLiteral("▾") : QStringLiteral("›"));
            painter.setPen(Qt::black);
            painter.setFont(groupNameFont_);
            // A fixed offset leaves room for the arrow above the group name, while a room name is
            // centred in its row by its measured height.
            painter.drawStaticText(QPointF(4, cell.top() + 18), name);
        } else {
            painter.fillRect(cell, Qt::white);
            double left = 5;
            if (row.indented) {
                painter.fillRect(QRectF(cell.left(), cell.top(), 3, rowHeight), QColor::fromRgba(amber));
                left = 9;
            }
            painter.setPen(Qt::black);
            painter.setFont(nameFont_);
            painter.drawStaticText(QPointF(left, cell.top() + (rowHeight - name.size().height()) / 2), name);
        }
        lines.emplace_back(cell.left(), cell.bottom() - 0.25, cell.right(), cell.bottom() - 0.25);
    }
    lines.emplace_back(nameColumnWidth - 0.25, firstRow * rowHeight, nameColumnWidth - 0.25,
                       (lastRow + 1) * rowHeight);
    painter.setPen(QPen(QColor::fromRgba(gridLine), 0.5));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

// Works in two passes over the rows: backgrounds, signs and lines first, then figures, badges and
// boxes. Merging them would let grid lines and plus signs show through the boxes.
void ReservationGridView::paintRows(QPainter& painter, int firstRow, int lastRow, int firstDay,
                                    int lastDay) const {
    const double w = input_.dayWidth;
    const QColor expandedTint = over(themeColor(ColorRole::primary), 0.07, groupBackground);
    const int selectedIndex =
        selectedDate_.isValid() ? static_cast<int>(layout_.day(0).daysTo(selectedDate_)) : -1;
    // Fills and lines stop at the drawn days, so a narrow strip uncovered by scrolling stays cheap
    // to paint.
    const double visibleLeft = firstDay * w;
    const double visibleRight = (lastDay + 1) * w;
    std::vector<QLineF> lines;
    std::vector<QLineF> plusSigns;
    // Backgrounds first, then the grid lines and signs in two batches, then figures and boxes on top.
    for (int r = firstRow; r <= lastRow; ++r) {
        const GridRow& row = layout_.rows()[static_cast<size_t>(r)];
        const double top = r * rowHeight;
        if (row.kind == GridRow::Kind::group) {
            painter.fillRect(QRectF(visibleLeft, top, visibleRight - visibleLeft, rowHeight),
                             row.expanded ? expandedTint : QColor::fromRgba(groupBackground));
            for (int d = firstDay; d <= lastDay; ++d) {
                const GroupDayFigures& figures = row.days[static_cast<size_t>(d)];
                // Booked days are shaded by their share, which takes precedence over the
                // selected-day colour. In a group row the selection therefore shows only on days
                // without bookings.
                if (figures.booked > 0) {
                    painter.fillRect(QRectF(d * w, top, w, rowHeight),
                                     blend(shadeFrom, shadeTo, figures.shade));
                } else if (d == selectedIndex) {
                    painter.fillRect(QRectF(d * w, top, w, rowHeight), QColor::fromRgba(selectedDay));
                }
            }
        } else {
            if (selectedIndex >= firstDay && selectedIndex <= lastDay) {
                painter.fillRect(QRectF(selectedIndex * w, top, w, rowHeight), QColor::fromRgba(selectedDay));
            }
            for (int d = firstDay; d <= lastDay; ++d) {
                // Each room cell gets a sign, even one under a booking; the box painted later
                // covers it.
                const QPointF centre(d * w + w / 2, top + rowHeight / 2);
                plusSigns.emplace_back(centre - QPointF(3, 0), centre + QPointF(3, 0));
                plusSigns.emplace_back(centre - QPointF(0, 3), centre + QPointF(0, 3));
            }
        }
        lines.emplace_back(visibleLeft, top + rowHeight - 0.25, visibleRight, top + rowHeight - 0.25);
    }
    for (int d = firstDay; d <= lastDay; ++d) {
        lines.emplace_back((d + 1) * w - 0.25, firstRow * rowHeight, (d + 1) * w - 0.25,
                           (lastRow + 1) * rowHeight);
    }
    painter.setPen(QPen(QColor::fromRgba(plusSign), 1));
    painter.drawLines(plusSigns.data(), static_cast<int>(plusSigns.size()));
    painter.setPen(QPen(QColor::fromRgba(gridLine), 0.5));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));

    for (int r = firstRow; r <= lastRow; ++r) {
        const GridRow& row = layout_.rows()[static_cast<size_t>(r)];
        const double top = r * rowHeight;
        if (row.kind == GridRow::Kind::group) {
            painter.setFont(figureFont_);
            for (int d = firstDay; d <= lastDay; ++d) {
                const GroupDayFigures& figures = row.days[static_cast<size_t>(d)];
                const QStaticText& figure = figureText(figures.free);
                // Zero or fewer free rooms turns the figure red.
                painter.setPen(QColor::fromRgba(figures.free <= 0 ? freeNone : freeSome));
                painter.drawStaticText(QPointF(d * w + (w - figure.size().width()) / 2,
                                               top + (rowHeight - figure.size().height()) / 2),
                                       figure);
            }
            // Badges have a loop of their own because they change font and pen; the figures before
            // them can then keep one font for the whole row.
            for (int d = firstDay; d <= lastDay; ++d) {
                const GroupDayFigures& figures = row.days[static_cast<size_t>(d)];
                if (figures.blocked <= 0) {
                    continue;
                }
                const QString count = QString::number(figures.blocked);
                const QFontMetricsF metrics(badgeFont_);
                const double badgeWidth = metrics.horizontalAdvance(count) + 6;
                // Anchors the badge 2 pixels inside the right edge of the day. For day 2 with days
                // 40 wide and a badge 12 wide it runs from 120 - 2 - 12 = 106 to 118.
                const QRectF badge((d + 1) * w - 2 - badgeWidth, top + 2, badgeWidth, metrics.height() + 2);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor::fromRgba(badgeColor));
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.drawRoundedRect(badge, 3, 3);
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.setBrush(Qt::NoBrush);
                painter.setPen(Qt::white);
                painter.setFont(badgeFont_);
                painter.drawText(badge, Qt::AlignCenter, count);
            }
        } else {
            for (int index : row.boxes) {
                const GridBox& box = layout_.boxes()[static_cast<size_t>(index)];
                // Tests for overlap rather than for the start day, so a stay that began before the
                // visible days is still drawn.
                if (box.rect.right() >= visibleLeft && box.rect.left() <= visibleRight) {
                    paintBox(painter, box);
                }
            }
        }
    }
}

// Layers one box from the bottom up: background, hatch, stripe, border, icon, label and corner
// flag. Antialiasing is on only for curved or slanted parts and is switched off again, so straight
// edges stay sharp and the next box starts from a known state.
void ReservationGridView::paintBox(QPainter& painter, const GridBox& box) const {
    const QRectF rect = box.rect;
    const bool rounded = box.roundLeft || box.roundRight;
    painter.setRenderHint(QPainter::Antialiasing, rounded);
    QPainterPath path;
    if (rounded) {
        path = boxPath(rect, box.roundLeft, box.roundRight);
        painter.fillPath(path, QColor::fromRgba(box.background));
    } else {
        painter.fillRect(rect, QColor::fromRgba(box.background));
    }
    if (box.hatch) {
        painter.save();
        if (rounded) {
            // Intersecting keeps the body clip set by paintEvent. Replacing it would let the hatch
            // of a half-scrolled box run over the names or the header.
            painter.setClipPath(path, Qt::IntersectClip);
        } else {
            painter.setClipRect(rect, Qt::IntersectClip);
        }
        painter.setPen(QPen(QColor::fromRgba(*box.hatch), 1));
        const double h = rect.height();
        // Each line rises to the right by the box height, so the first must start that far left of
        // the box to reach the top-left corner. A box 30 high and 80 wide gets 13 lines, from x =
        // -30 to x = 72.
        for (double x = -h; x < rect.width(); x += 8.5) {
            painter.drawLine(QPointF(rect.left() + x, rect.bottom()),
                             QPointF(rect.left() + x + h, rect.top()));
        }
        painter.restore();
    }
    if (box.stripe) {
        // The stripe takes the box's left corners itself, so no clipping is needed for it.
        const QRectF stripe(rect.left(), rect.top(), std::min(4.0, rect.width()), rect.height());
        if (box.roundLeft) {
            painter.fillPath(boxPath(stripe, true, false), QColor::fromRgba(*box.stripe));
        } else {
            painter.fillRect(stripe, QColor::fromRgba(*box.stripe));
        }
        // A white pixel column separates the stripe from the background, left out when the box is
        // too narrow to show anything beyond it.
        if (rect.width() > 5) {
            painter.fillRect(QRectF(rect.left() + 4, rect.top(), 1, rect.height()), Qt::white);
        }
    }
    if (box.border) {
        painter.setPen(QPen(QColor::fromRgba(*box.border), 1));
        painter.setBrush(Qt::NoBrush);
        // A pen one pixel wide is centred on its path, so moving in by half a pixel keeps the
        // border inside the box.
        const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
        if (rounded) {
            painter.drawPath(boxPath(inner, box.roundLeft, box.roundRight));
        } else {
            painter.drawRect(inner);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The text starts 10 pixels in when there is a stripe, clear of its 4 pixels and the gap, and
    // 6 pixels in otherwise. An icon moves it on by 17: 12 for the icon and 5 of space.
    double x = rect.left() + (box.stripe ? 10 : 6);
    if (box.blockIcon) {
        const QRectF icon(x, rect.center().y() - 6, 12, 12);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor::fromRgba(hatchBlock), 1.5));
        painter.drawEllipse(icon.adjusted(1, 1, -1, -1));
        painter.drawLine(icon.topLeft() + QPointF(3, 3), icon.bottomRight() - QPointF(3, 3));
        painter.setRenderHint(QPainter::Antialiasing, false);
        x += 17;
    }
    if (!box.label.isEmpty()) {
        painter.setFont(labelFont_);
        painter.setPen(QColor::fromRgba(box.text));
        // Centred by the font's line height: the label's own size is only known once it has been drawn.
        painter.drawStaticText(QPointF(x, rect.top() + (rect.height() - labelLineHeight_) / 2), box.prepared);
    }
    if (box.cornerFlag) {
        painter.save();
        // Moves the origin so that the 10 by 10 triangle sits in the top-right corner of the box.
        painter.translate(rect.right() - 10, rect.top());
        painter.setRenderHint(QPainter::Antialiasing, true);
        CornerTrianglePainter(QColor::fromRgba(*box.cornerFlag)).paint(painter, QSizeF(10, 10));
        painter.restore();
    }
}

// Looks at the frozen parts first, then at boxes, then at cells. In the name column it gives the
// room's or group's own text, useful as the painted name may be shortened. The header, the corner
// and empty room cells give an empty string, which viewportEvent takes as the order to hide the
// tooltip.
QString ReservationGridView::tooltipAt(const QPoint& point) const {
    if (point.x() < nameColumnWidth || point.y() < headerHeight) {
        if (point.x() < nameColumnWidth && point.y() >= headerHeight) {
            const int r = layout_.rowAt(point.y() - headerHeight + verticalScrollBar()->value());
            if (r >= 0) {
                const GridRow& row = layout_.rows()[static_cast<size_t>(r)];
                return row.room ? row.room->toString() : row.roomTypeName;
            }
        }
        return QString();
    }
    const QPointF content = toContent(point);
    if (const GridBox* box = layout_.boxAt(content)) {
        return box->tooltip;
    }
    const int r = layout_.rowAt(content.y());
    const int d = layout_.dayAt(content.x());
    if (r >= 0 && d >= 0) {
        const GridRow& row = layout_.rows()[static_cast<size_t>(r)];
        if (row.kind == GridRow::Kind::group) {
            const GroupDayFigures& figures = row.days[static_cast<size_t>(d)];
            return AppLocalizations::of(this).folioGridCellSummary(figures.free, figures.booked,
                                                                   figures.blocked);
        }
    }
    return QString();
}

// Tooltips are answered here since their text depends on the position inside the viewport.
// Returning true marks the event as handled even when there is nothing to show; other events go on
// to the base class.
bool ReservationGridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = tooltipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
        } else {
            // Escaped, so a guest name or reason never renders as markup.
            QToolTip::showText(help->globalPos(), text.toHtmlEscaped(), viewport());
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Shows the hand where a click in the body or on a group name has an effect. Room names keep the
// arrow because mouseReleaseEvent ignores clicks on them.
void ReservationGridView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    bool hand = false;
    if (point.x() >= nameColumnWidth && point.y() >= headerHeight) {
        const QPointF content = toContent(point);
        hand = layout_.boxAt(content) != nullptr || layout_.dayAt(content.x()) >= 0;
    } else if (point.x() < nameColumnWidth && point.y() >= headerHeight) {
        const int r = layout_.rowAt(point.y() - headerHeight + verticalScrollBar()->value());
        hand = r >= 0 && layout_.rows()[static_cast<size_t>(r)].kind == GridRow::Kind::group;
    }
    viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

// Sorts a left click by area: header, then group row, then room name, then box, then empty cell.
// The first match ends the handling, so a click on a box never also counts as a click on the cell
// beneath it.
void ReservationGridView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint point = event->position().toPoint();
    if (point.y() < headerHeight) {
        if (point.x() >= nameColumnWidth) {
            const int d = layout_.dayAt(point.x() - nameColumnWidth + horizontalScrollBar()->value());
            if (d >= 0) {
                // The selection is stored before the signal goes out, so a receiver finds the view
                // already up to date.
                selectedDate_ = layout_.day(d);
                viewport()->update();
                Q_EMIT dateSelected(layout_.day(d));
            }
        }
        return;
    }
    const double contentY = point.y() - headerHeight + verticalScrollBar()->value();
    const int r = layout_.rowAt(contentY);
    if (r < 0) {
        return;
    }
    const GridRow& row = layout_.rows()[static_cast<size_t>(r)];
    if (row.kind == GridRow::Kind::group) {
        // Works across the whole group row, names and day cells alike. toggleType replaces the
        // layout that row refers to, so row must not be used after this call.
        toggleType(row.roomTypeId);
        return;
    }
    if (point.x() < nameColumnWidth) {
        return;
    }
    const QPointF content = toContent(point);
    if (const GridBox* box = layout_.boxAt(content)) {
        // source is an index into the input list that belongs to the box's kind. This holds only
        // while layout_ was computed from the present input_, which setData ensures by calling
        // relayout.
        switch (box->kind) {
            case GridBox::Kind::booking:
                Q_EMIT bookingTapped(input_.bookings[box->source]);
                break;
            case GridBox::Kind::blocker:
                Q_EMIT blockerTapped(input_.blockers[box->source]);
                break;
            case GridBox::Kind::hold:
                Q_EMIT holdTapped(input_.holds[box->source]);
                break;
        }
        return;
    }
    const int d = layout_.dayAt(content.x());
    if (d >= 0 && row.room) {
        Q_EMIT emptyCellTapped(*row.room, layout_.day(d));
    }
}

// Prefers the exact pixel distance that touchpads report and otherwise converts the wheel angle,
// given in eighths of a degree. One usual notch of 120 becomes 120 / 8 = 15 degrees, then 15 * 48
// / 15 = 48 pixels.
void ReservationGridView::wheelEvent(QWheelEvent* event) {
    QPoint pixels = event->pixelDelta();
    if (pixels.isNull()) {
        pixels = event->angleDelta() / 8 * 48 / 15;  // one notch: one row
    }
    // Shift turns a vertical wheel into sideways scrolling, but only if the event has no
    // horizontal part that would be lost.
    if (event->modifiers() & Qt::ShiftModifier && pixels.x() == 0) {
        pixels = QPoint(pixels.y(), 0);
    }
    // A positive delta moves towards the start, hence the minus. The scroll bars clamp the value,
    // so no bounds check is needed, and accepting the event keeps it from scrolling a parent as
    // well.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - pixels.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - pixels.y());
    event->accept();
}

// Moves by the steps set in updateScrollBars, so an arrow key goes one day or one row and a page
// key one visible height. Home and End travel along the days, not the rows. Other keys are left to
// the base class.
void ReservationGridView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Right:
            horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_Up:
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Down:
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_PageUp:
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
            break;
        case Qt::Key_PageDown:
            verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
            break;
        case Qt::Key_Home:
            horizontalScrollBar()->setValue(0);
            break;
        case Qt::Key_End:
            horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
            break;
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}
