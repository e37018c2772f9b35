/*
 * Builds the roster page from the session's configuration and hands the grid a set of callbacks:
 * load the roster, draw a card, open the form, deactivate a member. The policy card sits in the
 * grid's header and keeps its fields in one form state, which its save step turns into
 * organisation settings before refreshing the session. A member's card starts the PIN reset, where
 * one coroutine shows the dialog and waits while another validates and sends the PIN, and
 * accepting the dialog joins the two. Server calls are awaited, so widgets can vanish in between;
 * guarded pointers are checked again after such waits before the interface is touched.
 */
#include "features/staff/ui/staff_settings_page.h"
#include "core/detached_task.h"
#include "shared/ui/plain_label.h"

#include "app_localizations.h"
#include "core/http_client.h"
#include "features/staff/pin_rules.h"
#include "features/staff/staff_services.h"
#include "features/staff/ui/staff_form.h"
#include "router/ui/navigator.h"
#include "session/settings_models.h"
#include "session/settings_services.h"
#include "session/ui/session_list.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/form_expansion_tile.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_switch_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"
#include "shared/validators.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Gives null both when no session widget is found and when the session holds no configuration, so
// callers need one test only. The pointer refers to the session's own value: read it at once and
// do not keep it across a co_await, since a reload may replace that value.
const UserConfig* staffConfigOf(const QWidget* context) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(context);
    return session && session->userConfig() ? &*session->userConfig() : nullptr;
}

// The label is returned without a parent; the layout it is added to has to give it one.
QLabel* smallMuted(const QString& text) {
    auto* label = plainLabel(text);
    label->setWordWrap(true);
    label->setFont(themeFont(TextRole::bodySmall));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    return label;
}

// Where no messenger is found the text is dropped silently, so nothing may depend on the user
// having seen it.
void showSnack(QWidget* where, const QString& text, MessageType type) {
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(where)) {
        messenger->showSnackBar(text, type);
    }
}

// Tells "no number" apart from zero: " 15 " gives 15 and "0" gives 0, while an empty text, "1.5"
// or a value too large for 64 bits gives nullopt. A minus sign is accepted here, so keeping
// negatives out is left to the field's validator.
std::optional<qint64> wholePinNumber(const QVariant& value) {
    bool ok = false;
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

// The widgets the submit coroutine needs after showResetPinDialog has handed them over. The
// pointers own nothing and turn null when their widget is destroyed. The other four are children
// of the dialog, so a live dialog is the one condition to test before calling the methods below,
// which do not test for null themselves.
struct ResetPinDialogParts {
    QPointer<QDialog> dialog;
    QPointer<QLineEdit> pin;
    QPointer<QLabel> error;
    QPointer<QPushButton> cancel;
    QPointer<QPushButton> submit;

    // Disabling both the field and the button closes both ways of submitting, Enter and click, so
    // a second request cannot start while one is running.
    void setBusy(bool busy) const {
        pin->setEnabled(!busy);
        cancel->setEnabled(!busy);
        submit->setEnabled(!busy);
    }
    // An empty text hides the label as well as clearing it, so it takes no room in the layout.
    void showError(const QString& text) const {
        error->setText(text);
        error->setVisible(!text.isEmpty());
    }
};

// The PIN rules are checked here, so a PIN that breaks one never reaches the backend.
QCoro::Task<> submitResetPin(ResetPinDialogParts parts, StaffAdmin member) {
    const AppLocalizations& l10n = AppLocalizations::current();
    // Copied before the first wait, so the request carries the PIN as it was at the moment of
    // submitting.
    const QString typed = parts.pin->text();
    // Both refusals return before setBusy, so the controls stay enabled and the PIN can be
    // corrected straight away. The shape is tested first, so a PIN that breaks both rules is
    // reported for its shape.
    if (pinIsWrongShape(typed)) {
        parts.showError(l10n.staffPinMustBeSixDigits());
        co_return;
    }
    if (pinIsGuessable(typed)) {
        parts.showError(l10n.staffPinTooGuessable());
        co_return;
    }
    // This runs before the first co_await, hence before the event loop can deliver another click
    // or Enter. The next call clears the refusal left by an earlier attempt.
    parts.setBusy(true);
    parts.showError(QString());
    // C++ does not allow co_await inside a catch block, and the failure path has to wait for a
    // reload. The exception is therefore kept here and dealt with after the block.
    std::exception_ptr failure;
    try {
        co_await StaffService::resetPin(member.id, typed);
    } catch (...) {
        failure = std::current_exception();
    }
    // The dialog may have been destroyed during the request; its child widgets would be gone with
    // it, so nothing further can be shown.
    if (!parts.dialog) {
        co_return;
    }
    // The message appears first and the controls are enabled only after the possible reload, so
    // the PIN cannot be sent again while the outcome is still being checked.
    if (failure) {
        parts.showError(backendWriteError(failure));
        // A reset whose answer was lost may have been made: the roster is loaded anew before it is sent
        // again.
        co_await reloadIfUnknownWrite(parts.dialog, failure);
        // The reload is another wait, so the earlier test of the dialog no longer holds and is
        // made again.
        if (parts.dialog) {
            parts.setBusy(false);
        }
        co_return;
    }
    // Ends the wait in showResetPinDialog with Accepted. The controls stay disabled, as the dialog
    // is finished.
    parts.dialog->accept();
}

// Wraps the complete list as a single page. A failure of the list call is not caught here and
// passes on to whoever awaits the page.
QCoro::Task<CrudPage<StaffAdmin>> wholeRoster() {
    QList<StaffAdmin> members = co_await StaffService::list();
    co_return CrudPage<StaffAdmin>{std::move(members), std::nullopt};
}

}  // namespace

StaffSettingsPage::StaffSettingsPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("staff_settings_page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const UserConfig* config = staffConfigOf(this);
    // The device account's own role decides, not a signed-in staff member's.
    if (!config || config->role != 100) {
        // The refusal returns before buildGrid, so neither the roster is requested nor the policy
        // card created for other roles.
        FullPageNotice::Options options;
        options.type = MessageType::warning;
        options.text = AppLocalizations::of(this).staffAdminOnly();
        options.docsPage = DocsPage::permissions;
        layout->addWidget(new FullPageNotice(std::move(options)));
        return;
    }
    layout->addWidget(buildGrid());
}

// Nothing is returned when there is no configuration or its role list is empty, and card() then
// leaves the role chip out. An unknown code is not treated as missing: with roles 100 and 200
// configured in that order, a member with role 300 is shown with the label of 100.
QString StaffSettingsPage::roleLabelFor(qint64 role, const QWidget* context) {
    const UserConfig* config = staffConfigOf(context);
    if (!config || config->roles.isEmpty()) {
        return {};
    }
    for (const PyTupleIntStr& entry : config->roles) {
        if (entry.code == role) {
            return entry.label;
        }
    }
    return config->roles.first().label;
}

// Puts together what the generic grid needs to know about staff. The callbacks that capture the
// page rely on it outliving the grid, which holds because the constructor adds the grid to the
// page's layout and so makes it a child.
QWidget* StaffSettingsPage::buildGrid() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    CrudGridView::Chrome chrome;
    chrome.title = l10n.settingsTabStaff();
    chrome.header = new StaffSwitches;
    chrome.emptyTitle = l10n.staffNoStaffTitle();
    chrome.emptySubtitle = l10n.staffNoStaffBody();
    chrome.docsPage = DocsPage::permissions;
    chrome.addLabel = l10n.staffAddButton();
    chrome.addKey = QStringLiteral("staff_new");
    chrome.showDivider = true;

    GenericCrudGridPagination<StaffAdmin>::Inputs inputs;
    // The whole roster arrives at once, whatever the grid's paging asks for.
    inputs.fetch = [](QVariantMap) { return wholeRoster(); };
    inputs.titleAndBody = [this](const StaffAdmin& member) { return card(member); };
    inputs.itemText = [](const StaffAdmin& member) { return member.name; };
    inputs.itemForm = [this](std::optional<StaffAdmin> member) { return openForm(std::move(member)); };
    // The grid's delete action only deactivates the member, which is why it is given a notice of
    // its own below. card() has a separate look for members in that state.
    inputs.remove = [](StaffAdmin member) { return StaffService::deactivate(member.id); };
    inputs.deleteNotice = l10n.staffDeactivateNotice();
    return new GenericCrudGridPagination<StaffAdmin>(std::move(inputs), std::move(chrome));
}

// Returns the title and body widgets without a parent, so the caller has to place them in its own
// layout. The member reference is needed only during the call; whatever is used later is copied.
std::pair<QWidget*, QWidget*> StaffSettingsPage::card(const StaffAdmin& member) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* title = new QWidget;
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setContentsMargins(0, 0, 0, 0);
    auto* name = plainLabel(member.name);
    name->setObjectName(QStringLiteral("staff_name"));
    QFont nameFont = themeFont(TextRole::titleMedium);
    // An inactive member is marked twice, by the struck-out name and by the paler colour set
    // below.
    nameFont.setStrikeOut(!member.isActive);
    name->setFont(nameFont);
    // The name is data, so characters that look like markup are shown literally.
    name->setTextFormat(Qt::PlainText);
    if (!member.isActive) {
        name->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::outline)));
    }
    titleRow->addWidget(name, 1);
    const QString role = roleLabelFor(member.role, this);
    if (!role.isEmpty()) {
        auto* text = plainLabel(role);
        text->setFont(themeFont(TextRole::bodySmall));
        titleRow->addWidget(new Label({themeColor(ColorRole::surfaceContainerHighest), text}));
    }

    auto* body = new QWidget;
    auto* bodyRow = new QHBoxLayout(body);
    bodyRow->setContentsMargins(0, 0, 0, 0);
    bodyRow->setSpacing(8);
    auto* icon = plainLabel();
    icon->setPixmap(
        appIconPixmap(member.hasPin ? AppIcon::lock : AppIcon::close, themeColor(ColorRole::outline), 14));
    bodyRow->addWidget(icon);
    // The pending change is tested first because such a member can have a PIN as well. With
    // pinMustChange and hasPin both true the text says that the change is awaited, while the icon,
    // which follows hasPin alone, is the lock.
    const QString pinState = member.pinMustChange ? l10n.staffPinAwaitingChange()
                             : member.hasPin      ? l10n.staffPinSet()
                                                  : l10n.staffPinNotSet();
    auto* state = plainLabel(pinState);
    state->setFont(themeFont(TextRole::bodySmall));
    bodyRow->addWidget(state, 1);
    // Inactive members get no reset button, so a new PIN cannot be issued from their card.
    if (member.isActive) {
        auto* reset = new QToolButton;
        // The id keeps the object names of the buttons distinct across the cards.
        reset->setObjectName(QStringLiteral("staff_reset_pin_%1").arg(member.id));
        reset->setIcon(appIcon(AppIcon::refresh, themeColor(ColorRole::primary), 20));
        reset->setToolTip(l10n.staffResetPinTooltip());
        reset->setAutoRaise(true);
        // The member is captured by value because the click comes long after the reference passed
        // to card() was valid. With the page as context object, the connection ends when the page
        // is destroyed.
        connect(reset, &QToolButton::clicked, this,
                [this, member] { detach(showResetPinDialog(this, member), "showResetPinDialog"); });
        bodyRow->addWidget(reset);
    }
    return {title, body};
}

// Serves both adding and editing: without a member the form starts for a new one. The result the
// form closes with goes back to the grid unchanged, and an invalid QVariant stands for a form that
// could not be opened. The member is taken by value because the coroutine may outlive the caller's
// argument.
QCoro::Task<QVariant> StaffSettingsPage::openForm(std::optional<StaffAdmin> member) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    const Completer<QVariant> closed = navigator->push([member] { return new StaffForm(member); });
    co_return co_await closed;
}

// Fills the fields from the configuration as it is at construction. The names given to the fields
// are the keys under which save() looks the values up, so a name changed here must be changed
// there too, or the lookup yields an empty value.
StaffSwitches::StaffSwitches(QWidget* parent) : QWidget(parent), form_(new FormState(this)) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfig* config = staffConfigOf(this);
    const bool required = config && config->requireStaffSignin;

    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(12, 0, 12, 12);
    column->setSpacing(16);
    auto* signIn = new FormSwitchField(form_, QStringLiteral("require_staff_signin"),
                                       l10n.staffRequireSignIn(), required, l10n.staffRequireSignInHelp());
    signIn->setObjectName(QStringLiteral("staff_require_signin_switch"));
    column->addWidget(signIn);
    auto* shift =
        new FormSwitchField(form_, QStringLiteral("require_open_shift"), l10n.staffRequireOpenShift(),
                            config && config->requireOpenShift, l10n.staffRequireOpenShiftHelp());
    shift->setObjectName(QStringLiteral("staff_require_open_shift_switch"));
    column->addWidget(shift);

    auto* numbers = new QHBoxLayout;
    numbers->setSpacing(12);
    // Captures the surrounding locals by reference, which is sound because it is called only
    // within this constructor.
    auto numberField = [&](const QString& name, const QString& label, const QString& help, qint64 initial) {
        auto* box = new QVBoxLayout;
        auto* field = new FormTextField(
            form_, name,
            {label, QString::number(initial), {}, {}, false, Validators::nonNegativeInteger(), {}});
        // This merely asks an on-screen keyboard for digits; it does not stop other characters.
        // The validator passed above is what makes save() refuse them.
        field->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
        box->addWidget(field);
        box->addWidget(smallMuted(help));
        numbers->addLayout(box, 1);
    };
    // Without a configuration the two fields start at 15 and 0.
    numberField(QStringLiteral("staff_session_idle_minutes"), l10n.staffIdleMinutes(),
                l10n.staffIdleMinutesHelp(), config ? config->staffSessionIdleMinutes : 15);
    numberField(QStringLiteral("staff_pin_freshness_seconds"), l10n.staffPinFreshnessSeconds(),
                l10n.staffPinFreshnessHelp(), config ? config->staffPinFreshnessSeconds : 0);
    column->addLayout(numbers);
    column->addWidget(smallMuted(l10n.staffNeedsAnAdminWarning()));

    saveButton_ = new QPushButton(l10n.commonSave());
    saveButton_->setObjectName(QStringLiteral("staff_settings_save"));
    styleFilledButton(saveButton_);
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(saveButton_, 0, Qt::AlignRight);

    // The summary reflects the sign-in requirement alone; the other three settings do not affect
    // it.
    auto* tile = new FormExpansionTile(
        l10n.staffSettingsTitle(), required ? l10n.staffSettingsSummaryOn() : l10n.staffSettingsSummaryOff(),
        false, {fields});
    tile->setObjectName(QStringLiteral("staff_settings_expansion"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(tile);
}

// Stores the four settings and then refreshes the session so that the rest of the application sees
// them. It can also be called from outside, so saving_ guards against overlap independently of the
// disabled button. The early returns happen before saving_ is set and therefore leave the card
// usable.
QCoro::Task<> StaffSwitches::save() {
    if (saving_ || !form_->validate()) {
        co_return;
    }
    UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    if (!session || !session->userConfig()) {
        co_return;
    }
    saving_ = true;
    saveButton_->setEnabled(false);
    const QVariantMap values = form_->values();
    OrgConfigurableSettings::StaffChanges changes;
    changes.requireStaffSignin = values.value(QStringLiteral("require_staff_signin")).toBool();
    changes.requireOpenShift = values.value(QStringLiteral("require_open_shift")).toBool();
    // An empty or unreadable number keeps the configured value.
    changes.staffSessionIdleMinutes =
        wholePinNumber(values.value(QStringLiteral("staff_session_idle_minutes")));
    changes.staffPinFreshnessSeconds =
        wholePinNumber(values.value(QStringLiteral("staff_pin_freshness_seconds")));
    // The update is built from the current configuration with the four changes laid over it, not
    // from the form alone.
    const OrgConfigurableSettings settings =
        OrgConfigurableSettings::fromUserConfig(*session->userConfig(), changes);

    // Page and card may be destroyed while the requests run, and touching a member after that
    // would be invalid. The guard is tested after each wait that is followed by use of this
    // object.
    QPointer<StaffSwitches> self(this);
    std::exception_ptr failure;
    try {
        co_await OrgConfigurationService::updateOrg(settings);
        // Runs only once the update has succeeded. A failure of this refresh is caught as well and
        // reported through the same error path.
        co_await session->getUserInfo();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        showSnack(this, backendWriteError(failure), MessageType::error);
        // Settings whose answer was lost may have been stored: Save works again once they are loaded anew.
        if (isUnknownWriteOutcome(failure)) {
            // saving_ is still set during this reload, so a further save cannot start from values
            // that are about to be replaced.
            co_await reloadUserInfo(this);
            if (!self) {
                co_return;
            }
        }
    } else {
        showSnack(this, AppLocalizations::of(this).settingsOrgUpdatedSuccess(), MessageType::success);
    }
    // Reached after success and failure alike, provided the card still exists, so a failed save
    // can be tried again.
    saving_ = false;
    saveButton_->setEnabled(true);
}

// Builds the dialog, waits until it closes and reports whether a PIN was issued. The request
// itself runs in submitResetPin, which alone accepts the dialog; cancelling gives false. The
// member is held by value because its name is needed after the wait, when the card it came from
// may be gone.
QCoro::Task<bool> showResetPinDialog(QWidget* context, StaffAdmin member) {
    const AppLocalizations& l10n = AppLocalizations::of(context);
    auto* dialog = new QDialog(context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("staff_reset_pin_dialog"));
    dialog->setWindowTitle(l10n.staffResetPinTitle());
    auto* column = new QVBoxLayout(dialog);
    // The dialog takes the size its content asks for, again whenever a refusal appears or changes, so the
    // buttons below it are never pushed past its edge.
    column->setSizeConstraint(QLayout::SetFixedSize);
    auto* title = plainLabel(l10n.staffResetPinTitle());
    title->setFont(themeFont(TextRole::titleLarge));
    column->addWidget(title);
    auto* body = plainLabel(l10n.staffResetPinBody(member.name));
    body->setWordWrap(true);
    column->addWidget(body);
    column->addSpacing(12);
    auto* label = plainLabel(l10n.staffTemporaryPin());
    column->addWidget(label);
    auto* pin = new QLineEdit;
    pin->setObjectName(QStringLiteral("staff_reset_pin_input"));
    // Cuts typed and pasted input at six characters but allows shorter texts and non-digits, so
    // submitResetPin still has to check the shape.
    pin->setMaxLength(6);
    pin->setInputMethodHints(Qt::ImhDigitsOnly);
    column->addWidget(pin);
    column->addWidget(smallMuted(l10n.staffTemporaryPinHelp()));
    auto* error = plainLabel();
    error->setObjectName(QStringLiteral("staff_reset_pin_error"));
    error->setWordWrap(true);
    error->setTextFormat(Qt::PlainText);
    error->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::error)));
    error->hide();
    column->addWidget(error);

    auto* buttons = new QDialogButtonBox;
    QPushButton* cancel = buttons->addButton(l10n.commonCancel(), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("staff_reset_pin_cancel"));
    auto* submit = new QPushButton(l10n.staffResetPinTitle());
    submit->setObjectName(QStringLiteral("staff_reset_pin_submit"));
    styleFilledButton(submit);
    // The role only tells the button box how to place the button. Its accepted signal is not
    // connected, so a click does not close the dialog by itself.
    buttons->addButton(submit, QDialogButtonBox::AcceptRole);
    column->addWidget(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);

    // Each handler copies this set of guarded pointers, so a submission still running does not
    // depend on the locals of this function.
    const ResetPinDialogParts parts{dialog, pin, error, cancel, submit};
    // Clicking the button and Enter in the field submit; the dialog stays open on every refusal.
    QObject::connect(submit, &QPushButton::clicked, dialog,
                     [parts, member] { detach(submitResetPin(parts, member), "submitResetPin"); });
    QObject::connect(pin, &QLineEdit::returnPressed, dialog,
                     [parts, member] { detach(submitResetPin(parts, member), "submitResetPin"); });
    submit->setAutoDefault(false);
    pin->setFocus();

    // The dialog can stay open for long, and the widget that asked for it may be destroyed
    // meanwhile. The result is still returned then; only the success message is skipped.
    QPointer<QWidget> where(context);
    const int result = co_await DialogProvider::instance().run(dialog);
    const bool issued = result == QDialog::Accepted;
    if (issued && where) {
        showSnack(where, AppLocalizations::of(where).staffResetPinSuccess(member.name), MessageType::success);
    }
    co_return issued;
}
