#include "features/invoices/ui/invoice_detail_screen.h"

#include "app/layout.h"
#include "app_localizations.h"
#include "features/invoices/invoice_service.h"
#include "features/invoices/ui/screen_invoice_table.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "features/invoices/invoice_payment_summary.h"

namespace {

constexpr int kTableWidth = 700;

const UserConfig* configOf(const QWidget* widget) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(widget);
    return session && session->userConfig() ? &*session->userConfig() : nullptr;
}

}  // namespace

std::optional<qint64> InvoiceDetailScreen::contactNumberFromPhone(const QString& phone) {
    bool ok = false;
    const qint64 number = phone.toLongLong(&ok);
    if (!ok || phone.isEmpty() || !std::all_of(phone.begin(), phone.end(), [](QChar c) { return c.isDigit(); })) {
        return std::nullopt;
    }
    return number;
}

InvoiceDetailScreen::InvoiceDetailScreen(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), stack_(new QStackedWidget) {
    setObjectName(QStringLiteral("invoice_detail_screen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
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
    stack_->addWidget(new FullScreenProgress);
    if (options_.invoice) {
        showInvoice(*options_.invoice);
    } else {
        fetchInvoice();
    }
}

void InvoiceDetailScreen::fetchInvoice() {
    auto running = load();
}

QCoro::Task<> InvoiceDetailScreen::load() {
    QPointer<InvoiceDetailScreen> self(this);
    stack_->setCurrentIndex(0);
    try {
        auto task = InvoiceService::fetchGeneratedInvoice(options_.invoiceId);
        Invoice answer = co_await task;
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
    applyOverrides();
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

QWidget* InvoiceDetailScreen::buildContent() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto centred = [column](QWidget* widget) {
        widget->setMaximumWidth(kTableWidth);
        column->addWidget(widget, 0, Qt::AlignHCenter);
    };
    QLabel* title = plainLabel(invoice_->title);
    title->setObjectName(QStringLiteral("invoice_page_title"));
    column->addWidget(title, 0, Qt::AlignHCenter);
    auto* table = new ScreenInvoiceTable(*invoice_, this);
    table->setMinimumWidth(qMin(kTableWidth, 320));
    table->setFixedWidth(kTableWidth);
    centred(table);
    QWidget* note = invoiceHelpNote(AppLocalizations::of(this).invoiceHelpNote());
    note->setFixedWidth(kTableWidth);
    centred(note);
    centred(buildButtons());
    if (invoice_->settled) {
        centred(buildSettledUsing());
    }
    column->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    return scroll;
}

QWidget* InvoiceDetailScreen::buildButtons() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("invoice_buttons_post_generate"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (invoice_->deleted) {
        QLabel* voided = plainLabel(l10n.invoiceVoidLabel());
        voided->setObjectName(QStringLiteral("invoice_void_label"));
        voided->setStyleSheet(QStringLiteral("color: #F44336; font-weight: bold;"));
        layout->addWidget(voided);
        return row;
    }
    const UserConfig* config = configOf(this);
    const int role = config ? config->effectiveRole() : 0;
    if (role == 100 || role == 80) {
        auto* voidButton = new QPushButton(l10n.invoiceVoid());
        voidButton->setObjectName(QStringLiteral("invoice_void"));
        connect(voidButton, &QPushButton::clicked, this, [this] { auto running = voidInvoice(); });
        layout->addWidget(voidButton);
    }
    layout->addStretch();
    return row;
}

QWidget* InvoiceDetailScreen::buildSettledUsing() {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("invoice_settled_using"));
    auto* layout = new FlowLayout(row, 16, 16);
    layout->addWidget(plainLabel(AppLocalizations::of(this).invoiceSettledUsing()));
    const UserConfig* config = configOf(this);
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
        QLabel* box = plainLabel(QStringLiteral("%1  -  %2").arg(label, invoiceMoney(entry.amount).toText()));
        box->setContentsMargins(16, 8, 16, 8);
        box->setStyleSheet(QStringLiteral("background: rgba(103, 80, 164, 0.12); border-radius: 6px;"));
        layout->addWidget(box);
    }
    return row;
}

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
    voiding_ = false;
    SnackBarMessenger* messenger = SnackBarMessenger::of(this);
    if (failure) {
        if (messenger) {
            messenger->showSnackBar(appSnackBar(backendFormError(failure), MessageType::error));
        }
        co_return;
    }
    if (messenger) {
        messenger->showSnackBar(appSnackBar(l10n.invoiceVoidSuccess(), MessageType::success));
    }
    Invoice voided = *invoice_;
    voided.deleted = true;
    showInvoice(std::move(voided));
    if (options_.onChanged) {
        options_.onChanged();
    }
}
