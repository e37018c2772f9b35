/*
 * Draws search hits as a scrolling list of section headers and tiles, painted by hand on one
 * viewport instead of using a widget per row. setSections stores the data and layoutRows flattens
 * it into rows with content positions; painting, hovering, clicking, key handling and tooltips all
 * go from those rows back to the stored sections. Positions from the viewport need the scroll
 * value added before they can be compared with a row. The hovered and current rows are indexes
 * into the flattened list, so they have to be checked again whenever it is rebuilt.
 */
#include "features/search/ui/search_results_view.h"

#include "shared/ui/app_icons.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

namespace {

// Pixel measures used both to compute a tile's height and to paint it; the two must agree or lines
// would run over the tile's edge.
constexpr int tilePadding = 16;
constexpr int tileVertical = 10;
constexpr int iconBox = 40;
constexpr int chevronWidth = 24;
constexpr int titleLine = 21;
constexpr int subtitleLine = 19;
constexpr int detailLine = 18;

// Sized in pixels, not points, to match the fixed line heights above.
QFont searchFont(int pixelSize, QFont::Weight weight) {
    QFont font = themeFont(TextRole::bodyMedium);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// A small tag: the text upper-cased and bold in the colour, on a light tint of it. Answers its width.
int paintSearchBadge(QPainter& painter, const QString& text, const QColor& color, int left, int centerY,
                     int maxWidth) {
    const QFont font = searchFont(10, QFont::Bold);
    const QFontMetrics metrics(font);
    const QString upper = text.toUpper();
    // The 12 is the padding of both sides together. With 50 pixels allowed, a text 60 wide is
    // elided to fit 38; the max keeps that width from going negative.
    const QString shown = metrics.horizontalAdvance(upper) + 12 <= maxWidth
                              ? upper
                              : metrics.elidedText(upper, Qt::ElideRight, std::max(0, maxWidth - 12));
    // Measured again because the elided text can be narrower than the space allowed.
    const int width = metrics.horizontalAdvance(shown) + 12;
    const QRect box(left, centerY - 9, width, 18);
    QColor tint = color;
    tint.setAlphaF(0.12);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(box), 4, 4);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, shown);
    painter.restore();
    return width;
}

}  // namespace

SearchResultsView::SearchResultsView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("search_results"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Without tracking, moves would arrive only while a button is held, and hovering would not
    // show.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(true);
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Window, themeColor(ColorRole::surface));
    viewport()->setPalette(palette);
    // Rows and the pinned header are painted relative to the scroll value, so a change of it calls
    // for a repaint.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), [this] { viewport()->update(); });
}

void SearchResultsView::setSections(QList<SearchSectionRows> sections, bool loadingMore) {
    sections_ = std::move(sections);
    loadingMore_ = loadingMore;
    // The old index could point to another row or past the end of the new list.
    hoveredRow_ = -1;
    layoutRows();
    // Runs after layoutRows because it looks at the new rows. The selection is kept by index and
    // dropped when that index is past the end or now holds a header; the Enter key relies on the
    // current row being a tile.
    if (currentRow_ >= rows_.size() || (currentRow_ >= 0 && rows_.at(currentRow_).tile < 0)) {
        currentRow_ = -1;
    }
    viewport()->update();
}

// A title alone needs 20 + 21 = 41 pixels but is raised to 60 so that the icon box fits. A title
// with subtitle also gives 60, and all three lines give 78.
int SearchResultsView::tileHeight(const SearchTile& tile) const {
    int height = tileVertical * 2 + titleLine;
    if (!tile.subtitle.isEmpty()) {
        height += subtitleLine;
    }
    if (!tile.detail.isEmpty()) {
        height += detailLine;
    }
    return std::max(height, iconBox + tileVertical * 2);
}

// A tile index of -1 marks a header row. Rows follow each other without gaps: with tiles of 60 and
// 78 pixels, the first section's header starts at 0, its tiles at headerHeight and headerHeight +
// 60.
void SearchResultsView::layoutRows() {
    rows_.clear();
    int top = 0;
    for (int s = 0; s < sections_.size(); ++s) {
        rows_.append(Row{s, -1, top, headerHeight});
        top += headerHeight;
        const QList<SearchTile>& tiles = sections_.at(s).tiles;
        for (int t = 0; t < tiles.size(); ++t) {
            const int height = tileHeight(tiles.at(t));
            rows_.append(Row{s, t, top, height});
            top += height;
        }
    }
    // The space at the bottom belongs to no row, so rowAt answers -1 there.
    contentHeight_ = top + bottomSpace;
    updateScrollBar();
}

// The range ends where the last content pixel meets the lower edge: 1000 pixels of content in a
// viewport of 400 scroll from 0 to 600. Narrowing the range also pulls the current value back into
// it.
void SearchResultsView::updateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(40);
    // Always scrollable, even when everything fits.
    bar->setRange(0, std::max(0, contentHeight_ - viewport()->height()));
}

void SearchResultsView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The rows need no new layout, as texts are elided and not wrapped, so their heights do not
    // depend on the width.
    updateScrollBar();
}

QSize SearchResultsView::sizeHint() const {
    return {480, 480};
}

// Takes a content position. The lower bound is included and the upper one is not, so a shared edge
// belongs to the following row alone.
int SearchResultsView::rowAt(int contentY) const {
    for (int i = 0; i < rows_.size(); ++i) {
        if (contentY >= rows_.at(i).top && contentY < rows_.at(i).top + rows_.at(i).height) {
            return i;
        }
    }
    return -1;
}

// Gives -1 for an empty list or when the top edge lies in the space below the last row.
int SearchResultsView::pinnedSection() const {
    const int row = rowAt(verticalScrollBar()->value());
    return row < 0 ? -1 : rows_.at(row).section;
}

// Used for both painting and clicking, so the clickable area is exactly the one drawn. In a
// viewport of 480 with a text of 60, the width is 80 and the left edge 480 - 16 - 80 + 8 = 392.
QRect SearchResultsView::showMoreRect(int headerTop) const {
    const QFontMetrics metrics(searchFont(13, QFont::DemiBold));
    const int width = metrics.horizontalAdvance(showMoreText_) + 20;
    return QRect(viewport()->width() - tilePadding - width + 8, headerTop + 4, width, headerHeight - 8);
}

void SearchResultsView::paintHeader(QPainter& painter, const SearchSectionHeader& header, int top) const {
    const QRect band(0, top, viewport()->width(), headerHeight);
    // The opaque fill matters for the pinned header, which is painted over tiles already drawn.
    painter.fillRect(band, themeColor(ColorRole::surface));
    painter.setPen(themeColor(ColorRole::outlineVariant));
    painter.drawLine(band.bottomLeft(), band.bottomRight());
    painter.setFont(searchFont(12, QFont::Bold));
    painter.setPen(themeColor(ColorRole::onSurfaceVariant));
    painter.drawText(band.adjusted(tilePadding, 0, -tilePadding, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     header.label.toUpper() + QStringLiteral("  ") + QString::number(header.count));
    if (header.truncated) {
        painter.setFont(searchFont(13, QFont::DemiBold));
        QColor color = themeColor(ColorRole::primary);
        // Dimmed during loading, when pressShowMore refuses the press as well.
        if (loadingMore_) {
            color.setAlphaF(0.38);
        }
        painter.setPen(color);
        painter.drawText(showMoreRect(top), Qt::AlignCenter, showMoreText_);
    }
}

void SearchResultsView::paintTile(QPainter& painter, const SearchTile& tile, const QRect& rect, bool hovered,
                                  bool current) const {
    // Tiles without an action get no shade. The current row's stronger shade wins when it is also
    // hovered.
    if (tile.open && (hovered || current)) {
        QColor shade = themeColor(ColorRole::onSurface);
        shade.setAlphaF(current ? 0.08 : 0.04);
        painter.fillRect(rect, shade);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect box(rect.left() + tilePadding, rect.top() + tileVertical, iconBox, iconBox);
    QColor tint = tile.accent;
    tint.setAlphaF(0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(box), 8, 8);
    painter.restore();
    tile.icon.paint(&painter, box.adjusted(9, 9, -9, -9));

    // Moves left as each trailing element takes its space, and the texts get what remains. In a
    // tile 480 wide it starts at 463, drops to 435 after the chevron and to 409 after the busy
    // mark.
    int right = rect.right() - tilePadding;
    if (tile.open) {
        const QRect chevron(right - 20, rect.center().y() - 10, 20, 20);
        appIcon(AppIcon::chevronRight, themeColor(ColorRole::onSurfaceVariant), 20).paint(&painter, chevron);
        right -= chevronWidth + 4;
    }
    // The busy mark takes the place of the trailing text; the two are not shown together.
    if (tile.busy) {
        const QRect spot(right - 18, rect.center().y() - 9, 18, 18);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(themeColor(ColorRole::primary), 2));
        // Qt counts arc angles in sixteenths of a degree: this starts at the top and covers three
        // quarters of the circle.
        painter.drawArc(QRectF(spot).adjusted(1, 1, -1, -1), 90 * 16, 270 * 16);
        painter.restore();
        right -= 26;
    } else if (!tile.trailingText.isEmpty()) {
        if (tile.trailingIsBadge) {
            const QFontMetrics metrics(searchFont(10, QFont::Bold));
            // Measured with the same font and padding as in paintSearchBadge, since the badge is
            // aligned by its right edge. Above 160 pixels the helper elides the text.
            const int width = std::min(metrics.horizontalAdvance(tile.trailingText.toUpper()) + 12, 160);
            paintSearchBadge(painter, tile.trailingText, tile.trailingColor, right - width, rect.center().y(),
                             width);
            right -= width + 12;
        } else {
            const QFont font = searchFont(14, QFont::DemiBold);
            const QFontMetrics metrics(font);
            const int width = metrics.horizontalAdvance(tile.trailingText);
            painter.setFont(font);
            painter.setPen(themeColor(ColorRole::onSurface));
            painter.drawText(QRect(right - width, rect.top(), width, rect.height()), Qt::AlignVCenter,
                             tile.trailingText);
            right -= width + 12;
        }
    }

    // QRect::right() is the last pixel inside the box, so adding 13 leaves a gap of 12.
    const int left = box.right() + 13;
    // In a very narrow view the trailing parts can pass the left edge; the width then stays at 0.
    const int width = std::max(0, right - left);
    int y = rect.top() + tileVertical;
    const QFont titleFont = searchFont(14, QFont::DemiBold);
    const QFontMetrics titleMetrics(titleFont);
    const QString title = titleMetrics.elidedText(tile.title, Qt::ElideRight, width);
    painter.setFont(titleFont);
    painter.setPen(themeColor(ColorRole::onSurface));
    painter.drawText(QRect(left, y, width, titleLine), Qt::AlignLeft | Qt::AlignVCenter, title);
    if (!tile.badgeText.isEmpty()) {
        const int badgeLeft = left + titleMetrics.horizontalAdvance(title) + 8;
        // The badge follows the shown title and is left out when 24 pixels or fewer remain, as
        // happens behind a title that fills the line.
        if (badgeLeft < left + width - 24) {
            paintSearchBadge(painter, tile.badgeText, tile.badgeColor, badgeLeft, y + titleLine / 2,
                             left + width - badgeLeft);
        }
    }
    // Moves down only past lines that exist, in step with tileHeight, so a detail without a
    // subtitle sits right below the title.
    y += titleLine;
    if (!tile.subtitle.isEmpty()) {
        const QFont font = searchFont(13, QFont::Normal);
        painter.setFont(font);
        painter.setPen(themeColor(ColorRole::onSurface));
        painter.drawText(QRect(left, y, width, subtitleLine), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(tile.subtitle, Qt::ElideRight, width));
        y += subtitleLine;
    }
    if (!tile.detail.isEmpty()) {
        const QFont font = searchFont(12, QFont::Normal);
        painter.setFont(font);
        painter.setPen(themeColor(ColorRole::onSurfaceVariant));
        painter.drawText(QRect(left, y, width, detailLine), Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(font).elidedText(tile.detail, Qt::ElideRight, width));
    }
}

void SearchResultsView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int offset = verticalScrollBar()->value();
    const int height = viewport()->height();
    for (int i = 0; i < rows_.size(); ++i) {
        const Row& row = rows_.at(i);
        const int top = row.top - offset;
        // Rows wholly above the viewport are skipped, and the first one below it ends the loop,
        // which works because rows are ordered by their top.
        if (top + row.height < 0) {
            continue;
        }
        if (top > height) {
            break;
        }
        if (row.tile < 0) {
            paintHeader(painter, sections_.at(row.section).header, top);
        } else {
            paintTile(painter, sections_.at(row.section).tiles.at(row.tile),
                      QRect(0, top, viewport()->width(), row.height), i == hoveredRow_, i == currentRow_);
        }
    }
    // The header of the section under the top edge stays pinned there; the next header pushes it away.
    const int pinned = pinnedSection();
    // Painted last so that it covers the tiles. Once the next header is 10 pixels below the edge,
    // top becomes 10 - headerHeight and the pinned one slides up; while it is farther away than
    // headerHeight, the min keeps top at 0.
    if (pinned >= 0) {
        int top = 0;
        for (const Row& row : rows_) {
            if (row.tile < 0 && row.section == pinned + 1) {
                top = std::min(0, row.top - offset - headerHeight);
            }
        }
        paintHeader(painter, sections_.at(pinned).header, top);
    }
}

void SearchResultsView::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint().y() + verticalScrollBar()->value());
    // Repainting only when the row changes avoids a repaint for each mouse move within a row.
    if (row != hoveredRow_) {
        hoveredRow_ = row;
        // The hand cursor is shown just for tiles with an action; headers and inert tiles keep the
        // arrow.
        const bool tappable = row >= 0 && rows_.at(row).tile >= 0 &&
                              sections_.at(rows_.at(row).section).tiles.at(rows_.at(row).tile).open;
        viewport()->setCursor(tappable ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void SearchResultsView::leaveEvent(QEvent* event) {
    hoveredRow_ = -1;
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

void SearchResultsView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint point = event->position().toPoint();
    const int offset = verticalScrollBar()->value();
    // The pinned header covers the rows under it.
    const int pinned = pinnedSection();
    int row = rowAt(point.y() + offset);
    int headerTop = row >= 0 ? rows_.at(row).top - offset : 0;
    // A press within the top band is redirected to the pinned section's header row, with its top
    // at 0, so the tile hidden beneath is not opened.
    if (pinned >= 0 && point.y() < headerHeight) {
        for (int i = 0; i < rows_.size(); ++i) {
            if (rows_.at(i).tile < 0 && rows_.at(i).section == pinned) {
                row = i;
                headerTop = 0;
            }
        }
    }
    if (row < 0) {
        return;
    }
    const Row& hit = rows_.at(row);
    // A copy, because the handler behind pressShowMore may replace the sections while the key is
    // still in use.
    const QString sectionKey = sections_.at(hit.section).header.key;
    if (hit.tile < 0) {
        // Headers that draw no link pass this test too; pressShowMore then turns them away by
        // their truncated flag.
        if (showMoreRect(headerTop).contains(point)) {
            pressShowMore(sectionKey);
        }
        return;
    }
    // The row is marked before the action runs, since the action may rebuild the list and make
    // this index stale.
    currentRow_ = row;
    viewport()->update();
    activateTile(sections_.at(hit.section).tiles.at(hit.tile).key);
}

void SearchResultsView::keyPressEvent(QKeyEvent* event) {
    const int step = event->key() == Qt::Key_Down ? 1 : event->key() == Qt::Key_Up ? -1 : 0;
    if (step != 0) {
        int row = currentRow_;
        // Steps over headers. From no selection (-1), Down passes the header at 0 and lands on the
        // tile at 1. Running off either end leaves the selection where it was.
        do {
            row += step;
        } while (row >= 0 && row < rows_.size() && rows_.at(row).tile < 0);
        if (row >= 0 && row < rows_.size()) {
            currentRow_ = row;
            ensureVisible(row);
            viewport()->update();
        }
        // Arrow keys are used up even when nothing moves, so the base class does not scroll on top
        // of this.
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow_ >= 0) {
        // Indexing the tiles directly is possible because the current row is either -1 or a tile,
        // which setSections and both input handlers keep up.
        const Row& row = rows_.at(currentRow_);
        activateTile(sections_.at(row.section).tiles.at(row.tile).key);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool SearchResultsView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // Elided titles and details read in full in the tooltip, as plain text.
        auto* help = static_cast<QHelpEvent*>(event);
        const int row = rowAt(help->pos().y() + verticalScrollBar()->value());
        if (row >= 0 && rows_.at(row).tile >= 0) {
            const SearchTile& tile = sections_.at(rows_.at(row).section).tiles.at(rows_.at(row).tile);
            QStringList lines{tile.title, tile.subtitle, tile.detail};
            // A null QString compares equal to an empty one, so this removes missing lines and
            // leaves no blank rows in the tooltip.
            lines.removeAll(QString());
            QToolTip::showText(help->globalPos(), plainToolTip(lines.join(QLatin1Char('\n'))), viewport());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// The header height is left free above the tile, or the pinned header would cover it. Going down,
// a tile at 700 with height 60 in a viewport of 400 scrolls to 360, placing its end on the lower
// edge.
void SearchResultsView::ensureVisible(int row) {
    QScrollBar* bar = verticalScrollBar();
    const Row& target = rows_.at(row);
    if (target.top - headerHeight < bar->value()) {
        bar->setValue(target.top - headerHeight);
    } else if (target.top + target.height > bar->value() + viewport()->height()) {
        bar->setValue(target.top + target.height - viewport()->height());
    }
}

// Lists the keys in display order, section by section.
QStringList SearchResultsView::tileKeys() const {
    QStringList keys;
    for (const SearchSectionRows& section : sections_) {
        for (const SearchTile& tile : section.tiles) {
            keys.append(tile.key);
        }
    }
    return keys;
}

QStringList SearchResultsView::sectionKeys() const {
    QStringList keys;
    for (const SearchSectionRows& section : sections_) {
        keys.append(section.header.key);
    }
    return keys;
}

// Returns the first tile with the key, so keys should be unique across sections. The pointer leads
// into sections_ and must not be kept past the next setSections.
const SearchTile* SearchResultsView::tile(const QString& key) const {
    for (const SearchSectionRows& section : sections_) {
        for (const SearchTile& tile : section.tiles) {
            if (tile.key == key) {
                return &tile;
            }
        }
    }
    return nullptr;
}

// The pointer has the same short life as the one from tile().
const SearchSectionHeader* SearchResultsView::header(const QString& sectionKey) const {
    for (const SearchSectionRows& section : sections_) {
        if (section.header.key == sectionKey) {
            return &section.header;
        }
    }
    return nullptr;
}

// Clicks and the Enter key both end here. The result is false when the key is unknown or the tile
// has no action, and in that case nothing runs.
bool SearchResultsView::activateTile(const QString& key) {
    const SearchTile* found = tile(key);
    if (!found || !found->open) {
        return false;
    }
    // The action may rebuild the list; it runs from a copy.
    const std::function<void()> open = found->open;
    open();
    return true;
}

bool SearchResultsView::pressShowMore(const QString& sectionKey) {
    const SearchSectionHeader* found = header(sectionKey);
    // Each condition stops a useless request: an unknown section, nothing more to fetch, a load
    // already running, or no handler set.
    if (!found || !found->truncated || loadingMore_ || !showMore_) {
        return false;
    }
    showMore_(sectionKey);
    return true;
}
