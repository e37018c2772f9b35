/*
 * Shows the signed-in cashier's current shift, or an invitation to open one, and runs the actions
 * on it: open, relabel and close. fetch() stores the backend's answer and render() rebuilds the
 * body from the stored state, so the actions change nothing on screen themselves but fetch again
 * afterwards. They share one flag that keeps a second dialog from opening over the first. After a
 * reload that follows a change they also refresh the session, and a labelled shift that was closed
 * leads on to its report.
 */
#include "features/cashier_shift/ui/cashier_shift_screen.h"

#include "app_localizations.h"
#include "core/http_client.h"
#include "core/utilities.h"
#include "features/cashier_shift/cashier_shift_service.h"
#include "features/cashier_shift/ui/cashier_shift_close_sheet.h"
#include "features/cashier_shift/ui/open_shift_dialog.h"
#include "features/cashier_shift/ui/shift_page_parts.h"
#include "features/cashier_shift/ui/shift_report_screen.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/basic_container.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/max_width_layout.h"
#include "shared/ui/vertical_scroll_area.h"
#include "shared/ui/write_reload.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The name goes to the card's content: the card's own name carries its style.
QWidget* card(QLayout* content, int padding = 24, const QString& name = {}) {
    auto* inner = new QWidget;
    inner->setObjectName(name);
    inner->setLayout(content);
    content->setContentsMargins(0, 0, 0, 0);
    return new BasicContainer(inner, std::nullopt, padding, 12);
}

// Returns the label it was given, so a call can be nested where the label is added to a layout.
QLabel* centred(QLabel* label) {
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The labels to move the bag to; the current one shown chosen. Gives the picked label, or none.
QCoro::Task<std::optional<QString>> pickShiftLabel(QWidget* context, QList<QString> labels,
                                                   QString currentLabel) {
    auto* dialog = new QDialog(context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("shift_relabel_dialog"));
    dialog->setWindowTitle(AppLocalizations::current().shiftRelabelTitle());
    useDialogSurface(dialog);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(8);
    column->addWidget(shiftText(AppLocalizations::current().shiftRelabelTitle(), TextRole::titleMedium));
    // Shared with the click handlers, so the choice can still be read once the dialog has gone.
    auto picked = std::make_shared<std::optional<QString>>();
    for (const QString& label : labels) {
        auto* option = new QRadioButton(label);
        option->setObjectName(QStringLiteral("shift_relabel_option_") + label);
        option->setChecked(label == currentLabel);
        // The first click ends the dialog, so the buttons do not have to uncheck one another.
        option->setAutoExclusive(false);
        // Bound to clicked and not toggled, so the setChecked() above, which marks the current
        // label, does not count as a choice. Clicking the current label still returns it, and
        // relabel() treats that as no change.
        QObject::connect(option, &QRadioButton::clicked, dialog, [dialog, picked, label] {
            *picked = label;
            dialog->accept();
        });
        column->addWidget(option);
    }
    co_await DialogProvider::instance().run(dialog);
    co_return *picked;
}

}  // namespace

// Builds the frame, listens to the session and starts the first load. The load is visible; the
// refresh action and the write reload are silent and keep the present figures on screen.
CashierShiftScreen::CashierShiftScreen(QWidget* parent)
    : QWidget(parent), frame_(new ShiftPageFrame(AppLocalizations::current().shiftTitle(), this)) {
    setObjectName(QStringLiteral("cashier_shift_screen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    frame_->setRefresh([this] { fetch(true); });
    // A session change just redraws from what is already held, which is enough for the sign-in
    // notice and the money text. Without a session above this widget there is nothing to listen
    // to.
    if (UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this)) {
        connect(session, &UserConfigInheritedWidget::changed, this, [this] { render(); });
    }
    render();
    fetch(false);
    setWriteReload(this, [this] { return fetch(true); });
}

// Loads the current shift into current_, or sets error_, and renders. A silent load shows no
// loading page and leaves the old figures up until the answer is in.
QCoro::Task<> CashierShiftScreen::fetch(bool silent) {
    // Each request takes the next number. If request 1 is still waiting when request 2 starts,
    // generation_ is 2 when the first answer comes, and that answer is dropped.
    const int generation = ++generation_;
    if (!silent) {
        loading_ = true;
    }
    error_.reset();
    if (!silent) {
        render();
    }
    // The screen can be destroyed during the wait, so this has to be tested before generation_ or
    // another member is read.
    QPointer<CashierShiftScreen> self(this);
    std::exception_ptr failure;
    CurrentShift answer;
    try {
        answer = co_await CashierShiftService::current();
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the answer to the latest request is kept.
    if (!self || generation != generation_) {
        co_return;
    }
    if (failure) {
        // On failure current_ keeps its earlier value, but render() looks at the error first, so
        // old figures are not shown as if they were new.
        error_ = backendFormError(failure);
    } else if (answer.shift && !answer.totals) {
        // An open shift cannot be shown without the totals its figures come from.
        error_ = genericErrorText();
    } else {
        current_ = std::move(answer);
    }
    // Cleared by silent loads as well: one that overtakes a visible load is the one whose answer
    // counts, and it must take the loading page down.
    loading_ = false;
    render();
}

// Picks the body in order: sign-in notice, loading, error, then content. It is called on session
// changes too, so it must work at whatever point a load has reached.
void CashierShiftScreen::render() {
    if (shiftPagesNeedStaffSignin(this)) {
        // Refreshing is switched off while the notice is shown, as a reload would not change it.
        frame_->setRefresh({});
        frame_->setBody(
            frame_->noticeBody(MessageType::info, AppLocalizations::current().shiftNeedsStaffSignin()));
        return;
    }
    // Put back on each pass, because an earlier render may have removed it for the sign-in notice.
    frame_->setRefresh([this] { fetch(true); });
    if (loading_) {
        frame_->setBody(frame_->loadingBody());
    } else if (error_) {
        frame_->setBody(frame_->errorBody(*error_, [this] { fetch(false); }));
    } else {
        frame_->setBody(content());
    }
}

QWidget* CashierShiftScreen::content() {
    QWidget* inner = nullptr;
    // An answer without a shift and no answer at all both lead to the page for opening one;
    // noShift() copes with the missing answer.
    if (!current_ || !current_->shift) {
        inner = noShift();
    } else {
        // Reading the totals unchecked relies on fetch(), which turns a shift without totals into
        // an error and does not store it. Relabelling is offered when the backend sent labels to
        // choose from.
        inner = openDrawer(*current_->shift, *current_->totals, !current_->shifts.isEmpty());
    }
    auto* padded = new QWidget;
    auto* column = new QVBoxLayout(padded);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(withMaxWidth(inner, 700));
    column->addStretch();
    QScrollArea* scroll = verticalScrollArea(padded);
    scroll->setObjectName(QStringLiteral("shift_drawer_scroll"));
    return scroll;
}

// Shown when no shift is open. The text depends on whether the backend requires one.
QWidget* CashierShiftScreen::noShift() {
    // With no answer stored, the suggested float is zero and a shift counts as optional.
    const Money suggested = current_ ? current_->suggestedOpeningFloat : Money();
    const bool required = current_ && current_->requireOpenShift;
    auto* column = new QVBoxLayout;
    column->setSpacing(16);
    auto* icon = new QLabel;
    icon->setPixmap(appIconPixmap(AppIcon::payments, themeColor(ColorRole::onSurfaceVariant), 48));
    column->addWidget(icon, 0, Qt::AlignCenter);
    column->addWidget(centred(shiftText(AppLocalizations::current().shiftNoneOpen(), TextRole::titleLarge)));
    column->addWidget(centred(shiftText(required ? AppLocalizations::current().shiftNoneOpenRequired()
                                                 : AppLocalizations::current().shiftNoneOpenOptional(),
                                        TextRole::bodyMedium, true)));
    // The amount left behind is mentioned just when it is above zero.
    if (suggested > Money()) {
        QLabel* left = centred(
            shiftText(AppLocalizations::current().shiftLastLeftBehind(shiftMoneyText(this, suggested)),
                      TextRole::bodyMedium));
        left->setObjectName(QStringLiteral("shift_last_left_behind"));
        column->addWidget(left);
    }
    auto* open = new QPushButton(shiftIcon(ShiftIcon::lockOpen, themeColor(ColorRole::onPrimary), 18),
                                 AppLocalizations::current().shiftOpenAction());
    open->setObjectName(QStringLiteral("shift_open_button"));
    styleFilledButton(open);
    connect(open, &QPushButton::clicked, this, [this] { this->openShift(); });
    column->addWidget(open, 0, Qt::AlignCenter);
    return card(column, 24, QStringLiteral("shift_no_shift"));
}

// Lays out the open shift in cards: the name and expected cash, the cash movements that lead to
// it, then what was received outside the drawer. The close button comes last.
QWidget* CashierShiftScreen::openDrawer(const CashierShift& shift, const ShiftTotals& totals,
                                        bool canRelabel) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("shift_open_drawer"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* header = new QVBoxLayout;
    header->setSpacing(8);
    const QString staff = shift.staffName.value_or(QString());
    // Shown as the staff name alone, or as name · label when there is a label. A missing staff
    // name becomes empty text.
    QLabel* name = centred(shiftText(
        shift.label.isEmpty() ? staff : staff + QStringLiteral(" · ") + shift.label, TextRole::titleLarge));
    name->setObjectName(QStringLiteral("shift_bag_name"));
    header->addWidget(name);
    // The same condition that relabel() checks, so the button is not shown where it would do
    // nothing.
    if (canRelabel) {
        auto* relabel = new QPushButton(appIcon(AppIcon::swapHoriz, themeColor(ColorRole::primary), 16),
                                        AppLocalizations::current().shiftRelabelAction());
        relabel->setObjectName(QStringLiteral("shift_relabel_button"));
        styleTextButton(relabel);
        connect(relabel, &QPushButton::clicked, this, [this] { this->relabel(); });
        header->addWidget(relabel, 0, Qt::AlignCenter);
    }
    // The opening time is converted to local time for display.
    header->addWidget(centred(shiftText(
        AppLocalizations::current().shiftOpenSince(dateTimeFmt.format(shift.openedAt.toLocalTime())),
        TextRole::bodySmall, true)));
    header->addSpacing(8);
    header->addWidget(
        centred(shiftText(AppLocalizations::current().shiftExpectedInDrawer(), TextRole::bodyMedium, true)));
    QLabel* expected =
        centred(shiftText(shiftMoneyText(this, totals.expectedCash), TextRole::headlineMedium));
    QFont bold = expected->font();
    bold.setBold(true);
    expected->setFont(bold);
    expected->setObjectName(QStringLiteral("shift_expected_cash"));
    header->addWidget(expected);
    column->addWidget(card(header));

    // The figures as the backend gives them: the expected cash is never added up here.
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    lines->addWidget(shiftLine(AppLocalizations::current().shiftOpeningFloat(),
                               shiftMoneyText(this, totals.openingFloat), false));
    lines->addWidget(shiftLine(AppLocalizations::current().shiftCashTakenIn(),
                               QStringLiteral("+ ") + shiftMoneyText(this, totals.cashIn), false));
    lines->addWidget(shiftLine(AppLocalizations::current().shiftCashPaidOut(),
                               shiftPaidOutText(this, totals.cashOut), false));
    // Money held for guests can go either way. 50 held is shown as "+ " and the amount, while -50
    // is turned into 50 and written in the paid-out form, so the sign is not shown twice.
    if (totals.hasCustodial()) {
        const Money held = totals.custodialHeld;
        QWidget* deposits = shiftLine(AppLocalizations::current().shiftDepositsHeld(),
                                      held.isNegative() ? shiftPaidOutText(this, held.abs())
                                                        : QStringLiteral("+ ") + shiftMoneyText(this, held),
                                      false);
        deposits->setObjectName(QStringLiteral("shift_deposits_held"));
        lines->addWidget(deposits);
    }
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::outlineVariant)));
    lines->addWidget(divider);
    // The same figure as in the header, repeated as the total under the lines above it.
    lines->addWidget(shiftLine(AppLocalizations::current().shiftExpectedInDrawer(),
                               shiftMoneyText(this, totals.expectedCash), true));
    column->addWidget(card(lines, 16));

    // Money that is not in the drawer gets its own card, apart from the cash lines, so it is not
    // taken for part of the expected count. Without such money the card is left out.
    const QList<ShiftModeTotal> elsewhere = totals.nonCashReceived();
    if (!elsewhere.isEmpty()) {
        auto* other = new QVBoxLayout;
        other->setSpacing(4);
        other->addWidget(
            shiftText(AppLocalizations::current().shiftNotInDrawer(), TextRole::titleSmall, true));
        other->addWidget(
            shiftText(AppLocalizations::current().shiftNotInDrawerHelp(), TextRole::bodySmall, true));
        other->addSpacing(4);
        for (const ShiftModeTotal& mode : elsewhere) {
            other->addWidget(shiftLine(mode.label, shiftMoneyText(this, mode.received), false));
        }
        column->addWidget(card(other, 16, QStringLiteral("shift_not_in_drawer")));
    }

    auto* close = new QPushButton(appIcon(AppIcon::lock, themeColor(ColorRole::onPrimary), 18),
                                  AppLocalizations::current().shiftCloseAction());
    close->setObjectName(QStringLiteral("shift_close_button"));
    styleFilledButton(close);
    connect(close, &QPushButton::clicked, this, [this] { this->closeShift(); });
    column->addWidget(close);
    return page;
}

// Runs the opening prompt, then reloads the shift and refreshes the session, in that order.
QCoro::Task<> CashierShiftScreen::openShift() {
    // A second click while a dialog is up does nothing. The flag is shared with relabel() and
    // closeShift(), so it covers those dialogs as well.
    if (dialogShown_) {
        co_return;
    }
    dialogShown_ = true;
    QPointer<CashierShiftScreen> self(this);
    co_await promptOpenShiftOnce(this);
    // Reloaded however the prompt ended: an open that the backend took after its dialog was closed still
    // shows.
    if (!self) {
        co_return;
    }
    // Released before the reload, so the buttons work again without waiting for the backend.
    dialogShown_ = false;
    co_await fetch(true);
    if (self) {
        co_await refreshShiftBanner();
    }
}

// Moves the open shift to another label: pick, send, reload, then confirm. Cancelling or picking
// the present label ends it before anything is sent.
QCoro::Task<> CashierShiftScreen::relabel() {
    if (!current_ || !current_->shift || current_->shifts.isEmpty()) {
        co_return;
    }
    if (dialogShown_) {
        co_return;
    }
    // Copied before the wait, because a reload during the dialog can replace current_. The choice
    // is then compared with the label the user was shown.
    const QString currentLabel = current_->shift->label;
    dialogShown_ = true;
    QPointer<CashierShiftScreen> self(this);
    const std::optional<QString> picked = co_await pickShiftLabel(this, current_->shifts, currentLabel);
    if (!self) {
        co_return;
    }
    dialogShown_ = false;
    if (!picked || *picked == currentLabel) {
        co_return;
    }
    // The exception is kept for later, since C++ does not allow co_await inside a catch block and
    // one path below has to wait for a reload.
    std::exception_ptr failure;
    CashierShift moved;
    try {
        moved = co_await CashierShiftService::relabel(*picked);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        showShiftSnack(this, backendWriteError(failure), MessageType::error);
        // A move whose answer was lost may have been made: the shift, loaded anew, shows its label.
        if (isUnknownWriteOutcome(failure)) {
            co_await fetch(true);
        }
        co_return;
    }
    co_await fetch(true);
    if (!self) {
        co_return;
    }
    // The success message waits until the page and the session are up to date, and needs the
    // screen to be still there.
    co_await refreshShiftBanner();
    if (self) {
        showShiftSnack(this, AppLocalizations::current().shiftRelabelled(moved.label), MessageType::success);
    }
}

// Closes the user's own shift, as no force-close id is passed. Whatever the dialog returns, the
// page is reloaded and the session refreshed; the message and the report follow just for a close
// that was confirmed.
QCoro::Task<> CashierShiftScreen::closeShift() {
    if (dialogShown_ || !current_ || !current_->shift || !current_->totals) {
        co_return;
    }
    dialogShown_ = true;
    QPointer<CashierShiftScreen> self(this);
    // The dialog receives copies of the shift and totals, so a reload that replaces current_ while
    // it is open does not disturb it.
    const std::optional<CashierShift> closed =
        co_await showShiftCloseSheet(this, *current_->shift, *current_->totals);
    if (!self) {
        co_return;
    }
    dialogShown_ = false;
    co_await fetch(true);
    if (!self) {
        co_return;
    }
    co_await refreshShiftBanner();
    // None here means the dialog ended without a confirmed close, so no result is announced.
    if (!self || !closed) {
        co_return;
    }
    // A shift closed out of balance is confirmed with a warning that names the difference. The
    // variance is read on the strength of didNotBalance().
    if (closed->didNotBalance()) {
        showShiftSnack(
            this,
            AppLocalizations::current().shiftClosedWithVariance(shiftMoneyText(this, *closed->variance)),
            MessageType::warning);
    } else {
        showShiftSnack(this, AppLocalizations::current().shiftClosedBalanced(), MessageType::success);
    }
    // The report page is given the label and opening time to work with, so a shift without a label
    // ends here.
    if (closed->label.isEmpty()) {
        co_return;
    }
    if (Navigator* navigator = Navigator::of(this)) {
        // Label and time are copied into locals so that the page builder below holds its own
        // values.
        const QString label = closed->label;
        const QDateTime openedAt = closed->openedAt.toLocalTime();
        // Held in a local: a temporary inside the co_await expression is not safe with our compiler.
        const Completer<QVariant> reportClosed =
            navigator->push([label, openedAt] { return new ShiftReportScreen(label, openedAt); });
        // Waits for the pushed report page to finish. Nothing runs after it, so no check of the
        // screen is needed here.
        co_await reportClosed;
    }
}

// Asks the session for the user info again. With no session above this widget it does nothing.
// Callers check afterwards that the screen still exists, since this is another wait.
QCoro::Task<> CashierShiftScreen::refreshShiftBanner() {
    if (UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this)) {
        co_await session->getUserInfo();
    }
}
