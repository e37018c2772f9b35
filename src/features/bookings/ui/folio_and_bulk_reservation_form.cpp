/*
 * Builds the form that creates a folio with its bookings, turns a hold into one, or adds bookings
 * to an existing folio. Field changes are gathered into one stay and one rate plan, which drive
 * the availability request; its answer fills the room area with a selector. On submit, the
 * selector's choice and the price fields, looked up by name in the shared form state, become the
 * request body. The fields must exist before the first request, and a submit needs a selector on
 * show. The result leaves through a signal and, when the form is the top page, through the
 * navigator.
 */
#include "features/bookings/ui/folio_and_bulk_reservation_form.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/utilities.h"
#include "features/bookings/ui/room_selector.h"
#include "features/folios/folio_service.h"
#include "router/ui/app_router.h"
#include "router/ui/navigator.h"
#include "session/auth_utils.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/services/room_services.h"
#include "shared/ui/form_date_range_field.h"
#include "shared/ui/form_date_time_field.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_hidden_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_switch_field.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/saved_write.h"
#include "shared/ui/searchable_dropdown_field.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// One process-wide slot, empty until a factory is set. Being a function-local static, it is
// constructed at first use and so does not depend on the initialization order of other globals.
FolioAndBulkReservationForm::GuestFieldFactory& bulkFormGuestField() {
    static FolioAndBulkReservationForm::GuestFieldFactory factory;
    return factory;
}

// The same kind of slot for the prompt that runs after a folio is created; runSubmit skips the
// prompt while it is empty.
FolioAndBulkReservationForm::CreatedPrompt& bulkFormCreatedPrompt() {
    static FolioAndBulkReservationForm::CreatedPrompt prompt;
    return prompt;
}

const QColor hourlyLengthColor = QColor::fromRgba(0xFFF57C00);
const QColor nightlyLengthColor = QColor::fromRgba(0xFF9C27B0);
const QColor fullyBookedColor = QColor::fromRgba(0xFFE91E63);

// Keeps the local calendar date of the moment and replaces its time, dropping seconds: 3 May
// 17:42:10 with a time of 14:00 gives 3 May 14:00:00.
QDateTime bookingAt(const QDateTime& moment, const QTime& time) {
    return QDateTime(moment.toLocalTime().date(), QTime(time.hour(), time.minute()));
}

// The pixmap has 36 device pixels at a ratio of 2, so painting happens on an 18 by 18 logical
// square. The circle of 16 placed at (1, 1) leaves a margin of 1 on each side, which keeps its
// smoothed edge from being cut off.
QIcon bookingColorDot(int code) {
    QPixmap pixmap(36, 36);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bookingFolioColor(code));
    painter.drawEllipse(QRectF(1, 1, 16, 16));
    return QIcon(pixmap);
}

// The hours of a day-use stay as typed; an absent text reads as 0.
double bookingHoursOf(const QVariant& text) {
    return Validators::realOf(text).value_or(0);
}

}  // namespace

// Read while a form builds its fields, so a factory set later changes only the forms constructed
// after it.
void FolioAndBulkReservationForm::setGuestFieldFactory(GuestFieldFactory factory) {
    bulkFormGuestField() = std::move(factory);
}

// Read when a creation succeeds, so it also applies to forms that are already open.
void FolioAndBulkReservationForm::setCreatedPrompt(CreatedPrompt prompt) {
    bulkFormCreatedPrompt() = std::move(prompt);
}

// The order matters: mode, stay and plan are settled first because buildFields takes its initial
// values from them, and the first request comes last because it draws into the room area that
// buildFields makes. When both an existing folio and a hold are given, the folio decides the mode.
FolioAndBulkReservationForm::FolioAndBulkReservationForm(FolioAndBulkReservationFormInputs inputs,
                                                         QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("folio_and_bulk_reservation_form"));
    mode_ = inputs_.existingFolio ? Mode::addToFolio : inputs_.hold ? Mode::fromHold : Mode::newFolio;

    const QDateTime now = Clock::instance().now().toLocalTime();
    QDateTime start = now;
    QDateTime end = now.addSecs(24 * 3600);
    // A folio whose bookings are all gone has no stay to add to: the form then opens on its own defaults.
    if (inputs_.existingFolio && inputs_.existingFolio->start.isValid() &&
        inputs_.existingFolio->end.isValid()) {
        start = inputs_.existingFolio->start;
        end = inputs_.existingFolio->end;
    } else if (inputs_.hold) {
        start = inputs_.hold->start;
        end = inputs_.hold->end;
    } else if (inputs_.initialStay) {
        start = inputs_.initialStay->start;
        end = inputs_.initialStay->end;
    }
    // The sources above decide only the dates; the times are the check-in and check-out of the
    // inputs. Opened on 3 May at 17:42 with no other source and times of 14:00 and 11:00, the stay
    // runs from 3 May 14:00 to 4 May 11:00.
    bookingStart_ = bookingAt(start, inputs_.checkIn);
    bookingEnd_ = bookingAt(end, inputs_.checkOut);
    selectedRatePlan_ = inputs_.existingFolio ? inputs_.existingFolio->ratePlan
                        : inputs_.ratePlan    ? *inputs_.ratePlan
                                              : defaultRatePlan();
    // Kept apart from selectedRatePlan_, which follows the user's choice, so that planChoices can
    // go on offering the plan the form started with.
    initialRatePlan_ = selectedRatePlan_;

    const AppLocalizations& l10n = AppLocalizations::of(this);
    page_ = new FullPageForm(form_, buildFields(), l10n.folioAddBookings(), l10n.folioAddBookings());
    page_->setOnSubmit([this] { submitForm(); });
    // Users pick rooms right after a refused submit: the strip must not shift the rooms under the pointer.
    page_->reserveErrorSpace({l10n.folioSelectAtLeastOneRoomError(), invalidFormText()});
    // When adding to a folio the label is not made at all, which is why updateStayLength checks
    // for it.
    if (mode_ != Mode::addToFolio) {
        stayLength_ = plainLabel();
        stayLength_->setObjectName(QStringLiteral("booking_stay_length"));
        page_->addAction(stayLength_);
        updateStayLength();
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);

    // The coroutine starts running at the call and continues after this local task object is
    // destroyed, so the constructor does not wait for the answer.
    auto first = fetchAvailableRooms();
}

// Waits until the pushed page is popped and returns the value closeWith passed on: after adding to
// a folio, the updated folio, or true if its answer could not be read; after a creation, true.
// Without a navigator around the caller nothing opens and the result is an invalid QVariant.
QCoro::Task<QVariant> FolioAndBulkReservationForm::open(QWidget* from,
                                                        FolioAndBulkReservationFormInputs inputs) {
    Navigator* navigator = Navigator::of(from);
    if (!navigator) {
        co_return QVariant();
    }
    const Completer<QVariant> closed =
        navigator->push([inputs] { return new FolioAndBulkReservationForm(inputs); });
    const QVariant result = co_await closed;
    co_return result;
}

// The default plan comes first, then the session's plans. The starting plan is compared by id, so
// it is not listed twice.
QList<RatePlan> FolioAndBulkReservationForm::planChoices() const {
    QList<RatePlan> plans{defaultRatePlan()};
    plans += UserConfigInheritedWidget::of(this).ratePlans();
    // A folio's plan the session no longer lists stays a choice under its neutral name: its bookings are
    // priced and asked for on that plan, never on another one.
    const bool listed = std::any_of(plans.cbegin(), plans.cend(),
                                    [this](const RatePlan& plan) { return plan.id == initialRatePlan_.id; });
    if (!listed) {
        plans.append(initialRatePlan_);
    }
    return plans;
}

// Makes the same input fields in each mode and hides those that do not apply, so a lookup by name
// finds them either way. The handlers connected here use fields created further down, so no value
// may be changed before all of them exist.
QWidget* FolioAndBulkReservationForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    const UserConfig config = session.userConfig().value_or(UserConfig());
    const bool isNew = mode_ != Mode::addToFolio;
    const QDate today = Clock::instance().now().toLocalTime().date();

    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    // 1: day use.
    hourlySwitch_ = new FormSwitchField(form_, QStringLiteral("invoice_by_hour"), l10n.folioDayUseHourly(),
                                        false, l10n.folioBilledByHour());
    // hourly_ has to be updated before availabilityInputUpdated, which uses it to choose between
    // the date range and the start with hours. The input being hidden keeps its value, so
    // switching back returns to the earlier entry.
    connect(hourlySwitch_, &FormField::valueChanged, this, [this] {
        hourly_ = hourlySwitch_->value().toBool();
        hourlyRow_->setVisible(hourly_);
        dateRange_->setVisible(!hourly_);
        availabilityInputUpdated();
    });
    // Placed before it is shown or hidden: shown without a parent, a field opens as a window of its own.
    column->addWidget(hourlySwitch_);
    hourlySwitch_->setVisible(isNew);

    // 2 and 3: the start and hours of a day-use stay.
    hourlyRow_ = new QWidget;
    auto* hourlyLayout = new QHBoxLayout(hourlyRow_);
    hourlyLayout->setContentsMargins(0, 0, 0, 0);
    hourlyLayout->setSpacing(16);
    const QTime nowTime = Clock::instance().now().toLocalTime().time();
    // Opens on the first date of the stay, not on today, with the current time cut to the minute:
    // a stay from 3 May opened at 14:37:20 proposes 3 May 14:37.
    hourlyStart_ = new FormDateTimeField(
        form_, QStringLiteral("hourly_booking_start"),
        {.label = l10n.folioBookingFrom(),
         .initial = QDateTime(bookingStart_.date(), QTime(nowTime.hour(), nowTime.minute())),
         .validator = Validators::required()});
    connect(hourlyStart_, &FormDateTimeField::picked, this,
            &FolioAndBulkReservationForm::onHourlyStartPicked);
    const QString rangeMessage = l10n.folioDurationRange();
    // An unreadable text counts as 0 hours through bookingHoursOf and so fails the range check.
    // This validator alone holds the upper limit; the availability request asks only for a
    // positive length.
    hours_ = new FormTextField(
        form_, QStringLiteral("hourly_booking_duration_in_hours"),
        {l10n.folioHours(),
         QStringLiteral("2"),
         {},
         {},
         false,
         Validators::compose(
             {Validators::required(), Validators::numeric(), [rangeMessage](const QVariant& value) {
                  return booking_form::hoursInRange(bookingHoursOf(value)) ? QString() : rangeMessage;
              }})});
    connect(hours_, &FormField::valueChanged, this, &FolioAndBulkReservationForm::availabilityInputUpdated);
    hourlyLayout->addWidget(hourlyStart_, 2);
    hourlyLayout->addWidget(hours_, 1);
    hourlyRow_->setVisible(false);
    column->addWidget(hourlyRow_);

    // 4: the nights.
    const QString endAfterStart = l10n.folioEndAfterStart();
    dateRange_ = new FormDateRangeField(
        form_, QStringLiteral("date_range"),
        {l10n.folioSelectBookingDates(), QString(), l10n.folioSelectBookingDates(), today.addDays(-730),
         today.addDays(730), DateRange{bookingStart_.date(), bookingEnd_.date()},
         Validators::compose({Validators::required(), [endAfterStart](const QVariant& value) {
                                  // Equal dates are refused too, since a stay needs at least one
                                  // night: 3 May to 3 May fails, 3 May to 4 May passes. A value
                                  // that is not a pair of dates is left to the required check.
                                  const QVariantList days = value.toList();
                                  if (days.size() == 2 && days[1].toDate() <= days[0].toDate()) {
                                      return endAfterStart;
                                  }
                                  return QString();
                              }})});
    dateRange_->setObjectName(QStringLiteral("booking_date_range"));
    connect(dateRange_, &FormField::valueChanged, this,
            &FolioAndBulkReservationForm::availabilityInputUpdated);
    column->addWidget(dateRange_);

    // 5: the lead guest.
    std::optional<Guest> leadGuest;
    if (inputs_.existingFolio) {
        leadGuest = inputs_.existingFolio->leadGuest;
    }
    // Whichever field is used, requestBody reads it under the name "guest" and expects a Guest in
    // it, so a factory has to register its field that way. Without a factory, a hidden field
    // carries the folio's lead guest.
    column->addWidget(bulkFormGuestField()
                          ? bulkFormGuestField()(form_, leadGuest)
                          : new FormHiddenField(form_, QStringLiteral("guest"),
                                                leadGuest ? QVariant::fromValue(*leadGuest) : QVariant()));

    // 6: meal plan.
    QList<FormFilterChipsField::Choice> meals;
    QVariantList mealInitial;
    for (const PyTupleIntStr& meal : config.mealPlans) {
        meals.append({QVariant::fromValue(meal.code), meal.label});
        // The default is preselected only if it is among the configured meal plans, and only once
        // even if its code is listed twice. Otherwise no chip is selected and the required check
        // holds the submit back until the user picks one.
        if (meal.code == config.defaultMealPlan && mealInitial.isEmpty()) {
            mealInitial.append(QVariant::fromValue(meal.code));
        }
    }
    mealPlan_ =
        new FormFilterChipsField(form_, QStringLiteral("meal_plan"),
                                 {l10n.folioMealPlan(), meals, mealInitial, Validators::required(), true});
    column->addWidget(mealPlan_);

    // 7 and 8: rate plan.
    if (session.ratePlans().isEmpty()) {
        QLabel* help = plainLabel(l10n.folioRatePlansHelp());
        help->setWordWrap(true);
        help->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::primary)));
        column->addWidget(help);
    }
    QList<FormFilterChipsField::Choice> plans;
    // The loop is sure to replace this with a match: at this point selectedRatePlan_ still equals
    // initialRatePlan_, which planChoices includes in any case.
    qint64 planInitial = 0;
    for (const RatePlan& plan : planChoices()) {
        plans.append({QVariant::fromValue(plan.id), plan.name});
        if (plan.id == selectedRatePlan_.id) {
            planInitial = plan.id;
        }
    }
    ratePlan_ = new FormFilterChipsField(
        form_, QStringLiteral("rate_plan"),
        {l10n.folioRatePlan(), plans, {QVariant::fromValue(planInitial)}, Validators::required(), true});
    // An existing folio keeps its plan: the request that adds bookings carries no rate plan, while
    // the quote and the names of the price fields still depend on it.
    ratePlan_->setEnabled(isNew);
    // Choosing the plan with id 0 leaves the meal plan alone, as does a plan whose meal plan is
    // not configured. The new quote is requested last, once the meal plan is in place.
    connect(ratePlan_, &FormField::valueChanged, this, [this] {
        // A plan of its own brings its meal plan along.
        const QVariant chosen = ratePlan_->value();
        for (const RatePlan& plan : planChoices()) {
            if (chosen.isValid() && plan.id == chosen.toLongLong() && plan.id != 0) {
                const auto& meals = UserConfigInheritedWidget::of(this).userConfig()->mealPlans;
                for (const PyTupleIntStr& meal : meals) {
                    if (meal.code == plan.mealPlan) {
                        mealPlan_->setRawValue(QVariant::fromValue(meal.code));
                        break;
                    }
                }
            }
        }
        availabilityInputUpdated();
    });
    column->addWidget(ratePlan_);

    // 9: the hold being converted.
    if (mode_ == Mode::fromHold && session.userConfig()) {
        QLabel* details = plainLabel(inputs_.hold->displayDetails(session.rooms(), config, l10n));
        details->setWordWrap(true);
        auto* bubble =
            new MessageBubble({MessageType::info, details, {}, {}, getOtaColor(inputs_.hold->source.ota)});
        bubble->setObjectName(QStringLiteral("booking_hold_details"));
        column->addWidget(bubble);
    }

    // 10: the rooms.
    roomArea_ = new QWidget;
    roomArea_->setObjectName(QStringLiteral("booking_room_area"));
    roomAreaLayout_ = new QVBoxLayout(roomArea_);
    roomAreaLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(roomArea_);

    // 11 to 14: the new folio's own details.
    auto* tax =
        new FormSwitchField(form_, QStringLiteral("price_including_tax"), l10n.folioPricesIncludeTax(),
                            config.productPricesIncludesTax, l10n.folioPricesIncludeTaxSubtitle());
    tax->setValidator(Validators::required());
    QList<DropdownItem> otas;
    for (const PyTupleStrStr& ota : config.otas) {
        otas.append({ota.key, ota.label, ota.key});
    }
    SearchableDropdownField::Options otaOptions;
    otaOptions.label = l10n.folioOtaLabel();
    otaOptions.items = otas;
    otaOptions.initialKey = inputs_.hold ? inputs_.hold->source.ota : QString();
    auto* ota = new SearchableDropdownField(form_, QStringLiteral("ota"), otaOptions);
    auto* notes =
        new FormTextAreaField(form_, QStringLiteral("notes"), {l10n.commonNotes(), QString(), 2, 3, {}});
    QList<FormFilterChipsField::Choice> colours;
    // The swatch is the chip's own icon: the field draws it in every state, through a save and its failure.
    for (int code = 1; code <= 5; ++code) {
        colours.append({code, QString(), bookingColorDot(code)});
    }
    auto* colour =
        new FormFilterChipsField(form_, QStringLiteral("color_code"),
                                 {l10n.folioBookingColor(), colours, {1}, Validators::required(), true});
    // The chips have no label, so the tooltip is their only text. It relies on the chips having
    // the order in which the colours were added: the chip at index 0 has code 1.
    for (int i = 0; i < colour->chips().size(); ++i) {
        colour->chips()[i]->setToolTip(QString::number(i + 1));
    }
    for (QWidget* field : QList<QWidget*>{tax, ota, notes, colour}) {
        column->addWidget(field);
        field->setVisible(isNew);
    }
    column->addStretch(1);
    return fields;
}

// A day-use stay shows its exact duration, so 14:00 to 16:30 is passed on as 9,000,000
// milliseconds; any other stay shows its number of nights.
QString FolioAndBulkReservationForm::stayLengthText() const {
    if (hourly_) {
        return formatDuration(std::chrono::milliseconds(bookingStart_.msecsTo(bookingEnd_)));
    }
    return AppLocalizations::of(this).folioNightsCount(calculateNumberOfNights(bookingStart_, bookingEnd_));
}

void FolioAndBulkReservationForm::updateStayLength() {
    if (!stayLength_) {
        return;
    }
    stayLength_->setText(stayLengthText());
    stayLength_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; padding: 0 8px;")
                                   .arg((hourly_ ? hourlyLengthColor : nightlyLengthColor).name()));
}

// Turns the field values into the stay and plan members and requests a new quote. The members are
// written only after the checks have passed, so an early return leaves the previous stay, plan and
// room area as they were and still in agreement with each other.
void FolioAndBulkReservationForm::availabilityInputUpdated() {
    const QVariant planValue = ratePlan_->value();
    std::optional<RatePlan> plan;
    for (const RatePlan& candidate : planChoices()) {
        if (planValue.isValid() && candidate.id == planValue.toLongLong()) {
            plan = candidate;
        }
    }
    if (!plan) {
        return;  // a cleared plan fails its required check at submit
    }
    if (!hourly_) {
        const std::optional<DateRange> range = dateRange_->range();
        if (!range) {
            return;
        }
        if (range->end <= range->start) {
            // The stay would end before it starts: say so now rather than asking the backend.
            dateRange_->validate();
            return;
        }
        // Adds the property times to the chosen dates: 3 to 5 May with times of 14:00 and 11:00
        // becomes 3 May 14:00 to 5 May 11:00.
        bookingStart_ = QDateTime(range->start, QTime(inputs_.checkIn.hour(), inputs_.checkIn.minute()));
        bookingEnd_ = QDateTime(range->end, QTime(inputs_.checkOut.hour(), inputs_.checkOut.minute()));
    } else {
        const QDateTime start = hourlyStart_->value().toDateTime();
        const double hours = bookingHoursOf(hours_->value());
        // Written as a negated comparison so that a NaN is stopped here as well as zero and
        // negative lengths.
        if (!start.isValid() || !(hours > 0)) {
            return;
        }
        bookingStart_ = start;
        // Cuts the length to whole minutes before turning it into seconds: 2.51 hours are 150.6
        // minutes, cut to 150, so the end is 9,000 seconds after the start.
        bookingEnd_ = start.addSecs(qint64(std::trunc(hours * 60)) * 60);
    }
    selectedRatePlan_ = *plan;
    updateStayLength();
    auto request = fetchAvailableRooms();
}

// Takes the start from the signal and keeps the typed length, so picking 15:00 with 2 hours gives
// 15:00 to 17:00. The rounding has to match availabilityInputUpdated, or the same entries would
// give two different ends.
void FolioAndBulkReservationForm::onHourlyStartPicked(const QDateTime& start) {
    bookingStart_ = start;
    const double hours = bookingHoursOf(hours_->value());
    if (hours > 0) {
        bookingEnd_ = start.addSecs(qint64(std::trunc(hours * 60)) * 60);
    }
    updateStayLength();
    auto request = fetchAvailableRooms();
}

// Runs without a break up to the co_await, so the old quote and its selector are gone and the
// spinner shows before the caller continues. Rooms picked so far go with that selector, because
// they belonged to the previous stay or plan.
QCoro::Task<> FolioAndBulkReservationForm::fetchAvailableRooms() {
    const int seq = ++requestSeq_;
    loading_ = true;
    failed_ = false;
    availability_.clear();
    showRoomArea();
    // The last argument is ignoreOtaBlock, set only when the form is converting a hold.
    const QueryParams query = booking_form::availabilityQuery(bookingStart_, bookingEnd_,
                                                              selectedRatePlan_.id, mode_ == Mode::fromHold);
    // The form can be destroyed while the request is under way. The coroutine's own locals survive
    // that, its members do not, so this guard is tested before a member is touched again.
    QPointer<FolioAndBulkReservationForm> self(this);
    QList<AvailabilityDataPerRoomType> answer;
    std::exception_ptr failure;
    try {
        auto request = RoomService::fetchAvailability(query);
        answer = co_await request;
    } catch (const std::exception&) {
        // Stored rather than handled here so that a failure passes the same test as an answer; an
        // outdated request must not replace a newer quote with its error.
        failure = std::current_exception();
    }
    // Only the newest request speaks: an older answer is for other dates or another plan.
    if (!self || seq != requestSeq_) {
        co_return;
    }
    loading_ = false;
    if (failure) {
        qDebug().noquote() << "failed to fetch available rooms:" << backendFormError(failure);
        failed_ = true;
        failure_ = backendFormError(failure);
    } else {
        availability_ = answer;
    }
    showRoomArea();
}

// Redraws the area from the state members, testing loading, then failure, then whether a room is
// free. The order counts: while loading, availability_ is empty and would otherwise read as fully
// booked.
void FolioAndBulkReservationForm::showRoomArea() {
    // takeAt hands the layout item over to the caller, and deleting the item does not delete its
    // widget, so both are deleted here.
    while (QLayoutItem* item = roomAreaLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (loading_) {
        auto* spinner = new BaseProgressIndicator;
        spinner->setObjectName(QStringLiteral("booking_rooms_loading"));
        roomAreaLayout_->addWidget(spinner, 0, Qt::AlignCenter);
        return;
    }
    if (failed_) {
        auto* notice = new FullPageNotice(
            {MessageType::error, failure_, nullptr, [this](bool) { auto retry = fetchAvailableRooms(); }});
        notice->setObjectName(QStringLiteral("booking_rooms_failed"));
        roomAreaLayout_->addWidget(notice);
        return;
    }
    // Looks for one type with a free room instead of adding up the counts, which can be negative:
    // 3 and -4 add up to -1, yet the first type can still be booked. An empty answer counts as
    // fully booked.
    bool anyFree = false;
    for (const AvailabilityDataPerRoomType& entry : availability_) {
        anyFree = anyFree || entry.available >= 1;
    }
    if (!anyFree) {
        QLabel* full = plainLabel(AppLocalizations::of(this).folioAllFullyBooked());
        full->setObjectName(QStringLiteral("booking_fully_booked"));
        full->setWordWrap(true);
        full->setAlignment(Qt::AlignCenter);
        full->setStyleSheet(QStringLiteral("color: %1;").arg(fullyBookedColor.name()));
        roomAreaLayout_->addWidget(full);
        return;
    }
    // The selector gets the whole quote, sold-out types included. It is given the same stay and
    // plan from which requestBody later rebuilds the names of the price fields, so a change to
    // either needs a new selector.
    RoomSelector::Inputs inputs{availability_,     bookingStart_, bookingEnd_, form_,
                                selectedRatePlan_, hourly_,       {},          {}};
    // Applied anew for each quote, so after a change of dates the selection starts from the
    // preselection again. The other modes start without one.
    if (mode_ == Mode::newFolio) {
        inputs.preselectedRoom = inputs_.preselectedRoom;
        inputs.preselectedRoomTypeIds = inputs_.preselectedRoomTypeIds;
    }
    selector_ = new RoomSelector(std::move(inputs));
    roomAreaLayout_->addWidget(selector_);
}

// A second press during a submit is ignored. There is no gap in this guard, because runSubmit sets
// the submitting state before its first suspension.
void FolioAndBulkReservationForm::submitForm() {
    if (form_->isSubmitting()) {
        return;
    }
    auto running = runSubmit();
}

// Requires a selector, which runSubmit has checked, and takes the stay and plan from the members,
// the ones the quote was requested for, not from the fields.
QJsonObject FolioAndBulkReservationForm::requestBody() const {
    const SelectedRoomTypesAndRooms& selection = selector_->selection();
    // Stays null when rooms are assigned later; an array of ids is sent only when they are picked
    // now.
    QJsonValue rooms = QJsonValue::Null;
    if (selector_->assignment() == RoomAssignment::now) {
        QJsonArray ids;
        for (qint64 id : selection.rooms) {
            ids.append(id);
        }
        rooms = ids;
    }
    const QList<QDate> nights = booking_form::stayNights(bookingStart_, bookingEnd_, hourly_);
    QJsonArray roomTypes;
    for (const SelectedRoomType& type : selection.roomTypes) {
        QJsonArray rates;
        for (const QDate& night : nights) {
            // For type 4, plan 0 and the night of 3 May 2024 the price field is
            // "4__0__2024-05-03__price". A night without such a field is left out of the rates.
            const QString prefix = booking_form::pricePrefix(type.roomTypeId, selectedRatePlan_.id, night);
            FormField* price = form_->field(prefix + QStringLiteral("price"));
            if (!price) {
                continue;
            }
            const QVariant value = price->value();
            FormField* flag = form_->field(prefix + QStringLiteral("is_overridden"));
            // The flag is inverted: is_overridden holding false sends manual_override as true. A
            // missing flag field, or one without a value, sends false.
            const bool unlocked = flag && flag->value().isValid() && !flag->value().toBool();
            // A price field without a value is sent as 0.0 rather than omitted, so the night still
            // has an entry.
            rates.append(
                QJsonObject{{QStringLiteral("date"), pythonDateFmt.format(night)},
                            {QStringLiteral("price"),
                             value.isValid() ? value.value<Money>().toJsonNumber() : QJsonValue(0.0)},
                            {QStringLiteral("manual_override"), unlocked}});
        }
        roomTypes.append(QJsonObject{{QStringLiteral("room_type_id"), type.roomTypeId},
                                     {QStringLiteral("count"), type.count},
                                     {QStringLiteral("nightly_rates"), rates}});
    }
    const qint64 mealPlan = form_->value(QStringLiteral("meal_plan")).toLongLong();
    const QString start = pythonDateTimeFmt.format(bookingStart_);
    const QString end = pythonDateTimeFmt.format(bookingEnd_);
    // Only what describes the new bookings is sent; the hidden folio fields, such as notes and
    // colour, are not read in this mode.
    if (mode_ == Mode::addToFolio) {
        return QJsonObject{{QStringLiteral("room_types"), roomTypes},
                           {QStringLiteral("rooms"), rooms},
                           {QStringLiteral("start"), start},
                           {QStringLiteral("end"), end},
                           {QStringLiteral("meal_plan"), mealPlan}};
    }
    const Guest guest = form_->value(QStringLiteral("guest")).value<Guest>();
    const QVariant ota = form_->value(QStringLiteral("ota"));
    // Absent choices are written out: plan id 0 and a missing hold become null, because a default
    // QJsonValue is null, while a missing OTA becomes an empty string.
    return QJsonObject{
        {QStringLiteral("start"), start},
        {QStringLiteral("end"), end},
        {QStringLiteral("lead_guest"), guest.id},
        {QStringLiteral("meal_plan"), mealPlan},
        {QStringLiteral("rate_plan"),
         selectedRatePlan_.id == 0 ? QJsonValue() : QJsonValue(selectedRatePlan_.id)},
        {QStringLiteral("invoice_by_hour"), hourly_},
        {QStringLiteral("price_including_tax"), form_->value(QStringLiteral("price_including_tax")).toBool()},
        {QStringLiteral("color_code"), form_->value(QStringLiteral("color_code")).toInt()},
        {QStringLiteral("ota"), ota.isValid() ? ota.toString() : QString()},
        {QStringLiteral("notes"), form_->value(QStringLiteral("notes")).toString()},
        {QStringLiteral("rooms"), rooms},
        {QStringLiteral("room_types"), roomTypes},
        {QStringLiteral("ota_block"), inputs_.hold ? QJsonValue(inputs_.hold->id) : QJsonValue()}};
}

// Room choice is checked before the fields, so a form with no rooms shows that message even if
// fields are invalid as well.
QCoro::Task<> FolioAndBulkReservationForm::runSubmit() {
    if (!selector_ || selector_->selection().roomTypes.isEmpty()) {
        form_->setError(AppLocalizations::of(this).folioSelectAtLeastOneRoomError());
        co_return;
    }
    if (!form_->validate()) {
        form_->setError(invalidFormText());
        co_return;
    }
    form_->setSubmitting(true);
    form_->setError(QString());
    // Built before the first wait, so it holds the values as they were when the user submitted.
    const QJsonObject body = requestBody();
    QPointer<FolioAndBulkReservationForm> self(this);
    std::exception_ptr failure;
    try {
        if (mode_ == Mode::addToFolio) {
            auto adding =
                awaitSavedWrite(this, FolioService::addBookingsToFolio(inputs_.existingFolio->id, body));
            const std::optional<FolioDetailRead> folio = co_await adding;
            if (!self) {
                co_return;
            }
            // Submitting ends before closeWith, since closing can destroy the form; after that
            // call the coroutine only returns.
            form_->setSubmitting(false);
            // Added even when the answer could not be read (the user has been warned): the form closes.
            closeWith(folio ? QVariant::fromValue(*folio) : QVariant(true));
            co_return;
        }
        auto creating = awaitSavedWrite(this, FolioService::createFolio(body));
        const std::optional<FolioDetailRead> folio = co_await creating;
        if (!self) {
            co_return;
        }
        UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
        // Started but not awaited, so the form closes without waiting for the checklist.
        auto checklist = session.fetchChecklist();
        // The window outlives the form, which closes at once; the prompt skips a window already gone.
        std::optional<QCoro::Task<>> feedback;
        if (bulkFormCreatedPrompt()) {
            feedback.emplace(bulkFormCreatedPrompt()(window()));
        }
        // The prompt has already run up to its first wait, and code run there may have closed the
        // form, so the guard is tested again.
        if (!self) {
            co_return;
        }
        form_->setSubmitting(false);
        // Without a readable folio (the user has been warned) there is no booking to open.
        const QString route =
            !folio || folio->reservations.isEmpty()
                ? QString()
                : QStringLiteral("/room/bookings/%1/%2").arg(folio->id).arg(folio->reservations.first().id);
        // Closing comes before opening the booking, because closeWith pops only while this form is
        // on top. The lines after it use only locals and the router instance, not members.
        closeWith(true);
        if (AppRouter* router = AppRouter::instance(); router && !route.isEmpty()) {
            auto opened = router->push(route);
        }
    } catch (const std::exception&) {
        // C++ does not allow co_await inside a catch handler, so the exception is kept and
        // failSubmit is awaited below, provided the form still exists.
        failure = std::current_exception();
    }
    if (failure && self) {
        co_await form_->failSubmit(failure);
    }
}

// The signal goes out in any case, so a form shown outside a navigator still reports its result.
// The pop is limited to the top page, so a page opened above this one is not closed by mistake.
void FolioAndBulkReservationForm::closeWith(const QVariant& result) {
    Q_EMIT closedWithResult(result);
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(result);
    }
}
