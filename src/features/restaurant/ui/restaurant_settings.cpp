/*
 * Runs the restaurant settings: three tabs for dishes, menu categories and tables, each with a
 * list and a form that adds or edits one entry. Dishes and categories are read from the session,
 * so a write to them is followed by a refetch into the session, while tables are fetched straight
 * from their service. A form goes from submit() through validation to save(), which writes and
 * then closes the page with true. The page can be destroyed during any wait, so the coroutines
 * that use it afterwards hold a QPointer to it and check that first.
 */
#include "features/restaurant/ui/restaurant_settings.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "features/restaurant/restaurant_rules.h"
#include "features/restaurant/restaurant_service.h"
#include "router/ui/navigator.h"
#include "session/auth_utils.h"
#include "session/settings_services.h"
#include "session/ui/session_list.h"
#include "session/ui/settings_form_parts.h"
#include "session/user_config_inherited_widget.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/including_excluding_tax.h"
#include "shared/tab_query.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/form_dropdown_field.h"
#include "shared/ui/form_expansion_tile.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_switch_field.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"
#include "shared/validators.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace settings_form;

namespace {

// A plain function, so that its address can serve both as the page's reload and as the refetch
// after a save or delete. The session is taken by reference and has to outlive the wait.
QCoro::Task<> refetchDishes(UserConfigInheritedWidget& session) {
    co_await session.fetchMenuItems();
}

QCoro::Task<> refetchCategories(UserConfigInheritedWidget& session) {
    co_await session.fetchMenuCategories();
}

// A null session gives an empty list, so the categories tab can be built without one.
QList<MenuCategory> liveMenuCategories(const UserConfigInheritedWidget* session) {
    QList<MenuCategory> live;
    if (session) {
        for (const MenuCategory& category : session->menuCategories()) {
            if (!category.deleted) {
                live.append(category);
            }
        }
    }
    return live;
}

// Pops only while the page is still on top. If another page came to the front during the save, a
// blind pop would close that one instead.
void closeWithResult(QWidget* page) {
    if (Navigator* navigator = Navigator::of(page); navigator && navigator->top() == page) {
        navigator->pop(QVariant(true));
    }
}

void fillWithForm(QWidget* owner, FullPageForm* page) {
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

// Hands back two things: the widget to give to the form page, and through the parameter the column
// that the caller goes on filling. The widget has no parent until it is handed on.
QWidget* fieldColumn(QVBoxLayout*& column) {
    auto* fields = new QWidget;
    column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    return fields;
}

}  // namespace

RestaurantSettings::RestaurantSettings(int initialTab, QWidget* parent)
    : QWidget(parent), tabs_(new QTabWidget) {
    setObjectName(QStringLiteral("restaurant_settings"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    tabs_->setObjectName(QStringLiteral("restaurant_settings_tabs"));
    tabs_->setDocumentMode(true);
    // The order of these tabs is the meaning of initialTab: 0 dishes, 1 categories, 2 tables.
    tabs_->addTab(new KitchenMenuSettingsPage, l10n.settingsTabDishes());
    tabs_->addTab(new MenuCategories, l10n.settingsTabCategories());
    tabs_->addTab(new TablesConfigurationPage, l10n.settingsTabTables());
    // An index outside the range, such as -1 or tabCount itself, opens the dishes.
    tabs_->setCurrentIndex(initialTab >= 0 && initialTab < tabCount ? initialTab : 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({.title = l10n.settingsRestaurantTitle(), .body = tabs_}));
}

int RestaurantSettings::tabFromQuery(const std::optional<QString>& tab) {
    return tabFromQueryText(tab, tabCount);
}

// ----- dishes

KitchenMenuSettingsPage::KitchenMenuSettingsPage(QWidget* parent)
    : QWidget(parent), search_(new QLineEdit), searchError_(plainLabel()), table_(new DvDataTable) {
    setObjectName(QStringLiteral("kitchen_menu_settings_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    search_->setObjectName(QStringLiteral("menu_item_search"));
    search_->setPlaceholderText(l10n.settingsSearchDishHint());
    search_->setAccessibleName(l10n.commonSearch());
    search_->setClearButtonEnabled(true);
    searchError_->setObjectName(QStringLiteral("menu_item_search_error"));
    QPalette palette = searchError_->palette();
    palette.setColor(QPalette::WindowText, themeColor(ColorRole::error));
    searchError_->setPalette(palette);
    // Hidden until filterMenuItems() finds a search text that is too short.
    searchError_->hide();
    table_->setObjectName(QStringLiteral("menu_items_table"));
    // The last dish sits clear of the floating add button.
    table_->setFloatingButtonRoom(DvDataTable::floatingButtonRoom);
    auto* add = new QPushButton(l10n.settingsNewDishButton());
    add->setObjectName(QStringLiteral("fab_new_menu_item"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->addWidget(search_, 1);
    top->addWidget(add);
    layout->addLayout(top);
    layout->addWidget(searchError_);
    layout->addWidget(table_, 1);

    // The list filters while the user types. Return runs the same check again, and with an
    // unchanged text it does not rebuild the table.
    connect(search_, &QLineEdit::textChanged, this, [this] { filterMenuItems(); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { filterMenuItems(); });
    connect(add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });
    // Without a session the page still works but has no rows and nothing to follow.
    if (UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this)) {
        connect(session, &UserConfigInheritedWidget::changed, this, [this] { rebuild(); });
    }
    // The session is looked up when the reload runs, not when it is registered here.
    setWriteReload(
        this, [this] { return reloadSession(UserConfigInheritedWidget::maybeOf(this), &refetchDishes); });
    // The first fill: the changed signal only covers what happens later.
    rebuild();
}

QString KitchenMenuSettingsPage::priceText(const QString& country, Money amount) {
    // A zero amount shows as an empty cell rather than as a price of nothing.
    return amount.isZero() ? QString() : formatCurrency(country, true, 2, amount);
}

void KitchenMenuSettingsPage::filterMenuItems() {
    // Blanks around the text do not count and case is ignored, so " Ab " has two characters. One
    // or two characters only show the hint and leave the last filter in force: deleting from
    // "pasta" down to "pa" keeps the rows for "pas". An empty text passes and brings back all the
    // dishes.
    const QString text = search_->text().trimmed().toLower();
    if (text.size() == 1 || text.size() == 2) {
        searchError_->setText(AppLocalizations::of(this).settingsSearchMinChars());
        searchError_->show();
        return;
    }
    searchError_->hide();
    // Skips the rebuild when only case or outer blanks changed.
    if (text != filter_) {
        filter_ = text;
        rebuild();
    }
}

QList<MenuItem> KitchenMenuSettingsPage::rows() const {
    QList<MenuItem> shown;
    if (const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this)) {
        for (const MenuItem& item : session->menuItems()) {
            // filter_ is already in lower case, so only the name has to be converted. An empty
            // filter lets each dish through that is not deleted.
            if (!item.deleted && (filter_.isEmpty() || item.name.toLower().contains(filter_))) {
                shown.append(item);
            }
        }
    }
    return shown;
}

// Searches the session's whole category list, including deleted ones, so a dish in such a category
// still shows its name. No match or no session gives an empty text.
QString KitchenMenuSettingsPage::categoryName(const MenuItem& item) const {
    if (const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this)) {
        for (const MenuCategory& category : session->menuCategories()) {
            if (category.id == item.properties.category) {
                return category.name;
            }
        }
    }
    return QString();
}

// Puts together the table's whole input anew from the session and the filter. It runs at the
// start, on each change of the session and on each new filter. The callbacks run later, from the
// table, so those that need the page hold it through a guarded pointer.
void KitchenMenuSettingsPage::rebuild() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    // Until the user configuration is there, the country is empty.
    const QString country = session && session->userConfig() ? session->userConfig()->orgCountry : QString();
    const QPointer<KitchenMenuSettingsPage> self(this);
    DvTableInputs<MenuItem> inputs;
    inputs.rows = rows();
    inputs.rowKey = [](const MenuItem& item) { return QStringLiteral("menu_item_row_%1").arg(item.id); };
    inputs.onTap = [self](const MenuItem& item) {
        if (self) {
            self->openForm(item);
        }
    };
    // Takes a pointer to one of the price fields and returns the cell function for it, so the
    // three price columns share one piece of code. The country is copied into that function
    // because it runs after rebuild() has returned.
    const auto price = [country](Money Product::*field) {
        return [country, field](const MenuItem& item) { return priceText(country, item.*field); };
    };
    // Sorts on the amount as a number: 9 comes before 10, where the formatted texts would come the
    // other way round. Prices shown as blank sort as 0.
    const auto number = [](Money Product::*field) {
        return [field](const MenuItem& item) { return QVariant((item.*field).millionths()); };
    };
    // The name sorts on its lower case form, so "apple" and "Apple" rank alike; category and tax
    // sort on the text as shown.
    inputs.columns = {
        {.label = l10n.commonName(),
         .value = [](const MenuItem& item) { return item.name; },
         .flex = 2,
         .sortKey = [](const MenuItem& item) { return QVariant(item.name.toLower()); },
         .priority = DvColumnPriority::primary},
        {.label = l10n.commonCategory(),
         .value = [self](const MenuItem& item) { return self ? self->categoryName(item) : QString(); },
         .flex = 1.4,
         .sortKey =
             [self](const MenuItem& item) { return QVariant(self ? self->categoryName(item) : QString()); }},
        {.label = l10n.commonTax(),
         .value = [](const MenuItem& item) { return item.tax.title; },
         .flex = 1.2,
         .sortKey = [](const MenuItem& item) { return QVariant(item.tax.title); }},
        {.label = l10n.settingsPriceMode2(),
         .value = price(&MenuItem::priceMode2),
         .numeric = true,
         .sortKey = number(&MenuItem::priceMode2),
         .priority = DvColumnPriority::wideOnly},
        {.label = l10n.settingsPriceMode3(),
         .value = price(&MenuItem::priceMode3),
         .numeric = true,
         .sortKey = number(&MenuItem::priceMode3),
         .priority = DvColumnPriority::wideOnly},
        {.label = l10n.commonPrice(),
         .value = price(&MenuItem::price),
         .numeric = true,
         .sortKey = number(&MenuItem::price),
         .priority = DvColumnPriority::amount},
    };
    // The dish is copied into the tap handler, which may run long after the row list built here is
    // gone.
    inputs.trailing = [self](const MenuItem& item, bool) {
        return QList<DvTrailing>{{.text = QString(),
                                  .icon = appIcon(AppIcon::deleteIcon, themeColor(ColorRole::error), 20),
                                  .toolTip = AppLocalizations::current().commonDelete(),
                                  .chipColor = QColor(),
                                  .onTap = [self, item] {
                                      if (self) {
                                          // The coroutine starts at the call, and dropping its
                                          // task does not stop it; it goes on when the dialog is
                                          // answered.
                                          auto asking = self->confirmDelete(item);
                                      }
                                  }}};
    };
    // An empty table means two things: without a filter there are no dishes yet, and the notice
    // says so with a title and a body; with a filter nothing matched.
    if (filter_.isEmpty()) {
        auto* message = new QWidget;
        auto* lines = new QVBoxLayout(message);
        lines->setContentsMargins(0, 0, 0, 0);
        QLabel* title = plainLabel(l10n.settingsNoDishTitle());
        title->setFont(themeFont(TextRole::titleMedium));
        QLabel* body = plainLabel(l10n.settingsNoDishBody());
        body->setWordWrap(true);
        lines->addWidget(title);
        lines->addWidget(body);
        inputs.emptyNotice = new FullPageNotice({.message = message, .docsPage = DocsPage::restaurant});
    } else {
        inputs.emptyNotice =
            new FullPageNotice({.text = l10n.settingsNoDishMatch(), .docsPage = DocsPage::restaurant});
    }
    table_->setInputs(std::move(inputs));
}

// No item opens an empty form, an item opens it for editing. The result of the form is not used
// here, because the table follows the session's changed signal. The lambda keeps its own copy of
// the item for when the navigator builds the page.
void KitchenMenuSettingsPage::openForm(std::optional<MenuItem> item) {
    if (Navigator* navigator = Navigator::of(this)) {
        auto closed = navigator->push([item] { return new MenuItemForm(item); });
        Q_UNUSED(closed);
    }
}

// Asks, deletes, refetches and then reports, in that order. The dish is taken by value so that it
// lives in the coroutine through all the waits; a reference to the caller's copy could dangle.
QCoro::Task<> KitchenMenuSettingsPage::confirmDelete(MenuItem item) {
    QPointer<KitchenMenuSettingsPage> self(this);
    const AppLocalizations& l10n = AppLocalizations::of(this);
    QCoro::Task<bool> asking = ConfirmDialog::ask(this, {.title = l10n.commonDeleteConfirmTitle(item.name),
                                                         .message = l10n.settingsDeleteDishBody(),
                                                         .confirmLabel = l10n.commonDelete(),
                                                         .cancelLabel = l10n.commonCancel(),
                                                         .destructive = true});
    const bool confirmed = co_await asking;
    // Stops when the user declined, and also when the page went away while the dialog was open.
    if (!confirmed || !self) {
        co_return;
    }
    // The exception is kept and dealt with after the handler, since C++ does not allow co_await
    // inside a catch block.
    std::exception_ptr failure;
    try {
        co_await OrgConfigurationService::deleteMenuItem(item.id);
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    // Comes before the failure branch because both outcomes below use the page.
    if (!self) {
        co_return;
    }
    if (failure) {
        // The error is shown first, so the user does not have to wait for the reload to read it.
        showCrudDeleteResult(this, false, backendWriteError(failure));
        co_await reloadIfUnknownWrite(this, failure);
        co_return;
    }
    // Success is reported only after the refetch, and that wait can again outlive the page, hence
    // the check below.
    co_await refetchAfterSave(this, &refetchDishes);
    if (self) {
        showCrudDeleteResult(this, true, QString());
    }
}

// With an item the form edits it, without one it adds a dish. The key given to each field is the
// one save() reads its value by, so a key has to change in both places.
MenuItemForm::MenuItemForm(std::optional<MenuItem> item, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("menu_item_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    const QList<MenuCategory> categories = session ? session->menuCategories() : QList<MenuCategory>();
    // Without a session or a loaded configuration this is false, and the price label then speaks
    // of prices without tax.
    const bool included = session && session->userConfig() && session->userConfig()->productPricesIncludesTax;
    QVBoxLayout* column = nullptr;
    QWidget* fields = fieldColumn(column);
    // The category is required, so a new dish cannot be saved while there is none to choose; the
    // warning says so up front.
    if (categories.isEmpty()) {
        column->addWidget(new MessageBubble(
            {.type = MessageType::warning, .child = plainLabel(l10n.settingsMenuCategoryRequiredWarning())}));
    }
    auto* name = new FormTextField(form_, QStringLiteral("name"),
                                   {.label = l10n.commonName(),
                                    .initialText = item_ ? item_->name : QString(),
                                    .validator = Validators::required()});
    name->setObjectName(QStringLiteral("field_menu_item_name"));
    column->addWidget(withHelp(name, l10n.settingsDishNameHelp()));
    QList<FormDropdownField::Entry> entries;
    for (const MenuCategory& category : categories) {
        // The entries and the initial value both use qint64, so the stored category can be matched
        // to its entry, and save() reads the choice back with toLongLong().
        entries.append({qint64(category.id), category.toString()});
    }
    auto* category =
        new FormDropdownField(form_, QStringLiteral("propertyCategory"),
                              {.label = l10n.settingsCategorySegment(),
                               .entries = entries,
                               .initial = item_ ? QVariant(qint64(item_->properties.category)) : QVariant(),
                               .validator = Validators::required()});
    category->setObjectName(QStringLiteral("field_menu_item_category"));
    column->addWidget(category);
    column->addWidget(new FormSwitchField(form_, QStringLiteral("applyDiscount"), l10n.settingsDiscountable(),
                                          item_ ? item_->applyDiscount : true,
                                          l10n.settingsDiscountableSubtitle()));
    // The three amounts share one rule: a value is required and may not be negative.
    const auto amountField = [this](const QString& key, const QString& label, const QString& initial) {
        return new FormTextField(
            form_, key,
            {.label = label,
             .initialText = initial,
             .validator = Validators::compose({Validators::required(), Validators::nonNegativeMoney()})});
    };
    // A new dish starts with no price, so the user has to enter one, while the two other price
    // modes start at 0 and pass the required check untouched.
    auto* price = amountField(QStringLiteral("price"),
                              l10n.settingsDefaultPriceLabel(includingExcludingTax(l10n, included)),
                              item_ ? propertyAmountFieldText(item_->price) : QString());
    price->setObjectName(QStringLiteral("field_menu_item_price"));
    column->addWidget(withHelp(price, l10n.settingsDishPriceHelp(l10n.settingsIncludingTaxHelp())));
    auto* modes = new QHBoxLayout;
    modes->setSpacing(16);
    modes->addWidget(amountField(QStringLiteral("priceMode2"), l10n.settingsPriceMode2(),
                                 item_ ? propertyAmountFieldText(item_->priceMode2) : QStringLiteral("0")));
    modes->addWidget(amountField(QStringLiteral("priceMode3"), l10n.settingsPriceMode3(),
                                 item_ ? propertyAmountFieldText(item_->priceMode3) : QStringLiteral("0")));
    column->addLayout(modes);
    // The chips get taxes_ here, and save() uses the same list to turn the choice back into a tax.
    column->addWidget(
        withHelp(taxChips(form_, this, item_ ? std::optional(item_->tax.id) : std::nullopt, taxes_),
                 l10n.settingsTaxesMissing()));
    // A new dish starts at position 50, the same value save() falls back on when the text gives no
    // whole number.
    auto* priority = new FormTextField(
        form_, QStringLiteral("propertyPriority"),
        {.label = l10n.commonPosition(),
         .initialText = item_ ? QString::number(item_->properties.priority) : QStringLiteral("50"),
         .validator = Validators::compose({Validators::required(), Validators::integer()})});
    auto* bestSeller =
        new FormSwitchField(form_, QStringLiteral("propertyBestSeller"), l10n.settingsBestSeller(),
                            item_ && item_->properties.bestSeller, l10n.settingsBestSellerSubtitle());
    column->addWidget(
        new FormExpansionTile(l10n.settingsDisplayOptions(), QString(), false,
                              {withHelp(priority, l10n.settingsDishPositionHelp()), bestSeller}));
    column->addStretch(1);
    auto* page =
        new FullPageForm(form_, fields, item_ ? l10n.settingsUpdateDishTitle() : l10n.settingsAddDishTitle(),
                         item_ ? l10n.commonUpdate() : l10n.commonAdd());
    page->setOnSubmit([this] { submit(); });
    fillWithForm(this, page);
}

// A tap during a running save is ignored, so one form cannot send two writes at once. An invalid
// form also gets a message of its own, beside what the fields show.
void MenuItemForm::submit() {
    if (form_->isSubmitting()) {
        return;
    }
    if (!form_->validate()) {
        form_->setError(invalidFormText());
        return;
    }
    // The task is not awaited. save() does not catch a failed write, so the exception passes to
    // the form's submit().
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

// Builds a complete dish from the form's values instead of changing a copy of item_. What the form
// has no field for is set to the constants below, for a new dish and for an update alike.
QCoro::Task<> MenuItemForm::save(QVariantMap values) {
    MenuItem dish;
    // The id in the dish stays 0 even for an update; the dish to change is named by the second
    // argument of updateMenuItem().
    dish.id = 0;
    dish.name = values.value(QStringLiteral("name")).toString();
    dish.unit = QStringLiteral("UNT");
    dish.stockKeepingUnit = 100;
    dish.tax = chosenTax(values.value(QStringLiteral("tax")), taxes_);
    dish.price = formMoney(values.value(QStringLiteral("price")));
    dish.priceMode2 = formMoney(values.value(QStringLiteral("priceMode2")));
    dish.priceMode3 = formMoney(values.value(QStringLiteral("priceMode3")));
    dish.applyDiscount = values.value(QStringLiteral("applyDiscount")).toBool();
    dish.levyBasis = 0;
    dish.deleted = false;
    dish.properties.category = values.value(QStringLiteral("propertyCategory")).toLongLong();
    dish.properties.priority = wholeOr(values.value(QStringLiteral("propertyPriority")), 50);
    dish.properties.bestSeller = values.value(QStringLiteral("propertyBestSeller")).toBool();
    // Taken before the first wait, while the form is certain to exist; afterwards only this
    // pointer can tell.
    QPointer<MenuItemForm> self(this);
    if (item_) {
        co_await OrgConfigurationService::updateMenuItem(dish, item_->id);
    } else {
        co_await OrgConfigurationService::createMenuItem(dish);
    }
    if (!self) {
        co_return;
    }
    // Saved: a failed reload only warns, so a second tap cannot write the dish twice.
    co_await refetchAfterSave(this, &refetchDishes);
    // Checked once more, because the refetch was another wait during which the form could close.
    if (self) {
        closeWithResult(this);
    }
}

// ----- categories

MenuCategories::MenuCategories(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("menu_categories_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // The delete below outlasts this constructor and perhaps the session too, so the session is
    // held by a guarded pointer.
    const QPointer<UserConfigInheritedWidget> guardedSession(UserConfigInheritedWidget::maybeOf(this));
    SettingsListSetup<MenuCategory> setup;
    setup.chrome = settingsListChrome(l10n.settingsNoMenuCategoryTitle(), l10n.settingsNoMenuCategoryBody(),
                                      DocsPage::restaurant, QStringLiteral("fab_new_menu_category"),
                                      l10n.settingsNewMenuCategoryButton());
    setup.inputs.titleAndBody = [](const MenuCategory& category) {
        QLabel* title = plainLabel(category.toString());
        title->setFont(themeFont(TextRole::titleMedium));
        QLabel* body =
            plainLabel(AppLocalizations::current().settingsMenuDisplayPosition(int(category.priority)));
        return std::pair<QWidget*, QWidget*>(title, body);
    };
    setup.inputs.itemText = [](const MenuCategory& category) { return category.toString(); };
    // The category is a parameter by value and so lives in the coroutine. guardedSession belongs
    // to the lambda object and is read after the wait, so the stored lambda has to stay alive
    // until the delete is done.
    setup.inputs.remove = [guardedSession](MenuCategory category) -> QCoro::Task<> {
        co_await OrgConfigurationService::deleteMenuCategory(category.id);
        // The reload is started but not awaited, so the removal counts as finished once the delete
        // is. If the delete throws, this line is not reached and the caller gets the exception.
        startSessionReload(guardedSession, &refetchCategories);
    };
    setup.inputs.deleteNotice = l10n.settingsMasterDataDeletionNotice(l10n.settingsMasterDataMenuCategory());
    // Called with no category the form adds, with one it edits.
    setup.form = [](std::optional<MenuCategory> category) -> QWidget* {
        return new MenuCategoryForm(std::move(category));
    };
    // The list reads its rows through liveMenuCategories(), so deleted ones stay out, and
    // refreshes them through refetchCategories().
    grid_ = addSessionList(this, std::move(setup),
                           SessionListSource<MenuCategory>{&liveMenuCategories, &refetchCategories});
}

// Follows the pattern of the dish form: an empty category_ means adding, and the keys "name" and
// "priority" are the ones save() reads.
MenuCategoryForm::MenuCategoryForm(std::optional<MenuCategory> category, QWidget* parent)
    : QWidget(parent), category_(std::move(category)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("menu_category_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    QVBoxLayout* column = nullptr;
    QWidget* fields = fieldColumn(column);
    auto* name = new FormTextField(form_, QStringLiteral("name"),
                                   {.label = l10n.commonCategory(),
                                    .initialText = category_ ? category_->name : QString(),
                                    .validator = Validators::required()});
    name->setObjectName(QStringLiteral("field_menu_category_name"));
    column->addWidget(withHelp(name, l10n.settingsMenuCategoryNameHelp()));
    auto* priority = new FormTextField(
        form_, QStringLiteral("priority"),
        {.label = l10n.commonPosition(),
         .initialText = category_ ? QString::number(category_->priority) : QStringLiteral("50"),
         .validator = Validators::compose({Validators::required(), Validators::integer()})});
    priority->setObjectName(QStringLiteral("field_menu_category_priority"));
    column->addWidget(withHelp(priority, l10n.settingsMenuCategoryPositionHelp()));
    column->addStretch(1);
    auto* page = new FullPageForm(form_, fields, l10n.settingsMenuCategoryTitle(),
                                  category_ ? l10n.commonUpdate() : l10n.commonAdd());
    page->setOnSubmit([this] { submit(); });
    fillWithForm(this, page);
}

void MenuCategoryForm::submit() {
    // The running save is checked first, so a second tap neither validates again nor writes twice.
    if (form_->isSubmitting() || !form_->validate()) {
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

// As with a dish, the category is built from the form and its id stays 0; an update names its
// target by the second argument. A failed write leaves through the exception, so the form does not
// close.
QCoro::Task<> MenuCategoryForm::save(QVariantMap values) {
    MenuCategory category;
    category.id = 0;
    category.name = values.value(QStringLiteral("name")).toString();
    category.priority = wholeOr(values.value(QStringLiteral("priority")), 50);
    category.deleted = false;
    QPointer<MenuCategoryForm> self(this);
    if (category_) {
        co_await OrgConfigurationService::updateMenuCategory(category, category_->id);
    } else {
        co_await OrgConfigurationService::createMenuCategory(category);
    }
    // After the write the form may be gone, and the refetch below needs it as the widget to work
    // from.
    if (!self) {
        co_return;
    }
    // Saved: a failed reload warns and the form still closes, rather than staying stuck or saving twice.
    co_await refetchAfterSave(this, &refetchCategories);
    // Reached with the write already done; only the closing depends on the form still being there.
    if (self) {
        closeWithResult(this);
    }
}

// ----- tables

TablesConfigurationPage::TablesConfigurationPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tables_configuration_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    SettingsListSetup<RestaurantTable> setup;
    setup.chrome =
        settingsListChrome(l10n.settingsNoTablesTitle(), l10n.settingsNoTablesBody(), DocsPage::restaurant,
                           QStringLiteral("fab_new_table"), l10n.settingsAddTablesButton());
    // Ignores the query it is given and returns all tables that are not deleted in a single page.
    // It captures nothing, so it does not matter to it whether the settings page survives the
    // wait.
    setup.inputs.fetch = [](QVariantMap) -> QCoro::Task<CrudPage<RestaurantTable>> {
        const QList<RestaurantTable> all = co_await RestaurantService::fetchTables();
        CrudPage<RestaurantTable> page;
        for (const RestaurantTable& table : all) {
            if (!table.deleted) {
                page.items.append(table);
            }
        }
        co_return page;
    };
    setup.inputs.titleAndBody = [](const RestaurantTable& table) {
        QLabel* title = plainLabel(table.name);
        title->setFont(themeFont(TextRole::titleMedium));
        // A table has nothing to show but its name, so the body is null.
        return std::pair<QWidget*, QWidget*>(title, nullptr);
    };
    setup.inputs.itemText = [](const RestaurantTable& table) { return table.toString(); };
    // No session reload follows as with categories, because this list takes its rows from the
    // service.
    setup.inputs.remove = [](RestaurantTable table) -> QCoro::Task<> {
        co_await RestaurantService::deleteRestaurantTable(table.id);
    };
    setup.form = [](std::optional<RestaurantTable> table) -> QWidget* {
        return new RestaurantTableForm(std::move(table));
    };
    grid_ = addSettingsList(this, std::move(setup));
}

// Adding takes several names in one text, so the field may grow to 8 lines; editing deals with one
// table and stops at 2.
RestaurantTableForm::RestaurantTableForm(std::optional<RestaurantTable> table, QWidget* parent)
    : QWidget(parent), table_(std::move(table)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("restaurant_table_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const bool adding = !table_;
    QVBoxLayout* column = nullptr;
    QWidget* fields = fieldColumn(column);
    auto* name = new FormTextAreaField(form_, QStringLiteral("name"),
                                       {.label = adding ? l10n.settingsTableNamesLabel() : l10n.commonName(),
                                        .initialText = table_ ? table_->name : QString(),
                                        .minLines = 1,
                                        .maxLines = adding ? 8 : 2,
                                        .validator = Validators::required()});
    name->setObjectName(QStringLiteral("field_table_name"));
    column->addWidget(
        withHelp(name, adding ? l10n.settingsTableNameBulkHelp() : l10n.settingsTableNameHelp()));
    column->addStretch(1);
    // Has to be set before the connection below, whose handler looks for the button inside page_.
    // names_ is still empty here, so a new form starts with the plain add label.
    page_ = new FullPageForm(form_, fields,
                             adding ? l10n.settingsAddTablesTitle() : l10n.settingsUpdateTableTitle(),
                             submitLabel());
    page_->setOnSubmit([this] { submit(); });
    if (adding) {
        // Splits the text again on each change only to keep the count on the button current. An
        // edit form needs none of this, since its label is fixed. If no button has that object
        // name, the label stays as it was.
        connect(name->editor(), &QPlainTextEdit::textChanged, this, [this, name] {
            names_ = splitTableNames(name->editor()->toPlainText());
            if (auto* button = page_->findChild<QPushButton*>(QStringLiteral("form_submit"))) {
                button->setText(submitLabel());
            }
        });
    }
    fillWithForm(this, page_);
}

QString RestaurantTableForm::submitLabel() const {
    const AppLocalizations& l10n = AppLocalizations::current();
    if (table_) {
        return l10n.commonUpdate();
    }
    // The count appears from two names on: three names give a button that says 3, while one name
    // or none gives the plain add label.
    return names_.size() >= 2 ? l10n.settingsAddTablesCountButton(int(names_.size())) : l10n.commonAdd();
}

// The same guard as in the other forms: nothing happens during a running save or with an invalid
// field.
void RestaurantTableForm::submit() {
    if (form_->isSubmitting() || !form_->validate()) {
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

QCoro::Task<> RestaurantTableForm::save(QVariantMap values) {
    // The whole text goes in one request: splitting it into tables is the backend's.
    const RestaurantTable table{
        .id = 0, .name = values.value(QStringLiteral("name")).toString(), .deleted = false};
    // names_ plays no part in the save; it only serves the button's label.
    QPointer<RestaurantTableForm> self(this);
    // An update sends the new name with the id of the table being edited, and a new table goes out
    // with id 0.
    if (table_) {
        co_await RestaurantService::updateRestaurantTable(table, table_->id);
    } else {
        co_await RestaurantService::createRestaurantTable(table);
    }
    // No session refetch comes between the write and the close, since tables are not read from the
    // session here. A failed write throws before this point, so the form stays open with its text.
    if (self) {
        closeWithResult(this);
    }
}
