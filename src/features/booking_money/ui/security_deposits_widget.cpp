/*
 * Lists the security deposits of one folio as cards and runs the actions on them: add or change,
 * close, print and send by chat. The grid loads through the operations handed in and calls back
 * for the card widgets and the page. Closing a deposit is the longest path: a dialog gives the
 * amounts, the write is sent, a message tells the outcome, and then the grid and the caller's data
 * are reloaded. The object can disappear during any of these waits, so a guarded pointer is
 * checked before members are used again.
 */
#include "features/booking_money/ui/security_deposits_widget.h"

#include "app_localizations.h"
#include "core/utilities.h"
#include "features/booking_money/money_documents.h"
#include "features/booking_money/ui/money_card_parts.h"
#include "features/booking_money/ui/security_deposit_close_dialog.h"
#include "features/booking_money/ui/security_deposit_form.h"
#include "router/ui/navigator.h"
#include "session/user_config.h"
#include "shared/backend_error.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

SecurityDepositsWidget::SecurityDepositsWidget(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("security_deposits_widget"));
    CrudGridView::Chrome chrome;
    chrome.emptyTitle = QStringLiteral("No security deposits");
    chrome.emptySubtitle = QStringLiteral(
        "Refundable money you are holding for the guest, or a hold on their card. It is never applied to "
        "their "
        "bill — return or retain it at check-out.");
    chrome.docsPage = DocsPage::billing;
    chrome.addLabel = QStringLiteral("Add Deposit");
    chrome.addKey = QStringLiteral("security_deposits_add");
    chrome.showDivider = true;

    GenericCrudGridPagination<SecurityDeposit>::Inputs grid;
    // The grid's query map is not used; a load shows what fetch returns.
    grid.fetch = [fetch = inputs_.operations.fetch](QVariantMap) { return fetch(); };
    grid.titleAndBody = [this](const SecurityDeposit& deposit) { return titleAndBody(deposit); };
    // Used both for adding, with no deposit, and for opening an existing card. No delete callback
    // is set, so a deposit is ended by closing it.
    grid.itemForm = [this](std::optional<SecurityDeposit> deposit) { return openPage(std::move(deposit)); };
    grid.reloadAfterForm = true;
    grid.listKey = inputs_.operations.list;
    // Takes over both structs, so later changes to them would not reach the grid.
    grid_ = new GenericCrudGridPagination<SecurityDeposit>(std::move(grid), std::move(chrome));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

// Builds one card from the deposit's state: the status decides on the close button and the print
// caption, the kind on the expiry and method lines. Title and body have no parent, so the caller
// takes them over.
std::pair<QWidget*, QWidget*> SecurityDepositsWidget::titleAndBody(const SecurityDeposit& deposit) {
    const UserConfig* config = moneyConfig(this);
    const bool held = deposit.isHeld();
    const bool hold = deposit.isCardHold();

    auto* title = new QWidget;
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QLabel* amount = plainLabel(moneyAmountText(deposit.amount));
    amount->setObjectName(QStringLiteral("deposit_amount"));
    amount->setFont(themeFont(TextRole::titleMedium));
    QLabel* status = plainLabel(securityDepositStatusLabel(deposit.status));
    status->setObjectName(QStringLiteral("deposit_status"));
    status->setFont(themeFont(TextRole::bodySmall));
    status->setStyleSheet(
        QStringLiteral("QLabel { border: 1px solid %1; border-radius: 8px; padding: 1px 8px; }")
            .arg(themeColorName(ColorRole::outline)));
    row->addWidget(amount);
    row->addWidget(status);
    row->addStretch();
    // A deposit that is no longer held has nothing to give back, so its card has no close button.
    if (held) {
        QToolButton* close =
            moneyCardButton(AppIcon::moneyOff, themeColor(ColorRole::primary),
                            hold ? QStringLiteral("Release Hold") : QStringLiteral("Return Security Deposit"),
                            QStringLiteral("deposit_close"));
        // The lambda keeps its own copy of the deposit, as the reference passed in may be gone by
        // the time of the click. A QCoro task starts at once and goes on running after its task
        // object is dropped.
        connect(close, &QToolButton::clicked, this,
                [this, deposit] { auto closing = closeDeposit(deposit); });
        row->addWidget(close);
    }
    // The same button prints the receipt while the deposit is held and the return slip afterwards;
    // printDocument() makes the same choice from the status.
    QToolButton* print = moneyCardButton(
        AppIcon::receiptLong, themeColor(ColorRole::primary),
        held ? QStringLiteral("Print Deposit Receipt") : QStringLiteral("Print Deposit Return"),
        QStringLiteral("deposit_print"));
    connect(print, &QToolButton::clicked, this, [this, deposit] { printDocument(deposit); });
    QToolButton* chat = moneyCardButton(AppIcon::chat, whatsappGreen, QStringLiteral("WhatsApp the guest"),
                                        QStringLiteral("deposit_chat"));
    connect(chat, &QToolButton::clicked, this, [this, deposit] { sendByChat(deposit); });
    row->addWidget(print);
    row->addWidget(chat);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // From here on, a line is added only if there is something to show, so a card without number,
    // reference or notes stays short.
    if (!deposit.docNoString.isEmpty()) {
        column->addWidget(moneyCardLine(deposit.docNoString, true, true));
    }
    if (!deposit.reference.isEmpty()) {
        column->addWidget(moneyCardLine(deposit.reference));
    }
    // An expiry has meaning for a card hold alone, so a date on another kind is not shown.
    if (hold && deposit.expiresOn) {
        column->addWidget(moneyCardLine(QStringLiteral("Hold expires ") +
                                        longDateFmt.format(deposit.expiresOn->toLocalTime().date())));
    }
    // Shown once part of the deposit was kept, with the document number added if there is one:
    // "Retained 30 as D-5" for an amount shown as 30 and a number D-5.
    if (deposit.forfeitedAmount > Money()) {
        QString retained = QStringLiteral("Retained ") + moneyAmountText(deposit.forfeitedAmount);
        if (!deposit.forfeitedDocNoString.isEmpty()) {
            retained += QStringLiteral(" as ") + deposit.forfeitedDocNoString;
        }
        QLabel* line = moneyCardLine(retained, false, true);
        line->setObjectName(QStringLiteral("deposit_retained"));
        line->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::error)));
        column->addWidget(line);
    }
    if (!deposit.notes.isEmpty()) {
        column->addWidget(moneyCardLine(deposit.notes));
    }
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    // A card hold is named as such whatever its payment mode. Otherwise the mode's label is used,
    // or its bare number when there is no configuration: mode 3 then reads "3".
    const QString method = hold     ? QStringLiteral("Card hold")
                           : config ? moneyPaymentModeLabel(*config, deposit.paymentMode)
                                    : QString::number(deposit.paymentMode);
    QLabel* methodLabel = moneyCardLine(method, false, true);
    methodLabel->setObjectName(QStringLiteral("deposit_method"));
    bottom->addWidget(methodLabel);
    bottom->addStretch();
    bottom->addWidget(moneyCardLine(dateTimeFmt.format(deposit.created.toLocalTime()), false, true));
    column->addLayout(bottom);
    return {title, body};
}

// Takes the deposit by value, so that it stays valid in the coroutine across the waits below, even
// if the card it came from is rebuilt.
QCoro::Task<> SecurityDepositsWidget::closeDeposit(SecurityDeposit deposit) {
    // Ends at once while an earlier close is still being sent, or if the deposit is not held.
    if (closing_ || !deposit.isHeld()) {
        co_return;
    }
    QPointer<SecurityDepositsWidget> self(this);
    QCoro::Task<std::optional<SecurityDepositCloseResult>> asking =
        showSecurityDepositCloseDialog(this, deposit);
    const std::optional<SecurityDepositCloseResult> result = co_await asking;
    // Either the widget went away while the dialog was open, or the user cancelled; in both cases
    // nothing is sent.
    if (!self || !result) {
        co_return;
    }
    // Set just before the write, so a cancelled dialog does not block the next try.
    closing_ = true;
    // C++ does not allow co_await inside a catch block, and a failure here leads to a reload that
    // must be awaited. The exception is therefore kept and handled after the block.
    std::exception_ptr failure;
    try {
        QCoro::Task<> sending =
            inputs_.operations.close(inputs_.folioId, deposit.id, result->returned, result->forfeited);
        co_await sending;
    } catch (...) {
        failure = std::current_exception();
    }
    // Checked before the failure is looked at, because both outcomes use members.
    if (!self) {
        co_return;
    }
    if (failure) {
        showMessage(backendWriteError(failure), true);
        // A close whose answer was lost may have been done: no second close until the deposits show which.
        co_await reloadIfUnknownWrite(this, failure);
        // The reload was one more wait, so the widget may have gone since the last check.
        if (self) {
            closing_ = false;
        }
        co_return;
    }
    // The answer is known here, so the block is lifted without waiting for the reloads below.
    closing_ = false;
    const AppLocalizations& l10n = AppLocalizations::of(this);
    showMessage(deposit.isCardHold() ? l10n.securityDepositHoldReleased() : l10n.securityDepositReturned(),
                false);
    // Loads the deposits again, so the card takes its new status and loses the close button.
    grid_->onRefreshSignal();
    // The callback is optional; an empty one would throw if called.
    if (inputs_.afterClose) {
        // The close is done whatever happens now; a failed reload is its own message.
        try {
            QCoro::Task<> reloading = inputs_.afterClose();
            co_await reloading;
        } catch (...) {
            // The widget may be gone after the wait; the failure is then dropped, as there is
            // nowhere to show it.
            if (self) {
                showMessage(backendFormError(std::current_exception()), true);
            }
        }
    }
}

// Does nothing when the window has no messenger, so callers need not check for one.
void SecurityDepositsWidget::showMessage(const QString& text, bool failure) {
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(window())) {
        messenger->showSnackBar(text, failure ? MessageType::error : MessageType::success);
    }
}

void SecurityDepositsWidget::printDocument(const SecurityDeposit& deposit) {
    const UserConfig* config = moneyConfig(this);
    // The document needs the configuration, so without it the click has no effect.
    if (!config) {
        return;
    }
    // The callback holds copies of the configuration, deposit and guest, so it does not rely on
    // the card or this widget when it runs.
    auto printing = printMoneyDocument(this, [config = *config, deposit, guest = inputs_.guest] {
        // The last argument is true for a deposit that is no longer held, which selects the return
        // slip over the receipt.
        return printableSecurityDeposit(config, deposit, guest, !deposit.isHeld());
    });
}

// Returns false without a configuration, otherwise what sendWhatsapp() reports.
bool SecurityDepositsWidget::sendByChat(const SecurityDeposit& deposit) const {
    const UserConfig* config = moneyConfig(this);
    if (!config) {
        return false;
    }
    // A held deposit gets the message that it was taken, with the payment method; any other status
    // gets the message that it was closed, which does not name the method.
    const QString text =
        deposit.isHeld()
            ? deposit.waMessageDepositTaken(
                  inputs_.guest, moneyPaymentModeLabel(*config, deposit.paymentMode), config->orgNameHotel)
            : deposit.waMessageDepositClosed(inputs_.guest, config->orgNameHotel);
    return inputs_.guest.party.sendWhatsapp(text);
}

// Gives an empty QVariant if no page was opened, otherwise the value the page closes with.
QCoro::Task<QVariant> SecurityDepositsWidget::openPage(std::optional<SecurityDeposit> deposit) {
    // A closed deposit leads to the notice instead of the form, so it cannot be changed from its
    // card. Adding passes no deposit and skips this check.
    if (deposit && !deposit->isHeld()) {
        QCoro::Task<> notice = showClosedDepositNotice(this);
        co_await notice;
        co_return QVariant();
    }
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    // The callback works from copies and does not capture this widget, so the form can be built
    // without it.
    const Completer<QVariant> closed =
        navigator->push([folioId = inputs_.folioId, deposit, operations = inputs_.operations] {
            return new SecurityDepositForm(folioId, deposit, operations, nullptr);
        });
    co_return co_await closed;
}
