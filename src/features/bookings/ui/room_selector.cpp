/*
 * Lets the user choose how many rooms of each available type to book and, if wanted, which rooms
 * exactly. selection_ holds both the counts and the picked rooms, and the widgets are drawn from
 * it. Changes to a count go through selection_, then simpleValidation, then redraw, which updates
 * the rows, warning, rate grid and chips; picking a room refreshes the chips alone. The chips are
 * rebuilt only when the list of offered rooms changes. The choice can also be packed into plain
 * values and taken back after the page is rebuilt, checked again against the availability.
 */
#include "features/bookings/ui/room_selector.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "features/bookings/ui/room_type_rate_grid.h"
#include "session/ui/room_status_badge.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/page_carry_over.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// fromRgba reads the top byte as opacity, so the leading FF makes these colours fully opaque. The
// first two mark a row with and without chosen rooms, the third tints the tick on the active
// assignment button.
const QColor selectorChosenColor = QColor::fromRgba(0xFF1A3263);
const QColor selectorIdleColor = QColor::fromRgba(0xFF85C79A);
const QColor selectorDoneColor = QColor::fromRgba(0xFF2E7D32);

// The name and count of a room type row: a click adds one room of the type.
class RoomTypeTapArea : public QWidget {
public:
    explicit RoomTypeTapArea(std::function<void()> onTap) : onTap_(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Acts on release and only inside the area, so a press can be cancelled by moving the
        // pointer away, as with an ordinary button.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            onTap_();
        }
    }

private:
    std::function<void()> onTap_;
};

// A radius of 16 on a 32 by 32 button makes it a circle, so size and radius have to change
// together. The button has no parent until the caller puts it in a layout.
QToolButton* selectorRoundButton(const QString& text, const QString& name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setFixedSize(32, 32);
    button->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid #BDBDBD; border-radius: 16px;"
                                         " font-size: 16px; font-weight: bold; }"
                                         "QToolButton:focus { border: 2px solid %1; }")
                              .arg(themeColorName(ColorRole::primary)));
    return button;
}

}  // namespace

// Builds the widgets from top to bottom and draws the state once at the end, because redraw uses
// the rows, bubble host, rate grid, segments and chip layout without testing for them.
RoomSelector::RoomSelector(Inputs inputs, QWidget* parent) : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("room_selector"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    selection_ = SelectedRoomTypesAndRooms::preselected(inputs_.availability, inputs_.preselectedRoom,
                                                        inputs_.preselectedRoomTypeIds);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* rowsHost = new QWidget;
    rowsGrid_ = new QGridLayout(rowsHost);
    rowsGrid_->setContentsMargins(0, 0, 0, 0);
    rowsGrid_->setHorizontalSpacing(40);
    rowsGrid_->setVerticalSpacing(12);
    column->addWidget(rowsHost);
    buildRows();

    bubbleHost_ = new QWidget;
    auto* bubbleLayout = new QVBoxLayout(bubbleHost_);
    bubbleLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bubbleHost_);
    bubbleHost_->hide();

    heading_ =
        plainLabel(inputs_.invoiceByHour ? l10n.folioFixedRateFullStay() : l10n.folioRatesNightlyPrices());
    heading_->setObjectName(QStringLiteral("room_selector_heading"));
    heading_->setStyleSheet(QStringLiteral("font-weight: bold;"));
    column->addWidget(heading_);

    rateGrid_ = new RoomTypeRateGrid;
    column->addWidget(rateGrid_);

    auto* assignRow = new QHBoxLayout;
    assignRow->setSpacing(12);
    assignRow->addWidget(plainLabel(l10n.folioAssignRooms()));
    // Makes one half of the now/later switch. The focus style trades padding for border, 4 + 1 and
    // 3 + 2 both being 5 pixels, so the button keeps its size when it gains focus.
    auto makeSegment = [this](const QString& text, const QString& name, RoomAssignment value) {
        auto* segment = new QToolButton;
        segment->setObjectName(name);
        segment->setText(text);
        segment->setCheckable(true);
        segment->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        segment->setMinimumHeight(32);
        // The keyboard's ring, as on every other button: the border thickens in the ring's colour.
        segment->setStyleSheet(
            QStringLiteral("QToolButton { border: 1px solid #BDBDBD; padding: 4px 14px; }"
                           "QToolButton:checked { background: #E8F5E9; }"
                           "QToolButton:focus { border: 2px solid %1; padding: 3px 13px; }")
                .arg(focusRingColor(QColor(0xE8, 0xF5, 0xE9)).name()));
        // A click on a checkable button flips it by itself. setAssignment ends in redraw, which
        // sets both buttons from assignment_, so clicking the active one leaves it checked.
        connect(segment, &QToolButton::clicked, this, [this, value] { setAssignment(value); });
        return segment;
    };
    now_ = makeSegment(l10n.folioAssignNow(), QStringLiteral("room_assign_now"), RoomAssignment::now);
    later_ = makeSegment(l10n.folioAssignLater(), QStringLiteral("room_assign_later"), RoomAssignment::later);
    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    segments->addWidget(now_);
    segments->addWidget(later_);
    assignRow->addLayout(segments);
    assignRow->addStretch(1);
    column->addLayout(assignRow);

    chipsHost_ = new QWidget;
    chipsHost_->setObjectName(QStringLiteral("room_chips"));
    chipsLayout_ = new FlowLayout(chipsHost_, 8, 8);
    column->addWidget(chipsHost_);

    // No warning shows at this point even with nothing selected, because simpleValidation runs
    // when a count is changed and has not run yet.
    redraw();
    // Built again with its page (a change of language), the selector takes back the rooms that were chosen,
    // as far as its answer still offers them.
    keepOnRebuild(
        this, QStringLiteral("room_selector"), [this] { return carriedChoice(); },
        [this](const QVariant& choice) { takeCarriedChoice(choice); });
}

// Packs the choice into plain QVariant values that do not depend on this widget. Two rooms of type
// 3 with room 31 picked become types [[3, 2]], rooms [31] and later false.
QVariant RoomSelector::carriedChoice() const {
    QVariantList types;
    for (const SelectedRoomType& type : selection_.roomTypes) {
        // The inner list is wrapped in a QVariant because appending a QVariantList to another
        // would add its elements one by one and lose the pairs.
        types.append(QVariant(QVariantList{type.roomTypeId, type.count}));
    }
    QVariantList rooms;
    for (qint64 room : selection_.rooms) {
        rooms.append(room);
    }
    return QVariantMap{{QStringLiteral("types"), types},
                       {QStringLiteral("rooms"), rooms},
                       {QStringLiteral("later"), assignment_ == RoomAssignment::later}};
}

// Builds the new selection in a local value and checks it before it replaces selection_, since the
// availability may differ from the one the choice was made with.
void RoomSelector::takeCarriedChoice(const QVariant& carried) {
    const QVariantMap choice = carried.toMap();
    SelectedRoomTypesAndRooms taken;
    for (const QVariant& each : choice.value(QStringLiteral("types")).toList()) {
        const QVariantList pair = each.toList();
        const qint64 typeId = pair.value(0).toLongLong();
        const AvailabilityDataPerRoomType* entry = booking_form::entryOf(inputs_.availability, typeId);
        // The carried count is cut to what is still available: 3 carried with 2 left gives 2. A
        // type missing from the availability counts as 0 and is left out below.
        const qint64 count = entry ? std::min<qint64>(pair.value(1).toLongLong(), entry->available) : 0;
        if (count >= 1) {
            taken.roomTypes.append(SelectedRoomType{typeId, count});
        }
    }
    for (const QVariant& room : choice.value(QStringLiteral("rooms")).toList()) {
        taken.rooms.append(room.toLongLong());
    }
    // Has to follow the loop over the types, because which rooms may stay depends on the types
    // that were kept.
    taken.dropRoomsNotOffered(inputs_.availability);
    // Cut after the dropping, so that rooms no longer offered do not use up places. With 31, 32,
    // 33 carried, a total of 2 and 31 gone, this keeps 32 and 33; cutting first would leave 32
    // alone.
    taken.rooms = taken.rooms.mid(0, taken.totalCount());
    selection_ = taken;
    // A carried value without the "later" key reads as false and so means assigning now.
    assignment_ =
        choice.value(QStringLiteral("later")).toBool() ? RoomAssignment::later : RoomAssignment::now;
    redraw();
}

// Creates one row for each type with at least one room available, titled with the session's name
// for the type when it has one and with the name from the availability otherwise.
void RoomSelector::buildRows() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const auto& roomTypes = UserConfigInheritedWidget::of(this).roomTypes();
    for (const AvailabilityDataPerRoomType& entry : inputs_.availability) {
        if (entry.available < 1) {
            continue;
        }
        const qint64 typeId = entry.roomTypeId;
        QString name = entry.roomTypeName;
        for (const RoomType& type : roomTypes) {
            if (type.id == typeId) {
                name = type.name;
            }
        }
        TypeRow row;
        row.widget = new QWidget;
        auto* layout = new QHBoxLayout(row.widget);
        layout->setContentsMargins(0, 0, 0, 0);
        // Handlers capture the type id by value, since the loop's variables are gone by the time
        // of a click.
        auto* tap = new RoomTypeTapArea([this, typeId] { addOrIncrementRoomTypeCount(typeId); });
        tap->setObjectName(QStringLiteral("room_type_%1").arg(typeId));
        auto* texts = new QVBoxLayout(tap);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(2);
        row.name = plainLabel(name);
        row.name->setToolTip(plainToolTip(name));
        row.name->setMinimumWidth(40);
        // Ignoring the text's own width keeps a long name from widening the row and pushing the
        // buttons out; the tooltip carries the full name.
        row.name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row.available = plainLabel(l10n.folioCountAvailable(int(entry.available)));
        texts->addWidget(row.name);
        texts->addWidget(row.available);
        layout->addWidget(tap, 1);
        auto* minus =
            selectorRoundButton(QStringLiteral("−"), QStringLiteral("room_type_minus_%1").arg(typeId));
        auto* plus =
            selectorRoundButton(QStringLiteral("+"), QStringLiteral("room_type_plus_%1").arg(typeId));
        row.count = plainLabel(QStringLiteral("0"));
        row.count->setObjectName(QStringLiteral("room_type_count_%1").arg(typeId));
        row.count->setAlignment(Qt::AlignCenter);
        row.count->setMinimumWidth(28);
        connect(minus, &QToolButton::clicked, this, [this, typeId] {
            // The session's rooms are read at the click rather than when the row is built, so the
            // list is the current one.
            removeOrDecrementRoomTypeCount(typeId, UserConfigInheritedWidget::of(this).rooms());
        });
        connect(plus, &QToolButton::clicked, this, [this, typeId] { addOrIncrementRoomTypeCount(typeId); });
        layout->addWidget(minus);
        layout->addWidget(row.count);
        layout->addWidget(plus);
        // rows_ and rowTypeIds_ run in parallel: redraw takes the type of rows_[i] from
        // rowTypeIds_[i], so the two must grow together and in the same order.
        rows_.append(row);
        rowTypeIds_.append(typeId);
    }
    placeRows();
}

// Uses one column below a width of 700 and two from 700 up. Rows fill from left to right: with two
// columns, index 3 goes to 3 / 2 = 1 and 3 % 2 = 1, the second row's right cell.
void RoomSelector::placeRows() {
    const int columns = width() < 700 ? 1 : 2;
    // Runs on every resize, so it stops early unless the number of columns has really changed.
    if (columns == rowColumns_) {
        return;
    }
    rowColumns_ = columns;
    // All rows leave the grid before any is added back, otherwise a widget would be listed in its
    // old cell as well as the new one.
    for (const TypeRow& row : rows_) {
        rowsGrid_->removeWidget(row.widget);
    }
    for (int i = 0; i < rows_.size(); ++i) {
        rowsGrid_->addWidget(rows_[i].widget, i / columns, i % columns);
    }
    // Goes over both columns even when one is used, so that the second loses its stretch and takes
    // no share of the width.
    for (int c = 0; c < 2; ++c) {
        rowsGrid_->setColumnStretch(c, c < columns ? 1 : 0);
    }
}

void RoomSelector::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeRows();
}

// Validation comes before redraw because redraw shows whatever message validation has left.
void RoomSelector::addOrIncrementRoomTypeCount(qint64 roomTypeId) {
    selection_.addOrIncrement(roomTypeId, inputs_.availability);
    simpleValidation();
    redraw();
}

void RoomSelector::removeOrDecrementRoomTypeCount(qint64 roomTypeId, const QList<Room>& rooms) {
    // Without this return, pressing minus on a row at 0 would bring up the warning although
    // nothing had changed.
    if (selection_.countOf(roomTypeId) == 0) {
        return;
    }
    selection_.removeOrDecrement(roomTypeId, rooms);
    // A type that fell to 0 shows no chips: its remaining picks would be sent unseen.
    selection_.dropRoomsNotOffered(inputs_.availability);
    simpleValidation();
    redraw();
}

// Leaves the rows, warning and rate grid as they are; the chips need refreshing because one pick
// can use up the last free place and disable the others.
void RoomSelector::updateRoomSelection(qint64 roomId, bool add) {
    selection_.updateRoomSelection(roomId, add);
    updateChips();
}

// Switching to later hides the chips but leaves the picked rooms in selection_, so they are still
// marked when the user switches back.
void RoomSelector::setAssignment(RoomAssignment assignment) {
    assignment_ = assignment;
    redraw();
}

// Empties the message once any room is counted, and an empty message is what tells redraw to show
// no warning.
void RoomSelector::simpleValidation() {
    validationMessage_ =
        selection_.totalCount() == 0 ? AppLocalizations::of(this).folioSelectAtLeastOneRoom() : QString();
}

// Brings the widgets in line with the current state. It may be called at any time after
// construction and changes neither the selection nor the assignment.
void RoomSelector::redraw() {
    for (int i = 0; i < rows_.size(); ++i) {
        const qint64 count = selection_.countOf(rowTypeIds_[i]);
        const QString color = (count > 0 ? selectorChosenColor : selectorIdleColor).name();
        rows_[i].name->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(color));
        rows_[i].available->setStyleSheet(QStringLiteral("color: %1;").arg(color));
        rows_[i].count->setText(QString::number(count));
    }

    // The warning is made anew on each redraw. Deleting the old widget also takes it out of the
    // host's layout, and deleting a null pointer does nothing on the first run.
    delete bubble_;
    bubble_ = nullptr;
    if (!validationMessage_.isEmpty()) {
        QLabel* text = plainLabel(validationMessage_);
        text->setWordWrap(true);
        bubble_ = new MessageBubble({MessageType::warning, text});
        bubble_->setObjectName(QStringLiteral("room_selector_warning"));
        bubbleHost_->layout()->addWidget(bubble_);
    }
    bubbleHost_->setVisible(bubble_ != nullptr);

    const bool anyType = !selection_.roomTypes.isEmpty();
    rateGrid_->setVisible(anyType);
    // The inputs are passed even while the grid is hidden, so it does not keep the types of an
    // earlier selection.
    rateGrid_->setInputs({selection_, inputs_.stayStart, inputs_.stayEnd, inputs_.form, inputs_.ratePlan,
                          inputs_.invoiceByHour, inputs_.availability});

    const QIcon done = appIcon(AppIcon::check, selectorDoneColor, 16);
    now_->setChecked(assignment_ == RoomAssignment::now);
    later_->setChecked(assignment_ == RoomAssignment::later);
    now_->setIcon(assignment_ == RoomAssignment::now ? done : QIcon());
    later_->setIcon(assignment_ == RoomAssignment::later ? done : QIcon());

    // Lists the rooms of the chosen types in the order of selection_. Type 3 with rooms 31 and 32
    // followed by type 5 with room 51 gives 31, 32, 51.
    QList<qint64> order;
    for (const SelectedRoomType& type : selection_.roomTypes) {
        if (const AvailabilityDataPerRoomType* entry =
                booking_form::entryOf(inputs_.availability, type.roomTypeId)) {
            order += entry->availableRoomIdsIncludingUnassigned;
        }
    }
    // Raising a type from 1 to 2 gives the same list, so its chips survive along with the keyboard
    // focus; adding or removing a type changes the list and rebuilds them.
    if (order != chipOrder_) {
        chipOrder_ = order;
        rebuildChips();
    }
    chipsHost_->setVisible(assignment_ == RoomAssignment::now);
    // Needed after a rebuild too, as makeChip leaves the checked state, enabled state and icon
    // unset.
    updateChips();
}

void RoomSelector::rebuildChips() {
    // takeAt hands over the layout item but not its widget, so both are deleted here, the widget
    // first because it is reached through the item.
    while (QLayoutItem* item = chipsLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The pointers in chips_ refer to the chips just deleted, so the map is emptied before
    // makeChip fills it again.
    chips_.clear();
    for (qint64 roomId : chipOrder_) {
        chipsLayout_->addWidget(makeChip(roomId));
    }
}

// Builds the button for one room, with a status badge beside it in some cases, and records the
// button in chips_. A room the session does not know shows its id and gets no badge.
QWidget* RoomSelector::makeChip(qint64 roomId) {
    const auto& rooms = UserConfigInheritedWidget::of(this).rooms();
    const Room* room = nullptr;
    for (const Room& candidate : rooms) {
        if (candidate.id == roomId) {
            room = &candidate;
        }
    }
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* chip = new QToolButton;
    chip->setObjectName(QStringLiteral("room_chip_%1").arg(roomId));
    chip->setText(room ? room->name : QString::number(roomId));
    chip->setCheckable(true);
    chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    chip->setMinimumHeight(32);
    chip->setToolTip(plainToolTip(roomTooltip(roomId)));
    chip->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid #BDBDBD; border-radius: 8px;"
                       " padding: 4px 10px; }"
                       "QToolButton:checked { background: %1; border-color: %2; }"
                       "QToolButton:disabled { color: #9E9E9E; border-color: #E0E0E0; }"
                       "QToolButton:focus { border: 2px solid %2; }")
            .arg(themeColorName(ColorRole::secondaryContainer), themeColorName(ColorRole::primary)));
    // Whether to add or remove is decided from selection_, not from the button's own state, which
    // the click has already flipped; updateChips then sets the button to match.
    connect(chip, &QToolButton::clicked, this,
            [this, roomId] { updateRoomSelection(roomId, !selection_.rooms.contains(roomId)); });
    layout->addWidget(chip);
    // The badge shows the room's present status, so it is added only for a stay that starts today,
    // with both dates compared in local time.
    const bool startsToday =
        inputs_.stayStart.toLocalTime().date() == Clock::instance().now().toLocalTime().date();
    if (room && startsToday) {
        // Statuses 2 and 3, the two that roomTooltip also singles out, have their own badge codes;
        // any other status falls back to 10.
        const qint64 badge = room->status == 2 ? 20 : room->status == 3 ? 60 : 10;
        layout->addWidget(new RoomStatusBadge(badge, true));
    }
    chips_.insert(roomId, chip);
    return holder;
}

// Keeps the picks within the number of rooms chosen. With a total of 2 and one pick the remaining
// chips stay enabled; after the second pick they are disabled, while picked ones stay enabled so
// they can be released.
void RoomSelector::updateChips() {
    const bool room = selection_.rooms.size() < selection_.totalCount();
    for (auto it = chips_.cbegin(); it != chips_.cend(); ++it) {
        const bool picked = selection_.rooms.contains(it.key());
        it.value()->setChecked(picked);
        it.value()->setEnabled(picked || room);
        it.value()->setIcon(appIcon(picked ? AppIcon::check : AppIcon::add,
                                    themeColor(picked ? ColorRole::primary : ColorRole::onSurfaceVariant),
                                    14));
    }
}

// Returns null for a room without a chip. The pointer holds until the next rebuildChips, which
// deletes the buttons.
QToolButton* RoomSelector::roomChip(qint64 roomId) const {
    return chips_.value(roomId);
}

// Joins the status word and the room type's name with a dash. Any status other than 2 or 3 counts
// as ready, and a room the session does not know gives an empty text.
QString RoomSelector::roomTooltip(qint64 roomId) const {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    for (const Room& room : UserConfigInheritedWidget::of(this).rooms()) {
        if (room.id == roomId) {
            const QString word = room.status == 2   ? l10n.folioRoomStatusDirty()
                                 : room.status == 3 ? l10n.folioRoomStatusMaintenance()
                                                    : l10n.folioRoomStatusReady();
            return word + QStringLiteral(" - ") + room.roomType.name;
        }
    }
    return QString();
}
