/*
 * Shows room prices for a window of nights and sends changed prices to the backend. Moving the
 * window sets start_ and calls fetch(), which replaces calendar_ when its answer arrives. Clicking
 * a cell opens a dialog whose outcome is kept in edits_ until save() passes the whole set to
 * send(); a change for a range of dates goes to send() directly. The members hold the state and
 * refresh() copies it into the widgets, so code that changes a member must reach refresh()
 * afterwards. Loads, writes and dialogs are coroutines, which check that the page still exists
 * after waiting before they touch it again.
 */
#include "features/pricing/ui/price_calendar_page.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/http_client.h"
#include "features/pricing/ui/price_calendar_grid.h"
#include "features/pricing/ui/set_for_dates_dialog.h"
#include "shared/backend_error.h"
#include "shared/services/room_services.h"
#include "shared/ui/app_bar_layout.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/date_picker_dialog.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Must differ from QDialog::Rejected (0) and QDialog::Accepted (1), because all three come back
// through the same result code of the edit dialog.
constexpr int kResetToRule = 2;
// fromRgba() reads the number as alpha, red, green, blue, so the leading FD is the opacity: 253 of
// 255, not quite solid.
const QColor kCalendarPendingDot = QColor::fromRgba(0xFDF5AA01);

QFrame* calendarDivider() {
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(themeColorName(ColorRole::outlineVariant)));
    return line;
}

// Formats in US English whatever language the application runs in; the pattern "MMM d" gives "Mar
// 1".
QString calendarEnglishDate(QDate date, const QString& pattern) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, pattern);
}

// The dialog of one night: a price to confirm, "Reset to rule" when there is something to reset, or Cancel.
QDialog* priceEditDialog(const QString& title, Money shown, Money rulePrice, bool canReset, QWidget* parent,
                         std::shared_ptr<std::optional<Money>> confirmed) {
    // The result code tells only which button closed the dialog. The price itself travels through
    // the shared confirmed, which stays empty on Cancel and on a reset, and which the caller can
    // still read when the dialog is gone.
    const AppLocalizations& l10n = AppLocalizations::current();
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("price_calendar_edit_dialog"));
    useDialogSurface(dialog);
    dialog->setWindowTitle(title);
    auto* column = new QVBoxLayout(dialog);
    QLabel* heading = plainLabel(title);
    heading->setFont(themeFont(TextRole::titleMedium));
    column->addWidget(heading);
    column->addWidget(new QLabel(l10n.commonPrice()));
    auto* edit = new QLineEdit(price_calendar::editText(shown));
    edit->setObjectName(QStringLiteral("price_calendar_edit_price"));
    column->addWidget(edit);
    QLabel* rule = plainLabel(l10n.settingsPriceCalendarRulePrice(price_calendar::priceText(rulePrice)));
    rule->setFont(themeFont(TextRole::bodySmall));
    column->addWidget(rule);
    auto* buttons = new QDialogButtonBox;
    if (canReset) {
        QPushButton* reset =
            buttons->addButton(l10n.settingsPriceCalendarResetToRule(), QDialogButtonBox::ResetRole);
        reset->setObjectName(QStringLiteral("price_calendar_edit_reset"));
        QObject::connect(reset, &QPushButton::clicked, dialog, [dialog] { dialog->done(kResetToRule); });
    }
    QPushButton* cancel = buttons->addButton(l10n.commonCancel(), QDialogButtonBox::RejectRole);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QPushButton* confirm = buttons->addButton(l10n.commonConfirm(), QDialogButtonBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("price_calendar_edit_confirm"));
    confirm->setDefault(true);
    // Text that readPrice() can't turn into a price leaves the dialog open with the input
    // untouched. The price is stored before accept(), so that an Accepted result comes with a
    // filled value.
    const auto tryConfirm = [dialog, edit, confirmed] {
        if (const std::optional<Money> price = price_calendar::readPrice(edit->text())) {
            *confirmed = price;
            dialog->accept();
        }
    };
    QObject::connect(confirm, &QPushButton::clicked, dialog, tryConfirm);
    QObject::connect(edit, &QLineEdit::returnPressed, dialog, tryConfirm);
    column->addWidget(buttons);
    // With the whole price selected, the first key typed replaces it instead of adding to it.
    edit->selectAll();
    edit->setFocus();
    return dialog;
}

}  // namespace

// Builds the widgets from top to bottom, then starts the first load. start_ begins at today, so
// the page opens on the earliest window that jumpTo() would allow.
PriceCalendarPage::PriceCalendarPage(QWidget* parent) : QWidget(parent), start_(today()) {
    setObjectName(QStringLiteral("price_calendar_page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* toolbar = new QWidget;
    buildToolbar(toolbar);
    column->addWidget(toolbar);
    column->addWidget(calendarDivider());

    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("price_calendar_progress"));
    // Equal minimum and maximum make QProgressBar show a busy animation without a percentage,
    // since the length of a load isn't known.
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(2);
    // The strip keeps its two pixels of height while progress_ is hidden inside it, so the content
    // below doesn't jump when a reload starts or ends.
    auto* strip = new QWidget;
    strip->setFixedHeight(2);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addWidget(progress_);
    column->addWidget(strip);

    errorLabel_ = plainLabel(QString());
    errorLabel_->setObjectName(QStringLiteral("price_calendar_error"));
    errorLabel_->setWordWrap(true);
    errorBox_ = new QWidget;
    auto* errorLayout = new QVBoxLayout(errorBox_);
    errorLayout->setContentsMargins(12, 8, 12, 8);
    errorLayout->addWidget(new MessageBubble({.type = MessageType::error, .child = errorLabel_}));
    column->addWidget(errorBox_);

    // The order of these pages is a contract with refresh(), which picks them by index: 0 is the
    // spinner, 1 a blank page, 2 the grid.
    body_ = new QStackedWidget;
    body_->addWidget(new FullScreenProgress);
    body_->addWidget(new QWidget);
    grid_ = new PriceCalendarGrid;
    body_->addWidget(grid_);
    column->addWidget(body_, 1);
    column->addWidget(calendarDivider());
    // The coroutine starts running inside the call, and QCoro keeps it going after the local task
    // object goes out of scope. The other handlers that start a task without awaiting it rely on
    // the same behaviour.
    connect(grid_, &PriceCalendarGrid::cellClicked, this,
            [this](int roomType, int row, int night) { auto editing = editCell(roomType, row, night); });

    pendingBar_ = new QWidget;
    pendingBar_->setObjectName(QStringLiteral("price_calendar_pending_bar"));
    pendingBar_->setAutoFillBackground(true);
    QPalette barPalette = pendingBar_->palette();
    barPalette.setColor(QPalette::Window, themeColor(ColorRole::surfaceContainerLowest));
    pendingBar_->setPalette(barPalette);
    auto* bar = new QHBoxLayout(pendingBar_);
    bar->setContentsMargins(16, 8, 16, 8);
    auto* dot = new QLabel;
    dot->setFixedSize(8, 8);
    dot->setStyleSheet(
        QStringLiteral("background: %1; border-radius: 4px;").arg(cssColor(kCalendarPendingDot)));
    bar->addWidget(dot);
    pendingCount_ = new QLabel;
    pendingCount_->setObjectName(QStringLiteral("price_calendar_pending_count"));
    QFont semiBold = pendingCount_->font();
    semiBold.setWeight(QFont::DemiBold);
    pendingCount_->setFont(semiBold);
    bar->addWidget(pendingCount_, 1);
    discard_ = new QPushButton(AppLocalizations::current().settingsPriceCalendarDiscard());
    discard_->setObjectName(QStringLiteral("price_calendar_discard"));
    discard_->setFlat(true);
    connect(discard_, &QPushButton::clicked, this, &PriceCalendarPage::discard);
    bar->addWidget(discard_);
    save_ = new QPushButton(AppLocalizations::current().commonSave());
    save_->setObjectName(QStringLiteral("price_calendar_save"));
    save_->setDefault(true);
    connect(save_, &QPushButton::clicked, this, &PriceCalendarPage::save);
    bar->addWidget(save_);
    column->addWidget(pendingBar_);

    auto* reload = new QAction(QStringLiteral("Refresh"), this);
    reload->setShortcut(QKeySequence::Refresh);
    // The refresh key works only while the focus is on this page or on a widget inside it, so it
    // doesn't fire for other parts of the window.
    reload->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(reload, &QAction::triggered, this, [this] { auto loading = fetch(); });
    addAction(reload);

    // Has to come after the last widget is created, because refresh() uses them without null
    // checks. The same holds for fetch(), which calls refresh() before it waits.
    refresh();
    auto loading = fetch();
    setWriteReload(this, [this] { return fetch(); });
}

QDate PriceCalendarPage::today() const {
    return Clock::instance().now().date();
}

// Creates the widgets that refresh() later enables, hides and labels; the text of range_ stays
// empty until then. The arrows pass -1 and 1 to page() as the direction.
void PriceCalendarPage::buildToolbar(QWidget* toolbar) {
    const AppLocalizations& l10n = AppLocalizations::current();
    // "Set for dates" moves below the days where the page is too narrow for both, instead of widening it.
    auto* bar = new AppBarLayout(toolbar, 0, 8);
    bar->setContentsMargins(8, 4, 8, 4);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    bar->setLead(row);
    back_ = new QToolButton;
    back_->setObjectName(QStringLiteral("price_calendar_back"));
    back_->setArrowType(Qt::LeftArrow);
    back_->setAutoRaise(true);
    connect(back_, &QToolButton::clicked, this, [this] { page(-1); });
    row->addWidget(back_);
    range_ = new QPushButton(appIcon(AppIcon::editCalendar, themeColor(ColorRole::primary), 16), QString());
    range_->setObjectName(QStringLiteral("price_calendar_range"));
    range_->setFlat(true);
    QFont semiBold = range_->font();
    semiBold.setWeight(QFont::DemiBold);
    range_->setFont(semiBold);
    connect(range_, &QPushButton::clicked, this, [this] { auto picking = pickStart(); });
    row->addWidget(range_);
    forward_ = new QToolButton;
    forward_->setObjectName(QStringLiteral("price_calendar_forward"));
    forward_->setArrowType(Qt::RightArrow);
    forward_->setAutoRaise(true);
    connect(forward_, &QToolButton::clicked, this, [this] { page(1); });
    row->addWidget(forward_);
    today_ = new QPushButton(l10n.commonToday());
    today_->setObjectName(QStringLiteral("price_calendar_today"));
    connect(today_, &QPushButton::clicked, this, &PriceCalendarPage::goToToday);
    row->addWidget(today_);
    row->addStretch(1);
    setForDates_ = new QToolButton;
    setForDates_->setObjectName(QStringLiteral("price_calendar_set_for_dates"));
    setForDates_->setText(l10n.settingsPriceCalendarSetForDates());
    setForDates_->setIcon(appIcon(AppIcon::dateRange, themeColor(ColorRole::primary), 18));
    setForDates_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(setForDates_, &QToolButton::clicked, this, &PriceCalendarPage::setForDates);
    bar->addAction(setForDates_);
}

// Derives what the widgets show from the members and changes none of those, so it may be called at
// any time and any number of times once the constructor has built the widgets.
void PriceCalendarPage::refresh() {
    const QDate now = today();
    // There is nothing to go back to once the window starts today, so the back arrow is disabled
    // and the Today button hidden.
    back_->setEnabled(start_ > now);
    today_->setVisible(start_ > now);
    // Both ends are included, hence the minus one: a window of fourteen nights from March 1 reads
    // "Mar 1 – Mar 14".
    range_->setText(
        calendarEnglishDate(start_, QStringLiteral("MMM d")) + QStringLiteral(" – ") +
        calendarEnglishDate(start_.addDays(price_calendar::kWindowNights - 1), QStringLiteral("MMM d")));
    setForDates_->setVisible(calendar_.has_value());
    setForDates_->setEnabled(!saving_);
    // The thin bar is for reloads over a calendar already on screen; the first load has the full
    // spinner of body_ instead.
    progress_->setVisible(loading_ && calendar_.has_value());
    errorLabel_->setText(error_);
    errorBox_->setVisible(!error_.isEmpty());
    // A calendar once loaded stays visible through later loads and failures. Without one, the
    // spinner shows while loading, and the blank page after a failure, with the error box above
    // it.
    body_->setCurrentIndex(calendar_ ? 2 : (loading_ ? 0 : 1));
    if (calendar_) {
        grid_->setData(*calendar_, edits_, now);
    }
    grid_->setEditable(!saving_);
    pendingBar_->setVisible(!edits_.isEmpty());
    pendingCount_->setText(
        AppLocalizations::current().settingsPriceCalendarPendingChanges(static_cast<int>(edits_.count())));
    discard_->setEnabled(!saving_);
    save_->setEnabled(!saving_);
}

// Loads the window that begins at start_. Pending edits are not touched, so they outlive paging
// and reloading. A failure becomes text in error_ and isn't thrown to the caller, and the previous
// calendar is kept.
QCoro::Task<> PriceCalendarPage::fetch() {
    // Loads may overlap while the user pages quickly: only the answer of the latest one is shown.
    const quint64 request = ++fetchCounter_;
    loading_ = true;
    error_.clear();
    refresh();
    QPointer<PriceCalendarPage> self(this);
    std::optional<PriceCalendar> answer;
    QString failure;
    try {
        auto task =
            RoomService::fetchPriceCalendar(start_, start_.addDays(price_calendar::kWindowNights - 1));
        answer = co_await task;
    } catch (const std::exception& error) {
        failure = backendFormError(error);
    }
    // self is tested first, since fetchCounter_ belongs to the page and can't be read once that is
    // gone. If requests 1 and 2 overlap, the end of 1 finds the counter at 2 and leaves without
    // clearing loading_, which now stands for request 2.
    if (!self || request != fetchCounter_) {
        co_return;
    }
    loading_ = false;
    if (answer) {
        calendar_ = std::move(answer);
    } else {
        error_ = failure;
    }
    refresh();
}

// Moves the window in the direction of delta; pagedStart() is given today as well as the current
// start to work out the new one.
void PriceCalendarPage::page(int delta) {
    start_ = price_calendar::pagedStart(start_, delta, today());
    auto loading = fetch();
}

void PriceCalendarPage::goToToday() {
    start_ = today();
    auto loading = fetch();
}

// Keeps the start between today and kPickerDays later: a past date becomes today, and one beyond
// the limit becomes the last day allowed.
void PriceCalendarPage::jumpTo(QDate start) {
    const QDate now = today();
    start_ = std::clamp(start, now, now.addDays(price_calendar::kPickerDays));
    auto loading = fetch();
}

// Offers the same range of dates that jumpTo() enforces. jumpTo() reads today again, which matters
// if the picker was open across midnight. Without a picked date the window stays and nothing is
// loaded.
QCoro::Task<> PriceCalendarPage::pickStart() {
    QPointer<PriceCalendarPage> self(this);
    const QDate now = today();
    auto picking = pickDate(this, start_, now, now.addDays(price_calendar::kPickerDays));
    const std::optional<QDate> picked = co_await picking;
    if (self && picked) {
        jumpTo(*picked);
    }
}

// Purely local: the backend is not called, and the grid falls back to the prices of the loaded
// calendar.
void PriceCalendarPage::discard() {
    edits_.clear();
    refresh();
}

// Does nothing while a write is running or when no edit is pending. edits_ itself isn't emptied
// here, so the changes are still there if the write fails.
void PriceCalendarPage::save() {
    if (saving_ || edits_.isEmpty()) {
        return;
    }
    auto sending = send(edits_.changes());
}

// Writes the changes and reports the outcome, for both save() and the range dialog. saving_ locks
// the grid and the buttons for the duration, so each path on which the page survives has to clear
// it again.
QCoro::Task<> PriceCalendarPage::send(QList<PriceOverrideChange> changes) {
    saving_ = true;
    refresh();
    QPointer<PriceCalendarPage> self(this);
    std::exception_ptr failure;
    try {
        auto task = RoomService::savePriceOverrides(std::move(changes));
        co_await task;
    } catch (const std::exception&) {
        // The exception is kept for later because C++ forbids co_await inside a catch block, and
        // the handling below may have to wait for a reload.
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    SnackBarMessenger* messenger = SnackBarMessenger::of(this);
    if (failure) {
        if (messenger) {
            messenger->showSnackBar(backendWriteError(failure), MessageType::error);
        }
        // The changes stay pending; after a lost answer Save works again once the calendar, loaded anew,
        // shows which prices the backend holds.
        if (isUnknownWriteOutcome(failure)) {
            // Awaited, unlike the reload after a success, so that saving_ stays true and editing
            // stays locked until the fresh prices have arrived or the load has failed.
            co_await fetch();
            // The page may have been closed during this second wait too, so the earlier check no
            // longer counts.
            if (!self) {
                co_return;
            }
        }
        saving_ = false;
        refresh();
        co_return;
    }
    saving_ = false;
    if (messenger) {
        messenger->showSnackBar(AppLocalizations::current().settingsPriceCalendarSaved(),
                                MessageType::success);
    }
    // Cleared before fetch(), whose immediate refresh() then hides the pending bar and unlocks the
    // controls without a separate call here.
    edits_.clear();
    auto loading = fetch();
}

// The indexes must belong to the calendar now held; they are not checked against its size. The
// edit is filed under room type, rate plan and date instead of position, so it still fits its
// night after the window moves.
void PriceCalendarPage::applyEdit(int roomType, int row, int night, std::optional<Money> price) {
    if (!calendar_ || saving_) {
        return;
    }
    const PriceCalendarRoomType& type = calendar_->roomTypes.at(roomType);
    const PriceCalendarRow& priceRow = type.rows.at(row);
    const PriceCalendarNight& stored = priceRow.nights.at(night);
    const QString key = price_calendar::editKey(type.roomTypeId, priceRow.ratePlanId, stored.date);
    if (price) {
        edits_.confirm(key, stored, *price);
    } else {
        edits_.resetToRule(key, stored);
    }
    refresh();
}

QCoro::Task<> PriceCalendarPage::editCell(int roomType, int row, int night) {
    if (!calendar_ || saving_) {
        co_return;
    }
    // These are copies, not references: a load that finishes while the dialog is open replaces
    // calendar_, and references into it would dangle. The result is therefore applied to the night
    // that was clicked.
    const PriceCalendarRoomType type = calendar_->roomTypes.at(roomType);
    const PriceCalendarRow priceRow = type.rows.at(row);
    const PriceCalendarNight stored = priceRow.nights.at(night);
    const QString key = price_calendar::editKey(type.roomTypeId, priceRow.ratePlanId, stored.date);
    const QString title = priceRow.name + QStringLiteral(" · ") +
                          calendarEnglishDate(stored.date, QStringLiteral("ddd, MMM d"));
    auto confirmed = std::make_shared<std::optional<Money>>();
    // A reset is offered when the backend holds an override for the night or an edit is pending on
    // it; otherwise the rule price already applies.
    QDialog* dialog = priceEditDialog(title, edits_.shownPrice(key, stored), stored.rulePrice,
                                      stored.overridden || edits_.contains(key), this, confirmed);
    QPointer<PriceCalendarPage> self(this);
    auto running = DialogProvider::instance().run(dialog);
    const int result = co_await running;
    if (!self || !calendar_) {
        co_return;
    }
    // Cancel matches neither branch and leaves the edits as they were.
    if (result == QDialog::Accepted && *confirmed) {
        edits_.confirm(key, stored, **confirmed);
    } else if (result == kResetToRule) {
        edits_.resetToRule(key, stored);
    }
    refresh();
}

// Checks what runSetForDates() takes for granted: a loaded calendar with at least one room type,
// and no write in progress.
void PriceCalendarPage::setForDates() {
    if (!calendar_ || calendar_->roomTypes.isEmpty() || saving_) {
        return;
    }
    auto running = runSetForDates();
}

// Collects one change for a range of dates and sends it at once, without passing through edits_.
QCoro::Task<> PriceCalendarPage::runSetForDates() {
    auto* dialog = new SetForDatesDialog(calendar_->roomTypes, today(), this);
    QPointer<SetForDatesDialog> guardedDialog(dialog);
    QPointer<PriceCalendarPage> self(this);
    // The dialog is deleted once it finishes: its result is read on the way out.
    auto result = std::make_shared<std::optional<PriceOverrideChange>>();
    connect(dialog, &QDialog::finished, this, [dialog, result] { *result = dialog->result(); });
    auto running = DialogProvider::instance().run(dialog);
    co_await running;
    // An empty result means the dialog was closed without a change to send.
    if (!self || !*result) {
        co_return;
    }
    // The first star reaches through the shared pointer and the second through the optional; the
    // braces make a list of one change.
    auto sending = send({**result});
    co_await sending;
}
