/*
 * Lists a property's halls and hall add-on products in two tabs and edits each kind through its
 * own form. The list pages fill in a SettingsListSetup with a fetch, a card title, a remove action
 * and a form factory, and addSettingsList() turns it into the grid. Both forms go from submit()
 * through FormState to _submitForm() and HallService, then to closeHallSettingsForm(), which pops
 * with true. Changes to halls also refresh the session's halls, which add-on changes do not.
 */
#include "features/hall_reservations/ui/hall_configurations.h"

#include "app_localizations.h"
#include "core/detached_task.h"
#include "features/hall_reservations/hall_service.h"
#include "router/ui/navigator.h"
#include "session/ui/addon_form_parts.h"
#include "session/ui/session_list.h"
#include "session/ui/settings_form_parts.h"
#include "session/user_config_inherited_widget.h"
#include "shared/including_excluding_tax.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace settings_form;

namespace {

// Wraps the session's member call as a free function whose address can be passed to
// refetchAfterSave() once a hall was deleted or saved.
QCoro::Task<> refetchSessionHalls(UserConfigInheritedWidget& session) {
    co_await session.fetchHalls();
}

// The query map is ignored: the halls come in one answer, and the deleted ones are dropped here.
// Three halls with one deleted give a page of two items.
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
    // A failed delete throws here, so the session's halls are refetched only after the backend
    // accepted the delete.
    co_await HallService::deleteHall(id);
    // The list page may have been closed during the request; the anchor is then null and the
    // refresh is skipped.
    if (anchor) {
        co_await refetchAfterSave(anchor, &refetchSessionHalls);
    }
}

// Takes the product by value so that the coroutine keeps its own copy while the request is
// pending.
QCoro::Task<> deleteHallAddon(Product addon) {
    co_await HallService::deleteAddon(std::move(addon));
}

// The explicit minimum replaces the label's text-based minimum in a layout, so a long name can be
// squeezed to 40 pixels instead of forcing its card wider.
QLabel* hallCardTitle(const QString& text) {
    QLabel* title = plainLabel(text);
    title->setFont(themeFont(TextRole::titleMedium));
    title->setMinimumWidth(40);
    return title;
}

// Finds the navigator through the form, so the caller must first make sure that the form still
// exists. If another page lies on top, nothing is popped.
void closeHallSettingsForm(QWidget* form) {
    if (Navigator* navigator = Navigator::of(form); navigator && navigator->top() == form) {
        navigator->pop(QVariant(true));
    }
}

}  // namespace

HallListPage::HallListPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("hall_list_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    SettingsListSetup<Hall> setup;
    setup.chrome = settingsListChrome(l10n.settingsNoEventSpaceTitle(), l10n.settingsNoEventSpaceBody(),
                                      DocsPage::propertySetup, QStringLiteral("fab_new_hall"));
    setup.chrome.showDivider = false;
    setup.inputs.fetch = &fetchShownHalls;
    setup.inputs.titleAndBody = [](const Hall& hall) {
        return std::pair<QWidget*, QWidget*>{hallCardTitle(hall.toString()), nullptr};
    };
    setup.inputs.itemText = [](const Hall& hall) { return hall.toString(); };
    // The remove action may still be running when this page is destroyed, so it captures a guarded
    // pointer and not this.
    const QPointer<QWidget> anchor(this);
    setup.inputs.remove = [anchor](Hall hall) { return deleteHallAndRefetch(hall.id, anchor); };
    setup.form = [](std::optional<Hall> hall) -> QWidget* { return new HallForm(std::move(hall)); };
    grid_ = addSettingsList(this, std::move(setup));
}

HallAddonListPage::HallAddonListPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("hall_addon_list_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    SettingsListSetup<Product> setup;
    setup.chrome =
        settingsListChrome(l10n.settingsNoEventSpaceAddonsTitle(), l10n.settingsNoEventSpaceAddonsBody(),
                           DocsPage::eventSpaces, QStringLiteral("fab_new_hall_addon"));
    setup.chrome.showDivider = false;
    setup.inputs.fetch = &fetchShownHallAddons;
    setup.inputs.titleAndBody = [](const Product& addon) {
        return std::pair<QWidget*, QWidget*>{hallCardTitle(addon.name), nullptr};
    };
    setup.inputs.itemText = [](const Product& addon) { return addon.name; };
    // deleteAddon() takes the whole product, not just its id, and no anchor is needed because
    // nothing is refreshed afterwards.
    setup.inputs.remove = [](Product addon) { return deleteHallAddon(std::move(addon)); };
    setup.form = [](std::optional<Product> addon) -> QWidget* { return new HallAddonForm(std::move(addon)); };
    grid_ = addSettingsList(this, std::move(setup));
}

HallConfigurations::HallConfigurations(QWidget* parent) : QWidget(parent), tabs_(new QTabWidget) {
    setObjectName(QStringLiteral("hall_configurations"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    tabs_->setObjectName(QStringLiteral("hall_settings_tabs"));
    tabs_->setDocumentMode(true);
    // addTab() makes the tab widget the parent of each page, which is why the pages are created
    // without one.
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
    page_ = new FullPageForm(form_, fields,
                             hall_ ? l10n.settingsUpdateEventSpaceTitle() : l10n.settingsAddEventSpaceTitle(),
                             hall_ ? l10n.commonUpdate() : l10n.commonAdd());
    page_->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
}

void HallForm::submit() {
    // isSubmitting() is asked first, so a press during a save neither validates again nor starts a
    // second request.
    if (form_->isSubmitting() || !form_->validate()) {
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return _submitForm(std::move(values)); });
}

QCoro::Task<> HallForm::_submitForm(QVariantMap values) {
    Hall hall;
    // For a rename the target is hall_->id, passed beside the body; hall.id stays 0 in both cases.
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
    // self is checked again because the refresh was a second suspension, during which the form
    // could have been destroyed.
    if (self) {
        closeHallSettingsForm(this);
    }
}

HallAddonForm::HallAddonForm(std::optional<Product> addon, QWidget* parent)
    : QWidget(parent), addon_(std::move(addon)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("hall_addon_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    page_ = formPage(this, form_, buildFields(),
                     addon_ ? l10n.settingsUpdateAddonTitle() : l10n.settingsAddAddonTitle(),
                     addon_ ? l10n.commonUpdate() : l10n.commonAdd());
    page_->setOnSubmit([this] { submit(); });
}

QWidget* HallAddonForm::buildFields() {
    // addonFields() hands back the column layout through this variable, which is why it starts
    // null and is used right after the call.
    QVBoxLayout* column = nullptr;
    QWidget* fields = addonFields(form_, this, addon_, QStringLiteral("hall_addon"), taxes_, column);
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
    // The product is built before the first co_await, while taxes_ is certain to exist; the
    // coroutine then works on its own copy.
    const Product addon = addonFromValues(values, taxes_);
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
