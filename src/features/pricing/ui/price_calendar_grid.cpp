/*
 * Paints a scrolling grid of nightly prices, with a date header and a name column that stay in
 * place, and reports clicks on its cells. setData takes the calendar and the pending edits and
 * flattens the room types into one list of rows; painting, hit testing and tooltips then work from
 * that state. Column widths, row height and scroll ranges derive from the viewport's size. cellAt
 * and cellRect use the same geometry as the painting, so a change to one must be made in the
 * others. A click changes no price here: it emits cellClicked.
 */
#include "features/pricing/ui/price_calendar_grid.h"

#include "app_localizations.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace {

constexpr int kCalendarFreeBelow = 24;
const QColor kCalendarPendingColor = QColor::fromRgba(0xFDF5AA01);

// Qt numbers the days from Monday as 1, so this takes in Saturday (6) and Sunday (7).
bool isWeekendNight(QDate date) {
    return date.dayOfWeek() >= Qt::Saturday;
}

QColor calendarAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

}  // namespace

PriceCalendarGrid::PriceCalendarGrid(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("price_calendar_grid"));
    setFrameShape(QFrame::NoFrame);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PriceCalendarGrid::setData(const PriceCalendar& calendar, const price_calendar::PendingEdits& edits,
                                QDate today) {
    calendar_ = calendar;
    edits_ = edits;
    today_ = today;
    dates_.clear();
    if (!calendar_.roomTypes.isEmpty() && !calendar_.roomTypes.first().rows.isEmpty()) {
        // The first row gives the dates for the whole grid. Cells are placed by index, so the
        // other rows must list the same nights in the same order to stand under the right date.
        for (const PriceCalendarNight& night : calendar_.roomTypes.first().rows.first().nights) {
            dates_.append(night.date);
        }
    }
    rows_.clear();
    for (int t = 0; t < calendar_.roomTypes.size(); ++t) {
        for (int r = 0; r < calendar_.roomTypes.at(t).rows.size(); ++r) {
            rows_.append({t, r});
        }
    }
    updateScrollBars();
    viewport()->update();
}

bool PriceCalendarGrid::isWide() const {
    return viewport()->width() >= kWideFrom;
}

// The width before leftover pixels are added. dateColumnWidth has to start from this one, since
// nameColumnWidth itself calls dateColumnWidth and the two would otherwise call each other without
// end.
int PriceCalendarGrid::baseNameColumnWidth() const {
    return isWide() ? 220 : 96;
}

int PriceCalendarGrid::nameColumnWidth() const {
    const int base = baseNameColumnWidth();
    const int room = viewport()->width() - base;
    if (dates_.isEmpty() || room >= static_cast<int>(dates_.size()) * 64) {
        return base;
    }
    // The nights in view fill their room to the pixel: what is left beside them widens the names.
    const int night = dateColumnWidth();
    // With a base of 96 and 306 pixels beside it, four nights of 76 take 304 and the other 2 go to
    // the names, making 98.
    return base + room - (room / night) * night;
}

int PriceCalendarGrid::dateColumnWidth() const {
    if (dates_.isEmpty()) {
        return 64;
    }
    const int room = viewport()->width() - baseNameColumnWidth();
    const auto nights = static_cast<int>(dates_.size());
    if (room >= nights * 64) {
        // All nights fit: 14 nights in 980 pixels get 70 each, and there is nothing to scroll
        // sideways.
        return room / nights;
    }
    // The nights that fit whole share the room: at rest, and after each step of the arrows, the view's edge
    // falls between two nights, never across a price that would read as another.
    return std::max(64, room / std::max(1, room / 64));
}

int PriceCalendarGrid::rowHeight() const {
    return isWide() ? 44 : 50;
}

void PriceCalendarGrid::updateScrollBars() {
    const int contentWidth = static_cast<int>(dates_.size()) * dateColumnWidth();
    const int visibleWidth = viewport()->width() - nameColumnWidth();
    // When the nights do not all fit, the range ends on a whole night: 14 nights of 76 with 304
    // pixels in view give 1064 - 304 = 760, which is ten nights.
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - visibleWidth));
    horizontalScrollBar()->setPageStep(std::max(1, visibleWidth));
    const int contentHeight = static_cast<int>(rows_.size()) * rowHeight() + kCalendarFreeBelow;
    const int visibleHeight = viewport()->height() - kHeaderHeight;
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - visibleHeight));
    verticalScrollBar()->setPageStep(std::max(1, visibleHeight));
    // One step moves by one row here and by one night below, so a sideways step from a night's
    // edge ends on a night's edge.
    verticalScrollBar()->setSingleStep(rowHeight());
    horizontalScrollBar()->setSingleStep(dateColumnWidth());
}

void PriceCalendarGrid::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// In viewport coordinates, with scrolling taken off; a cell scrolled away gets a rectangle outside
// the view or behind the header or names.
QRect PriceCalendarGrid::cellRect(int flatRow, int night) const {
    return {nameColumnWidth() + night * dateColumnWidth() - horizontalScrollBar()->value(),
            kHeaderHeight + flatRow * rowHeight() - verticalScrollBar()->value(), dateColumnWidth(),
            rowHeight()};
}

std::optional<PriceCalendarGrid::CellIndex> PriceCalendarGrid::cellAt(const QPoint& point) const {
    // The fixed header and names lie over scrolled cells, so points there are turned away first.
    // Division also rounds towards zero, so a point slightly left of the nights would otherwise
    // count as a night.
    if (point.x() < nameColumnWidth() || point.y() < kHeaderHeight) {
        return std::nullopt;
    }
    // With names 98 wide, nights of 76 and a scroll of 152, x = 200 gives (200 - 98 + 152) / 76 =
    // 3, the fourth night.
    const int night = (point.x() - nameColumnWidth() + horizontalScrollBar()->value()) / dateColumnWidth();
    const int flat = (point.y() - kHeaderHeight + verticalScrollBar()->value()) / rowHeight();
    if (flat < 0 || flat >= rows_.size()) {
        return std::nullopt;
    }
    const FlatRow row = rows_.at(flat);
    if (night < 0 || night >= calendar_.roomTypes.at(row.roomType).rows.at(row.row).nights.size()) {
        return std::nullopt;
    }
    return CellIndex{row.roomType, row.row, night};
}

void PriceCalendarGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && editable_) {
        if (const std::optional<CellIndex> cell = cellAt(event->position().toPoint())) {
            Q_EMIT cellClicked(cell->roomType, cell->row, cell->night);
        }
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

bool PriceCalendarGrid::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QAbstractScrollArea::viewportEvent(event);
    }
    auto* help = static_cast<QHelpEvent*>(event);
    const QPoint point = help->pos();
    QString tip;
    if (const std::optional<CellIndex> cell = cellAt(point)) {
        const PriceCalendarRoomType& type = calendar_.roomTypes.at(cell->roomType);
        const PriceCalendarRow& row = type.rows.at(cell->row);
        const PriceCalendarNight& night = row.nights.at(cell->night);
        const QString key = price_calendar::editKey(type.roomTypeId, row.ratePlanId, night.date);
        // The rule price is worth a tip where an override stands in its place. A night waiting to
        // return to its rule already shows that price and gets none.
        if (edits_.shownOverridden(key, night)) {
            tip = AppLocalizations::current().settingsPriceCalendarRulePrice(
                price_calendar::priceText(night.rulePrice));
        }
    } else if (point.x() < nameColumnWidth() && point.y() < kHeaderHeight) {
        // The column's title, cut in a narrow grid.
        tip = AppLocalizations::current().settingsPriceCalendarRoomType().toUpper();
    } else if (point.x() < nameColumnWidth() && point.y() >= kHeaderHeight) {
        // Same row arithmetic as cellAt, which returns none for the name column. The bounds check
        // covers the free space below the last row.
        const int flat = (point.y() - kHeaderHeight + verticalScrollBar()->value()) / rowHeight();
        if (flat >= 0 && flat < rows_.size()) {
            tip = calendar_.roomTypes.at(rows_.at(flat).roomType).rows.at(rows_.at(flat).row).name;
        }
    }
    if (tip.isEmpty()) {
        // Moving onto a spot without a tip must also take down the one still showing.
        QToolTip::hideText();
        event->ignore();
    } else {
        // Names come from the backend: shown as plain text.
        QToolTip::showText(help->globalPos(), plainToolTip(tip), viewport());
    }
    return true;
}

void PriceCalendarGrid::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), themeColor(ColorRole::surface));
    const int xOffset = horizontalScrollBar()->value();
    const int yOffset = verticalScrollBar()->value();
    // Rows go first: a row scrolled partly under the header paints its name there too, and the
    // header then covers it.
    paintRows(painter, xOffset, yOffset);
    paintHeader(painter, xOffset);
}

void PriceCalendarGrid::paintHeader(QPainter& painter, int xOffset) {
    const int nameWidth = nameColumnWidth();
    const int columnWidth = dateColumnWidth();
    painter.fillRect(QRect(0, 0, viewport()->width(), kHeaderHeight),
                     themeColor(ColorRole::surfaceContainerLow));
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QFont small = themeFont(TextRole::bodySmall);
    QFont bold = small;
    bold.setBold(true);
    painter.save();
    painter.setClipRect(QRect(nameWidth, 0, viewport()->width() - nameWidth, kHeaderHeight));
    for (int i = 0; i < dates_.size(); ++i) {
        const QDate date = dates_.at(i);
        const QRect cell(nameWidth + i * columnWidth - xOffset, 0, columnWidth, kHeaderHeight);
        if (isWeekendNight(date)) {
            painter.fillRect(cell, themeColor(ColorRole::surfaceContainer));
        }
        painter.setFont(small);
        painter.setPen(themeColor(ColorRole::onSurfaceVariant));
        painter.drawText(cell.adjusted(0, 6, 0, -kHeaderHeight / 2), Qt::AlignCenter,
                         english.toString(date, QStringLiteral("ddd")).toUpper());
        painter.setFont(bold);
        painter.setPen(date == today_ ? themeColor(ColorRole::primary) : themeColor(ColorRole::onSurface));
        // The month appears on the first column and on the first of a month: Jan 30, 31, Feb 1, 2.
        const QString second = i == 0 || date.day() == 1 ? english.toString(date, QStringLiteral("MMM d"))
                                                         : QString::number(date.day());
        painter.drawText(cell.adjusted(0, kHeaderHeight / 2, 0, -6), Qt::AlignCenter, second);
    }
    painter.restore();
    painter.fillRect(QRect(0, 0, nameWidth, kHeaderHeight), themeColor(ColorRole::surfaceContainerLow));
    painter.setPen(themeColor(ColorRole::onSurfaceVariant));
    painter.setFont(bold);
    // A long title (one German word) ends in an ellipsis in the narrow grid's name column.
    const QRect titleRect(12, 0, nameWidth - 18, kHeaderHeight);
    painter.drawText(
        titleRect, Qt::AlignVCenter | Qt::AlignLeft,
        QFontMetrics(bold).elidedText(AppLocalizations::current().settingsPriceCalendarRoomType().toUpper(),
                                      Qt::ElideRight, titleRect.width()));
    painter.setPen(themeColor(ColorRole::outlineVariant));
    painter.drawLine(nameWidth - 1, 0, nameWidth - 1, kHeaderHeight);
    painter.drawLine(0, kHeaderHeight - 1, viewport()->width(), kHeaderHeight - 1);
}

void PriceCalendarGrid::paintRows(QPainter& painter, int xOffset, int yOffset) {
    const bool wide = isWide();
    const int nameWidth = nameColumnWidth();
    const int columnWidth = dateColumnWidth();
    const int height = rowHeight();
    const QColor divider = themeColor(ColorRole::outlineVariant);
    const QColor faintDivider = calendarAlpha(divider, 0.45);
    QFont nameFont = themeFont(wide ? TextRole::bodyMedium : TextRole::bodySmall);
    QFont priceFont = themeFont(TextRole::bodyMedium);
    // Rows and nights outside the view are skipped. A scroll of 100 with rows of 44 starts at row
    // 2, whose top is cut, and the last index includes a row cut at the bottom.
    const int firstVisible = std::max(0, yOffset / height);
    const int lastVisible = std::min(static_cast<int>(rows_.size()) - 1,
                                     (yOffset + viewport()->height() - kHeaderHeight) / height);
    const int firstNight = std::max(0, xOffset / columnWidth);
    const int lastNight = std::min(static_cast<int>(dates_.size()) - 1,
                                   (xOffset + viewport()->width() - nameWidth) / columnWidth);
    for (int flat = firstVisible; flat <= lastVisible; ++flat) {
        const FlatRow at = rows_.at(flat);
        const PriceCalendarRoomType& type = calendar_.roomTypes.at(at.roomType);
        const PriceCalendarRow& row = type.rows.at(at.row);
        const int top = kHeaderHeight + flat * height - yOffset;
        painter.save();
        painter.setClipRect(QRect(nameWidth, kHeaderHeight, viewport()->width() - nameWidth,
                                  viewport()->height() - kHeaderHeight));
        for (int n = firstNight; n <= lastNight && n < row.nights.size(); ++n) {
            const PriceCalendarNight& night = row.nights.at(n);
            const QRect cell(nameWidth + n * columnWidth - xOffset, top, columnWidth, height);
            const QString key = price_calendar::editKey(type.roomTypeId, row.ratePlanId, night.date);
            const bool pending = edits_.contains(key);
            const bool overridden = edits_.shownOverridden(key, night);
            // A pending edit hides the weekend tint. One that returns to the rule keeps this
            // colour but gets neither the override's bold text nor its dot.
            if (pending) {
                painter.fillRect(cell, calendarAlpha(kCalendarPendingColor, 0.18));
            } else if (isWeekendNight(night.date)) {
                painter.fillRect(cell, themeColor(ColorRole::surfaceContainerLow));
            }
            painter.setPen(faintDivider);
            painter.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
            QFont font = priceFont;
            QColor color = themeColor(ColorRole::onSurfaceVariant);
            if (overridden) {
                font.setBold(true);
                color = themeColor(ColorRole::primary);
            } else if (row.isBaseRow()) {
                font.setWeight(QFont::Medium);
                color = themeColor(ColorRole::onSurface);
            }
            const QString text = price_calendar::priceText(edits_.shownPrice(key, night));
            const QRect textRect = cell.adjusted(6, 0, -6, 0);
            QFontMetrics metrics(font);
            // A price too wide for its cell is shrunk: 80 pixels of 14 point text in a room of 52
            // become 9.1 points, with 6 as the floor. A font sized in pixels reports -1 points and
            // is left alone.
            if (metrics.horizontalAdvance(text) > textRect.width() && font.pointSizeF() > 0) {
                font.setPointSizeF(std::max(6.0, font.pointSizeF() * textRect.width() /
                                                     std::max(1, metrics.horizontalAdvance(text))));
            }
            painter.setFont(font);
            painter.setPen(color);
            painter.drawText(textRect, Qt::AlignCenter, text);
            if (overridden) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(themeColor(ColorRole::primary));
                painter.drawEllipse(QRect(cell.right() - 10, cell.top() + 5, 5, 5));
                painter.setBrush(Qt::NoBrush);
            }
        }
        painter.restore();
        painter.fillRect(QRect(0, top, nameWidth, height), themeColor(ColorRole::surface));
        painter.setFont(nameFont);
        painter.setPen(row.isBaseRow() ? themeColor(ColorRole::onSurface)
                                       : themeColor(ColorRole::onSurfaceVariant));
        const int inset = row.isBaseRow() ? 12 : 22;
        const QRect nameRect(inset, top + 2, nameWidth - inset - 6, height - 4);
        // The text is cut to the length of two lines, or three in a narrow grid, and then wrapped:
        // a base row in a column of 220 has 202 pixels a line, so 404 in all.
        const QString name =
            QFontMetrics(nameFont).elidedText(row.name, Qt::ElideRight, nameRect.width() * (wide ? 2 : 3));
        painter.drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, name);
        painter.setPen(divider);
        painter.drawLine(nameWidth - 1, top, nameWidth - 1, top + height);
        if (flat > 0) {
            // A full line marks the start of a room type and a faint one parts its rows; the first
            // row has the header's line above it.
            painter.setPen(at.row == 0 ? divider : faintDivider);
            painter.drawLine(0, top, viewport()->width(), top);
        }
    }
}
