/*
 * Shows the days of a date range, closed or not, and opens the snapshot of a closed day. The range
 * and the last answer are kept in start_, end_ and rows_, and render() rebuilds the content from
 * them and from the load state that view_ holds. Picking a range sets the dates and loads again,
 * unless the range is too long, in which case a warning takes the place of the list. While a
 * snapshot is being opened, opening_ blocks a second one and the overlay covers the screen. Code
 * that resumes after the picker or the navigator checks that the screen still exists before it
 * touches members.
 */
#include "features/night_audit/ui/night_audit_history_screen.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/utilities.h"
#include "features/night_audit/night_audit_service.h"
#include "features/night_audit/ui/night_audit_page_parts.h"
#include "features/night_audit/ui/night_audit_snapshot_screen.h"
#include "router/ui/navigator.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/basic_container.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/date_range_picker.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/history_list_view.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/tap_area.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Today is counted too, so the default range spans 30 days.
constexpr int kHistoryDaysBack = 29;
// Bounds the dates offered by the picker, not the length of a pick, so selectRange() still has to
// test the picked range against maxRangeDays.
constexpr int kHistoryPickerDaysBack = 1095;

// A day without a close is muted beside the closed days, yet read as easily: which days are still open is
// what the list is looked at for.
QColor notClosedTextColor() {
    return themeColor(ColorRole::onSurfaceVariant);
}

}  // namespace

NightAuditHistoryScreen::NightAuditHistoryScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("night_audit_history_screen"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // Calendar days: the range covers today and the 29 days before it across any clock change.
    end_ = Clock::instance().now().date();
    start_ = end_.addDays(-kHistoryDaysBack);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_ = new NightAuditFrame(l10n.nightAuditHistoryTitle(), this);
    layout->addWidget(frame_);
    view_ = new HistoryListView;
    view_->controls()->setContentsMargins(12, 0, 12, 4);
    rangeButton_ =
        new QPushButton(appIcon(AppIcon::editCalendar, themeColor(ColorRole::primary), 18), QString());
    rangeButton_->setObjectName(QStringLiteral("night_audit_history_range"));
    styleTextButton(rangeButton_);
    connect(rangeButton_, &QPushButton::clicked, this, [this] { selectRange(); });
    view_->controls()->addWidget(rangeButton_);
    view_->controls()->addStretch();
    frame_->setBody(view_);
    // A refresh loads quietly. For a range that is too long it does nothing, as the warning on
    // screen does not depend on an answer.
    frame_->setRefresh([this] {
        if (!rangeTooLong()) {
            fetchHistory(true);
        }
    });
    // Has to exist before the first render(), which ends in setOpening() and uses the overlay.
    overlay_ = new FullScreenTransparentProgress(this);
    overlay_->hide();
    render();
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    fetchHistory(false);
}

// Both ends count, so a range of exactly maxRangeDays is still allowed.
bool NightAuditHistoryScreen::rangeTooLong() const {
    return nightAuditRangeDays(start_, end_) > maxRangeDays;
}

QCoro::Task<> NightAuditHistoryScreen::fetchHistory(bool quiet) {
    // The ticket ties the answer to this load, so it is taken before the request goes out and
    // handed back to finishLoad().
    const int ticket = view_->startLoad(!quiet);
    // Drawn right away, so the state set by startLoad() shows while the request is under way.
    render();
    // An answer for a range that has since been replaced is dropped.
    co_await view_->finishLoad(ticket, NightAuditService::fetchHistory(start_, end_),
                               [this](std::optional<QList<NightAuditHistoryRow>> answer) {
                                   // Without an answer rows_ keeps the days of the last successful
                                   // load, and render() decides by the view's error what to show.
                                   if (answer) {
                                       rows_ = std::move(*answer);
                                   }
                                   render();
                               });
}

void NightAuditHistoryScreen::render() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    rangeButton_->setText(shortDateFmtWithYear.format(start_) + QStringLiteral(" — ") +
                          shortDateFmtWithYear.format(end_));
    QWidget* next = nullptr;
    // The order of the branches matters. The length comes first because it follows from the dates
    // alone and must win over any load state; then a running load hides an earlier error, and the
    // list is built only when neither applies.
    if (rangeTooLong()) {
        QLabel* text = nightAuditText(l10n.nightAuditRangeTooLarge(), TextRole::bodyMedium);
        auto* bubble = new MessageBubble({MessageType::warning, text});
        bubble->setObjectName(QStringLiteral("night_audit_history_too_long"));
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(16, 8, 16, 16);
        column->addWidget(bubble);
        column->addStretch();
        next = holder;
    } else if (view_->isLoading()) {
        next = new FullScreenProgress;
    } else if (view_->error()) {
        FullPageNotice::Options options;
        options.type = MessageType::error;
        options.text = *view_->error();
        options.docsPage = DocsPage::nightAudit;
        options.onRefresh = [this](bool) { fetchHistory(false); };
        next = new FullPageNotice(std::move(options));
        next->setObjectName(QStringLiteral("night_audit_history_error"));
    } else {
        next = dayList();
    }
    view_->setContent(next);
    // Passing the current value back changes no state; it fits the overlay to the present size and
    // shows or hides it to match.
    setOpening(opening_);
}

// Today is read anew at each render, so the list follows the clock and not the time the screen was
// built. For a range from the 1st to the 3rd with a close on the 2nd only, the rows are not
// closed, closed, not closed.
QWidget* NightAuditHistoryScreen::dayList() {
    QList<QWidget*> days;
    for (const NightAuditDayEntry& entry :
         rowsWithGaps(rows_, start_, end_, Clock::instance().now().date())) {
        days.append(entry.row ? closedRow(*entry.row) : notClosedRow(entry.day));
    }
    return HistoryListView::rowList(days, 1040, QStringLiteral("night_audit_history_list"));
}

QWidget* NightAuditHistoryScreen::closedRow(const NightAuditHistoryRow& row) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* content = new QWidget;
    // Keeps the labels from taking the mouse, so a press on the text reaches the TapArea around
    // them.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    QLabel* day = nightAuditText(shortDateFmtWithYear.format(row.date), TextRole::bodyMedium);
    QFont bold = day->font();
    bold.setBold(true);
    day->setFont(bold);
    left->addWidget(day);
    left->addWidget(nightAuditText(row.closedByEmail, TextRole::bodySmall, ColorRole::onSurfaceVariant));
    // The stretch gives the spare width to the date and the email, which pushes the figures and
    // the chevron to the right edge.
    line->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    QLabel* revenue = plainLabel(nightAuditMoney(this, row.revenue));
    revenue->setObjectName(QStringLiteral("history_row_revenue"));
    revenue->setFont(themeFont(TextRole::bodyMedium));
    revenue->setAlignment(Qt::AlignRight);
    right->addWidget(revenue);
    // Rounded to one decimal for display: 66.666 shows as 66.7%.
    QLabel* occupancy = plainLabel(l10n.reportOccupancyRate() + QStringLiteral(" ") +
                                   QString::number(row.occupancyPercentage, 'f', 1) + QStringLiteral("%"));
    occupancy->setObjectName(QStringLiteral("history_row_occupancy"));
    occupancy->setFont(themeFont(TextRole::bodySmall));
    occupancy->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    occupancy->setAlignment(Qt::AlignRight);
    right->addWidget(occupancy);
    line->addLayout(right);
    line->addWidget(nightAuditChevron(themeColor(ColorRole::onSurfaceVariant)));

    auto* tap = new TapArea(themeColor(ColorRole::surfaceContainerHigh), 8);
    tap->setObjectName(QStringLiteral("history_closed_%1").arg(pythonDateFmt.format(row.date)));
    auto* holder = new QVBoxLayout(tap);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(new BasicContainer(content, std::nullopt, 16, 8));
    // Copied for the click handler, because row refers into the temporary list that dayList()
    // walks, which is gone by the time of a click.
    const QDate date = row.date;
    connect(tap, &TapArea::clicked, this, [this, date] { openSnapshot(date); });
    return tap;
}

// Built without a TapArea, since a day that was not closed has no record to open.
QWidget* NightAuditHistoryScreen::notClosedRow(QDate day) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* content = new QWidget;
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    const QString style = QStringLiteral("color: %1;").arg(cssColor(notClosedTextColor()));
    QLabel* dayLabel = nightAuditText(shortDateFmtWithYear.format(day), TextRole::bodyMedium);
    dayLabel->setStyleSheet(style);
    line->addWidget(dayLabel, 1);
    QLabel* notClosed = plainLabel(l10n.nightAuditNotClosed());
    notClosed->setFont(themeFont(TextRole::bodySmall));
    notClosed->setStyleSheet(style);
    line->addWidget(notClosed);
    auto* card = new BasicContainer(content, themeColor(ColorRole::surfaceContainerHighest), 16, 8);
    card->setObjectName(QStringLiteral("history_not_closed_%1").arg(pythonDateFmt.format(day)));
    return card;
}

QCoro::Task<> NightAuditHistoryScreen::selectRange() {
    const QDate today = Clock::instance().now().date();
    DateRangePickerDialog::Options options;
    options.firstDate = today.addDays(-kHistoryPickerDaysBack);
    options.lastDate = today;
    options.initial = DateRange{start_, end_};
    // The screen may be destroyed while the picker is open; the pointer then turns null, and the
    // coroutine ends without touching members.
    QPointer<NightAuditHistoryScreen> self(this);
    auto picking = pickDateRange(this, options);
    const std::optional<DateRange> picked = co_await picking;
    // A dismissed picker gives no range, which leaves the dates and the list as they were.
    if (!self || !picked) {
        co_return;
    }
    start_ = picked->start;
    end_ = picked->end;
    if (rangeTooLong()) {
        // Nothing is asked for; a load still running for the previous range is set aside.
        view_->dropLoads();
        render();
        co_return;
    }
    auto awaited3 = fetchHistory(false);
    co_await awaited3;
}

QCoro::Task<> NightAuditHistoryScreen::openSnapshot(QDate day) {
    // Further clicks are ignored until the current opening has ended, which includes the wait for
    // the pushed screen.
    if (opening_) {
        co_return;
    }
    QPointer<NightAuditHistoryScreen> self(this);
    setOpening(true);
    // The failure is kept rather than shown in the handler, so that the check for a living screen
    // comes before any use of it.
    std::exception_ptr failure;
    std::optional<NightAuditRecord> record;
    try {
        auto awaited2 = NightAuditService::fetchRecord(day);
        record = co_await awaited2;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        showNightAuditSnack(this, backendFormError(failure), MessageType::error);
    } else if (Navigator* navigator = Navigator::of(this)) {
        // Reached only without a failure, so the record is set. The lambda holds its own copy and
        // does not depend on this coroutine's locals.
        const NightAuditRecord opened = *record;
        auto pushed = navigator->push([opened] { return new NightAuditSnapshotScreen(opened); });
        co_await pushed;
    }
    // Checked a second time, because the screen can also go away during the wait for the pushed
    // one.
    if (self) {
        setOpening(false);
    }
}

// The overlay is in no layout, so it is fitted to the screen by hand on each call, and raised when
// shown so that it lies above the frame.
void NightAuditHistoryScreen::setOpening(bool opening) {
    opening_ = opening;
    overlay_->setGeometry(rect());
    overlay_->setVisible(opening);
    if (opening) {
        overlay_->raise();
    }
}
