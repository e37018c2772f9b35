/*
 * Shows the ledger of one company and runs the actions on it: write-offs, payments and the printed
 * statement. Each new ledger, whether from a load, a write-off or a payment, passes through
 * hold(), which stores it, reveals the action buttons and redraws the table. showLedger() draws
 * from ledger_ and writingOff_, so it has to run again after either changes. The coroutines check
 * a QPointer after waiting, because the page can be closed in the meantime. writingOff_ and
 * printing_ keep a second write-off or print from starting while one is under way.
 */
#include "features/credit/ui/company_ledger_screen.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/currency.h"
#include "core/http_client.h"
#include "core/utilities.h"
#include "features/credit/company_statement.h"
#include "features/credit/credit_service.h"
#include "features/credit/ui/credit_page_body.h"
#include "features/credit/ui/record_payment_dialog.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/print_or_share.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

void showError(QWidget* where, const QString& text) {
    // Without a messenger for this widget there is nowhere to show the text, and the call does
    // nothing.
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(where)) {
        messenger->showSnackBar(text, MessageType::error);
    }
}

}  // namespace

CompanyLedgerScreen::CompanyLedgerScreen(CreditCompany company, QWidget* parent)
    : QWidget(parent), company_(std::move(company)), table_(new DvDataTable) {
    setObjectName(QStringLiteral("credit_ledger_screen"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    table_->setObjectName(QStringLiteral("credit_ledger_table"));
    // The table and its summary end above the floating payment button, which would otherwise lie over the
    // balance in a narrow window.
    table_->setFloatingButtonRoom(DvDataTable::floatingButtonRoom);
    body_ = new CreditPageBody(table_, DocsPage::creditAccounts,
                               [this](bool showLoading) { reload(showLoading); });

    statement_ = new QPushButton(appIcon(AppIcon::descriptionOutlined, themeColor(ColorRole::primary), 18),
                                 l10n.creditStatement());
    statement_->setObjectName(QStringLiteral("credit_open_statement"));
    styleTextButton(statement_);
    // This button and the payment button stay hidden until hold() has a ledger, because both
    // actions return at once without one.
    statement_->hide();
    connect(statement_, &QPushButton::clicked, this, [this] { auto running = printStatement(); });

    payment_ = new QPushButton(appIcon(AppIcon::payments, themeColor(ColorRole::onPrimaryContainer), 20),
                               l10n.creditRecordPayment());
    payment_->setObjectName(QStringLiteral("credit_record_payment"));
    payment_->setMinimumHeight(48);
    payment_->setStyleSheet(
        QStringLiteral(
            "QPushButton { background: %1; color: %2; border: none; border-radius: 16px; padding: 0 20px;"
            " font-weight: 600; } QPushButton:focus { border: 2px solid %3; }")
            .arg(themeColorName(ColorRole::primaryContainer), themeColorName(ColorRole::onPrimaryContainer),
                 themeColorName(ColorRole::primary)));
    payment_->hide();
    connect(payment_, &QPushButton::clicked, this, [this] { auto running = recordPayment(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString title = company_.party.name;
    layout->addWidget(new AppScaffold({.title = title,
                                       .actions = {body_->refreshButton(), statement_},
                                       .body = body_,
                                       .floating = payment_}));
    // The first load comes last, as its answer touches the table, the body and both buttons.
    reload(true);
    setWriteReload(this, [this] { return load(true); });
}

QCoro::Task<bool> CompanyLedgerScreen::push(QWidget* from, CreditCompany company) {
    Navigator* navigator = Navigator::of(from);
    if (!navigator) {
        co_return false;
    }
    // Pushed before the co_await: GCC 12 destroys the captures of a lambda temporary in a co_await operand
    // twice.
    const Completer<QVariant> closed =
        navigator->push([company] { return new CompanyLedgerScreen(company); });
    co_await closed;
    // True only means that the page was shown and closed again, not that anything on the account
    // changed.
    co_return true;
}

void CompanyLedgerScreen::reload(bool showLoading) {
    auto running = load(showLoading);
}

QCoro::Task<> CompanyLedgerScreen::load(bool showLoading) {
    QPointer<CompanyLedgerScreen> self(this);
    // Only the id is captured, by value, so the request does not depend on the screen still being
    // there.
    const auto fetch = [id = company_.id()] { return CreditService::ledger(id); };
    std::optional<CompanyLedger> answer = co_await body_->load<CompanyLedger>(showLoading, fetch);
    // Without an answer the ledger held so far is kept, and the buttons stay as they were.
    if (!self || !answer) {
        co_return;
    }
    hold(std::move(*answer));
}

void CompanyLedgerScreen::hold(CompanyLedger ledger) {
    // Stored before the drawing, since showLedger() reads ledger_ and returns early when it is
    // empty. Switching the body to the content comes last, so the table is already filled when it
    // appears.
    ledger_ = std::move(ledger);
    statement_->show();
    payment_->show();
    showLedger();
    body_->showContent();
}

void CompanyLedgerScreen::showLedger() {
    if (!ledger_) {
        return;
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const QString country = creditMoneyCountry(this);
    auto money = [country](Money amount) -> QString { return formatCurrency(country, true, 2, amount); };
    // Read once for the whole table, so that the ages of all rows are measured from the same
    // moment.
    const QDateTime now = Clock::instance().now();

    DvTableInputs<LedgerEntry> inputs;
    inputs.rows = ledger_->entries;
    // The date and amount columns sort by the raw values rather than the displayed text, which
    // would put "10.00" before "9.00".
    inputs.columns = {
        {.label = l10n.creditLedgerColDetails(),
         .value =
             [](const LedgerEntry& e) {
                 // Lines without an invoice number are named by the label of their entry type, so
                 // the main column still says what they are.
                 return e.invoiceDocNo.isEmpty() ? e.entryTypeLabel : e.invoiceDocNo;
             },
         .flex = 3,
         .priority = DvColumnPriority::primary},
        {.label = l10n.creditLedgerColDate(),
         .value = [](const LedgerEntry& e) { return longDateFmt.format(e.docDate.toLocalTime().date()); },
         .flex = 2,
         .sortKey = [](const LedgerEntry& e) -> QVariant { return e.docDate; },
         .priority = DvColumnPriority::secondary},
        {.label = l10n.creditAge(),
         .value = [now](const LedgerEntry& e) -> QString {
             // Only open charges have an age; the cell is blank for the others.
             return e.isOpenCharge() ? AppLocalizations::current().creditDaysOld(e.ageInDays(now))
                                     : QString();
         },
         .flex = 2,
         .priority = DvColumnPriority::wideOnly},
        {.label = l10n.creditReference(),
         .value = [](const LedgerEntry& e) { return e.reference; },
         .flex = 2,
         .priority = DvColumnPriority::wideOnly},
        {.label = l10n.creditOutstanding(),
         .value =
             [money](const LedgerEntry& e) {
                 // Zero or negative open amounts are left blank, so the column shows only what is
                 // still to be paid.
                 return e.openAmount.isPositive() ? money(e.openAmount) : QString();
             },
         .flex = 2,
         .numeric = true,
         .priority = DvColumnPriority::wideOnly},
        {.label = l10n.creditLedgerColAmount(),
         .value = [money](const LedgerEntry& e) { return money(e.amount); },
         .flex = 2,
         .numeric = true,
         .sortKey = [](const LedgerEntry& e) -> QVariant { return e.amount.millionths(); },
         .priority = DvColumnPriority::amount},
    };
    inputs.rowKey = [](const LedgerEntry& e) { return QStringLiteral("ledger_entry_%1").arg(e.id); };
    const QString writeOffTip = l10n.creditWriteOffTitle();
    // The flag is copied into the row builder below, so a change of writingOff_ reaches the
    // buttons only through another showLedger().
    const bool busy = writingOff_;
    inputs.trailing = [this, writeOffTip, busy](const LedgerEntry& e, bool) {
        // No write-off button for lines that are not charges or are already closed.
        if (!e.isCharge() || e.isClosed()) {
            return QList<DvTrailing>();
        }
        DvTrailing button{
            .icon = appIcon(AppIcon::moneyOff,
                            themeColor(busy ? ColorRole::outlineVariant : ColorRole::onSurfaceVariant), 20),
            .toolTip = writeOffTip};
        // While a write-off runs the buttons stay in place but take no taps.
        if (!busy) {
            // The entry is copied, as the handler is called long after the reference to the row
            // has ended.
            button.onTap = [this, e] { auto running = writeOff(e); };
        }
        return QList<DvTrailing>{button};
    };
    // The sign is carried by the label and the amount is shown without it: a balance of -25 reads
    // as 25 in credit, while 0 reads as a balance due of 0.
    const bool inCredit = ledger_->balance.isNegative();
    inputs.summary = {
        {l10n.creditOpenBills(), money(ledger_->openTotal), false},
        {inCredit ? l10n.creditInCredit() : l10n.creditBalanceDue(), money(ledger_->balance.abs()), true}};
    inputs.summaryAlignment = DvSummaryAlignment::center;
    inputs.emptyNotice = creditEmptyNotice(MessageType::info, l10n.creditNoActivityTitle(),
                                           l10n.creditNoActivityBody(), QStringLiteral("credit_no_activity"));
    table_->setInputs(std::move(inputs));
}

QCoro::Task<> CompanyLedgerScreen::writeOff(LedgerEntry charge) {
    // Checked here as well as in the row buttons, since writeOff() can be called directly.
    if (writingOff_ || !charge.isOpenCharge()) {
        co_return;
    }
    QPointer<CompanyLedgerScreen> self(this);
    const std::optional<QString> typed = co_await askWriteOffReason(this, charge.openAmount);
    // A reason of blanks only, such as "   ", counts as cancelled. writingOff_ is tested a second
    // time because another write-off may have started while this prompt was open.
    if (!self || !typed || typed->trimmed().isEmpty() || writingOff_) {
        co_return;
    }
    // Set before the redraw, which copies the flag and so takes the taps off the buttons for the
    // length of the request.
    writingOff_ = true;
    showLedger();
    std::optional<CompanyLedger> answer;
    // The error is kept for after the catch block, because C++ allows no co_await inside a handler
    // and the recovery below has to wait for a load.
    std::exception_ptr failure;
    try {
        answer = co_await CreditService::writeOff(charge.id, typed->trimmed());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        showError(this, backendWriteError(failure));
        // A write-off whose answer was lost may have been made: no second one until the ledger shows which.
        if (isUnknownWriteOutcome(failure)) {
            // writingOff_ is still set during this load, so the ledger it brings is drawn with
            // inactive buttons. That is why showLedger() runs once more after the flag is cleared.
            co_await load(true);
            if (!self) {
                co_return;
            }
        }
        writingOff_ = false;
        showLedger();
        co_return;
    }
    // Cleared before hold(), which redraws the table; in the other order the buttons would be
    // drawn inactive and stay so until the next redraw.
    writingOff_ = false;
    // The answer is the whole ledger after the write-off, so no further load is needed. It is set
    // whenever no failure was caught.
    hold(std::move(*answer));
}

QCoro::Task<> CompanyLedgerScreen::recordPayment() {
    if (!ledger_) {
        co_return;
    }
    QPointer<CompanyLedgerScreen> self(this);
    // The dialog gets the company and the open total from the ledger last received, not the
    // company_ this page was opened with.
    const std::optional<RecordedPayment> saved =
        co_await RecordPaymentDialog::ask(this, ledger_->company, ledger_->openTotal);
    if (!self || !saved) {
        co_return;
    }
    // When the saved payment brings the new ledger it is shown directly; otherwise the ledger is
    // fetched again with the old one left in view.
    if (saved->ledger) {
        hold(*saved->ledger);
    } else {
        reload(false);
    }
}

QCoro::Task<> CompanyLedgerScreen::printStatement() {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    if (!ledger_ || printing_ || !session || !session->userConfig()) {
        co_return;
    }
    // Set before the first wait, so a second click during the preparation or the printing is
    // turned away by the check above.
    printing_ = true;
    QPointer<CompanyLedgerScreen> self(this);
    std::optional<PrintableDocument> document;
    try {
        document = co_await companyStatementDocument(*session->userConfig(), *ledger_);
    } catch (...) {
        // After a failure document stays empty, so printing is skipped and the flag is still
        // cleared below.
        if (self) {
            showError(this, backendFormError(std::current_exception()));
        }
    }
    if (self && document) {
        co_await printOrShare(this, std::move(*document));
    }
    if (self) {
        printing_ = false;
    }
}

// Builds the prompt, waits until it is closed and gives back the text as typed. The text may be
// empty or blank; writeOff() trims it and decides.
QCoro::Task<std::optional<QString>> askWriteOffReason(QWidget* context, Money openAmount) {
    const AppLocalizations& l10n = AppLocalizations::of(context);
    auto* dialog = new QDialog(context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("credit_write_off_dialog"));
    dialog->setWindowTitle(l10n.creditWriteOffTitle());
    useDialogSurface(dialog);
    dialog->setMinimumWidth(380);
    dialog->setMaximumWidth(560);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    auto* title = new QLabel(l10n.creditWriteOffTitle());
    title->setFont(themeFont(TextRole::titleLarge));
    column->addWidget(title);
    auto* body =
        new QLabel(l10n.creditWriteOffBody(formatCurrency(creditMoneyCountry(context), true, 2, openAmount)));
    // The label would otherwise guess the format, and text that looks like markup would be
    // rendered instead of shown.
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    column->addWidget(body);
    auto* reasonLabel = new QLabel(l10n.creditWriteOffReason());
    column->addWidget(reasonLabel);
    auto* reason = new QLineEdit;
    reason->setObjectName(QStringLiteral("credit_write_off_reason"));
    reasonLabel->setBuddy(reason);
    column->addWidget(reason);

    auto* cancel = new QPushButton(l10n.commonCancel());
    styleTextButton(cancel);
    // An auto-default button takes over Enter while it has the focus; without that, the confirm
    // button remains the default.
    cancel->setAutoDefault(false);
    auto* confirm = new QPushButton(l10n.creditWriteOffButton());
    confirm->setObjectName(QStringLiteral("credit_write_off_confirm"));
    styleFilledButton(confirm);
    confirm->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    // The text is copied out when the dialog is accepted, so the result does not depend on the
    // line edit still existing after run() returns.
    auto typed = std::make_shared<QString>();
    QObject::connect(dialog, &QDialog::accepted, dialog, [reason, typed] { *typed = reason->text(); });
    reason->setFocus();

    const int result = co_await DialogProvider::instance().run(dialog);
    if (result != QDialog::Accepted) {
        co_return std::nullopt;
    }
    co_return *typed;
}
