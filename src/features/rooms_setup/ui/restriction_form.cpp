/*
 * Builds the page that adds or changes one stay rule and turns its values back into a
 * RoomTypeRestriction. The constructor lays out fields tied to one FormState, with start values
 * from restriction_ or defaults. submit() validates and passes the collected values to save(),
 * which reads them by field name, sends them through RestrictionService and closes the page. Field
 * names and the special dropdown values are a contract between buildFields() and save(): a change
 * on one side needs the same change on the other.
 */
#include "features/rooms_setup/ui/restriction_form.h"

#include "core/clock.h"
#include "features/rooms_setup/restriction_service.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/form_date_range_field.h"
#include "shared/ui/form_dropdown_field.h"
#include "shared/ui/form_expansion_tile.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_switch_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Dropdown values for choices that have no id. save() turns 0 into an empty room type or rate
// plan, and -1 into an empty plan with baseRateOnly set, so none of them may coincide with a real
// id.
constexpr qint64 kWholeProperty = 0;
constexpr qint64 kAllRates = 0;
constexpr qint64 kBaseRateOnly = -1;

QWidget* restrictionWithHint(QWidget* field, const QString& hint) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Adding the field to the box's layout makes it a child of the box, so callers place the
    // returned box and not the field.
    column->addWidget(field);
    QLabel* text = plainLabel(hint);
    text->setWordWrap(true);
    text->setFont(themeFont(TextRole::bodySmall));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    column->addWidget(text);
    return box;
}

// Lists the whole property, then the types not marked deleted, then the rule's own type if it was
// not among them. With type 1, a deleted type 2 and a rule on 2, the values are 0, 1, 2.
QList<FormDropdownField::Entry> roomTypeEntries(const QList<RoomType>& roomTypes,
                                                std::optional<qint64> ruleType) {
    QList<FormDropdownField::Entry> entries{
        {QVariant::fromValue(kWholeProperty), QStringLiteral("All room types (whole property)")}};
    // Starts true when the rule names no type. The || below then stops before *ruleType, so an
    // empty optional is never read.
    bool ruleTypeOffered = !ruleType;
    for (const RoomType& type : roomTypes) {
        if (!type.deleted) {
            entries.append({QVariant::fromValue(type.id), type.name});
            ruleTypeOffered = ruleTypeOffered || type.id == *ruleType;
        }
    }
    if (!ruleTypeOffered) {
        // The rule's room type was disabled or removed since: it stays offered, marked, so that saving an
        // unrelated change never widens the rule to the whole property.
        QString name = QStringLiteral("Room type #") + QString::number(*ruleType);
        // A deleted type that is still listed gives its name; an id not in the list keeps the
        // numbered text, such as "Room type #7".
        for (const RoomType& type : roomTypes) {
            if (type.id == *ruleType) {
                name = type.name;
            }
        }
        entries.append({QVariant::fromValue(*ruleType), name + QStringLiteral(" (disabled)")});
    }
    return entries;
}

// Offers the active plans and also the rule's own plan when it is inactive. A plan missing from
// the list is added by number, so the dropdown has an entry for its initial value and an unrelated
// change does not lose the rate.
QList<FormDropdownField::Entry> ratePlanEntries(const QList<RatePlan>& ratePlans,
                                                std::optional<qint64> rulePlan) {
    QList<FormDropdownField::Entry> entries;
    bool rulePlanOffered = !rulePlan;
    for (const RatePlan& plan : ratePlans) {
        if (plan.active || (rulePlan && plan.id == *rulePlan)) {
            entries.append({QVariant::fromValue(plan.id), plan.name});
            rulePlanOffered = rulePlanOffered || plan.id == *rulePlan;
        }
    }
    if (!rulePlanOffered) {
        entries.append(
            {QVariant::fromValue(*rulePlan), QStringLiteral("Rate #") + QString::number(*rulePlan)});
    }
    return entries;
}

}  // namespace

// buildFields() reads restriction_ and form_, so both are set by the initialisers first. An empty
// restriction_ means a new rule; it decides the title, the button text and whether save() creates
// or updates.
RestrictionForm::RestrictionForm(std::optional<RoomTypeRestriction> restriction, QWidget* parent)
    : QWidget(parent), restriction_(std::move(restriction)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("restriction_form"));
    const QString verb = restriction_ ? QStringLiteral("Update") : QStringLiteral("Add");
    auto* page = new FullPageForm(form_, buildFields(), verb + QStringLiteral(" Restriction"), verb);
    page->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

QString RestrictionForm::datesHint(const std::optional<std::pair<QDate, QDate>>& range) {
    const QString tail = QStringLiteral("Tap the same date twice for one night.");
    if (!range) {
        return QStringLiteral("Both dates included. ") + tail;
    }
    // daysTo() counts the steps between the dates, so 1 is added to include both ends: the 10th to
    // the 12th gives 2 + 1 = 3 nights, and the same date twice gives 0 + 1 = 1.
    return restrictionNightsText(range->first.daysTo(range->second) + 1) +
           QStringLiteral(", both dates included. ") + tail;
}

// Unusable input gives 0, which save() reads as whole property, all rates or no length rule, so a
// value absent from the map is not an error. The text " 12 " gives 12, while "2.5" does not parse
// as an integer and gives 0.
qint64 RestrictionForm::asInt(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        return 0;
    }
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return value.toLongLong();
        case QMetaType::Double:
        case QMetaType::Float: {
            // Only a number a 64-bit integer holds is cast; anything beyond counts as none.
            const double number = value.toDouble();
            // The limits lie just inside the 64-bit range of about 9.22e18, because casting a
            // double beyond it is undefined. NaN fails the comparisons and gives 0. The cast drops
            // the fraction, so 2.9 becomes 2.
            return number > -9.2e18 && number < 9.2e18 ? static_cast<qint64>(number) : 0;
        }
        default: {
            bool ok = false;
            const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
            return ok ? parsed : 0;
        }
    }
}

QWidget* RestrictionForm::buildFields() {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    const QList<RoomType> roomTypes = session ? session->roomTypes() : QList<RoomType>();
    const QList<RatePlan> ratePlans = session ? session->ratePlans() : QList<RatePlan>();
    const std::optional<RoomTypeRestriction>& rule = restriction_;
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    QLabel* intro =
        plainLabel(QStringLiteral("Restrictions and stay rules are pushed to connected OTAs (Booking.com, "
                                  "Airbnb, etc.) for the selected "
                                  "dates."));
    intro->setWordWrap(true);
    intro->setFont(themeFont(TextRole::labelLarge));
    column->addWidget(new MessageBubble({.type = MessageType::info, .child = intro}));

    const std::optional<qint64> ruleType = rule ? rule->roomType : std::nullopt;
    auto* roomType =
        new FormDropdownField(form_, QStringLiteral("room_type_id"),
                              {.label = QStringLiteral("Applies to"),
                               .entries = roomTypeEntries(roomTypes, ruleType),
                               .initial = QVariant::fromValue(ruleType.value_or(kWholeProperty))});
    roomType->setObjectName(QStringLiteral("field_restriction_room_type"));
    column->addWidget(restrictionWithHint(
        roomType, QStringLiteral("Choose a single room type, or apply to the whole property.")));

    const std::optional<qint64> rulePlan = rule ? rule->ratePlan : std::nullopt;
    const bool ruleBaseOnly = rule && rule->baseRateOnly;
    const QList<FormDropdownField::Entry> plans = ratePlanEntries(ratePlans, rulePlan);
    // The rate dropdown is left out when there is no plan to offer and the rule is not tied to the
    // base rate. save() then finds no rate_plan_id, asInt() gives 0 and the rule covers all rates.
    if (!plans.isEmpty() || rulePlan || ruleBaseOnly) {
        QList<FormDropdownField::Entry> entries{
            {QVariant::fromValue(kAllRates), QStringLiteral("All rates")},
            {QVariant::fromValue(kBaseRateOnly), QStringLiteral("Base rate only")}};
        entries.append(plans);
        // A named plan takes precedence over the base-rate flag: a rule on plan 7 starts at 7
        // whatever the flag says.
        const qint64 initial = rulePlan ? *rulePlan : (ruleBaseOnly ? kBaseRateOnly : kAllRates);
        auto* rate = new FormDropdownField(
            form_, QStringLiteral("rate_plan_id"),
            {.label = QStringLiteral("Rate"), .entries = entries, .initial = QVariant::fromValue(initial)});
        rate->setObjectName(QStringLiteral("field_restriction_rate_plan"));
        column->addWidget(restrictionWithHint(
            rate,
            QStringLiteral(
                "Choose one rate, or apply to all of them. The base rate is the room type's own price.")));
    }

    const QDate today = Clock::instance().now().date();
    QDate first = today;
    QDate last = today.addDays(730);
    DateRange initialRange{today, today};
    // The range on offer runs from today to 730 days ahead. An existing rule may start earlier or
    // end later, so the bounds are stretched to hold both its dates. A rule from 3 days ago until
    // tomorrow moves the first date back by 3 days and leaves the last one alone.
    if (rule) {
        first = std::min(first, rule->dateFrom);
        last = std::max(last, rule->dateTo);
        initialRange = {rule->dateFrom, rule->dateTo};
    }
    auto* dates = new FormDateRangeField(form_, QStringLiteral("dates"),
                                         {.label = QStringLiteral("Dates"),
                                          .firstDate = first,
                                          .lastDate = last,
                                          .initial = initialRange,
                                          .validator = Validators::required()});
    dates->setObjectName(QStringLiteral("field_restriction_dates"));
    datesHint_ = plainLabel(QString());
    datesHint_->setObjectName(QStringLiteral("restriction_dates_hint"));
    datesHint_->setWordWrap(true);
    datesHint_->setFont(themeFont(TextRole::bodySmall));
    const auto showHint = [this, dates] {
        const std::optional<DateRange> range = dates->range();
        datesHint_->setText(
            datesHint(range ? std::optional(std::pair(range->start, range->end)) : std::nullopt));
    };
    connect(dates, &FormField::valueChanged, this, showHint);
    // The label was created empty, so it is filled once here for the initial range; the connection
    // covers later changes.
    showHint();
    auto* datesBox = new QWidget;
    auto* datesColumn = new QVBoxLayout(datesBox);
    datesColumn->setContentsMargins(0, 0, 0, 0);
    datesColumn->setSpacing(4);
    datesColumn->addWidget(dates);
    datesColumn->addWidget(datesHint_);
    column->addWidget(datesBox);

    // One row per number field. name is the key save() reads, key becomes the widget's object
    // name, and member points at the field of the rule that supplies the start text, so one loop
    // builds them all. A new rule starts at 0.
    struct Count {
        const char* name;
        const char* label;
        const char* hint;
        const char* key;
        qint64 RoomTypeRestriction::*member;
    };
    const Count counts[] = {
        {"min_stay_arrival", "Min stay on arrival",
         "Minimum nights if arriving on a covered date. 0 = no rule.", "field_restriction_min_stay_arrival",
         &RoomTypeRestriction::minStayArrival},
        {"min_stay_through", "Min stay through", "Minimum nights if staying through. Pushed to OTAs only.",
         "field_restriction_min_stay_through", &RoomTypeRestriction::minStayThrough},
        {"max_stay", "Max stay", "Maximum nights. 0 = no limit.", "field_restriction_max_stay",
         &RoomTypeRestriction::maxStay},
    };
    QList<QWidget*> countFields;
    for (const Count& count : counts) {
        auto* field = new FormTextField(form_, QString::fromLatin1(count.name),
                                        {.label = QString::fromLatin1(count.label),
                                         .initialText = QString::number(rule ? (*rule).*(count.member) : 0),
                                         .validator = Validators::nonNegativeInteger(
                                             QStringLiteral("This field requires a valid integer."))});
        field->setObjectName(QString::fromLatin1(count.key));
        countFields.append(restrictionWithHint(field, QString::fromLatin1(count.hint)));
    }
    column->addWidget(new FormExpansionTile(
        QStringLiteral("Length of stay rules"),
        QStringLiteral("Minimum and maximum nights. Leave at 0 to apply no rule."), true, countFields));

    struct Switch {
        const char* name;
        const char* title;
        const char* subtitle;
        bool RoomTypeRestriction::*member;
    };
    const Switch switches[] = {
        {"closed_to_arrival", "Closed to arrival (CTA)", "Guests cannot check in on a covered date",
         &RoomTypeRestriction::closedToArrival},
        {"closed_to_departure", "Closed to departure (CTD)", "Guests cannot check out on a covered date",
         &RoomTypeRestriction::closedToDeparture},
        {"stop_sell", "Stop sell", "Soft block: stop selling on OTAs (channel manager only)",
         &RoomTypeRestriction::stopSell},
    };
    for (const Switch& choice : switches) {
        auto* field =
            new FormSwitchField(form_, QString::fromLatin1(choice.name), QString::fromLatin1(choice.title),
                                rule && (*rule).*(choice.member), QString::fromLatin1(choice.subtitle));
        field->setObjectName(QStringLiteral("field_restriction_") + QString::fromLatin1(choice.name));
        column->addWidget(field);
    }
    column->addStretch(1);
    return fields;
}

// Does nothing while a save is running or when a field is invalid. The lambda is a plain function
// that forwards to save(), so the coroutine depends on the form and not on the lambda's lifetime.
void RestrictionForm::submit() {
    if (form_->isSubmitting() || !form_->validate()) {
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

QCoro::Task<> RestrictionForm::save(QVariantMap values) {
    RoomTypeRestriction rule;
    rule.id = restriction_ ? restriction_->id : std::nullopt;
    const qint64 roomType = asInt(values.value(QStringLiteral("room_type_id")));
    const qint64 rate = asInt(values.value(QStringLiteral("rate_plan_id")));
    rule.roomType = roomType == kWholeProperty ? std::nullopt : std::optional(roomType);
    // Both special values are below 1 and leave the plan empty; the next line tells them apart. So
    // 7 gives plan 7, -1 gives baseRateOnly without a plan, and 0 gives neither.
    rule.ratePlan = rate < 1 ? std::nullopt : std::optional(rate);
    rule.baseRateOnly = rate == kBaseRateOnly;
    const QVariantList range = values.value(QStringLiteral("dates")).toList();
    // value() returns an empty variant for a missing position, so a short list gives an invalid
    // date and not an out-of-range read.
    rule.dateFrom = range.value(0).toDate();
    rule.dateTo = range.value(1).toDate();
    rule.minStayArrival = asInt(values.value(QStringLiteral("min_stay_arrival")));
    rule.minStayThrough = asInt(values.value(QStringLiteral("min_stay_through")));
    rule.maxStay = asInt(values.value(QStringLiteral("max_stay")));
    rule.closedToArrival = values.value(QStringLiteral("closed_to_arrival")).toBool();
    rule.closedToDeparture = values.value(QStringLiteral("closed_to_departure")).toBool();
    rule.stopSell = values.value(QStringLiteral("stop_sell")).toBool();
    // The form may be deleted while the request is pending, so none of its members may be touched
    // after the co_await until self has been checked. If the service throws, the rest is skipped
    // and the form is not closed here.
    QPointer<RestrictionForm> self(this);
    if (restriction_) {
        co_await RestrictionService::updateRestriction(rule, restriction_->id.value_or(0));
    } else {
        co_await RestrictionService::createRestriction(rule);
    }
    if (self) {
        // Pops just when this form is still on top; otherwise the pop would hit a page opened over
        // it.
        if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
            navigator->pop(QVariant(true));
        }
    }
}
