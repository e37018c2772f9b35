/*
 * Lists the seasonal price modifiers as cards and adds, changes or deletes them. The list gives a
 * shared grid its callbacks for loading, drawing, editing and removing; unlike a list fed by the
 * session, it loads its rows straight from RoomService. Editing pushes a SeasonalOverrideForm on
 * the navigator and waits for it to close. The form validates, builds a SeasonalOverride from its
 * field values, writes it and pops itself with true. The month table serves both the card titles
 * and the form's dropdowns, so the two show the same names.
 */
#include "features/pricing/ui/seasonal_overrides_list.h"

#include "app_localizations.h"
#include "router/ui/navigator.h"
#include "session/ui/settings_form_parts.h"
#include "shared/number_text.h"
#include "shared/services/room_services.h"
#include "shared/ui/form_dropdown_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/window_width.h"
#include "shared/validators.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace settings_form;

// Built anew at each call from the current localisation, so the names follow a change of language.
// The numbers are the values stored in startMonth and endMonth, not list positions, which start at
// 0.
QList<std::pair<int, QString>> calendarMonths() {
    const AppLocalizations& l10n = AppLocalizations::current();
    return {
        {1, l10n.commonMonthJanuary()},  {2, l10n.commonMonthFebruary()},  {3, l10n.commonMonthMarch()},
        {4, l10n.commonMonthApril()},    {5, l10n.commonMonthMay()},       {6, l10n.commonMonthJune()},
        {7, l10n.commonMonthJuly()},     {8, l10n.commonMonthAugust()},    {9, l10n.commonMonthSeptember()},
        {10, l10n.commonMonthOctober()}, {11, l10n.commonMonthNovember()}, {12, l10n.commonMonthDecember()}};
}

namespace {

// A month outside 1 to 12 shows its number rather than another month's name.
QString seasonalMonthName(qint64 month) {
    // A linear search by number, so nothing is indexed with an unchecked month: 13 matches no
    // entry and comes back as "13".
    for (const auto& [number, name] : calendarMonths()) {
        if (number == month) {
            return name;
        }
    }
    return QString::number(month);
}

}  // namespace

// Start and end are written as stored and not compared, so a season over the new year needs no
// special case: day 20, month 12 to day 5, month 1 reads "20 December - 5 January" in English.
QString seasonalOverrideTitle(const SeasonalOverride& season) {
    return QString::number(season.startDay) + QLatin1Char(' ') + seasonalMonthName(season.startMonth) +
           QStringLiteral(" - ") + QString::number(season.endDay) + QLatin1Char(' ') +
           seasonalMonthName(season.endMonth);
}

// The closures for cards and forms hold a bare this. That holds up because the layout makes the
// grid a child of this widget, so the grid is destroyed along with it.
SeasonalOverridesList::SeasonalOverridesList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("seasonal_overrides_list"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    CrudGridView::Chrome chrome;
    chrome.emptyTitle = l10n.settingsNoSeasonalPricingTitle();
    chrome.emptySubtitle = l10n.settingsNoSeasonalPricingBody();
    chrome.docsPage = DocsPage::pricing;
    chrome.addKey = QStringLiteral("fab_new_seasonal_override");
    chrome.showDivider = true;

    GenericCrudGridPagination<SeasonalOverride>::Inputs inputs;
    // The query map is ignored: one call brings the whole list, returned as a single page with its
    // second member left empty.
    inputs.fetch = [](QVariantMap) -> QCoro::Task<CrudPage<SeasonalOverride>> {
        auto task = RoomService::fetchSeasonalOverrides();
        QList<SeasonalOverride> loaded = co_await task;
        co_return CrudPage<SeasonalOverride>{loaded, std::nullopt};
    };
    inputs.titleAndBody = [this](const SeasonalOverride& season) { return card(season); };
    inputs.itemText = [](const SeasonalOverride& season) { return seasonalOverrideTitle(season); };
    inputs.itemForm = [this](std::optional<SeasonalOverride> season) { return openForm(std::move(season)); };
    // The season is taken by value, so the coroutine owns its copy while the request runs and does
    // not depend on the grid's row.
    inputs.remove = [](SeasonalOverride season) -> QCoro::Task<> {
        co_await RoomService::deleteSeasonalOverride(std::move(season));
    };
    grid_ = new GenericCrudGridPagination<SeasonalOverride>(std::move(inputs), std::move(chrome));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

// Returns title and body as two widgets without a parent, so the caller has to take ownership of
// both.
std::pair<QWidget*, QWidget*> SeasonalOverridesList::card(const SeasonalOverride& season) const {
    QLabel* title = plainLabel(seasonalOverrideTitle(season));
    title->setObjectName(QStringLiteral("seasonal_override_card_title"));
    title->setFont(themeFont(TextRole::titleMedium));
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* factor = plainLabel(QStringLiteral("x") + twoDecimals(season.priceMultiplier));
    factor->setObjectName(QStringLiteral("seasonal_override_card_multiplier"));
    QFont bold = factor->font();
    bold.setBold(true);
    factor->setFont(bold);
    row->addWidget(factor);
    // The gap is as wide as three spaces in the bold font, so it scales with the text. It is
    // measured after the bold font has been set on the label.
    row->addSpacing(factor->fontMetrics().horizontalAdvance(QStringLiteral("   ")));
    QLabel* description = plainLabel(season.description);
    description->setObjectName(QStringLiteral("seasonal_override_card_description"));
    row->addWidget(description, 1);
    return {title, body};
}

// Completes only when the pushed form has closed, so the grid can wait for the outcome of an edit.
// Without a navigator no form opens and the result is an invalid QVariant, not the true that a
// saved form closes with.
QCoro::Task<QVariant> SeasonalOverridesList::openForm(std::optional<SeasonalOverride> season) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    // The factory captures its own copy of the season, so it does not depend on this coroutine's
    // parameter.
    const Completer<QVariant> closed = navigator->push([season] { return new SeasonalOverrideForm(season); });
    co_return co_await closed;
}

// form_ has to be ready before buildFields() runs, as each field is attached to it. An empty
// season_ means adding; a set one supplies the initial values and the id for the update.
SeasonalOverrideForm::SeasonalOverrideForm(std::optional<SeasonalOverride> season, QWidget* parent)
    : QWidget(parent), season_(std::move(season)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("seasonal_override_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* page = new FullPageForm(
        form_, buildFields(),
        season_ ? l10n.settingsUpdateSeasonalOverrideTitle() : l10n.settingsAddSeasonalOverrideTitle(),
        season_ ? l10n.commonUpdate() : l10n.commonAdd());
    page->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

// Each field gets the key under which save() reads it, so a key must be changed in both places.
QWidget* SeasonalOverrideForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* description = new FormTextField(form_, QStringLiteral("description"),
                                          {.label = l10n.commonDescription(),
                                           .initialText = season_ ? season_->description : QString(),
                                           .validator = Validators::required()});
    description->setObjectName(QStringLiteral("field_seasonal_description"));
    column->addWidget(description);
    auto* multiplier = new FormTextField(
        form_, QStringLiteral("price_multiplier"),
        {.label = l10n.settingsPriceMultiplier(),
         .initialText = season_ ? fieldDecimalText(season_->priceMultiplier) : QString(),
         .validator = Validators::compose({Validators::required(), Validators::nonNegativeNumber()})});
    multiplier->setObjectName(QStringLiteral("field_seasonal_multiplier"));
    column->addWidget(withHelp(multiplier, l10n.settingsPriceMultiplierHelp()));

    QList<FormDropdownField::Entry> days;
    // Values are stored as qint64, the type of the SeasonalOverride members, so an initial value
    // and its entry hold the same type.
    for (int day = 1; day <= 31; ++day) {
        days.append({QVariant::fromValue(qint64(day)), QString::number(day)});
    }
    QList<FormDropdownField::Entry> months;
    for (const auto& [number, name] : calendarMonths()) {
        months.append({QVariant::fromValue(qint64(number)), name});
    }
    // Reads one member of the season through a member pointer, so the four dropdowns can share a
    // loop. A new modifier gives an invalid QVariant, so no day or month is preselected and the
    // required validator asks for a choice.
    const auto initial = [this](qint64 SeasonalOverride::*member) {
        return season_ ? QVariant::fromValue(season_.value().*member) : QVariant();
    };
    // One row describes one dropdown. The entries pointer refers to the local days and months
    // lists, so a Choice must not be kept beyond this function. The name serves twice, as form key
    // and as object name ending: "start_day" gives "field_seasonal_start_day".
    struct Choice {
        const char* name;
        QString label;
        const QList<FormDropdownField::Entry>* entries;
        qint64 SeasonalOverride::*member;
    };
    const Choice choices[] = {
        {"start_day", l10n.settingsStartDay(), &days, &SeasonalOverride::startDay},
        {"start_month", l10n.settingsStartMonth(), &months, &SeasonalOverride::startMonth},
        {"end_day", l10n.settingsEndDay(), &days, &SeasonalOverride::endDay},
        {"end_month", l10n.settingsEndMonth(), &months, &SeasonalOverride::endMonth},
    };
    auto* grid = new QWidget;
    auto* rows = new QGridLayout(grid);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(8);
    // The width is read once, while the fields are built; a later resize does not rearrange them.
    const int perRow = isWideWindow(this) ? 4 : 2;
    int at = 0;
    for (const Choice& choice : choices) {
        auto* field = new FormDropdownField(form_, QString::fromLatin1(choice.name),
                                            {.label = choice.label,
                                             .entries = *choice.entries,
                                             .initial = initial(choice.member),
                                             .validator = Validators::required()});
        field->setObjectName(QStringLiteral("field_seasonal_") + QString::fromLatin1(choice.name));
        // Fills the grid row by row. With 2 per row, positions 0 to 3 land in (0,0), (0,1), (1,0)
        // and (1,1), which puts the start above the end; with 4 per row all share row 0.
        rows->addWidget(field, at / perRow, at % perRow);
        ++at;
    }
    column->addWidget(grid);
    column->addStretch(1);
    return fields;
}

void SeasonalOverrideForm::submit() {
    // Ignores a second submit while one is running, which would otherwise create the same modifier
    // twice.
    if (form_->isSubmitting() || !form_->validate()) {
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

QCoro::Task<> SeasonalOverrideForm::save(QVariantMap values) {
    // A fresh record, not a changed copy of season_, so each member to be written must be set
    // here. The id stays 0, and an update names its target in the second argument.
    SeasonalOverride season;
    season.id = 0;
    season.description = values.value(QStringLiteral("description")).toString();
    season.priceMultiplier = numberOr(values.value(QStringLiteral("price_multiplier")), 0);
    season.startDay = values.value(QStringLiteral("start_day")).toLongLong();
    season.startMonth = values.value(QStringLiteral("start_month")).toLongLong();
    season.endDay = values.value(QStringLiteral("end_day")).toLongLong();
    season.endMonth = values.value(QStringLiteral("end_month")).toLongLong();
    // The form may be closed while the request runs. The guard sits in the coroutine frame and
    // outlives the form, so it is asked before this is used again.
    QPointer<SeasonalOverrideForm> self(this);
    if (season_) {
        co_await RoomService::updateSeasonalOverride(season, season_->id);
    } else {
        co_await RoomService::createSeasonalOverride(season);
    }
    if (self) {
        // Another page may lie on top by now, and pop() would close that one instead of this form.
        if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
            navigator->pop(QVariant(true));
        }
    }
}
