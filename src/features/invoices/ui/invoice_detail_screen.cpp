/*
 * Shows one generated invoice with the actions on it, from settling and printing to modifying and
 * voiding. Page 0 of the stack is the progress indicator and stays; page 1 is the content or the
 * load failure notice and is replaced as a whole. An invoice from the options, from load or from
 * an action ends in showInvoice, which stores it in invoice_ and rebuilds content and title from
 * it. The actions are coroutines that use a QPointer to learn after a wait whether the screen
 * still exists. voiding_ and daySplitBusy_ keep a second void or split print from starting
 * meanwhile.
 */
#include "features/invoices/ui/invoice_detail_screen.h"

#include <QGridLayout>
#include "app_localizations.h"
#include "core/currency.h"
#include "core/http_client.h"
#include "features/invoices/invoice_messages.h"
#include "features/invoices/invoice_pdf.h"
#include "features/invoices/invoice_service.h"
#include "features/invoices/ui/invoice_settle_form.h"
#include "features/invoices/ui/modify_invoice.h"
#include "features/invoices/ui/payment_qr_dialog.h"
#include "features/invoices/ui/screen_invoice_table.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/file_export.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/list_tile_arrowed.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/open_support_ticket_widget.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/print_or_share.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/qr_dialog.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/window_width.h"
#include "shared/ui/write_reload.h"
#include "shared/url_launcher.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "features/invoices/invoice_payment_summary.h"

// Accepts digits only. The check of each character is needed beside toLongLong, which also takes a
// sign or surrounding spaces: "+4912" would convert but is refused here. An empty text or a number
// too large for 64 bits gives none as well. Leading zeros are lost, so "0123" gives 123.
std::optional<qint64> InvoiceDetailScreen::contactNumberFromPhone(const QString& phone) {
    bool ok = false;
    const qint64 number = phone.toLongLong(&ok);
    if (!ok || phone.isEmpty() ||
        !std::all_of(phone.begin(), phone.end(), [](QChar c) { return c.isDigit(); })) {
        return std::nullopt;
    }
    return number;
}

InvoiceDetailScreen::InvoiceDetailScreen(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), stack_(new QStackedWidget) {
    setObjectName(QStringLiteral("invoice_detail_screen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without an app bar the title widgets are not created, which updateTitle checks for.
    if (options_.showAppBar) {
        title_ = new QWidget;
        titleLayout_ = new QHBoxLayout(title_);
        titleLayout_->setContentsMargins(0, 0, 0, 0);
        titleLayout_->setSpacing(16);
        titleText_ = plainLabel(AppLocalizations::of(this).commonLoading());
        titleText_->setObjectName(QStringLiteral("invoice_title"));
        titleLayout_->addWidget(titleText_);
        auto* actions = new QWidget;
        actionsLayout_ = new QHBoxLayout(actions);
        actionsLayout_->setContentsMargins(0, 0, 16, 0);
        layout->addWidget(new AppScaffold(
            {.titleWidget = title_, .actions = {actions}, .hideDrawer = true, .body = stack_}));
    } else {
        layout->addWidget(stack_);
    }
    // Must be the first page: load switches to index 0, and the loops that clear the stack remove
    // the pages from index 1 on.
    stack_->addWidget(new FullScreenProgress);
    // An invoice handed over in the options is shown at once without a request; otherwise it is
    // loaded by its id.
    if (options_.invoice) {
        showInvoice(*options_.invoice);
    } else {
        fetchInvoice();
    }
    keepStateOnRebuild();
    // Registers load as this screen's way to read its invoice again after a write; the task is
    // returned so that it can be awaited.
    setWriteReload(this, [this] { return load(); });
}

// The page factory holds its own copy of the options, so it does not depend on this screen. With
// an invoice among them the new screen shows it at once; without one its constructor loads it.
void InvoiceDetailScreen::keepStateOnRebuild() {
    Navigator::setRebuildHooks(
        this, {.currentState = [this]() -> Navigator::PageFactory {
                   Options options = options_;
                   // The invoice as last shown; while a load or a void is on its way it is loaded anew.
                   const bool settled = invoice_ && !voiding_ && stack_->currentIndex() != 0;
                   options.invoice = settled ? invoice_ : std::nullopt;
                   return [options] { return new InvoiceDetailScreen(options); };
               },
               .pushedPageClosed =
                   [this](const QVariant& result) { auto running = takeModifyResult(result, true); }});
}

// Takes what the modify page returned. An invoice is shown directly, and the bool
// savedWithoutAnswer leads to a load. Another result, such as that of a page closed without
// saving, changes nothing unless reloadOtherwise is set, as the rebuild hook does.
QCoro::Task<> InvoiceDetailScreen::takeModifyResult(QVariant result, bool reloadOtherwise) {
    if (result.metaType() == QMetaType::fromType<Invoice>()) {
        showInvoice(result.value<Invoice>());
    } else if (reloadOtherwise || (result.metaType() == QMetaType::fromType<bool>() &&
                                   result.toBool() == ModifyInvoice::savedWithoutAnswer)) {
        auto reload = load();
        co_await reload;
    }
}

// Starts load without waiting for it; a QCoro task runs on after its handle is dropped.
void InvoiceDetailScreen::fetchInvoice() {
    auto running = load();
}

QCoro::Task<> InvoiceDetailScreen::load() {
    QPointer<InvoiceDetailScreen> self(this);
    // Progress stays visible until showInvoice or showLoadFailed puts up a new page. Index 0 also
    // tells keepStateOnRebuild that a load is running, so the switch has to come before the first
    // wait.
    stack_->setCurrentIndex(0);
    try {
        auto task = InvoiceService::fetchGeneratedInvoice(options_.invoiceId);
        Invoice answer = co_await task;
        // An answer that arrives after the screen was closed is dropped.
        if (self) {
            showInvoice(std::move(answer));
        }
    } catch (const std::exception& error) {
        qDebug() << "Failed to load invoice" << options_.invoiceId << error.what();
        if (self) {
            showLoadFailed();
        }
    }
}

void InvoiceDetailScreen::showLoadFailed() {
    // A failed load offers Refresh rather than a "loading..." that never ends.
    FullPageNotice* notice = loadFailedNotice([this](bool) { fetchInvoice(); }, DocsPage::billing);
    // Clears the previous page first, so that the stack holds the progress page and the notice
    // only.
    while (stack_->count() > 1) {
        QWidget* old = stack_->widget(1);
        stack_->removeWidget(old);
        old->deleteLater();
    }
    stack_->addWidget(notice);
    stack_->setCurrentWidget(notice);
}

void InvoiceDetailScreen::showInvoice(Invoice invoice) {
    invoice_ = std::move(invoice);
    // Done for each invoice shown and before the content is built, so a buyer's name or number
    // from the options also survives a reload, whose answer would otherwise replace it.
    applyOverrides();
    // The old page may hold the button whose click led here, so it is taken out now but deleted
    // only once control is back in the event loop.
    while (stack_->count() > 1) {
        QWidget* old = stack_->widget(1);
        stack_->removeWidget(old);
        old->deleteLater();
    }
    QWidget* content = buildContent();
    stack_->addWidget(content);
    stack_->setCurrentWidget(content);
    updateTitle();
}

void InvoiceDetailScreen::applyOverrides() {
    if (options_.contactNumber) {
        invoice_->buyer.contactNumber = *options_.contactNumber;
    }
    if (options_.buyerName) {
        invoice_->buyer.name = *options_.buyerName;
    }
}

// The icon and the type label depend on the invoice, so both are made anew each time; the icon
// goes back to position 0, in front of the number.
void InvoiceDetailScreen::updateTitle() {
    if (!title_ || !invoice_) {
        return;
    }
    if (titleIcon_) {
        titleIcon_->deleteLater();
    }
    titleIcon_ = settledIcon(*invoice_);
    titleLayout_->insertWidget(0, titleIcon_);
    titleText_->setText(QStringLiteral("#%1").arg(invoice_->docNo));
    if (typeLabel_) {
        typeLabel_->deleteLater();
    }
    typeLabel_ = invoiceTypeLabel(invoice_->category);
    actionsLayout_->addWidget(typeLabel_);
}

// Reads invoice_ as it is at this moment; a changed invoice reaches the page only through another
// showInvoice.
QWidget* InvoiceDetailScreen::buildContent() {
    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = invoiceScrollPage(column, 16);
    QLabel* title = plainLabel(invoice_->title);
    title->setObjectName(QStringLiteral("invoice_page_title"));
    title->setAlignment(Qt::AlignHCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(new ScreenInvoiceTable(*invoice_, this));
    column->addWidget(invoiceHelpNote(AppLocalizations::of(this).invoiceHelpNote()));
    column->addWidget(buildButtons());
    if (invoice_->settled) {
        column->addWidget(buildSettledUsing());
    }
    column->addStretch();
    return scroll;
}

// Creates the buttons in the order in which placeButtons lays them out. They are collected in a
// list first, because the number of columns depends on the width.
QWidget* InvoiceDetailScreen::buildButtons() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("invoice_buttons_post_generate"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // A void invoice offers no actions, only the label saying so.
    if (invoice_->deleted) {
        QLabel* voided = plainLabel(l10n.invoiceVoidLabel());
        voided->setObjectName(QStringLiteral("invoice_void_label"));
        column->addWidget(new MessageBubble({.type = MessageType::info, .child = voided}));
        return block;
    }
    const QList<InstantPaymentOption> qrOptions = invoice_->qrOptions();
    // Without payment options the pay button below is disabled, and a support ticket about instant
    // payment is offered instead.
    if (qrOptions.isEmpty()) {
        const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
        column->addWidget(new OpenSupportTicketWidget(
            QStringLiteral("instant_payment"), l10n.invoiceInstantPaymentPromo(),
            session ? session->supportTickets() : QList<CustomerSupportTicket>()));
    }
    QList<QPushButton*> buttons;
    // The client's own line icons, in the button's text colour, as on every other screen.
    auto addButton = [&buttons](const QString& text, const QString& name, AppIcon icon,
                                const QColor& color = themeColor(ColorRole::onSurface)) {
        auto* button = new QPushButton(text);
        button->setObjectName(name);
        button->setIcon(appIcon(icon, color, 20));
        button->setMinimumHeight(40);
        buttons.append(button);
        return button;
    };
    // The button stays enabled on a settled invoice and opens the same form; only its text, icon
    // and colours tell the two states apart.
    QPushButton* settle = addButton(invoice_->settled ? l10n.invoiceSettled() : l10n.invoiceSettle(),
                                    QStringLiteral("invoice_settle"),
                                    invoice_->settled ? AppIcon::checkCircle : AppIcon::warning,
                                    invoice_->settled ? themeColor(ColorRole::onSurface) : QColor(Qt::black));
    // The yellow background is fixed and not taken from the theme, so the text and the icon are
    // fixed to black along with it.
    if (!invoice_->settled) {
        settle->setStyleSheet(QStringLiteral("QPushButton { background: #FFEB3B; color: black; }"));
    }
    connect(settle, &QPushButton::clicked, this, [this] { auto running = settleInvoice(); });

    // The text comes from the first payment option and falls back to the localised one when it is
    // missing or empty.
    const std::optional<QString> payText =
        qrOptions.isEmpty() ? std::nullopt : qrOptions.first().payment.buttonText;
    QPushButton* pay = addButton(payText && !payText->isEmpty() ? *payText : l10n.invoicePay(),
                                 QStringLiteral("invoice_pay"), AppIcon::qrCode);
    pay->setEnabled(!qrOptions.isEmpty());
    connect(pay, &QPushButton::clicked, this, [this] {
        auto* dialog = new PaymentQrDialog(invoice_->qrOptions(), window());
        auto running = DialogProvider::instance().run(dialog);
    });
    QPushButton* share = addButton(l10n.invoiceShare(), QStringLiteral("invoice_share"), AppIcon::upload);
    connect(share, &QPushButton::clicked, this, [this] { auto running = sharePdf(); });
    QPushButton* print = addButton(l10n.commonPrint(), QStringLiteral("invoice_print"), AppIcon::receiptLong);
    connect(print, &QPushButton::clicked, this, [this] { auto running = printPdf(); });
    printByDate_ =
        addButton(l10n.invoicePrintByDate(), QStringLiteral("invoice_print_by_date"), AppIcon::dateRange);
    // Splitting by day is offered for category 3 only. The busy flag counts as well, since the
    // block can be rebuilt while a split print is still running.
    printByDate_->setEnabled(invoice_->category == 3 && !daySplitBusy_);
    connect(printByDate_, &QPushButton::clicked, this, [this] { auto running = printDaySplitInvoices(); });
    QPushButton* online = addButton(l10n.invoiceOnline(), QStringLiteral("invoice_online"), AppIcon::link);
    connect(online, &QPushButton::clicked, this, [this] { onlineInvoiceQrDialog(); });
    const UserConfig* config = invoiceConfig(this);
    const int role = config ? config->effectiveRole() : 0;
    // Modify and void are created only for these two roles; without a configuration the role is 0
    // and neither appears.
    if (role == 100 || role == 80) {
        QPushButton* modify =
            addButton(l10n.invoiceModify(), QStringLiteral("invoice_modify"), AppIcon::editOutlined);
        connect(modify, &QPushButton::clicked, this, [this] { auto running = modifyInvoice(); });
        QPushButton* voidButton =
            addButton(l10n.invoiceVoid(), QStringLiteral("invoice_void"), AppIcon::deleteIcon);
        connect(voidButton, &QPushButton::clicked, this, [this] { auto running = voidInvoice(); });
    }
    auto* grid = new QGridLayout;
    grid->setSpacing(16);
    column->addLayout(grid);
    buttonGrid_ = grid;
    gridButtons_.clear();
    for (QPushButton* button : buttons) {
        gridButtons_.append(button);
    }
    // Zero matches neither two nor three, so placeButtons cannot take the new, still empty grid
    // for one that is already arranged.
    buttonsPerRow_ = 0;
    // The block is not part of the screen yet, so this first pass goes by the window's width
    // alone.
    placeButtons();
    // Measured again once the block has its place on the screen.
    QTimer::singleShot(0, this, [self = QPointer<InvoiceDetailScreen>(this)] {
        if (self) {
            self->placeButtons();
        }
    });
    return block;
}

// Two buttons a row in a window narrower than 700 pixels, three from 700: the window's width decides, not the
// screen's own, which is not laid out yet while the screen waits on a tab that is not shown. Once shown, a
// page too narrow for three whole buttons (beside the side menu at 700, in a long language) keeps two.
void InvoiceDetailScreen::placeButtons() {
    if (!buttonGrid_) {
        return;
    }
    int perRow = isWideWindow(this) ? 3 : 2;
    QWidget* block = buttonGrid_->parentWidget();
    // Measuring is needed only where the window allows three, and possible only once the block
    // sits inside the visible screen: mapTo requires this screen to be an ancestor of the block.
    if (perRow == 3 && block && isVisible() && isAncestorOf(block)) {
        int widest = 0;
        for (const QPointer<QPushButton>& button : std::as_const(gridButtons_)) {
            if (button) {
                widest = std::max(widest, button->minimumSizeHint().width());
            }
        }
        const int margin = block->mapTo(this, QPoint(0, 0)).x();
        // Three buttons of the widest size and two gaps must fit between the margins, the right
        // one taken to equal the left. With a widest button of 150, a spacing of 16, a page width
        // of 500 and margins of 16, 482 exceeds 468, so two a row remain.
        if (3 * widest + 2 * buttonGrid_->spacing() > width() - 2 * margin) {
            perRow = 2;
        }
    }
    // An unchanged count ends here, so resizing does not rearrange the grid each time.
    if (perRow == buttonsPerRow_) {
        return;
    }
    buttonsPerRow_ = perRow;
    // The buttons are taken out before the first one is put back, so that none keeps a cell of the
    // old arrangement.
    for (const QPointer<QPushButton>& button : std::as_const(gridButtons_)) {
        if (button) {
            buttonGrid_->removeWidget(button);
        }
    }
    // Fills the grid row by row: index 4 goes to row 2, column 0 with two a row, and to row 1,
    // column 1 with three. Only buttons that still exist are counted, so no cell stays empty
    // between them.
    int index = 0;
    for (const QPointer<QPushButton>& button : std::as_const(gridButtons_)) {
        if (button) {
            buttonGrid_->addWidget(button, index / perRow, index % perRow);
            ++index;
        }
    }
    // Runs over three columns even with two a row: the third must lose the stretch it had before,
    // or it would keep taking a share of the width.
    for (int column = 0; column < 3; ++column) {
        buttonGrid_->setColumnStretch(column, column < perRow ? 1 : 0);
    }
}

void InvoiceDetailScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButtons();
}

// placeButtons does not measure a hidden page, so the count is decided again once it is shown.
void InvoiceDetailScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placeButtons();
}

// Gives none when there is no configuration or invoice and also when building fails. A failure is
// reported here, so the callers simply stop on none.
QCoro::Task<std::optional<PrintableDocument>> InvoiceDetailScreen::buildDocument() {
    const UserConfig* config = invoiceConfig(this);
    if (!config || !invoice_) {
        co_return std::nullopt;
    }
    QPointer<InvoiceDetailScreen> self(this);
    try {
        // Both are passed as copies, so an invoice shown in the meantime does not change the
        // document being built.
        auto building = invoiceDocument(*config, *invoice_);
        PrintableDocument document = co_await building;
        co_return document;
    } catch (...) {
        if (self) {
            showError(backendFormError(std::current_exception()));
        }
    }
    co_return std::nullopt;
}

// Without a messenger for this screen the text is dropped.
void InvoiceDetailScreen::showError(const QString& text) {
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, MessageType::error);
    }
}

QCoro::Task<> InvoiceDetailScreen::sharePdf() {
    QPointer<InvoiceDetailScreen> self(this);
    auto building = buildDocument();
    const std::optional<PrintableDocument> document = co_await building;
    if (!self || !document) {
        co_return;
    }
    // toPdf runs inside the block too, so a failure to render is reported in the same way as a
    // failure to save.
    try {
        auto saving = saveOrDownloadBytes(document->toPdf(), sharedInvoiceFileName(*invoice_), this);
        co_await saving;
    } catch (...) {
        if (self) {
            showError(backendFormError(std::current_exception()));
        }
    }
}

QCoro::Task<> InvoiceDetailScreen::printPdf() {
    QPointer<InvoiceDetailScreen> self(this);
    auto building = buildDocument();
    std::optional<PrintableDocument> document = co_await building;
    if (!self || !document) {
        co_return;
    }
    auto printing = printOrShare(this, std::move(*document));
    co_await printing;
}

// Prints the invoice as one roll section per part the backend returns, all in a single document
// named after the whole invoice.
QCoro::Task<> InvoiceDetailScreen::printDaySplitInvoices() {
    const UserConfig* config = invoiceConfig(this);
    if (daySplitBusy_ || !invoice_ || !config) {
        co_return;
    }
    // Copied before the first wait: the configuration and invoice_ may both have been replaced by
    // the time the parts arrive.
    const UserConfig configuration = *config;
    const Invoice whole = *invoice_;
    QPointer<InvoiceDetailScreen> self(this);
    daySplitBusy_ = true;
    if (printByDate_) {
        printByDate_->setEnabled(false);
    }
    std::optional<PrintableDocument> document;
    try {
        auto fetching = InvoiceService::fetchDaySplitRoomServiceInvoices(whole.id);
        // The parts are renumbered before the sections are composed, because the number is printed
        // in each of them.
        const QList<Invoice> parts = renumberedDayParts(whole, co_await fetching);
        if (!self) {
            co_return;
        }
        QList<PdfContent> sections;
        for (const Invoice& part : parts) {
            sections.append(thermalPrinterTemplate(part, configuration));
        }
        document = thermalPrinterPwDocument(sections);
        document->title = sharedInvoiceFileName(whole);
    } catch (...) {
        // A failed request or build clears the busy state and says why, rather than leaving the button dead.
        if (self) {
            showError(backendFormError(std::current_exception()));
        }
    }
    if (self && document) {
        auto printing = printOrShare(this, std::move(*document));
        co_await printing;
    }
    // Printing is another wait during which the screen may have been closed, so it is checked
    // again before its members are touched.
    if (!self) {
        co_return;
    }
    daySplitBusy_ = false;
    if (printByDate_) {
        // The category is read from invoice_ again, as a different state of the invoice may be
        // shown by now.
        printByDate_->setEnabled(invoice_ && invoice_->category == 3);
    }
}

void InvoiceDetailScreen::onlineInvoiceQrDialog() {
    if (!invoice_) {
        return;
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // The tiles below capture this copy and the link, so they keep working on the same invoice
    // even if invoice_ is replaced while the dialog is open.
    const Invoice invoice = *invoice_;
    const QString link = onlineInvoiceLink(HttpClient::instance().baseUrl(), invoice);
    auto* extra = new QWidget;
    auto* layout = new QVBoxLayout(extra);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* whatsapp = new ListTileArrowed(QStringLiteral("WhatsApp"), [invoice, link] {
        invoice.buyer.sendWhatsapp(invoiceWhatsappText(invoice, link));
    });
    whatsapp->setObjectName(QStringLiteral("invoice_online_whatsapp"));
    layout->addWidget(whatsapp);
    const bool hasEmail = invoice.buyer.email && !invoice.buyer.email->isEmpty();
    auto* mail = new ListTileArrowed(
        l10n.commonEmail(), [invoice, link] { launchUrl(invoiceMailUrl(invoice, link)); },
        hasEmail ? QString() : l10n.invoiceProvideGuestEmail());
    mail->setObjectName(QStringLiteral("invoice_online_email"));
    layout->addWidget(mail);
    auto* dialog = new QrDialog(link, l10n.invoiceOnline(), nullptr, extra, window());
    dialog->setObjectName(QStringLiteral("invoice_online_dialog"));
    auto running = DialogProvider::instance().run(dialog);
}

// One box for each recorded payment, in their order; equal methods are not grouped as they are on
// the printed invoice.
QWidget* InvoiceDetailScreen::buildSettledUsing() {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("invoice_settled_using"));
    auto* layout = new FlowLayout(row, 16, 16);
    layout->addWidget(plainLabel(AppLocalizations::of(this).invoiceSettledUsing()));
    // The row is built without a configuration too: the codes then stand in for the labels, and
    // the amounts are written as for "US".
    const UserConfig* config = invoiceConfig(this);
    const QList<PyTupleIntStr> modes = config ? config->paymentModes : QList<PyTupleIntStr>();
    for (const PaymentMode& entry : invoice_->paymentModes) {
        // An unknown code shows itself rather than another mode's label.
        QString label = QString::number(entry.method);
        for (const PyTupleIntStr& mode : modes) {
            if (mode.code == entry.method) {
                label = mode.label;
                break;
            }
        }
        QLabel* box =
            plainLabel(QStringLiteral("%1  -  %2")
                           .arg(label, fixedAmountText(config ? config->orgCountry : QStringLiteral("US"),
                                                       entry.amount)));
        box->setContentsMargins(16, 8, 16, 8);
        box->setStyleSheet(QStringLiteral("background: rgba(103, 80, 164, 0.12); border-radius: 6px;"));
        layout->addWidget(box);
    }
    return row;
}

// voiding_ is set before the question is asked, so a second click cannot open a second dialog;
// meanwhile it also makes a rebuilt screen load the invoice anew. A refusal releases it at once, a
// known outcome after the request, and an unknown one only after the reload.
QCoro::Task<> InvoiceDetailScreen::voidInvoice() {
    if (voiding_ || !invoice_) {
        co_return;
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    QPointer<InvoiceDetailScreen> self(this);
    voiding_ = true;
    auto asking = ConfirmDialog::ask(
        this, {.title = l10n.invoiceVoidTitle(), .message = l10n.invoiceVoidBody(), .destructive = true});
    const bool confirmed = co_await asking;
    if (!self) {
        co_return;
    }
    if (!confirmed) {
        voiding_ = false;
        co_return;
    }
    const qint64 id = invoice_->id;
    // The exception is kept and handled after the block, because co_await is not allowed inside a
    // catch handler and an unknown outcome has to wait for a reload.
    std::exception_ptr failure;
    try {
        auto task = InvoiceService::makeInvoiceVoid(id);
        co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    SnackBarMessenger* messenger = SnackBarMessenger::of(this);
    if (failure && isUnknownWriteOutcome(failure)) {
        if (messenger) {
            messenger->showSnackBar(backendWriteError(failure), MessageType::error);
        }
        // The void may have been done although its answer was lost: no second one until the invoice and
        // its owner, loaded anew, show whether it was.
        co_await reloadAfterUnknownWrite(this);
        if (self) {
            voiding_ = false;
        }
        co_return;
    }
    // From here on the outcome is known, so another attempt may start.
    voiding_ = false;
    if (failure) {
        if (messenger) {
            messenger->showSnackBar(backendFormError(failure), MessageType::error);
        }
        // The owner reloads either way: it shows whatever the backend holds now.
        if (options_.onChanged) {
            options_.onChanged();
        }
        co_return;
    }
    if (messenger) {
        messenger->showSnackBar(l10n.invoiceVoidSuccess(), MessageType::success);
    }
    // The answer to a void is not an invoice, so the copy at hand is marked instead of loading it
    // again; buildButtons then shows the void label in place of the actions.
    Invoice voided = *invoice_;
    voided.deleted = true;
    showInvoice(std::move(voided));
    // The owner is told last, when this screen already shows the invoice as void.
    if (options_.onChanged) {
        options_.onChanged();
    }
}

QCoro::Task<> InvoiceDetailScreen::settleInvoice() {
    if (!invoice_) {
        co_return;
    }
    QPointer<InvoiceDetailScreen> self(this);
    auto asking = InvoiceSettleForm::ask(this, *invoice_);
    std::optional<SettledInvoice> settled = co_await asking;
    // Closing the form without a result leaves the screen as it is.
    if (!self || !settled) {
        co_return;
    }
    // The form may finish without handing back an invoice; what is shown could then be outdated,
    // so it is loaded anew.
    if (settled->invoice) {
        showInvoice(std::move(*settled->invoice));
    } else {
        auto reload = load();
        co_await reload;
    }
}

QCoro::Task<> InvoiceDetailScreen::modifyInvoice() {
    Navigator* navigator = Navigator::of(this);
    if (!invoice_ || !navigator) {
        co_return;
    }
    QPointer<InvoiceDetailScreen> self(this);
    // The page factory captures this copy, so the modify page neither depends on invoice_ nor
    // changes it; the outcome comes back only through the result.
    const Invoice current = *invoice_;
    const Completer<QVariant> closed = navigator->push([current] { return new ModifyInvoice(current); });
    const QVariant result = co_await closed;
    if (self) {
        // With false, leaving the page without saving causes no reload.
        auto taking = takeModifyResult(result, false);
        co_await taking;
    }
}
