/*
 * Shows the invoice that would be generated for one url and turns it into a real one on request.
 * load() fetches the draft and hands it to showDraft() or, on failure, to showNotice(), and both
 * swap their page into the stack through replacePage(). generateInvoicePressed() sends the write,
 * then sorts the result into unknown outcome, failure, invoice, or success without a readable
 * answer. draft_, generating_ and generatedWithoutAnswer_ together decide whether the Generate
 * button is on, so a change to one of them has to be followed by updateGenerateButton() or a new
 * page.
 */
#include "features/invoices/ui/invoice_draft_screen.h"

#include "app_localizations.h"
#include "core/http_client.h"
#include "features/invoices/invoice_pdf.h"
#include "features/invoices/invoice_service.h"
#include "features/invoices/ui/screen_invoice_table.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/print_or_share.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/saved_write.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/write_reload.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

InvoiceDraftScreen::InvoiceDraftScreen(QString url, OnGenerated onGenerated, QWidget* parent)
    : QWidget(parent),
      url_(std::move(url)),
      onGenerated_(std::move(onGenerated)),
      stack_(new QStackedWidget) {
    setObjectName(QStringLiteral("invoice_draft_screen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);
    // The progress page goes in first because replacePage() counts on it at index 0 and never
    // removes it.
    stack_->addWidget(new FullScreenProgress);
    fetchInvoice();
    // Hands out load() itself, not fetchInvoice(), so that the reload can be awaited until the new
    // draft is on screen.
    setWriteReload(this, [this] { return load(); });
}

void InvoiceDraftScreen::fetchInvoice() {
    // A QCoro task starts at once and runs on after its handle is gone, so the result is held just
    // to drop it.
    auto running = load();
}

// Index 0 stays and everything above it goes; a null page leaves the progress page showing.
void InvoiceDraftScreen::replacePage(QWidget* page) {
    while (stack_->count() > 1) {
        QWidget* old = stack_->widget(1);
        stack_->removeWidget(old);
        // A notice's refresh can reach this point while the notice is still running its own
        // callback, so the old page is deleted later, from the event loop.
        old->deleteLater();
    }
    generateButton_ = nullptr;
    if (page) {
        stack_->addWidget(page);
        stack_->setCurrentWidget(page);
    } else {
        stack_->setCurrentIndex(0);
    }
}

QCoro::Task<> InvoiceDraftScreen::load() {
    QPointer<InvoiceDraftScreen> self(this);
    // With a draft at hand the current page stays up during a reload; the progress page appears
    // for the first load and for a retry after it failed.
    if (!draft_) {
        replacePage(nullptr);
    }
    try {
        auto task = InvoiceService::fetchDraftInvoice(url_);
        Invoice answer = co_await task;
        if (self) {
            draft_ = std::move(answer);
            showDraft();
        }
    } catch (const std::exception& error) {
        qDebug() << "Failed to load invoice" << error.what();
        if (self) {
            showNotice(AppLocalizations::of(this).invoiceDraftLoadFailed());
        }
    }
}

void InvoiceDraftScreen::showNotice(const QString& text) {
    FullPageNotice::Options options;
    options.type = MessageType::error;
    options.text = text;
    options.onRefresh = [this](bool) { fetchInvoice(); };
    options.docsPage = DocsPage::billing;
    auto* notice = new FullPageNotice(std::move(options));
    notice->setObjectName(QStringLiteral("invoice_draft_notice"));
    replacePage(notice);
}

void InvoiceDraftScreen::showDraft() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    QVBoxLayout* column = nullptr;
    QScrollArea* scroll = invoiceScrollPage(column, 8);
    column->addWidget(new ScreenInvoiceTable(*draft_, this));
    column->addWidget(invoiceHelpNote(l10n.invoiceHelpNote()));
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    auto* generate = new QPushButton(l10n.folioGenerateInvoice());
    generate->setObjectName(QStringLiteral("invoice_generate"));
    connect(generate, &QPushButton::clicked, this, [this] { auto running = generateInvoicePressed(); });
    auto* print = new QPushButton(l10n.invoicePrintDraft());
    print->setObjectName(QStringLiteral("invoice_print_draft"));
    connect(print, &QPushButton::clicked, this, [this] { auto running = printDraft(); });
    for (QPushButton* button : {generate, print}) {
        button->setMinimumHeight(40);
        buttons->addWidget(button, 1);
    }
    column->addLayout(buttons);
    QLabel* warning = plainLabel(l10n.invoiceGenerateFinalWarning());
    warning->setWordWrap(true);
    column->addWidget(new MessageBubble({.type = MessageType::warning, .child = warning}));
    column->addSpacing(48);
    column->addStretch();

    replacePage(scroll);
    // Set after replacePage(), which clears the pointer.
    generateButton_ = generate;
    updateGenerateButton();
}

// An id of 0 marks an invoice that does not exist yet; once the generated one is in draft_, its id
// keeps the button off.
void InvoiceDraftScreen::updateGenerateButton() {
    if (generateButton_) {
        generateButton_->setEnabled(!generating_ && !generatedWithoutAnswer_ && draft_ && draft_->id == 0);
    }
}

QCoro::Task<> InvoiceDraftScreen::generateInvoicePressed() {
    // Repeats the button's conditions, since this method is public and can be called without a
    // click.
    if (generating_ || generatedWithoutAnswer_ || !draft_ || draft_->id != 0) {
        co_return;
    }
    QPointer<InvoiceDraftScreen> self(this);
    generating_ = true;
    updateGenerateButton();
    std::optional<Invoice> generated;
    std::exception_ptr failure;
    try {
        auto task = awaitSavedWrite(this, InvoiceService::generateInvoice(url_));
        generated = co_await task;
    } catch (...) {
        // C++ allows no co_await inside a catch block, so the exception is kept and dealt with
        // after it.
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure && isUnknownWriteOutcome(failure)) {
        // The invoice may exist although its answer was lost: the button stays off until the draft and the
        // screen around it are loaded anew and show whether it does. A notice in place of the draft would go
        // with that reload, so the message is a snack bar.
        if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
            messenger->showSnackBar(backendWriteError(failure), MessageType::error);
        }
        co_await reloadAfterUnknownWrite(this);
        if (self) {
            generating_ = false;
            updateGenerateButton();
        }
        co_return;
    }
    // This failure is not an unknown outcome, so another try is allowed: the notice's refresh
    // fetches the draft again, and showDraft() then builds an enabled button while the id is 0.
    if (failure) {
        generating_ = false;
        showNotice(backendFormError(failure));
        co_return;
    }
    // The invoice exists now: show it and say so, whatever the owner's reload does, so that nothing invites a
    // second generation. Without a readable answer the warning has been shown and the button stays off.
    generating_ = false;
    if (generated) {
        draft_ = std::move(generated);
        showDraft();
        if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
            messenger->showSnackBar(AppLocalizations::of(this).invoiceGeneratedSuccess(),
                                    MessageType::success);
        }
    } else {
        generatedWithoutAnswer_ = true;
        updateGenerateButton();
    }
    if (!onGenerated_) {
        co_return;
    }
    std::exception_ptr reloadFailure;
    try {
        auto reloading = onGenerated_();
        co_await reloading;
    } catch (...) {
        reloadFailure = std::current_exception();
    }
    // The owner may drop this screen during its reload, so self is tested again before the
    // message.
    if (self && reloadFailure) {
        if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
            messenger->showSnackBar(backendFormError(reloadFailure), MessageType::error);
        }
    }
}

QCoro::Task<> InvoiceDraftScreen::printDraft() {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    // Without a draft or a user config there is nothing to build the document from, and the press
    // does nothing.
    if (!draft_ || !session || !session->userConfig()) {
        co_return;
    }
    QPointer<InvoiceDraftScreen> self(this);
    std::optional<PrintableDocument> document;
    try {
        // The invoice the screen holds when the button is pressed, draft or generated.
        auto building = invoiceDocument(*session->userConfig(), *draft_);
        document = co_await building;
    } catch (...) {
        if (self) {
            if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
                messenger->showSnackBar(backendFormError(std::current_exception()), MessageType::error);
            }
        }
    }
    // document stays empty when building failed, and the message above was then the end of it.
    if (self && document) {
        auto printing = printOrShare(this, std::move(*document));
        co_await printing;
    }
}
