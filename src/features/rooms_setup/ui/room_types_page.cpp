/*
 * Shows the session's enabled room types as cards and adds or changes one in a form. The page
 * gives addSessionList callbacks for drawing, deleting and opening the form, together with one
 * function that filters the session's list and one that reloads it. In the form, buildFields names
 * the inputs, and roomTypeFromFormValues reads the same names to build the model that save sends.
 * An edit therefore sends a newly built room type, with the existing id passed beside it. After
 * saving, room types and rooms are reloaded and the form closes if it is still on top.
 */
#include "features/rooms_setup/ui/room_types_page.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "router/ui/navigator.h"
#include "session/ui/session_list.h"
#include "session/ui/settings_form_parts.h"
#include "session/user_config_inherited_widget.h"
#include "shared/including_excluding_tax.h"
#include "shared/photo_upload_service.h"
#include "shared/services/room_services.h"
#include "shared/ui/form_expansion_tile.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_switch_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/image_picker.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/photo_fields.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"
#include "shared/validators.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcRoomTypeForm, "RoomTypeForm")

using namespace settings_form;

namespace {

// Keeps the session's order and gives an empty list without a session. The grid uses it as its
// source, and the form uses it to tell whether a first room type is being added.
QList<RoomType> shownRoomTypes(const UserConfigInheritedWidget* session) {
    QList<RoomType> shown;
    if (session) {
        for (const RoomType& type : session->roomTypes()) {
            if (!type.deleted) {
                shown.append(type);
            }
        }
    }
    return shown;
}

QCoro::Task<> refetchRoomTypes(UserConfigInheritedWidget& session) {
    co_await session.fetchRoomTypes();
}

// The reloads run one after the other, types first. If loading the types throws, the rooms are not
// requested.
QCoro::Task<> refetchRoomTypesThenRooms(UserConfigInheritedWidget& session) {
    co_await session.fetchRoomTypes();
    co_await session.fetchRooms();
}

// Without a key the object name is derived from the form name: "max_occupancy" becomes
// "field_max_occupancy". The name and price inputs pass a key of their own, which is used as it
// stands.
FormTextField* textField(FormState* form, const QString& name, const QString& label, const QString& initial,
                         Validator validator, const QString& key = {}) {
    auto* field = new FormTextField(
        form, name, {.label = label, .initialText = initial, .validator = std::move(validator)});
    field->setObjectName(key.isEmpty() ? QStringLiteral("field_") + name : key);
    return field;
}

// An optional amount: zero when left empty. Its field refuses a text that cannot be read.
Money roomTypeAmountOrZero(const QVariant& value) {
    // The emptiness test has to come first, so that formMoney only sees a value that was filled
    // in.
    return Validators::isEmpty(value) ? Money() : formMoney(value);
}

// Puts two widgets side by side with equal stretch. Both are aligned to the top, so the shorter
// one is not centred against a taller neighbour. The layout makes the returned row their parent.
QWidget* pair(QWidget* left, QWidget* right) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(left, 1, Qt::AlignTop);
    layout->addWidget(right, 1, Qt::AlignTop);
    return row;
}

}  // namespace

// Builds the model from nothing but its arguments and never looks at the room type being edited. A
// property that is not set here is therefore not carried over from the old one.
RoomType roomTypeFromFormValues(const QVariantMap& values, const Tax& tax, std::optional<QString> photoUrl) {
    RoomType type;
    // The id stays 0 for an edit too; save passes the real id to updateRoomType separately.
    type.id = 0;
    type.name = values.value(QStringLiteral("name")).toString();
    // The unit, the stock keeping unit, the discount flag and the levy basis come from no input.
    // They get the same values on every save, including the save of an existing type.
    type.unit = QStringLiteral("UNT");
    type.stockKeepingUnit = 100;
    type.tax = tax;
    type.price = formMoney(values.value(QStringLiteral("price")));
    // A room type keeps its maximum occupancy in the product's second price.
    type.priceMode2 = roomTypeAmountOrZero(values.value(QStringLiteral("max_occupancy")));
    type.priceMode3 = roomTypeAmountOrZero(values.value(QStringLiteral("extra_guest_surcharge")));
    type.applyDiscount = true;
    type.levyBasis = 0;
    type.deleted = false;
    // The number of beds doubles as the base occupancy: buildFields fills that input from beds,
    // and the card shows beds as base occupancy. A value that is not a whole number falls back to
    // 0, as do the other counts.
    type.properties.beds = wholeOr(values.value(QStringLiteral("base_occupancy")), 0);
    type.properties.occChildren = wholeOr(values.value(QStringLiteral("occ_children")), 0);
    type.properties.occInfants = wholeOr(values.value(QStringLiteral("occ_infants")), 0);
    const QVariant sync = values.value(QStringLiteral("sync_channel_manager"));
    // A missing switch value counts as on, the same default that buildFields gives a new room
    // type.
    type.syncChannelManager = sync.isValid() ? sync.toBool() : true;
    type.onlineHoldback = wholeOr(values.value(QStringLiteral("online_holdback")), 0);
    // No URL and an empty URL end up the same here, as an empty text.
    type.photoUrl = photoUrl.value_or(QString());
    return type;
}

RoomTypesPage::RoomTypesPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("room_types_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    SettingsListSetup<RoomType> setup;
    setup.chrome = settingsListChrome(l10n.settingsRoomTypesNoDataTitle(), l10n.settingsRoomTypesNoDataBody(),
                                      DocsPage::propertySetup, QStringLiteral("fab_new_room_type"),
                                      l10n.settingsNewRoomTypeButton());
    // Captures the page because card looks the session up from it; the other callbacks need no
    // page and capture nothing.
    setup.inputs.titleAndBody = [this](const RoomType& type) { return card(type); };
    setup.inputs.itemText = [](const RoomType& type) { return type.toString(); };
    // The room type is taken by value so that it lives in the coroutine's own frame until the
    // deletion has finished. The lambda captures nothing; captures would belong to the lambda
    // object and not to that frame.
    setup.inputs.remove = [](RoomType type) -> QCoro::Task<> {
        co_await RoomService::deleteRoomType(std::move(type));
    };
    setup.inputs.deleteNotice = l10n.settingsMasterDataDeletionNotice(l10n.settingsMasterDataRoomType());
    // Serves both adding and editing: an empty optional opens the form for a new room type.
    setup.form = [](std::optional<RoomType> type) -> QWidget* { return new RoomTypeForm(std::move(type)); };
    grid_ = addSessionList(this, std::move(setup),
                           SessionListSource<RoomType>{&shownRoomTypes, &refetchRoomTypes});
}

// Static and free of page state, so the lines can be produced without a page. The maximum
// occupancy is read from priceMode2, where the form stores it, and is shown as a plain number: a
// stored 3 is passed on as 3.0 and gets no currency format.
QStringList RoomTypesPage::cardLines(const RoomType& type, const QString& country) {
    const AppLocalizations& l10n = AppLocalizations::current();
    return {l10n.settingsBaseOccupancyValue(int(type.properties.beds)),
            l10n.settingsBasePriceValue(formatCurrency(country, true, 2, type.price)),
            l10n.settingsMaxOccupancyValue(type.priceMode2.toDouble()),
            l10n.settingsExtraGuestSurchargeValue(formatCurrency(country, true, 2, type.priceMode3))};
}

std::pair<QWidget*, QWidget*> RoomTypesPage::card(const RoomType& type) const {
    QLabel* title = plainLabel(type.toString());
    title->setObjectName(QStringLiteral("room_type_card_title"));
    title->setFont(themeFont(TextRole::titleMedium));

    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    // The country is read each time a card is built and stays empty without a session or user
    // config.
    const QString country = session && session->userConfig() ? session->userConfig()->orgCountry : QString();
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    for (const QString& line : cardLines(type, country)) {
        QLabel* label = plainLabel(line);
        label->setObjectName(QStringLiteral("room_type_card_line"));
        lines->addWidget(label);
    }
    // The lines take all the spare width, which leaves the tax title at the right edge with only
    // the room it needs.
    row->addLayout(lines, 1);
    QLabel* tax = plainLabel(type.tax.title);
    tax->setObjectName(QStringLiteral("room_type_card_tax"));
    row->addWidget(tax, 0, Qt::AlignRight | Qt::AlignTop);
    return {title, body};
}

// roomType_ and form_ are set in the initializer list because buildFields, called in the body,
// already reads both.
RoomTypeForm::RoomTypeForm(std::optional<RoomType> roomType, QWidget* parent)
    : QWidget(parent), roomType_(std::move(roomType)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("room_type_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const QString title = roomType_ ? l10n.settingsUpdateRoomTypeTitle() : l10n.settingsAddRoomTypeTitle();
    page_ = new FullPageForm(form_, buildFields(), title, title);
    page_->setOnSubmit([this] { submit(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
}

QWidget* RoomTypeForm::buildFields() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    // Null without a session or user config. The label then gets false for prices including tax,
    // and the channel manager switch stays enabled.
    const UserConfig* config = session && session->userConfig() ? &*session->userConfig() : nullptr;
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    if (!roomType_) {
        // Disabled room types do not count. If all existing types are disabled, the introduction
        // is shown again in place of the warning.
        const bool first = shownRoomTypes(session).isEmpty();
        QLabel* text = plainLabel(first ? l10n.settingsRoomTypeIntro() : l10n.settingsRoomTypeWarnSeasonal());
        text->setWordWrap(true);
        auto* bubble =
            new MessageBubble({.type = first ? MessageType::info : MessageType::warning, .child = text});
        bubble->setObjectName(first ? QStringLiteral("room_type_intro")
                                    : QStringLiteral("room_type_warning"));
        column->addWidget(bubble);
    }

    auto* name = textField(form_, QStringLiteral("name"), l10n.settingsRoomTypeNameLabel(),
                           roomType_ ? roomType_->name : QString(), Validators::required(),
                           QStringLiteral("field_room_type_name"));
    name->lineEdit()->setPlaceholderText(l10n.settingsRoomTypeNameHint());
    column->addWidget(withHelp(name, l10n.settingsRoomTypeNameHelp()));

    auto* price = textField(form_, QStringLiteral("price"),
                            l10n.settingsNightlyRateLabel(
                                includingExcludingTax(l10n, config && config->productPricesIncludesTax)),
                            roomType_ ? propertyAmountFieldText(roomType_->price) : QString(),
                            Validators::compose({Validators::required(), Validators::nonNegativeMoney()}),
                            QStringLiteral("field_room_type_price"));
    column->addWidget(withHelp(price, l10n.settingsNightlyRateHelp(l10n.settingsIncludingTaxHelp())));

    // taxes_ is handed over here and used again in save, where chosenTax resolves the selected
    // chip against it. It must not change in between. A new room type starts without a given tax.
    auto* taxField =
        taxChips(form_, this, roomType_ ? std::optional(roomType_->tax.id) : std::nullopt, taxes_);
    column->addWidget(withHelp(taxField, l10n.settingsTaxesMissing()));

    // The field is given the upload function, and save takes the field's value as the photo's
    // final URL without uploading anything itself.
    auto* photo = new SinglePhotoField(
        form_, QStringLiteral("photo_url"), roomType_ ? roomType_->photoUrl : std::nullopt,
        l10n.settingsRoomTypePhoto(), l10n.settingsRoomTypePhotoHelp(), pickCompressAndUpload);
    column->addWidget(photo);

    // The inputs from here on sit in the advanced section. A new room type starts with a base
    // occupancy of 2 and the required counts at 0, so it can be saved without opening that
    // section.
    auto* base = textField(form_, QStringLiteral("base_occupancy"), l10n.settingsBaseOccupancy(),
                           roomType_ ? QString::number(roomType_->properties.beds) : QStringLiteral("2"),
                           Validators::compose({Validators::required(), Validators::numeric(),
                                                Validators::nonNegativeInteger()}));
    // The occupancy is a count kept in a price field: two decimals whatever the currency.
    auto* maxOccupancy = textField(form_, QStringLiteral("max_occupancy"), l10n.settingsMaxOccupancy(),
                                   roomType_ ? roomType_->priceMode2.toDecimalText() : QString(),
                                   Validators::nonNegativeMoney());
    // Not required, unlike the nightly rate: an empty surcharge passes validation and is stored as
    // zero. The maximum occupancy beside it works the same way.
    auto* surcharge =
        textField(form_, QStringLiteral("extra_guest_surcharge"), l10n.settingsExtraGuestSurcharge(),
                  roomType_ ? propertyAmountFieldText(roomType_->priceMode3) : QString(),
                  Validators::nonNegativeMoney());
    // Shared by children, infants and holdback. These may be 0 but not empty, which is why each of
    // them starts with a text of "0".
    const Validator count = Validators::compose({Validators::required(), Validators::nonNegativeInteger()});
    auto* children = textField(
        form_, QStringLiteral("occ_children"), l10n.settingsChildrenOccupancy(),
        roomType_ ? QString::number(roomType_->properties.occChildren) : QStringLiteral("0"), count);
    auto* infants =
        textField(form_, QStringLiteral("occ_infants"), l10n.settingsInfantsOccupancy(),
                  roomType_ ? QString::number(roomType_->properties.occInfants) : QStringLiteral("0"), count);
    auto* sync = new FormSwitchField(
        form_, QStringLiteral("sync_channel_manager"), l10n.settingsSyncChannelManager(),
        roomType_ ? roomType_->syncChannelManager : true, l10n.settingsSyncChannelManagerSubtitle());
    sync->setObjectName(QStringLiteral("field_sync_channel_manager"));
    // While a channel manager is connected it decides what is sold online: the switch only shows the state.
    sync->setEnabled(!(config && config->channelManagerEnabled));
    auto* holdback =
        textField(form_, QStringLiteral("online_holdback"), l10n.settingsOnlineHoldback(),
                  roomType_ ? QString::number(roomType_->onlineHoldback) : QStringLiteral("0"), count);

    column->addWidget(new FormExpansionTile(
        l10n.settingsAdvancedSettings(), l10n.settingsAdvancedSettingsSubtitle(), false,
        QList<QWidget*>{withHelp(base, l10n.settingsBaseOccupancyHelp()),
                        pair(withHelp(maxOccupancy, l10n.settingsMaxOccupancyHelp()),
                             withHelp(surcharge, l10n.settingsExtraGuestSurchargeHelp())),
                        pair(withHelp(children, l10n.settingsChildrenOccupancyHelp()),
                             withHelp(infants, l10n.settingsInfantsOccupancyHelp())),
                        sync, withHelp(holdback, l10n.settingsOnlineHoldbackHelp())}));
    column->addStretch(1);
    return fields;
}

void RoomTypeForm::submit() {
    // The running check comes first, so a press during a save neither validates again nor sends a
    // second request.
    if (form_->isSubmitting() || !form_->validate()) {
        return;
    }
    // The task runs on after its handle goes out of scope, as QCoro starts tasks at once and does
    // not tie them to the handle.
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

QCoro::Task<> RoomTypeForm::save(QVariantMap values) {
    const Tax tax = chosenTax(values.value(QStringLiteral("tax")), taxes_);
    // No photo (removed or never set) is sent as an empty text.
    const QVariant photoValue = values.value(QStringLiteral("photo_url"));
    // The optional always holds a text here, so removing the photo sends an empty URL, which
    // replaces the old one.
    const std::optional<QString> photo =
        photoValue.isNull() ? std::optional(QString()) : std::optional(photoValue.toString());
    const RoomType type = roomTypeFromFormValues(values, tax, photo);
    QPointer<RoomTypeForm> self(this);
    if (roomType_) {
        co_await RoomService::updateRoomType(type, roomType_->id);
    } else {
        co_await RoomService::createRoomType(type);
    }
    const QString oldPhoto = roomType_ ? roomType_->photoUrl.value_or(QString()) : QString();
    // Reached only when the request succeeded, so a failed update leaves the old photo in storage.
    // Going from "a.jpg" to "b.jpg" or to no photo deletes "a.jpg"; an unchanged URL deletes
    // nothing, and neither does a new room type.
    if (!oldPhoto.isEmpty() && type.photoUrl.value_or(QString()) != oldPhoto) {
        try {
            co_await PhotoUploadService::deletePhoto(oldPhoto);
        } catch (...) {
            // A failed deletion is only logged. The room type is already saved, so the reload and
            // the closing still follow.
            qCDebug(lcRoomTypeForm).noquote()
                << "Failed to delete replaced room photo from storage: " + oldPhoto;
        }
    }
    // Without the page there is nothing left to reload through or to close; the room type itself
    // is already saved.
    if (!self) {
        co_return;
    }
    // Rooms carry their room type: both lists are reloaded.
    co_await refetchAfterSave(this, &refetchRoomTypesThenRooms);
    if (!self) {
        co_return;
    }
    // Another page may have been opened above this one during the awaits, and popping then would
    // close the wrong page.
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(QVariant(true));
    }
}
