/*
 * Builds the organisation settings page from a snapshot of the user configuration and turns the
 * edited form back into one update sent to the backend. The constructor hands the configuration to
 * buildFields(), which registers fields with the shared form_ under string names; submit()
 * validates them and starts save(). That coroutine reads the configuration again, lets
 * orgSettingsFromFormValues() merge it with the form values, sends the result, refreshes the
 * session and then deletes images no longer used. The field names are the contract between both
 * halves: a name changed in buildFields() but not in orgSettingsFromFormValues() is read as
 * missing, and the value then falls back, turns empty or throws.
 */
#include "features/settings/ui/org_settings_form.h"

#include "features/settings/ui/google_links_status_tile.h"
#include "features/settings/ui/online_payments_tile.h"

#include "app_localizations.h"
#include "build_settings.h"
#include "core/http_client.h"
#include "session/auth_utils.h"
#include "session/settings_services.h"
#include "session/ui/session_list.h"
#include "session/ui/settings_form_parts.h"
#include "session/user_config.h"
#include "session/user_config_inherited_widget.h"
#include "shared/photo_upload_service.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/form_expansion_tile.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_switch_field.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_form.h"
#include "shared/ui/image_picker.h"
#include "shared/ui/photo_fields.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"
#include "shared/url_launcher.h"
#include "shared/validators.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcOrgSettingsForm, "OrgSettingsForm")

namespace {

// The muted colour is written into the style sheet as a fixed name when the label is built, so the
// label keeps that colour until its style sheet is set again.
QLabel* orgSmallText(const QString& text, TextRole role, bool muted) {
    QLabel* label = plainLabel(text);
    label->setWordWrap(true);
    label->setFont(themeFont(role));
    if (muted) {
        label->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    }
    return label;
}

// The one name serves twice: as the key under which the form holds the value, and as the Qt object
// name for looking the widget up. An empty validator leaves the field unchecked by this helper.
FormTextField* orgText(FormState* form, const QString& name, const QString& label, const QString& initial,
                       Validator validator = {}) {
    auto* field =
        new FormTextField(form, name, {.label = label, .initialText = initial, .validator = validator});
    field->setObjectName(name);
    return field;
}

// Multi-line counterpart of orgText(), with the same double use of the name. The two line counts
// are passed on as the field's display limits, so a call ending in 2, 3 asks for two to three
// lines.
FormTextAreaField* orgArea(FormState* form, const QString& name, const QString& label, const QString& initial,
                           int minLines, int maxLines, Validator validator = {}) {
    auto* field = new FormTextAreaField(form, name,
                                        {.label = label,
                                         .initialText = initial,
                                         .minLines = minLines,
                                         .maxLines = maxLines,
                                         .validator = validator});
    field->setObjectName(name);
    return field;
}

// Sets the object name to the form key, as the text helpers do. A caller may replace the object
// name afterwards, as the deposit switch does, without changing the key under which the value is
// saved.
FormSwitchField* orgSwitch(FormState* form, const QString& name, const QString& title, bool initial,
                           const QString& subtitle = {}) {
    auto* field = new FormSwitchField(form, name, title, initial, subtitle);
    field->setObjectName(name);
    return field;
}

// Both widgets get the same stretch factor, so they share the width evenly, and both are aligned
// to the top, so a help text under one does not shift the other. Adding them to the row's layout
// makes the row their parent; the row itself has no parent until the caller places it.
QWidget* orgPair(QWidget* left, QWidget* right, const QString& objectName = {}) {
    auto* row = new QWidget;
    row->setObjectName(objectName);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(left, 1, Qt::AlignTop);
    layout->addWidget(right, 1, Qt::AlignTop);
    return row;
}

// Row 15 to 18 of the save: the text must be a whole number.
qint64 strictWhole(const QVariant& value) {
    // Spaces around the number are accepted, so " 12 " gives 12, while "1.5", "12a" and an empty
    // text fail. A key missing from the form values arrives as an invalid variant, whose text is
    // empty, and fails the same way.
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    // Failing with an exception instead of returning 0 keeps a bad number from being stored as a
    // real limit. In save() the throw comes before the update is sent, so nothing has been changed
    // at that point.
    if (!ok) {
        throw std::invalid_argument("not a whole number: " + value.toString().toStdString());
    }
    return number;
}

// The fallback applies only when the key is missing. A switch that is present and off holds a
// valid false, which must win over a fallback of true.
bool switchOr(const QVariantMap& values, const QString& name, bool fallback) {
    const QVariant value = values.value(name);
    return value.isValid() ? value.toBool() : fallback;
}

// A missing key gives an empty text, not the configured one, and the text is passed on untrimmed.
// A field read through here therefore has to be in the form, or its stored text would be replaced
// by an empty one.
QString textOrEmpty(const QVariantMap& values, const QString& name) {
    return values.value(name).toString();
}

}  // namespace

// Maps form values to the update without touching widgets or the session, so the result depends
// only on the two arguments. What a missing key means differs by field: texts become empty,
// switches take a constant, the optional fields keep the value in config, and the three stay and
// window limits throw. A new setting needs a deliberate choice among these.
OrgConfigurableSettings orgSettingsFromFormValues(const QVariantMap& values, const UserConfig& config) {
    OrgConfigurableSettings settings;
    settings.nameRestaurant = textOrEmpty(values, QStringLiteral("nameRestaurant"));
    settings.roomCheckin = textOrEmpty(values, QStringLiteral("roomCheckin"));
    settings.roomCheckout = textOrEmpty(values, QStringLiteral("roomCheckout"));
    settings.invoiceNumPrefix = textOrEmpty(values, QStringLiteral("invoiceNumPrefix"));
    settings.invoiceHeadRoom = textOrEmpty(values, QStringLiteral("invoiceHeadRoom"));
    settings.invoiceHeadRoomPrint = switchOr(values, QStringLiteral("invoiceHeadRoomPrint"), false);
    settings.invoiceBottomRoom = textOrEmpty(values, QStringLiteral("invoiceBottomRoom"));
    settings.invoiceHeadRestaurant = textOrEmpty(values, QStringLiteral("invoiceHeadRestaurant"));
    settings.invoiceBottomRestaurant = textOrEmpty(values, QStringLiteral("invoiceBottomRestaurant"));
    settings.invoiceAmountRoundOff = switchOr(values, QStringLiteral("invoiceAmountRoundOff"), false);
    settings.roomRateRoundOff = switchOr(values, QStringLiteral("roomRateRoundOff"), false);
    // Only a missing key keeps the configured value. A field that is present but empty is sent as
    // empty, so the test must be on isValid() and not on the text.
    const QVariant paypal = values.value(QStringLiteral("paypal"));
    settings.paypal = paypal.isValid() ? paypal.toString().trimmed() : config.paypal;
    // These two switches count as on when their key is missing, whereas the other switches read
    // here count as off.
    settings.beUserControlled = switchOr(values, QStringLiteral("beUserControlled"), true);
    settings.beCollectDeposit = switchOr(values, QStringLiteral("beCollectDeposit"), true);
    // A missing percentage keeps the configured one, but a present one must be a whole number:
    // "25" gives 25, and "25%" throws like the limits below.
    const QVariant advance = values.value(QStringLiteral("beAdvance"));
    settings.beAdvance = advance.isValid() ? strictWhole(advance) : config.bookingEngineAdvance;
    // These three have no fallback: a missing key throws just as an unreadable number does, so
    // their fields must remain in the form.
    settings.beMaxLengthOfStay = strictWhole(values.value(QStringLiteral("beMaxLengthOfStay")));
    settings.beMinLengthOfStay = strictWhole(values.value(QStringLiteral("beMinLengthOfStay")));
    settings.beMaxBookingWindow = strictWhole(values.value(QStringLiteral("beMaxBookingWindow")));
    // buildFields() leaves the meal plan chips out when the configuration has no plans. The key is
    // then missing, and the configured code is sent back unchanged.
    const QVariant mealPlan = values.value(QStringLiteral("defaultMealPlan"));
    settings.defaultMealPlan = mealPlan.isValid() ? mealPlan.toLongLong() : config.defaultMealPlan;
    settings.beMessageSuffix = textOrEmpty(values, QStringLiteral("beMessageSuffix"));
    settings.propertyDescription = textOrEmpty(values, QStringLiteral("propertyDescription"));
    settings.hotelPolicy = textOrEmpty(values, QStringLiteral("hotelPolicy"));
    settings.cancellationPolicy = textOrEmpty(values, QStringLiteral("cancellationPolicy"));
    const QVariant stars = values.value(QStringLiteral("starRating"));
    // With no star chosen, starRating stays as the new settings object has it. The old rating is
    // not copied from config, so clearing the chips is not silently undone.
    if (stars.isValid() && !stars.isNull()) {
        settings.starRating = stars.toLongLong();
    }
    // A missing key means the chips were not built because there are no amenities to offer, so the
    // stored facilities are kept. An empty list that is present means the user cleared them, and
    // is sent as empty.
    const QVariant facilities = values.value(QStringLiteral("facilities"));
    settings.facilities = facilities.isValid() ? facilities.toStringList() : config.facilities;
    // Photos and logo have no fallback to config. A missing photos key reads as an empty list,
    // which orgRemovedImages() would take as the removal of every old photo, so both fields must
    // always be part of the form.
    settings.photos = values.value(QStringLiteral("photos")).toStringList();
    settings.logo = values.value(QStringLiteral("logo")).toString();
    settings.invoiceGenerationAutomatic =
        switchOr(values, QStringLiteral("invoiceGenerationAutomatic"), false);
    settings.mergedInvoicesByDefault = switchOr(values, QStringLiteral("mergedInvoicesByDefault"), false);
    settings.emailDailyReports = switchOr(values, QStringLiteral("emailDailyReports"), false);
    settings.automaticHousekeepingTasks =
        switchOr(values, QStringLiteral("automaticHousekeepingTasks"), false);
    settings.housekeepingArrivalTasks = switchOr(values, QStringLiteral("housekeepingArrivalTasks"), false);
    settings.housekeepingStayoverTasks = switchOr(values, QStringLiteral("housekeepingStayoverTasks"), false);
    // Unlike the stay limits, an unreadable interval does not stop the save: "3" gives 3, while an
    // empty or missing value gives 1. A parsed number is not range-checked here, so the lower
    // bound of 1 rests on the field's validator.
    bool intervalOk = false;
    const qint64 interval = values.value(QStringLiteral("housekeepingStayoverEveryNNights"))
                                .toString()
                                .trimmed()
                                .toLongLong(&intervalOk);
    settings.housekeepingStayoverEveryNNights = intervalOk ? interval : 1;
    settings.housekeepingDepartureTasks =
        switchOr(values, QStringLiteral("housekeepingDepartureTasks"), false);
    // Edited by the staff settings only: sent as the configuration holds them now.
    settings.requireStaffSignin = config.requireStaffSignin;
    settings.staffSessionIdleMinutes = config.staffSessionIdleMinutes;
    settings.staffPinFreshnessSeconds = config.staffPinFreshnessSeconds;
    settings.requireOpenShift = config.requireOpenShift;
    settings.productPricesIncludesTax = switchOr(values, QStringLiteral("productPricesIncludesTax"), false);
    return settings;
}

// Works out what can go from storage once the update is accepted. With old photos a, b, c and
// saved photos c, a, d, only b is returned: the order does not matter, and the new d is ignored.
QStringList orgRemovedImages(const QStringList& oldPhotos, const QString& oldLogo,
                             const OrgConfigurableSettings& saved) {
    QStringList removed;
    for (const QString& photo : oldPhotos) {
        if (!saved.photos.contains(photo)) {
            removed.append(photo);
        }
    }
    // Covers a replaced logo as well as a cleared one, since an empty new logo also differs from
    // the old one. Without an old logo there is nothing to delete, and no empty address may enter
    // the list.
    if (!oldLogo.isEmpty() && oldLogo != saved.logo) {
        removed.append(oldLogo);
    }
    return removed;
}

// These strings are the same ones buildFields() passes to isOpen() for the expandable sections, so
// both places must change together. The essentials card has no entry because it cannot be
// collapsed. The list is static, so the returned reference stays valid after the call.
const QStringList& OrgSettingsForm::sectionNames() {
    static const QStringList names{QStringLiteral("property"),        QStringLiteral("listing"),
                                   QStringLiteral("direct-bookings"), QStringLiteral("billing"),
                                   QStringLiteral("restaurant"),      QStringLiteral("housekeeping"),
                                   QStringLiteral("notifications")};
    return names;
}

// form_ is created in the initialiser list because buildFields(), called from the body, already
// registers fields with it. The section argument is stored first for the same reason: isOpen() is
// asked while the sections are being built.
OrgSettingsForm::OrgSettingsForm(std::optional<QString> section, QWidget* parent)
    : QWidget(parent), section_(std::move(section)), form_(new FormState(this)) {
    setObjectName(QStringLiteral("org_settings_form"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    // Takes a copy, so the fields start from one consistent set of values. Without a session or a
    // loaded configuration a default one is used, and the page is built all the same.
    const UserConfig config = session && session->userConfig() ? *session->userConfig() : UserConfig();
    page_ =
        new FullPageForm(form_, buildFields(config), l10n.settingsAdministrationTitle(), l10n.commonSave());
    page_->setHideDrawer(false);
    // Pressing save leads to submit(), which does the checks itself; the page needs to know
    // nothing about validation or the update.
    page_->setOnSubmit([this] { submit(); });
    // The settings live in the configuration: a save of unknown outcome loads it anew.
    setWriteReload(this, [this] { return reloadUserInfo(this); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page_);
}

// Creates the widgets from top to bottom and returns their container without a parent, for the
// page to take over. Each expandable section first gathers its children in a list and then passes
// them to its tile together with its open state. Values from config are only starting values:
// later changes to the configuration do not reach these fields.
QWidget* OrgSettingsForm::buildFields(const UserConfig& config) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // These validators are shared by several fields below. The time check is combined with the
    // required check, so an empty check-in or check-out time is refused as well as a badly written
    // one.
    const Validator required = Validators::required();
    const Validator timeOfDay = Validators::compose({required, Validators::time24()});

    // 1. Essentials, always open.
    auto* essentials = new QFrame;
    essentials->setObjectName(QStringLiteral("section_essentials"));
    // The rule is tied to the object name because QLabel derives from QFrame: a plain QFrame
    // selector would also draw the border and background around the labels inside the card.
    // Renaming the object without changing the selector loses the styling.
    essentials->setStyleSheet(
        QStringLiteral("QFrame#section_essentials { background: %1; border: 1px solid %2; "
                       "border-radius: 8px; }")
            .arg(themeColorName(ColorRole::surfaceContainerLow), themeColorName(ColorRole::outlineVariant)));
    auto* essentialsColumn = new QVBoxLayout(essentials);
    essentialsColumn->setContentsMargins(16, 12, 16, 16);
    essentialsColumn->setSpacing(16);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(orgSmallText(l10n.settingsEssentialsHeading(), TextRole::titleSmall, false));
    heading->addWidget(orgSmallText(l10n.settingsEssentialsNote(), TextRole::bodySmall, true));
    essentialsColumn->addLayout(heading);
    essentialsColumn->addWidget(orgPair(
        settings_form::withHelp(orgText(form_, QStringLiteral("roomCheckin"), l10n.settingsCheckInTime(),
                                        config.roomCheckinTime, timeOfDay),
                                l10n.settings24HourFormat()),
        settings_form::withHelp(orgText(form_, QStringLiteral("roomCheckout"), l10n.settingsCheckOutTime(),
                                        config.roomCheckoutTime, timeOfDay),
                                l10n.settings24HourFormat())));
    auto* logo = new SinglePhotoField(form_, QStringLiteral("logo"), config.logo, l10n.settingsLogo(),
                                      l10n.settingsLogoHelp(), pickSquareLogoAndUpload);
    essentialsColumn->addWidget(logo);
    essentialsColumn->addWidget(new PhotoGalleryField(form_, QStringLiteral("photos"), config.photos));
    essentialsColumn->addWidget(
        settings_form::withHelp(orgArea(form_, QStringLiteral("propertyDescription"),
                                        l10n.settingsPropertyDescription(), config.propertyDescription, 3, 6),
                                l10n.settingsPropertyDescriptionHelp()));
    // The value behind a chip is the plain number, and the star sign is only in its label. The
    // save can therefore read the rating with toLongLong().
    QList<FormFilterChipsField::Choice> starChoices;
    for (int stars = 1; stars <= 5; ++stars) {
        starChoices.append({stars, QString::number(stars) + QStringLiteral(" \u2605")});
    }
    // No validator is set and the initial list may be empty, so a property without a rating can be
    // saved without choosing one.
    auto* starRating = new FormFilterChipsField(
        form_, QStringLiteral("starRating"),
        {.title = l10n.settingsStarRating(),
         .choices = starChoices,
         .initial = config.starRating ? QVariantList{*config.starRating} : QVariantList{},
         .singleChoice = true,
         .showCheckmark = false});
    starRating->setObjectName(QStringLiteral("starRating"));
    essentialsColumn->addWidget(settings_form::withHelp(starRating, l10n.settingsStarRatingHelp()));
    column->addWidget(essentials);

    // 2. The heading over the rest.
    auto* advanced = new QWidget;
    auto* advancedColumn = new QVBoxLayout(advanced);
    advancedColumn->setContentsMargins(4, 16, 4, 0);
    advancedColumn->setSpacing(4);
    auto* divider = new QFrame;
    // A frame one pixel high with a background colour serves as the dividing line.
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(themeColorName(ColorRole::outlineVariant)));
    advancedColumn->addWidget(divider);
    advancedColumn->addWidget(orgSmallText(l10n.settingsAdvancedHeading(), TextRole::titleSmall, false));
    advancedColumn->addWidget(orgSmallText(l10n.settingsAdvancedNote(), TextRole::bodySmall, true));
    column->addWidget(advanced);

    // 3. Room invoices.
    QList<QWidget*> property;
    // The field is required, so building it with no plans to choose from would leave the user with
    // a form that cannot be validated. Leaving it out makes the save keep the configured code.
    if (!config.mealPlans.isEmpty()) {
        QList<FormFilterChipsField::Choice> plans;
        // Starts with the first plan and switches to the configured default if that is in the
        // list. With codes 1 and 2 and a default of 7, chip 1 is preselected, and saving the form
        // then stores 1 as the default.
        qint64 chosen = config.mealPlans.first().code;
        for (const PyTupleIntStr& plan : config.mealPlans) {
            plans.append({plan.code, plan.label});
            if (plan.code == config.defaultMealPlan) {
                chosen = plan.code;
            }
        }
        auto* mealPlan = new FormFilterChipsField(form_, QStringLiteral("defaultMealPlan"),
                                                  {.title = l10n.settingsDefaultMealPlan(),
                                                   .choices = plans,
                                                   .initial = {chosen},
                                                   .validator = required,
                                                   .singleChoice = true,
                                                   .showCheckmark = false});
        mealPlan->setObjectName(QStringLiteral("defaultMealPlan"));
        property.append(settings_form::withHelp(mealPlan, l10n.settingsDefaultMealPlanHelp()));
    }
    property.append(orgArea(form_, QStringLiteral("invoiceHeadRoom"), l10n.settingsInvoiceHeader(),
                            config.invoiceHeadRoom, 2, 3, required));
    property.append(orgArea(form_, QStringLiteral("invoiceBottomRoom"), l10n.settingsInvoiceFooter(),
                            config.invoiceBottomRoom, 2, 3, required));
    auto* propertySection =
        new FormExpansionTile(l10n.settingsSectionRoomInvoice(), l10n.settingsSectionRoomInvoiceSubtitle(),
                              isOpen(QStringLiteral("property")), property);
    propertySection->setObjectName(QStringLiteral("section_property_info"));
    column->addWidget(propertySection);

    // 4. Policies and facilities.
    QList<QWidget*> listing;
    // As with the meal plans, the field is left out when there is nothing to offer, and the save
    // then keeps the configured facilities.
    if (!config.amenities.isEmpty()) {
        QList<FormFilterChipsField::Choice> amenities;
        for (const Amenity& amenity : config.amenities) {
            amenities.append({amenity.key, amenity.label});
        }
        QVariantList chosen;
        // The preselected values are the amenity keys, not the labels, because the chips above
        // carry the key as their value.
        for (const QString& key : config.facilities) {
            chosen.append(key);
        }
        auto* facilities = new FormFilterChipsField(
            form_, QStringLiteral("facilities"),
            {.title = l10n.settingsFacilitiesAmenities(), .choices = amenities, .initial = chosen});
        facilities->setObjectName(QStringLiteral("facilities"));
        // The chips' values are texts: the form reads them as a list of keys.
        facilities->setValueConverter([](const QVariant& raw) {
            QStringList keys;
            for (const QVariant& key : raw.toList()) {
                keys.append(key.toString());
            }
            return QVariant(keys);
        });
        listing.append(facilities);
    }
    listing.append(settings_form::withHelp(
        orgArea(form_, QStringLiteral("hotelPolicy"), l10n.settingsHotelPolicy(), config.hotelPolicy, 2, 5),
        l10n.settingsHotelPolicyHelp()));
    listing.append(
        settings_form::withHelp(orgArea(form_, QStringLiteral("cancellationPolicy"),
                                        l10n.settingsCancellationPolicy(), config.cancellationPolicy, 2, 5),
                                l10n.settingsCancellationPolicyHelp()));
    auto* suffix = orgArea(form_, QStringLiteral("beMessageSuffix"), l10n.settingsBookingEngineFooter(),
                           config.bookingEngineMessageSuffix, 2, 3);
    // Replaces the object name that orgArea() set. The form key is still beMessageSuffix, which is
    // what the save reads.
    suffix->setObjectName(QStringLiteral("field_org_be_message_suffix"));
    listing.append(settings_form::withHelp(suffix, l10n.settingsBookingEngineFooterHelp()));
    auto* listingSection = new FormExpansionTile(l10n.settingsSectionPropertyPolicies(),
                                                 l10n.settingsSectionPropertyPoliciesSubtitle(),
                                                 isOpen(QStringLiteral("listing")), listing);
    listingSection->setObjectName(QStringLiteral("section_property_listing"));
    column->addWidget(listingSection);

    // 5. Direct bookings.
    QList<QWidget*> direct;
    QLabel* intro = orgSmallText(l10n.settingsDirectBookingsIntro(), TextRole::bodyMedium, false);
    // font() gives read-only access, so the font is copied, made bold and set again. This keeps
    // the family and size chosen by orgSmallText().
    QFont bold = intro->font();
    bold.setBold(true);
    intro->setFont(bold);
    direct.append(intro);
    // The button's text, tooltip and click all use this one result, so what the user reads is also
    // what is opened, and not the address as stored in the configuration.
    const QString bookingPage = addressOnOrigin(QUrl(QString::fromUtf8(dovrel::build::bookingPageOrigin)),
                                                config.orgBookingEngineUrl);
    auto* pageButton = new QPushButton;
    pageButton->setObjectName(QStringLiteral("booking_page_button"));
    // Icon, text and background use fixed colours instead of theme roles, so they have to be
    // changed together to stay readable against each other.
    pageButton->setIcon(appIcon(AppIcon::openInNew, QColor(0x212121), 18));
    pageButton->setToolTip(plainToolTip(bookingPage));
    pageButton->setCursor(Qt::PointingHandCursor);
    pageButton->setStyleSheet(
        QStringLiteral("QPushButton#booking_page_button { background: #FFF59D; color: #212121; "
                       "border: none; border-radius: 20px; padding: 10px 16px; text-align: left; }"
                       "QPushButton#booking_page_button:hover { background: #FFF176; }"));
    // The text is cut with an ellipsis beyond 560 pixels, so it cannot be relied on as the
    // address. The whole address remains available in the tooltip and in the fullText property.
    pageButton->setText(pageButton->fontMetrics().elidedText(bookingPage, Qt::ElideRight, 560));
    pageButton->setProperty("fullText", bookingPage);
    // The address is captured by value because the local variable is gone by the time of a click.
    connect(pageButton, &QPushButton::clicked, this, [bookingPage] { launchDataLink(QUrl(bookingPage)); });
    direct.append(pageButton);
    direct.append(orgSwitch(form_, QStringLiteral("beUserControlled"), l10n.settingsEnableDirectBookings(),
                            config.bookingEngineUserControlled));
    auto* collectDeposit =
        orgSwitch(form_, QStringLiteral("beCollectDeposit"), l10n.settingsCollectDepositOnline(),
                  config.bookingEngineCollectDeposit, l10n.settingsCollectDepositOnlineHelp());
    // Only the object name changes here; the value is still saved under beCollectDeposit.
    collectDeposit->setObjectName(QStringLiteral("be_collect_deposit_switch"));
    direct.append(collectDeposit);
    // Nights, days and a percentage: whole numbers, none below zero.
    const Validator count = Validators::compose({required, Validators::nonNegativeInteger()});
    auto* paypal = orgText(form_, QStringLiteral("paypal"), QStringLiteral("PayPal"), config.paypal);
    // The user can see the account but not type over it. The field is still part of the form, so
    // its text goes back with the save, trimmed.
    paypal->lineEdit()->setReadOnly(true);
    direct.append(settings_form::withHelp(paypal, l10n.settingsPaypalHelp()));
    direct.append(orgPair(orgText(form_, QStringLiteral("beMinLengthOfStay"), l10n.settingsMinStayNights(),
                                  QString::number(config.bookingEngineMinLengthOfStay), count),
                          orgText(form_, QStringLiteral("beMaxLengthOfStay"), l10n.settingsMaxStayNights(),
                                  QString::number(config.bookingEngineMaxLengthOfStay), count),
                          QStringLiteral("stay-limits")));
    auto* advance = orgText(form_, QStringLiteral("beAdvance"), l10n.settingsAdvanceDepositPercent(),
                            QString::number(config.bookingEngineAdvance), count);
    // Sets the starting state, since the connection below reacts only to later changes of the
    // switch. Without it, a form opened with deposits turned off would still let the percentage be
    // edited.
    advance->setEnabled(config.bookingEngineCollectDeposit);
    // Off, the percentage stays on screen (and in the saved values) but cannot be edited.
    connect(collectDeposit, &FormField::valueChanged, advance,
            [advance, collectDeposit] { advance->setEnabled(collectDeposit->rawValue().toBool()); });
    direct.append(
        orgPair(advance,
                orgText(form_, QStringLiteral("beMaxBookingWindow"), l10n.settingsMaxBookingWindowDays(),
                        QString::number(config.bookingEngineMaxBookingWindow), count),
                QStringLiteral("deposit-and-window")));
    // Neither tile is given form_, so what they show is not part of the values that save() sends.
    // The payments tile loads its state and connects or disconnects a gateway by itself,
    // independently of the save button.
    direct.append(new OnlinePaymentsTile);
    direct.append(new GoogleLinksStatusTile);
    auto* directSection = new FormExpansionTile(l10n.settingsSectionDirectBookings(),
                                                l10n.settingsSectionDirectBookingsSubtitle(),
                                                isOpen(QStringLiteral("direct-bookings")), direct);
    directSection->setObjectName(QStringLiteral("section_direct_bookings"));
    column->addWidget(directSection);

    // 6. Billing and tax.
    QList<QWidget*> billing;
    // The prefix is required, so an empty one is stopped by validation and does not reach the
    // save, which would send it as it is.
    billing.append(settings_form::withHelp(
        orgText(form_, QStringLiteral("invoiceNumPrefix"), l10n.settingsInvoiceNumberPrefix(),
                config.orgInvoiceNumPrefix, required),
        l10n.settingsInvoiceNumberPrefixHelp()));
    billing.append(orgSwitch(form_, QStringLiteral("invoiceAmountRoundOff"),
                             l10n.settingsAutoRoundInvoiceTotals(), config.invoiceAmountRoundOff,
                             l10n.settingsAutoRoundInvoiceTotalsSubtitle()));
    billing.append(orgSwitch(form_, QStringLiteral("roomRateRoundOff"), l10n.settingsRoundRoomRates(),
                             config.roomRateRoundOff, l10n.settingsRoundRoomRatesSubtitle()));
    billing.append(orgSwitch(form_, QStringLiteral("invoiceGenerationAutomatic"),
                             l10n.settingsAutoCreateInvoices(), config.invoiceGenerationAutomatic,
                             l10n.settingsAutoCreateInvoicesSubtitle()));
    billing.append(orgSwitch(form_, QStringLiteral("mergedInvoicesByDefault"),
                             l10n.settingsMergedInvoicesByDefault(), config.mergedInvoicesByDefault,
                             l10n.settingsMergedInvoicesByDefaultSubtitle()));
    billing.append(orgSwitch(form_, QStringLiteral("productPricesIncludesTax"),
                             l10n.settingsPricesIncludeTax(), config.productPricesIncludesTax,
                             l10n.settingsPricesIncludeTaxSubtitle()));
    billing.append(orgSwitch(form_, QStringLiteral("invoiceHeadRoomPrint"),
                             l10n.settingsPrintPropertyHeader(), config.invoiceHeadRoomPrint,
                             l10n.settingsPrintPropertyHeaderSubtitle()));
    auto* billingSection =
        new FormExpansionTile(l10n.settingsSectionBillingTax(), l10n.settingsSectionBillingTaxSubtitle(),
                              isOpen(QStringLiteral("billing")), billing);
    billingSection->setObjectName(QStringLiteral("section_billing_tax"));
    column->addWidget(billingSection);

    // 7. Restaurant.
    auto* restaurantSection = new FormExpansionTile(
        l10n.settingsSectionRestaurant(), l10n.settingsRestaurantSubtitle(),
        isOpen(QStringLiteral("restaurant")),
        {orgText(form_, QStringLiteral("nameRestaurant"), l10n.settingsRestaurantName(),
                 config.orgNameRestaurant, required),
         orgArea(form_, QStringLiteral("invoiceHeadRestaurant"), l10n.settingsInvoiceHeader(),
                 config.invoiceHeadRestaurant, 2, 3, required),
         orgArea(form_, QStringLiteral("invoiceBottomRestaurant"), l10n.settingsInvoiceFooter(),
                 config.invoiceBottomRestaurant, 2, 3, required)});
    restaurantSection->setObjectName(QStringLiteral("section_restaurant"));
    column->addWidget(restaurantSection);

    // 8. Housekeeping.
    auto* interval = orgText(
        form_, QStringLiteral("housekeepingStayoverEveryNNights"), l10n.settingsHousekeepingStayoverEvery(),
        QString::number(config.housekeepingStayoverEveryNNights),
        Validators::compose({Validators::required(), Validators::integer(), Validators::min(1)}));
    // The interval must be a whole number of at least 1 even while the stayover switch is off,
    // because nothing here links the field to that switch. An interval of 0 is refused by the
    // field's validator, since the conversion for the save would let it through.
    auto* housekeepingSection = new FormExpansionTile(
        l10n.housekeepingTitle(), l10n.settingsSectionHousekeepingSubtitle(),
        isOpen(QStringLiteral("housekeeping")),
        {orgSwitch(form_, QStringLiteral("automaticHousekeepingTasks"), l10n.settingsAutoCreateHousekeeping(),
                   config.automaticHousekeepingTasks, l10n.settingsAutoCreateHousekeepingSubtitle()),
         orgSwitch(form_, QStringLiteral("housekeepingArrivalTasks"), l10n.settingsHousekeepingArrival(),
                   config.housekeepingArrivalTasks, l10n.settingsHousekeepingArrivalSubtitle()),
         orgSwitch(form_, QStringLiteral("housekeepingStayoverTasks"), l10n.settingsHousekeepingStayover(),
                   config.housekeepingStayoverTasks, l10n.settingsHousekeepingStayoverSubtitle()),
         settings_form::withHelp(interval, l10n.settingsHousekeepingStayoverEveryHelp()),
         orgSwitch(form_, QStringLiteral("housekeepingDepartureTasks"), l10n.settingsHousekeepingDeparture(),
                   config.housekeepingDepartureTasks, l10n.settingsHousekeepingDepartureSubtitle())});
    housekeepingSection->setObjectName(QStringLiteral("section_housekeeping"));
    column->addWidget(housekeepingSection);

    // 9. Notifications.
    auto* notifications = new FormExpansionTile(
        l10n.settingsSectionNotifications(), QString(), isOpen(QStringLiteral("notifications")),
        {orgSwitch(form_, QStringLiteral("emailDailyReports"), l10n.settingsEmailDailyReports(),
                   config.emailDailyReports)});
    notifications->setObjectName(QStringLiteral("section_notifications"));
    column->addWidget(notifications);
    // The stretch takes up spare height, so the sections stay together at the top when most of
    // them are collapsed.
    column->addStretch(1);
    return fields;
}

// The order of the checks matters: a save under way is left alone before anything else, so a
// second press neither validates again nor puts an error over the running save.
void OrgSettingsForm::submit() {
    if (form_->isSubmitting()) {
        return;
    }
    // The error set here is for the form as a whole; save() is not started, so the backend sees
    // nothing of an invalid form.
    if (!form_->validate()) {
        form_->setError(invalidFormText());
        return;
    }
    // The save is not awaited, so this method can return while it is still under way. Passing it
    // through form_->submit() ties it to the form's submitting state, which the check at the top
    // relies on.
    auto running = form_->submit([this](QVariantMap values) { return save(std::move(values)); });
}

// Runs in a fixed order: update, refresh, image deletion, message. If the update throws, the later
// steps are skipped, so the images still in use are not deleted and no success is shown. The
// values are taken by value because a coroutine keeps its own copy of such parameters across
// suspensions, where a reference could outlive its target.
QCoro::Task<> OrgSettingsForm::save(QVariantMap values) {
    // The page can be closed while a request is pending, so whatever is needed from this is
    // fetched before the first co_await and not afterwards. QPointer turns null when its widget is
    // destroyed, which is why both pointers are tested again before use.
    QPointer<UserConfigInheritedWidget> session(UserConfigInheritedWidget::maybeOf(this));
    QPointer<QWidget> host(window());
    // The values before the save, and the staff values as they stand now (they may have changed since the
    // page opened).
    const UserConfig config = session && session->userConfig() ? *session->userConfig() : UserConfig();
    // The old images must come from before the refresh below. Compared with a configuration that
    // already holds the new photos, the removed ones could no longer be found.
    const QStringList oldPhotos = config.photos;
    const QString oldLogo = config.logo;
    // A number that cannot be read throws here, before any request has gone out.
    const OrgConfigurableSettings settings = orgSettingsFromFormValues(values, config);
    co_await OrgConfigurationService::updateOrg(settings);
    // Refreshes the session's configuration after the update. If the session widget has gone in
    // the meantime, the update still stands and the method carries on with the images.
    if (session) {
        co_await session->getUserInfo();
    }
    // Deleting comes after the accepted update, so a refused save cannot leave the stored settings
    // pointing at deleted files. The images are deleted one after the other, each awaited before
    // the next.
    for (const QString& url : orgRemovedImages(oldPhotos, oldLogo, settings)) {
        // The try block sits inside the loop, so one failed deletion neither stops the remaining
        // ones nor makes a completed save look failed. The image concerned is only noted in the
        // debug log.
        try {
            co_await PhotoUploadService::deletePhoto(url);
        } catch (...) {
            qCDebug(lcOrgSettingsForm).noquote() << "Failed to delete removed photo from storage: " + url;
        }
    }
    // The message is shown on the window, not on the form, so it can still appear after the form
    // was closed. The text comes from current() because looking it up through this would not be
    // valid by then.
    if (host) {
        SnackBarMessenger::of(host)->showSnackBar(AppLocalizations::current().settingsOrgUpdatedSuccess(),
                                                  MessageType::success);
    }
}
