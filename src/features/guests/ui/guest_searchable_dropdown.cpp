/*
 * Lets a booking form pick a registered guest and shows the earlier stays of that pick. Typed text
 * goes to the guest service, and the answer is filtered and turned into dropdown items that carry
 * the whole Guest. A changed value clears the chips, loads the booking history and draws the chips
 * again; a generation counter drops answers that a later pick has overtaken. A guest added through
 * the pushed form comes back by way of the host form's "guest" value, not through the field
 * directly.
 */
#include "features/guests/ui/guest_searchable_dropdown.h"

#include "core/json_read.h"
#include "core/utilities.h"
#include "features/guests/guest_service.h"
#include "features/guests/ui/guest_form.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/arrowed_text.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/label.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/searchable_dropdown_field.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

Q_LOGGING_CATEGORY(lcGuestPicker, "dovrel.guests.picker")

DropdownItem itemOf(const Guest& guest) {
    // The whole Guest travels in the item, so value() can read the pick back without another
    // request.
    return DropdownItem{QString::number(guest.id), GuestSearchableDropdown::guestText(guest),
                        QVariant::fromValue(guest)};
}

QueryParams searchQuery(const QString& text, std::optional<qint64> includeGuestId) {
    QueryParams query{{QStringLiteral("q"), text},
                      {QStringLiteral("limit"), QString::number(GuestSearchableDropdown::searchLimit)}};
    // With text "lop" and guest 7 the query is q=lop, limit=10, include=7; without a guest to
    // include, the last pair is left out.
    if (includeGuestId) {
        query.append({QStringLiteral("include"), QString::number(*includeGuestId)});
    }
    return query;
}

QString shortLocalDate(const QString& text) {
    try {
        return shortDateFmt.format(json::parseDateTime(text, QStringLiteral("date")).toLocalTime().date());
    } catch (const JsonReadError&) {
        // A date that cannot be parsed is shown as it came, so one bad stay does not stop the
        // other chips from being drawn.
        return text;
    }
}

QList<DropdownItem> itemsOf(const QList<Guest>& guests) {
    QList<DropdownItem> items;
    for (const Guest& guest : guests) {
        items.append(itemOf(guest));
    }
    return items;
}

}  // namespace

QString GuestSearchableDropdown::guestText(const Guest& guest) {
    QString text = guest.party.toString();
    if (!guest.party.cityDistrictTown.trimmed().isEmpty()) {
        text += QStringLiteral(" / ") + guest.party.cityDistrictTown;
    }
    return text + QStringLiteral(" / ") + QString::number(guest.party.contactNumber);
}

QList<Guest> GuestSearchableDropdown::offeredGuests(const QList<Guest>& answer, const QString& search) {
    QList<Guest> offered;
    for (const Guest& guest : answer) {
        // Empty search text is part of any string, so it keeps the whole answer. The test covers
        // the included guest too: it is offered only when its text holds the search.
        if (guestText(guest).contains(search, Qt::CaseInsensitive)) {
            offered.append(guest);
        }
    }
    return offered;
}

GuestSearchableDropdown::GuestSearchableDropdown(FormState* formKey, std::optional<qint64> includeGuestId,
                                                 std::optional<Guest> initialGuest, QWidget* parent)
    : QWidget(parent),
      form_(formKey),
      includeGuestId_(includeGuestId),
      hasInitialGuest_(initialGuest.has_value()) {
    setObjectName(QStringLiteral("guest_searchable_dropdown"));
    SearchableDropdownField::Options options;
    options.label = QStringLiteral("Select previously added Guest");
    options.validator = Validators::required();
    options.asyncItems = [this](QString text) { return search(std::move(text)); };
    // Turns a bare Guest value, such as one set through the form, into the item to display; a
    // value that is no Guest has none.
    options.describe = [](const QVariant& value) -> std::optional<DropdownItem> {
        if (!value.canConvert<Guest>()) {
            return std::nullopt;
        }
        return itemOf(value.value<Guest>());
    };
    if (initialGuest) {
        options.initialItem = itemOf(*initialGuest);
    }
    field_ = new SearchableDropdownField(formKey, QStringLiteral("guest"), std::move(options));
    // The handler draws into chips_, which is created further down, so the field's value must not
    // change between here and that point.
    connect(field_, &SearchableDropdownField::valueChanged, this, [this] { _guestSelected(value()); });

    add_ = new QToolButton;
    add_->setObjectName(QStringLiteral("guest_add_button"));
    add_->setIcon(appIcon(AppIcon::add, themeColor(ColorRole::onSecondaryContainer), 22));
    add_->setToolTip(QStringLiteral("Add Guest"));
    add_->setFixedSize(40, 40);
    // The radius is half the fixed size of 40, which makes the button round. The border is there
    // in the background colour even without focus, so gaining focus changes only its colour and
    // not the layout.
    add_->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: 2px solid %1; border-radius: 20px; }"
                       "QToolButton:hover { background: %2; }"
                       "QToolButton:focus { border-color: %3; }")
            .arg(themeColorName(ColorRole::secondaryContainer),
                 themeColorName(ColorRole::surfaceContainerHighest),
                 cssColor(focusRingColor(themeColor(ColorRole::secondaryContainer)))));
    connect(add_, &QToolButton::clicked, this, [this] { openGuestForm(); });

    // The row has no parent yet; the field and the button become children of this widget when the
    // column takes the row in.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addWidget(field_, 1);
    row->addWidget(add_, 0, Qt::AlignBottom);
    chips_ = new QWidget;
    chips_->setObjectName(QStringLiteral("guest_past_stays"));
    auto* flow = new FlowLayout(chips_, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(row);
    column->addWidget(chips_);
    chips_->hide();
    updateEnabled();
}

void GuestSearchableDropdown::updateEnabled() {
    // Disabled only while a guest id is given but the guest itself is still to come: id 7 without
    // a guest disables the field, and setInitialGuest() enables it again. Without an id it is
    // enabled from the start.
    field_->setEnabled(!(includeGuestId_ && !hasInitialGuest_));
}

void GuestSearchableDropdown::setInitialGuest(const Guest& guest) {
    hasInitialGuest_ = true;
    updateEnabled();
    // A value that is already there wins over the guest that arrives late.
    if (!value()) {
        // The host's own guest: shown as the value without counting as a pick, so no stays load.
        const QSignalBlocker quiet(field_);
        field_->setCurrentItem(itemOf(guest));
    }
}

std::optional<Guest> GuestSearchableDropdown::value() const {
    const QVariant raw = field_->rawValue();
    return raw.canConvert<Guest>() ? std::optional<Guest>(raw.value<Guest>()) : std::nullopt;
}

QCoro::Task<QList<DropdownItem>> GuestSearchableDropdown::search(QString text) {
    qCDebug(lcGuestPicker) << "asyncItems called";
    // The query is built before the coroutine suspends, and afterwards only the page and its own
    // copy of the text are read, no member. A failed fetch is not caught here and reaches the
    // field's call.
    const GuestPage page = co_await GuestService::fetchGuests(searchQuery(text, includeGuestId_));
    co_return itemsOf(offeredGuests(page.items, text));
}

QCoro::Task<> GuestSearchableDropdown::openGuestForm() {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    // The widget can be destroyed while the guest form is open, so this guard is taken before the
    // wait and tested after it.
    QPointer<GuestSearchableDropdown> self(this);
    const Completer<QVariant> closed = navigator->push([] { return new GuestForm(); });
    const QVariant result = co_await closed;
    if (!self) {
        co_return;
    }
    // A form closed without handing back a Guest becomes nullopt, which patchGuestValue() ignores.
    patchGuestValue(result.canConvert<Guest>() ? std::optional<Guest>(result.value<Guest>()) : std::nullopt);
}

void GuestSearchableDropdown::patchGuestValue(const std::optional<Guest>& guest) {
    qCDebug(lcGuestPicker) << "Guest add page closed -" << (guest ? guest->id : 0);
    // form_ is a QPointer and turns null once the host form is gone.
    if (!guest || !form_) {
        return;
    }
    form_->setValue(QStringLiteral("guest"), QVariant::fromValue(*guest));
}

QCoro::Task<> GuestSearchableDropdown::_guestSelected(std::optional<Guest> guest) {
    // Raised for a cleared field as well, which also invalidates a load under way. If A is picked
    // (1) and then B (2), A's late answer finds 1 != 2 and is dropped.
    const quint64 generation = ++historyGeneration_;
    // The former guest's chips go before the load starts, so they do not stand under the new pick
    // while it runs.
    pastBookings_.clear();
    renderChips();
    if (!guest) {
        co_return;
    }
    QPointer<GuestSearchableDropdown> self(this);
    std::optional<QList<BookingHistoryRoomReservation>> history;
    try {
        history = co_await GuestService::bookingHistory(guest->id);
    } catch (...) {
        // Without the history the chips stay away; the pick itself stands.
    }
    // self comes first because historyGeneration_ is a member and must not be read once the widget
    // is gone.
    if (!self || !history || generation != historyGeneration_) {
        co_return;
    }
    // Catches a value that changed without this handler being called, for instance while the
    // field's signals were blocked.
    const std::optional<Guest> now = value();
    if (!now || now->id != guest->id) {
        co_return;
    }
    pastBookings_ = *history;
    renderChips();
}

void GuestSearchableDropdown::renderChips() {
    QLayout* flow = chips_->layout();
    // takeAt() hands over the layout item but leaves the widget alive, so both have to be deleted.
    while (QLayoutItem* item = flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QList<Room> rooms;
    if (const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this)) {
        rooms = session->rooms();
    }
    for (const BookingHistoryRoomReservation& stay : pastBookings_) {
        // Stays in place when the booking has no room, when its room is not in the session's list,
        // or when there is no session and the list is empty.
        QString roomName = QStringLiteral("Unassigned");
        for (const Room& room : rooms) {
            if (stay.room && room.id == *stay.room) {
                roomName = room.name;
                break;
            }
        }
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        QLabel* name = plainLabel(roomName);
        QFont bold = themeFont(TextRole::bodySmall);
        bold.setBold(true);
        name->setFont(bold);
        row->addWidget(name);
        row->addWidget(new ArrowedText(shortLocalDate(stay.start), shortLocalDate(stay.end),
                                       themeFont(TextRole::bodySmall)));
        auto* chip = new QWidget;
        chip->setObjectName(QStringLiteral("guest_past_stay_%1").arg(stay.id));
        auto* holder = new QHBoxLayout(chip);
        holder->setContentsMargins(0, 0, 0, 0);
        holder->addWidget(new Label({QColor::fromRgba(0xFFFFF9C4), content}));
        flow->addWidget(chip);
    }
    chips_->setVisible(!pastBookings_.isEmpty());
    // Sent on each redraw, so a pick whose history loads signals twice: once for the cleared list
    // and once for the filled one.
    Q_EMIT pastBookingsChanged();
}
