/*
 * Runs the sign-up of a new property as a four-step wizard. Each step has its own form and error
 * box; leaving one of the first two copies its values into the shared sign-up data and presets
 * fields of the next. The administrator step checks the property with the backend and then
 * requests the account, and the last step confirms the e-mail, creates the property and reloads
 * the session. One pair of buttons serves all steps and is redrawn from the wizard's state. If the
 * business already exists, a dialog offers support and the wizard closes.
 */
#include "features/authentication/ui/onboarding_screen.h"
#include "core/detached_task.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "build_settings.h"
#include "core/country_tables.h"
#include "core/http_client.h"
#include "core/utilities.h"
#include "features/authentication/onboarding_lists.h"
#include "features/authentication/signup_service.h"
#include "router/ui/app_router.h"
#include "session/auth_utils.h"
#include "session/session_token_store.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/customer_support_ticket.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/choice_chip_input_decoration.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/form_checkbox_field.h"
#include "shared/ui/form_error.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/max_width_layout.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/phone_field.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/searchable_dropdown_field.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/stepper.h"
#include "shared/ui/theme_roles.h"
#include "shared/url_launcher.h"
#include "shared/validators.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QUrl>

Q_LOGGING_CATEGORY(lcOnboarding, "dovrel.onboarding")

namespace {

const AppLocalizations& onboardingTexts() {
    return AppLocalizations::current();
}

// Both are searched for, case-sensitively, inside the backend's error text to choose what happens
// next. They have to keep the backend's wording and must not be translated.
const QString alreadyExists = QStringLiteral("Organization already exists");
const QString orgCreationDisabled = QStringLiteral("Org creation disabled");

// The filled Next/Login button: its label with a forward arrow after it, or a small indicator while busy.
class ContinueButton : public QPushButton {
public:
    explicit ContinueButton(QWidget* parent = nullptr)
        : QPushButton(parent),
          indicator_(new BaseProgressIndicator(20, themeColor(ColorRole::onPrimary), this)) {
        styleFilledButton(this);
        // Right to left puts the arrow after the label.
        setLayoutDirection(Qt::RightToLeft);
        setIconSize(QSize(18, 18));
        indicator_->hide();
        // Keeps the button from collapsing when the label and the arrow are taken away during
        // loading.
        setMinimumWidth(120);
    }

    void setLabel(const QString& label) {
        label_ = label;
        refresh();
    }

    // Also disables the button, so clicks do nothing while work is running. The label stays in
    // label_ and returns when loading ends.
    void setLoading(bool loading) {
        loading_ = loading;
        setEnabled(!loading);
        refresh();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QPushButton::resizeEvent(event);
        // Centres the indicator by hand: in a button 120 wide, an indicator 20 wide goes to x =
        // (120 - 20) / 2 = 50.
        indicator_->move((width() - indicator_->width()) / 2, (height() - indicator_->height()) / 2);
    }

private:
    // Sets text, icon and indicator from label_ and loading_ together, so the two setters may be
    // called in either order.
    void refresh() {
        setText(loading_ ? QString() : label_);
        setIcon(loading_ ? QIcon() : appIcon(AppIcon::arrowForward, themeColor(ColorRole::onPrimary), 18));
        indicator_->setVisible(loading_);
    }

    BaseProgressIndicator* indicator_;
    QString label_;
    bool loading_ = false;
};

QLabel* paragraph(const QString& text, QWidget* parent) {
    auto* label = plainLabel(text, parent);
    label->setWordWrap(true);
    label->setFont(themeFont(TextRole::bodyLarge));
    return label;
}

// A field with a help text under it, as the kit's text fields carry none of their own.
QWidget* withHelp(QWidget* field, const QString& help) {
    // The box is made without a parent, so the caller must add it to a layout. The field moves
    // under the box here, whatever parent it was created with.
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(field);
    auto* text = plainLabel(help);
    // The help label is named after the field, "hotelNameField" giving "hotelNameField_help", so
    // the field needs its object name before it is passed in.
    text->setObjectName(field->objectName() + QStringLiteral("_help"));
    text->setWordWrap(true);
    text->setFont(themeFont(TextRole::bodySmall));
    text->setStyleSheet(
        QStringLiteral("color: %1; padding-left: 11px;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    // Three lines at most.
    text->setMaximumHeight(QFontMetrics(text->font()).lineSpacing() * 3 + 2);
    layout->addWidget(text);
    return box;
}

// The name is the key under which the form keeps the value; the object name identifies the widget.
// Keys may repeat between steps because each step has its own form: "email" is used in two of
// them, with the object names "emailField" and "accountEmail".
FormTextField* onboardingTextField(FormState* form, const QString& name, const QString& objectName,
                                   const QString& label, Validator validator, QWidget* parent) {
    FormTextField::Options options;
    options.label = label;
    options.validator = std::move(validator);
    auto* field = new FormTextField(form, name, options, parent);
    field->setObjectName(objectName);
    return field;
}

Validator requiredEmail() {
    return Validators::compose({Validators::required(), Validators::email()});
}

// The phone field delivers whole numbers; the data carries them, or 0 where a field could not be read.
qint64 wholeNumber(const QVariant& value) {
    // Text that is no number also converts to 0, so a missing value and an unreadable one look the
    // same afterwards.
    return value.isValid() ? value.toLongLong() : 0;
}

}  // namespace

// The order matters: the forms come first because each step builder takes its form from forms_,
// and the buttons must exist before setStep(), which updates them.
OnboardingScreen::OnboardingScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("onboarding_screen"));
    for (auto& form : forms_) {
        form = new FormState(this);
    }
    stepper_ = new Stepper;
    stepper_->setObjectName(QStringLiteral("onboarding_stepper"));
    // The steps are added in the order of their index, since setStep() selects a page by that
    // position. A new step needs its place here, in the enumeration and in the switches over it.
    stepper_->addStep(onboardingTexts().onboardingStepBegin(), buildBegin());
    stepper_->addStep(onboardingTexts().onboardingStepProperty(), buildProperty());
    stepper_->addStep(onboardingTexts().onboardingStepAdministrator(), buildAdministrator());
    stepper_->addStep(onboardingTexts().onboardingStepVerify(), buildVerify());
    stepper_->setControls(buildControls());
    for (int step = 0; step < 4; ++step) {
        // Enter in a field of the current step continues like the button.
        connect(forms_[step], &FormState::submitRequested, this, [this, step] {
            // A request from the form of a step that is not open is ignored; otherwise it would
            // continue the open step instead.
            if (index(current_) == step) {
                detach(stepperContinueTapped(), "stepperContinueTapped");
            }
        });
    }

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("onboarding_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    scroll->setWidget(withMaxWidth(stepper_, 700));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    // The page is not visible yet, so this selects the step and sets up the buttons without moving
    // the focus.
    setStep(OnboardingStep::begin);
}

QString OnboardingScreen::invalidStepText() {
    return invalidFormText();
}

// Creates the parts each step shares and hands back two widgets: the column through the pointer
// and the error box as the result. The box is not in the layout yet. The caller must add it, which
// lets the verify step put it below its introduction while the others start with it.
QWidget* OnboardingScreen::stepColumn(OnboardingStep step, QWidget** column) {
    *column = new QWidget;
    (*column)->setObjectName(QStringLiteral("onboarding_step_%1").arg(index(step)));
    auto* items = new QVBoxLayout(*column);
    items->setContentsMargins(0, 8, 0, 8);
    items->setSpacing(16);
    // The error box keeps the kit's own object name: its look is tied to it.
    auto* error = new FormError(QString(), true, *column);
    // setStepError() and stepErrorText() reach the box through this slot, so every step has to be
    // built by way of this method.
    errors_[index(step)] = error;
    return error;
}

QWidget* OnboardingScreen::buildBegin() {
    QWidget* column = nullptr;
    QWidget* error = stepColumn(OnboardingStep::begin, &column);
    // The cast holds because stepColumn() always installs a QVBoxLayout; the other builders rely
    // on the same.
    auto* items = static_cast<QVBoxLayout*>(column->layout());
    FormState* form = forms_[index(OnboardingStep::begin)];
    items->addWidget(error);

    auto* features = new QWidget(column);
    auto* featuresLayout = new QVBoxLayout(features);
    featuresLayout->setContentsMargins(0, 0, 0, 0);
    featuresLayout->setSpacing(8);
    featuresLayout->addWidget(choiceChipInputDecoration(onboardingTexts().onboardingSelectFeatures()));
    FormFilterChipsField::Options modules;
    modules.showCheckmark = false;
    // The first text of each pair is the chip's value and stays the same in every language; the
    // second is the translated label.
    const QList<QPair<QString, QString>> moduleChoices{
        {QStringLiteral("Property Management"), onboardingTexts().onboardingModulePropertyManagement()},
        {QStringLiteral("Invoicing"), onboardingTexts().onboardingModuleInvoicing()},
        {QStringLiteral("Hourly or Day Bookings"), onboardingTexts().onboardingModuleHourlyDayBookings()},
        {QStringLiteral("Housekeeping"), onboardingTexts().onboardingModuleHousekeeping()},
        {QStringLiteral("Event Spaces"), onboardingTexts().onboardingModuleEventSpaces()},
        {QStringLiteral("Property Inventory"), onboardingTexts().onboardingModulePropertyInventory()},
        {QStringLiteral("Booking Website"), onboardingTexts().onboardingModuleBookingWebsite()},
        {QStringLiteral("Restaurant"), onboardingTexts().onboardingModuleRestaurant()},
    };
    for (const auto& [value, label] : moduleChoices) {
        modules.choices.append({value, label});
    }
    featuresLayout->addWidget(new FormFilterChipsField(form, QStringLiteral("modules"), modules));
    items->addWidget(features);

    auto* accountType = new QWidget(column);
    auto* accountLayout = new QVBoxLayout(accountType);
    accountLayout->setContentsMargins(0, 0, 0, 0);
    accountLayout->setSpacing(8);
    accountLayout->addWidget(choiceChipInputDecoration(onboardingTexts().onboardingAccountType()));
    FormFilterChipsField::Options types;
    types.singleChoice = true;
    types.showCheckmark = false;
    types.validator = Validators::required();
    // The numbers are the field's values. The handler below tests for 2, the new user of an
    // existing account, so the two places must agree.
    types.choices = {{1, onboardingTexts().onboardingNewAccount()},
                     {2, onboardingTexts().onboardingNewUserExisting()}};
    auto* typeField = new FormFilterChipsField(form, QStringLiteral("account_type"), types);
    connect(typeField, &FormField::valueChanged, this, [this, typeField] {
        const QVariant choice = typeField->rawValue();
        // With no chip chosen the value is invalid and counts as a new account. Choosing 2 swaps
        // the buttons for the notice, and stepperContinueTapped() then refuses to go on, so Enter
        // does not get past it either.
        existingUser_ = choice.isValid() && choice.toInt() == 2;
        updateControls();
    });
    accountLayout->addWidget(typeField);
    items->addWidget(accountType);

    SearchableDropdownField::Options country;
    country.label = onboardingTexts().commonCountry();
    country.validator = Validators::required();
    // The code, not the shown name, is the field's value: leaveBegin() looks up the dialling code
    // and the time zone by it.
    for (const auto& [code, name] : onboardingCountries()) {
        country.items.append({code, name, code});
    }
    auto* countryField = new SearchableDropdownField(form, QStringLiteral("country"), country, column);
    countryField->setObjectName(QStringLiteral("onboarding_country_dropdown"));
    items->addWidget(countryField);
    return column;
}

QWidget* OnboardingScreen::buildProperty() {
    QWidget* column = nullptr;
    QWidget* error = stepColumn(OnboardingStep::property, &column);
    auto* items = static_cast<QVBoxLayout*>(column->layout());
    FormState* form = forms_[index(OnboardingStep::property)];
    items->addWidget(error);

    items->addWidget(withHelp(
        onboardingTextField(form, QStringLiteral("hotelName"), QStringLiteral("hotelNameField"),
                            onboardingTexts().onboardingBusinessName(), Validators::required(), column),
        onboardingTexts().onboardingBusinessNameHelper()));
    items->addWidget(paragraph(onboardingTexts().onboardingGuestContactPrompt(), column));
    FormTextField* email =
        onboardingTextField(form, QStringLiteral("email"), QStringLiteral("emailField"),
                            onboardingTexts().onboardingBusinessEmail(), requiredEmail(), column);
    email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    items->addWidget(email);
    // With the empty prefix the field keeps its values under "contactNumberCountryCode" and
    // "contactNumber", the keys leaveProperty() reads.
    items->addWidget(new PhoneField(form, nullptr, std::nullopt, QString(), column));

    FormTextAreaField::Options address;
    address.label = onboardingTexts().commonAddress();
    address.minLines = 1;
    address.maxLines = 2;
    address.validator = Validators::required();
    auto* addressField = new FormTextAreaField(form, QStringLiteral("address"), address, column);
    addressField->setObjectName(QStringLiteral("address"));
    items->addWidget(withHelp(addressField, onboardingTexts().onboardingAddressHelper()));

    items->addWidget(onboardingTextField(form, QStringLiteral("city"), QStringLiteral("city"),
                                         onboardingTexts().commonCity(), Validators::required(), column));
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    // Postal code and state share the width 3 to 7: in a row of 616, the gap of 16 leaves 600,
    // which makes 180 and 420.
    row->addWidget(
        onboardingTextField(form, QStringLiteral("pincode"), QStringLiteral("pincode"),
                            onboardingTexts().onboardingPostalCode(), Validators::required(), column),
        3, Qt::AlignTop);
    row->addWidget(
        onboardingTextField(form, QStringLiteral("state"), QStringLiteral("state"),
                            onboardingTexts().onboardingStateProvince(), Validators::required(), column),
        7, Qt::AlignTop);
    items->addLayout(row);

    SearchableDropdownField::Options timezone;
    timezone.label = onboardingTexts().onboardingTimeZone();
    timezone.validator = Validators::required();
    // The zone's name is both its value and its label, so the value sent on is the text the user
    // picked.
    for (const QString& zone : onboardingTimeZones()) {
        timezone.items.append({zone, zone, zone});
    }
    auto* zoneField = new SearchableDropdownField(form, QStringLiteral("timezone"), timezone, column);
    zoneField->setObjectName(QStringLiteral("timezone"));
    items->addWidget(withHelp(zoneField, onboardingTexts().onboardingTimeZoneHelper()));
    return column;
}

QWidget* OnboardingScreen::buildAdministrator() {
    QWidget* column = nullptr;
    QWidget* error = stepColumn(OnboardingStep::administrator, &column);
    auto* items = static_cast<QVBoxLayout*>(column->layout());
    FormState* form = forms_[index(OnboardingStep::administrator)];
    items->addWidget(error);

    items->addWidget(paragraph(onboardingTexts().onboardingOwnerDetails(), column));
    items->addWidget(onboardingTextField(form, QStringLiteral("ownerName"), QStringLiteral("ownerName"),
                                         onboardingTexts().commonName(), Validators::required(), column));
    items->addWidget(paragraph(onboardingTexts().onboardingOtpInstruction(), column));
    // This is the address the account is created for: signupFormSubmit() passes it to the sign-up
    // call. The property step's address travels in the sign-up data instead, although both forms
    // use the key "email".
    FormTextField* email =
        onboardingTextField(form, QStringLiteral("email"), QStringLiteral("accountEmail"),
                            onboardingTexts().onboardingAdminEmailLabel(), requiredEmail(), column);
    email->lineEdit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    items->addWidget(withHelp(email, onboardingTexts().onboardingAdminEmailHelper()));
    // The prefix turns the keys into "owner_contactNumberCountryCode" and "owner_contactNumber";
    // leaveProperty() presets the first, and signupFormSubmit() reads both.
    items->addWidget(new PhoneField(form, nullptr, std::nullopt, QStringLiteral("owner_"), column));

    FormCheckboxField::Options terms;
    // The label is markup, so the translated texts and the address are escaped: an "&" in them
    // stays a character. Both places of the link are filled by one arg() call; with two calls in a
    // row, a "%2F" inside the address would be taken for the second placeholder.
    terms.labelHtml =
        onboardingTexts().onboardingAcceptPrefix().toHtmlEscaped() +
        QStringLiteral("<a href=\"%1\" style=\"color: #1565c0; text-decoration: underline;\">%2</a>")
            .arg(QString::fromUtf8(dovrel::build::termsUrl).toHtmlEscaped(),
                 onboardingTexts().onboardingTermsLink().toHtmlEscaped());
    // An unticked box fails the form's validation, so the account is not requested before the
    // terms are accepted.
    terms.validator = FormCheckboxField::mustBeChecked(onboardingTexts().onboardingMustAcceptTerms());
    items->addWidget(new FormCheckboxField(form, QStringLiteral("termsAndConditions"), terms, column));
    return column;
}

QWidget* OnboardingScreen::buildVerify() {
    QWidget* column = nullptr;
    QWidget* error = stepColumn(OnboardingStep::verify, &column);
    auto* items = static_cast<QVBoxLayout*>(column->layout());
    FormState* form = forms_[index(OnboardingStep::verify)];
    QLabel* inbox = paragraph(onboardingTexts().onboardingCheckInbox(), column);
    inbox->setAlignment(Qt::AlignHCenter);
    items->addWidget(inbox);
    items->addWidget(error);
    auto* key = onboardingTextField(form, QStringLiteral("key"), QStringLiteral("emailVerificationKey"),
                                    onboardingTexts().onboardingVerificationCodeLabel(),
                                    Validators::required(), column);
    // The field takes about three fifths of the row but never more than 360: a row of 500 gives it
    // some 300, while a row of 700 would give 420 and is capped.
    key->setMaximumWidth(360);
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(key, 3);
    centred->addStretch(1);
    items->addLayout(centred);
    return column;
}

// Builds the button row and the notice for existing users side by side; updateControls() shows
// exactly one of them at a time.
QWidget* OnboardingScreen::buildControls() {
    auto* controls = new QWidget;
    controls->setObjectName(QStringLiteral("onboarding_controls"));
    auto* layout = new QVBoxLayout(controls);
    layout->setContentsMargins(0, 0, 0, 0);

    buttons_ = new QWidget(controls);
    auto* row = new QHBoxLayout(buttons_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addStretch(1);
    back_ = new QPushButton(onboardingTexts().commonBack(), buttons_);
    back_->setObjectName(QStringLiteral("onboarding_back"));
    styleTextButton(back_);
    connect(back_, &QPushButton::clicked, this, &OnboardingScreen::stepperBackTapped);
    row->addWidget(back_);
    next_ = new ContinueButton(buttons_);
    next_->setObjectName(QStringLiteral("onboarding_next"));
    connect(next_, &QPushButton::clicked, this,
            [this] { detach(stepperContinueTapped(), "stepperContinueTapped"); });
    row->addWidget(next_);
    layout->addWidget(buttons_);

    auto* noticeText = plainLabel(onboardingTexts().onboardingExistingUserNotice());
    noticeText->setWordWrap(true);
    MessageBubble::Options notice;
    notice.type = MessageType::info;
    notice.child = noticeText;
    existingUserNotice_ = new MessageBubble(notice, controls);
    existingUserNotice_->setObjectName(QStringLiteral("onboarding_existing_user_notice"));
    layout->addWidget(existingUserNotice_);
    return controls;
}

// Opens a step without checking or saving anything; callers validate and copy the values first.
// current_ is set before the controls are updated because the label of the Next button depends on
// it.
void OnboardingScreen::setStep(OnboardingStep step) {
    current_ = step;
    stepper_->setCurrentIndex(index(step));
    updateControls();
    if (isVisible()) {
        // value(0) yields a null pointer for a form without fields, in which case the focus stays
        // where it is.
        if (FormField* first = forms_[index(step)]->fields().value(0)) {
            first->focusInput();
        }
    }
}

QString OnboardingScreen::stepErrorText(OnboardingStep step) const {
    return errors_[index(step)]->text();
}

void OnboardingScreen::setStepError(OnboardingStep step, const QString& text) {
    errors_[index(step)]->setErrorText(text);
}

// Signing up and verifying are separate flags, but either one puts the shared button into its
// loading state and makes stepperContinueTapped() return at once.
void OnboardingScreen::setSigningUp(bool busy) {
    signingUp_ = busy;
    updateControls();
}

void OnboardingScreen::setVerifying(bool busy) {
    verifying_ = busy;
    updateControls();
}

// Redraws the controls from current_, existingUser_ and the two busy flags. Whatever changes one
// of them has to call this, or the buttons show the earlier state.
void OnboardingScreen::updateControls() {
    buttons_->setVisible(!existingUser_);
    existingUserNotice_->setVisible(existingUser_);
    // next_ is always created as a ContinueButton in buildControls(); the cast depends on that.
    auto* next = static_cast<ContinueButton*>(next_);
    next->setLabel(current_ == OnboardingStep::verify ? onboardingTexts().onboardingLogin()
                                                      : onboardingTexts().commonNext());
    next->setLoading(signingUp_ || verifying_);
}

void OnboardingScreen::updateOrientation() {
    // The width of the whole window decides, not that of this page: at 700 the steps still stand
    // in a column, at 701 in a row.
    const QWidget* frame = window();
    // The titles need the room of a wide window to stand in one row.
    stepper_->setOrientation(frame && frame->width() > 700 ? Stepper::Orientation::horizontal
                                                           : Stepper::Orientation::vertical);
}

void OnboardingScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateOrientation();
}

// The page can be placed in another window without a change of its own size, so the orientation is
// worked out again whenever it is shown.
void OnboardingScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    updateOrientation();
}

// Goes one step back, or closes the wizard from the first one. The fields keep what was typed.
// Going back from the verify step leads to the administrator step, where Next requests an account
// again.
void OnboardingScreen::stepperBackTapped() {
    switch (current_) {
        case OnboardingStep::begin:
            closeWizard();
            return;
        case OnboardingStep::property:
            setStep(OnboardingStep::begin);
            return;
        case OnboardingStep::administrator:
            setStep(OnboardingStep::property);
            return;
        case OnboardingStep::verify:
            setStep(OnboardingStep::administrator);
            return;
    }
}

// Saves the country and presets the property step from it. This happens each time Next leaves the
// first step, so a dialling code or time zone chosen earlier is replaced by the country's own.
void OnboardingScreen::leaveBegin() {
    const QString code = form(OnboardingStep::begin)->value(QStringLiteral("country")).toString();
    data_.set(QStringLiteral("country"), code);
    FormState* property = form(OnboardingStep::property);
    property->setValue(QStringLiteral("contactNumberCountryCode"),
                       callingCodeForCountry(code).value_or(QString()));
    property->setValue(QStringLiteral("timezone"), getDefaultTimezoneForCountry(code));
}

// Copies the property form into the sign-up data under the backend's names, which differ from the
// form's: "hotelName" becomes "hotel_name" and "city" becomes "city_district_town". The two parts
// of the phone number are stored as numbers, the rest as text.
void OnboardingScreen::leaveProperty() {
    FormState* property = form(OnboardingStep::property);
    const auto text = [property](const char* name) {
        return property->value(QLatin1String(name)).toString();
    };
    data_.set(QStringLiteral("hotel_name"), text("hotelName"));
    data_.set(QStringLiteral("address"), text("address"));
    data_.set(QStringLiteral("pincode"), text("pincode"));
    data_.set(QStringLiteral("city_district_town"), text("city"));
    data_.set(QStringLiteral("state"), text("state"));
    data_.set(QStringLiteral("email"), text("email"));
    data_.set(QStringLiteral("contact_number_country_code"),
              wholeNumber(property->value(QStringLiteral("contactNumberCountryCode"))));
    data_.set(QStringLiteral("contact_number"),
              wholeNumber(property->value(QStringLiteral("contactNumber"))));
    data_.set(QStringLiteral("timezone"), text("timezone"));
    // The owner's dialling code is preset from the country saved by leaveBegin(), not from the
    // property's phone field, even if the user chose another code there. A country without a known
    // code gives an empty text.
    form(OnboardingStep::administrator)
        ->setValue(
            QStringLiteral("owner_contactNumberCountryCode"),
            callingCodeForCountry(data_.value(QStringLiteral("country")).toString()).value_or(QString()));
}

// Carries out Next, Login and Enter for the open step. In the first two steps the order is:
// validate, save the values, clear the old error, open the next step. The last two hand over to
// the coroutines that talk to the backend.
QCoro::Task<> OnboardingScreen::stepperContinueTapped() {
    // Enter reaches this method even while the button is disabled or hidden, so the same
    // conditions are tested here.
    if (signingUp_ || verifying_ || existingUser_) {
        co_return;
    }
    switch (current_) {
        case OnboardingStep::begin:
            if (!form(OnboardingStep::begin)->validate()) {
                setStepError(OnboardingStep::begin, invalidStepText());
                co_return;
            }
            leaveBegin();
            setStepError(OnboardingStep::begin, QString());
            setStep(OnboardingStep::property);
            co_return;
        case OnboardingStep::property:
            if (!form(OnboardingStep::property)->validate()) {
                setStepError(OnboardingStep::property, invalidStepText());
                co_return;
            }
            leaveProperty();
            setStepError(OnboardingStep::property, QString());
            setStep(OnboardingStep::administrator);
            co_return;
        case OnboardingStep::administrator: {
            // A form that does not pass shows its field messages only.
            if (!form(OnboardingStep::administrator)->validate()) {
                co_return;
            }
            setStepError(OnboardingStep::administrator, QString());
            QPointer<OnboardingScreen> self(this);
            auto submit = signupFormSubmit();
            const bool created = co_await std::move(submit);
            // The result can be true although the page is gone, when the account was created after
            // the user left; both are therefore tested before the next step is opened.
            if (created && self) {
                // The new sign-up comes with a new code, so a code typed for an earlier one is
                // cleared.
                form(OnboardingStep::verify)->setValue(QStringLiteral("key"), QString());
                setStepError(OnboardingStep::verify, QString());
                // Without this reset, verifyEmailFormSubmit() would take the e-mail as confirmed
                // from an earlier round and skip the code of the new account.
                emailVerified_ = false;
                setStep(OnboardingStep::verify);
            }
            co_return;
        }
        // The coroutine validates the form, shows its errors and leaves the page by itself, so
        // nothing is left to do here.
        case OnboardingStep::verify: {
            auto submit = verifyEmailFormSubmit();
            co_await std::move(submit);
            co_return;
        }
    }
}

QString OnboardingScreen::windowSizeText() const {
    // Measures the application's window, not the monitor, although the value is sent under the key
    // "screen".
    return screenSizeText(QSizeF(window()->size()));
}

// Checks the property with the backend first and requests the account only if it passes. Returns
// true when the account exists or waits for its e-mail to be verified; otherwise the reason was
// shown, provided the page is still there. The property itself is not created until
// verifyEmailFormSubmit().
QCoro::Task<bool> OnboardingScreen::signupFormSubmit() {
    QPointer<OnboardingScreen> self(this);
    setSigningUp(true);
    FormState* administrator = form(OnboardingStep::administrator);
    data_.set(QStringLiteral("owner_name"), administrator->value(QStringLiteral("ownerName")).toString());
    // Digits of the dialling code followed directly by the number's: no "+" and no separator.
    const QString ownerNumber =
        QString::number(wholeNumber(administrator->value(QStringLiteral("owner_contactNumberCountryCode")))) +
        QString::number(wholeNumber(administrator->value(QStringLiteral("owner_contactNumber"))));
    // Dialling code 49 and number 1234567 make "491234567". A part that could not be read adds a
    // "0".
    data_.set(QStringLiteral("owner_contact_number"), ownerNumber);
    data_.set(QStringLiteral("screen"), windowSizeText());
    // The coroutine works on copies from here on, because the page with its data and fields may be
    // destroyed during a wait.
    const SignupData data = data_;
    const QString email = administrator->value(QStringLiteral("email")).toString();

    // A catch block must not contain co_await, so the exception is kept here and dealt with after
    // the try block, where the dialog can be awaited.
    std::exception_ptr refusal;
    try {
        auto validation = SignupService::validateOrg(data);
        co_await std::move(validation);
    } catch (...) {
        refusal = std::current_exception();
    }
    if (!self) {
        co_return false;
    }
    if (refusal) {
        // The loading state ends before the dialog opens, so the wizard is not left busy behind
        // it.
        setSigningUp(false);
        const QString text = backendFormError(refusal);
        // An existing business cannot be solved by editing the form, so it gets the dialog, after
        // which the wizard closes. Other refusals appear in the step's error box and the user can
        // try again.
        if (text.contains(alreadyExists)) {
            auto report = reportExistingBusiness(data);
            co_await std::move(report);
        } else {
            setStepError(OnboardingStep::administrator, text);
        }
        co_return false;
    }

    // A token from an earlier session is removed before the account is requested, but only after
    // the property has passed its check: a refusal above leaves the old token in place.
    SessionTokenStore& store = SessionTokenStore::instance();
    auto removal = store.remove();
    co_await std::move(removal);
    if (!self) {
        co_return false;
    }
    // At most one of the three is set: an answer, an HTTP error whose status and body are still
    // needed, or anything else that was thrown.
    std::optional<HttpResponse> answer;
    std::optional<HttpError> failure;
    std::exception_ptr other;
    try {
        // A password nobody sees: later sign-ins use e-mailed codes.
        auto signup = SignupService::signup(email, generatePassword());
        answer = co_await std::move(signup);
    } catch (const HttpError& error) {
        failure = error;
    } catch (...) {
        other = std::current_exception();
    }
    bool created = false;
    // The account normally comes back pending its e-mail verification, as a 401 carrying the session token.
    if (answer || (failure && failure->statusCode() == 401)) {
        // A 2xx answer and a 401 are treated alike; only the place the body is read from differs.
        const QJsonValue body = answer ? answer->data : failure->response->data;
        // Stored even if the page has closed meanwhile: the store is a shared instance and nothing
        // here touches the page.
        auto storing = setSessionToken(body, store);
        co_await std::move(storing);
        created = true;
    } else if (self) {
        // The error text is made from an exception pointer, so an HTTP error caught by type is
        // wrapped again, while the others are passed on as they were caught.
        setStepError(OnboardingStep::administrator,
                     errorFromAllauthHeadless(failure ? std::make_exception_ptr(*failure) : other));
    }
    if (self) {
        setSigningUp(false);
    }
    co_return created;
}

// Confirms the e-mail, creates the property and then reloads the session, in that order. A failure
// in one of the first two ends the run with a message, and a later Login resumes after the part
// already done. A failed reload only adds a message, and the page still leaves for "/".
QCoro::Task<> OnboardingScreen::verifyEmailFormSubmit() {
    QPointer<OnboardingScreen> self(this);
    setVerifying(true);
    setStepError(OnboardingStep::verify, QString());
    if (!form(OnboardingStep::verify)->validate()) {
        setVerifying(false);
        co_return;
    }
    const QString key = form(OnboardingStep::verify)->value(QStringLiteral("key")).toString();
    // A copy, since the creation and the dialog need the data after waits during which the page
    // may be destroyed.
    const SignupData data = data_;
    SessionTokenStore& store = SessionTokenStore::instance();

    std::exception_ptr failure;
    if (!emailVerified_) {
        std::optional<HttpResponse> answer;
        try {
            auto verification = SignupService::verifyEmail(key);
            answer = co_await std::move(verification);
        } catch (...) {
            // With failure set, the creation below is skipped, and emailVerified_ stays false so
            // that the next Login sends a code again.
            failure = std::current_exception();
        }
        if (answer) {
            // Awaited before the creation starts, so that the store already holds the verified
            // session's token by then.
            auto storing = setSessionToken(answer->data, store);
            co_await std::move(storing);
            if (!self) {
                co_return;
            }
            // A second Login after a refused creation skips the code, which cannot be used twice.
            emailVerified_ = true;
        }
    }
    // Reached either right after the verification or directly on a repeated Login whose e-mail was
    // confirmed before.
    if (!failure) {
        try {
            auto creation = SignupService::createOrg(data);
            co_await std::move(creation);
        } catch (const HttpError& error) {
            // An invited user's e-mail already belongs to a property: the backend refuses a new one, and the
            // verified account signs in to the property it was invited to.
            if (!backendFormError(std::make_exception_ptr(error)).contains(orgCreationDisabled)) {
                // Other refusals count as failures. For the disabled creation failure stays empty,
                // and the run goes on to the sign-in as if the property had been created.
                failure = std::current_exception();
            }
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        // Here too the text decides: an existing business leads to the dialog and out of the
        // wizard, while anything else stays in the verify step, where Login can be pressed again.
        const QString text = backendFormError(failure);
        setVerifying(false);
        if (text.contains(alreadyExists)) {
            auto report = reportExistingBusiness(data);
            co_await std::move(report);
        } else {
            // A property whose answer was lost may exist: a second Login is then refused as existing.
            setStepError(OnboardingStep::verify, withUnknownWriteNote(text, failure));
        }
        co_return;
    }

    // Shown before the session is loaded, because from here on the account is signed in whether or
    // not the reload succeeds.
    SnackBarMessenger::of(window())->showSnackBar(QStringLiteral("Logged in successfully"),
                                                  MessageType::info);
    UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    auto reload = session.getUserInfo();
    const bool loaded = co_await std::move(reload);
    // The reload itself may make the router replace this page, in which case there is nothing left
    // to navigate from.
    if (!self) {
        co_return;
    }
    if (!loaded) {
        // The property exists now: the wizard must not invite a second creation. The login page shows what
        // the session load ran into and signs the user in with a code.
        qCWarning(lcOnboarding) << "The configuration could not be loaded after the sign-up";
        SnackBarMessenger::of(window())->showSnackBar(
            session.networkError() ? connectionErrorText() : genericErrorText(), MessageType::error);
    }
    // The redirect leads "/" to the home screen of the user's role; this page closes with it.
    if (AppRouter* router = AppRouter::instance()) {
        router->go(QStringLiteral("/"));
    }
}

// Takes the data by value because the caller's copy may not outlast the wait. Whichever way the
// dialog is closed, the wizard closes after it, unless the page is already gone.
QCoro::Task<> OnboardingScreen::reportExistingBusiness(SignupData data) {
    QPointer<OnboardingScreen> self(this);
    // The window, not this page, is the dialog's parent, so the dialog is not destroyed along with
    // the page.
    auto* dialog = new AccountAlreadyExistsDialog(std::move(data), window());
    auto shown = DialogProvider::instance().run(dialog);
    co_await std::move(shown);
    if (self) {
        closeWizard();
    }
}

// Returns to the page below if the wizard was opened over one and goes to "/" otherwise, for
// example when it was the first page. Without a router nothing happens.
void OnboardingScreen::closeWizard() {
    AppRouter* router = AppRouter::instance();
    if (!router) {
        return;
    }
    if (router->canPop()) {
        router->pop();
    } else {
        router->go(QStringLiteral("/"));
    }
}

// Explains that the business is already registered and offers a prepared support mail. The dialog
// keeps its own copy of the sign-up data, which the mail link is built from at the click.
AccountAlreadyExistsDialog::AccountAlreadyExistsDialog(SignupData data, QWidget* parent)
    : QDialog(parent), data_(std::move(data)) {
    setObjectName(QStringLiteral("account_already_exists_dialog"));
    setWindowTitle(onboardingTexts().onboardingBusinessExistsTitle());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);

    auto* icon = plainLabel({}, this);
    icon->setPixmap(appIconPixmap(AppIcon::warning, QColor(0xFF, 0xC1, 0x07), 48, devicePixelRatioF()));
    layout->addWidget(icon, 0, Qt::AlignHCenter);

    auto* title = plainLabel(onboardingTexts().onboardingBusinessExistsTitle(), this);
    title->setObjectName(QStringLiteral("account_already_exists_title"));
    title->setFont(themeFont(TextRole::headlineSmall));
    title->setWordWrap(true);
    title->setAlignment(Qt::AlignHCenter);
    // Wrapped labels need a set width for their height to come out right.
    title->setFixedWidth(360);
    layout->addWidget(title, 0, Qt::AlignHCenter);

    auto* body = plainLabel(onboardingTexts().onboardingBusinessExistsBody(), this);
    body->setObjectName(QStringLiteral("account_already_exists_body"));
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignHCenter);
    body->setFont(themeFont(TextRole::bodyMedium));
    body->setFixedWidth(300);
    layout->addWidget(body, 0, Qt::AlignHCenter);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    auto* cancel = new QPushButton(onboardingTexts().commonCancel(), this);
    cancel->setObjectName(QStringLiteral("account_already_exists_cancel"));
    styleTextButton(cancel);
    // Only closes the dialog; reportExistingBusiness() is waiting for that and then closes the
    // wizard.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    actions->addWidget(cancel);
    auto* support = new QPushButton(onboardingTexts().onboardingOpenSupportTicket(), this);
    support->setObjectName(QStringLiteral("account_already_exists_support"));
    styleFilledButton(support);
    // The dialog stays open: the user may still want to read it or cancel.
    connect(support, &QPushButton::clicked, this,
            [this] { launchUrl(QUrl::fromEncoded(supportMailtoLink(data_).toUtf8())); });
    actions->addWidget(support);
    layout->addLayout(actions);
}

// Builds the mail link from the sign-up data alone, without needing a dialog. The button reads the
// result with QUrl::fromEncoded, so it has to be percent-encoded already.
QString AccountAlreadyExistsDialog::supportMailtoLink(const SignupData& data) {
    // The business name saved by leaveProperty() ends the third text: "Seaview" gives "Add new
    // user to an existing account Seaview". That text and the greeting are not translated, unlike
    // the label.
    const CustomerSupportTicket ticket{QStringLiteral("existing_account"),
                                       onboardingTexts().onboardingOpenSupportTicket(),
                                       QStringLiteral("Add new user to an existing account ") +
                                           data.value(QStringLiteral("hotel_name")).toString(),
                                       QStringLiteral("Dear Dovrel support,")};
    return ticket.mailtoLink();
}
