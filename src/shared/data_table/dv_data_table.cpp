/*
 * Shows one set of records as a table with columns or as a list of cards, chosen by the width of
 * the window. setSpec takes the description of the records, orders the row numbers, resets the
 * model both views share and lays everything out again. The model holds a pointer to that
 * description and a map from shown rows to source rows; painting asks the description's callbacks
 * for the cells, and taps go back to it with source row numbers. Painting, tooltips and hit tests
 * rely on the same geometry helpers and must change together. Column widths are settled before row
 * heights, and row heights before the shrink-wrapped height, as each builds on the one before.
 */
#include "shared/data_table/dv_data_table.h"

#include "shared/ui/plain_label.h"
#include "shared/ui/readable_text.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Colour roles of the theme's scheme (seed blue-grey) and the accent of the sorted column.
struct DvColors {
    static QColor surfaceContainerLow() { return QColor(0xF2, 0xF4, 0xF5); }
    static QColor surfaceContainerLowest() { return QColor(0xFF, 0xFF, 0xFF); }
    static QColor outlineVariant() { return QColor(0xC2, 0xC8, 0xCC); }
    static QColor outline() { return QColor(0x72, 0x78, 0x7D); }
    static QColor onSurface() { return QColor(0x19, 0x1C, 0x1E); }
    static QColor onSurfaceVariant() { return QColor(0x41, 0x48, 0x4D); }
    static QColor hover() { return QColor(0xEC, 0xEF, 0xF1); }
    // fromRgba reads the value as alpha, red, green, blue, so the leading FD is an alpha of 253
    // out of 255. The QColor constructor that takes a plain QRgb would drop it.
    static QColor accent() { return QColor::fromRgba(0xFDF5AA01); }
};

// Added at the outer edge of the first and the last column only, whereas cellPadding stands on
// both sides of each cell.
constexpr int rowPadding = 12;
constexpr int cellPadding = 4;
// Carries a record's index in the description. The row of a model index changes with the sort, so
// callbacks are called with this number instead.
constexpr int sourceRowRole = Qt::UserRole + 1;
constexpr int trailingButtonSize = 28;
constexpr int trailingGap = 4;

QFont textStyle(const QFont& base, int pixelSize, int weight) {
    QFont font = base;
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    return font;
}

QFont bodyMedium(const QFont& base, int weight = 400) {
    return textStyle(base, 14, weight);
}
QFont bodySmall(const QFont& base) {
    return textStyle(base, 12, 400);
}

// Titles are measured and painted with this one font. The letter spacing widens the text, so
// measuring without it would give columns in which titles are cut.
QFont labelMedium(const QFont& base) {
    QFont font = textStyle(base, 12, 700);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.3);
    return font;
}

// Paints a text in a rectangle, elided to one line, optionally on a chip.
// The avatar at the start of a cell; answers the space left for the text.
QRect paintAvatar(QPainter* painter, const QRect& rect, const DvCell& cell, const QFont& font) {
    // Together 42, the room that cellPillWraps, cellContentWidth, cellIsCut and readableCellWidth
    // set aside for an avatar; the numbers there have to follow these.
    constexpr int diameter = 32;
    constexpr int gap = 10;
    // QRect's centre is rounded down for even heights, hence the added pixel: in a cell 48 high
    // the centre is 23, and 23 - 16 + 1 puts the circle at 8 with 8 pixels left below it.
    const QRect circle(rect.left(), rect.center().y() - diameter / 2 + 1, diameter, diameter);
    QColor ground = cell.avatarColor;
    ground.setAlphaF(0.15);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ground);
    painter->drawEllipse(circle);
    QFont initials = font;
    initials.setPixelSize(12);
    initials.setWeight(QFont::Bold);
    painter->setFont(initials);
    painter->setPen(cell.avatarColor);
    painter->drawText(circle, Qt::AlignCenter, cell.avatarText);
    painter->restore();
    return rect.adjusted(diameter + gap, 0, 0, 0);
}

// The family name resolves through the substitution that addBundledScriptFonts registers; without
// it Qt draws the pill in a fallback face. Measuring and painting both ask for this font, so they
// agree in either case.
QFont cellPillFont() {
    QFont font(QStringLiteral("IBMPlexSansCondensedRegular"));
    font.setPointSize(10);
    return font;
}

// Rounded up, with a pixel to spare: a text drawn in exactly its rounded advance may come out cut.
int cellPillTextWidth(const QString& text) {
    return static_cast<int>(std::ceil(QFontMetricsF(cellPillFont()).horizontalAdvance(text))) + 1;
}

QSize cellPillSize(const DvCell& cell) {
    // The 10 is twice the inset of 5 that paintCellPill leaves beside the text.
    return {cellPillTextWidth(cell.pillText) + 10, QFontMetrics(cellPillFont()).height() + 2};
}

// The warning pill after a cell's chip: white condensed text on the pill colour, corners of radius 3.
void paintCellPill(QPainter* painter, const QRect& pill, const DvCell& cell) {
    // Ten pixels are insets, so a narrower pill would have less than two left for its text;
    // nothing is drawn then.
    if (pill.width() < 12) {
        return;
    }
    const QFont font = cellPillFont();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(cell.pillColor);
    painter->drawRoundedRect(QRectF(pill), 3, 3);
    painter->setFont(font);
    painter->setPen(Qt::white);
    // A pill of the size cellPillSize gives meets this with equality and its text is drawn
    // untouched; only a pill narrowed by the cell's edge is elided.
    const bool whole = cellPillTextWidth(cell.pillText) <= pill.width() - 10;
    painter->drawText(pill.adjusted(5, 0, -5, 0), Qt::AlignCenter,
                      whole
                          ? cell.pillText
                          : QFontMetrics(font).elidedText(cell.pillText, Qt::ElideRight, pill.width() - 10));
    painter->restore();
}

// The markers, then the text, as one run placed by the alignment; the text is elided when the run is too
// wide.
void paintCellMarkers(QPainter* painter, const QRect& rect, const DvCell& cell, const QFont& font,
                      const QColor& color, Qt::Alignment alignment) {
    constexpr int iconSize = 12;
    constexpr int iconGap = 2;
    constexpr int markerGap = 12;
    QFont small = font;
    small.setPixelSize(12);
    const QFontMetrics smallMetrics(small);
    const QFontMetrics metrics(font);
    // The whole run is measured first, because its start depends on its width when it is aligned
    // right. Each marker takes 12 for the icon, 2 for the gap, its own text and 12 up to what
    // follows.
    int width = metrics.horizontalAdvance(cell.text);
    for (const DvCellMarker& marker : cell.markers) {
        width += iconSize + iconGap + smallMetrics.horizontalAdvance(marker.text) + markerGap;
    }
    // QRect's right edge is its last pixel, hence the added 1: a run of 60 in a cell from 0 to 99
    // starts at 40. The maximum keeps a run that is too wide from starting left of the cell.
    int x = alignment & Qt::AlignRight ? std::max(rect.left(), rect.right() + 1 - width) : rect.left();
    const int middle = rect.center().y();
    for (const DvCellMarker& marker : cell.markers) {
        marker.icon.paint(painter, QRect(x, middle - iconSize / 2, iconSize, iconSize));
        x += iconSize + iconGap;
        const int textWidth = smallMetrics.horizontalAdvance(marker.text);
        painter->setFont(small);
        painter->setPen(color);
        painter->drawText(QRect(x, rect.top(), textWidth + 1, rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, marker.text);
        x += textWidth + markerGap;
    }
    painter->setFont(font);
    painter->setPen(color);
    // The markers keep their size and the text gives way. Once the markers have used up the cell,
    // the width is held at zero instead of turning negative.
    const QRect rest(x, rect.top(), std::max(0, rect.right() + 1 - x), rect.height());
    painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(cell.text, Qt::ElideRight, rest.width()));
}

// The font a cell's text is painted in.
QFont cellTextFont(const DvCell& cell, const QFont& font) {
    // The measuring functions below and paintCellText share this choice. The compact chip comes
    // second, so its size and weight hold whether or not the cell is bold.
    QFont used = font;
    if (cell.bold) {
        used.setWeight(QFont::DemiBold);
    }
    if (cell.compactChip) {
        used.setPixelSize(10);
        used.setWeight(QFont::DemiBold);
    }
    return used;
}

// A chip's size around its whole text.
int cellChipWidth(const DvCell& cell, const QFontMetrics& metrics) {
    // Padding on both sides plus one spare pixel: a text 40 wide gives a chip of 57, or 53 when
    // compact. paintCellText works with the same sum.
    const int padding = cell.compactChip ? 6 : 8;
    return metrics.horizontalAdvance(cell.text) + 2 * padding + 1;
}

int cellChipHeight(const DvCell& cell, const QFontMetrics& metrics) {
    return metrics.height() + (cell.compactChip ? 4 : 6);
}

constexpr int cellPillGap = 4;

// A chip followed by its warning pill wraps the pill below the chip when the two do not fit side by side, so
// that neither is ever shortened.
bool cellPillWraps(const DvCell& cell, const QFont& font, int width) {
    // Only a chip with a pill can wrap. A chip of 90 and a pill of 60 need 155 with the gap of 5,
    // so they stay side by side at a width of 155 and wrap at 154.
    if (cell.pillText.isEmpty() || !cell.chipColor.isValid()) {
        return false;
    }
    const QFontMetrics metrics(cellTextFont(cell, font));
    // The avatar is counted here, so callers pass the width of the whole cell, not what the avatar
    // leaves.
    const int avatar = cell.avatarText.isEmpty() ? 0 : 32 + 10;
    return avatar + cellChipWidth(cell, metrics) + 5 + cellPillSize(cell).width() > width;
}

// The height a cell's content takes at the given width: taller than one line only where a pill wraps.
int cellContentHeight(const DvCell& cell, const QFont& font, int width) {
    const QFontMetrics metrics(cellTextFont(cell, font));
    if (cellPillWraps(cell, font, width)) {
        return cellChipHeight(cell, metrics) + cellPillGap + cellPillSize(cell).height();
    }
    // An unwrapped chip is a little taller than this, but it fits in the 20 pixels that
    // updateRowHeights adds to the result.
    return metrics.height();
}

// The width a cell's painted content takes whole: its avatar, its text or chip, and its warning pill.
int cellContentWidth(const DvCell& cell, const QFont& font) {
    const QFontMetrics metrics(cellTextFont(cell, font));
    int width = cell.avatarText.isEmpty() ? 0 : 32 + 10;
    // A cell with a chip paints neither markers nor separate lines, so it is finished within this
    // branch. With an avatar, a text of 50 and a pill of 60 it comes to 42 + 50 + 16 + 1 + 5 + 60
    // = 174.
    if (cell.chipColor.isValid()) {
        const int padding = cell.compactChip ? 6 : 8;
        width += int(std::ceil(QFontMetricsF(cellTextFont(cell, font)).horizontalAdvance(cell.text))) +
                 2 * padding + 1;
        if (!cell.pillText.isEmpty()) {
            width += 5 + cellPillSize(cell).width();
        }
        return width;
    }
    // Whole pixels, rounded up: a text that needs a fraction more than its room is elided.
    const QFontMetricsF exact(cellTextFont(cell, font));
    // Lines stand below one another, so the widest of them decides.
    int line = 0;
    for (const QString& part : cell.text.split(QLatin1Char('\n'))) {
        line = std::max(line, int(std::ceil(exact.horizontalAdvance(part))));
    }
    if (!cell.markers.isEmpty()) {
        // As paintCellMarkers lays them out: a 12-px icon, a gap, the small count, then the next marker.
        QFont small = font;
        small.setPixelSize(12);
        const QFontMetrics smallMetrics(small);
        for (const DvCellMarker& marker : cell.markers) {
            line += 12 + 2 + smallMetrics.horizontalAdvance(marker.text) + 12;
        }
    }
    return width + line;
}

// Whether the cell's content is shortened with an ellipsis at this width; a pill that wraps is whole.
bool cellIsCut(const DvCell& cell, const QFont& font, int width) {
    // Since the pill may wrap, the wider of the two decides and not their sum: a chip of 90 with a
    // pill of 60 is whole at 100, although side by side they need 155.
    if (!cell.pillText.isEmpty() && cell.chipColor.isValid()) {
        const QFontMetrics metrics(cellTextFont(cell, font));
        const int avatar = cell.avatarText.isEmpty() ? 0 : 32 + 10;
        return avatar + std::max(cellChipWidth(cell, metrics), cellPillSize(cell).width()) > width;
    }
    return cellContentWidth(cell, font) > width;
}

void paintCellText(QPainter* painter, const QRect& cellRect, const DvCell& cell, const QFont& font,
                   QColor color, Qt::Alignment alignment) {
    // The avatar comes off the left side first. What remains takes one of three forms: a chip with
    // its optional pill, markers with text, or plain lines. A valid chip colour rules out the
    // other two.
    const QRect rect = cell.avatarText.isEmpty() ? cellRect : paintAvatar(painter, cellRect, cell, font);
    painter->save();
    const QFont used = cellTextFont(cell, font);
    painter->setFont(used);
    const QFontMetrics metrics(used);
    if (cell.chipColor.isValid()) {
        const int padding = cell.compactChip ? 6 : 8;
        const int height = cellChipHeight(cell, metrics);
        const qreal radius = cell.compactChip ? 4 : height / 2.0;
        const int textWidth = metrics.horizontalAdvance(cell.text);
        // The warning pill never shortens the chip: where the two do not fit side by side, it wraps below.
        const bool wraps = cellPillWraps(cell, font, cellRect.width());
        // The wrap was judged on the full cell, as cellPillWraps counts the avatar itself. The
        // chip's own width is limited to what the avatar has left.
        const int width = std::min(rect.width(), textWidth + 2 * padding + 1);
        const int left = alignment & Qt::AlignRight ? rect.right() - width + 1 : rect.left();
        const int blockHeight = wraps ? height + cellPillGap + cellPillSize(cell).height() : height;
        // Chip and wrapped pill are centred as one block: a chip of 22, the gap of 4 and a pill of
        // 18 make 44, so the chip starts 22 above the middle.
        const QRect chip(left, rect.center().y() - blockHeight / 2, width, height);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(cell.chipBorderColor.isValid() ? QPen(cell.chipBorderColor, 1) : QPen(Qt::NoPen));
        painter->setBrush(cell.chipColor);
        // Moved in by half a pixel, so the one-pixel border runs along pixel centres and is not
        // smeared over two rows.
        painter->drawRoundedRect(QRectF(chip).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
        painter->setPen(cell.color.isValid() ? cell.color : color);
        painter->drawText(chip.adjusted(padding, 0, -padding, 0), Qt::AlignCenter,
                          textWidth <= chip.width() - 2 * padding
                              ? cell.text
                              : metrics.elidedText(cell.text, Qt::ElideRight, chip.width() - 2 * padding));
        // The warning pill follows the chip 5 apart on its line, or starts the next line 4 below it.
        if (!cell.pillText.isEmpty()) {
            const QSize pill = cellPillSize(cell);
            const QPoint at = wraps ? QPoint(rect.left(), chip.bottom() + 1 + cellPillGap)
                                    : QPoint(chip.right() + 5, rect.center().y() - pill.height() / 2);
            // The pill ends at the cell's edge at the latest. If that leaves it too narrow for any
            // text, paintCellPill draws nothing.
            paintCellPill(painter,
                          QRect(at, QSize(std::min(pill.width(), rect.right() - at.x() + 1), pill.height())),
                          cell);
        }
    } else if (!cell.markers.isEmpty()) {
        paintCellMarkers(painter, rect, cell, used, cell.color.isValid() ? cell.color : color, alignment);
    } else {
        painter->setPen(cell.color.isValid() ? cell.color : color);
        // Each line of a cell of several is elided on its own.
        QStringList lines = cell.text.split(QLatin1Char('\n'));
        for (QString& line : lines) {
            line = metrics.elidedText(line, Qt::ElideRight, rect.width());
        }
        painter->drawText(rect, int(alignment | Qt::AlignVCenter), lines.join(QLatin1Char('\n')));
    }
    painter->restore();
}

// Where each trailing item sits, laid out from the right edge of the area.
QList<QRect> trailingRects(const QRect& area, const QList<DvTrailing>& items, const QFont& font) {
    QList<QRect> rects;
    const QFontMetrics metrics(font);
    // Works from the last item to the first and prepends, so that entry i of the result belongs to
    // item i. In an area ending at 199, two icon buttons get 172 to 199 and 140 to 167.
    int right = area.right();
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        const DvTrailing& item = items.at(i);
        int width = trailingButtonSize;
        if (item.icon.isNull()) {
            width = std::max(trailingButtonSize, metrics.horizontalAdvance(item.text) + 16);
        }
        // Items that can be tapped have the full button height; the others are flat labels just
        // taller than their text. Icons have button width, and a text has at least that.
        const int height = item.onTap ? trailingButtonSize : metrics.height() + 6;
        rects.prepend(QRect(right - width + 1, area.center().y() - height / 2, width, height));
        right -= width + trailingGap;
    }
    return rects;
}

void paintTrailing(QPainter* painter, const QRect& area, const QList<DvTrailing>& items, const QFont& font,
                   bool hovered) {
    const QList<QRect> rects = trailingRects(area, items, font);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(font);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const DvTrailing& item = items.at(i);
        const QRect rect = rects.at(i);
        // A chip colour wins over the hover ground. The hover flag stands for the whole area, so
        // the tappable items without a chip light up together.
        if (item.chipColor.isValid()) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(item.chipColor);
            painter->drawRoundedRect(rect, rect.height() / 2.0, rect.height() / 2.0);
        } else if (item.onTap && hovered) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(DvColors::surfaceContainerLow());
            painter->drawRoundedRect(rect, 6, 6);
        }
        if (!item.icon.isNull()) {
            item.icon.paint(painter, rect.adjusted(5, 5, -5, -5));
        } else {
            painter->setPen(item.onTap ? DvColors::onSurface() : DvColors::onSurfaceVariant());
            painter->drawText(rect, Qt::AlignCenter, item.text);
        }
    }
    painter->restore();
}

// Returns whether an item that can be tapped lies under the position. The rectangles are computed
// afresh, so area, items and font must be those the painting used, or taps land beside what is
// drawn.
bool tapTrailing(const QRect& area, const QList<DvTrailing>& items, const QFont& font, QPoint position) {
    const QList<QRect> rects = trailingRects(area, items, font);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).onTap && rects.at(i).contains(position)) {
            // The handler runs once the mouse event is done with, as it may replace the rows or
            // close the page the event is still working on. The callback is copied because the
            // list of items does not live that long.
            QTimer::singleShot(0, [tap = items.at(i).onTap] { tap(); });
            return true;
        }
    }
    return false;
}

void paintRowFrame(QPainter* painter, const QStyleOptionViewItem& option) {
    const bool hovered = option.state & QStyle::State_MouseOver;
    const bool current = option.state & QStyle::State_Selected;
    // Called for each cell of a wide row. The cells touch, so their grounds and bottom lines join
    // into one row.
    painter->fillRect(option.rect,
                      hovered || current ? DvColors::hover() : DvColors::surfaceContainerLowest());
    painter->setPen(DvColors::outlineVariant());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
}

}  // namespace

// The one model behind both views. It stores no cell texts: spec_ points at the description owned
// by DvDataTable, and order_ holds the source row for each shown row. With a null description it
// has no rows or columns, a state the table's destructor relies on.
class DvTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The description may be the same object as before with new content, so the views learn of the
    // change only through this reset. The order must hold row numbers the description's callbacks
    // accept.
    void reset(const DvTableSpec* spec, std::vector<int> order) {
        beginResetModel();
        spec_ = spec;
        order_ = std::move(order);
        endResetModel();
    }

    const DvTableSpec& spec() const { return *spec_; }
    int sourceRow(int row) const { return order_.at(std::size_t(row)); }
    bool hasSpec() const { return spec_ != nullptr; }
    // Also true while there is no description, so callers that leave on it never reach for a
    // column that does not exist. Otherwise it is the index just behind the described columns.
    bool isTrailingColumn(int column) const { return !spec_ || column == int(spec_->columns.size()); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !spec_ ? 0 : int(order_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid() || !spec_) {
            return 0;
        }
        return int(spec_->columns.size()) + (spec_->trailing ? 1 : 0);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || !spec_) {
            return {};
        }
        const int row = sourceRow(index.row());
        // Answered before the check for the trailing column, whose cells need their source row as
        // well, for painting and for taps.
        if (role == sourceRowRole) {
            return row;
        }
        if (isTrailingColumn(index.column())) {
            return {};
        }
        const DvTableSpec::Column& column = spec_->columns.at(std::size_t(index.column()));
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return column.value ? column.value(row) : QString();
        }
        if (role == Qt::TextAlignmentRole) {
            return int(column.numeric ? Qt::AlignRight : Qt::AlignLeft);
        }
        if (role == Qt::SizeHintRole) {
            return QSize(neededWidth(index.row(), index.column()), 0);
        }
        return {};
    }

    // The font the rows are painted from, for the widths their cells need.
    void setFont(const QFont& font) { font_ = font; }

    // What a wide row's cell paints, and in which font.
    DvCell cellAt(int viewRow, int column) const {
        const DvTableSpec::Column& spec = spec_->columns.at(std::size_t(column));
        const int row = sourceRow(viewRow);
        // A column without its own cell builder shows its plain value, and one that has neither
        // shows an empty cell.
        return spec.cell ? spec.cell(row) : DvCell{spec.value ? spec.value(row) : QString()};
    }
    QFont cellFontOf(int column, const QFont& base) const {
        const DvTableSpec::Column& spec = spec_->columns.at(std::size_t(column));
        // The same rule stands in neededWidth, readableCellWidth and DvRowDelegate::paint. If one
        // of them changed alone, texts would be measured in one weight and painted in another.
        const bool strong =
            spec.priority == DvColumnPriority::primary || spec.priority == DvColumnPriority::amount;
        return bodyMedium(base, strong ? 600 : 400);
    }
    // The whole text of a cell, as its tooltip shows it when the cell is cut.
    QString fullTextAt(int viewRow, int column) const {
        const DvTableSpec::Column& spec = spec_->columns.at(std::size_t(column));
        // The plain value is preferred to the painted text, which a cell builder may have
        // shortened or formatted.
        return spec.value ? spec.value(sourceRow(viewRow)) : cellAt(viewRow, column).text;
    }

    // The column width a painted cell needs to show whole, its paddings included.
    int neededWidth(int viewRow, int column) const {
        const DvTableSpec::Column& spec = spec_->columns.at(std::size_t(column));
        const int row = sourceRow(viewRow);
        const bool strong =
            spec.priority == DvColumnPriority::primary || spec.priority == DvColumnPriority::amount;
        const DvCell cell = spec.cell ? spec.cell(row) : DvCell{spec.value ? spec.value(row) : QString()};
        return cellContentWidth(cell, bodyMedium(font_, strong ? 600 : 400)) + edgePadding(column);
    }

    // The least width in which a cell's content still reads (readableWidth): its figures whole, its words to
    // the first and apart from the column's other texts (`neighbours` of its text), its chip and warning pill
    // whole with the pill wrapped below the chip; paddings included.
    int readableCellWidth(int viewRow, int column, const QHash<QString, QStringList>& neighbours) const {
        const DvTableSpec::Column& spec = spec_->columns.at(std::size_t(column));
        const int row = sourceRow(viewRow);
        const bool strong =
            spec.priority == DvColumnPriority::primary || spec.priority == DvColumnPriority::amount;
        const DvCell cell = spec.cell ? spec.cell(row) : DvCell{spec.value ? spec.value(row) : QString()};
        const QFont font = bodyMedium(font_, strong ? 600 : 400);
        const QFontMetrics metrics(cellTextFont(cell, font));
        int text = 0;
        // The widest line decides, each line read apart from its own neighbours in the column.
        for (const QString& part : cell.text.split(QLatin1Char('\n'))) {
            text = std::max(text, readableWidth(part, cellTextFont(cell, font), neighbours.value(part)));
        }
        // Without text and pill, what cellContentWidth still counts is what surrounds the text:
        // the avatar, the chip's padding and the markers.
        DvCell shortened = cell;
        shortened.text.clear();
        shortened.pillText.clear();
        int width = cellContentWidth(shortened, font) + text;
        if (cell.chipColor.isValid()) {
            // A chip keeps room for at least a letter and its ellipsis.
            width = std::max(width, cellContentWidth(shortened, font) +
                                        std::min(metrics.horizontalAdvance(cell.text), 12));
            if (!cell.pillText.isEmpty()) {
                // Wrapped, a chip with its warning pill is as wide as the wider of the two, both whole.
                const int avatar = cell.avatarText.isEmpty() ? 0 : 32 + 10;
                width = std::max(width,
                                 avatar + std::max(cellChipWidth(cell, metrics), cellPillSize(cell).width()));
            }
        }
        return width + edgePadding(column);
    }

    int edgePadding(int column) const {
        // Of three columns the first and the last get 20 and the middle one 8; a single column is
        // both first and last and gets 32. DvRowDelegate::contentRect takes off the same amounts
        // when painting.
        return 2 * cellPadding + (column == 0 ? rowPadding : 0) +
               (column == columnCount() - 1 ? rowPadding : 0);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (!spec_ || orientation != Qt::Horizontal || isTrailingColumn(section)) {
            return {};
        }
        if (role == Qt::SizeHintRole) {
            // A column of fixed width keeps it whatever its cells show: it has no room to give.
            const DvTableSpec::Column& column = spec_->columns.at(std::size_t(section));
            const int edges =
                (section == 0 ? rowPadding : 0) + (section == columnCount() - 1 ? rowPadding : 0);
            return QSize(
                column.width ? int(*column.width) + edges : titleWidth(section) + edgePadding(section), 0);
        }
        if (role != Qt::DisplayRole) {
            return {};
        }
        return spec_->columns.at(std::size_t(section)).label;
    }

    // The width a column's title takes whole, with room for the sort arrow.
    int titleWidth(int column) const {
        const DvTableSpec::Column& spec = spec_->columns.at(std::size_t(column));
        // The room for the arrow is kept for each sortable column, sorted or not, so the widths
        // stay put when a tap moves the arrow to another title.
        return int(std::ceil(QFontMetricsF(labelMedium(headerFont_)).horizontalAdvance(spec.label))) +
               (spec.sortKey ? 16 : 0);
    }

    // The least width in which a column's title still reads, with room for the sort arrow.
    int readableTitleWidth(int column, const QStringList& titles) const {
        const DvTableSpec::Column& spec = spec_->columns.at(std::size_t(column));
        return readableWidth(spec.label, labelMedium(headerFont_), titles) + (spec.sortKey ? 16 : 0);
    }

    void setHeaderFont(const QFont& font) { headerFont_ = font; }

private:
    const DvTableSpec* spec_ = nullptr;
    std::vector<int> order_;
    QFont font_;
    QFont headerFont_;
};

// Paints the titles and the sort arrow itself. The sort state belongs to the table and is read
// from it at each paint, so the table has to repaint the header after changing it.
class DvHeaderView : public QHeaderView {
public:
    explicit DvHeaderView(DvDataTable* table) : QHeaderView(Qt::Horizontal, table), table_(table) {
        setObjectName(QStringLiteral("dv_table_header"));
        setSectionsClickable(true);
        setHighlightSections(false);
        // Widths are set by updateColumnWidths and cannot be dragged. The stretched last section
        // takes up the pixels that integer division leaves over.
        setSectionResizeMode(QHeaderView::Fixed);
        setStretchLastSection(true);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    // The cast is unchecked, so this header may serve only a view that shows a DvTableModel.
    const DvTableModel* tableModel() const { return static_cast<const DvTableModel*>(model()); }

    QSize sizeHint() const override {
        // The title's height plus 14 pixels above and below. updateShrinkWrap adds this height to
        // that of the rows.
        return QSize(QHeaderView::sizeHint().width(), QFontMetrics(labelMedium(font())).height() + 28);
    }

    // The title area of a column, as paintTitle lays it out.
    QRect titleArea(const QRect& rect, int index) const {
        QRect area = rect.adjusted(cellPadding + (index == 0 ? rowPadding : 0), 0, -cellPadding, 0);
        if (index == tableModel()->columnCount() - 1) {
            area.adjust(0, 0, -rowPadding, 0);
        }
        return area;
    }

protected:
    // A title cut with an ellipsis shows its whole text as tooltip.
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const int index = logicalIndexAt(help->pos());
            const DvTableModel* model = tableModel();
            if (index >= 0 && model && model->hasSpec() && !model->isTrailingColumn(index)) {
                const DvTableSpec::Column& column = model->spec().columns.at(std::size_t(index));
                const QRect rect(sectionViewportPosition(index), 0, sectionSize(index), viewport()->height());
                // Repeats the reckoning of paintTitle. The arrow takes room on the sorted column
                // alone, so a title can be whole until its column is sorted and cut afterwards.
                const int arrowWidth = table_->sortColumn() == index && column.sortKey ? 16 : 0;
                if (QFontMetrics(labelMedium(font())).horizontalAdvance(column.label) >
                    titleArea(rect, index).width() - arrowWidth) {
                    QToolTip::showText(help->globalPos(), plainToolTip(column.label), viewport(), rect);
                    return true;
                }
            }
            // Moving from a cut title to a whole one takes the old tooltip away. The event counts
            // as handled either way, so the base class adds none of its own.
            QToolTip::hideText();
            return true;
        }
        return QHeaderView::viewportEvent(event);
    }

    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        painter->save();
        painter->fillRect(rect, DvColors::surfaceContainerLow());
        painter->setPen(DvColors::outlineVariant());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        const DvTableModel* model = tableModel();
        if (model && model->hasSpec() && !model->isTrailingColumn(logicalIndex)) {
            paintTitle(painter, rect, logicalIndex, model->spec().columns.at(std::size_t(logicalIndex)));
        }
        painter->restore();
    }

private:
    void paintTitle(QPainter* painter, const QRect& rect, int index,
                    const DvTableSpec::Column& column) const {
        const bool sorted = table_->sortColumn() == index;
        const bool arrow = sorted && column.sortKey;
        const QRect area = titleArea(rect, index);
        const QFont font = labelMedium(this->font());
        const QFontMetrics metrics(font);
        const int arrowWidth = arrow ? 16 : 0;
        const QString title = metrics.elidedText(column.label, Qt::ElideRight, area.width() - arrowWidth);
        const int titleWidth = metrics.horizontalAdvance(title);
        // A numeric title ends where its figures end, with the arrow inside that edge: in an area
        // ending at 199, a title of 60 with an arrow starts at 124 and leaves 184 to 199 for the
        // arrow.
        const int left = column.numeric ? area.right() - titleWidth - arrowWidth + 1 : area.left();
        painter->setFont(font);
        painter->setPen(sorted ? DvColors::accent() : DvColors::onSurfaceVariant());
        painter->drawText(QRect(left, area.top(), titleWidth, area.height()), Qt::AlignVCenter, title);
        if (arrow) {
            paintArrow(painter, QPointF(left + titleWidth + 9, area.center().y() + 0.5),
                       table_->sortAscending());
        }
    }

    static void paintArrow(QPainter* painter, QPointF center, bool up) {
        QPainterPath path;
        const double half = 4.5;
        // Screen coordinates grow downwards, so an upward arrow has its tip 4.5 above the centre
        // and its base 1.8 below it.
        const double direction = up ? -1 : 1;
        path.moveTo(center.x(), center.y() + direction * half);
        path.lineTo(center.x() - half, center.y() - direction * half * 0.4);
        path.lineTo(center.x() + half, center.y() - direction * half * 0.4);
        path.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(path, DvColors::accent());
    }

    DvDataTable* table_;
};

// Wide rows: one painted cell per column, a trailing area at the end.
class DvRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(80, std::max(QFontMetrics(bodyMedium(option.font)).height(), trailingButtonSize) + 20);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto* model = static_cast<const DvTableModel*>(index.model());
        paintRowFrame(painter, option);
        const QRect area = contentRect(option.rect, index);
        const int row = index.data(sourceRowRole).toInt();
        if (model->isTrailingColumn(index.column())) {
            // The flag asks for the items of a wide row. editorEvent must ask with the same flag
            // and font, or its hit rectangles no longer match the painted items.
            paintTrailing(painter, area, model->spec().trailing(row, true), bodySmall(option.font),
                          option.state & QStyle::State_MouseOver);
            return;
        }
        const DvTableSpec::Column& column = model->spec().columns.at(std::size_t(index.column()));
        const bool strong =
            column.priority == DvColumnPriority::primary || column.priority == DvColumnPriority::amount;
        const QColor color = strong ? DvColors::onSurface() : DvColors::onSurfaceVariant();
        const DvCell cell = column.cell ? column.cell(row) : DvCell{index.data().toString()};
        paintCellText(painter, area, cell, bodyMedium(option.font, strong ? 600 : 400), color,
                      column.numeric ? Qt::AlignRight : Qt::AlignLeft);
    }

    // A cell cut with an ellipsis shows its whole text as tooltip, as typed.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        const auto* model = static_cast<const DvTableModel*>(index.model());
        if (event->type() != QEvent::ToolTip || !index.isValid() || model->isTrailingColumn(index.column())) {
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        }
        const QRect area = contentRect(option.rect, index);
        const DvCell cell = model->cellAt(index.row(), index.column());
        // Judged with the area and font that paint uses, so a tooltip comes up just where
        // something is elided.
        if (cellIsCut(cell, model->cellFontOf(index.column(), option.font), area.width())) {
            QToolTip::showText(event->globalPos(),
                               plainToolTip(model->fullTextAt(index.row(), index.column())), view->viewport(),
                               option.rect);
        } else {
            QToolTip::hideText();
        }
        return true;
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* itemModel, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const auto* model = static_cast<const DvTableModel*>(itemModel);
        if (event->type() == QEvent::MouseButtonRelease && model->isTrailingColumn(index.column())) {
            const int row = index.data(sourceRowRole).toInt();
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A release beside the items is reported as not handled. The click that follows does
            // nothing to the row, as the table ignores clicks in the trailing column.
            return tapTrailing(contentRect(option.rect, index), model->spec().trailing(row, true),
                               bodySmall(option.font), mouse->position().toPoint());
        }
        return QStyledItemDelegate::editorEvent(event, itemModel, option, index);
    }

private:
public:
    // Shared by painting, tooltips, taps and updateRowHeights. It takes off what edgePadding adds:
    // the first of three columns, 120 wide, keeps 100 for its content.
    static QRect contentRect(const QRect& rect, const QModelIndex& index) {
        QRect area = rect.adjusted(cellPadding + (index.column() == 0 ? rowPadding : 0), 0, -cellPadding, 0);
        if (index.column() == index.model()->columnCount() - 1) {
            area.adjust(0, 0, -rowPadding, 0);
        }
        return area;
    }
};

// Narrow rows: a card with the primary text and amount on the first line and the secondary texts below.
class DvCardDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // What a card shows of a record. The primary part stays a full cell, so it can keep its
    // avatar, chip or markers, while amount and secondary are plain text.
    struct Card {
        std::optional<DvCell> primary;
        QString amount;
        QString secondary;
    };

    // The primary text may hold line breaks (a name over its detail): the first line grows with them.
    static int firstLineHeight(const Card& card, const QFont& font) {
        // At a text height of 17, one line is raised to the minimum of 24 and two lines take 34.
        // Painting, size and hit test all start from this height.
        const int lines = card.primary ? int(card.primary->text.count(QLatin1Char('\n'))) + 1 : 1;
        return std::max(QFontMetrics(bodyMedium(font)).height() * lines, 24);
    }

    // Condenses the columns into a card by priority. The first primary and the first amount column
    // win and later ones are left out; the secondary values that are not empty are joined in
    // column order; columns for wide tables only do not appear.
    static Card cardFor(const DvTableSpec& spec, int row) {
        Card card;
        bool havePrimary = false;
        bool haveAmount = false;
        QStringList secondary;
        for (const DvTableSpec::Column& column : spec.columns) {
            const QString value = column.value ? column.value(row) : QString();
            if (column.priority == DvColumnPriority::primary && !havePrimary) {
                havePrimary = true;
                card.primary = column.cell ? column.cell(row) : DvCell{value};
            } else if (column.priority == DvColumnPriority::amount && !haveAmount) {
                // The place is taken even by an empty amount, so a later amount column does not
                // step in for it.
                haveAmount = true;
                card.amount = value;
            } else if (column.priority == DvColumnPriority::secondary && !value.isEmpty()) {
                secondary.append(value);
            }
        }
        card.secondary = secondary.join(QStringLiteral(" \u00B7 "));
        return card;
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto* model = static_cast<const DvTableModel*>(index.model());
        const Card card = cardFor(model->spec(), index.data(sourceRowRole).toInt());
        int height = firstLineHeight(card, option.font) + 2 * 12 + 1;
        if (!card.secondary.isEmpty()) {
            height += 2 + QFontMetrics(bodySmall(option.font)).height();
        }
        return QSize(200, height);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const auto* model = static_cast<const DvTableModel*>(index.model());
        const int row = index.data(sourceRowRole).toInt();
        const Card card = cardFor(model->spec(), row);
        paintRowFrame(painter, option);
        // The bottom takes 13, the padding of 12 and the dividing line, in step with sizeHint.
        // helpEvent and editorEvent cut out the same rectangle.
        const QRect content = option.rect.adjusted(rowPadding, 12, -rowPadding, -13);
        const int firstHeight = firstLineHeight(card, option.font);
        QRect first(content.left(), content.top(), content.width(), firstHeight);
        // The first line is filled from the right: the trailing items take their place, then the
        // amount, and the primary text is elided in what is left.
        if (model->spec().trailing) {
            const QList<DvTrailing> items = model->spec().trailing(row, false);
            const QList<QRect> rects = trailingRects(first, items, bodySmall(option.font));
            paintTrailing(painter, first, items, bodySmall(option.font),
                          option.state & QStyle::State_MouseOver);
            if (!rects.isEmpty()) {
                // The first rectangle is the leftmost, since the items are laid out towards the
                // left from the right edge.
                first.setRight(rects.first().left() - 12);
            }
        }
        const QFont strong = bodyMedium(option.font, 600);
        if (!card.amount.isEmpty()) {
            const int width = QFontMetrics(strong).horizontalAdvance(card.amount);
            paintCellText(painter, QRect(first.right() - width + 1, first.top(), width, first.height()),
                          DvCell{card.amount}, strong, DvColors::onSurface(), Qt::AlignRight);
            first.setRight(first.right() - width - 12);
        }
        if (card.primary) {
            paintCellText(painter, first, *card.primary, strong, DvColors::onSurface(), Qt::AlignLeft);
        }
        if (!card.secondary.isEmpty()) {
            const QFont small = bodySmall(option.font);
            // The second line has the full width again, running beneath the amount and the
            // trailing items.
            const QRect second(content.left(), content.top() + firstHeight + 2, content.width(),
                               QFontMetrics(small).height());
            paintCellText(painter, second, DvCell{card.secondary}, small, DvColors::onSurfaceVariant(),
                          Qt::AlignLeft);
        }
    }

    // A card whose primary or secondary line is cut shows both lines whole as tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip || !index.isValid()) {
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        }
        const auto* model = static_cast<const DvTableModel*>(index.model());
        const int row = index.data(sourceRowRole).toInt();
        const Card card = cardFor(model->spec(), row);
        const QRect content = option.rect.adjusted(rowPadding, 12, -rowPadding, -13);
        // Follows paint step by step to find the width the primary text had: the content, less the
        // trailing items, less the amount, with 12 between the parts.
        int firstWidth = content.width();
        if (model->spec().trailing) {
            // Laid out in the whole content instead of the first line alone; only the horizontal
            // positions are used, and those are the same.
            const QList<QRect> rects =
                trailingRects(content, model->spec().trailing(row, false), bodySmall(option.font));
            if (!rects.isEmpty()) {
                firstWidth = rects.first().left() - 12 - content.left();
            }
        }
        const QFont strong = bodyMedium(option.font, 600);
        if (!card.amount.isEmpty()) {
            firstWidth -= QFontMetrics(strong).horizontalAdvance(card.amount) + 12;
        }
        const bool cut = (card.primary && cellIsCut(*card.primary, strong, firstWidth)) ||
                         cellIsCut(DvCell{card.secondary}, bodySmall(option.font), content.width());
        if (!cut) {
            QToolTip::hideText();
            return true;
        }
        QStringList lines;
        if (card.primary) {
            lines.append(card.primary->text);
        }
        if (!card.secondary.isEmpty()) {
            lines.append(card.secondary);
        }
        QToolTip::showText(event->globalPos(), plainToolTip(lines.join(QLatin1Char('\n'))), view->viewport(),
                           option.rect);
        return true;
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* itemModel, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const auto* model = static_cast<const DvTableModel*>(itemModel);
        if (event->type() == QEvent::MouseButtonRelease && model->spec().trailing) {
            const int row = index.data(sourceRowRole).toInt();
            const QRect content = option.rect.adjusted(rowPadding, 12, -rowPadding, -13);
            // The first line at its full width, as paint passes it to paintTrailing before
            // narrowing it for the texts.
            const QRect first(content.left(), content.top(), content.width(),
                              firstLineHeight(cardFor(model->spec(), row), option.font));
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (tapTrailing(first, model->spec().trailing(row, false), bodySmall(option.font),
                            mouse->position().toPoint())) {
                return true;
            }
        }
        return QStyledItemDelegate::editorEvent(event, itemModel, option, index);
    }
};

// The totals strip: entries that wrap from line to line.
class DvSummaryStrip : public QWidget {
public:
    explicit DvSummaryStrip(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("dv_table_summary"));
        // The layout does not stretch the strip vertically: its height follows from the width
        // through heightForWidth.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    void setEntries(const QList<DvTableSummary>& entries, DvSummaryAlignment alignment) {
        entries_ = entries;
        alignment_ = alignment;
        // New entries may need more or fewer lines, so the layout has to ask for the height again;
        // a repaint alone would leave the old one.
        updateGeometry();
        update();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return layoutFor(width).height; }
    // A strip without a width yet is measured as if it were 600 wide.
    QSize sizeHint() const override { return QSize(300, heightForWidth(width() > 0 ? width() : 600)); }
    QSize minimumSizeHint() const override { return QSize(100, heightForWidth(width() > 0 ? width() : 600)); }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int wanted = heightForWidth(width());
        // Setting the height brings on another resize event. The comparison ends that round,
        // because the wanted height depends on the width alone.
        if (wanted != height()) {
            setFixedHeight(wanted);
        }
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), DvColors::surfaceContainerLow());
        painter.setPen(DvColors::outline());
        painter.drawLine(rect().topLeft(), rect().topRight());
        const Layout layout = layoutFor(width());
        for (qsizetype i = 0; i < entries_.size(); ++i) {
            const DvTableSummary& entry = entries_.at(i);
            const QRect slot = layout.slots.at(i);
            painter.setFont(bodySmall(font()));
            painter.setPen(DvColors::onSurfaceVariant());
            // The label's width and the gap of 8 are reckoned as in layoutFor, so the value starts
            // right where the slot has room for it.
            const int labelWidth = QFontMetrics(bodySmall(font())).horizontalAdvance(entry.label);
            painter.drawText(QRect(slot.left(), slot.top(), labelWidth, slot.height()), Qt::AlignVCenter,
                             entry.label);
            painter.setFont(valueFont(entry));
            painter.setPen(DvColors::onSurface());
            painter.drawText(QRect(slot.left() + labelWidth + 8, slot.top(), slot.width(), slot.height()),
                             Qt::AlignVCenter, entry.value);
        }
    }

private:
    struct Layout {
        // One rectangle per entry, in the order of the entries whatever line they land on, so
        // painting can go by index.
        QList<QRect> slots;
        int height = 0;
    };

    QFont valueFont(const DvTableSummary& entry) const {
        return entry.emphasized ? textStyle(font(), 14, 600) : bodyMedium(font(), 600);
    }

    // Fills lines from the first entry on and starts a new one when the next entry does not fit.
    // Painting and heightForWidth both come here, so the slots and the strip's height agree.
    Layout layoutFor(int width) const {
        Layout layout;
        if (entries_.isEmpty()) {
            return layout;
        }
        // The strip keeps 16 pixels free on each side.
        const int available = std::max(1, width - 32);
        const int lineHeight = QFontMetrics(textStyle(font(), 14, 600)).height();
        QList<QList<int>> lines{{}};
        QList<int> lineWidths{0};
        QList<int> widths;
        for (const DvTableSummary& entry : entries_) {
            const int entryWidth = QFontMetrics(bodySmall(font())).horizontalAdvance(entry.label) + 8 +
                                   QFontMetrics(valueFont(entry)).horizontalAdvance(entry.value);
            widths.append(entryWidth);
            // The gap of 24 stands only between entries. With 300 available, entries of 120, 120
            // and 100 need 120, then 264, then 388, so the third one wraps.
            const int extra = lines.last().isEmpty() ? entryWidth : entryWidth + 24;
            // An empty line takes its entry whatever the width, so an entry wider than the strip
            // gets a line to itself and no empty line arises.
            if (!lines.last().isEmpty() && lineWidths.last() + extra > available) {
                lines.append(QList<int>());
                lineWidths.append(0);
            }
            // Worked out again and not taken from above, since a wrap has just made the last line
            // an empty one, where no gap is due.
            lineWidths.last() += lines.last().isEmpty() ? entryWidth : entryWidth + 24;
            lines.last().append(int(widths.size() - 1));
        }
        layout.slots.resize(entries_.size());
        int top = 12;
        for (qsizetype line = 0; line < lines.size(); ++line) {
            int left = 16;
            // A line of 264 in 300 starts at 52 when aligned to the end and at 34 when centred; at
            // the start it keeps 16.
            if (alignment_ == DvSummaryAlignment::end) {
                left = 16 + available - lineWidths.at(line);
            } else if (alignment_ == DvSummaryAlignment::center) {
                left = 16 + (available - lineWidths.at(line)) / 2;
            }
            for (int entry : lines.at(line)) {
                layout.slots[entry] = QRect(left, top, widths.at(entry), lineHeight);
                left += widths.at(entry) + 24;
            }
            top += lineHeight + 8;
        }
        layout.height = top - 8 + 12;
        return layout;
    }

    QList<DvTableSummary> entries_;
    DvSummaryAlignment alignment_ = DvSummaryAlignment::end;
};

DvDataTable::DvDataTable(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dv_data_table"));
    model_ = new DvTableModel(this);

    tableView_ = new QTableView(this);
    tableView_->setObjectName(QStringLiteral("dv_table_wide"));
    header_ = new DvHeaderView(this);
    tableView_->setHorizontalHeader(header_);
    tableView_->setModel(model_);
    tableView_->setItemDelegate(new DvRowDelegate(tableView_));
    tableView_->verticalHeader()->hide();
    tableView_->setShowGrid(false);
    tableView_->setFrameShape(QFrame::NoFrame);
    // Columns narrower than what still reads make the rows scroll across, header and all.
    tableView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tableView_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    tableView_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tableView_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tableView_->setSelectionMode(QAbstractItemView::SingleSelection);
    tableView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are records, walked by the arrow keys: Tab goes on to what follows the table on the page (its
    // floating button, say) instead of through every cell first.
    tableView_->setTabKeyNavigation(false);
    tableView_->setMouseTracking(true);
    tableView_->setWordWrap(false);

    cardView_ = new QListView(this);
    cardView_->setObjectName(QStringLiteral("dv_table_cards"));
    cardView_->setModel(model_);
    cardView_->setItemDelegate(new DvCardDelegate(cardView_));
    cardView_->setFrameShape(QFrame::NoFrame);
    cardView_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    cardView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cardView_->setSelectionMode(QAbstractItemView::SingleSelection);
    cardView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cardView_->setMouseTracking(true);
    // Cards differ in height with their secondary line and the line breaks in their primary text.
    // Uniform sizes would give them all the height of one.
    cardView_->setUniformItemSizes(false);

    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(tableView_), static_cast<QAbstractItemView*>(cardView_)}) {
        // The Base colour fills the space below the last row, which then matches the ground of the
        // rows.
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, DvColors::surfaceContainerLowest());
        view->setPalette(palette);
    }

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("dv_table_loading_more"));
    // An empty range turns the bar into a busy indicator without a percentage.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(3);

    summary_ = new DvSummaryStrip(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tableView_, 1);
    layout->addWidget(cardView_, 1);
    layout->addWidget(progress_);
    layout->addWidget(summary_);

    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(tableView_), static_cast<QAbstractItemView*>(cardView_)}) {
        // Brings the views' key presses to eventFilter, where Enter acts as a tap on the current
        // row.
        view->installEventFilter(this);
        connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
            // Clicks in the trailing column belong to its items, which the row delegate serves,
            // and are not taps on the row.
            if (spec_.onTap && !model_->isTrailingColumn(index.column())) {
                spec_.onTap(index.data(sourceRowRole).toInt());
            }
        });
        connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &DvDataTable::onScrolled);
        // A vertical scroll bar that appears or goes changes the width of the viewport, so the
        // columns are shared out again.
        connect(view->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateColumnWidths(); });
    }
    connect(header_, &QHeaderView::sectionClicked, this, &DvDataTable::tapColumnTitle);
    // Starts from an empty description, so the model points at spec_ from the start. The first
    // real description has another number of columns, which makes setSpec take its initial sort.
    setSpec({});
}

// The views outlive the inputs by a moment while the widget tree is torn down; they must find no rows by
// then. Emptying them moves the scroll bars, which must not call the near-end hook: the screen that gave it
// is already half destroyed.
DvDataTable::~DvDataTable() {
    spec_.onNearEnd = nullptr;
    // spec_ goes before the base class deletes the child views, so the model's pointer to it is
    // cleared while both still exist.
    model_->reset(nullptr, {});
}

void DvDataTable::setSpec(DvTableSpec spec) {
    // Compared before spec_ is overwritten. With the same number of columns the sort the user
    // chose stays; with another number the description's initial sort applies.
    const bool columnsChanged = !hasInputs_ || spec.columns.size() != spec_.columns.size();
    // The table owns the notice it shows and disposes of it when another takes its place. A screen
    // may pass the same widget again, and then it stays.
    if (emptyNotice_ && emptyNotice_ != spec.emptyNotice) {
        emptyNotice_->deleteLater();
    }
    // The model still holds the old row order while its pointer already sees the new content.
    // Nothing may make the views ask for cells before applySort has reset it.
    spec_ = std::move(spec);
    hasInputs_ = true;
    if (columnsChanged) {
        sortColumn_ = spec_.initialSortColumn;
        ascending_ = spec_.initialAscending;
    }
    emptyNotice_ = spec_.emptyNotice;
    // A notice that is already in place is not inserted a second time.
    if (emptyNotice_ && emptyNotice_->parentWidget() != this) {
        emptyNotice_->setParent(this);
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, emptyNotice_, 1);
    }
    summary_->setEntries(spec_.summary, spec_.summaryAlignment);
    progress_->setVisible(spec_.loadingMore);
    const Qt::CursorShape cursor = spec_.onTap ? Qt::PointingHandCursor : Qt::ArrowCursor;
    tableView_->viewport()->setCursor(cursor);
    cardView_->viewport()->setCursor(cursor);
    const int textHeight = QFontMetrics(bodyMedium(font())).height();
    // Rows must hold a trailing button where there are any: a text height of 17 gives 37 without
    // trailing items and 48 with them.
    tableView_->verticalHeader()->setDefaultSectionSize(
        std::max(textHeight, spec_.trailing ? trailingButtonSize : 0) + 20);
    // The order comes first, because updateMode measures widths and heights through the model's
    // rows.
    applySort();
    updateMode();
}

void DvDataTable::applySort() {
    std::vector<int> order(std::size_t(spec_.rowCount));
    // The source order is the starting point and also the result when no column is sorted or the
    // chosen one has no sort key.
    std::iota(order.begin(), order.end(), 0);
    if (sortColumn_ && *sortColumn_ >= 0 && *sortColumn_ < int(spec_.columns.size())) {
        const auto& key = spec_.columns.at(std::size_t(*sortColumn_)).sortKey;
        if (key) {
            // Keys are fetched once per row and not at each comparison, as the callback may be
            // costly.
            std::vector<QVariant> keys;
            keys.reserve(order.size());
            for (int row : order) {
                keys.push_back(key(row));
            }
            const bool ascending = ascending_;
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                const QPartialOrdering ordering =
                    QVariant::compare(keys[std::size_t(a)], keys[std::size_t(b)]);
                // Descending compares with Greater instead of reversing the list, so equal rows
                // keep their source order: keys 3, 1, 3 give rows 1, 0, 2 ascending and 0, 2, 1
                // descending. Keys that cannot be compared count as equal.
                return ascending ? ordering == QPartialOrdering::Less : ordering == QPartialOrdering::Greater;
            });
        }
    }
    model_->reset(&spec_, std::move(order));
    // The title colours and the arrow come from this table and not from the model, so the header
    // is repainted explicitly.
    header_->viewport()->update();
}

void DvDataTable::setFloatingButtonRoom(int room) {
    layout()->setContentsMargins(0, 0, 0, room);
}

void DvDataTable::tapColumnTitle(int column) {
    if (column < 0 || column >= int(spec_.columns.size()) || !spec_.columns.at(std::size_t(column)).sortKey) {
        return;
    }
    // A tap on the sorted column turns its direction, and another column starts ascending. An
    // unset sort column equals no number, so the first tap takes the second branch.
    if (sortColumn_ == column) {
        ascending_ = !ascending_;
    } else {
        sortColumn_ = column;
        ascending_ = true;
    }
    applySort();
}

// The keys in the order shown. Without a key callback the source row's number stands in, the same
// fallback that sourceRowOf uses to find a row again.
QStringList DvDataTable::shownRowKeys() const {
    QStringList keys;
    for (int row = 0; row < model_->rowCount(); ++row) {
        const int source = model_->sourceRow(row);
        keys.append(spec_.rowKey ? spec_.rowKey(source) : QString::number(source));
    }
    return keys;
}

namespace {

std::optional<int> sourceRowOf(const DvTableSpec& spec, const QString& rowKey) {
    // Searches in source order, so the first row wins when a key occurs twice.
    for (int row = 0; row < spec.rowCount; ++row) {
        if ((spec.rowKey ? spec.rowKey(row) : QString::number(row)) == rowKey) {
            return row;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<DvCell> DvDataTable::cellOfRow(const QString& rowKey, int column) const {
    const std::optional<int> row = sourceRowOf(spec_, rowKey);
    // An unknown key or a column outside the description, the trailing one included, gives no
    // cell, which differs from a cell that is empty.
    if (!row || column < 0 || column >= int(spec_.columns.size())) {
        return std::nullopt;
    }
    const DvTableSpec::Column& spec = spec_.columns.at(std::size_t(column));
    if (spec.cell) {
        return spec.cell(*row);
    }
    DvCell cell;
    cell.text = spec.value ? spec.value(*row) : QString();
    return cell;
}

QList<DvTrailing> DvDataTable::trailingOfRow(const QString& rowKey, bool wide) const {
    const std::optional<int> row = sourceRowOf(spec_, rowKey);
    if (!row || !spec_.trailing) {
        return {};
    }
    return spec_.trailing(*row, wide);
}

void DvDataTable::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The choice between table and cards depends on the window's width, which can change without
    // the table being resized. The window may be another one after the table has been moved, so
    // the filter moves along.
    if (watchedWindow_ != window()) {
        if (watchedWindow_) {
            watchedWindow_->removeEventFilter(this);
        }
        watchedWindow_ = window();
        // A table that is its own window already notices its size in resizeEvent.
        if (watchedWindow_ != this) {
            watchedWindow_->installEventFilter(this);
        }
    }
    updateMode();
}

void DvDataTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateMode();
}

bool DvDataTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) {
        updateMode();
    } else if ((watched == tableView_ || watched == cardView_) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = static_cast<QAbstractItemView*>(watched)->currentIndex();
        // The press is consumed after the tap, so the view does not act on it as well. Without a
        // tap handler it goes on to the view.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && current.isValid() &&
            spec_.onTap) {
            spec_.onTap(current.data(sourceRowRole).toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DvDataTable::updateMode() {
    wide_ = window()->width() >= wideBreakpoint;
    // The order matters: visibility decides which view gets the space, the widths are shared out
    // in that space and set the row heights, and shrink-wrapping adds those heights up.
    updateVisibility();
    updateColumnWidths();
    updateShrinkWrap();
}

void DvDataTable::updateVisibility() {
    // With no rows and a notice at hand, the notice takes the place of views, progress and totals
    // alike. Without a notice the empty view stays.
    const bool showNotice = spec_.rowCount == 0 && emptyNotice_;
    if (emptyNotice_) {
        emptyNotice_->setVisible(showNotice);
    }
    tableView_->setVisible(!showNotice && wide_);
    cardView_->setVisible(!showNotice && !wide_);
    progress_->setVisible(!showNotice && spec_.loadingMore);
    summary_->setVisible(!showNotice && !spec_.summary.isEmpty());
}

// Gives each column its width in three steps: fixed widths and paddings come off the viewport,
// flexWidths shares out the rest, and keepFiguresWhole shifts a figure off the right edge. The
// sections are resized only at the end.
void DvDataTable::updateColumnWidths() {
    const int columns = model_->columnCount();
    if (columns == 0) {
        return;
    }
    const int viewport = tableView_->viewport()->width();
    // Before the first layout the viewport may have no width; the table's own width stands in for
    // it.
    const int available = std::max(0, viewport > 0 ? viewport : width());
    // Begins with the row padding at both ends. With 600 available, a fixed column of 100 and a
    // trailing area of 80 it reaches 204, which leaves 396 to share.
    int fixed = 2 * rowPadding;
    int flexTotal = 0;
    for (const DvTableSpec::Column& column : spec_.columns) {
        if (column.width) {
            fixed += int(*column.width);
        } else {
            flexTotal += std::max(column.flexFactor, 0);
        }
    }
    if (spec_.trailing) {
        fixed += int(spec_.trailingWidth);
    }
    const int free = std::max(0, available - fixed);
    const std::vector<ColumnMeasure> measures = measureColumns();
    const std::vector<int> flexible = flexWidths(free, flexTotal, measures);
    std::vector<int> sections(std::size_t(columns), 0);
    for (int i = 0; i < columns; ++i) {
        int size = 0;
        if (model_->isTrailingColumn(i)) {
            size = int(spec_.trailingWidth);
        } else {
            const DvTableSpec::Column& column = spec_.columns.at(std::size_t(i));
            size = column.width ? int(*column.width) : flexible.at(std::size_t(i));
        }
        // The measures leave out the padding at the table's ends, so it is added here; a single
        // column gets it twice.
        if (i == 0) {
            size += rowPadding;
        }
        if (i == columns - 1) {
            size += rowPadding;
        }
        sections[std::size_t(i)] = size;
    }
    keepFiguresWhole(sections, available, measures);
    for (int i = 0; i < columns; ++i) {
        header_->resizeSection(i, sections.at(std::size_t(i)));
    }
    // Runs last, because whether a pill wraps depends on the section widths just set.
    updateRowHeights();
}

// A row whose warning pill wraps below its chip is as tall as the two lines; every other row keeps the one
// height of the table.
void DvDataTable::updateRowHeights() {
    const int base = tableView_->verticalHeader()->defaultSectionSize();
    std::vector<int> pillColumns;
    for (int i = 0; i < int(spec_.columns.size()); ++i) {
        // Only a column with a cell builder can carry a pill, so for the others no cell is built.
        if (spec_.columns.at(std::size_t(i)).cell) {
            pillColumns.push_back(i);
        }
    }
    for (int row = 0; row < model_->rowCount(); ++row) {
        int height = base;
        for (int column : pillColumns) {
            const DvCell cell = model_->cellAt(row, column);
            if (cell.pillText.isEmpty()) {
                continue;
            }
            // The height of this rectangle does not matter; it serves to find the width the
            // content has once the paddings are off.
            const QRect area = DvRowDelegate::contentRect(QRect(0, 0, header_->sectionSize(column), base),
                                                          model_->index(row, column));
            // A chip of 22, the gap of 4 and a pill of 18 take 44, so the row becomes 64 high. An
            // unwrapped pill stays within the common height unless that is smaller.
            height = std::max(
                height,
                cellContentHeight(cell, model_->cellFontOf(column, tableView_->font()), area.width()) + 20);
        }
        // Changing a height can move the scroll bar's range, whose signal leads back to
        // updateColumnWidths. Leaving equal heights alone lets that round come to rest.
        if (tableView_->rowHeight(row) != height) {
            tableView_->setRowHeight(row, height);
        }
    }
}

namespace {

// The texts a column shows, each with the texts next to it in sorted order: the ones it must read apart from.
QHash<QString, QStringList> neighboursOf(QStringList texts) {
    // In sorted order a text shares its longest beginning with one of its direct neighbours, so
    // telling it apart from those two tells it apart from all. For "Invoice March", "Invoice May"
    // and "Quote" the middle one gets both others.
    texts.sort();
    texts.removeDuplicates();
    QHash<QString, QStringList> neighbours;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QStringList& near = neighbours[texts.at(i)];
        if (i > 0) {
            near.append(texts.at(i - 1));
        }
        if (i + 1 < texts.size()) {
            near.append(texts.at(i + 1));
        }
    }
    return neighbours;
}

}  // namespace

// Each column's widest text and title whole (needed) and what still reads (least: readableWidth, figures
// whole, words to the first), paddings at the table's ends left out; a fixed column needs its width.
std::vector<DvDataTable::ColumnMeasure> DvDataTable::measureColumns() const {
    // Limits the work of each layout pass. A wider text below the first 200 shown rows does not
    // widen its column; it is elided, and its tooltip shows it whole.
    constexpr int measuredRows = 200;
    const int columns = int(spec_.columns.size());
    std::vector<ColumnMeasure> measures(static_cast<std::size_t>(columns));
    // The model measures with the fonts it is given here, so they must be set before any width is
    // asked for.
    model_->setFont(tableView_->font());
    model_->setHeaderFont(header_->font());
    const int rows = std::min(model_->rowCount(), measuredRows);
    QStringList titles;
    for (const DvTableSpec::Column& column : spec_.columns) {
        titles.append(column.label);
    }
    const QHash<QString, QStringList> titleNeighbours = neighboursOf(titles);
    const auto holdsDigit = [](const QString& text) {
        return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    };
    for (int i = 0; i < columns; ++i) {
        const DvTableSpec::Column& column = spec_.columns.at(std::size_t(i));
        ColumnMeasure& measure = measures[std::size_t(i)];
        QStringList texts;
        // Marks a column with a digit in its title, a cell or a pill. keepFiguresWhole moves only
        // such columns off the edge.
        measure.figure = holdsDigit(column.label);
        for (int row = 0; row < rows; ++row) {
            const DvCell cell = model_->cellAt(row, i);
            texts += cell.text.split(QLatin1Char('\n'));
            measure.figure = measure.figure || holdsDigit(cell.text) || holdsDigit(cell.pillText);
        }
        // A fixed column gets its width whatever it shows. One with neither a width nor a flex
        // factor gets none, so measuring either would change nothing.
        if (column.width || column.flexFactor <= 0) {
            measure.needed = column.width ? int(*column.width) : 0;
            measure.least = measure.needed;
            continue;
        }
        const QHash<QString, QStringList> neighbours = neighboursOf(texts);
        int want = model_->titleWidth(i) + 2 * cellPadding;
        int reads = model_->readableTitleWidth(i, titleNeighbours.value(column.label)) + 2 * cellPadding;
        for (int row = 0; row < rows; ++row) {
            // Leaves out the padding at the table's ends, which updateColumnWidths adds later: a
            // first column needing 120, of which 20 is padding, counts as 108 and gets its 12 back
            // there.
            want = std::max(want, model_->neededWidth(row, i) - model_->edgePadding(i) + 2 * cellPadding);
            reads = std::max(reads, model_->readableCellWidth(row, i, neighbours) - model_->edgePadding(i) +
                                        2 * cellPadding);
        }
        measure.needed = want;
        // Keeps the least from exceeding the need, so the sum of the least widths cannot be above
        // the sum of the needed ones.
        measure.least = std::min(reads, want);
    }
    return measures;
}

// The flexible columns share the free width so that as few texts as possible are cut, and none below what
// still reads (readableWidth: figures whole, words to the first): when every column's widest text and its
// title fit, each gets that and the rest is shared by flex; when not even what still reads fits, each column
// gets that and the table scrolls across; otherwise each column gets at least what still reads, a column
// whose flex share is more than it needs keeps only what it needs, and the others share what is left by flex.
std::vector<int> DvDataTable::flexWidths(int free, int flexTotal,
                                         const std::vector<ColumnMeasure>& measures) const {
    const int columns = int(spec_.columns.size());
    std::vector<int> sizes(std::size_t(columns), 0);
    // Without a flexible column there is nothing to share; the zeros stay unused for fixed
    // columns, which take their own width.
    if (flexTotal <= 0) {
        return sizes;
    }
    std::vector<int> open;
    int neededTotal = 0;
    int leastTotal = 0;
    for (int i = 0; i < columns; ++i) {
        const DvTableSpec::Column& column = spec_.columns.at(std::size_t(i));
        if (column.width || column.flexFactor <= 0) {
            continue;
        }
        neededTotal += measures.at(std::size_t(i)).needed;
        leastTotal += measures.at(std::size_t(i)).least;
        open.push_back(i);
    }
    if (neededTotal <= free) {
        const int extra = free - neededTotal;
        for (int i : open) {
            // With 400 free, needs of 100 and 200 and flex factors of 1 and 3, the 100 left over
            // are split into 25 and 75, which gives 125 and 275.
            sizes[std::size_t(i)] = measures.at(std::size_t(i)).needed +
                                    extra * spec_.columns.at(std::size_t(i)).flexFactor / flexTotal;
        }
        return sizes;
    }
    // The least widths are kept even when their sum is above the free width, and the table then
    // scrolls across.
    if (leastTotal >= free) {
        for (int i : open) {
            sizes[std::size_t(i)] = measures.at(std::size_t(i)).least;
        }
        return sizes;
    }
    // Three columns of equal flex share 300; they need 60, 200 and 200, and at least 40, 80 and
    // 130. The first settles at 60 from a share of 100, the third at 130 from a share of 120, and
    // the second takes the remaining 110.
    int left = free;
    int openFlex = flexTotal;
    // A column settles at what it needs when its share is more, or at what still reads when its share is
    // less; the others share what is left, until no more settle.
    for (bool settled = false; !settled && !open.empty();) {
        settled = true;
        for (auto it = open.begin(); it != open.end(); ++it) {
            const int flex = spec_.columns.at(std::size_t(*it)).flexFactor;
            const int share = openFlex > 0 ? left * flex / openFlex : 0;
            const ColumnMeasure& measure = measures.at(std::size_t(*it));
            // The need is tested first, so a column whose share covers it gets no more than that.
            // The -1 leaves the column open for a later round.
            const int size = measure.needed <= share  ? measure.needed
                             : measure.least >= share ? measure.least
                                                      : -1;
            if (size >= 0) {
                sizes[std::size_t(*it)] = size;
                left -= size;
                openFlex -= flex;
                open.erase(it);
                settled = false;
                // Erasing invalidates the iterator, and the shares of the other columns have
                // changed, so the search starts again from the first open one.
                break;
            }
        }
    }
    for (int i : open) {
        sizes[std::size_t(i)] =
            openFlex > 0 ? left * spec_.columns.at(std::size_t(i)).flexFactor / openFlex : 0;
    }
    return sizes;
}

// A table that scrolls across shows, at rest, no figure cut by its view's right edge: "€20" of "€400.00"
// reads as another number. The column of figures that the edge would cut moves wholly beyond it, and the
// columns before it take the room it leaves: first the texts shortened to what still reads get back what
// they need, the primary column before the others, then the flexible columns share the rest by flex.
void DvDataTable::keepFiguresWhole(std::vector<int>& sections, int viewport,
                                   const std::vector<ColumnMeasure>& measures) const {
    const int columns = int(sections.size());
    int cut = -1;
    int left = 0;
    for (int i = 0; i < columns; ++i) {
        const int right = left + sections.at(std::size_t(i));
        // The first column that crosses the edge is the only one the edge can cut; those after it
        // lie wholly outside, so the search ends here either way.
        if (right > viewport) {
            // Only the content counts: a right-aligned figure ends at the padding, another where its widest
            // text ends.
            const bool trailing = model_->isTrailingColumn(i);
            const int leading = cellPadding + (i == 0 ? rowPadding : 0);
            const int after = cellPadding + (i == columns - 1 ? rowPadding : 0);
            // For a left-aligned column starting at 300, 200 wide and needing 88, the content ends
            // at 384. A viewport of 420 cuts only blank space there, and the column stays.
            const int end =
                trailing || spec_.columns.at(std::size_t(i)).numeric
                    ? right - after
                    : std::min(right - after,
                               left + leading + measures.at(std::size_t(i)).needed - 2 * cellPadding);
            if (!trailing && left < viewport && end > viewport && measures.at(std::size_t(i)).figure) {
                cut = i;
            }
            break;
        }
        left = right;
    }
    // Either no figure is cut, or it stands in the first column, where no column before it could
    // take up the room.
    if (cut <= 0) {
        return;
    }
    // Widening the earlier columns by exactly this much makes the cut column start at the
    // viewport's edge.
    int room = viewport - left;
    // The shortened texts get back what they need, in the order of their priority.
    for (const DvColumnPriority priority : {DvColumnPriority::primary, DvColumnPriority::amount,
                                            DvColumnPriority::secondary, DvColumnPriority::wideOnly}) {
        for (int i = 0; i < cut && room > 0; ++i) {
            const DvTableSpec::Column& column = spec_.columns.at(std::size_t(i));
            // Only the row padding at the table's ends: the sections contain it and the measures
            // do not, so it is added before the two are compared.
            const int padding = model_->edgePadding(i) - 2 * cellPadding;
            const int missing = measures.at(std::size_t(i)).needed + padding - sections.at(std::size_t(i));
            if (column.priority == priority && !column.width && missing > 0) {
                // With a room of 60, a primary column short of 25 gets all of it, and a secondary
                // one short of 50 gets the remaining 35.
                const int given = std::min(missing, room);
                sections[std::size_t(i)] += given;
                room -= given;
            }
        }
    }
    int flexTotal = 0;
    for (int i = 0; i < cut; ++i) {
        const DvTableSpec::Column& column = spec_.columns.at(std::size_t(i));
        flexTotal += column.width ? 0 : std::max(column.flexFactor, 0);
    }
    // Takes the pixels that rounding leaves. Without a flexible column before the cut it is the
    // column right before it, even one of fixed width, since the room has to be filled for the
    // figure to move out.
    int last = cut - 1;
    for (int i = 0; i < cut && flexTotal > 0; ++i) {
        const DvTableSpec::Column& column = spec_.columns.at(std::size_t(i));
        if (!column.width && column.flexFactor > 0) {
            last = i;
        }
    }
    // The shares are reckoned from this fixed amount, because room shrinks in the loop: 50 shared
    // at 1 to 2 gives 16 and 33, and the last pixel goes to the last flexible column.
    const int shared = room;
    for (int i = 0; i < cut && flexTotal > 0; ++i) {
        const DvTableSpec::Column& column = spec_.columns.at(std::size_t(i));
        if (!column.width && column.flexFactor > 0) {
            const int given = shared * column.flexFactor / flexTotal;
            sections[std::size_t(i)] += given;
            room -= given;
        }
    }
    // What rounding left over, or all of it when no column before is flexible.
    sections[std::size_t(last)] += room;
}

// A shrink-wrapped table is as tall as all its rows and leaves the scrolling to what surrounds it;
// otherwise the views fill the layout and scroll themselves.
void DvDataTable::updateShrinkWrap() {
    const Qt::ScrollBarPolicy policy = spec_.shrinkWrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    tableView_->setVerticalScrollBarPolicy(policy);
    cardView_->setVerticalScrollBarPolicy(policy);
    if (!spec_.shrinkWrap) {
        // A fixed height from an earlier description set both the minimum and the maximum, so both
        // are lifted again.
        tableView_->setMinimumHeight(0);
        tableView_->setMaximumHeight(QWIDGETSIZE_MAX);
        cardView_->setMinimumHeight(0);
        cardView_->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    int tableHeight = header_->sizeHint().height();
    int cardHeight = 0;
    for (int row = 0; row < model_->rowCount(); ++row) {
        // Reads the heights updateRowHeights has set, wrapped pills included, and therefore has to
        // run after it.
        tableHeight += tableView_->rowHeight(row);
        cardHeight += cardView_->sizeHintForRow(row);
    }
    tableView_->setFixedHeight(tableHeight);
    cardView_->setFixedHeight(cardHeight);
}

void DvDataTable::onScrolled(int value) {
    // Both views' scroll bars are connected here, so the sender tells which one moved. A direct
    // call has no sender and does nothing.
    auto* bar = qobject_cast<QScrollBar*>(sender());
    if (!spec_.onNearEnd || spec_.shrinkWrap || !bar) {
        return;
    }
    // With a maximum of 1000 the hook is called from a value of 701 on. It is called again for
    // each further movement inside that range, so it has to put up with repeated calls while a
    // page is loading.
    if (bar->maximum() - value < 300) {
        spec_.onNearEnd();
    }
}
