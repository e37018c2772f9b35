/*
 * Shows the breakfast counts of a range of days as stat cards and a table by day, with a date
 * picker, a refresh and a CSV export. A new range, the refresh button and F5 all go through
 * fetchReport, which sets the flags and starts load; load stores the answer or the error text.
 * Each change ends in showState, which rebuilds the body from the members, so these must be set
 * before it is called. request_ numbers the fetches, and only the latest may change the view.
 */
#include "features/reports/ui/breakfast_report_view.h"

#include "core/clock.h"
#include "core/utilities.h"
#include "features/reports/reports_service.h"
#include "features/reports/ui/report_page_support.h"
#include "shared/backend_error.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/basic_container.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/card_rows.h"
#include "shared/ui/date_range_picker.h"
#include "shared/ui/file_export.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/vertical_scroll_area.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// How far past today the picker reaches, so ranges in the future can be chosen too.
constexpr int pickerDaysAhead = 365;

// Two stat cards a row below 700 wide, four from 700.
const GridConfiguration statGrid{2, 4, 4};

// Puts a label above its count. The card is returned without a parent, so the caller has to place
// it in a widget that takes it over. The object names are the same on every card; only the label
// tells them apart.
QWidget* statCard(const QString& label, qint64 count) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* title = new QLabel(label);
    title->setFont(themeFont(TextRole::bodyMedium));
    column->addWidget(title);
    auto* value = new QLabel(QString::number(count));
    value->setObjectName(QStringLiteral("breakfast_stat_value"));
    value->setFont(themeFont(TextRole::headlineSmall));
    column->addWidget(value);
    auto* card = new BasicContainer(content, themeColor(ColorRole::surfaceContainerHigh));
    card->setObjectName(QStringLiteral("breakfast_stat_card"));
    return card;
}

}  // namespace

BreakfastReportView::BreakfastReportView(QWidget* parent)
    : QWidget(parent),
      range_(breakfastMonthRange(Clock::instance().now().date())),
      dateButton_(new QPushButton),
      bodyHolder_(new QVBoxLayout) {
    setObjectName(QStringLiteral("breakfast_report_view"));
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 12, 16, 0);
    bar->setSpacing(4);
    bar->addStretch(1);
    bar->addWidget(new QLabel(QStringLiteral("Select report date range")));
    dateButton_->setObjectName(QStringLiteral("breakfast_dates"));
    dateButton_->setFlat(true);
    dateButton_->setCursor(Qt::PointingHandCursor);
    dateButton_->setIcon(appIcon(AppIcon::editCalendar, themeColor(ColorRole::primary), 18));
    bar->addWidget(dateButton_);
    QToolButton* refresh = reportRefreshButton(QStringLiteral("breakfast_refresh"));
    bar->addWidget(refresh);
    bar->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(bar);
    // The stretch gives the body all the height that the bar leaves.
    column->addLayout(bodyHolder_, 1);

    // The returned task is dropped: a QCoro task runs on without its handle, and selectDates
    // itself checks whether the view still exists.
    connect(dateButton_, &QPushButton::clicked, this, [this] { selectDates(); });
    connect(refresh, &QToolButton::clicked, this, [this] { fetchReport(false); });
    // Comes after the layout is put together, because it calls showState at once, which sets the
    // button text and fills bodyHolder_.
    fetchReport(true);
}

// Counted from the clock's current day at each call, so the limit moves on when the view stays
// open past midnight.
QDate BreakfastReportView::firstSelectableDate() const {
    return Clock::instance().now().date().addDays(-reportPickerDaysBack);
}

QDate BreakfastReportView::lastSelectableDate() const {
    return Clock::instance().now().date().addDays(pickerDaysAhead);
}

// Starts a fetch for range_ or, when the range is too long, settles the view without one. While a
// request runs, exactly one of loading_ and refreshing_ is set.
void BreakfastReportView::fetchReport(bool showProgress) {
    // Raised before the length check, so a request still under way becomes outdated even when no
    // new one is sent. Otherwise its late answer would bring back a report for a range no longer
    // chosen.
    const quint64 request = ++request_;
    error_.reset();
    if (rangeDays() > breakfastMaxRangeDays) {
        // No load follows that would clear the flags, so it is done here.
        loading_ = false;
        refreshing_ = false;
        report_.reset();
        showState();
        return;
    }
    loading_ = showProgress;
    // A refresh keeps the report on screen; a new range does not show the old one meanwhile.
    refreshing_ = !showProgress;
    showState();
    load(range_, request);
}

// Range and number are passed by value, since range_ and request_ may change during the wait.
// Request failures are turned into text here, as no caller awaits the task and could catch them.
QCoro::Task<> BreakfastReportView::load(ReportRange range, quint64 request) {
    // Taken before the first co_await. After it the view may be gone, so the members are reached
    // through self.
    QPointer<BreakfastReportView> self(this);
    std::optional<BreakfastReport> answer;
    std::optional<QString> failure;
    try {
        answer = co_await ReportsService::fetchBreakfast(range);
    } catch (...) {
        failure = backendFormError(std::current_exception());
    }
    // self is tested first, as request_ can only be read from a living view. If request 1 is
    // pending when request 2 starts, answer 1 finds 1 != 2 and is dropped, leaving the flags to
    // request 2.
    if (!self || request != self->request_) {
        co_return;
    }
    // A failure leaves the earlier report in report_, with error_ set beside it.
    if (answer) {
        self->report_ = std::move(answer);
    }
    self->error_ = failure;
    self->loading_ = false;
    self->refreshing_ = false;
    self->showState();
}

QCoro::Task<> BreakfastReportView::selectDates() {
    QPointer<BreakfastReportView> self(this);
    DateRangePickerDialog::Options options;
    options.helpText = QStringLiteral("Select report date range");
    options.firstDate = firstSelectableDate();
    options.lastDate = lastSelectableDate();
    options.initial = DateRange{range_.start, range_.end};
    // A cancelled pick comes back empty and leaves range and report as they were. The options set
    // no limit on the length, so a range that is too long is dealt with in fetchReport.
    const std::optional<DateRange> picked = co_await pickDateRange(this, options);
    if (!self || !picked) {
        co_return;
    }
    self->range_ = {picked->start, picked->end};
    // The report of the earlier range is not shown under the new one.
    self->report_.reset();
    self->fetchReport(true);
}

QCoro::Task<> BreakfastReportView::exportCsv() {
    // An error blocks the export even if report_ still holds earlier figures. A refresh does not,
    // since its report stays on screen.
    if (!report_ || error_ || loading_) {
        co_return;
    }
    // range_ matches the report in the file name because selectDates drops report_ whenever it
    // changes the range.
    co_await saveOrDownloadCsv(breakfastReportCsv(*report_), breakfastCsvFileName(range_), this);
}

void BreakfastReportView::keyPressEvent(QKeyEvent* event) {
    // Same as the refresh button. Other keys go to the base class, so parent widgets can still
    // handle them.
    if (event->key() == Qt::Key_F5) {
        fetchReport(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void BreakfastReportView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Rebuilds only when the number of cards a row changes: from 690 to 710 wide it goes from 2 to
    // 4, from 710 to 900 it stays at 4. Without the comparison every step of a resize would
    // rebuild the whole body.
    if (report_ && statGrid.columnsFor(window()->width()) != shownColumns_) {
        showState();
    }
}

void BreakfastReportView::showState() {
    dateButton_->setText(
        QStringLiteral("%1 - %2").arg(shortDateFmt.format(range_.start), shortDateFmt.format(range_.end)));
    // Remembered for resizeEvent. It must be measured on the window, as in buildData, or the
    // comparison would not match the cards on screen.
    shownColumns_ = statGrid.columnsFor(window()->width());
    replaceReportBody(bodyHolder_, body_, buildBody());
}

QWidget* BreakfastReportView::buildBody() {
    std::optional<QString> rangeNotice;
    // The figure in the text is fixed, so it has to be changed together with
    // breakfastMaxRangeDays.
    if (rangeDays() > breakfastMaxRangeDays) {
        rangeNotice = QStringLiteral(
            "Breakfast counts are available for up to 120 days at a time. Please pick a "
            "shorter range.");
    }
    // The data body is handed over as a function, so buildData, which dereferences report_, runs
    // only behind the check for a report with days.
    return reportStateBody(
        rangeNotice, loading_, error_,
        [this] {
            // Days decide, not totals: an answer without days has nothing to show.
            return report_ && !report_->byDay.isEmpty() ? buildData() : reportNoDataNotice();
        },
        [this](bool showLoading) { fetchReport(showLoading); });
}

QWidget* BreakfastReportView::buildData() {
    // Needs report_ to hold a value; buildBody makes sure of it.
    const BreakfastReport& report = *report_;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("report_breakfast_data"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto* exportRow = new QHBoxLayout;
    exportRow->addStretch(1);
    // The old figures stay visible during a refresh, so this small indicator shows that newer ones
    // are on their way.
    if (refreshing_) {
        exportRow->addWidget(new BaseProgressIndicator(16));
    }
    auto* exportButton = new QPushButton(QStringLiteral("Export CSV"));
    exportButton->setObjectName(QStringLiteral("breakfast_export"));
    exportButton->setIcon(QIcon(reportDownloadIcon(themeColor(ColorRole::onSecondaryContainer), 16)));
    styleTonalButton(exportButton);
    connect(exportButton, &QPushButton::clicked, this, [this] { exportCsv(); });
    exportRow->addWidget(exportButton);
    column->addLayout(exportRow);

    const QList<QWidget*> cards{statCard(QStringLiteral("Room Nights"), report.totalRoomNights),
                                statCard(QStringLiteral("Adults"), report.totalAdults),
                                statCard(QStringLiteral("Children"), report.totalChildren),
                                statCard(QStringLiteral("Total Guest Covers"), report.totalGuestCovers)};
    // Fewer cards a row where the grid's count would cut their figures.
    column->addWidget(new CardRows(cards, statGrid.columnsFor(window()->width()), 16, 16));

    auto* title = new QLabel(QStringLiteral("By Day"));
    title->setFont(themeFont(TextRole::titleMedium));
    column->addWidget(title);

    DvTableInputs<BreakfastDayRow> inputs;
    inputs.rows = report.byDay;
    // Makes the cell text for one counter. The member pointer is captured by value, because the
    // table uses the function after this method has returned.
    const auto count = [](qint64 BreakfastDayRow::*member) {
        return [member](const BreakfastDayRow& row) { return QString::number(row.*member); };
    };
    // Sorting goes by the number and not by the cell text, where "10" would come before "9".
    const auto key = [](qint64 BreakfastDayRow::*member) {
        return [member](const BreakfastDayRow& row) { return QVariant(row.*member); };
    };
    inputs.columns = {
        {.label = QStringLiteral("Date"),
         .value = [](const BreakfastDayRow& row) { return shortDateFmtWithYear.format(row.date.date()); },
         .flex = 1.4,
         .sortKey = [](const BreakfastDayRow& row) { return QVariant(row.date); },
         .priority = DvColumnPriority::primary},
        {.label = QStringLiteral("Room Nights"),
         .value = count(&BreakfastDayRow::roomNights),
         .numeric = true,
         .sortKey = key(&BreakfastDayRow::roomNights)},
        {.label = QStringLiteral("Adults"),
         .value = count(&BreakfastDayRow::adults),
         .numeric = true,
         .sortKey = key(&BreakfastDayRow::adults)},
        {.label = QStringLiteral("Children"),
         .value = count(&BreakfastDayRow::children),
         .numeric = true,
         .sortKey = key(&BreakfastDayRow::children)},
        {.label = QStringLiteral("Guest Covers"),
         .value = count(&BreakfastDayRow::guestCovers),
         .numeric = true,
         .sortKey = key(&BreakfastDayRow::guestCovers),
         .priority = DvColumnPriority::amount}};
    // Names a row by its day, such as breakfast_day_row_2025-03-01, so the name does not depend on
    // the sort order. It is unique as long as byDay has one row a day.
    inputs.rowKey = [](const BreakfastDayRow& row) {
        return QStringLiteral("breakfast_day_row_%1").arg(pythonDateFmt.format(row.date.date()));
    };
    // An index into the columns above: 0 is Date, so the oldest day comes first. Reordering the
    // columns means changing it as well.
    inputs.initialSortColumn = 0;
    inputs.initialAscending = true;
    inputs.shrinkWrap = true;
    auto* table = new DvDataTable;
    table->setObjectName(QStringLiteral("breakfast_table"));
    table->setInputs(std::move(inputs));
    column->addWidget(table);
    column->addStretch(1);
    return verticalScrollArea(content);
}
