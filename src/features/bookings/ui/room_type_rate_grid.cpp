/*
 * Lays out one price cell per chosen room type and night, with a fixed column of names beside a
 * scrolling area of dates and cells. Each call of setInputs stores the new inputs, builds the
 * names and the scrolled content afresh, and moves the surviving cells into the new content before
 * the old content is deleted. The map of cells by name prefix carries a cell from one call to the
 * next, so typed prices and lock states outlive a change of selection. makeCell runs for prefixes
 * not found in that map and chooses the starting price and lock from the form and the availability
 * answer.
 */
#include "features/bookings/ui/room_type_rate_grid.h"

#include "core/money.h"
#include "core/utilities.h"
#include "features/bookings/ui/unlockable_price_field.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/form_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/price_cells.h"

#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int rateNameWidth = 80;
constexpr int rateHeadingHeight = 40;

// Looks the name up in the configuration reached through the anchor widget. An id with no matching
// room type yields its number as text, so a row is not left without a label.
QString rateGridRoomTypeName(const QWidget* anchor, qint64 roomTypeId) {
    for (const RoomType& type : UserConfigInheritedWidget::of(anchor).roomTypes()) {
        if (type.id == roomTypeId) {
            return type.name;
        }
    }
    return QString::number(roomTypeId);
}

}  // namespace

RoomTypeRateGrid::RoomTypeRateGrid(QWidget* parent)
    : QWidget(parent), scroll_(new QScrollArea), names_host_(new QWidget) {
    setObjectName(QStringLiteral("room_type_rate_grid"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* hostLayout = new QVBoxLayout(names_host_);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    names_host_->setFixedWidth(rateNameWidth);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->addWidget(names_host_, 0, Qt::AlignTop);
    row->addWidget(scroll_, 1);
}

QList<QDate> RoomTypeRateGrid::nights() const {
    // Reads the stored inputs, so setInputs has to assign inputs_ before it asks for the nights.
    return booking_form::stayNights(inputs_.stayStart, inputs_.stayEnd, inputs_.invoiceByHour);
}

void RoomTypeRateGrid::setInputs(Inputs inputs) {
    inputs_ = std::move(inputs);
    const QList<QDate> stayNights = nights();

    // The fixed column of names.
    auto* names = new QWidget;
    auto* nameColumn = new QVBoxLayout(names);
    nameColumn->setContentsMargins(0, 0, 0, 0);
    nameColumn->setSpacing(0);
    auto* blank = new QWidget;
    blank->setFixedSize(rateNameWidth, rateHeadingHeight);
    blank->setAttribute(Qt::WA_StyledBackground);
    blank->setStyleSheet(QStringLiteral("background: %1;").arg(blankGridCellColor.name()));
    nameColumn->addWidget(blank);

    // The scrolling part: headings and cells.
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int column = 0; column < stayNights.size(); ++column) {
        const QDate night = stayNights[column];
        auto* heading = plainLabel(shortDateFmtWithDay.format(night));
        heading->setObjectName(QStringLiteral("rate_heading_%1").arg(column));
        heading->setFixedSize(UnLockablePriceField::kWidth, rateHeadingHeight);
        heading->setAlignment(Qt::AlignCenter);
        // The colour depends on the night, so it is worked out heading by heading.
        heading->setStyleSheet(
            QStringLiteral("font-weight: bold; color: %1;").arg(rateHeadingColor(night).name()));
        grid->addWidget(heading, 0, column);
    }

    QHash<QString, UnLockablePriceField*> kept;
    int rowIndex = 1;
    for (const SelectedRoomType& type : inputs_.selection.roomTypes) {
        const QString name = rateGridRoomTypeName(this, type.roomTypeId);
        QLabel* label = plainLabel(QString());
        // Has the same height as a price cell. With zero margins and spacing on both sides, this
        // is what keeps each name level with its row of prices across two separate layouts.
        label->setFixedSize(rateNameWidth, UnLockablePriceField::kHeight);
        // The 8 pixels leave room at the edges: a name wider than 72 pixels is cut with an
        // ellipsis, and the tooltip gives it in full.
        label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, rateNameWidth - 8));
        label->setToolTip(plainToolTip(name));
        nameColumn->addWidget(label);
        for (int column = 0; column < stayNights.size(); ++column) {
            const QString prefix =
                booking_form::pricePrefix(type.roomTypeId, inputs_.ratePlan.id, stayNights[column]);
            // take() removes the cell from cells_, so whatever is still in the map after the loops
            // belongs to no row or column any more. A cell found here is reused as it stands, with
            // its text and lock, and is not given the new quote.
            UnLockablePriceField* cell = cells_.take(prefix);
            if (!cell) {
                cell = makeCell(type.roomTypeId, stayNights[column], prefix);
            }
            kept.insert(prefix, cell);
            // Adding the cell to the grid also makes content its parent. A reused cell thereby
            // leaves the old content and is not destroyed with it.
            grid->addWidget(cell, rowIndex, column);
        }
        ++rowIndex;
    }
    // An empty column after the last night takes the spare width, so the fixed-size cells stay
    // together on the left. With 3 nights the cells fill columns 0 to 2 and column 3 stretches.
    grid->setColumnStretch(stayNights.size(), 1);
    nameColumn->addStretch(1);

    // Cells whose night or room type left the grid go with their fields.
    for (UnLockablePriceField* gone : std::as_const(cells_)) {
        delete gone;
    }
    cells_ = kept;
    // takeWidget() hands the old content back to this method, which deletes it after the swap. On
    // the first call it is null, and deleting null does nothing.
    QWidget* oldContent = scroll_->takeWidget();
    scroll_->setWidget(content);
    delete oldContent;
    delete names_;
    names_ = names;
    names_host_->layout()->addWidget(names_);
    // With 2 room types this is 40 + 2 * 48 = 136 pixels. The scroll area gets the height of its
    // horizontal bar on top, because there is no vertical bar to reach a last row hidden behind
    // it.
    const int height =
        rateHeadingHeight + UnLockablePriceField::kHeight * int(inputs_.selection.roomTypes.size());
    names_host_->setFixedHeight(height);
    scroll_->setFixedHeight(height + scroll_->horizontalScrollBar()->sizeHint().height());
}

UnLockablePriceField* RoomTypeRateGrid::makeCell(qint64 roomTypeId, const QDate& night,
                                                 const QString& prefix) {
    // An hourly stay has no nightly quote to return to: the cell starts at zero, unlocked, and
    // cannot be locked.
    if (inputs_.invoiceByHour) {
        return new UnLockablePriceField(inputs_.form, prefix, {night, Money(), true}, false);
    }
    std::optional<Money> quoted;
    if (const AvailabilityDataPerRoomType* entry = booking_form::entryOf(inputs_.availability, roomTypeId)) {
        quoted = booking_form::quotedPrice(*entry, night);
    }
    // A value the form already holds for this night beats the quote.
    std::optional<Money> current;
    const QString priceName = prefix + QStringLiteral("price");
    if (FormField* held = inputs_.form ? inputs_.form->field(priceName) : nullptr) {
        // An invalid value counts as no held price, and the quote is used instead.
        const QVariant value = held->value();
        if (value.isValid()) {
            current = value.value<Money>();
        }
    }
    if (!current) {
        qDebug().noquote() << priceName << "not found.";
        current = quoted;
    }
    // With a quote of 100, a held 120 opens the cell unlocked at 120, while a held 100 or no held
    // value opens it locked at 100. Without a quote the cell is unlocked, and it is empty if the
    // form holds nothing either.
    const bool differs = current && quoted && *current != *quoted;
    return new UnLockablePriceField(inputs_.form, prefix, {night, current, !quoted || differs}, true);
}
