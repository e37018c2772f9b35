/*
 * Computes the geometry and contents of the booking calendar: rooms become rows, grouped by room
 * type when a type has several rooms, and holds, blockers and bookings become coloured boxes on
 * them. compute builds everything from one input, first the per-day occupancy cells, then the rows
 * with their group figures and boxes. replaceBlockersAndHolds later refreshes just the rows those
 * items affect. Rows refer to their boxes by index into one shared list, so whatever changes that
 * list must keep the indexes in step. The remaining functions answer which row, day or box lies at
 * a point or has a key.
 */
#include "features/board/reservation_grid_layout.h"

#include "core/utilities.h"
#include "shared/models/booking_status.h"

#include <QFontMetricsF>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// One palette entry: a background and a text colour for each of three stages of a stay, in house,
// checked out and invoiced.
struct Shades {
    QRgb inHouseBackground;
    QRgb inHouseText;
    QRgb checkedOutBackground;
    QRgb checkedOutText;
    QRgb invoicedBackground;
    QRgb invoicedText;
};

// Indexed by bookingColorIndex without a range check, so that function has to return 0 to 4, and
// the order of the entries decides which colour code gets which shades.
constexpr std::array<Shades, 5> bookingFolioShades{{
    {0xFF22304A, 0xFFFFFFFF, 0xFF5B6679, 0xFFFFFFFF, 0xFFE4E6E9, 0xFF6E747E},
    {0xFFB23A63, 0xFFFFFFFF, 0xFFD593A9, 0xFF501A2D, 0xFFECCED8, 0xFF501A2D},
    {0xFF6A46C8, 0xFFFFFFFF, 0xFFAD99E1, 0xFF30205A, 0xFFDAD1F1, 0xFF30205A},
    {0xFF1E3A8A, 0xFFFFFFFF, 0xFF8393BF, 0xFF0E1A3E, 0xFFC7CEE2, 0xFF0E1A3E},
    {0xFFE0A23C, 0xFF4E3915, 0xFFEECC94, 0xFF65491B, 0xFFF7E8CE, 0xFF65491B},
}};

// QRgb values read as alpha, red, green, blue. The hatches are mostly transparent, here 0x21 = 33
// of 255 or about 13 %, so the white box background shows through them.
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
    const QDate first = start.toLocalTime().date();
    const QDate last = end.toLocalTime().date();
    int from = static_cast<int>(windowFirst.daysTo(first));
    // The departure date is not covered unless the stay begins and ends on the same date. With a
    // window from 1 May, a stay from 3 to 5 May gives [2, 4), which is 3 and 4 May. A stay outside
    // the window yields an end at or below its start, so the callers' loops do nothing.
    int to = first == last ? from + 1 : static_cast<int>(windowFirst.daysTo(last));
    return {std::max(from, 0), std::min(to, dayCount)};
}

// Fits labels to their boxes from cached character advances: thousands of labels are fitted per load, and
// shaping each one would cost more than the rest of the layout.
class LabelFitter {
public:
    explicit LabelFitter(const QFont& font)
        : metrics_(font), ellipsis_(metrics_.horizontalAdvance(QChar(0x2026))) {}

    // Returns the text unchanged when it fits, otherwise a shortened text with an ellipsis, and
    // nothing for a box without room. The loop stops at the first character that no longer fits,
    // so long texts are not measured to their end.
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
                return cut(text, room);
            }
        }
        return text;
    }

private:
    QString cut(const QString& text, double room) const {
        // Counting starts with the ellipsis, so its width is already reserved. With 30 pixels of
        // room, an ellipsis of 10 and characters of 7, two are kept (24), as a third would need
        // 31. If not even one fits beside the ellipsis, the label is left empty.
        double used = ellipsis_;
        qsizetype keep = 0;
        while (keep < text.size() && used + advance(text.at(keep)) <= room) {
            used += advance(text.at(keep));
            ++keep;
        }
        return keep == 0 ? QString() : text.left(keep) + QChar(0x2026);
    }

    // Measures a character on first use and remembers it; a negative entry means not measured yet.
    // Surrogates and characters from 0x3000 on are measured each time, which keeps the table at
    // 12,288 entries.
    double advance(QChar c) const {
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
    // Must stay declared before ellipsis_, whose initializer measures with it.
    QFontMetricsF metrics_;
    double ellipsis_;
    mutable std::vector<double> widths_ = std::vector<double>(cachedRange, -1.0);
};

// Replaces the box's label with the part that fits, so the rectangle needs its final width first.
// A blocker 100 pixels wide has a stripe and an icon: its inset is 10 + 17 = 27, and with 6 pixels
// of padding on the right 67 remain for the text.
void prepareLabel(GridBox& box, const LabelFitter& fitter) {
    double inset = box.stripe ? stripeLabelPadding : labelPadding;
    if (box.blockIcon) {
        inset += blockIconSpace;
    }
    box.label = fitter.fit(box.label, box.rect.width() - inset - labelPadding);
    // Without this, Qt would guess the format, and a guest name or reason that looks like markup
    // would be drawn as rich text.
    box.prepared.setTextFormat(Qt::PlainText);
    box.prepared.setPerformanceHint(QStaticText::AggressiveCaching);
    box.prepared.setText(box.label);
}

}  // namespace

// The most advanced stage wins: invoiced is tested before checked out, and that before checked in,
// because a stay that has left still has its check-in time.
BoxColors reservationBoxColors(const std::optional<QDateTime>& checkin,
                               const std::optional<QDateTime>& checkout, int colorCode, int statusRoom) {
    const int slot = bookingColorIndex(colorCode);
    const Shades& shades = bookingFolioShades[static_cast<size_t>(slot)];
    if (statusRoom == BookingStatus::invoiced) {
        return {shades.invoicedBackground, std::nullopt, std::nullopt, shades.invoicedText};
    }
    if (checkout) {
        return {shades.checkedOutBackground, std::nullopt, std::nullopt, shades.checkedOutText};
    }
    if (checkin) {
        return {shades.inHouseBackground, std::nullopt, std::nullopt, shades.inHouseText};
    }
    // Bookings not yet checked in share one blue background, so their folio colour shows only as a
    // stripe. Slot 0 gets no stripe.
    std::optional<QRgb> stripe;
    if (slot != 0) {
        stripe = bookingFolioColor(colorCode).rgba();
    }
    return {0xFF2563EB, 0xFF1D4FC4, stripe, 0xFFFFFFFF};
}

// Gives a position in day columns, counted from the window's first local date. Only the full hour
// counts: in a window from 1 May, 3 May 14:30 lies at 2 + 14/24, about 2.58. Using calendar days
// keeps the columns equally wide across daylight-saving changes.
double columnOffset(const QDateTime& windowStart, const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    return calendarDaysBetween(windowStart.toLocalTime().date(), local.date()) + local.time().hour() / 24.0;
}

std::optional<BoxPosition> boxPosition(const BookingRange& window, const QDateTime& start,
                                       const QDateTime& end, double dayWidth) {
    // A stay that only touches the window's edge would leave a sliver of a box: it gets none.
    if (start >= window.end || end <= window.start) {
        return std::nullopt;
    }
    // The stay is clipped to the window before it is measured, so a box begins no further left
    // than the window does. With days 48 pixels wide, a stay from noon on the first day to noon on
    // the third gives left 24 and width 96.
    const QDateTime s = start < window.start ? window.start : start;
    const QDateTime e = end > window.end ? window.end : end;
    const double left = columnOffset(window.start, s) * dayWidth;
    const double width = (columnOffset(window.start, e) - columnOffset(window.start, s)) * dayWidth;
    return BoxPosition{left, width};
}

// Makes the boxes of a row's holds, blockers and bookings, their labels fitted.
class ReservationGridLayout::BoxMaker {
public:
    // Keeps a reference to the input, which must outlive the maker. One maker serves a whole pass,
    // so its boxes share the table of character widths.
    explicit BoxMaker(const ReservationGridInput& input) : input_(input), fitter_(input.labelFont) {
        for (const PyTupleStrStr& agency : input.otas) {
            // If a code is listed twice, its first label is the one used.
            if (!otaLabels_.contains(agency.key)) {
                otaLabels_.insert(agency.key, agency.label);
            }
        }
    }

    std::optional<GridBox> hold(int index) const {
        const OTABlock& hold = input_.holds[index];
        const std::optional<BoxPosition> position =
            boxPosition(input_.window, hold.start, hold.end, input_.dayWidth);
        if (!position) {
            return std::nullopt;
        }
        GridBox box;
        box.kind = GridBox::Kind::hold;
        box.id = hold.id;
        box.source = index;
        // One pixel less than the stay's width leaves a gap before a box that begins where this
        // one ends.
        box.rect = span(*position, position->width - 1);
        box.background = 0xFFFFFFFF;
        box.hatch = holdHatch;
        box.border = holdBorder;
        box.stripe = getOtaColor(hold.source.ota, 1.0).rgba();
        box.text = holdText;
        box.label = otaLabel(hold.source.ota);
        return box;
    }

    std::optional<GridBox> blocker(int index) const {
        const BlockedRooms& blocker = input_.blockers[index];
        const std::optional<BoxPosition> position =
            boxPosition(input_.window, blocker.start, blocker.end, input_.dayWidth);
        if (!position) {
            return std::nullopt;
        }
        GridBox box;
        box.kind = GridBox::Kind::blocker;
        box.id = blocker.id;
        box.source = index;
        box.rect = span(*position, position->width - 1);
        box.background = 0xFFFFFFFF;
        box.hatch = blockerHatch;
        box.border = blockerBorder;
        box.stripe = blockerStripe;
        box.text = blockerText;
        box.blockIcon = true;
        box.label = blocker.reason;
        // The tooltip keeps the full reason, since place may shorten the label.
        box.tooltip = blocker.reason;
        box.key = QStringLiteral("calendar_blocker_") + QString::number(blocker.id);
        return box;
    }

    std::optional<GridBox> booking(int index) const {
        const RoomReservationRead& booking = input_.bookings[index];
        const std::optional<BoxPosition> position =
            boxPosition(input_.window, booking.start, booking.end, input_.dayWidth);
        if (!position) {
            return std::nullopt;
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
        // A stay that goes on after the window gets a square right edge and reaches 2 pixels
        // beyond its clipped end instead of stopping 1 pixel short, which shows that it continues.
        if (booking.end > input_.window.end) {
            box.roundRight = false;
            width = position->width + 2;
        } else if (booking.start < input_.window.start) {
            box.roundLeft = false;
        }
        box.rect = span(*position, width);
        return box;
    }

    // Puts the box on its row and fits its label to it.
    void place(GridBox& box, int rowIndex) const {
        box.row = rowIndex;
        // The rectangle was made at height 0, and translate adds to its position, so each box may
        // be placed only once.
        box.rect.translate(0, rowIndex * grid_metrics::rowHeight + grid_metrics::boxInset);
        prepareLabel(box, fitter_);
    }

private:
    // A stay that begins and ends within the same hour has width 0, which the callers' gap turns
    // into -1; it is drawn 1 pixel wide instead of getting a negative width.
    static QRectF span(const BoxPosition& position, double width) {
        return QRectF(position.left, 0, width < 0 ? 1 : width, grid_metrics::boxHeight);
    }

    QString otaLabel(const QString& code) const { return otaLabels_.value(code, code); }

    const ReservationGridInput& input_;
    LabelFitter fitter_;
    QHash<QString, QString> otaLabels_;
};

// The order of the stages matters: room slots come first because the occupancy cells are addressed
// by them, and the cells must be filled before the group rows sum them up.
ReservationGridLayout ReservationGridLayout::compute(const ReservationGridInput& input) {
    ReservationGridLayout layout;
    layout.window_ = input.window;
    layout.firstDay_ = input.window.start.toLocalTime().date();
    layout.dayCount_ = std::max(0, input.window.days());
    layout.dayWidth_ = input.dayWidth;
    const int days = layout.dayCount_;

    // Rooms by type, types in the order they first appear.
    QList<qint64> typeOrder;
    QHash<qint64, QList<int>> roomsOfType;  // indices into input.rooms
    QHash<qint64, QString> typeNames;
    for (int i = 0; i < input.rooms.size(); ++i) {
        const Room& room = input.rooms[i];
        // Deleted rooms get neither a slot nor a row, so bookings and blockers that still refer to
        // them are skipped later on.
        if (room.deleted) {
            continue;
        }
        const qint64 typeId = room.roomType.id;
        if (!roomsOfType.contains(typeId)) {
            typeOrder.append(typeId);
            typeNames.insert(typeId, room.roomType.name);
        }
        roomsOfType[typeId].append(i);
        layout.roomSlots_.insert(room.id, static_cast<int>(layout.slotCount_));
        ++layout.slotCount_;
    }
    for (qint64 typeId : typeOrder) {
        const QList<int>& members = roomsOfType[typeId];
        // A type with a single room is shown as a plain room row, so only types with two or more
        // rooms get a group index and a list of slots.
        if (members.size() > 1) {
            layout.groupIndexes_.insert(typeId, static_cast<int>(layout.groupIndexes_.size()));
            std::vector<int>& slots = layout.groupSlots_[typeId];
            for (int member : members) {
                slots.push_back(layout.roomSlots_.value(input.rooms[member].id));
            }
        }
    }

    // Per-day occupancy by room slot, and unassigned bookings per type and day.
    if (!layout.groupIndexes_.isEmpty() && days > 0) {
        // Room cells are stored day by day, at day * slotCount_ + slot: with 10 rooms, slot 3 on
        // day 2 is cell 23. Unassigned counts are stored group by group, at group * days + day.
        // Without groups or days the vectors stay empty, which markBlocked and fillGroupFigures
        // test for.
        const size_t cells = layout.slotCount_ * static_cast<size_t>(days);
        layout.occupied_.assign(cells, 0);
        layout.blocked_.assign(cells, 0);
        layout.unassigned_.assign(
            static_cast<size_t>(layout.groupIndexes_.size()) * static_cast<size_t>(days), 0);
        for (const RoomReservationRead& booking : input.bookings) {
            if (booking.room) {
                layout.markRoom(layout.occupied_, *booking.room, booking.start, booking.end);
                continue;
            }
            const auto group = layout.groupIndexes_.constFind(booking.roomType);
            // A booking of a type without a group row has no figure to count in.
            if (group == layout.groupIndexes_.constEnd()) {
                continue;
            }
            const auto [from, to] = coveredDays(layout.firstDay_, days, booking.start, booking.end);
            for (int d = from; d < to; ++d) {
                ++layout.unassigned_[static_cast<size_t>(*group) * static_cast<size_t>(days) +
                                     static_cast<size_t>(d)];
            }
        }
        layout.markBlocked(input);
    }

    // Items by room, in list order.
    QHash<qint64, QList<int>> bookingsOfRoom;
    // Sorting the items by room once saves every row a search through the full lists. Indexes are
    // appended in list order, so of two overlapping bookings the later one in the list is drawn on
    // top.
    for (int i = 0; i < input.bookings.size(); ++i) {
        if (input.bookings[i].room) {
            bookingsOfRoom[*input.bookings[i].room].append(i);
        }
    }
    QHash<qint64, QList<int>> blockersOfRoom;
    for (int i = 0; i < input.blockers.size(); ++i) {
        // A blocker may name several rooms and then gets a box in each of them, all with the same
        // id and key.
        for (qint64 roomId : input.blockers[i].rooms) {
            blockersOfRoom[roomId].append(i);
        }
    }
    QHash<qint64, QList<int>> holdsOfRoom;
    for (int i = 0; i < input.holds.size(); ++i) {
        holdsOfRoom[input.holds[i].source.room].append(i);
    }

    const BoxMaker maker(input);
    const auto addRoomRow = [&](const Room& room, bool indented) {
        GridRow row;
        row.kind = GridRow::Kind::room;
        row.roomTypeId = room.roomType.id;
        row.roomTypeName = room.roomType.name;
        row.room = room;
        row.indented = indented;
        // The index the row will have once it is appended; its boxes need it for their vertical
        // position before that happens.
        const int rowIndex = static_cast<int>(layout.rows_.size());
        layout.addItemBoxes(row, rowIndex, maker, holdsOfRoom.value(room.id), blockersOfRoom.value(room.id),
                            bookingsOfRoom.value(room.id));
        layout.rows_.push_back(std::move(row));
    };

    for (qint64 typeId : typeOrder) {
        const QList<int>& members = roomsOfType[typeId];
        if (members.size() == 1) {
            addRoomRow(input.rooms[members.first()], false);
            continue;
        }
        GridRow row;
        row.kind = GridRow::Kind::group;
        row.roomTypeId = typeId;
        row.roomTypeName = typeNames.value(typeId);
        row.expanded = input.expandedTypeIds.contains(typeId);
        row.roomCount = static_cast<int>(members.size());
        row.key = QStringLiteral("room_type_group_") + QString::number(typeId);
        // Reads the type and room count of the row, so both must be set before this call.
        layout.fillGroupFigures(row);
        // Read before the row is moved into the list. A collapsed group adds no room rows, so its
        // rooms have no boxes at all.
        const bool expanded = row.expanded;
        layout.rows_.push_back(std::move(row));
        if (expanded) {
            for (int member : members) {
                addRoomRow(input.rooms[member], true);
            }
        }
    }
    return layout;
}

// Expects the window, rooms, bookings and expanded groups that compute was given; only the
// blockers and holds may differ. Every room that had or has such an item is rebuilt, so no
// remaining box points with its source index into the old lists.
void ReservationGridLayout::replaceBlockersAndHolds(const ReservationGridInput& input,
                                                    const QList<BlockedRooms>& oldBlockers,
                                                    const QList<OTABlock>& oldHolds) {
    // The rooms a blocker or hold lay on before or lies on now: their rows and their groups' figures.
    QSet<qint64> touched;
    for (const QList<BlockedRooms>* blockers : {&oldBlockers, &input.blockers}) {
        for (const BlockedRooms& blocker : *blockers) {
            for (qint64 roomId : blocker.rooms) {
                touched.insert(roomId);
            }
        }
    }
    for (const QList<OTABlock>* holds : {&oldHolds, &input.holds}) {
        for (const OTABlock& hold : *holds) {
            touched.insert(hold.source.room);
        }
    }
    if (touched.isEmpty()) {
        return;
    }
    QSet<qint64> touchedTypes;
    for (const Room& room : input.rooms) {
        if (!room.deleted && touched.contains(room.id)) {
            touchedTypes.insert(room.roomType.id);
        }
    }
    // Has to run before the loop below, where fillGroupFigures reads the new cells.
    markBlocked(input);

    QHash<qint64, QList<int>> blockersOfRoom;
    for (int i = 0; i < input.blockers.size(); ++i) {
        for (qint64 roomId : input.blockers[i].rooms) {
            if (touched.contains(roomId)) {
                blockersOfRoom[roomId].append(i);
            }
        }
    }
    QHash<qint64, QList<int>> holdsOfRoom;
    for (int i = 0; i < input.holds.size(); ++i) {
        holdsOfRoom[input.holds[i].source.room].append(i);
    }
    const BoxMaker maker(input);
    bool boxesChanged = false;
    for (size_t r = 0; r < rows_.size(); ++r) {
        GridRow& row = rows_[r];
        if (row.kind == GridRow::Kind::group) {
            if (touchedTypes.contains(row.roomTypeId)) {
                fillGroupFigures(row);
            }
            continue;
        }
        if (!touched.contains(row.room->id)) {
            continue;
        }
        // The booking boxes stay as they are, drawn over the new holds and blockers.
        std::vector<int> bookings;
        for (int index : row.boxes) {
            if (boxes_[static_cast<size_t>(index)].kind == GridBox::Kind::booking) {
                bookings.push_back(index);
            }
        }
        // The replaced boxes stay in the shared list without a row until compactBoxes drops them.
        // The booking boxes go back in last, after the new boxes were added, to remain on top.
        row.boxes.clear();
        addItemBoxes(row, static_cast<int>(r), maker, holdsOfRoom.value(row.room->id),
                     blockersOfRoom.value(row.room->id), {});
        row.boxes.insert(row.boxes.end(), bookings.begin(), bookings.end());
        boxesChanged = true;
    }
    if (boxesChanged) {
        compactBoxes();
    }
}

// Sets a flag, not a count, so two overlapping stays in one room occupy it once. Rooms without a
// slot are ignored.
void ReservationGridLayout::markRoom(std::vector<char>& cells, qint64 roomId, const QDateTime& start,
                                     const QDateTime& end) const {
    const auto slot = roomSlots_.constFind(roomId);
    if (slot == roomSlots_.constEnd()) {
        return;
    }
    const auto [from, to] = coveredDays(firstDay_, dayCount_, start, end);
    for (int d = from; d < to; ++d) {
        cells[static_cast<size_t>(d) * slotCount_ + static_cast<size_t>(*slot)] = 1;
    }
}

void ReservationGridLayout::markBlocked(const ReservationGridInput& input) {
    if (blocked_.empty()) {
        return;
    }
    // A flag does not tell which item set it, so old blockers cannot be taken out one by one; all
    // cells are cleared and marked again from the current lists.
    std::fill(blocked_.begin(), blocked_.end(), 0);
    for (const BlockedRooms& blocker : input.blockers) {
        for (qint64 roomId : blocker.rooms) {
            markRoom(blocked_, roomId, blocker.start, blocker.end);
        }
    }
    for (const OTABlock& hold : input.holds) {
        markRoom(blocked_, hold.source.room, hold.start, hold.end);
    }
}

void ReservationGridLayout::fillGroupFigures(GridRow& row) const {
    const size_t days = static_cast<size_t>(dayCount_);
    // The days are reset first, so a row without slots or occupancy data still has one entry of
    // default figures per day.
    row.days.assign(days, GroupDayFigures{});
    const auto slots = groupSlots_.constFind(row.roomTypeId);
    if (slots == groupSlots_.constEnd() || unassigned_.empty()) {
        return;
    }
    const size_t group = static_cast<size_t>(groupIndexes_.value(row.roomTypeId));
    for (size_t d = 0; d < days; ++d) {
        int occupiedCount = 0;
        int blockedCount = 0;
        int eitherCount = 0;
        const size_t base = d * slotCount_;
        for (int slot : *slots) {
            const bool isOccupied = occupied_[base + static_cast<size_t>(slot)] != 0;
            const bool isBlocked = blocked_[base + static_cast<size_t>(slot)] != 0;
            occupiedCount += isOccupied;
            blockedCount += isBlocked;
            // A room that is both occupied and blocked counts once here, otherwise it would be
            // taken off the free rooms twice.
            eitherCount += isOccupied || isBlocked;
        }
        const int waiting = unassigned_[group * days + d];
        GroupDayFigures& figures = row.days[d];
        // With 5 rooms, A and B occupied, B and C blocked and 1 booking still without a room,
        // booked is 3, blocked 2, free 5 - 3 - 1 = 1 and the shade 3 / 5 = 0.6. More bookings than
        // rooms make free negative, while the shade stops at 1.
        figures.booked = occupiedCount + waiting;
        figures.blocked = blockedCount;
        figures.free = row.roomCount - eitherCount - waiting;
        figures.shade = std::clamp(static_cast<double>(figures.booked) / row.roomCount, 0.0, 1.0);
    }
}

void ReservationGridLayout::addItemBoxes(GridRow& row, int rowIndex, const BoxMaker& maker,
                                         const QList<int>& holds, const QList<int>& blockers,
                                         const QList<int>& bookings) {
    // Drawing order: holds, then blockers, then bookings on top.
    const auto add = [&](std::optional<GridBox> box) {
        if (!box) {
            return;
        }
        maker.place(*box, rowIndex);
        // The box's index is the list's size before it is appended. Rows hold indexes because
        // growing the list may move the boxes in memory.
        row.boxes.push_back(static_cast<int>(boxes_.size()));
        boxes_.push_back(std::move(*box));
    };
    for (int index : holds) {
        add(maker.hold(index));
    }
    for (int index : blockers) {
        add(maker.blocker(index));
    }
    for (int index : bookings) {
        add(maker.booking(index));
    }
}

// Rebuilds the shared list in row order from the boxes the rows still use and renumbers the rows'
// indexes to match. Each box is moved out, so no two rows may share an index. Pointers obtained
// from boxAt or boxByKey are invalid afterwards.
void ReservationGridLayout::compactBoxes() {
    std::vector<GridBox> ordered;
    ordered.reserve(boxes_.size());
    for (GridRow& row : rows_) {
        for (int& index : row.boxes) {
            ordered.push_back(std::move(boxes_[static_cast<size_t>(index)]));
            index = static_cast<int>(ordered.size() - 1);
        }
    }
    boxes_ = std::move(ordered);
}

int ReservationGridLayout::rowAt(double y) const {
    if (y < 0) {
        return -1;
    }
    const int row = static_cast<int>(std::floor(y / grid_metrics::rowHeight));
    return row < static_cast<int>(rows_.size()) ? row : -1;
}

// Returns -1 left of the grid, beyond the last day or when the days have no width. With days 48
// pixels wide, x = 100 lies in day 2.
int ReservationGridLayout::dayAt(double x) const {
    if (x < 0 || dayWidth_ <= 0) {
        return -1;
    }
    const int day = static_cast<int>(std::floor(x / dayWidth_));
    return day < dayCount_ ? day : -1;
}

const GridBox* ReservationGridLayout::boxAt(const QPointF& point) const {
    const int row = rowAt(point.y());
    if (row < 0) {
        return nullptr;
    }
    const std::vector<int>& boxes = rows_[static_cast<size_t>(row)].boxes;
    // Searches backwards because later boxes are drawn on top, so the one found is the one the
    // user sees at that point.
    for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
        const GridBox& box = boxes_[static_cast<size_t>(*it)];
        if (box.rect.contains(point)) {
            return &box;
        }
    }
    return nullptr;
}

// Carries over the text Qt has already laid out when a new layout replaces an old one, which saves
// doing it again for unchanged labels. The labels compared are the shortened ones, so a box whose
// new width cuts its text differently keeps its own.
void ReservationGridLayout::adoptPreparedLabels(const ReservationGridLayout& previous) {
    QHash<qint64, const GridBox*> before;
    before.reserve(static_cast<qsizetype>(previous.boxes_.size()));
    // Holds, blockers and bookings may have equal ids; multiplying by 3 keeps them apart as long
    // as the kinds are numbered 0 to 2.
    const auto identity = [](const GridBox& box) { return box.id * 3 + static_cast<qint64>(box.kind); };
    for (const GridBox& box : previous.boxes_) {
        before.insert(identity(box), &box);
    }
    for (GridBox& box : boxes_) {
        const GridBox* old = before.value(identity(box));
        if (old && old->label == box.label) {
            box.prepared = old->prepared;
        }
    }
}

// Returns the first match, which for a blocker on several rooms is the box that comes first in the
// list. Holds are given no key, so they cannot be looked up this way.
const GridBox* ReservationGridLayout::boxByKey(const QString& key) const {
    for (const GridBox& box : boxes_) {
        if (box.key == key) {
            return &box;
        }
    }
    return nullptr;
}

// Only group rows are given a key here, so this finds a type's heading row, not a single room.
int ReservationGridLayout::rowByKey(const QString& key) const {
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].key == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}
