/*
 * Paints a scrollable grid with one row per hall and one column per day, lays booking bars over it
 * and turns clicks into callbacks. setInputs() derives the days, today's date and the bars from
 * the inputs; bars refer to halls and bookings by index, so they hold only until the inputs
 * change. barGeometry() converts a bar to viewport coordinates and serves painting, hit testing
 * and tooltips alike, which keeps what is seen and what is clicked in step. Cells and bars are not
 * widgets, so the scroll offsets are applied by hand throughout.
 */
#include "features/hall_reservations/ui/hall_diary_view.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "shared/ui/grid_horizontal_scrollbar.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace hallDiary = hall_rules::diary;

namespace {

const QColor diaryTodayColor(0xFF, 0xFF, 0xCB);
const QColor diaryGridColor(0xE0, 0xE0, 0xE0);
const QColor diaryPlusColor(0xBD, 0xBD, 0xBD);

void drawDiaryGridLine(QPainter& painter, QPointF from, QPointF to) {
    painter.setPen(QPen(diaryGridColor, 0.5));
    painter.drawLine(from, to);
}

QFont diaryPointFont(int points, QFont::Weight weight = QFont::Normal) {
    QFont font = themeFont(TextRole::bodySmall);
    font.setPointSize(points);
    font.setWeight(weight);
    return font;
}

}  // namespace

HallDiaryView::HallDiaryView(Inputs inputs, QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("hall_diary_view"));
    horizontalScrollBar()->setObjectName(QStringLiteral("diary_horizontal_scroll"));
    // One step of a scroll bar moves by one whole day or one whole hall row.
    horizontalScrollBar()->setSingleStep(hallDiary::dayWidth);
    verticalScrollBar()->setSingleStep(hallDiary::rowHeight);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, move events arrive only while a button is held, and mouseMoveEvent() could
    // not change the cursor on hover.
    viewport()->setMouseTracking(true);
    // paintEvent() fills the whole viewport itself, so an automatic background fill would be
    // wasted work.
    viewport()->setAutoFillBackground(false);
    scrollbar_ = new GridHorizontalScrollbar(this);
    setInputs(std::move(inputs));
}

void HallDiaryView::setInputs(Inputs inputs) {
    inputs_ = std::move(inputs);
    // Both ends are included: 1 March to 3 March gives three columns. An invalid start, or an end
    // before the start, gives none, and the painting loops then have no columns to run over.
    days_.clear();
    // One entry per calendar day, so a change of daylight-saving time neither drops nor repeats a day.
    for (QDate day = inputs_.start; day.isValid() && day <= inputs_.end; day = day.addDays(1)) {
        days_.append(day);
    }
    // Read once per setInputs(), so the highlighted cells, the highlighted header and the first
    // scroll agree on the same day.
    today_ = Clock::instance().now().date();
    // Bars need the new inputs_, and the scroll ranges need the new days_, so both steps come
    // after those are filled.
    layoutBars();
    updateScrollRanges();
    viewport()->update();
}

// Makes one bar for each pair of hall and booking. Booking 7 held in the halls of rows 0 and 2
// gives two bars that share the key diary_booking_7 but differ in row. barsByRow_ stores positions
// in bars_, so that painting and hit testing look at one row's bars and not at the full list.
void HallDiaryView::layoutBars() {
    bars_.clear();
    barsByRow_ = QList<QList<int>>(inputs_.halls.size());
    for (int row = 0; row < inputs_.halls.size(); ++row) {
        const qint64 hallId = inputs_.halls.at(row).id;
        for (qsizetype i = 0; i < inputs_.reservations.size(); ++i) {
            const HallReservation& booking = inputs_.reservations.at(i);
            if (!booking.halls.contains(hallId)) {
                continue;
            }
            const auto placement =
                hall_rules::barPlacement(booking.start, booking.end, inputs_.start, inputs_.end);
            // No placement means that there is nothing to draw for this booking between start and
            // end, so it gets no bar and cannot be clicked.
            if (!placement) {
                continue;
            }
            // The size before the append is the index the new bar is about to get; swapping these
            // two lines would make each entry point one too far.
            barsByRow_[row].append(int(bars_.size()));
            bars_.append({QStringLiteral("diary_booking_%1").arg(booking.id), i, row, *placement});
        }
    }
}

// Asks for room for seven days and four halls beside the fixed names column and date header.
QSize HallDiaryView::sizeHint() const {
    return {hallDiary::nameWidth + 7 * hallDiary::dayWidth,
            hallDiary::headerHeight + 4 * hallDiary::rowHeight};
}

// The maximum is the content size less the visible part: 3000 pixels of days with 800 in sight
// give a range of 0 to 2200. Content that fits gives 0. The names column and the header do not
// scroll, so they are taken off the viewport first, and a viewport smaller than them counts as
// zero and not as a negative size.
void HallDiaryView::updateScrollRanges() {
    const int visibleWidth = std::max(0, viewport()->width() - hallDiary::nameWidth);
    const int visibleHeight = std::max(0, viewport()->height() - hallDiary::headerHeight);
    horizontalScrollBar()->setPageStep(visibleWidth);
    horizontalScrollBar()->setRange(0, std::max(0, int(days_.size()) * hallDiary::dayWidth - visibleWidth));
    verticalScrollBar()->setPageStep(visibleHeight);
    verticalScrollBar()->setRange(
        0, std::max(0, int(inputs_.halls.size()) * hallDiary::rowHeight - visibleHeight));
}

void HallDiaryView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The ranges depend on the viewport's size, so each resize has to work them out again.
    updateScrollRanges();
}

void HallDiaryView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    // The ranges come before the first scroll, because _scrollToToday() uses the bar's maximum and
    // setValue() clamps to it.
    updateScrollRanges();
    // Done on the first show only, so hiding and showing the view again, or giving it new inputs,
    // does not throw away the position the user scrolled to.
    if (!scrolledToToday_) {
        scrolledToToday_ = true;
        _scrollToToday();
    }
}

void HallDiaryView::_scrollToToday() {
    QScrollBar* bar = horizontalScrollBar();
    const int offset = hall_rules::scrollToTodayOffset(inputs_.start, today_, bar->maximum());
    // An offset of zero or less leaves the bar where it is.
    if (offset > 0) {
        bar->setValue(offset);
    }
}

// placement.left counts from the left edge of the first day column, so the names column is added
// and the scroll offset taken off. The inset is added once to the top and taken twice from the
// height, which leaves the same gap above and below the bar within its row.
QRectF HallDiaryView::barGeometry(const Bar& bar) const {
    const double x = hallDiary::nameWidth + bar.placement.left - horizontalScrollBar()->value();
    const double y = hallDiary::headerHeight + bar.row * hallDiary::rowHeight - verticalScrollBar()->value() +
                     hallDiary::barInset;
    return {x, y, bar.placement.width, double(hallDiary::rowHeight - 2 * hallDiary::barInset)};
}

// Gives nothing for an unknown key or for a bar scrolled wholly out of the grid area. A bar partly
// in sight is returned uncut, so its rectangle can reach under the names column or the header. For
// a booking in several halls the bar of the topmost row is the one found.
std::optional<QRectF> HallDiaryView::barRect(const QString& key) const {
    for (const Bar& bar : bars_) {
        if (bar.key == key) {
            const QRectF rect = barGeometry(bar);
            const QRectF area(hallDiary::nameWidth, hallDiary::headerHeight,
                              viewport()->width() - hallDiary::nameWidth,
                              viewport()->height() - hallDiary::headerHeight);
            if (!rect.intersects(area)) {
                return std::nullopt;
            }
            return rect;
        }
    }
    return std::nullopt;
}

// Takes x as a distance from the start of the first day, whatever the scroll position, and gives
// the vertical middle of the row. floor() also rounds negative values down, so -0.5 becomes -1
// where a plain cast would give 0. The point may lie outside the viewport.
QPoint HallDiaryView::rowPoint(int row, double x) const {
    return QPoint(int(std::floor(hallDiary::nameWidth + x - horizontalScrollBar()->value())),
                  hallDiary::headerHeight + row * hallDiary::rowHeight + hallDiary::rowHeight / 2 -
                      verticalScrollBar()->value());
}

// The result points into bars_ and is valid only until the next layoutBars().
const HallDiaryView::Bar* HallDiaryView::barAt(const QPointF& point) const {
    // Bars scrolled beneath the names column or the header still have geometry there, so those
    // areas are ruled out before any bar is tested.
    if (point.x() < hallDiary::nameWidth || point.y() < hallDiary::headerHeight) {
        return nullptr;
    }
    // Adding the scroll offset turns the viewport position into one within all rows: 30 pixels
    // below the header with 200 scrolled away is position 230, which the row height then divides
    // into a row number.
    const int row =
        int((point.y() - hallDiary::headerHeight + verticalScrollBar()->value()) / hallDiary::rowHeight);
    if (row < 0 || row >= barsByRow_.size()) {
        return nullptr;
    }
    const QList<int>& rowBars = barsByRow_.at(row);
    // The later bar lies on top, so it takes the tap.
    for (auto it = rowBars.crbegin(); it != rowBars.crend(); ++it) {
        const Bar& bar = bars_.at(*it);
        if (barGeometry(bar).contains(point)) {
            return &bar;
        }
    }
    return nullptr;
}

// Answers row first, then column, both counted from 0. It does not look at bars, so callers that
// care about them ask barAt() first. Empty space below the last hall or beyond the last day gives
// nothing.
std::optional<std::pair<int, int>> HallDiaryView::cellAt(const QPointF& point) const {
    if (point.x() < hallDiary::nameWidth || point.y() < hallDiary::headerHeight) {
        return std::nullopt;
    }
    const double yInRows = point.y() - hallDiary::headerHeight + verticalScrollBar()->value();
    const int row = int(yInRows / hallDiary::rowHeight);
    if (row < 0 || row >= inputs_.halls.size()) {
        return std::nullopt;
    }
    const auto column = hall_rules::columnAt(
        point.x() - hallDiary::nameWidth + horizontalScrollBar()->value(), int(days_.size()));
    if (!column) {
        return std::nullopt;
    }
    return std::pair{row, *column};
}

void HallDiaryView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    const QPointF point = event->position();
    // The bar is tested before the cell, since a bar covers cells. The return below applies even
    // when no tap handler is set, so a click on a booking is never taken for a click on the empty
    // day under it.
    if (const Bar* bar = barAt(point)) {
        if (inputs_.onReservationTap) {
            // A copy and not a reference, because the handler may call setInputs() and replace the
            // list the booking came from.
            const HallReservation booking = inputs_.reservations.at(bar->reservation);
            inputs_.onReservationTap(booking);
        }
        return;
    }
    if (const auto cell = cellAt(point); cell && inputs_.onEmptyCellTap) {
        // Hall and day are copied for the same reason as the booking above.
        const Hall hall = inputs_.halls.at(cell->first);
        const QDate day = days_.at(cell->second);
        inputs_.onEmptyCellTap(hall, day);
    }
}

void HallDiaryView::mouseMoveEvent(QMouseEvent* event) {
    const bool overCells = barAt(event->position()) || cellAt(event->position());
    viewport()->setCursor(overCells ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractScrollArea::mouseMoveEvent(event);
}

bool HallDiaryView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Events that reach viewportEvent() carry viewport coordinates, which is what barAt()
        // expects, so the position needs no mapping.
        if (const Bar* bar = barAt(help->pos())) {
            QToolTip::showText(help->globalPos(),
                               plainToolTip(_tooltip(inputs_.reservations.at(bar->reservation))), viewport());
        } else {
            // Moving from a bar to an empty cell must take the old tooltip away, as the event is
            // consumed here and the base class does not see it.
            QToolTip::hideText();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

QString HallDiaryView::_tooltip(const HallReservation& booking) const {
    return hall_rules::barTooltip(booking, AppLocalizations::of(this));
}

// Paints from back to front: rows with their bars, then the date header, the names column and the
// corner. The order matters, because the fixed parts cover whatever the scrolled rows leave in
// their areas.
void HallDiaryView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const int width = viewport()->width();
    const int height = viewport()->height();
    painter.fillRect(viewport()->rect(), themeColor(ColorRole::surface));
    const int scrollX = horizontalScrollBar()->value();
    const int scrollY = verticalScrollBar()->value();
    // The division finds the first column that is at least partly in sight: if a day were 100
    // pixels wide, a scroll of 250 would start at column 2. The last index is capped at the number
    // of days less one, which is -1 without days, so the loops do not run. The rows work the same
    // way.
    const int firstColumn = std::max(0, scrollX / hallDiary::dayWidth);
    const int lastColumn =
        std::min(int(days_.size()) - 1, (scrollX + width - hallDiary::nameWidth) / hallDiary::dayWidth);
    const int firstRow = std::max(0, scrollY / hallDiary::rowHeight);
    const int lastRow = std::min(int(inputs_.halls.size()) - 1,
                                 (scrollY + height - hallDiary::headerHeight) / hallDiary::rowHeight);

    // The rows: only those and the columns in sight.
    const QRectF rowsArea(hallDiary::nameWidth, hallDiary::headerHeight, width - hallDiary::nameWidth,
                          height - hallDiary::headerHeight);
    painter.save();
    painter.setClipRect(rowsArea);
    for (int row = firstRow; row <= lastRow; ++row) {
        const double y = hallDiary::headerHeight + row * hallDiary::rowHeight - scrollY;
        painter.save();
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const QRectF cell(hallDiary::nameWidth + column * hallDiary::dayWidth - scrollX, y,
                              hallDiary::dayWidth, hallDiary::rowHeight);
            if (days_.at(column) == today_) {
                painter.fillRect(cell, diaryTodayColor);
            }
            drawDiaryGridLine(painter, cell.topRight(), cell.bottomRight());
            painter.setPen(QPen(diaryPlusColor, 1));
            const QPointF centre = cell.center();
            painter.drawLine(centre + QPointF(-4.5, 0), centre + QPointF(4.5, 0));
            painter.drawLine(centre + QPointF(0, -4.5), centre + QPointF(0, 4.5));
        }
        painter.restore();
        // Bars come after all cells of the row; drawn within the column loop, a bar would be
        // painted over by the next cell's lines and plus sign.
        _hallRow(painter, row, y, rowsArea);
    }
    painter.restore();

    // The date header, fixed above the rows.
    painter.save();
    // The header follows the horizontal scroll only, and the clip keeps a half-hidden day from
    // running into the corner.
    painter.setClipRect(
        QRectF(hallDiary::nameWidth, 0, width - hallDiary::nameWidth, hallDiary::headerHeight));
    painter.fillRect(QRectF(hallDiary::nameWidth, 0, width - hallDiary::nameWidth, hallDiary::headerHeight),
                     themeColor(ColorRole::surface));
    for (int column = firstColumn; column <= lastColumn; ++column) {
        _dateHeaderCell(painter, column,
                        QRectF(hallDiary::nameWidth + column * hallDiary::dayWidth - scrollX, 0,
                               hallDiary::dayWidth, hallDiary::headerHeight));
    }
    painter.restore();

    // The names column, fixed at the left.
    painter.save();
    // The names follow the vertical scroll only, and the clip keeps a half-hidden row from running
    // into the corner.
    painter.setClipRect(
        QRectF(0, hallDiary::headerHeight, hallDiary::nameWidth, height - hallDiary::headerHeight));
    painter.fillRect(
        QRectF(0, hallDiary::headerHeight, hallDiary::nameWidth, height - hallDiary::headerHeight),
        themeColor(ColorRole::surface));
    for (int row = firstRow; row <= lastRow; ++row) {
        _nameCell(painter, row,
                  QRectF(0, hallDiary::headerHeight + row * hallDiary::rowHeight - scrollY,
                         hallDiary::nameWidth, hallDiary::rowHeight));
    }
    painter.restore();
    // The corner belongs to neither scrolled strip, so it is drawn last and without any offset.
    const QRectF corner(0, 0, hallDiary::nameWidth, hallDiary::headerHeight);
    painter.fillRect(corner, themeColor(ColorRole::surface));
    drawDiaryGridLine(painter, corner.topRight(), corner.bottomRight());
    drawDiaryGridLine(painter, corner.bottomLeft(), corner.bottomRight());
}

void HallDiaryView::_dateHeaderCell(QPainter& painter, int column, const QRectF& rect) const {
    const QDate day = days_.at(column);
    if (day == today_) {
        painter.fillRect(rect, diaryTodayColor);
    }
    drawDiaryGridLine(painter, rect.topRight(), rect.bottomRight());
    drawDiaryGridLine(painter, rect.bottomLeft(), rect.bottomRight());
    // Day and month names are in English whatever language the application runs in.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Three lines of text share the height, with the outer two moved 3 pixels towards the middle.
    // At a height of 60 they cover 3 to 23, 20 to 40 and 37 to 57.
    const double third = rect.height() / 3.0;
    const QRectF top(rect.x(), rect.y() + 3, rect.width(), third);
    const QRectF middle(rect.x(), rect.y() + third, rect.width(), third);
    const QRectF bottom(rect.x(), rect.y() + 2 * third - 3, rect.width(), third);
    painter.setFont(diaryPointFont(9));
    painter.setPen(themeColor(ColorRole::secondary));
    painter.drawText(top, Qt::AlignCenter, english.toString(day, QStringLiteral("ddd")).toUpper());
    QFont dayFont = themeFont(TextRole::bodySmall);
    dayFont.setBold(true);
    painter.setFont(dayFont);
    painter.setPen(themeColor(ColorRole::tertiary));
    painter.drawText(middle, Qt::AlignCenter, QString::number(day.day()));
    painter.setFont(diaryPointFont(9));
    painter.drawText(bottom, Qt::AlignCenter, english.toString(day, QStringLiteral("MMM")));
}

void HallDiaryView::_nameCell(QPainter& painter, int row, const QRectF& rect) const {
    drawDiaryGridLine(painter, rect.topRight(), rect.bottomRight());
    drawDiaryGridLine(painter, rect.bottomLeft(), rect.bottomRight());
    painter.setFont(themeFont(TextRole::bodySmall));
    painter.setPen(themeColor(ColorRole::onSurface));
    const QRectF textRect = rect.adjusted(8, 2, -4, -2);
    const QFontMetricsF metrics(painter.font());
    // Two lines at most, the second cut with an ellipsis.
    const QString name = inputs_.halls.at(row).toString();
    QString shown = name;
    if (metrics.horizontalAdvance(name) > textRect.width()) {
        // Words are gathered for the first line as long as they fit. If "Great Hall North" is too
        // wide but "Great Hall" fits, the lines are "Great Hall" and "North".
        QString first;
        const QStringList words = name.split(QLatin1Char(' '));
        qsizetype used = 0;
        for (; used < words.size(); ++used) {
            const QString candidate =
                first.isEmpty() ? words.at(used) : first + QLatin1Char(' ') + words.at(used);
            // The first word is accepted even when it is too wide, so the first line is not left
            // empty; elidedText() shortens it below.
            if (metrics.horizontalAdvance(candidate) > textRect.width() && !first.isEmpty()) {
                break;
            }
            first = candidate;
        }
        // used stands at the first word not yet placed, so this is exactly the remainder. It is
        // empty when the words ran out, and then no second line is added.
        const QString rest = words.mid(used).join(QLatin1Char(' '));
        shown = metrics.elidedText(first, Qt::ElideRight, textRect.width());
        if (!rest.isEmpty()) {
            shown += QLatin1Char('\n') + metrics.elidedText(rest, Qt::ElideRight, textRect.width());
        }
    }
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void HallDiaryView::_hallRow(QPainter& painter, int row, double y, const QRectF& area) const {
    drawDiaryGridLine(painter, QPointF(area.left(), y + hallDiary::rowHeight),
                      QPointF(area.right(), y + hallDiary::rowHeight));
    // Bars are painted in list order, so a later one covers an earlier one; barAt() searches
    // backwards to match.
    for (int index : barsByRow_.at(row)) {
        const Bar& bar = bars_.at(index);
        const QRectF rect = barGeometry(bar);
        if (rect.right() >= area.left() && rect.left() <= area.right()) {
            _bookingBar(painter, bar, rect);
        }
    }
}

void HallDiaryView::_bookingBar(QPainter& painter, const Bar& bar, const QRectF& rect) const {
    const HallReservation& booking = inputs_.reservations.at(bar.reservation);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = themeColor(booking.invoice ? ColorRole::tertiary : ColorRole::primary);
    QPainterPath path;
    path.addRoundedRect(rect, hallDiary::barRadius, hallDiary::barRadius);
    // A square end is made by laying a plain rectangle over the rounded corners. It is no wider
    // than the bar itself, so a bar narrower than the radius does not grow.
    if (bar.placement.squareLeft) {
        path.addRect(QRectF(rect.left(), rect.top(), std::min<double>(hallDiary::barRadius, rect.width()),
                            rect.height()));
    }
    if (bar.placement.squareRight) {
        const double w = std::min<double>(hallDiary::barRadius, rect.width());
        path.addRect(QRectF(rect.right() - w, rect.top(), w, rect.height()));
    }
    // The added rectangles overlap the rounded shape, and the default odd-even rule would leave
    // those overlaps unfilled.
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path, color);

    const QRectF content = rect.adjusted(hallDiary::barMargin, 0, -hallDiary::barMargin, 0);
    // Keeps the dot and the name within the bar's margins. setClipRect() replaces the clip to the
    // rows area set in paintEvent(), so text of a half-scrolled bar can reach under the names
    // column or the header, which are painted afterwards and cover it.
    painter.setClipRect(content.intersected(rect));
    double x = content.left();
    // A booking with cash still due gets a white dot 7 pixels wide, and the name moves right by
    // 11: with content starting at 100, the dot takes 100 to 107 and the text starts at 111.
    if (booking.cashPaymentDue > Money()) {
        painter.setBrush(Qt::white);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(x, content.center().y() - 3.5, 7, 7));
        x += 7 + 4;
    }
    painter.setPen(Qt::white);
    const QFont font = diaryPointFont(11, QFont::Medium);
    painter.setFont(font);
    // In a very narrow bar the dot can use up all the room, so the text width is held at zero and
    // does not turn negative.
    const QRectF textRect(x, content.top(), std::max(0.0, content.right() - x), content.height());
    painter.drawText(
        textRect, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(font).elidedText(booking.guest.party.name, Qt::ElideRight, textRect.width()));
    painter.restore();
}
