#include "features/rooms_setup/ui/room_addons_page.h"

#include "app/layout.h"
#include "app_localizations.h"
#include "features/rooms_setup/ui/room_form.h"
#include "features/settings/room_services.h"
#include "router/ui/navigator.h"
#include "session/ui/settings_form_parts.h"
#include "session/user_config_inherited_widget.h"
#include "shared/including_excluding_tax.h"
#include "shared/ui/form_dropdown_field.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>

using namespace settings_form;

namespace {

QList<Product> shownAddons(const UserConfigInheritedWidget* session) {
    QList<Product> shown;
    if (session) {
        for (const Product& addon : session->roomAddons()) {
            if (!addon.deleted) {
                shown.append(addon);
            }
        }
    }
    return shown;
}

QCoro::Task<> refetchAddons(UserConfigInheritedWidget& session) {
    co_await session.fetchRoomAddons();
}

}  // namespace

RoomAddonsPage::RoomAddonsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("room_addons_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    const QPointer<UserConfigInheritedWidget> guardedSession(session);

    CrudGridView::Chrome chrome;
    chrome.emptyTitle = l10n.settingsRoomAddonsNoDataTitle();
    chrome.emptySubtitle = l10n.settingsRoomAddonsNoDataBody();
    chrome.docsPage = DocsPage::propertySetup;
    chrome.addLabel = l10n.settingsNewRoomAddonButton();
    chrome.addKey = QStringLiteral("fab_new_room_addon");
    chrome.showDivider = true;

    GenericCrudGridPagination<Product>::Inputs inputs;
    inputs.items = shownAddons(session);
    inputs.fetch = [guardedSession](QVariantMap) {
        return sessionReloadStarted<Product>(guardedSession, &refetchAddons);
    };
    inputs.titleAndBody = [this](const Product& addon) { return card(addon); };
    inputs.itemText = [](const Product& addon) { return addon.name; };
    inputs.itemForm = [this](std::optional<Product> addon) { return openForm(std::move(addon)); };
    inputs.remove = [](Product addon) -> QCoro::Task<> {
        co_await RoomService::deleteAddon(std::move(addon));
    };
    inputs.deleteNotice = l10n.settingsMasterDataDeletionNotice(l10n.settingsMasterDataRoomAddon());
    grid_ = new GenericCrudGridPagination<Product>(std::move(inputs), std::move(chrome));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    if (session) {
        connect(session, &UserConfigInheritedWidget::changed, this, [this, guardedSession] {
            if (guardedSession) {
                grid_->setItems(shownAddons(guardedSession));
            }
        });
    }
}

std::pair<QWidget*, QWidget*> RoomAddonsPage::card(const Product& addon) const {
    QLabel* title = plainLabel(addon.name);
    title->setObjectName(QStringLiteral("room_addon_card_title"));
    title->setFont(themeFont(TextRole::titleMedium));
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* price = plainLabel(AppLocalizations::current().settingsDefaultPriceValue(addon.price.toText()));
    price->setObjectName(QStringLiteral("room_addon_card_price"));
    row->addWidget(price, 1);
    QLabel* tax = plainLabel(addon.tax.title);
    row->addWidget(tax, 0, Qt::AlignRight);
    return {title, body};
}

QCoro::Task<QVariant> RoomAddonsPage::openForm(std::optional<Product> addon) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    const Completer<QVariant> closed = navigator->push([addon] { return new RoomAddonForm(addon); });
    co_return co_await closed;
}

RoomAddonForm::RoomAddonForm(std::optional<Product> addon, QWidget* parent)
    : QWidget(parent), addon_(std::move(addon)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("room_addon_form"));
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

QWidget* RoomAddonForm::buildFields() {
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
    name->setObjectName(QStringLiteral("field_room_addon_name"));
    column->addWidget(name);
    auto* price = new FormTextField(
        form_, QStringLiteral("price"),
        {.label = l10n.settingsDefaultPriceLabel(includingExcludingTax(l10n, included)),
         .initialText = addon_ ? addon_->price.toText() : QString(),
         .validator = Validators::compose({Validators::required(), Validators::nonNegativeMoney()})});
    price->setObjectName(QStringLiteral("field_room_addon_price"));
    column->addWidget(withHelp(price, l10n.settingsIncludingTaxHelp()));
    column->addWidget(
        withHelp(taxChips(form_, this, addon_ ? std::optional(addon_->tax.id) : std::nullopt, taxes_),
                 l10n.settingsTaxesMissing()));
    auto* levy = new FormDropdownField(form_, QStringLiteral("levy_basis"),
                                       {.label = l10n.settingsAddonLevyLabel(),
                                        .entries = {{qint64(0), l10n.settingsAddonLevyNone()},
                                                    {qint64(1), l10n.settingsAddonLevyPerGuest()},
                                                    {qint64(2), l10n.settingsAddonLevyPerAdult()},
                                                    {qint64(3), l10n.settingsAddonLevyPerRoom()}},
                                        .initial = qint64(addon_ ? addon_->levyBasis : 0)});
    levy->setObjectName(QStringLiteral("field_room_addon_levy"));
    column->addWidget(withHelp(levy, l10n.settingsAddonLevyHelp()));
    column->addStretch(1);
    return fields;
}

void RoomAddonForm::submit() {
    if (form_->isSubmitting() || !form_->validate()) {
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

QCoro::Task<> RoomAddonForm::save(QVariantMap values) {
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
    const QVariant levy = values.value(QStringLiteral("levy_basis"));
    addon.levyBasis = levy.isValid() ? levy.toLongLong() : 0;
    addon.deleted = false;
    QPointer<RoomAddonForm> self(this);
    if (addon_) {
        co_await RoomService::updateAddon(addon, addon_->id);
    } else {
        co_await RoomService::createAddon(addon);
    }
    if (!self) {
        co_return;
    }
    co_await refetchAfterSave(this, &refetchAddons);
    if (self) {
        if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
            navigator->pop(QVariant(true));
        }
    }
}
