#include "features/hall_reservations/ui/hall_configurations.h"

#include "app/layout.h"
#include "app_localizations.h"
#include "core/detached_task.h"
#include "features/hall_reservations/hall_service.h"
#include "features/rooms_setup/ui/room_form.h"
#include "router/ui/navigator.h"
#include "session/ui/settings_form_parts.h"
#include "session/user_config_inherited_widget.h"
#include "shared/including_excluding_tax.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace settings_form;

namespace {

QCoro::Task<> refetchSessionHalls(UserConfigInheritedWidget& session) {
    co_await session.fetchHalls();
}

QCoro::Task<CrudPage<Hall>> fetchShownHalls(QVariantMap) {
    const QList<Hall> halls = co_await HallService::fetchHalls();
    CrudPage<Hall> page;
    for (const Hall& hall : halls) {
        if (!hall.deleted) {
            page.items.append(hall);
        }
    }
    co_return page;
}

QCoro::Task<CrudPage<Product>> fetchShownHallAddons(QVariantMap) {
    const QList<Product> addons = co_await HallService::fetchAddons();
    CrudPage<Product> page;
    for (const Product& addon : addons) {
        if (!addon.deleted) {
            page.items.append(addon);
        }
    }
    co_return page;
}

// Deleting a hall also refreshes the session's halls, so the booking form and the diary stop offering it.
QCoro::Task<> deleteHallAndRefetch(qint64 id, QPointer<QWidget> anchor) {
    co_await HallService::deleteHall(id);
    if (anchor) {
        co_await refetchAfterSave(anchor, &refetchSessionHalls);
    }
}

QCoro::Task<> deleteHallAddon(Product addon) {
    co_await HallService::deleteAddon(std::move(addon));
}

QLabel* hallCardTitle(const QString& text) {
    QLabel* title = plainLabel(text);
    title->setFont(themeFont(TextRole::titleMedium));
    title->setMinimumWidth(40);
    return title;
}

void closeHallSettingsForm(QWidget* form) {
    if (Navigator* navigator = Navigator::of(form); navigator && navigator->top() == form) {
        navigator->pop(QVariant(true));
    }
}

}  // namespace

HallListPage::HallListPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("hall_list_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    CrudGridView::Chrome chrome;
    chrome.emptyTitle = l10n.settingsNoEventSpaceTitle();
    chrome.emptySubtitle = l10n.settingsNoEventSpaceBody();
    chrome.docsPage = DocsPage::propertySetup;
    chrome.addKey = QStringLiteral("fab_new_hall");
    chrome.showDivider = false;
    GenericCrudGridPagination<Hall>::Inputs inputs;
    inputs.fetch = &fetchShownHalls;
    inputs.titleAndBody = [](const Hall& hall) {
        return std::pair<QWidget*, QWidget*>{hallCardTitle(hall.toString()), nullptr};
    };
    inputs.itemText = [](const Hall& hall) { return hall.toString(); };
    inputs.itemForm = [this](std::optional<Hall> hall) { return openForm(std::move(hall)); };
    const QPointer<QWidget> anchor(this);
    inputs.remove = [anchor](Hall hall) { return deleteHallAndRefetch(hall.id, anchor); };
    grid_ = new GenericCrudGridPagination<Hall>(std::move(inputs), std::move(chrome));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

QCoro::Task<QVariant> HallListPage::openForm(std::optional<Hall> hall) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    auto closed = navigator->push([hall] { return new HallForm(hall); });
    co_return co_await closed;
}

HallAddonListPage::HallAddonListPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("hall_addon_list_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    CrudGridView::Chrome chrome;
    chrome.emptyTitle = l10n.settingsNoEventSpaceAddonsTitle();
    chrome.emptySubtitle = l10n.settingsNoEventSpaceAddonsBody();
    chrome.docsPage = DocsPage::eventSpaces;
    chrome.addKey = QStringLiteral("fab_new_hall_addon");
    chrome.showDivider = false;
    GenericCrudGridPagination<Product>::Inputs inputs;
    inputs.fetch = &fetchShownHallAddons;
    inputs.titleAndBody = [](const Product& addon) {
        return std::pair<QWidget*, QWidget*>{hallCardTitle(addon.name), nullptr};
    };
    inputs.itemText = [](const Product& addon) { return addon.name; };
    inputs.itemForm = [this](std::optional<Product> addon) { return openForm(std::move(addon)); };
    inputs.remove = [](Product addon) { return deleteHallAddon(std::move(addon)); };
    grid_ = new GenericCrudGridPagination<Product>(std::move(inputs), std::move(chrome));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

QCoro::Task<QVariant> HallAddonListPage::openForm(std::optional<Product> addon) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    auto closed = navigator->push([addon] { return new HallAddonForm(addon); });
    co_return co_await closed;
}

HallConfigurations::HallConfigurations(QWidget* parent) : QWidget(parent), tabs_(new QTabWidget) {
    setObjectName(QStringLiteral("hall_configurations"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    tabs_->setObjectName(QStringLiteral("hall_settings_tabs"));
    tabs_->setDocumentMode(true);
    tabs_->addTab(new HallListPage, l10n.settingsTabEventSpaces());
    tabs_->addTab(new HallAddonListPage, l10n.settingsTabAddOns());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({.title = l10n.settingsEventSpacesTitle(), .body = tabs_}));
}

HallForm::HallForm(std::optional<Hall> hall, QWidget* parent)
    : QWidget(parent), hall_(std::move(hall)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("hall_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    auto* name = new FormTextField(form_, QStringLiteral("name"),
                                   {.label = l10n.commonName(),
                                    .initialText = hall_ ? hall_->name : QString(),
                                    .validator = Validators::required()});
    name->setObjectName(QStringLiteral("field_hall_name"));
    column->addWidget(withHelp(name, l10n.settingsEventSpaceNameHelp()));
    column->addStretch(1);
    page_ = new FullPageForm(form_, fields, QString(), hall_ ? l10n.commonUpdate() : l10n.commonAdd());
    page_->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(
        {.title = hall_ ? l10n.settingsUpdateEventSpaceTitle() : l10n.settingsAddEventSpaceTitle(),
         .hideDrawer = true,
         .body = page_,
         .background = themeColor(ColorRole::surface)}));
}

void HallForm::submit() {
    if (form_->isSubmitting() || !form_->validate()) {
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return _submitForm(std::move(values)); });
}

QCoro::Task<> HallForm::_submitForm(QVariantMap values) {
    Hall hall;
    hall.id = 0;
    hall.name = values.value(QStringLiteral("name")).toString();
    hall.deleted = false;
    QPointer<HallForm> self(this);
    if (hall_) {
        co_await HallService::updateHall(hall, hall_->id);
    } else {
        co_await HallService::createHall(hall);
    }
    if (!self) {
        co_return;
    }
    // The hall is saved: a failed refresh of the session's halls warns but still closes as saved, so a retry
    // cannot add the hall twice.
    co_await refetchAfterSave(this, &refetchSessionHalls);
    if (self) {
        closeHallSettingsForm(this);
    }
}

HallAddonForm::HallAddonForm(std::optional<Product> addon, QWidget* parent)
    : QWidget(parent), addon_(std::move(addon)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("hall_addon_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    page_ =
        new FullPageForm(form_, buildFields(), QString(), addon_ ? l10n.commonUpdate() : l10n.commonAdd());
    page_->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new AppScaffold({.title = addon_ ? l10n.settingsUpdateAddonTitle() : l10n.settingsAddAddonTitle(),
                         .hideDrawer = true,
                         .body = page_,
                         .background = themeColor(ColorRole::surface)}));
}

QWidget* HallAddonForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    const bool included = session && session->userConfig() && session->userConfig()->productPricesIncludesTax;
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* name = new FormTextField(form_, QStringLiteral("name"),
                                   {.label = l10n.commonName(),
                                    .initialText = addon_ ? addon_->name : QString(),
                                    .validator = Validators::required()});
    name->setObjectName(QStringLiteral("field_hall_addon_name"));
    column->addWidget(name);
    auto* price = new FormTextField(
        form_, QStringLiteral("price"),
        {.label = l10n.settingsDefaultPriceLabel(includingExcludingTax(l10n, included)),
         .initialText = addon_ ? addon_->price.toText() : QString(),
         .validator = Validators::compose({Validators::required(), Validators::nonNegativeMoney()})});
    price->setObjectName(QStringLiteral("field_hall_addon_price"));
    column->addWidget(withHelp(price, l10n.settingsIncludingTaxHelp()));
    column->addWidget(
        withHelp(taxChips(form_, this, addon_ ? std::optional(addon_->tax.id) : std::nullopt, taxes_),
                 l10n.settingsTaxesMissing()));
    column->addStretch(1);
    return fields;
}

void HallAddonForm::submit() {
    if (form_->isSubmitting() || !form_->validate()) {
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return _submitForm(std::move(values)); });
}

QCoro::Task<> HallAddonForm::_submitForm(QVariantMap values) {
    Product addon;
    addon.id = 0;
    addon.name = values.value(QStringLiteral("name")).toString();
    addon.unit = QStringLiteral("UNT");
    addon.stockKeepingUnit = 100;
    addon.tax = chosenTax(values.value(QStringLiteral("tax")), taxes_);
    addon.price = formMoney(values.value(QStringLiteral("price")));
    addon.priceMode2 = Money();
    addon.priceMode3 = Money();
    addon.applyDiscount = true;
    addon.levyBasis = 0;
    addon.deleted = false;
    QPointer<HallAddonForm> self(this);
    if (addon_) {
        co_await HallService::updateAddon(addon, addon_->id);
    } else {
        co_await HallService::createAddon(addon);
    }
    if (self) {
        closeHallSettingsForm(this);
    }
}
