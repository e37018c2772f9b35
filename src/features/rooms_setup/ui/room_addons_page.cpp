/*
 * Lists the room add-ons held by the session and edits one in a form. The list takes its rows from
 * shownAddons() and its reload from refetchAddons(), so the cards rest on the session's data and
 * not on a copy kept by the page. RoomAddonForm validates, saves through RoomService, refetches
 * the add-ons and then closes, in that order. taxes_ links building and saving: it goes to
 * addonFields() first and to addonFromValues() later.
 */
#include "features/rooms_setup/ui/room_addons_page.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "router/ui/navigator.h"
#include "session/ui/addon_form_parts.h"
#include "session/ui/session_list.h"
#include "session/ui/settings_form_parts.h"
#include "session/user_config_inherited_widget.h"
#include "shared/including_excluding_tax.h"
#include "shared/services/room_services.h"
#include "shared/ui/form_dropdown_field.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/page_frame.h"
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

// Reads what the session already holds and sends no request. Add-ons marked deleted are left out,
// and without a session the list is empty.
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

// Passed both to the list and to refetchAfterSave(), so a reload and a save refresh the same
// session data.
QCoro::Task<> refetchAddons(UserConfigInheritedWidget& session) {
    co_await session.fetchRoomAddons();
}

}  // namespace

RoomAddonsPage::RoomAddonsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("room_addons_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    SettingsListSetup<Product> setup;
    setup.chrome = settingsListChrome(
        l10n.settingsRoomAddonsNoDataTitle(), l10n.settingsRoomAddonsNoDataBody(), DocsPage::propertySetup,
        QStringLiteral("fab_new_room_addon"), l10n.settingsNewRoomAddonButton());
    setup.inputs.titleAndBody = [this](const Product& addon) { return card(addon); };
    setup.inputs.itemText = [](const Product& addon) { return addon.name; };
    setup.inputs.remove = [](Product addon) -> QCoro::Task<> {
        co_await RoomService::deleteAddon(std::move(addon));
    };
    setup.inputs.deleteNotice = l10n.settingsMasterDataDeletionNotice(l10n.settingsMasterDataRoomAddon());
    setup.form = [](std::optional<Product> addon) -> QWidget* { return new RoomAddonForm(std::move(addon)); };
    // setup is moved away here, so its texts and callbacks must be complete before this line.
    grid_ = addSessionList(this, std::move(setup), SessionListSource<Product>{&shownAddons, &refetchAddons});
}

std::pair<QWidget*, QWidget*> RoomAddonsPage::card(const Product& addon) const {
    QLabel* title = plainLabel(addon.name);
    title->setObjectName(QStringLiteral("room_addon_card_title"));
    title->setFont(themeFont(TextRole::titleMedium));
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* price =
        plainLabel(AppLocalizations::current().settingsDefaultPriceValue(propertyAmountText(addon.price)));
    price->setObjectName(QStringLiteral("room_addon_card_price"));
    // The stretch of 1 gives the price the spare width, which pushes the tax title to the right
    // edge.
    row->addWidget(price, 1);
    QLabel* tax = plainLabel(addon.tax.title);
    row->addWidget(tax, 0, Qt::AlignRight);
    return {title, body};
}

RoomAddonForm::RoomAddonForm(std::optional<Product> addon, QWidget* parent)
    : QWidget(parent), addon_(std::move(addon)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("room_addon_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    page_ = formPage(this, form_, buildFields(),
                     addon_ ? l10n.settingsUpdateAddonTitle() : l10n.settingsAddAddonTitle(),
                     addon_ ? l10n.commonUpdate() : l10n.commonAdd());
    page_->setOnSubmit([this] { submit(); });
}

QWidget* RoomAddonForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // Filled in by addonFields(), which creates the common fields and hands back their layout
    // here, so the levy field can be added below them.
    QVBoxLayout* column = nullptr;
    QWidget* fields = addonFields(form_, this, addon_, QStringLiteral("room_addon"), taxes_, column);
    // The entry values are the numbers levyBasis holds, so a label must keep its number or
    // existing add-ons would show another basis. A new add-on starts at 0, the entry for no levy.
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

// A press during a running save or with invalid fields is ignored, so one form does not send two
// saves at once.
void RoomAddonForm::submit() {
    if (form_->isSubmitting() || !form_->validate()) {
        return;
    }
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

QCoro::Task<> RoomAddonForm::save(QVariantMap values) {
    // Built before the first wait, while the form and its taxes_ are sure to exist; the coroutine
    // then keeps its own product.
    const Product addon = addonFromValues(values, taxes_);
    QPointer<RoomAddonForm> self(this);
    if (addon_) {
        co_await RoomService::updateAddon(addon, addon_->id);
    } else {
        co_await RoomService::createAddon(addon);
    }
    // The form can be gone after either wait, so self is tested twice: here, before this is passed
    // on, and again after the refetch.
    if (!self) {
        co_return;
    }
    // Awaited before the pop, so the form stays open until the refetch has ended.
    co_await refetchAfterSave(this, &refetchAddons);
    if (self) {
        // Closes the form just when it is still the top page, so a page opened over it meanwhile
        // is not popped instead.
        if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
            navigator->pop(QVariant(true));
        }
    }
}
