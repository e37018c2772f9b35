/*
 * Shows the session's rate plans as cards and edits one plan at a time in a form with a live price
 * preview. The page hands its card builder, form factory and two session functions to a shared
 * list, which reads and reloads the plans through them. The form copies its two price texts into
 * members as they are typed and works out the preview from those copies. Submitting validates,
 * builds a whole RatePlan from the field values, writes it, reloads the session's plans and only
 * then closes. The field keys in buildFields() and save() must match.
 */
#include "features/pricing/ui/rate_plans_page.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "features/pricing/rate_plan_rules.h"
#include "router/ui/navigator.h"
#include "session/ui/session_list.h"
#include "session/ui/settings_form_parts.h"
#include "session/user_config_inherited_widget.h"
#include "shared/number_text.h"
#include "shared/services/room_services.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_switch_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/label.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace settings_form;

namespace {

const QColor kRatePlanInactivePill(0xFF, 0xEE, 0xEE, 0xEE);
const QColor kRatePlanPreviewBackground(0xEE, 0xEE, 0xEE);

// A null session gives an empty list, so callers need no check of their own.
QList<RatePlan> sessionRatePlans(const UserConfigInheritedWidget* session) {
    return session ? session->ratePlans() : QList<RatePlan>();
}

// Used by the page's list and by RatePlanForm::save(), so both refresh the same data. The session
// is held by reference across the wait and must outlive the fetch.
QCoro::Task<> refetchSessionRatePlans(UserConfigInheritedWidget& session) {
    co_await session.fetchRatePlans();
}

// Empty both without a session and while the session has no user config. The form then leaves out
// its meal plan chips, and a card shows no meal plan pill.
QList<PyTupleIntStr> ratePlanMealPlans(const QWidget* context) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    return session && session->userConfig() ? session->userConfig()->mealPlans : QList<PyTupleIntStr>();
}

QWidget* ratePlanPill(const QString& text, const QColor& color, const QString& objectName) {
    QLabel* label = plainLabel(text);
    label->setFont(themeFont(TextRole::bodySmall));
    auto* box = new Label({.color = color, .child = label, .radius = 10, .padding = {8, 2, 8, 2}});
    box->setObjectName(objectName);
    return box;
}

// A number field that may stay blank; anything typed must be a number.
Validator ratePlanBlankOrNumber() {
    // An empty string means valid; anything else is the error message, looked up when the check
    // runs and so in the language current at that moment.
    return [](const QVariant& value) {
        return rate_plan_rules::isBlankOrNumber(value.toString())
                   ? QString()
                   : AppLocalizations::current().commonInvalidNumber();
    };
}

// An unset multiplier opens as a blank field, not as 0, which would be a real factor.
QString ratePlanDecimals(std::optional<double> value) {
    return value ? fieldDecimalText(*value) : QString();
}

// The room types as chips: the enabled ones first, then the disabled ones struck through.
FormFilterChipsField* ratePlanRoomTypeChips(FormState* form, const QList<RoomType>& roomTypes,
                                            const QList<qint64>& chosen) {
    // Two passes over the same list keep the given order within each group: A, B (deleted), C
    // comes out as A, C, B. The strike-out loop below needs this list again to tell which chip
    // belongs to which type.
    QList<RoomType> ordered;
    for (const bool deleted : {false, true}) {
        for (const RoomType& type : roomTypes) {
            if (type.deleted == deleted) {
                ordered.append(type);
            }
        }
    }
    FormFilterChipsField::Options options;
    options.title = AppLocalizations::current().settingsRatePlanRoomTypes();
    for (const RoomType& type : ordered) {
        options.choices.append({QVariant::fromValue(type.id), type.name});
    }
    for (const qint64 id : chosen) {
        options.initial.append(QVariant::fromValue(id));
    }
    auto* field = new FormFilterChipsField(form, QStringLiteral("room_types"), std::move(options));
    field->setObjectName(QStringLiteral("field_rate_plan_room_types"));
    const QList<QToolButton*> chips = field->chips();
    // Chip i is taken to stand for ordered.at(i), because the choices were appended in that order.
    // Both lengths are tested so that neither list can be overrun.
    for (qsizetype i = 0; i < chips.size() && i < ordered.size(); ++i) {
        if (ordered.at(i).deleted) {
            QFont font = chips.at(i)->font();
            font.setStrikeOut(true);
            chips.at(i)->setFont(font);
            // The colour rule is appended because setStyleSheet() replaces the whole text and
            // would drop the rules the chip already has.
            chips.at(i)->setStyleSheet(
                chips.at(i)->styleSheet() +
                QStringLiteral("QToolButton { color: %1; }").arg(themeColorName(ColorRole::outline)));
        }
    }
    return field;
}

}  // namespace

RatePlansPage::RatePlansPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("rate_plans_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    SettingsListSetup<RatePlan> setup;
    setup.chrome =
        settingsListChrome(l10n.settingsNoRatePlansTitle(), l10n.settingsNoRatePlansBody(), DocsPage::pricing,
                           QStringLiteral("fab_new_rate_plan"), l10n.settingsNewRatePlanButton());
    // This closure holds a bare this, so the list must not call it once the page is gone; the name
    // and form closures capture nothing.
    setup.inputs.titleAndBody = [this](const RatePlan& plan) { return card(plan); };
    setup.inputs.itemText = [](const RatePlan& plan) { return plan.name; };
    setup.form = [](std::optional<RatePlan> plan) -> QWidget* { return new RatePlanForm(std::move(plan)); };
    grid_ = addSessionList(this, std::move(setup),
                           SessionListSource<RatePlan>{&sessionRatePlans, &refetchSessionRatePlans});
}

// Returns title and body as two widgets without a parent, so the caller has to take ownership of
// both.
std::pair<QWidget*, QWidget*> RatePlansPage::card(const RatePlan& plan) const {
    auto* title = new QWidget;
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* name = plainLabel(plan.name);
    name->setObjectName(QStringLiteral("rate_plan_card_title"));
    name->setFont(themeFont(TextRole::titleMedium));
    // Stretch 1 gives the name the spare width and holds the pill at the right edge.
    row->addWidget(name, 1);
    if (!plan.active) {
        row->addWidget(ratePlanPill(AppLocalizations::current().commonInactive(), kRatePlanInactivePill,
                                    QStringLiteral("rate_plan_inactive_pill")),
                       0, Qt::AlignRight);
    }
    return {title, body(plan)};
}

// Stacks the price rule, the pills and the room types. The rule and the room type line bring their
// own spacing, so a plan without them leaves no gap.
QWidget* RatePlansPage::body(const RatePlan& plan) const {
    const AppLocalizations& l10n = AppLocalizations::current();
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (const std::optional<QString> rule = rate_plan_rules::ruleLine(plan, l10n)) {
        QLabel* line = plainLabel(*rule);
        line->setObjectName(QStringLiteral("rate_plan_card_rule"));
        column->addWidget(line);
        column->addSpacing(10);
    }
    auto* pills = new QWidget;
    auto* flow = new FlowLayout(pills, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    // The plan stores only a code; its label comes from the session. The first match wins, and an
    // unknown code gives no pill.
    for (const PyTupleIntStr& pair : ratePlanMealPlans(this)) {
        if (pair.code == plan.mealPlan) {
            flow->addWidget(ratePlanPill(pair.label, themeColor(ColorRole::secondaryContainer),
                                         QStringLiteral("rate_plan_meal_plan_pill")));
            break;
        }
    }
    if (plan.sellOnline) {
        QColor tertiary = themeColor(ColorRole::tertiary);
        tertiary.setAlphaF(0.2F);
        flow->addWidget(
            ratePlanPill(l10n.drawerBookingEngine(), tertiary, QStringLiteral("rate_plan_online_pill")));
    }
    column->addWidget(pills);

    // Walking the session's types instead of the plan's ids puts the names in session order and
    // drops ids the session does not know: ids 9, 4, 7 against session types 4 and 9 list the
    // names of 4 and 9.
    QStringList offeredOn;
    if (const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this)) {
        for (const RoomType& type : session->roomTypes()) {
            if (plan.roomTypes.contains(type.id)) {
                offeredOn.append(type.name);
            }
        }
    }
    if (!offeredOn.isEmpty()) {
        column->addSpacing(8);
        QLabel* line = plainLabel(l10n.settingsRatePlanRoomTypes() + QStringLiteral(": ") +
                                  offeredOn.join(QStringLiteral(", ")));
        line->setObjectName(QStringLiteral("rate_plan_card_room_types"));
        line->setFont(themeFont(TextRole::bodySmall));
        line->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::outline)));
        line->setWordWrap(true);
        // Caps the wrapped text at two lines plus 2 pixels so a long list cannot stretch the card:
        // a line spacing of 16 gives 34. The font has to be set first, since the metrics come from
        // it.
        line->setMaximumHeight(line->fontMetrics().lineSpacing() * 2 + 2);
        column->addWidget(line);
    }
    return body;
}

// The order matters: form_ must exist before buildFields() attaches fields to it, and
// updatePreview() comes last because it needs preview_ and the two text copies made there. Whether
// plan_ is set decides between add and update in the titles, the initial values and the request
// save() sends.
RatePlanForm::RatePlanForm(std::optional<RatePlan> plan, QWidget* parent)
    : QWidget(parent), plan_(std::move(plan)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("rate_plan_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    page_ = new FullPageForm(form_, buildFields(),
                             plan_ ? l10n.settingsUpdateRatePlanTitle() : l10n.settingsAddRatePlanTitle(),
                             plan_ ? l10n.commonUpdate() : l10n.commonAdd());
    page_->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
    updatePreview();
}

// Creates the fields in screen order, each with the key under which save() finds its value. A key
// such as sell_online renamed on one side only would make save() read an invalid QVariant, which
// quietly turns into false.
QWidget* RatePlanForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    preview_ = new QLabel;
    preview_->setObjectName(QStringLiteral("rate_plan_preview"));
    preview_->setTextFormat(Qt::RichText);
    preview_->setWordWrap(true);
    QFont condensed = preview_->font();
    condensed.setFamily(QStringLiteral("IBMPlexSansCondensedRegular"));
    preview_->setFont(condensed);
    preview_->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurface)));
    auto* previewBubble = new MessageBubble({.type = MessageType::info,
                                             .child = preview_,
                                             .title = l10n.settingsCalculationPreview(),
                                             .bgColor = kRatePlanPreviewBackground});
    previewBubble->setOpen(true);
    column->addWidget(previewBubble);

    auto* name = new FormTextField(form_, QStringLiteral("name"),
                                   {.label = l10n.commonName(),
                                    .initialText = plan_ ? plan_->name : QString(),
                                    .validator = Validators::required()});
    name->setObjectName(QStringLiteral("field_rate_plan_name"));
    column->addWidget(withHelp(name, l10n.settingsRatePlanNameHelp()));

    // Filled by hand because textChanged is connected only after the field got its initial text.
    // Without this the first preview would miss the multiplier of a plan being edited.
    multiplierText_ = plan_ ? ratePlanDecimals(plan_->priceMultiplier) : QString();
    // A multiplier below zero would price nights below nothing; the fixed amount may be negative (a
    // discount), but must read as money.
    auto* multiplier = new FormTextField(
        form_, QStringLiteral("price_multiplier"),
        {.label = l10n.settingsPriceMultiplier(),
         .initialText = multiplierText_,
         .validator = Validators::compose({ratePlanBlankOrNumber(), Validators::nonNegativeNumber()})});
    multiplier->setObjectName(QStringLiteral("field_rate_plan_multiplier"));
    connect(multiplier->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        multiplierText_ = text;
        updatePreview();
    });
    column->addWidget(withHelp(multiplier, l10n.settingsPriceMultiplierHelp()));

    amountText_ =
        plan_ && plan_->absoluteAmount ? propertyAmountFieldText(*plan_->absoluteAmount) : QString();
    auto* amount = new FormTextField(
        form_, QStringLiteral("absolute_amount"),
        {.label = l10n.settingsFixedAmount(),
         .initialText = amountText_,
         .validator =
             Validators::compose({ratePlanBlankOrNumber(), Validators::money(l10n.commonInvalidNumber())})});
    amount->setObjectName(QStringLiteral("field_rate_plan_amount"));
    // Runs at every change of the text, before any validation, so the preview is also worked out
    // from half-typed numbers.
    connect(amount->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& text) {
        amountText_ = text;
        updatePreview();
    });
    column->addWidget(withHelp(amount, l10n.settingsFixedAmountHelp()));

    const QList<PyTupleIntStr> mealPlans = ratePlanMealPlans(this);
    if (!mealPlans.isEmpty()) {
        // A new plan asks for code 5. The first code is the fallback when the wanted one is not
        // listed: with codes 1 and 3 and 5 wanted, initial stays 1, so the preselected value is
        // always one of the choices.
        const qint64 wanted = plan_ ? plan_->mealPlan : 5;
        qint64 initial = mealPlans.first().code;
        FormFilterChipsField::Options options;
        options.title = l10n.folioMealPlan();
        for (const PyTupleIntStr& pair : mealPlans) {
            options.choices.append({QVariant::fromValue(pair.code), pair.label});
            if (pair.code == wanted) {
                initial = wanted;
            }
        }
        options.initial = {QVariant::fromValue(initial)};
        options.validator = Validators::required();
        options.singleChoice = true;
        options.showCheckmark = false;
        auto* meal = new FormFilterChipsField(form_, QStringLiteral("meal_plan"), std::move(options));
        meal->setObjectName(QStringLiteral("field_rate_plan_meal_plan"));
        column->addWidget(withHelp(meal, l10n.settingsRatePlanMealPlanHelp()));
    }

    column->addWidget(
        withHelp(ratePlanRoomTypeChips(form_, session ? session->roomTypes() : QList<RoomType>(),
                                       plan_ ? plan_->roomTypes : QList<qint64>()),
                 l10n.settingsRatePlanRoomTypesHelp()));
    // A new plan starts with online sale off but active on, so selling it online takes a
    // deliberate step.
    auto* online =
        new FormSwitchField(form_, QStringLiteral("sell_online"), l10n.settingsRatePlanSellOnline(),
                            plan_ && plan_->sellOnline, l10n.settingsRatePlanSellOnlineSubtitle());
    online->setObjectName(QStringLiteral("field_rate_plan_sell_online"));
    column->addWidget(online);
    auto* active = new FormSwitchField(form_, QStringLiteral("active"), l10n.settingsPlanIsActive(),
                                       plan_ ? plan_->active : true, l10n.settingsPlanIsActiveSubtitle());
    active->setObjectName(QStringLiteral("field_rate_plan_active"));
    column->addWidget(active);
    column->addStretch(1);
    return fields;
}

QString RatePlanForm::previewText() const {
    return previewPlain_;
}

// Keeps the result in two forms: plain text for previewText() and HTML for the label.
void RatePlanForm::updatePreview() {
    const rate_plan_rules::Preview preview = rate_plan_rules::ratePlanPreview(
        rate_plan_rules::readMultiplier(multiplierText_), rate_plan_rules::readAmount(amountText_),
        AppLocalizations::current());
    previewPlain_ = preview.plainText();
    // Without a calculation only the lead is shown; going on would add empty bold tags and a stray
    // full stop.
    if (preview.isEmpty()) {
        preview_->setText(preview.lead.toHtmlEscaped());
        return;
    }
    // Each part is escaped before the tags go around it, because the label reads HTML and a < or &
    // in a text would be taken as markup.
    preview_->setText(preview.lead.toHtmlEscaped() + QStringLiteral("<b>") + preview.value.toHtmlEscaped() +
                      QStringLiteral("</b>") + preview.middle.toHtmlEscaped() + QStringLiteral("<b>") +
                      preview.result.toHtmlEscaped() + QStringLiteral(".</b>"));
}

// The running check comes first, so a second click during a save neither validates again nor sends
// the plan twice.
void RatePlanForm::submit() {
    if (form_->isSubmitting() || !form_->validate()) {
        return;
    }
    // The values move into the coroutine frame of save() and so outlive this call. The task handle
    // is dropped on return; a QCoro coroutine runs on without it.
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

QCoro::Task<> RatePlanForm::save(QVariantMap values) {
    // buildFields() adds this field only when meal plans exist, so otherwise the key is missing
    // and value() gives an invalid QVariant. Unchecked, toLongLong() would turn that into code 0.
    const QVariant meal = values.value(QStringLiteral("meal_plan"));
    if (!meal.isValid()) {
        // A property without meal plans: no plan can be chosen, so nothing is sent.
        throw FormProblem(
            QStringLiteral("There was a problem with the information you submitted. Please "
                           "double-check what you entered and try again."));
    }
    // Built from scratch and not from plan_, so a member added to RatePlan later must be filled in
    // here too, or an edit sends its default.
    RatePlan plan;
    // The record carries 0 for new and changed plans alike; an update passes the real id as a
    // separate argument.
    plan.id = 0;
    plan.name = values.value(QStringLiteral("name")).toString();
    plan.active = values.value(QStringLiteral("active")).toBool();
    plan.priceMultiplier =
        rate_plan_rules::readMultiplier(values.value(QStringLiteral("price_multiplier")).toString());
    // Blank is none; a typed amount is sent as typed, never as null in place of one too large to read.
    const QVariant amount = values.value(QStringLiteral("absolute_amount"));
    plan.absoluteAmount = Validators::isEmpty(amount) ? std::nullopt : std::optional(formMoney(amount));
    plan.mealPlan = meal.toLongLong();
    for (const QVariant& id : values.value(QStringLiteral("room_types")).toList()) {
        plan.roomTypes.append(id.toLongLong());
    }
    plan.sellOnline = values.value(QStringLiteral("sell_online")).toBool();
    // The form may be destroyed while a request runs. This guard lives in the coroutine frame, so
    // it can still be asked then; after each wait it must be checked before this is used.
    QPointer<RatePlanForm> self(this);
    if (plan_) {
        co_await RoomService::updateRatePlan(plan, plan_->id);
    } else {
        co_await RoomService::createRatePlan(plan);
    }
    if (!self) {
        co_return;
    }
    // The reload is a second wait in which the form may vanish, hence the second check of self
    // below.
    co_await refetchAfterSave(this, &refetchSessionRatePlans);
    if (self) {
        // Pops only while this form is the top page; with another page over it, pop() would close
        // that one instead.
        if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
            navigator->pop(QVariant(true));
        }
    }
}
