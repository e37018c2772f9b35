/*
 * Draws a scrolling grid of rooms by days, with a fixed header and name column, and turns clicks
 * into signals. setData() stores the input and relayout() has ReservationGridLayout compute rows
 * and boxes in content coordinates; painting, tooltips and hit tests read that layout and apply
 * the scroll bar values. Clicking a room type's row changes the expanded ids, which are saved in
 * QSettings, and lays out again. Boxes are assembled from images in BoxShellCache, or drawn
 * directly by the same functions when the painter is scaled or off the pixel grid.
 */
#include "features/board/ui/room_reservations_grid.h"

#include "app_localizations.h"
#include "shared/ui/corner_triangle_painter.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QCache>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSettings>
#include <QTextOption>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

using namespace grid_metrics;

const QString expandedKey = QStringLiteral("expandedRoomTypeIds");
// Colours are written as 0xAARRGGBB and go through QColor::fromRgba(), which keeps the alpha; the
// QColor constructor for a QRgb would drop it. freeSome, for instance, is black with alpha 221 of
// 255.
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

// Mixes channel by channel: t = 0 gives from, t = 1 gives to, and the alpha of both is ignored.
// Red 241 and red 163 at t = 0.5 give 202. t is not clamped, so it has to lie between 0 and 1.
QColor blend(QRgb from, QRgb to, double t) {
    const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)), mix(qBlue(from), qBlue(to)));
}

// Works out the opaque colour that top would give when laid over base with this opacity, so the
// later fill needs no blending. The alpha of top itself plays no part. A blue of 1 over 247 at
// 0.12 gives 217.
QColor over(const QColor& top, double opacity, QRgb base) {
    QColor tinted = top;
    tinted.setAlphaF(opacity);
    return blend(base, tinted.rgb(), opacity);
}

// The families are tried in order, ending with the application's own font. The size is set in
// pixels, not points, with any fraction cut off.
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

// Builds an outline whose left and right ends are rounded independently. With one round end the
// path starts and finishes on the square side, and closeSubpath() adds that side as a straight
// line.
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

// Width and height of the flag in pixels. The cached image, the direct drawing and the position in
// paintBox() all use it.
constexpr double gridCornerFlagSize = 10;

// Everything of a box below its label: background, hatching, stripe, border and the blocker's icon.
void paintGridBoxShell(QPainter& painter, const QRectF& rect, const GridBox& box) {
    // A box with square ends is drawn without antialiasing, which keeps its edges hard.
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
        // IntersectClip narrows the clip the caller has already set. Replacing it would let the
        // hatching run over the header or the name column.
        if (rounded) {
            painter.setClipPath(path, Qt::IntersectClip);
        } else {
            painter.setClipRect(rect, Qt::IntersectClip);
        }
        painter.setPen(QPen(QColor::fromRgba(*box.hatch), 1));
        const double h = rect.height();
        // The lines rise at 45 degrees, so starting one box height to the left is needed to cover
        // the top left corner. A box 30 high starts at x = -30. A step of 8.5 along x puts the
        // lines about 6 pixels apart.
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
        // The stripe takes 4 pixels and the white line one more, so the line is drawn only if some
        // of the box is left beside it.
        if (rect.width() > 5) {
            painter.fillRect(QRectF(rect.left() + 4, rect.top(), 1, rect.height()), Qt::white);
        }
    }
    if (box.border) {
        painter.setPen(QPen(QColor::fromRgba(*box.border), 1));
        painter.setBrush(Qt::NoBrush);
        // A pen of width 1 is centred on its path. Moving the path in by half a pixel keeps the
        // whole stroke inside the box.
        const QRectF inner = rect.adjusted(0.5, 0.5, -0.5, -0.5);
        if (rounded) {
            painter.drawPath(boxPath(inner, box.roundLeft, box.roundRight));
        } else {
            painter.drawRect(inner);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (box.blockIcon) {
        // The icon starts 10 pixels in beside a stripe and 6 without one. paintBoxLabel() uses the
        // same two offsets and adds 17 for the icon, 12 for its width and 5 as a gap.
        const QRectF icon(rect.left() + (box.stripe ? 10 : 6), rect.center().y() - 6, 12, 12);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(QColor::fromRgba(hatchBlock), 1.5));
        painter.drawEllipse(icon.adjusted(1, 1, -1, -1));
        painter.drawLine(icon.topLeft() + QPointF(3, 3), icon.bottomRight() - QPointF(3, 3));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
}

// The agency's triangle in a booking's top right corner.
void paintGridBoxCornerFlag(QPainter& painter, const QRectF& rect, QRgb color) {
    painter.save();
    // The triangle painter draws from the origin, so the origin is moved to the flag's top left
    // corner. restore() undoes this along with the antialiasing.
    painter.translate(rect.right() - gridCornerFlagSize, rect.top());
    painter.setRenderHint(QPainter::Antialiasing, true);
    CornerTrianglePainter(QColor::fromRgba(color))
        .paint(painter, QSizeF(gridCornerFlagSize, gridCornerFlagSize));
    painter.restore();
}

// An x on the pixel grid in the rasteriser's steps of 1/64 pixel: the pixel it falls in and where within it.
struct GridBoxEdge {
    // The three values always fit together: units equals pixel * 64 + phase, with phase from 0 to
    // 63.
    qint64 units = 0;
    int pixel = 0;
    int phase = 0;
};

// x = 10.3 gives 659 units, pixel 10 and phase 19. floor() instead of a plain cast keeps the phase
// from going negative left of zero: x = -0.25 gives -16 units, pixel -1 and phase 48.
GridBoxEdge snapGridBoxEdge(double x) {
    GridBoxEdge edge;
    edge.units = std::llround(x * 64);
    edge.pixel = static_cast<int>(std::floor(edge.units / 64.0));
    edge.phase = static_cast<int>(edge.units - edge.pixel * qint64{64});
    return edge;
}

}  // namespace

// The antialiased parts of boxes, drawn once onto transparent images and then copied: a box's two ends per
// look and position within a pixel, hatched or short boxes whole, and the corner flags.
class BoxShellCache {
public:
    // A cornerFlag key sets just the part, the phase and the background, which then holds the
    // flag's colour.
    enum class Part : quint8 { leftEdge, rightEdge, whole, cornerFlag };
    // An end covers the corner radius, the stripe with its white line and the border; the rest of a box
    // between them is full rows of pixels.
    static constexpr int leftEdgeWidth = 8;
    static constexpr int rightEdgeWidth = 6;

    // Boxes with equal keys share one image, so the key must hold everything that changes the
    // drawn pixels. A new property of the box shell has to be added here, in qHash() and in
    // keyOf(); otherwise a box could be shown with another one's look.
    struct Key {
        Part part = Part::whole;
        bool roundLeft = true;
        bool roundRight = true;
        bool blockIcon = false;
        QRgb background = 0;
        std::optional<QRgb> hatch;
        std::optional<QRgb> border;
        std::optional<QRgb> stripe;
        int phase = 0;     // 1/64 pixel
        qint64 width = 0;  // 1/64 pixel, whole boxes only
        int height = 0;

        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed = 0) {
            // has_value() is hashed beside the colour so that a missing colour and the colour 0
            // give different input to the hash.
            return qHashMulti(seed, static_cast<int>(key.part), key.roundLeft, key.roundRight, key.blockIcon,
                              key.background, key.hatch.value_or(0), key.hatch.has_value(),
                              key.border.value_or(0), key.border.has_value(), key.stripe.value_or(0),
                              key.stripe.has_value(), key.phase, key.width, key.height);
        }
    };

    // Copies the look alone. The part, phase, height and, for whole boxes, the width are left to
    // the caller. The width stays 0 for the ends, which lets boxes of different lengths share
    // them.
    static Key keyOf(const GridBox& box) {
        Key key;
        key.roundLeft = box.roundLeft;
        key.roundRight = box.roundRight;
        key.blockIcon = box.blockIcon;
        key.background = box.background;
        key.hatch = box.hatch;
        key.border = box.border;
        key.stripe = box.stripe;
        return key;
    }

    // The image for the key, drawn from the box on first use.
    QImage image(const Key& key, const GridBox& box) {
        // Returned as a copy, which for QImage shares the pixels. It stays valid if the cache
        // later drops its own entry.
        if (const QImage* found = images_.object(key)) {
            return *found;
        }
        const QImage drawn = draw(key, box);
        // The cost is counted in KiB against a limit of 16 * 1024, so the cache holds up to about
        // 16 MiB. An end of 8 by 30 pixels has 960 bytes, which would round down to 0 and is
        // counted as 1. QCache deletes an entry that exceeds the limit at once, so the function
        // returns its own copy rather than the inserted one.
        images_.insert(key, new QImage(drawn), std::max<qsizetype>(1, drawn.sizeInBytes() / 1024));
        return drawn;
    }

private:
    // Draws with the same functions as paintBoxDirectly(), shifted by the phase, so a copied part
    // has the same antialiasing as a box drawn in place.
    static QImage draw(const Key& key, const GridBox& box) {
        // A box long enough that its other end lies outside an end's image.
        constexpr double longBox = 64;
        const double phase = key.phase / 64.0;
        int width = 0;
        QRectF rect;
        switch (key.part) {
            case Part::leftEdge:
                width = leftEdgeWidth;
                // The rectangle is 64 long and the image 8 wide, so only the left end falls inside
                // the image.
                rect = QRectF(phase, 0, longBox, key.height);
                break;
            case Part::rightEdge:
                width = rightEdgeWidth;
                // Places the right edge at 5 + phase, so the partly covered pixel is the image's
                // last column. A phase of 32 puts the edge at 5.5 and half covers column 5.
                // paintBox() relies on this when it places the image.
                rect = QRectF(rightEdgeWidth - 1 + phase - longBox, 0, longBox, key.height);
                break;
            case Part::whole:
                // Rounded up to whole pixels, with one spare column for antialiasing. A width of
                // 640 units (10 pixels) at phase 16 ends at 10.25 and gives 11 + 1 = 12 columns.
                width = static_cast<int>(std::ceil((key.phase + key.width) / 64.0)) + 1;
                rect = QRectF(phase, 0, key.width / 64.0, key.height);
                break;
            case Part::cornerFlag:
                // The flag is shifted by less than one pixel, so 10 + 1 columns hold it and one is
                // spare.
                width = static_cast<int>(gridCornerFlagSize) + 2;
                break;
        }
        QImage image(std::max(1, width),
                     key.part == Part::cornerFlag ? static_cast<int>(gridCornerFlagSize) : key.height,
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        if (key.part == Part::cornerFlag) {
            // The flag is aligned to the right edge of the rectangle, so adding the phase to the
            // width makes it start exactly at the phase.
            paintGridBoxCornerFlag(painter, QRectF(0, 0, phase + gridCornerFlagSize, gridCornerFlagSize),
                                   key.background);
        } else {
            paintGridBoxShell(painter, rect, box);
        }
        return image;
    }

    // Ends and flags are a few hundred bytes each; whole boxes up to a few hundred KiB.
    QCache<Key, QImage> images_{16 * 1024};
};

ReservationGridView::ReservationGridView(QWidget* parent)
    : QAbstractScrollArea(parent), shellCache_(std::make_unique<BoxShellCache>()) {
    setObjectName(QStringLiteral("reservation_grid"));
    horizontalScrollBar()->setObjectName(QStringLiteral("calendar_horizontal_scroll"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events would come only while a button is pressed, and the cursor
    // would not change on hovering.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the background before painting, so paintEvent() has to fill every pixel
    // of the region it is given.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    labelFont_ = sized(11);
    // paintBoxLabel() centres labels with this height, so it must be measured with the very font
    // the labels are drawn in.
    labelLineHeight_ = QFontMetricsF(labelFont_).height();
    figureFont_ = condensed(13);
    badgeFont_ = sized(8);
    nameFont_ = sized(8);
    groupNameFont_ = sized(8, true);
    weekdayFont_ = sized(9);
    dayFont_ = sized(13, true);
    monthFont_ = sized(8);
    arrowFont_ = sized(15);
    expandedTypeIds_ = loadExpandedTypeIds(&hadStoredExpanded_);
}

// Defined here because BoxShellCache is a complete type at this point, which unique_ptr needs in
// order to delete it.
ReservationGridView::~ReservationGridView() = default;

// hadStored tells a saved empty list, where the user closed every group, from no saved list at
// all. It must not be null.
QList<qint64> ReservationGridView::loadExpandedTypeIds(bool* hadStored) {
    const QSettings settings;
    *hadStored = settings.contains(expandedKey);
    QList<qint64> ids;
    for (const QString& entry : settings.value(expandedKey).toStringList()) {
        bool ok = false;
        const qint64 id = entry.toLongLong(&ok);
        // Entries that are no number are skipped. A duplicate would survive the single removeOne()
        // in toggleType() and keep its group open.
        if (ok && !ids.contains(id)) {
            ids.append(id);
        }
    }
    return ids;
}

void ReservationGridView::persistExpandedTypeIds() const {
    QStringList texts;
    for (qint64 id : expandedTypeIds_) {
        texts.append(QString::number(id));
    }
    QSettings().setValue(expandedKey, texts);
}

// Opens the group by itself when all rooms that are not deleted share one type and there are at
// least two of them. The choice is not saved here, and a saved one takes precedence.
void ReservationGridView::applySingleTypeDefault() {
    if (hadStoredExpanded_ || singleTypeDefaultApplied_) {
        return;
    }
    QList<const Room*> live;
    for (const Room& room : input_.rooms) {
        if (!room.deleted) {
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
    // Set even when nothing was opened. The decision falls with the first known rooms, so a later
    // load does not open a group unasked.
    singleTypeDefaultApplied_ = true;
}

void ReservationGridView::setData(ReservationGridInput input, QDate selectedDate) {
    // isSharedWith() compares the lists' storage, not their contents. That makes the test cheap,
    // but a caller that builds an equal list anew gets a full layout.
    const bool sameFrame = hasLayout() && input.window == input_.window &&
                           input.dayWidth == input_.dayWidth && input.rooms.isSharedWith(input_.rooms) &&
                           input.otas.isSharedWith(input_.otas) &&
                           input.bookings.isSharedWith(input_.bookings);
    if (sameFrame) {
        // A page shown again, or a blocker or hold answer: the bookings' boxes stand as they are.
        if (!input.blockers.isSharedWith(input_.blockers) || !input.holds.isSharedWith(input_.holds)) {
            // Boxes refer to input_ by index, so the lists and the layout have to change together.
            // The old lists are handed over as well, and the locals keep them alive during the
            // call.
            const QList<BlockedRooms> oldBlockers = std::exchange(input_.blockers, std::move(input.blockers));
            const QList<OTABlock> oldHolds = std::exchange(input_.holds, std::move(input.holds));
            layout_.replaceBlockersAndHolds(input_, oldBlockers, oldHolds);
        }
        setSelectedDate(selectedDate);
        return;
    }
    // Both values are read before input_ is replaced, since the new zoom is compared with the old
    // one further down.
    const double oldWidth = input_.dayWidth;
    const bool hadLayout = layout_.dayCount() > 0;
    input_ = std::move(input);
    selectedDate_ = selectedDate;
    applySingleTypeDefault();
    // Has to run before the scroll position is adjusted, because the clamp below uses the scroll
    // range of the new layout.
    relayout();
    if (hadLayout && oldWidth != input_.dayWidth && oldWidth > 0) {
        // The day in the middle of the view stays in the middle when the zoom changes.
        QScrollBar* bar = horizontalScrollBar();
        const double v = viewport()->width() - nameColumnWidth;
        // Finds the content position at the middle of the view, scales it by the ratio of the
        // widths and goes back half a view. With v = 700, offset 300 and days growing from 40 to
        // 80 pixels, (300 + 350) * 2 - 350 = 950.
        const double offset = (bar->value() + v / 2) * input_.dayWidth / oldWidth - v / 2;
        bar->setValue(std::clamp(static_cast<int>(std::lround(offset)), bar->minimum(), bar->maximum()));
    }
}

// The selection only affects colours, so a repaint is enough and the layout stays.
void ReservationGridView::setSelectedDate(const QDate& date) {
    selectedDate_ = date;
    viewport()->update();
}

void ReservationGridView::toggleType(qint64 roomTypeId) {
    if (!expandedTypeIds_.removeOne(roomTypeId)) {
        expandedTypeIds_.append(roomTypeId);
    }
    // From here on the user's choice counts, so applySingleTypeDefault() does nothing more, even
    // if the last group was just closed.
    hadStoredExpanded_ = true;
    persistExpandedTypeIds();
    relayout();
}

// Switches between copied parts and direct drawing of the boxes. The images already in the cache
// are kept.
void ReservationGridView::setBoxPartsCopied(bool copied) {
    boxPartsCopied_ = copied;
    viewport()->update();
}

// Extra pixels that can be scrolled into view below the last row. They change the vertical range
// alone, so no new layout is needed.
void ReservationGridView::setEndSpace(int pixels) {
    if (pixels != endSpace_) {
        endSpace_ = pixels;
        updateScrollBars();
    }
}

// The steps depend on each other: compute() reads the expanded types and the label font from
// input_, and the texts and scroll ranges are then taken from the finished layout.
void ReservationGridView::relayout() {
    input_.expandedTypeIds = expandedTypeIds_;
    input_.labelFont = labelFont_;
    layout_ = ReservationGridLayout::compute(input_);
    // Counts full layouts; the exchange of blockers and holds in setData() does not raise it.
    ++fullLayouts_;
    prepareTexts();
    updateScrollBars();
    viewport()->update();
}

// The fixed header and name column are taken off the viewport, as only the rest scrolls. For 3000
// pixels of content and 800 visible the maximum is 2200; content that fits gives 0. QScrollBar
// pulls its value into a changed range by itself.
void ReservationGridView::updateScrollBars() {
    const int visibleWidth = std::max(0, viewport()->width() - static_cast<int>(nameColumnWidth));
    const int visibleHeight = std::max(0, viewport()->height() - static_cast<int>(headerHeight));
    horizontalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(std::ceil(layout_.contentWidth())) - visibleWidth));
    horizontalScrollBar()->setPageStep(visibleWidth);
    horizontalScrollBar()->setSingleStep(static_cast<int>(input_.dayWidth));
    verticalScrollBar()->setRange(
        0, std::max(0, static_cast<int>(std::ceil(layout_.contentHeight())) + endSpace_ - visibleHeight));
    verticalScrollBar()->setPageStep(visibleHeight);
    verticalScrollBar()->setSingleStep(static_cast<int>(rowHeight));
}

void ReservationGridView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The ranges depend on the visible size, so they are worked out again.
    updateScrollBars();
}

void ReservationGridView::scrollContentsBy(int dx, int dy) {
    // The header and the name column are frozen: the body moves both ways, the header only sideways and the
    // names only up and down. Qt moves the pixels that stay in view; only the uncovered strips are painted.
    const QRect area = viewport()->rect();
    const int left = static_cast<int>(nameColumnWidth);
    const int top = static_cast<int>(headerHeight);
    const QRect body(left, top, area.width() - left, area.height() - top);
    // After a move by a full body width or height no painted pixel can be reused, so everything is
    // painted again.
    if (std::abs(dx) >= body.width() || std::abs(dy) >= body.height()) {
        viewport()->update();
        return;
    }
    // Each call moves only pixels inside its own rectangle, so body, header and names do not run
    // into one another. The top left corner is left alone.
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

// The inverse of the shift that paintEvent() gives the body. The result can lie outside the
// content, which the layout's lookups then have to report.
QPointF ReservationGridView::toContent(const QPoint& point) const {
    return QPointF(point.x() - nameColumnWidth + horizontalScrollBar()->value(),
                   point.y() - headerHeight + verticalScrollBar()->value());
}

// Looks for a box first, then for a row, whose name cell is returned. The rectangle is in viewport
// coordinates and can lie outside the visible part; an unknown key gives an empty one.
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

// Finds rooms that have a row of their own in the current layout and returns an empty rectangle
// for others. dayIndex is not checked, so an index beyond the last day gives a rectangle beyond
// the grid.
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

QRect ReservationGridView::headerCellRect(int dayIndex) const {
    const double x = nameColumnWidth + dayIndex * input_.dayWidth - horizontalScrollBar()->value();
    return QRectF(x, 0, input_.dayWidth, headerHeight).toAlignedRect();
}

void ReservationGridView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    // Only the days and rows under the region asked for are drawn (a scroll step asks for a strip).
    const QRect dirty = event->rect().intersected(area);
    // Covers the whole region asked for, as the viewport's opaque paint attribute demands. The
    // passes below may leave parts without rows or days untouched.
    painter.fillRect(dirty, Qt::white);
    const int hOffset = horizontalScrollBar()->value();
    const int vOffset = verticalScrollBar()->value();
    const double w = input_.dayWidth;
    const int rowCount = static_cast<int>(layout_.rows().size());
    // The region is turned into body coordinates and cut off at 0 where it reaches into the name
    // column or header. The + 1 is there because QRect::right() and bottom() name the last pixel
    // inside.
    const double bodyLeft = std::max(0.0, dirty.left() - nameColumnWidth);
    const double bodyRight = std::max(0.0, dirty.right() + 1 - nameColumnWidth);
    const double bodyTop = std::max(0.0, dirty.top() - headerHeight);
    const double bodyBottom = std::max(0.0, dirty.bottom() + 1 - headerHeight);
    // First and last are both inclusive. With an offset of 100, days 40 wide and a region from 50
    // to 130 in the body, 150 / 40 gives day 3 and 230 / 40 day 5. In an empty layout last comes
    // before first and the loops do nothing.
    const int firstDay = std::max(0, static_cast<int>((hOffset + bodyLeft) / w));
    const int lastDay = std::min(layout_.dayCount() - 1, static_cast<int>((hOffset + bodyRight) / w));
    const int firstRow = std::max(0, static_cast<int>((vOffset + bodyTop) / rowHeight));
    const int lastRow = std::min(rowCount - 1, static_cast<int>((vOffset + bodyBottom) / rowHeight));

    // The body, header and names each get their own clip and shift. The header follows the
    // horizontal offset and the names the vertical one, and the clip keeps partly scrolled cells
    // out of the fixed areas.
    painter.save();
    painter.setClipRect(
        QRectF(nameColumnWidth, headerHeight, area.width() - nameColumnWidth, area.height() - headerHeight));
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

    // The corner belongs to none of the three clipped areas, so it is drawn separately.
    painter.fillRect(QRectF(0, 0, nameColumnWidth, headerHeight), Qt::white);
    painter.setPen(QPen(QColor::fromRgba(gridLine), 0.5));
    painter.drawLine(QPointF(0, headerHeight - 0.25), QPointF(nameColumnWidth, headerHeight - 0.25));
}

// Keeps two sets of laid-out texts: headerTexts_ by day and nameTexts_ by row. The paint methods
// use the layout's indices to read them, so this must run after each full layout.
void ReservationGridView::prepareTexts() {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Laid out with their font now: a static text measured before its first drawing reports the size of the
    // default font, which would centre it wrongly in the first paint (and in pixels a scroll later moves).
    const auto prepared = [](const QString& text, const QFont& font) {
        QStaticText label(text);
        label.setTextFormat(Qt::PlainText);
        label.setPerformanceHint(QStaticText::AggressiveCaching);
        label.prepare(QTransform(), font);
        return label;
    };
    // A new load of the same window and rooms keeps the texts: only the boxes are new.
    if (headerFirstDay_ != layout_.day(0) || headerDayCount_ != layout_.dayCount()) {
        headerTexts_.clear();
        for (int d = 0; d < layout_.dayCount(); ++d) {
            const QDate day = layout_.day(d);
            // Weekday, day number and month, in the order in which paintHeader() pairs them with
            // its fonts and heights.
            headerTexts_.push_back(
                {prepared(english.toString(day, QStringLiteral("ddd")).toUpper(), weekdayFont_),
                 prepared(QString::number(day.day()), dayFont_),
                 prepared(english.toString(day, QStringLiteral("MMM")), monthFont_)});
        }
        headerFirstDay_ = layout_.day(0);
        headerDayCount_ = layout_.dayCount();
    }
    // A group's name and a room's name are told apart by their row's look, which the name keeps with it.
    QStringList names;
    names.reserve(static_cast<qsizetype>(layout_.rows().size()));
    for (const GridRow& row : layout_.rows()) {
        const QChar look = row.kind == GridRow::Kind::group ? QLatin1Char('g')
                           : row.indented                   ? QLatin1Char('i')
                                                            : QLatin1Char('r');
        names.append(look + (row.kind == GridRow::Kind::group ? row.roomTypeName : row.room->name));
    }
    // The same names in the same order mean that nameTexts_ still matches the rows one to one.
    if (names == preparedNames_) {
        return;
    }
    preparedNames_ = std::move(names);
    nameTexts_.clear();
    for (const GridRow& row : layout_.rows()) {
        const bool group = row.kind == GridRow::Kind::group;
        const QFontMetricsF metrics(group ? groupNameFont_ : nameFont_);
        // These are the margins of both sides together. paintNameColumn() starts group names at 4,
        // indented names at 9 and others at 5, which leaves 4 or 5 pixels on the right.
        const double width = nameColumnWidth - (group ? 8 : (row.indented ? 14 : 10));
        const QString name = group ? row.roomTypeName : row.room->name;
        // Cut to the length of three lines for a group and two for a room. The width set
        // afterwards then breaks the text into lines.
        QStaticText text = prepared(metrics.elidedText(name, Qt::ElideRight, width * (group ? 3 : 2)),
                                    group ? groupNameFont_ : nameFont_);
        text.setTextWidth(width);
        text.setTextOption(QTextOption(Qt::AlignHCenter));
        // Laid out a second time because the width and the alignment were set after the first
        // time; its size is used for centring in the name column.
        text.prepare(QTransform(), group ? groupNameFont_ : nameFont_);
        nameTexts_.push_back(text);
    }
}

// The same small numbers turn up in many cells, so each number is laid out once and kept.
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

void ReservationGridView::paintHeader(QPainter& painter, int firstDay, int lastDay) const {
    const double w = input_.dayWidth;
    // The three arrays belong together by index: weekday, day and month line, each with its font
    // and its distance from the top.
    const QFont* fonts[] = {&weekdayFont_, &dayFont_, &monthFont_};
    const double tops[] = {8, 21, 39};
    // Can be negative or beyond the last day when the selected date is outside the window; the
    // range test below then skips the highlight. An invalid date gives -1.
    const int selected =
        selectedDate_.isValid() ? static_cast<int>(layout_.day(0).daysTo(selectedDate_)) : -1;
    if (selected >= firstDay && selected <= lastDay) {
        painter.fillRect(QRectF(selected * w, 0, w, headerHeight), QColor::fromRgba(selectedDay));
    }
    painter.setPen(Qt::black);
    // Goes line by line instead of day by day, so the font changes three times rather than three
    // times per day.
    for (int line = 0; line < 3; ++line) {
        painter.setFont(*fonts[line]);
        for (int d = firstDay; d <= lastDay; ++d) {
            const QStaticText& text = headerTexts_[static_cast<size_t>(d)][static_cast<size_t>(line)];
            // Centred in its day: a text 18 wide in a day of 40 starts 11 pixels in.
            painter.drawStaticText(QPointF(d * w + (w - text.size().width()) / 2, tops[line]), text);
        }
    }
    painter.setPen(QPen(QColor::fromRgba(gridLine), 0.5));
    painter.drawLine(QPointF(firstDay * w, headerHeight - 0.25),
                     QPointF((lastDay + 1) * w, headerHeight - 0.25));
}

// Draws the rows first and gathers the separators, which are drawn in one call at the end and so
// lie on top of the backgrounds.
void ReservationGridView::paintNameColumn(QPainter& painter, int firstRow, int lastRow) const {
    std::vector<QLineF> lines;
    for (int r = firstRow; r <= lastRow; ++r) {
        const GridRow& row = layout_.rows()[static_cast<size_t>(r)];
        const QRectF cell(0, r * rowHeight, nameColumnWidth, rowHeight);
        const QStaticText& name = nameTexts_[static_cast<size_t>(r)];
        if (row.kind == GridRow::Kind::group) {
            // An open group gets a light amber tint, worked out as an opaque colour.
            painter.fillRect(cell, row.expanded ? over(QColor::fromRgba(amber), 0.12, groupBackground)
                                                : QColor::fromRgba(groupBackground));
            painter.setPen(row.expanded ? QColor::fromRgba(amber) : QColor(Qt::black));
            painter.setFont(arrowFont_);
            painter.drawText(QRectF(cell.left(), cell.top() + 2, nameColumnWidth, 16), Qt::AlignCenter,
                             row.expanded ? QStringLiteral("▾") : QStringLiteral("›"));
            painter.setPen(Qt::black);
            painter.setFont(groupNameFont_);
            painter.drawStaticText(QPointF(4, cell.top() + 18), name);
        } else {
            painter.fillRect(cell, Qt::white);
            double left = 5;
            // The amber bar marks an indented room and takes 3 pixels, so the name moves from 5 to
            // 9.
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
    // The line on the right that separates the names from the body, as long as the rows drawn
    // here.
    lines.emplace_back(nameColumnWidth - 0.25, firstRow * rowHeight, nameColumnWidth - 0.25,
                       (lastRow + 1) * rowHeight);
    painter.setPen(QPen(QColor::fromRgba(gridLine), 0.5));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void ReservationGridView::paintRows(QPainter& painter, int firstRow, int lastRow, int firstDay,
                                    int lastDay) const {
    const double w = input_.dayWidth;
    // Worked out once per paint, as it is the same for every open group.
    const QColor expandedTint = over(themeColor(ColorRole::primary), 0.07, groupBackground);
    const int selectedIndex =
        selectedDate_.isValid() ? static_cast<int>(layout_.day(0).daysTo(selectedDate_)) : -1;
    const double visibleLeft = firstDay * w;
    const double visibleRight = (lastDay + 1) * w;
    std::vector<QLineF> lines;
    // A plus sign is two bars of one pixel, filled as rectangles: far cheaper than as many line segments.
    std::vector<QRectF> plusBars;
    // (The dirty region can lie below the last row or right of the last day: nothing to reserve then.)
    plusBars.reserve(
        static_cast<size_t>(std::max(0, lastRow - firstRow + 1) * std::max(0, lastDay - firstDay + 1) * 2));
    // Backgrounds first, then the signs and the grid lines, then figures and boxes on top.
    for (int r = firstRow; r <= lastRow; ++r) {
        const GridRow& row = layout_.rows()[static_cast<size_t>(r)];
        const double top = r * rowHeight;
        if (row.kind == GridRow::Kind::group) {
            painter.fillRect(QRectF(visibleLeft, top, visibleRight - visibleLeft, rowHeight),
                             row.expanded ? expandedTint : QColor::fromRgba(groupBackground));
            for (int d = firstDay; d <= lastDay; ++d) {
                const GroupDayFigures& figures = row.days[static_cast<size_t>(d)];
                // On a group row the shade for booked rooms takes precedence, so the selected day
                // shows there only when nothing is booked.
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
                const QPointF centre(d * w + w / 2, top + rowHeight / 2);
                // The bars run from 3 pixels before the centre pixel to 3 after it, 7 in all, and
                // cross in that pixel.
                plusBars.emplace_back(centre.x() - 3, centre.y(), 7, 1);
                plusBars.emplace_back(centre.x(), centre.y() - 3, 1, 7);
            }
        }
        // Lines of half a pixel are set a quarter pixel in, so they lie inside the cell they
        // close.
        lines.emplace_back(visibleLeft, top + rowHeight - 0.25, visibleRight, top + rowHeight - 0.25);
    }
    for (int d = firstDay; d <= lastDay; ++d) {
        lines.emplace_back((d + 1) * w - 0.25, firstRow * rowHeight, (d + 1) * w - 0.25,
                           (lastRow + 1) * rowHeight);
    }
    const QColor plusColor = QColor::fromRgba(plusSign);
    for (const QRectF& bar : plusBars) {
        painter.fillRect(bar, plusColor);
    }
    painter.setPen(QPen(QColor::fromRgba(gridLine), 0.5));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));

    for (int r = firstRow; r <= lastRow; ++r) {
        const GridRow& row = layout_.rows()[static_cast<size_t>(r)];
        const double top = r * rowHeight;
        if (row.kind == GridRow::Kind::group) {
            painter.setFont(figureFont_);
            for (int d = firstDay; d <= lastDay; ++d) {
                const GroupDayFigures& figures = row.days[static_cast<size_t>(d)];
                // Group rows show the number of free rooms; the colour changes as soon as none is
                // left, negative numbers included.
                const QStaticText& figure = figureText(figures.free);
                painter.setPen(QColor::fromRgba(figures.free <= 0 ? freeNone : freeSome));
                painter.drawStaticText(QPointF(d * w + (w - figure.size().width()) / 2,
                                               top + (rowHeight - figure.size().height()) / 2),
                                       figure);
            }
            // The badges have a loop of their own, which leaves the figure font in place for the
            // loop above and puts the badges on top of the figures.
            for (int d = firstDay; d <= lastDay; ++d) {
                const GroupDayFigures& figures = row.days[static_cast<size_t>(d)];
                if (figures.blocked <= 0) {
                    continue;
                }
                const QString count = QString::number(figures.blocked);
                const QFontMetricsF metrics(badgeFont_);
                const double badgeWidth = metrics.horizontalAdvance(count) + 6;
                // The badge ends 2 pixels before the day's right edge and has 3 pixels beside the
                // count on each side. For day 0, 40 wide, a badge of 11 runs from 27 to 38.
                const QRectF badge((d + 1) * w - 2 - badgeWidth, top + 2, badgeWidth, metrics.height() + 2);
                painter.setPen(Qt::NoPen);
                painter.setBrush(QColor::fromRgba(badgeColor));
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.drawRoundedRect(badge, 3, 3);
                // Antialiasing and brush are reset at once because the drawing that follows
                // expects both to be off.
                painter.setRenderHint(QPainter::Antialiasing, false);
                painter.setBrush(Qt::NoBrush);
                painter.setPen(Qt::white);
                painter.setFont(badgeFont_);
                painter.drawText(badge, Qt::AlignCenter, count);
            }
        } else {
            // paintBoxLabel() sets no font itself and relies on this one, the font the layout was
            // also given.
            painter.setFont(labelFont_);
            for (int index : row.boxes) {
                const GridBox& box = layout_.boxes()[static_cast<size_t>(index)];
                // Skips boxes outside the days being painted. A box that merely touches the edge
                // is still drawn; the clip takes care of the rest.
                if (box.rect.right() >= visibleLeft && box.rect.left() <= visibleRight) {
                    paintBox(painter, box);
                }
            }
        }
    }
}

// Draws a box in three layers, from bottom to top: shell, label and corner flag.
void ReservationGridView::paintBox(QPainter& painter, const GridBox& box) const {
    const QRectF rect = box.rect;
    const QTransform& device = painter.deviceTransform();
    // Whole pixels are required of the painter's shift and of the box's top and height. The left
    // and right edges may be fractional, because the phase in the cache key covers them.
    const bool pixelAligned =
        device.type() <= QTransform::TxTranslate && device.dx() == std::floor(device.dx()) &&
        device.dy() == std::floor(device.dy()) && rect.top() == std::floor(rect.top()) &&
        rect.height() == std::floor(rect.height());
    if (!pixelAligned || !boxPartsCopied_) {
        // Scaled (a high-density screen) or shifted by part of a pixel: copied parts would blur.
        paintBoxDirectly(painter, box);
        return;
    }
    // Antialiased outlines are what a paint costs most, and a box's only differ at its two ends: those are
    // drawn once per look and position within a pixel, and copied; the run between them is plain rows of
    // pixels. Hatched boxes (few) and short boxes are copied whole.
    const int top = static_cast<int>(rect.top());
    const int height = static_cast<int>(rect.height());
    const GridBoxEdge left = snapGridBoxEdge(rect.left());
    const GridBoxEdge right = snapGridBoxEdge(rect.right());
    // The first column after the left image and the column where the right image starts. A box
    // from 10.25 to 100.5 has left pixel 10 and right pixel 100, so the middle fills columns 18 to
    // 94 and the right image covers 95 to 100.
    const int middleFrom = left.pixel + BoxShellCache::leftEdgeWidth;
    const int middleTo = right.pixel + 1 - BoxShellCache::rightEdgeWidth;
    painter.setRenderHint(QPainter::Antialiasing, false);
    BoxShellCache::Key key = BoxShellCache::keyOf(box);
    key.height = height;
    // Hatching runs through the whole box and the icon reaches beyond the left image, so neither
    // can be split this way. The box must also be at least 8 + 6 + 2 = 16 wide, so that the two
    // ends do not overlap.
    const bool inTwoEnds = !box.hatch && !box.blockIcon && middleTo >= middleFrom &&
                           rect.width() >= BoxShellCache::leftEdgeWidth + BoxShellCache::rightEdgeWidth + 2;
    if (inTwoEnds) {
        key.part = BoxShellCache::Part::leftEdge;
        key.phase = left.phase;
        painter.drawImage(QPoint(left.pixel, top), shellCache_->image(key, box));
        // The key is used again with a new part and phase; the look and the height are the same
        // for both ends.
        key.part = BoxShellCache::Part::rightEdge;
        key.phase = right.phase;
        painter.drawImage(QPoint(middleTo, top), shellCache_->image(key, box));
        if (middleTo > middleFrom) {
            const int span = middleTo - middleFrom;
            painter.fillRect(QRect(middleFrom, top, span, height), QColor::fromRgba(box.background));
            if (box.border) {
                const QColor border = QColor::fromRgba(*box.border);
                // The border was drawn half a pixel in with a width of 1, so in the middle it is
                // exactly the first and the last row of pixels.
                painter.fillRect(QRect(middleFrom, top, span, 1), border);
                painter.fillRect(QRect(middleFrom, top + height - 1, span, 1), border);
            }
        }
    } else {
        key.part = BoxShellCache::Part::whole;
        key.phase = left.phase;
        // Taken from the rounded edges, not from rect.width(), so the image ends at the same 1/64
        // pixel as the box.
        key.width = right.units - left.units;
        painter.drawImage(QPoint(left.pixel, top), shellCache_->image(key, box));
    }
    paintBoxLabel(painter, box);
    if (box.cornerFlag) {
        // Measured from the box's right edge: for an edge at 100.5 the flag starts at 90.5, which
        // is pixel 90 with phase 32.
        const GridBoxEdge flag = snapGridBoxEdge(rect.right() - gridCornerFlagSize);
        // A fresh key without the box's look, so that flags of one colour share their images
        // across different boxes.
        BoxShellCache::Key flagKey;
        flagKey.part = BoxShellCache::Part::cornerFlag;
        flagKey.background = *box.cornerFlag;
        flagKey.phase = flag.phase;
        painter.drawImage(QPoint(flag.pixel, top), shellCache_->image(flagKey, box));
    }
}

// Keeps the order of paintBox(), shell, label and flag, but lets the painter handle scaling and
// partial pixels.
void ReservationGridView::paintBoxDirectly(QPainter& painter, const GridBox& box) const {
    paintGridBoxShell(painter, box.rect, box);
    paintBoxLabel(painter, box);
    if (box.cornerFlag) {
        paintGridBoxCornerFlag(painter, box.rect, *box.cornerFlag);
    }
}

void ReservationGridView::paintBoxLabel(QPainter& painter, const GridBox& box) const {
    if (box.label.isEmpty()) {
        return;
    }
    const QRectF& rect = box.rect;
    // Follows the positions in paintGridBoxShell(): the text starts at 6, or at 10 beside a
    // stripe, and 17 further right after an icon. With both, that makes 27.
    double x = rect.left() + (box.stripe ? 10 : 6);
    if (box.blockIcon) {
        x += 17;
    }
    // Many boxes share a text colour, so the pen is set only if it differs from what is needed.
    // Style and width are compared too, because the shell drawing leaves other pens behind.
    if (painter.pen().color().rgba() != box.text || painter.pen().style() != Qt::SolidLine ||
        painter.pen().widthF() != 1) {
        painter.setPen(QColor::fromRgba(box.text));
    }
    // Centred by the font's line height: the label's own size is only known once it has been drawn.
    painter.drawStaticText(QPointF(x, rect.top() + (rect.height() - labelLineHeight_) / 2), box.prepared);
}

// The name column is handled first, then a box, then a group's day cell with its figures. The
// header, a free cell in a room's row and places outside the grid give an empty text, which hides
// the tooltip.
QString ReservationGridView::tooltipAt(const QPoint& point) const {
    if (point.x() < nameColumnWidth || point.y() < headerHeight) {
        if (point.x() < nameColumnWidth && point.y() >= headerHeight) {
            const int r = layout_.rowAt(point.y() - headerHeight + verticalScrollBar()->value());
            if (r >= 0) {
                const GridRow& row = layout_.rows()[static_cast<size_t>(r)];
                // A group row has no room, so the name of its type is shown; this also gives the
                // full name where the column had to shorten it.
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

// Tooltip events for the viewport arrive here with positions relative to it, which is what
// tooltipAt() expects. Returning true keeps the base class from handling them again.
bool ReservationGridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = tooltipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
        } else {
            // A guest name or reason never renders as markup.
            QToolTip::showText(help->globalPos(), plainToolTip(text), viewport());
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void ReservationGridView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    bool hand = false;
    if (point.x() >= nameColumnWidth && point.y() >= headerHeight) {
        const QPointF content = toContent(point);
        hand = layout_.boxAt(content) != nullptr || layout_.dayAt(content.x()) >= 0;
    } else if (point.x() < nameColumnWidth && point.y() >= headerHeight) {
        const int r = layout_.rowAt(point.y() - headerHeight + verticalScrollBar()->value());
        // In the name column a click does something on group rows alone, so room names keep the
        // arrow.
        hand = r >= 0 && layout_.rows()[static_cast<size_t>(r)].kind == GridRow::Kind::group;
    }
    viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

// The tests go from the header to the row and then to the box, and the first match ends the
// handling. So one click leads to one action at most.
void ReservationGridView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint point = event->position().toPoint();
    if (point.y() < headerHeight) {
        if (point.x() >= nameColumnWidth) {
            const int d = layout_.dayAt(point.x() - nameColumnWidth + horizontalScrollBar()->value());
            if (d >= 0) {
                // Set here as well as announced, so the highlight moves at once without waiting
                // for the owner to call setSelectedDate().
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
    // Tested before the name column is excluded, so a group opens and closes from its name and
    // from its day cells alike.
    if (row.kind == GridRow::Kind::group) {
        // toggleType() replaces the layout, so row is no longer valid afterwards and the method
        // returns at once.
        toggleType(row.roomTypeId);
        return;
    }
    if (point.x() < nameColumnWidth) {
        return;
    }
    const QPointF content = toContent(point);
    if (const GridBox* box = layout_.boxAt(content)) {
        // source is an index into the input list that belongs to the box's kind. The box is not
        // used after the signal, since a slot may call setData() and replace the layout.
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

void ReservationGridView::wheelEvent(QWheelEvent* event) {
    // Touchpads can report exact pixels, which are used as they are; a plain mouse wheel leaves
    // them at zero.
    QPoint pixels = event->pixelDelta();
    if (pixels.isNull()) {
        // One notch is 120 eighths of a degree: 120 / 8 = 15, and 15 * 48 / 15 = 48 pixels.
        pixels = event->angleDelta() / 8 * 48 / 15;  // one notch: one row
    }
    // Shift turns a vertical wheel movement into a horizontal one. If the event already has a
    // horizontal part, it is left as it is.
    if (event->modifiers() & Qt::ShiftModifier && pixels.x() == 0) {
        pixels = QPoint(pixels.y(), 0);
    }
    // A positive delta moves the view towards the start, hence the minus sign. The scroll bars
    // keep the value within their range.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - pixels.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - pixels.y());
    // Accepted even at the end of the range, so a surrounding scroll area does not start to move
    // instead.
    event->accept();
}

// The arrow and page keys use the steps set in updateScrollBars(): one day, one row or one visible
// height.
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
        // Home and End move along the days only; the vertical position stays.
        case Qt::Key_Home:
            horizontalScrollBar()->setValue(0);
            break;
        case Qt::Key_End:
            horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
            break;
        // Other keys go on to the base class, so that ones not used here can still reach the
        // parent.
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}
