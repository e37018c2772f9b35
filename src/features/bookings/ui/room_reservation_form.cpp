/*
 * Loads, edits and saves an existing room booking through a FormState whose field names tie
 * buildFields to save. The constructor fills the fields from the booking and then starts two
 * independent requests, one for the free rooms and one for the guest record. start_ and end_ hold
 * the stay: the date fields write them through setStay, which looks the rooms up again, and save
 * reads them rather than the date fields. The coroutines can outlast the form, so after a wait
 * they check a QPointer before touching members. Submitting runs from _submitForm through
 * FormState::submit to save, and the folio that save pops is what open hands to its caller.
 */
#include "features/bookings/ui/room_reservation_form.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/json_read.h"
#include "core/utilities.h"
#include "features/folios/folio_screen_rules.h"
#include "features/folios/folio_service.h"
#include "features/guests/guest_service.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/services/room_services.h"
#include "shared/ui/booking_form_fields.h"
#include "shared/ui/form_date_range_field.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_hidden_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_switch_field.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Holds the one factory shared by all forms, created on first use. It is returned by reference
// because setGuestFieldFactory assigns straight into it.
RoomReservationForm::GuestFieldFactory& bookingFormGuestField() {
    static RoomReservationForm::GuestFieldFactory factory;
    return factory;
}

// Same pattern as the guest factory: one shared slot, empty until setSavedPrompt fills it, so
// callers test it before calling.
RoomReservationForm::SavedPrompt& bookingFormSavedPrompt() {
    static RoomReservationForm::SavedPrompt prompt;
    return prompt;
}

RoomReservationForm::GuestField newGuestField(FormState* form, std::optional<qint64> includeGuestId) {
    if (bookingFormGuestField()) {
        return bookingFormGuestField()(form, includeGuestId);
    }
    return {new FormHiddenField(form, QStringLiteral("guest")), {}};
}

// Text that is not a valid time gives the fallback: "15:30" becomes 15:30, while an empty text or
// "25:00" returns the fallback unchanged.
QTime bookingConfigTime(const QString& text, QTime fallback) {
    const QTime time = QTime::fromString(text, QStringLiteral("HH:mm"));
    return time.isValid() ? time : fallback;
}

}  // namespace

// Pickers that already exist are not rebuilt; the new factory is used the next time a form creates
// or replaces its guest field.
void RoomReservationForm::setGuestFieldFactory(GuestFieldFactory factory) {
    bookingFormGuestField() = std::move(factory);
}

// The slot is read when a save has succeeded, so a prompt set while a form is open still applies
// to that form.
void RoomReservationForm::setSavedPrompt(SavedPrompt prompt) {
    bookingFormSavedPrompt() = std::move(prompt);
}

// The order matters: buildFields dereferences start_ and end_ and branches on byHour_, and the two
// requests at the end write to stayLabel_, room_ and the guest widgets, so all of these must exist
// first.
RoomReservationForm::RoomReservationForm(FolioDetailRead folio, RoomReservationRead reservation,
                                         QWidget* parent)
    : QWidget(parent),
      folio_(std::move(folio)),
      reservation_(std::move(reservation)),
      form_(new FormState(this)) {
    setObjectName(QStringLiteral("room_reservation_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // Local time is needed because the day-based code takes date() from these values. With a local
    // offset of +2 hours, a start of 3 June 22:00 UTC is 4 June 00:00 here, and the range field
    // has to show the 4th.
    start_ = reservation_.start.toLocalTime();
    end_ = reservation_.end.toLocalTime();
    byHour_ = reservation_.folio.invoiceByHour;
    if (reservation_.room) {
        // Gives the first updateRoomField call the booked room to list; the availability request
        // clears the list again as soon as it starts.
        availableRoomIds_ = {*reservation_.room};
    }
    stayLabel_ = plainLabel();
    stayLabel_->setObjectName(QStringLiteral("booking_stay_text"));
    stayLabel_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; padding-right: 12px;")
                                  .arg(byHour_ ? QStringLiteral("#F57C00") : QStringLiteral("#9C27B0")));
    page_ = new FullPageForm(form_, buildFields(), l10n.folioUpdateBooking(), l10n.commonUpdate());
    page_->addAction(stayLabel_);
    page_->setOnSubmit([this] { _submitForm(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    closeFormPageOnEscape(this, form_);
    updateRoomField();
    // QCoro tasks start at once and keep running when the Task object is destroyed, so letting
    // these two locals go out of scope does not cancel the requests.
    auto rooms = _fetchAvailableRooms();
    auto guest = setGuestDropdownValue(reservation_.guest.id);
}

// The folio and reservation are taken by value because a coroutine keeps its by-value parameters
// across the wait, whereas references could dangle by then.
QCoro::Task<std::optional<FolioDetailRead>> RoomReservationForm::open(QWidget* from, FolioDetailRead folio,
                                                                      RoomReservationRead reservation) {
    Navigator* navigator = Navigator::of(from);
    if (!navigator) {
        co_return std::nullopt;
    }
    // Folio 12 with reservation 34 gives /room/folio/12/reservation/34/edit.
    const QString location =
        QStringLiteral("/room/folio/%1/reservation/%2/edit").arg(folio.id).arg(reservation.id);
    // The builder captures copies and passes copies on, so it does not depend on open's own
    // variables and could build the page more than once.
    auto pushed = navigator->push(
        [folio, reservation] { return new RoomReservationForm(folio, reservation); }, location);
    const QVariant result = co_await pushed;
    // Leaving the page without saving yields a value that is no FolioDetailRead, and this test
    // turns that into an empty result.
    if (!result.canConvert<FolioDetailRead>()) {
        co_return std::nullopt;
    }
    co_return result.value<FolioDetailRead>();
}

// The returned widget has no parent yet; the constructor passes it on to the page. The names given
// to the fields here are the keys save looks up, so a rename has to be made in both places.
QWidget* RoomReservationForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    // Stays null without a session or without a loaded configuration; the check-in and check-out
    // times then use their fallbacks and the meal plan list is empty.
    const UserConfig* config = session && session->userConfig() ? &*session->userConfig() : nullptr;
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    if (byHour_) {
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(16);
        auto* from = new BookingDateTimeField(form_, QStringLiteral("checkIn_date_time"),
                                              l10n.folioBookingFrom(), *start_);
        from->setValidator(Validators::required());
        auto* to = new BookingDateTimeField(form_, QStringLiteral("checkOut_date_time"),
                                            l10n.folioBookingTo(), *end_);
        // Compares with start_, the start last passed to setStay, not with the text in the other
        // field. For a start of 14:00, an end of 13:59 is refused and 14:00 itself is accepted.
        to->setValidator([this](const QVariant& value) -> QString {
            if (Validators::isEmpty(value)) {
                return AppLocalizations::of(this).formValidatorRequired();
            }
            if (start_ && value.toDateTime() < *start_) {
                return AppLocalizations::of(this).folioSelectLaterDate();
            }
            return {};
        });
        // The two date fields report separately, so each handler passes its own new value together
        // with the other end of the stay as currently stored.
        connect(from, &FormField::valueChanged, this,
                [this, from] { setStay(from->rawValue().toDateTime(), end_); });
        connect(to, &FormField::valueChanged, this,
                [this, to] { setStay(start_, to->rawValue().toDateTime()); });
        rowLayout->addWidget(from, 1);
        rowLayout->addWidget(to, 1);
        column->addWidget(row);
    } else {
        const QDate today = Clock::instance().now().toLocalTime().date();
        auto* range =
            new FormDateRangeField(form_, QStringLiteral("date_range"),
                                   {.label = l10n.folioSelectBookingDates(),
                                    .firstDate = today.addDays(-730),
                                    .lastDate = today.addDays(730),
                                    .initial = DateRange{start_->date(), end_->date()},
                                    .validator = [](const QVariant& value) -> QString {
                                        if (Validators::isEmpty(value)) {
                                            return AppLocalizations::current().formValidatorRequired();
                                        }
                                        // At least one night is required: 10 May to 10 May is
                                        // refused, 10 May to 11 May passes. The validator captures
                                        // nothing, which is why it takes its texts from
                                        // AppLocalizations::current().
                                        const QVariantList ends = value.toList();
                                        if (ends.size() == 2 && ends.at(1).toDate() <= ends.at(0).toDate()) {
                                            return AppLocalizations::current().folioEndAfterStart();
                                        }
                                        return {};
                                    }});
        connect(range, &FormField::valueChanged, this, [this, range, config] {
            const std::optional<DateRange> picked = range->range();
            // An incomplete range leaves the last full stay in place and starts no request.
            if (!picked) {
                return;
            }
            // The range field holds bare dates, so a new pick takes its times from the
            // configuration and replaces the ones the booking came with. Picking 3 to 5 June with
            // 15:00 and 10:00 configured gives 3 June 15:00 to 5 June 10:00. If the dates are not
            // touched, the original times stay and are saved again.
            const QTime checkin =
                bookingConfigTime(config ? config->roomCheckinTime : QString(), QTime(14, 0));
            const QTime checkout =
                bookingConfigTime(config ? config->roomCheckoutTime : QString(), QTime(11, 0));
            setStay(QDateTime(picked->start, checkin), QDateTime(picked->end, checkout));
        });
        column->addWidget(range);
    }

    auto* guestBox = new QWidget;
    // The picker and its notice share a layout of their own so that replaceGuestPicker can swap
    // the picker at index 0 without disturbing the other fields.
    guestSlot_ = new QVBoxLayout(guestBox);
    guestSlot_->setContentsMargins(0, 0, 0, 0);
    guestSlot_->setSpacing(4);
    // The picker is created before the guest record is known; setGuestDropdownValue supplies the
    // record or replaces the picker.
    guestPicker_ = newGuestField(form_, reservation_.guest.id);
    guestSlot_->addWidget(guestPicker_.widget);
    guestNotice_ = plainLabel(l10n.folioGuestNotLoaded());
    guestNotice_->setObjectName(QStringLiteral("booking_guest_not_loaded"));
    guestNotice_->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::error)));
    guestNotice_->hide();
    guestSlot_->addWidget(guestNotice_);
    column->addWidget(guestBox);

    room_ = new BookingRoomField(form_, QStringLiteral("room"));
    // A booking that already has a room must keep one. One without a room gets no validator here
    // and may be saved still unassigned.
    if (reservation_.room) {
        room_->setRawValue(*reservation_.room);
        room_->setValidator(Validators::required());
    }
    // Connected after the booked room has been set, so that putting in the starting value does not
    // pass through _roomSelected as if the user had picked it.
    connect(room_, &FormField::valueChanged, this, [this] {
        _roomSelected(room_->rawValue().isNull() ? std::nullopt
                                                 : std::optional<qint64>(room_->rawValue().toLongLong()));
    });
    column->addWidget(room_);

    priceTierBubble_ =
        new MessageBubble({.type = MessageType::warning, .child = plainLabel(l10n.folioPriceTierChanged())});
    priceTierBubble_->setObjectName(QStringLiteral("booking_price_tier_changed"));
    priceTierBubble_->hide();
    column->addWidget(priceTierBubble_);

    // The plan's code is the stored value and its label the text shown; save reads the single
    // chosen code back as a number.
    QList<FormFilterChipsField::Choice> plans;
    if (config) {
        for (const PyTupleIntStr& plan : config->mealPlans) {
            plans.append({plan.code, plan.label});
        }
    }
    column->addWidget(new FormFilterChipsField(form_, QStringLiteral("meal_plan"),
                                               {.title = l10n.folioMealPlan(),
                                                .choices = plans,
                                                .initial = {reservation_.mealPlan},
                                                .validator = Validators::required(),
                                                .singleChoice = true}));

    auto* counts = new QWidget;
    auto* countRow = new QHBoxLayout(counts);
    countRow->setContentsMargins(0, 0, 0, 0);
    countRow->setSpacing(16);
    // Whole numbers only: a "1.5" is refused rather than cut to 1.
    const Validator wholeNumber = Validators::compose({Validators::required(), Validators::integer()});
    // The fallback of 0 covers text that holds no whole number; refusing such text is the job of
    // wholeNumber, not of this converter.
    const auto toWhole = [](const QVariant& raw) -> QVariant { return Validators::wholeOf(raw).value_or(0); };
    // Both counts share one set of options. The braced list compiles because the two tuples have
    // the same type, so adults and children must keep the same number type.
    for (const auto& [name, label, value] :
         {std::tuple{QStringLiteral("adults"), l10n.folioAdults(), reservation_.adults},
          std::tuple{QStringLiteral("children"), l10n.folioChildren(), reservation_.children}}) {
        countRow->addWidget(new FormTextField(form_, name,
                                              {.label = label,
                                               .initialText = QString::number(value),
                                               .validator = wholeNumber,
                                               .converter = toWhole}),
                            1);
    }
    column->addWidget(counts);
    auto* kitchen =
        new FormTextAreaField(form_, QStringLiteral("kitchen_notes"),
                              {.label = l10n.folioKitchenNotes(), .initialText = reservation_.kitchenNotes});
    column->addWidget(kitchen);
    QLabel* helper = plainLabel(l10n.folioKitchenNotesHelper());
    helper->setFont(themeFont(TextRole::bodySmall));
    column->addWidget(helper);
    column->addWidget(new FormTextAreaField(
        form_, QStringLiteral("notes"), {.label = l10n.commonNotes(), .initialText = reservation_.notes}));
    column->addWidget(new FormSwitchField(form_, QStringLiteral("skip_daily_service"),
                                          l10n.folioNoDailyService(), reservation_.skipDailyService,
                                          l10n.folioNoDailyServiceSubtitle()));
    column->addStretch();
    return fields;
}

// Replaces both ends together, so a caller changing one end must pass the other along. The task is
// dropped on purpose: the request carries on and reports through the members and the room field.
void RoomReservationForm::setStay(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    start_ = std::move(start);
    end_ = std::move(end);
    auto running = _fetchAvailableRooms();
}

// Runs up to its first wait inside the caller, so the stay text and the loading state are already
// in place when setStay returns. The rest follows when the answer arrives.
QCoro::Task<> RoomReservationForm::_fetchAvailableRooms() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    if (!start_ || !end_) {
        stayText_.reset();
        stayLabel_->clear();
        co_return;
    }
    // Hours are cut to whole ones: 3 hours 59 minutes is 14340 seconds, and 14340 / 3600 gives 3.
    // Nights are counted from the dates alone, so the times of day do not affect them.
    if (byHour_) {
        stayText_ = l10n.folioHoursCount(static_cast<int>(start_->secsTo(*end_) / 3600));
    } else {
        stayText_ = l10n.folioNightsCount(calculateNumberOfNights(start_->date(), end_->date()));
    }
    stayLabel_->setText(*stayText_);
    const QueryParams query{{QStringLiteral("start"), pythonDateTimeFmt.format(*start_)},
                            {QStringLiteral("end"), pythonDateTimeFmt.format(*end_)},
                            {QStringLiteral("include_pricing"), QStringLiteral("true")},
                            {QStringLiteral("ignore_reservation"), QString::number(reservation_.id)}};
    // Only the answer for the latest stay counts; an earlier one arriving late is dropped.
    const quint64 generation = ++availabilityGeneration_;
    roomsState_ = RoomsState::loading;
    // Emptied before the request because the answer is appended, and so that the field offers no
    // rooms from the previous stay while loading. After a failure the list stays empty.
    availableRoomIds_.clear();
    updateRoomField();
    QPointer<RoomReservationForm> self(this);
    try {
        auto request = RoomService::fetchAvailability(query);
        const QList<AvailabilityDataPerRoomType> answer = co_await request;
        // self is tested first because the generation is a member and cannot be read once the form
        // is gone. If two changes of dates take numbers 4 and 5, the answer to 4 finds 5 here and
        // stops without adding its rooms.
        if (!self || generation != availabilityGeneration_) {
            co_return;
        }
        // The answer is grouped by room type, but the field offers one flat list, so the groups
        // are joined in the order they arrive.
        for (const AvailabilityDataPerRoomType& type : answer) {
            availableRoomIds_.append(type.availableRoomIdsIncludingUnassigned);
        }
        roomsState_ = RoomsState::loaded;
    } catch (const HttpError& error) {
        qDebug() << "failed to fetch available rooms" << error.what();
        // The same test as after a good answer: a failed request for an older stay must not mark
        // the newer one, which may still be loading, as failed.
        if (!self || generation != availabilityGeneration_) {
            co_return;
        }
        roomsState_ = RoomsState::failed;
    } catch (const JsonReadError& error) {
        qDebug() << "failed to fetch available rooms" << error.what();
        if (!self || generation != availabilityGeneration_) {
            co_return;
        }
        roomsState_ = RoomsState::failed;
    }
    // Reached for the latest stay alone, whether it loaded or failed, since an outdated request
    // has returned before this point.
    updateRoomField();
}

// Rewrites the room field from availableRoomIds_ and roomsState_, so both have to be set before
// the call. A room the session does not know, or any room when there is no session, is shown by
// its number.
void RoomReservationForm::updateRoomField() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    QList<std::pair<qint64, QString>> rooms;
    for (qint64 id : std::as_const(availableRoomIds_)) {
        QString text = QString::number(id);
        if (session) {
            for (const Room& room : session->rooms()) {
                if (room.id == id) {
                    text = room.toString();
                    break;
                }
            }
        }
        rooms.append({id, text});
    }
    QString caption;
    switch (roomsState_) {
        case RoomsState::loading:
            caption = l10n.folioLoadingRooms();
            break;
        case RoomsState::failed:
            caption = l10n.folioErrorFetchingRooms();
            break;
        case RoomsState::loaded:
            caption = rooms.isEmpty() ? l10n.folioNoRoomsFound()
                                      : l10n.folioSelectRoom(static_cast<int>(rooms.size()));
            break;
    }
    // The field can be used only after a successful answer with at least one room: loaded with 3
    // rooms enables it, while loaded with none, loading and failed leave it disabled.
    room_->setRooms(rooms, caption, roomsState_ == RoomsState::loaded && !rooms.isEmpty());
}

// Fetches the booking's guest and puts the record into the form. The answer is a page of guests,
// so the right one is picked out by id; a failed request and a page without that guest end in the
// same fallback.
QCoro::Task<> RoomReservationForm::setGuestDropdownValue(qint64 guestId) {
    QPointer<RoomReservationForm> self(this);
    std::optional<Guest> found;
    try {
        auto request = GuestService::fetchGuests(GuestService::includeQuery(guestId));
        const GuestPage page = co_await request;
        for (const Guest& guest : page.items) {
            if (guest.id == guestId) {
                found = guest;
                break;
            }
        }
    } catch (...) {
        qDebug() << "failed to fetch the booking's guest";
    }
    // Placed after the try block so that it covers both outcomes, as the form may have been closed
    // during the wait either way.
    if (!self) {
        co_return;
    }
    if (!found) {
        // Without the guest the picker would stay disabled and the form could never be sent.
        replaceGuestPicker(std::nullopt);
        guestNotice_->show();
        co_return;
    }
    guest_ = found;
    // The picker and the form value are set separately: the picker's function may be empty, but
    // save needs the Guest under "guest" in any case.
    if (guestPicker_.setInitialGuest) {
        guestPicker_.setInitialGuest(*found);
    }
    form_->setValue(QStringLiteral("guest"), QVariant::fromValue(*found));
}

// The old widget is deleted before the new one is made so that two fields named "guest" are not in
// the form together. Index 0 keeps the picker above the notice.
void RoomReservationForm::replaceGuestPicker(std::optional<qint64> includeGuestId) {
    delete guestPicker_.widget;
    guestPicker_ = newGuestField(form_, includeGuestId);
    guestSlot_->insertWidget(0, guestPicker_.widget);
}

// Compares with the type the booking was loaded with, not with the previously picked room. For a
// booking of type 4, a room of type 7 shows the warning and another room of type 4 does not.
void RoomReservationForm::_roomSelected(std::optional<qint64> roomId) {
    if (!roomId) {
        return;
    }
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    if (!session) {
        return;
    }
    for (const Room& room : session->rooms()) {
        if (room.id == *roomId && room.roomType.id != reservation_.roomType) {
            priceTierNotice_ = true;
            priceTierBubble_->show();
        }
    }
}

void RoomReservationForm::_submitForm() {
    // A second click or key press during a running save stops here, so the update is not sent
    // twice.
    if (form_->isSubmitting()) {
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

// Builds the update from the form's values plus the stored stay, sends it, and closes the page
// with the result. Both start_ and end_ must hold a value, since they are dereferenced without a
// test.
QCoro::Task<> RoomReservationForm::save(QVariantMap values) {
    ReservationUpdateOut update;
    const QVariant roomValue = values.value(QStringLiteral("room"));
    // The booking's own type is the default and gives way to the type of the chosen room if the
    // session knows that room. A type 4 booking moved to a type 7 room is sent as 7; without a
    // session it is sent as 4.
    update.roomType = reservation_.roomType;
    if (roomValue.isValid() && !roomValue.isNull()) {
        update.room = roomValue.toLongLong();
        if (const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this)) {
            for (const Room& room : session->rooms()) {
                if (room.id == *update.room) {
                    update.roomType = room.roomType.id;
                }
            }
        }
    }
    update.guest = values.value(QStringLiteral("guest")).value<Guest>().id;
    update.start = *start_;
    update.end = *end_;
    update.mealPlan = values.value(QStringLiteral("meal_plan")).toLongLong();
    update.adults = values.value(QStringLiteral("adults")).toLongLong();
    update.children = values.value(QStringLiteral("children")).toLongLong();
    update.notes = values.value(QStringLiteral("notes")).toString();
    update.kitchenNotes = values.value(QStringLiteral("kitchen_notes")).toString();
    update.skipDailyService = values.value(QStringLiteral("skip_daily_service")).toBool();
    QPointer<RoomReservationForm> self(this);
    auto request = FolioService::updateRoomReservation(folio_.id, reservation_.id, update);
    // An exception from the request leaves save here, before the prompt and the pop, so the page
    // stays open and the error passes to the submit that runs this task.
    const FolioDetailRead result = co_await request;
    if (!self) {
        co_return;
    }
    // The task is stored but not awaited, which lets the page close while the prompt is still
    // running. It is optional because no prompt may be set.
    std::optional<QCoro::Task<>> feedback;
    if (bookingFormSavedPrompt()) {
        feedback.emplace(bookingFormSavedPrompt()(this));
    }
    // Closes the page only while it is on top; if another page has been pushed over it, pop would
    // close that one instead. The result is wrapped as FolioDetailRead because open tests for
    // exactly that type.
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(QVariant::fromValue(result));
    }
}
