/*
 * Computes the room calendar for one window of days: the rows of room types and rooms, the boxes
 * of bookings, blockers and holds, and the daily figures of each group. compute works in passes:
 * it groups the rooms by type, tallies occupancy, indexes the items by room and then emits the
 * rows from top to bottom. Boxes live in one flat list and rows hold indexes into it, so both have
 * to be filled in step. The hit tests divide by the same row height and day width that placed the
 * boxes.
 */
#include "features/folios/reservation_grid_layout.h"

#include "core/utilities.h"
#include "features/folios/booking_status.h"

#include <QFontMetricsF>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The colours of one folio colour slot from check-in on, as pairs of background and text. The
// table below fills the members by position, so their order matters.
struct Shades {
    QRgb inHouseBackground;
    QRgb inHouseText;
    QRgb checkedOutBackground;
    QRgb checkedOutText;
    QRgb invoicedBackground;
    QRgb invoicedText;
};

// Indexed by bookingColorIndex without a bounds check, so that function has to stay within 0 to 4;
// a change in the number of slots has to reach both.
constexpr std::array<Shades, 5> bookingFolioShades{{
    {0xFF22304A, 0xFFFFFFFF, 0xFF5B6679, 0xFFFFFFFF, 0xFFE4E6E9, 0xFF6E747E},
    {0xFFB23A63, 0xFFFFFFFF, 0xFFD593A9, 0xFF501A2D, 0xFFECCED8, 0xFF501A2D},
    {0xFF6A46C8, 0xFFFFFFFF, 0xFFAD99E1, 0xFF30205A, 0xFFDAD1F1, 0xFF30205A},
    {0xFF1E3A8A, 0xFFFFFFFF, 0xFF8393BF, 0xFF0E1A3E, 0xFFC7CEE2, 0xFF0E1A3E},
    {0xFFE0A23C, 0xFF4E3915, 0xFFEECC94, 0xFF65491B, 0xFFF7E8CE, 0xFF65491B},
}};

// QRgb holds alpha in the top byte: 0x21 is 33 of 255, about 13 percent opaque, and the hold's
// 0x1C is about 11 percent. Both hatches are therefore faint over the white box.
constexpr QRgb blockerHatch = 0x21B42318;
constexpr QRgb blockerBorder = 0xFFE8C4C0;
constexpr QRgb blockerStripe = 0xFFB42318;
constexpr QRgb blockerText = 0xFF7A271A;
constexpr QRgb holdHatch = 0x1C22304A;
constexpr QRgb holdBorder = 0xFFC5CCD6;
constexpr QRgb holdText = 0xFF4A5568;
constexpr double labelPadding = 6;
constexpr double stripeLabelPadding = 10;
constexpr double blockIconSpace = 12 + 5;

// Whole day indices [first, last) of the window that a stay covers, by the board's day-coverage rule.
std::pair<int, int> coveredDays(const QDate& windowFirst, int dayCount, const QDateTime& start,
                                const QDateTime& end) {
    // Both ends are reduced to local calendar dates, so the time of day plays no part.
    const QDate first = start.toLocalTime().date();
    const QDate last = end.toLocalTime().date();
    int from = static_cast<int>(windowFirst.daysTo(first));
    // The departure day is not covered: in a window from 1 May, a stay from 3 to 5 May gives [2,
    // 4). A stay that starts and ends on one date still covers that day.
    int to = first == last ? from + 1 : static_cast<int>(windowFirst.daysTo(last));
    // For a stay outside the window the clamped pair can come out with from at or above to; the
    // callers' loops then run zero times.
    return {std::max(from, 0), std::min(to, dayCount)};
}

// Fits labels to their boxes from cached character advances: thousands of labels are fitted per load, and
// shaping each one would cost more than the rest of the layout.
class LabelFitter {
public:
    // ellipsis_ is measured with metrics_, and members are initialised in the order of their
    // declaration, so metrics_ has to stay declared before it.
    explicit LabelFitter(const QFont& font)
        : metrics_(font), ellipsis_(metrics_.horizontalAdvance(QChar(0x2026))) {}

    // Returns the text unchanged if it fits, otherwise its longest fitting start with an ellipsis,
    // and nothing when the box leaves no width at all.
    QString fit(const QString& text, double width) const {
        if (width <= 0) {
            return QString();
        }
        // A pixel of room for kerning, which the per-character sum leaves out.
        const double room = width - 1;
        double used = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            used += advance(text.at(i));
            if (used > room) {
                // Stops at the first character too many, so a very long text is not measured to
                // its end. Space for the ellipsis is set aside only now, because a text that fits
                // needs none.
                return cut(text, room);
            }
        }
        return text;
    }

private:
    QString cut(const QString& text, double room) const {
        // With room for 49, characters 10 wide and an ellipsis of 12, three characters bring the
        // sum to 42 and a fourth would make it 52, so three are kept.
        double used = ellipsis_;
        qsizetype keep = 0;
        while (keep < text.size() && used + advance(text.at(keep)) <= room) {
            used += advance(text.at(keep));
            ++keep;
        }
        // If not even one character fits beside the ellipsis, the label is left empty rather than
        // showing a lone ellipsis.
        return keep == 0 ? QString() : text.left(keep) + QChar(0x2026);
    }

    double advance(QChar c) const {
        // Characters beyond the cached range are measured on every call, which keeps the table
        // small.
        if (c.isSurrogate() || c.unicode() >= cachedRange) {
            return metrics_.horizontalAdvance(c);
        }
        double& width = widths_[c.unicode()];
        if (width < 0) {
            width = metrics_.horizontalAdvance(c);
        }
        return width;
    }

    static constexpr char16_t cachedRange = 0x3000;
    QFontMetricsF metrics_;
    double ellipsis_;
    // One slot per character, with -1 for those not measured yet. The const methods fill it, so
    // one fitter must not be used from two threads at once.
    mutable std::vector<double> widths_ = std::vector<double>(cachedRange, -1.0);
};

// Expects the full text in label, with rect, stripe and blockIcon already set, as they determine
// the space. It replaces the label by the fitted one, so the full text has to be kept elsewhere if
// it is still needed.
void prepareLabel(GridBox& box, const LabelFitter& fitter) {
    double inset = box.stripe ? stripeLabelPadding : labelPadding;
    if (box.blockIcon) {
        inset += blockIconSpace;
    }
    // A box 100 wide with stripe and icon keeps 100 - (10 + 17) - 6 = 67 for its text.
    box.label = fitter.fit(box.label, box.rect.width() - inset - labelPadding);
    // Without this, QStaticText would guess the format, and a name or reason containing markup
    // could be rendered as rich text.
    box.prepared.setTextFormat(Qt::PlainText);
    box.prepared.setPerformanceHint(QStaticText::AggressiveCaching);
    box.prepared.setText(box.label);
}

}  // namespace

BoxColors reservationBoxColors(const std::optional<QDateTime>& checkin,
                               const std::optional<QDateTime>& checkout, int colorCode, int statusRoom) {
    const int slot = bookingColorIndex(colorCode);
    const Shades& shades = bookingFolioShades[static_cast<size_t>(slot)];
    // The order of the tests sets the precedence. A departed guest normally has both moments set,
    // so testing checkin before checkout would paint the stay as still in house, and an invoiced
    // booking has to be caught before either.
    if (statusRoom == BookingStatus::invoiced) {
        return {shades.invoicedBackground, std::nullopt, std::nullopt, shades.invoicedText};
    }
    if (checkout) {
        return {shades.checkedOutBackground, std::nullopt, std::nullopt, shades.checkedOutText};
    }
    if (checkin) {
        return {shades.inHouseBackground, std::nullopt, std::nullopt, shades.inHouseText};
    }
    std::optional<QRgb> stripe;
    // Before check-in the background, border and text are the same for every folio, and the
    // folio's colour shows as a stripe only. Slot 0 gets no stripe.
    if (slot != 0) {
        stripe = bookingFolioColor(colorCode).rgba();
    }
    return {0xFF2563EB, 0xFF1D4FC4, stripe, 0xFFFFFFFF};
}

double columnOffset(const QDateTime& windowStart, const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    // Counts calendar dates rather than elapsed hours, so a day of 23 or 25 hours at a clock
    // change is still one column. Minutes are dropped: in a window from 1 May, 3 May 14:30 gives 2
    // + 14/24, about 2.58.
    return calendarDaysBetween(windowStart.toLocalTime().date(), local.date()) + local.time().hour() / 24.0;
}

std::optional<BoxPosition> boxPosition(const BookingRange& window, const QDateTime& start,
                                       const QDateTime& end, double dayWidth) {
    // A stay that only touches the window's edge would leave a sliver of a box: it gets none.
    if (start >= window.end || end <= window.start) {
        return std::nullopt;
    }
    // Clipping to the window keeps the box within the columns; whether a stay went past an edge
    // has to be tested on the original moments, as compute does.
    const QDateTime s = start < window.start ? window.start : start;
    const QDateTime e = end > window.end ? window.end : end;
    const double left = columnOffset(window.start, s) * dayWidth;
    // With days 40 wide, a stay from 14:00 on day 2 to 11:00 on day 4 starts at about 103.3 and is
    // (4.458 - 2.583) * 40 = 75 wide.
    const double width = (columnOffset(window.start, e) - columnOffset(window.start, s)) * dayWidth;
    return BoxPosition{left, width};
}

ReservationGridLayout ReservationGridLayout::compute(const ReservationGridInput& input) {
    ReservationGridLayout layout;
    layout.window_ = input.window;
    layout.firstDay_ = input.window.start.toLocalTime().date();
    // A window with a negative length counts as zero days, so the array sizes below cannot go
    // negative.
    layout.dayCount_ = std::max(0, input.window.days());
    layout.dayWidth_ = input.dayWidth;
    const int days = layout.dayCount_;

    // Rooms by type, types in the order they first appear.
    QList<qint64> typeOrder;
    QHash<qint64, QList<int>> roomsOfType;  // indices into input.rooms
    QHash<qint64, QString> typeNames;
    QHash<qint64, int> roomSlot;  // room id -> index among the rooms taking part
    QList<int> taking;
    for (int i = 0; i < input.rooms.size(); ++i) {
        const Room& room = input.rooms[i];
        // A deleted room gets neither a slot nor a row, so whatever is booked or blocked in it is
        // neither counted nor drawn.
        if (room.deleted) {
            continue;
        }
        const qint64 typeId = room.roomType.id;
        if (!roomsOfType.contains(typeId)) {
            typeOrder.append(typeId);
            typeNames.insert(typeId, room.roomType.name);
        }
        roomsOfType[typeId].append(i);
        // The slot is the room's position in taking, not in input.rooms; the two drift apart after
        // the first deleted room.
        roomSlot.insert(room.id, static_cast<int>(taking.size()));
        taking.append(i);
    }
    QHash<qint64, int> groupIndexOfType;
    for (qint64 typeId : typeOrder) {
        // Only types with several rooms get a group row and so need daily figures. The size is
        // read before the insertion, so the groups are numbered from 0.
        if (roomsOfType.value(typeId).size() > 1) {
            groupIndexOfType.insert(typeId, static_cast<int>(groupIndexOfType.size()));
        }
    }

    // Per-day occupancy by room slot, and unassigned bookings per type and day.
    const size_t roomCount = static_cast<size_t>(taking.size());
    std::vector<char> occupied;
    std::vector<char> blocked;
    std::vector<int> unassigned;
    // The tallies stay empty when there is no group or no day. The group loop further down reads
    // them under the same two conditions, so it does not index into an empty vector.
    if (!groupIndexOfType.isEmpty() && days > 0) {
        occupied.assign(roomCount * static_cast<size_t>(days), 0);
        blocked.assign(roomCount * static_cast<size_t>(days), 0);
        unassigned.assign(static_cast<size_t>(groupIndexOfType.size()) * static_cast<size_t>(days), 0);
        const auto mark = [&](std::vector<char>& cells, qint64 roomId, const QDateTime& start,
                              const QDateTime& end) {
            const auto slot = roomSlot.constFind(roomId);
            // Rooms that take no part, deleted or unknown, have no slot and are skipped.
            if (slot == roomSlot.constEnd()) {
                return;
            }
            const auto [from, to] = coveredDays(layout.firstDay_, days, start, end);
            for (int d = from; d < to; ++d) {
                // Cells are ordered by day, then room: with 10 rooms, slot 3 on day 2 is cell 23.
                // The flag is set and not counted up, so overlapping items of one kind in a room
                // count once.
                cells[static_cast<size_t>(d) * roomCount + static_cast<size_t>(*slot)] = 1;
            }
        };
        for (const RoomReservationRead& booking : input.bookings) {
            if (booking.room) {
                mark(occupied, *booking.room, booking.start, booking.end);
                continue;
            }
            const auto group = groupIndexOfType.constFind(booking.roomType);
            // An unassigned booking of a type without a group row has no figure to go into and is
            // left out.
            if (group == groupIndexOfType.constEnd()) {
                continue;
            }
            const auto [from, to] = coveredDays(layout.firstDay_, days, booking.start, booking.end);
            for (int d = from; d < to; ++d) {
                // Ordered by group, then day, the other way round from the room cells; the reading
                // code below has to use the same formula.
                ++unassigned[static_cast<size_t>(*group) * static_cast<size_t>(days) +
                             static_cast<size_t>(d)];
            }
        }
        for (const BlockedRooms& blocker : input.blockers) {
            for (qint64 roomId : blocker.rooms) {
                mark(blocked, roomId, blocker.start, blocker.end);
            }
        }
        // Agency holds go into the same flags as blockers, so a room under both counts as blocked
        // once.
        for (const OTABlock& hold : input.holds) {
            mark(blocked, hold.source.room, hold.start, hold.end);
        }
    }

    // Items by room, in list order.
    QHash<qint64, QList<int>> bookingsOfRoom;
    for (int i = 0; i < input.bookings.size(); ++i) {
        // Bookings without a room are not indexed and so get no box; they show up in the group
        // figures alone.
        if (input.bookings[i].room) {
            bookingsOfRoom[*input.bookings[i].room].append(i);
        }
    }
    QHash<qint64, QList<int>> blockersOfRoom;
    for (int i = 0; i < input.blockers.size(); ++i) {
        for (qint64 roomId : input.blockers[i].rooms) {
            blockersOfRoom[roomId].append(i);
        }
    }
    QHash<qint64, QList<int>> holdsOfRoom;
    for (int i = 0; i < input.holds.size(); ++i) {
        holdsOfRoom[input.holds[i].source.room].append(i);
    }
    QHash<QString, QString> otaLabels;
    for (const PyTupleStrStr& agency : input.otas) {
        // The first label of a code wins; a plain insert would let a later duplicate replace it.
        if (!otaLabels.contains(agency.key)) {
            otaLabels.insert(agency.key, agency.label);
        }
    }
    // A code without a label is shown as it is.
    const auto otaLabel = [&](const QString& code) { return otaLabels.value(code, code); };

    const LabelFitter fitter(input.labelFont);
    const double w = input.dayWidth;
    const auto addRoomRow = [&](const Room& room, bool indented) {
        GridRow row;
        row.kind = GridRow::Kind::room;
        row.roomTypeId = room.roomType.id;
        row.roomTypeName = room.roomType.name;
        row.room = room;
        row.indented = indented;
        // The row is appended only after its boxes are made, so the current size is its index.
        // Nothing else may be appended to rows_ in between, or the boxes would point to the wrong
        // row.
        const int rowIndex = static_cast<int>(layout.rows_.size());
        const double top = rowIndex * grid_metrics::rowHeight + grid_metrics::boxInset;
        const auto place = [&](GridBox box, const BoxPosition& position, double width) {
            box.row = rowIndex;
            // A stay that begins and ends within the same clock hour has width 0, which becomes -1
            // after the gap is taken off; it is drawn 1 wide instead, as a negative rectangle
            // could not be hit.
            box.rect = QRectF(position.left, top, width < 0 ? 1 : width, grid_metrics::boxHeight);
            prepareLabel(box, fitter);
            // The index has to be taken before the box is appended.
            row.boxes.push_back(static_cast<int>(layout.boxes_.size()));
            layout.boxes_.push_back(std::move(box));
        };
        // Holds come first, then blockers, then bookings. boxAt searches backwards, so where boxes
        // overlap this order lets the booking win.
        for (int index : holdsOfRoom.value(room.id)) {
            const OTABlock& hold = input.holds[index];
            const std::optional<BoxPosition> position = boxPosition(input.window, hold.start, hold.end, w);
            if (!position) {
                continue;
            }
            GridBox box;
            box.kind = GridBox::Kind::hold;
            box.id = hold.id;
            // source is an index into the input list that belongs to the box's kind, so it holds
            // only for the lists this layout was computed from.
            box.source = index;
            box.background = 0xFFFFFFFF;
            box.hatch = holdHatch;
            box.border = holdBorder;
            box.stripe = getOtaColor(hold.source.ota, 1.0).rgba();
            box.text = holdText;
            box.label = otaLabel(hold.source.ota);
            // One less than the full width leaves a gap when the next item starts in the hour this
            // one ends.
            place(std::move(box), *position, position->width - 1);
        }
        for (int index : blockersOfRoom.value(room.id)) {
            const BlockedRooms& blocker = input.blockers[index];
            const std::optional<BoxPosition> position =
                boxPosition(input.window, blocker.start, blocker.end, w);
            if (!position) {
                continue;
            }
            GridBox box;
            box.kind = GridBox::Kind::blocker;
            box.id = blocker.id;
            box.source = index;
            box.background = 0xFFFFFFFF;
            box.hatch = blockerHatch;
            box.border = blockerBorder;
            box.stripe = blockerStripe;
            box.text = blockerText;
            box.blockIcon = true;
            box.label = blocker.reason;
            // The tooltip keeps the whole reason, since place shortens the label.
            box.tooltip = blocker.reason;
            // A blocker over several rooms gets one box per room, all with this key; boxByKey
            // returns the topmost.
            box.key = QStringLiteral("calendar_blocker_") + QString::number(blocker.id);
            place(std::move(box), *position, position->width - 1);
        }
        for (int index : bookingsOfRoom.value(room.id)) {
            const RoomReservationRead& booking = input.bookings[index];
            const std::optional<BoxPosition> position =
                boxPosition(input.window, booking.start, booking.end, w);
            if (!position) {
                continue;
            }
            const BoxColors colors = reservationBoxColors(booking.checkin, booking.checkout,
                                                          booking.folio.colorCode, booking.statusRoom);
            GridBox box;
            box.kind = GridBox::Kind::booking;
            box.id = booking.id;
            box.source = index;
            box.background = colors.background;
            box.border = colors.border;
            box.stripe = colors.stripe;
            box.text = colors.text;
            box.label = booking.guest.party.toString();
            box.tooltip = box.label;
            if (!booking.folio.ota.isEmpty()) {
                box.cornerFlag = getOtaColor(booking.folio.ota, 1.0).rgba();
                box.tooltip += QStringLiteral(" · ") + otaLabel(booking.folio.ota);
            }
            box.key = QStringLiteral("calendar_reservation_") + QString::number(booking.id);
            double width = position->width - 1;
            // A stay running past the window's end loses its rounding on the right and reaches 2
            // beyond the edge, where others stop 1 short, so it appears to run on.
            if (booking.end > input.window.end) {
                box.roundRight = false;
                width = position->width + 2;
            } else if (booking.start < input.window.start) {
                box.roundLeft = false;
            }
            place(std::move(box), *position, width);
        }
        layout.rows_.push_back(std::move(row));
    };

    for (qint64 typeId : typeOrder) {
        const QList<int>& members = roomsOfType[typeId];
        if (members.size() == 1) {
            addRoomRow(input.rooms[members.first()], false);
            continue;
        }
        // The entry exists, because this point is reached by the same types that were numbered
        // above, those with more than one room.
        const int group = groupIndexOfType.value(typeId);
        GridRow row;
        row.kind = GridRow::Kind::group;
        row.roomTypeId = typeId;
        row.roomTypeName = typeNames.value(typeId);
        row.expanded = input.expandedTypeIds.contains(typeId);
        row.roomCount = static_cast<int>(members.size());
        row.key = QStringLiteral("room_type_group_") + QString::number(typeId);
        row.days.resize(static_cast<size_t>(days));
        for (int d = 0; d < days; ++d) {
            int occupiedCount = 0;
            int blockedCount = 0;
            // Counts a room that is both occupied and blocked once, so that it is not taken off
            // the free rooms twice.
            int eitherCount = 0;
            const size_t base = static_cast<size_t>(d) * roomCount;
            for (int member : members) {
                const size_t slot = static_cast<size_t>(roomSlot.value(input.rooms[member].id));
                const bool isOccupied = occupied[base + slot] != 0;
                const bool isBlocked = blocked[base + slot] != 0;
                occupiedCount += isOccupied;
                blockedCount += isBlocked;
                eitherCount += isOccupied || isBlocked;
            }
            const int waiting =
                unassigned[static_cast<size_t>(group) * static_cast<size_t>(days) + static_cast<size_t>(d)];
            GroupDayFigures& figures = row.days[static_cast<size_t>(d)];
            figures.booked = occupiedCount + waiting;
            figures.blocked = blockedCount;
            // Of 10 rooms, 6 occupied, 2 blocked with one of them also occupied, and 1 booking
            // waiting give booked 7, blocked 2, free 10 - 7 - 1 = 2 and shade 0.7. With more
            // waiting bookings than rooms left, free goes negative, while the shade is held at 1.
            figures.free = row.roomCount - eitherCount - waiting;
            figures.shade = std::clamp(static_cast<double>(figures.booked) / row.roomCount, 0.0, 1.0);
        }
        // Read before the row is moved away, after which its contents should not be relied on.
        const bool expanded = row.expanded;
        // The group row has to go in before its rooms, since addRoomRow derives each row's
        // position from the rows already there.
        layout.rows_.push_back(std::move(row));
        if (expanded) {
            for (int member : members) {
                addRoomRow(input.rooms[member], true);
            }
        }
    }
    return layout;
}

int ReservationGridLayout::rowAt(double y) const {
    // y is measured from the top of the first row. A point on the border of two rows belongs to
    // the lower one, and -1 means no row.
    if (y < 0) {
        return -1;
    }
    const int row = static_cast<int>(std::floor(y / grid_metrics::rowHeight));
    return row < static_cast<int>(rows_.size()) ? row : -1;
}

int ReservationGridLayout::dayAt(double x) const {
    // The width test also keeps the division below from dividing by zero. With days 40 wide, 79.9
    // is day 1 and 80 is day 2.
    if (x < 0 || dayWidth_ <= 0) {
        return -1;
    }
    const int day = static_cast<int>(std::floor(x / dayWidth_));
    return day < dayCount_ ? day : -1;
}

// Narrows the search to one row and then tests its boxes; the inset above a box belongs to the row
// but hits nothing. The pointer leads into this layout and must not outlive it.
const GridBox* ReservationGridLayout::boxAt(const QPointF& point) const {
    const int row = rowAt(point.y());
    if (row < 0) {
        return nullptr;
    }
    const std::vector<int>& boxes = rows_[static_cast<size_t>(row)].boxes;
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        const GridBox& box = boxes_[static_cast<size_t>(*it)];
        if (box.rect.contains(point)) {
            return &box;
        }
    }
    return nullptr;
}

const GridBox* ReservationGridLayout::boxByKey(const QString& key) const {
    // A linear search over all boxes. compute gives holds no key, so a key identifies a blocker or
    // a booking.
    for (const GridBox& box : boxes_) {
        if (box.key == key) {
            return &box;
        }
    }
    return nullptr;
}

int ReservationGridLayout::rowByKey(const QString& key) const {
    // Group rows are the ones compute gives a key, so a room row is not found this way.
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].key == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
