/*
 * Shows the cash shifts of a range of days as a list and lets the range and an out-of-balance
 * filter be changed. The range, the filter and the last list received are held by the screen;
 * fetch() loads with them and render() rebuilds the body from the result. Picking a range or
 * toggling the filter updates the stored value first and then fetches, so later refreshes use the
 * same choice. Force-closing a shift loads its totals, runs the close dialog and reloads the list.
 */
#include "features/cashier_shift/ui/cashier_shift_history_screen.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/utilities.h"
#include "features/cashier_shift/cashier_shift_prompt.h"
#include "features/cashier_shift/cashier_shift_service.h"
#include "features/cashier_shift/ui/cashier_shift_close_sheet.h"
#include "features/cashier_shift/ui/shift_page_parts.h"
#include "session/user_config.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/basic_container.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/date_range_picker.h"
#include "shared/ui/date_range_title.h"
#include "shared/ui/history_list_view.h"
#include "shared/ui/label.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/write_reload.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Today is counted too, so 13 days back gives a range of 14 days: on the 20th it starts on the
// 7th.
constexpr int kFirstDaysBack = 13;
// How far back the picker reaches: 1095 days, which is three times 365.
constexpr int kPickerDaysBack = 1095;

// Converted to local time before the date is taken, or a shift near midnight could show the wrong
// day: 23:30 UTC is already the next day at UTC+2.
QString longDate(const QDateTime& moment) {
    return longDateFmt.format(moment.toLocalTime().date());
}

QString timeOf(const QDateTime& moment) {
    return timeFmt.format(moment.toLocalTime());
}

// The screen keeps its range as plain dates, while the title takes moments; this gives local
// midnight of the day.
QDateTime startOf(const QDate& day) {
    return QDateTime(day, QTime(0, 0));
}

}  // namespace

// Sets the range and builds the widgets before the first fetch(), which uses both. The first load
// is a visible one; the refresh action and the write reload are silent.
CashierShiftHistoryScreen::CashierShiftHistoryScreen(QWidget* parent)
    : QWidget(parent), frame_(new ShiftPageFrame(AppLocalizations::current().shiftHistoryTitle(), this)) {
    setObjectName(QStringLiteral("shift_history_screen"));
    const QDate today = Clock::instance().now().date();
    // Calendar days, so a daylight-saving change cannot move the first day.
    start_ = today.addDays(-kFirstDaysBack);
    end_ = today;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    title_ = new DateRangeTitle(AppLocalizations::current().shiftHistoryTitle(), startOf(start_),
                                startOf(end_), [this] { pickRange(); });
    frame_->setTitleWidget(title_);

    view_ = new HistoryListView;
    view_->controls()->setContentsMargins(16, 4, 16, 8);
    filter_ =
        shiftChip(AppLocalizations::current().shiftVarianceOnly(), QStringLiteral("shift_variance_filter"));
    // The filter is stored before fetching because fetch() reads it from the member and not from
    // an argument.
    connect(filter_, &QToolButton::toggled, this, [this](bool checked) {
        varianceOnly_ = checked;
        fetch(start_, end_, false);
    });
    view_->controls()->addWidget(filter_);
    view_->controls()->addStretch();
    frame_->setBody(view_);
    // The returned task is dropped here on purpose: a QCoro task starts running when called, so
    // the load goes on without being awaited.
    frame_->setRefresh([this] { fetch(start_, end_, true); });
    render();
    fetch(start_, end_, false);
    // Unlike the refresh above, this hands the task back, so whoever asks for the reload can wait
    // until it has ended.
    setWriteReload(this, [this] { return fetch(start_, end_, true); });
}

// Loads the shifts of the given days with the current filter. A silent load skips the render at
// the start, so what is on screen stays until the answer is in. The ticket ties the answer to this
// request.
QCoro::Task<> CashierShiftHistoryScreen::fetch(QDate start, QDate end, bool silent) {
    const int ticket = view_->startLoad(!silent);
    if (!silent) {
        render();
    }
    // A newer filter or range supersedes this answer.
    co_await view_->finishLoad(ticket, CashierShiftService::list(start, end, varianceOnly_),
                               [this](std::optional<QList<CashierShift>> answer) {
                                   // Without an answer the earlier shifts are kept, and render()
                                   // decides from the view's state what to show.
                                   if (answer) {
                                       shifts_ = std::move(*answer);
                                   }
                                   render();
                               });
}

// Chooses one body in a fixed order: loading, then error, then the empty notice, then the list. An
// error therefore hides an older list that is still held in shifts_.
void CashierShiftHistoryScreen::render() {
    QWidget* next = nullptr;
    if (view_->isLoading()) {
        next = frame_->loadingBody();
    } else if (view_->error()) {
        // Trying again from the error page is a visible load, so the user sees that something is
        // happening.
        next = frame_->errorBody(*view_->error(), [this] { fetch(start_, end_, false); });
    } else if (shifts_.isEmpty()) {
        // The empty text depends on the filter: with it on, no rows means no shift out of balance,
        // not that there were no shifts.
        next = frame_->noticeBody(MessageType::info, varianceOnly_
                                                         ? AppLocalizations::current().shiftNoneOutOfBalance()
                                                         : AppLocalizations::current().shiftNoneInRange());
    } else {
        next = list();
    }
    view_->setContent(next);
}

QWidget* CashierShiftHistoryScreen::list() {
    const UserConfig* config = shiftConfigOf(this);
    // Without a config this is false, so the force-close button is not offered until the role is
    // known.
    const bool admin = config && config->effectiveRole() == 100;
    QList<QWidget*> rows;
    for (const CashierShift& shift : shifts_) {
        // The button needs both an administrator and an open shift; a closed row does not get one.
        rows.append(row(shift, admin && shift.isOpen));
    }
    return HistoryListView::rowList(rows, 900, QStringLiteral("shift_history_list"));
}

// Builds one row: the name with a status mark, the times, and then the count, the differing closer
// and the notes where the shift has them.
QWidget* CashierShiftHistoryScreen::row(const CashierShift& shift, bool canForceClose) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("shift_row_%1").arg(shift.id));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    auto* head = new QHBoxLayout;
    const QString cashier = shift.staffName.value_or(AppLocalizations::current().shiftUnknownCashier());
    QLabel* name = plainLabel();
    name->setObjectName(QStringLiteral("shift_row_title"));
    name->setFont(themeFont(TextRole::titleSmall));
    // Shown as the cashier alone, or as cashier · label when the shift has a label.
    const QString title = shift.label.isEmpty() ? cashier : cashier + QStringLiteral(" · ") + shift.label;
    name->setText(title);
    name->setToolTip(plainToolTip(title));
    name->setMinimumWidth(0);
    // The name's own width is ignored in the layout, so a long one cannot push the status mark out
    // of the row. The tooltip set above still gives the full title.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(name, 1);
    // Open is tested first, because the last branch shows the balanced tick for whatever the first
    // two do not catch, and an open shift has not been counted.
    if (shift.isOpen) {
        auto* text = plainLabel(AppLocalizations::current().shiftStillOpen());
        text->setFont(themeFont(TextRole::bodySmall));
        // Named on the text: a pill's own name carries its style.
        text->setObjectName(QStringLiteral("shift_row_still_open"));
        head->addWidget(new Label({themeColor(ColorRole::primaryContainer), text, 8}));
    } else if (shift.didNotBalance()) {
        QColor amber(0xFF, 0xC1, 0x07);
        amber.setAlphaF(0.3);
        // The variance is read without a check of its own, so this relies on didNotBalance() being
        // true just for a shift that has one.
        auto* text = plainLabel(shiftMoneyText(this, *shift.variance));
        text->setFont(themeFont(TextRole::bodySmall));
        text->setObjectName(QStringLiteral("shift_row_variance"));
        head->addWidget(new Label({amber, text, 8}));
    } else {
        auto* check = new QLabel;
        check->setObjectName(QStringLiteral("shift_row_balanced"));
        check->setPixmap(appIconPixmap(AppIcon::checkCircle, themeColor(ColorRole::primary), 18));
        head->addWidget(check);
    }
    column->addLayout(head);

    // A closed shift shows its opening day with both times; one without a closing time shows when
    // it was opened.
    const QString when =
        shift.closedAt
            ? AppLocalizations::current().shiftRanFromTo(longDate(shift.openedAt), timeOf(shift.openedAt),
                                                         timeOf(*shift.closedAt))
            : AppLocalizations::current().shiftOpenedAt(longDate(shift.openedAt), timeOf(shift.openedAt));
    QLabel* time = shiftText(when, TextRole::bodySmall, true);
    time->setObjectName(QStringLiteral("shift_row_time"));
    column->addWidget(time);
    if (shift.declaredCash) {
        column->addWidget(shiftText(
            AppLocalizations::current().shiftCountedVsExpected(shiftMoneyText(this, *shift.declaredCash)),
            TextRole::bodyMedium));
    }
    // Named just when someone else closed the shift. A known closer with no known cashier also
    // counts as different, since a set optional is unequal to an empty one.
    if (shift.closedByName && shift.closedByName != shift.staffName) {
        QLabel* by =
            shiftText(AppLocalizations::current().shiftCountedBy(*shift.closedByName), TextRole::bodySmall);
        QFont italic = by->font();
        italic.setItalic(true);
        by->setFont(italic);
        by->setObjectName(QStringLiteral("shift_row_counted_by"));
        column->addWidget(by);
    }
    if (!shift.notes.isEmpty()) {
        column->addWidget(shiftText(shift.notes, TextRole::bodyMedium));
    }
    if (!shift.handoverNotes.isEmpty()) {
        column->addWidget(shiftText(QStringLiteral("→ ") + shift.handoverNotes, TextRole::bodySmall, true));
    }
    if (canForceClose) {
        auto* force = new QPushButton(appIcon(AppIcon::schedule, themeColor(ColorRole::primary), 18),
                                      AppLocalizations::current().shiftForceCloseAction());
        force->setObjectName(QStringLiteral("shift_force_close_%1").arg(shift.id));
        styleTextButton(force);
        // The handler holds its own copy of the shift, because shifts_ is replaced by the next
        // load.
        connect(force, &QPushButton::clicked, this, [this, shift] { forceClose(shift); });
        column->addWidget(force, 0, Qt::AlignRight);
    }
    return new BasicContainer(content, std::nullopt, 16, 12);
}

// Leaves the range as it was if the picker is cancelled or the choice is too wide, and otherwise
// loads the new one visibly.
QCoro::Task<> CashierShiftHistoryScreen::pickRange() {
    const QDate today = Clock::instance().now().date();
    DateRangePickerDialog::Options options;
    options.firstDate = today.addDays(-kPickerDaysBack);
    options.lastDate = today;
    options.initial = DateRange{start_, end_};
    QPointer<CashierShiftHistoryScreen> self(this);
    const std::optional<DateRange> picked = co_await pickDateRange(this, options);
    if (!self || !picked) {
        co_return;
    }
    if (shiftRangeTooWide(picked->start, picked->end)) {
        showShiftSnack(this, AppLocalizations::current().shiftRangeTooWide(), MessageType::warning);
        co_return;
    }
    // Both ends are stored before the title and the fetch, so the heading, the list and later
    // silent reloads agree on the range.
    start_ = picked->start;
    end_ = picked->end;
    title_->setRange(startOf(start_), startOf(end_));
    co_await fetch(start_, end_, false);
}

// Loads the shift afresh before asking for the count, since the close dialog needs totals and the
// list rows are not a source for them. The shift is taken by value so that it survives the waits.
QCoro::Task<> CashierShiftHistoryScreen::forceClose(CashierShift shift) {
    QPointer<CashierShiftHistoryScreen> self(this);
    std::exception_ptr failure;
    std::optional<ShiftDetail> detail;
    try {
        detail = co_await CashierShiftService::fetch(shift.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        showShiftSnack(this, backendFormError(failure), MessageType::error);
        co_return;
    }
    if (!detail->totals) {
        // Nothing to count against: say so rather than doing nothing.
        showShiftSnack(this, genericErrorText(), MessageType::error);
        co_return;
    }
    // The id makes the dialog close this shift and not the user's own. Its result is not used; the
    // reload below shows the outcome.
    co_await showShiftCloseSheet(this, detail->shift, *detail->totals, shift.id);
    // Reloaded however the dialog ended, so a close the backend took after the dialog was left still shows.
    if (self) {
        co_await fetch(start_, end_, true);
    }
}
