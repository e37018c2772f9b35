/*
 * Shows the prepayments of a booking as cards and connects them to printing, chat and the edit
 * page. The constructor gives the grid its callbacks: the host's fetch loads the records,
 * titleAndBody() draws a card for a record, and openForm() pushes the form page and waits for it
 * to close. Printing and chat go through printReceipt() and sendReceiptByChat(), which need the
 * session's configuration and do nothing without it.
 */
#include "features/booking_money/ui/advance_payments_widget.h"

#include "core/utilities.h"
#include "features/booking_money/money_documents.h"
#include "features/booking_money/ui/advance_payment_form.h"
#include "features/booking_money/ui/money_card_parts.h"
#include "router/ui/navigator.h"
#include "session/user_config.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// The argument is moved into inputs_, so the body has to read inputs_ from here on.
AdvancePaymentsWidget::AdvancePaymentsWidget(Inputs inputs, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("advance_payments_widget"));
    CrudGridView::Chrome chrome;
    chrome.header = inputs_.locked ? new BookingLockedMessageBubble : nullptr;
    chrome.emptyTitle = QStringLiteral("No prepayments");
    chrome.emptySubtitle = QStringLiteral(
        "Use this feature to track payments made by guests before check-out. These payments will be adjusted "
        "against their total stay charges.");
    chrome.docsPage = DocsPage::billing;
    chrome.addLabel = QStringLiteral("Add Prepayment");
    chrome.addKey = QStringLiteral("advance_payments_add");
    chrome.showDivider = true;

    GenericCrudGridPagination<AdvancePayment>::Inputs grid;
    // The host's fetch takes no arguments, so the map the grid passes is dropped. The function is
    // copied into the lambda, which therefore does not reach back into this widget.
    grid.fetch = [fetch = inputs_.operations.fetch](QVariantMap) { return fetch(); };
    grid.titleAndBody = [this](const AdvancePayment& payment) { return titleAndBody(payment); };
    // Leaving itemForm unset is what stops adding and opening cards in a locked tab; the bubble in
    // the header only tells the user about it. Any new way to edit needs its own check of locked.
    if (!inputs_.locked) {
        grid.itemForm = [this](std::optional<AdvancePayment> payment) {
            return openForm(std::move(payment));
        };
    }
    // The form page pops with an empty result even after a save, so the grid cannot learn from the
    // result that a record changed.
    grid.reloadAfterForm = true;
    grid.listKey = inputs_.operations.list;
    grid_ = new GenericCrudGridPagination<AdvancePayment>(std::move(grid), std::move(chrome));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

// Both widgets are returned without a parent, so the caller has to take them over. Without a
// configuration the card shows the bare mode code, for example 3, instead of a label.
std::pair<QWidget*, QWidget*> AdvancePaymentsWidget::titleAndBody(const AdvancePayment& payment) {
    const UserConfig* config = moneyConfig(this);
    const QString modeLabel =
        config ? moneyPaymentModeLabel(*config, payment.paymentMode) : QString::number(payment.paymentMode);

    auto* title = new QWidget;
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    QLabel* amount = plainLabel(moneyAmountText(payment.amount));
    amount->setObjectName(QStringLiteral("advance_amount"));
    amount->setFont(themeFont(TextRole::titleMedium));
    QLabel* mode = plainLabel(modeLabel);
    mode->setObjectName(QStringLiteral("advance_mode"));
    QPalette palette = mode->palette();
    palette.setColor(QPalette::WindowText, themeColor(ColorRole::secondary));
    mode->setPalette(palette);
    row->addWidget(amount);
    row->addWidget(mode);
    row->addStretch();
    QToolButton* print =
        moneyCardButton(AppIcon::receiptLong, themeColor(ColorRole::primary),
                        QStringLiteral("Print Prepayment Receipt"), QStringLiteral("advance_print"));
    // The payment is captured by value because the click comes long after this call, when the
    // reference may be gone. The receipt therefore shows the record as it was when the card was
    // drawn.
    connect(print, &QToolButton::clicked, this, [this, payment] { printReceipt(payment); });
    QToolButton* chat =
        moneyCardButton(AppIcon::chat, whatsappGreen, QStringLiteral("WhatsApp Prepayment Receipt"),
                        QStringLiteral("advance_chat"));
    connect(chat, &QToolButton::clicked, this, [this, payment] { sendReceiptByChat(payment); });
    row->addWidget(print);
    row->addWidget(chat);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // A prepayment without a document number gets no line at all rather than an empty one.
    if (!payment.docNoString.isEmpty()) {
        QLabel* receipt = moneyCardLine(payment.docNoString, true, true);
        receipt->setObjectName(QStringLiteral("advance_receipt_no"));
        column->addWidget(receipt);
    }
    column->addWidget(moneyCardLine(payment.reference));
    QLabel* created = moneyCardLine(dateTimeFmt.format(payment.created.toLocalTime()), false, true);
    created->setAlignment(Qt::AlignRight);
    column->addWidget(created);
    return {title, body};
}

void AdvancePaymentsWidget::printReceipt(const AdvancePayment& payment) {
    const UserConfig* config = moneyConfig(this);
    if (!config) {
        return;
    }
    // Configuration, payment and guest are copied into the callback because building the document
    // may outlast the session's configuration and this call's reference. A QCoro task starts at
    // once and runs on after its Task object is gone, so letting it go out of scope here does not
    // cancel the printing.
    auto printing = printMoneyDocument(this, [config = *config, payment, guest = inputs_.guest] {
        return printableAdvanceReceipt(config, payment, guest);
    });
}

// False means that there was no configuration or that sendWhatsapp() itself reported false; the
// caller cannot tell the two apart.
bool AdvancePaymentsWidget::sendReceiptByChat(const AdvancePayment& payment) const {
    const UserConfig* config = moneyConfig(this);
    if (!config) {
        return false;
    }
    return inputs_.guest.party.sendWhatsapp(payment.waMessagePaymentReceipt(
        inputs_.guest, moneyPaymentModeLabel(*config, payment.paymentMode), config->orgNameHotel));
}

// The record is taken by value because a coroutine keeps its parameters across a suspension, while
// a reference could dangle. Without a navigator it finishes at once with an empty result.
QCoro::Task<QVariant> AdvancePaymentsWidget::openForm(std::optional<AdvancePayment> payment) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    // The page builder captures copies and not this widget, so the page and its operations keep
    // working if the tab is rebuilt while the page is open.
    const Completer<QVariant> closed =
        navigator->push([ownerId = inputs_.ownerId, payment, operations = inputs_.operations] {
            return new AdvancePaymentForm(ownerId, payment, operations);
        });
    co_return co_await closed;
}
