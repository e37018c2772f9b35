/*
 * Shows the property's payment gateway account as a card and lets the user connect, change or
 * disconnect it. The card loads the state and draws itself from state_; its connect button opens a
 * dialog that works on a copy of that state. The dialog keeps typed values by gateway name and
 * field key, checks them and posts them, and on success puts the backend's answer into a slot
 * shared with the card before it closes. The card reads that slot after the dialog has ended and
 * redraws. Disconnecting asks first and then takes over the answer in the same way.
 */
#include "features/settings/ui/online_payments_tile.h"

#include "app_localizations.h"
#include "core/detached_task.h"
#include "core/http_client.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"
#include "shared/url_launcher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QColor gatewayWarningColor(0xB2, 0x6A, 0x00);
const QColor gatewayOkColor(0x2E, 0x7D, 0x32);

// The card frame shared by the two direct-booking status tiles.
void styleGatewayCard(QFrame* card, const QString& name) {
    // The object name is also the style rule's selector, which limits the border to the card
    // itself. QLabel derives from QFrame, so a rule for plain "QFrame" would frame the labels too.
    card->setObjectName(name);
    card->setFrameShape(QFrame::NoFrame);
    card->setStyleSheet(QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 12px; }")
                            .arg(name, themeColorName(ColorRole::outlineVariant)));
}

QLabel* gatewayText(const QString& text, TextRole role) {
    QLabel* label = plainLabel(text);
    label->setWordWrap(true);
    label->setFont(themeFont(role));
    return label;
}

// "Starts with pk_." and the hint, joined by one blank; empty when the field has neither.
QString gatewayHelpText(const PaymentGatewayField& field) {
    QStringList parts;
    if (!field.prefix.isEmpty()) {
        parts.append(AppLocalizations::current().settingsOnlinePaymentsStartsWith(field.prefix));
    }
    if (!field.hint.isEmpty()) {
        parts.append(field.hint);
    }
    return parts.join(QLatin1Char(' '));
}

}  // namespace

OnlinePaymentsTile::OnlinePaymentsTile(QWidget* parent) : QFrame(parent) {
    styleGatewayCard(this, QStringLiteral("online_payments_status"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    hide();
    detach(load(), "online payments load");
    // Registers load() as this card's reload, so that the card can be brought up to date after a
    // write whose outcome is unknown.
    setWriteReload(this, [this] { return load(); });
}

QCoro::Task<> OnlinePaymentsTile::load() {
    // Guards against the card being destroyed during the request. state_ and the content change
    // only once an answer is there, so a failed reload leaves a card that was already showing as
    // it was.
    QPointer<OnlinePaymentsTile> self(this);
    try {
        OnlinePaymentsState state = co_await OnlinePaymentsService::fetchState();
        if (self) {
            state_ = std::move(state);
            rebuild();
        }
    } catch (...) {
        // The card stays hidden until the page is opened again.
    }
}

void OnlinePaymentsTile::rebuild() {
    // Takes the old content out of the layout together with its labels and buttons. The pointer is
    // cleared at once because the next lines may return without creating a new one.
    delete content_;
    content_ = nullptr;
    // Without any gateway the card has nothing to offer and hides, even if an account came with
    // the answer.
    if (!state_ || state_->gateways.isEmpty()) {
        hide();
        return;
    }
    const AppLocalizations& l10n = AppLocalizations::current();
    const OnlinePaymentsState& state = *state_;
    content_ = new QWidget(this);
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("online_payments_icon"));
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->addWidget(gatewayText(l10n.settingsOnlinePaymentsTitle(), TextRole::titleSmall));
    const bool connected = state.connected();
    if (connected) {
        column->addWidget(
            gatewayText(l10n.settingsOnlinePaymentsConnected(state.accountText()), TextRole::bodyMedium));
        // An account can be connected and still have a recorded problem; the warning icon then
        // takes the place of the check mark.
        if (!state.lastError.isEmpty()) {
            column->addWidget(
                gatewayText(l10n.settingsOnlinePaymentsProblem(state.lastError), TextRole::bodySmall));
            icon->setPixmap(appIconPixmap(AppIcon::warning, gatewayWarningColor, 24));
        } else {
            icon->setPixmap(appIconPixmap(AppIcon::checkCircle, gatewayOkColor, 24));
        }
    } else {
        column->addWidget(gatewayText(l10n.settingsOnlinePaymentsIntro(), TextRole::bodyMedium));
        // Reached with a label only when active is false: an account exists but is switched off. A
        // property with no account label sees just the introduction.
        if (state.label) {
            column->addWidget(gatewayText(l10n.settingsOnlinePaymentsOff(), TextRole::bodySmall));
        }
        icon->setPixmap(appIconPixmap(AppIcon::payments, themeColor(ColorRole::primary), 24));
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // One button serves both cases: it reads "change" for a connected account and "connect"
    // otherwise, and both open the same dialog.
    auto* connectButton = new QPushButton(
        appIcon(connected ? AppIcon::edit : AppIcon::link, themeColor(ColorRole::primary), 18),
        connected ? l10n.settingsOnlinePaymentsChange() : l10n.settingsOnlinePaymentsConnect());
    connectButton->setObjectName(QStringLiteral("online_payments_connect"));
    styleOutlinedButton(connectButton);
    connect(connectButton, &QPushButton::clicked, this,
            [this] { detach(connectGateway(), "online payments connect"); });
    buttons->addWidget(connectButton);
    if (connected) {
        auto* disconnectButton = new QPushButton(l10n.settingsOnlinePaymentsDisconnect());
        disconnectButton->setObjectName(QStringLiteral("online_payments_disconnect"));
        styleTextButton(disconnectButton);
        connect(disconnectButton, &QPushButton::clicked, this,
                [this] { detach(disconnectGateway(), "online payments disconnect"); });
        buttons->addWidget(disconnectButton);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addLayout(column, 1);
    layout()->addWidget(content_);
    show();
}

QCoro::Task<> OnlinePaymentsTile::connectGateway() {
    if (!state_) {
        co_return;
    }
    QPointer<OnlinePaymentsTile> self(this);
    // The slot is shared because the dialog may already be gone when the wait below ends. It stays
    // empty when the user cancels, and that is how the card tells cancelling from success.
    auto outcome = std::make_shared<std::optional<OnlinePaymentsState>>();
    // The dialog takes the state by value, so a reload of the card while the dialog is open does
    // not change the gateways being edited.
    auto* dialog = new ConnectGatewayDialog(*state_, outcome, window());
    auto task = DialogProvider::instance().run(dialog);
    co_await task;
    if (!self || !outcome->has_value()) {
        co_return;
    }
    // The first star reaches the optional in the shared slot, the second the state inside it. The
    // check above guarantees that there is one.
    state_ = std::move(**outcome);
    rebuild();
    SnackBarMessenger::of(window())->showSnackBar(AppLocalizations::current().settingsOnlinePaymentsSuccess(),
                                                  MessageType::success);
}

QCoro::Task<> OnlinePaymentsTile::disconnectGateway() {
    QPointer<OnlinePaymentsTile> self(this);
    const AppLocalizations& l10n = AppLocalizations::current();
    ConfirmDialog::Options options;
    options.title = l10n.settingsOnlinePaymentsDisconnect();
    options.message = l10n.settingsOnlinePaymentsDisconnectConfirm();
    options.confirmLabel = l10n.settingsOnlinePaymentsDisconnect();
    options.cancelLabel = l10n.commonCancel();
    options.destructive = true;
    auto ask = ConfirmDialog::ask(window(), options);
    const bool confirmed = co_await ask;
    // The card may have been destroyed while the question was open, so a confirmation alone is not
    // enough to go on.
    if (!confirmed || !self) {
        co_return;
    }
    std::exception_ptr failure;
    try {
        OnlinePaymentsState state = co_await OnlinePaymentsService::disconnect();
        if (self) {
            state_ = std::move(state);
            rebuild();
        }
    } catch (...) {
        // C++ does not allow co_await inside a catch handler, and the reload below needs it. The
        // exception is therefore kept and dealt with after the block.
        failure = std::current_exception();
    }
    if (self && failure) {
        SnackBarMessenger::of(self->window())->showSnackBar(backendWriteError(failure), MessageType::error);
        // When the answer was lost, the backend may have removed the account all the same. Loading
        // again shows the state it really has; after a definite refusal the card is still right
        // and stays as it is.
        if (isUnknownWriteOutcome(failure)) {
            co_await load();
        }
    }
}

ConnectGatewayDialog::ConnectGatewayDialog(OnlinePaymentsState state,
                                           std::shared_ptr<std::optional<OnlinePaymentsState>> outcome,
                                           QWidget* parent)
    : QDialog(parent), state_(std::move(state)), outcome_(std::move(outcome)) {
    const AppLocalizations& l10n = AppLocalizations::current();
    setObjectName(QStringLiteral("online_payments_dialog"));
    setWindowTitle(l10n.settingsOnlinePaymentsConnect());
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    body->setFixedWidth(460);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(gatewayText(l10n.settingsOnlinePaymentsKeysPrivate(), TextRole::bodySmall));

    column->addWidget(gatewayText(l10n.settingsOnlinePaymentsGateway(), TextRole::bodyMedium));
    gatewayBox_ = new QComboBox;
    gatewayBox_->setObjectName(QStringLiteral("online_payments_gateway"));
    const QList<PaymentGateway> offered = state_.offered();
    auto* model = new QStandardItemModel(gatewayBox_);
    // Unsupported gateways remain in the list, with the currency as the reason, but lose the flags
    // for being enabled and selectable, so the user sees them without being able to pick them.
    for (const PaymentGateway& gateway : offered) {
        auto* item = new QStandardItem(gateway.supported
                                           ? gateway.label
                                           : gateway.label + QStringLiteral(" — ") +
                                                 l10n.settingsOnlinePaymentsUnsupported(state_.currency));
        // The name travels as item data because the shown text may carry the suffix for
        // unsupported gateways; both the preselection and chooseGateway() go by this name.
        item->setData(gateway.name, Qt::UserRole);
        if (!gateway.supported) {
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        }
        model->appendRow(item);
    }
    gatewayBox_->setModel(model);
    // Preselects the first supported gateway. If there is none, gateway_ stays empty, the box
    // shows no selection, no fields are built and setBusy() keeps the submit button disabled.
    for (const PaymentGateway& gateway : offered) {
        if (gateway.supported) {
            gateway_ = gateway;
            break;
        }
    }
    gatewayBox_->setCurrentIndex(gateway_ ? gatewayBox_->findData(gateway_->name, Qt::UserRole) : -1);
    // activated is emitted for a choice by the user, not for setCurrentIndex(), so the
    // preselection above does not run chooseGateway() while the dialog is still being built.
    connect(gatewayBox_, &QComboBox::activated, this,
            [this](int index) { chooseGateway(gatewayBox_->itemData(index, Qt::UserRole).toString()); });
    column->addWidget(gatewayBox_);

    fieldsHost_ = new QWidget;
    fieldsLayout_ = new QVBoxLayout(fieldsHost_);
    fieldsLayout_->setContentsMargins(0, 0, 0, 0);
    fieldsLayout_->setSpacing(12);
    column->addWidget(fieldsHost_);

    errorLabel_ = gatewayText(QString(), TextRole::bodyMedium);
    errorLabel_->setObjectName(QStringLiteral("online_payments_error"));
    errorLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::error)));
    errorLabel_->hide();
    column->addWidget(errorLabel_);
    column->addStretch(1);
    scroll->setWidget(body);
    scroll->setMinimumWidth(480);
    outer->addWidget(scroll, 1);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    cancel_ = new QPushButton(l10n.commonCancel());
    cancel_->setObjectName(QStringLiteral("online_payments_cancel"));
    styleTextButton(cancel_);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    submit_ = new QPushButton(l10n.settingsOnlinePaymentsConnectButton());
    submit_->setObjectName(QStringLiteral("online_payments_submit"));
    submit_->setDefault(true);
    styleFilledButton(submit_);
    connect(submit_, &QPushButton::clicked, this, [this] { detach(submit(), "online payments submit"); });
    actions->addWidget(cancel_);
    actions->addWidget(submit_);
    outer->addLayout(actions);
    // Has to come after submit_ is created, because the text fields connect their Enter key to it.
    // setBusy() in turn touches both buttons, the gateway box and the fields' host, so it comes
    // last.
    rebuildFields();
    setBusy(false);
    resize(540, 560);
}

ConnectGatewayDialog::~ConnectGatewayDialog() = default;

// accept() and reject() both end here, and Escape and the window's close button lead to reject(),
// so the values are cleared whether the user connects or cancels.
void ConnectGatewayDialog::done(int result) {
    // Typed credentials do not outlive the dialog.
    values_.clear();
    QDialog::done(result);
}

// Values typed for the previous gateway stay in values_, so switching back brings them up again;
// gatewayConnectBody() sends only those of the chosen one. A name that is unknown or unsupported
// leaves gateway_ as it was.
void ConnectGatewayDialog::chooseGateway(const QString& name) {
    for (const PaymentGateway& gateway : state_.offered()) {
        if (gateway.name == name && gateway.supported) {
            gateway_ = gateway;
        }
    }
    // The message belonged to an attempt with the earlier choice and would mislead beside the new
    // fields.
    errorLabel_->clear();
    errorLabel_->hide();
    rebuildFields();
    // Keeps the busy state but works out again whether the submit button may be enabled, which
    // depends on gateway_.
    setBusy(busy_);
}

void ConnectGatewayDialog::rebuildFields() {
    // takeAt() hands over the layout item, which does not own its widget, so both are deleted. It
    // returns null once the layout is empty, and that ends the loop.
    while (QLayoutItem* item = fieldsLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!gateway_) {
        return;
    }
    const AppLocalizations& l10n = AppLocalizations::current();
    const QString gatewayName = gateway_->name;
    // value() copies the stored entries without creating any, unlike operator[]. A field the user
    // has not touched must stay without an entry, since that is what keeps it out of the request.
    const QMap<QString, QVariant> stored = values_.value(gatewayName);
    for (const PaymentGatewayField& field : gateway_->fields) {
        // Gives names such as "acme-api_key" for the control and "acme-api_key-error" for its
        // message. checkFields() builds the same name to find the message, so the two places have
        // to change together.
        const QString controlName = gatewayName + QLatin1Char('-') + field.key;
        const QString help = gatewayHelpText(field);
        const QVariant current = stored.value(field.key);
        auto* box = new QWidget;
        box->setObjectName(controlName + QStringLiteral("-box"));
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->setSpacing(4);
        const QString key = field.key;
        if (field.type == QLatin1String("toggle")) {
            auto* toggle = new QCheckBox(field.label);
            toggle->setObjectName(controlName);
            // An untouched toggle has an invalid value here and is shown as off, but nothing is
            // stored for it until the user switches it.
            toggle->setChecked(current.typeId() == QMetaType::Bool && current.toBool());
            // The names are captured by value because the loop's variables are gone by the time of
            // the click. operator[] creates the entry on the first change.
            connect(toggle, &QCheckBox::toggled, this,
                    [this, gatewayName, key](bool on) { values_[gatewayName][key] = on; });
            boxLayout->addWidget(toggle);
            if (!help.isEmpty()) {
                boxLayout->addWidget(gatewayText(help, TextRole::bodySmall));
            }
            fieldsLayout_->addWidget(box);
            // Toggles get no error label, as either position is a valid answer; checkFields()
            // skips them for the same reason.
            continue;
        }
        boxLayout->addWidget(gatewayText(field.label, TextRole::bodyMedium));
        if (field.type == QLatin1String("select")) {
            auto* select = new QComboBox;
            select->setObjectName(controlName);
            for (const auto& [value, label] : field.choices) {
                select->addItem(label, value);
            }
            // -1 leaves the box without a selection, so a required choice counts as missing until
            // the user makes one. findData() also gives -1 for a stored value that is no longer
            // among the choices.
            select->setCurrentIndex(
                current.typeId() == QMetaType::QString ? select->findData(current.toString()) : -1);
            connect(select, &QComboBox::activated, this, [this, select, gatewayName, key](int index) {
                if (index >= 0) {
                    values_[gatewayName][key] = select->itemData(index).toString();
                }
            });
            boxLayout->addWidget(select);
        } else {
            auto* edit = new QLineEdit;
            edit->setObjectName(controlName);
            if (field.type == QLatin1String("secret")) {
                edit->setEchoMode(QLineEdit::Password);
            }
            // Keys must not end up in input-method dictionaries or suggestions.
            edit->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText |
                                      Qt::ImhSensitiveData | Qt::ImhHiddenText);
            // setText() does not emit textEdited, so restoring a value is not taken for typing and
            // creates no entry.
            edit->setText(current.typeId() == QMetaType::QString ? current.toString() : QString());
            connect(edit, &QLineEdit::textEdited, this, [this, gatewayName, key](const QString& text) {
                // Blanks picked up when pasting a key are dropped in the stored value only: " pk_1
                // " stays in the field but is sent as "pk_1". A text of blanks alone is stored as
                // empty and counts as missing in a required field.
                values_[gatewayName][key] = text.trimmed();
            });
            // click() does nothing on a disabled button, so Enter cannot start a second request
            // while one is running.
            connect(edit, &QLineEdit::returnPressed, submit_, &QPushButton::click);
            boxLayout->addWidget(edit);
        }
        if (!help.isEmpty()) {
            QLabel* helpLabel = gatewayText(help, TextRole::bodySmall);
            helpLabel->setStyleSheet(
                QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
            boxLayout->addWidget(helpLabel);
        }
        // An optional field gets an empty label that is never shown, since checkFields() reports
        // only required fields as missing.
        QLabel* fieldError =
            gatewayText(field.required ? l10n.settingsOnlinePaymentsRequired(field.label) : QString(),
                        TextRole::bodySmall);
        fieldError->setObjectName(controlName + QStringLiteral("-error"));
        fieldError->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::error)));
        fieldError->hide();
        boxLayout->addWidget(fieldError);
        fieldsLayout_->addWidget(box);
    }
    if (!gateway_->helpUrl.isEmpty()) {
        auto* where = new QPushButton(appIcon(AppIcon::infoOutline, themeColor(ColorRole::primary), 18),
                                      l10n.settingsOnlinePaymentsWhereToFind());
        where->setObjectName(QStringLiteral("online_payments_help"));
        styleTextButton(where);
        // The address is copied into the handler, which therefore does not depend on gateway_
        // still being the same when the button is clicked.
        const QUrl url(gateway_->helpUrl);
        connect(where, &QPushButton::clicked, this, [url] { launchDataLink(url); });
        fieldsLayout_->addWidget(where, 0, Qt::AlignLeft);
    }
}

// Needs a chosen gateway, which submit() makes sure of before calling. Shows or hides the message
// beneath each field on the way, so a field filled in since the last attempt loses its message.
bool ConnectGatewayDialog::checkFields() {
    bool ok = true;
    const QMap<QString, QVariant> stored = values_.value(gateway_->name);
    for (const PaymentGatewayField& field : gateway_->fields) {
        if (field.type == QLatin1String("toggle")) {
            continue;
        }
        auto* fieldError = fieldsHost_->findChild<QLabel*>(gateway_->name + QLatin1Char('-') + field.key +
                                                           QStringLiteral("-error"));
        const QVariant value = stored.value(field.key);
        // A field never touched has an invalid value, whose text is empty, so it counts as missing
        // just like one that was cleared.
        const bool missing = field.required && value.toString().trimmed().isEmpty();
        if (fieldError) {
            fieldError->setVisible(missing);
        }
        // The loop runs on after the first gap, so that all missing fields are marked in one go.
        ok = ok && !missing;
    }
    return ok;
}

void ConnectGatewayDialog::setBusy(bool busy) {
    busy_ = busy;
    cancel_->setEnabled(!busy);
    // The end of a request alone does not enable this button: without a supported gateway there is
    // nothing to submit.
    submit_->setEnabled(!busy && gateway_.has_value());
    submit_->setText(busy ? QStringLiteral("…")
                          : AppLocalizations::current().settingsOnlinePaymentsConnectButton());
    gatewayBox_->setEnabled(!busy);
    fieldsHost_->setEnabled(!busy);
}

QCoro::Task<> ConnectGatewayDialog::submit() {
    // The order matters: checkFields() reads gateway_ and may run only once it is known to be set.
    // The busy test comes first, so a repeated call during a request leaves the fields' messages
    // alone.
    if (busy_ || !gateway_ || !checkFields()) {
        co_return;
    }
    QPointer<ConnectGatewayDialog> self(this);
    setBusy(true);
    errorLabel_->clear();
    errorLabel_->hide();
    // The body is complete before the wait begins, so it does not depend on values_, which is
    // emptied when the dialog closes.
    const QJsonObject body = gatewayConnectBody(*gateway_, values_);
    std::exception_ptr failure;
    try {
        OnlinePaymentsState answer = co_await OnlinePaymentsService::connectGateway(body);
        // If the dialog was destroyed during the request, the answer is dropped. Otherwise the
        // slot has to be filled before accept(), because closing lets the waiting card go on and
        // read it.
        if (self) {
            *outcome_ = std::move(answer);
            accept();
        }
    } catch (...) {
        // Kept for after the block, since the reload below is awaited and co_await is not allowed
        // inside a catch handler.
        failure = std::current_exception();
    }
    if (!self || !failure) {
        co_return;
    }
    // The dialog stays open with the typed values in place, so the user can correct them and try
    // again.
    errorLabel_->setText(backendWriteError(failure));
    errorLabel_->show();
    // A gateway whose answer was lost may be connected: the card beneath shows it before Connect works again.
    co_await reloadIfUnknownWrite(this, failure);
    // The dialog may have been destroyed during the reload, so the pointer is checked once more
    // before the controls are enabled.
    if (self) {
        setBusy(false);
    }
}
