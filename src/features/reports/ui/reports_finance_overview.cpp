/*
 * Shows the finance figures of one period and keeps them in step with the selector, the picker and
 * the window width. A change of period goes through applyRange, which stores the dates and preset
 * and starts a load; the load numbers itself with request_, so a late answer to an older one is
 * dropped. The state lives in loading_, error_, data_ and downloading_, and showState rebuilds the
 * whole body from it. Code that changes one of these fields therefore has to call showState
 * afterwards, and the widgets in the body hold no state worth keeping.
 */
#include "features/reports/ui/reports_finance_overview.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/utilities.h"
#include "features/reports/finance_figures.h"
#include "features/reports/finance_report.h"
#include "features/reports/reports_service.h"
#include "features/reports/ui/cashflow_card.h"
#include "features/reports/ui/finance_cards.h"
#include "features/reports/ui/report_page_support.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/card_rows.h"
#include "shared/ui/date_range_picker.h"
#include "shared/ui/file_export.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/max_width_layout.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/vertical_scroll_area.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int contentMaxWidth = 1040;

// Drops the times of day, so two inputs that differ in the hour alone give the same period.
ReportRange datesOf(const QPair<QDateTime, QDateTime>& range) {
    return {range.first.date(), range.second.date()};
}

// The selected segment's background: the money-in colour taken 85 % of the way to white.
QString selectedSegmentColor() {
    // The same money-in colour draws the segment's border and text, so the selected fill stays a
    // tint of it.
    const QColor base = financeHexColor(QString::fromLatin1(finance_colors::moneyIn));
    // Moves a channel 85 % of its distance to 255: 100 becomes 100 + 155 * 0.85 = 231.75, rounded
    // to 232, while 255 stays 255.
    const auto blend = [](int channel) { return qRound(channel + (255 - channel) * 0.85); };
    return QColor(blend(base.red()), blend(base.green()), blend(base.blue())).name();
}

// Puts the parts in one row when wide, otherwise one under the other. The alignment counts in the
// wide row alone; stacked parts fill the width. The holder has no parent yet, so the caller must
// put it in a layout, and the parts become its children.
QWidget* sideBySide(const QList<QWidget*>& parts, bool wide, int spacing, Qt::Alignment alignment = {}) {
    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(spacing);
    for (int i = 0; i < parts.size(); ++i) {
        if (wide) {
            // Equal shares of the row whatever the parts ask for, down to what each part needs.
            QSizePolicy policy = parts.at(i)->sizePolicy();
            // With this policy the layout disregards the part's own width hints, so the equal
            // column stretches below decide the shares.
            policy.setHorizontalPolicy(QSizePolicy::Ignored);
            parts.at(i)->setSizePolicy(policy);
            // An ignored width policy also takes away the part's own lower limit, so the column
            // has to carry it. It is measured once, here; a part whose minimum grows later would
            // not widen its column.
            grid->setColumnMinimumWidth(i, parts.at(i)->minimumSizeHint().width());
            grid->addWidget(parts.at(i), 0, i, alignment);
            grid->setColumnStretch(i, 1);
        } else {
            grid->addWidget(parts.at(i), i, 0);
        }
    }
    return holder;
}

}  // namespace

// Builds the fixed frame (selector, range line, scroll area) once; what lies in bodyHolder_ is
// replaced on each showState. The connections and the shortcut come before the closing applyRange,
// because that call already shows a state and starts the first load.
ReportsFinanceOverview::ReportsFinanceOverview(QPair<QDateTime, QDateTime> range, QWidget* parent)
    : QWidget(parent),
      input_(range),
      segments_(new QButtonGroup(this)),
      rangeLine_(new QPushButton),
      bodyHolder_(new QVBoxLayout) {
    setObjectName(QStringLiteral("reports_finance_overview"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(8);

    auto* selectorRow = new QHBoxLayout;
    selectorRow->setSpacing(0);
    selectorRow->addStretch(1);
    // The segments scroll sideways when the window is too narrow for them.
    auto* segmentsHolder = new QWidget;
    segmentsHolder->setObjectName(QStringLiteral("report_range_segments"));
    auto* segmentsRow = new QHBoxLayout(segmentsHolder);
    segmentsRow->setContentsMargins(0, 0, 0, 0);
    segmentsRow->setSpacing(0);
    const QString color = QString::fromLatin1(finance_colors::moneyIn);
    const struct {
        RangePreset preset;
        const char* key;
        const char* label;
    } segments[] = {{RangePreset::today, "report_range_today", "Today"},
                    {RangePreset::thisWeek, "report_range_week", "This week"},
                    {RangePreset::thisMonth, "report_range_month", "This month"},
                    {RangePreset::custom, "report_range_custom", "Custom"}};
    // The first and last segments get the rounded outer corners. The later ones shift one pixel
    // left so that neighbouring borders overlap into a single line.
    for (int i = 0; i < static_cast<int>(std::size(segments)); ++i) {
        auto* button = new QPushButton(QString::fromUtf8(segments[i].label));
        button->setObjectName(QString::fromLatin1(segments[i].key));
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        const QString radius =
            i == 0   ? QStringLiteral("border-top-left-radius: 16px; border-bottom-left-radius: 16px;")
            : i == 3 ? QStringLiteral("border-top-right-radius: 16px; border-bottom-right-radius: 16px;")
                     : QString();
        button->setStyleSheet(
            QStringLiteral("QPushButton { color: %1; border: 1px solid %1; %2 padding: 6px 16px; background: "
                           "transparent; margin-left: %3px; } QPushButton:checked { background: %4; } "
                           "QPushButton:focus { border-width: 2px; }")
                .arg(color, radius, i == 0 ? QStringLiteral("0") : QStringLiteral("-1"),
                     selectedSegmentColor()));
        // The preset's enum value is the button's id: the click handler casts the id back to a
        // preset, and updateSelector finds the button from the preset.
        segments_->addButton(button, static_cast<int>(segments[i].preset));
        segmentsRow->addWidget(button);
    }
    selectorRow->addWidget(sidewaysScrollArea(segmentsHolder));
    selectorRow->addStretch(1);
    QToolButton* refresh = reportRefreshButton(QStringLiteral("finance_refresh"));
    // Refreshing without progress leaves the present figures up until the answer comes.
    connect(refresh, &QToolButton::clicked, this, [this] { fetchFinanceReport(false); });
    selectorRow->addWidget(refresh);
    column->addLayout(selectorRow);

    rangeLine_->setObjectName(QStringLiteral("finance_range_line"));
    rangeLine_->setFlat(true);
    rangeLine_->setCursor(Qt::PointingHandCursor);
    rangeLine_->setIcon(appIcon(AppIcon::editCalendar, themeColor(ColorRole::onSurfaceVariant), 16));
    rangeLine_->setFont(themeFont(TextRole::bodySmall));
    rangeLine_->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 4px; %1 }").arg(reportSecondaryStyle()));
    column->addWidget(rangeLine_, 0, Qt::AlignHCenter);
    column->addLayout(bodyHolder_, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = verticalScrollArea(withMaxWidth(content, contentMaxWidth));
    scroll->setObjectName(QStringLiteral("finance_scroll"));
    outer->addWidget(scroll);

    // idClicked comes from user clicks and not from setChecked, so updateSelector can check a
    // button without starting another load. "Custom" opens the picker even when it is already
    // selected, to allow picking other days; clicking another preset that is already selected does
    // nothing.
    connect(segments_, &QButtonGroup::idClicked, this, [this](int id) {
        const auto chosen = static_cast<RangePreset>(id);
        if (chosen == RangePreset::custom) {
            selectCustomRange();
        } else if (chosen != preset_) {
            selectPreset(chosen);
        }
    });
    connect(rangeLine_, &QPushButton::clicked, this, [this] { selectCustomRange(); });
    f5_ = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 works while the focus is on this widget or one of its children, so it does not fire for
    // other parts of the window.
    f5_->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5_, &QShortcut::activated, this, [this] { fetchFinanceReport(false); });

    // The starting preset is worked out from the dates, so a range that matches a preset lights up
    // that segment.
    const ReportRange start = datesOf(input_);
    applyRange(start, presetForRange(start, today()));
}

QDate ReportsFinanceOverview::today() const {
    return Clock::instance().now().date();
}

// Compares the times of day too: the same dates with another hour count as a new input and load
// again. A range the user has picked since is replaced when a different input arrives, but
// survives an equal one.
void ReportsFinanceOverview::setInputRange(QPair<QDateTime, QDateTime> range) {
    if (range == input_) {
        return;
    }
    input_ = range;
    const ReportRange dates = datesOf(range);
    applyRange(dates, presetForRange(dates, today()));
}

// The one place that sets range_ and preset_, always together and before the load, since the load
// reads range_ and the selector reads both.
void ReportsFinanceOverview::applyRange(ReportRange range, RangePreset preset) {
    range_ = range;
    preset_ = preset;
    fetchFinanceReport(true);
}

// Unlike a click on the selected segment, a direct call loads again even when the preset is
// unchanged.
void ReportsFinanceOverview::selectPreset(RangePreset preset) {
    // The chosen preset stays chosen even when its days are another preset's too.
    applyRange(rangeForPreset(preset, today()), preset);
}

// Waits for the picker, then applies the picked days. The widget can be destroyed while the dialog
// is open, for instance by a change of tab, so the guarded pointer is checked before a member is
// touched.
QCoro::Task<> ReportsFinanceOverview::selectCustomRange() {
    QPointer<ReportsFinanceOverview> self(this);
    const QDate now = today();
    DateRangePickerDialog::Options options;
    options.helpText = AppLocalizations::of(this).reportSelectPeriod();
    options.firstDate = now.addDays(-reportPickerDaysBack);
    // Days after today cannot be picked.
    options.lastDate = now;
    options.initial = DateRange{range_.start, range_.end};
    const std::optional<DateRange> picked = co_await pickDateRange(this, options);
    if (!self) {
        co_return;
    }
    if (!picked) {
        // The click has already checked the "Custom" button, so a cancelled dialog must put the
        // mark back on the preset still in force.
        self->updateSelector();
        co_return;
    }
    const ReportRange range{picked->start, picked->end};
    // Picked days that equal a preset's days select that preset rather than "Custom".
    self->applyRange(range, presetForRange(range, self->today()));
}

void ReportsFinanceOverview::fetchFinanceReport(bool showProgress) {
    // Every load supersedes the ones before it: their answers are dropped when they come.
    const quint64 request = ++request_;
    error_.reset();
    // Too long a period is not requested at all. Because the request number has already moved on,
    // an answer still under way cannot fill data_ again after this reset, and buildBody shows the
    // notice for the same condition.
    if (rangeDays() > financeMaxRangeDays) {
        loading_ = false;
        data_.reset();
        showState();
        return;
    }
    // The progress state has to be set before showState, which draws from it. The load comes last
    // and gets the range as a copy, so a later change of range_ does not affect it.
    loading_ = showProgress;
    showState();
    load(range_, request);
}

// Fetches one period and stores the outcome, unless a newer request or the end of the widget has
// made it irrelevant.
QCoro::Task<> ReportsFinanceOverview::load(ReportRange range, quint64 request) {
    QPointer<ReportsFinanceOverview> self(this);
    std::optional<QString> failure;
    std::optional<FinanceData> answer;
    try {
        answer = co_await ReportsService::fetchFinance(range);
    } catch (...) {
        failure = backendFormError(std::current_exception());
    }
    // If request 4 is still waiting when request 5 starts, request_ is 5 and the answer to 4 stops
    // here, whether it is a result or an error. It must not touch loading_ either, as that now
    // belongs to request 5.
    if (!self || request != self->request_) {
        co_return;
    }
    // A failed load leaves the earlier figures in data_ and records just the error.
    if (answer) {
        self->data_ = std::move(answer);
    }
    self->error_ = failure;
    self->loading_ = false;
    self->showState();
}

// Builds the PDF from the figures on screen and hands it over for saving. Does nothing without
// figures or while another download runs, so downloading_ must be cleared on each path where the
// widget still exists.
QCoro::Task<> ReportsFinanceOverview::downloadFinanceReport() {
    if (downloading_ || !data_) {
        co_return;
    }
    QPointer<ReportsFinanceOverview> self(this);
    // A copy, because a refresh may replace data_ during the waits below; the contents and the
    // file name then still belong to the same period.
    const FinanceData data = *data_;
    downloading_ = true;
    // Rebuilds the body so that the button appears disabled with its spinner.
    showState();
    std::optional<QString> failure;
    try {
        const QByteArray bytes = co_await printableFinanceReport(data, reportUserConfig(this));
        // Building the document may outlast the page; in that case nothing is saved.
        if (!self) {
            co_return;
        }
        co_await saveOrDownloadBytes(bytes, financeReportFileName(data), self);
    } catch (...) {
        failure = backendFormError(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        SnackBarMessenger::of(self)->showSnackBar(*failure, MessageType::error);
    }
    // Reached after success and after failure alike, so the button becomes usable again in both
    // cases.
    self->downloading_ = false;
    self->showState();
}

// Goes by the width of the window, not of this widget, so the steps hold whatever margins lie
// around the page.
int ReportsFinanceOverview::layoutMode() const {
    // 0 below 700 wide (one card a row), 1 below 1200, 2 from 1200: the to-collect strip's three steps.
    return GridConfiguration{1, 2, 3}.columnsFor(window()->width()) - 1;
}

void ReportsFinanceOverview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Rebuilds when a step is crossed, not on each pixel: going from 1100 to 1190 changes nothing,
    // from 1190 to 1210 moves from mode 1 to mode 2. Without figures there is nothing that depends
    // on the mode.
    if (data_ && layoutMode() != shownMode_) {
        showState();
    }
}

// An enabled shortcut consumes F5 before it arrives here, so one key press does not load twice.
void ReportsFinanceOverview::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        fetchFinanceReport(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReportsFinanceOverview::updateSelector() {
    // The button group is exclusive, so checking this button unchecks the one before it.
    if (QAbstractButton* button = segments_->button(static_cast<int>(preset_))) {
        button->setChecked(true);
    }
    const int days = rangeDays();
    // The two dates fill the two lowest placeholders in one call, then the day count and the
    // plural ending take the remaining ones in turn. A single day reads "1 day", a week "7 days".
    rangeLine_->setText(
        QStringLiteral("%1 - %2 \u00B7 %3 day%4")
            .arg(shortDateFmtWithYear.format(range_.start), shortDateFmtWithYear.format(range_.end))
            .arg(days)
            .arg(range_.start == range_.end ? QString() : QStringLiteral("s")));
}

void ReportsFinanceOverview::showState() {
    updateSelector();
    // Must be set before buildBody, since buildFigures chooses its arrangement from shownMode_,
    // and resizeEvent later compares with it.
    shownMode_ = layoutMode();
    replaceReportBody(bodyHolder_, body_, buildBody());
    // The error notice's Refresh takes F5 itself; two owners of one key would leave it doing nothing.
    if (f5_) {
        // Off exactly while an error is set and no load is in progress; a retry with progress
        // turns it on again.
        f5_->setEnabled(!(error_ && !loading_));
    }
}

// A centred icon, title and text in place of the figures. The widget is returned without a parent,
// for the body holder to take over.
QWidget* ReportsFinanceOverview::inlineNotice(AppIcon icon, const QString& title, const QString& message) {
    auto* notice = new QWidget;
    auto* column = new QVBoxLayout(notice);
    column->setContentsMargins(16, 48, 16, 48);
    column->setSpacing(12);
    auto* image = new QLabel;
    image->setPixmap(appIconPixmap(icon, themeColor(ColorRole::onSurfaceVariant), 72));
    image->setAlignment(Qt::AlignCenter);
    column->addWidget(image);
    auto* heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("finance_notice_title"));
    heading->setFont(themeFont(TextRole::titleLarge));
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    auto* text = new QLabel(message);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(reportSecondaryStyle());
    text->setMaximumWidth(420);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return notice;
}

// Chooses what stands below the selector, in this order: nothing without a user config, the notice
// for too long a period, then loading, error or figures.
QWidget* ReportsFinanceOverview::buildBody() {
    // The figures read the organisation's country and other settings from the config, so they
    // cannot be built without it.
    if (!reportHasUserConfig(this)) {
        return new QWidget;
    }
    // The same test as in fetchFinanceReport, which skips the request; here it explains why there
    // are no figures.
    if (rangeDays() > financeMaxRangeDays) {
        return inlineNotice(AppIcon::dateRange, QStringLiteral("Range too large"),
                            QStringLiteral("Finance figures are available for up to 100 days at a time. Pick "
                                           "Today, This week, or This month above."));
    }
    // The figures are built through a callback, so the code that reads data_ runs when they are
    // wanted. The last callback lets the body start a new load itself.
    return reportStateBody(
        std::nullopt, loading_, error_,
        [this]() -> QWidget* {
            // There may be neither a load with progress nor an error and still no figures, as when
            // a refresh without progress starts before the first answer.
            if (!data_) {
                return new QWidget;
            }
            if (data_->isEmpty()) {
                return inlineNotice(
                    AppIcon::payments, QStringLiteral("No money moved"),
                    QStringLiteral("No invoices or expenses were recorded in this period. Once you "
                                   "start billing guests or logging expenses, your money-in vs "
                                   "money-out picture shows up here."));
            }
            return buildFigures();
        },
        [this](bool showLoading) { fetchFinanceReport(showLoading); });
}

// Requires data_ to hold a value, which buildBody checks first. Runs again on each showState, so
// the cards and the button are new each time.
QWidget* ReportsFinanceOverview::buildFigures() {
    const FinanceData& data = *data_;
    const UserConfig config = reportUserConfig(this);
    const QString country = config.orgCountry;
    const bool wide = shownMode_ > 0;
    auto* figures = new QWidget;
    figures->setObjectName(QStringLiteral("report_revenue_data"));
    auto* column = new QVBoxLayout(figures);
    column->setContentsMargins(0, 16, 0, 0);
    column->setSpacing(24);
    // In a row the two cards share the width with 48 between them and are centred on each other;
    // stacked they stand 24 apart.
    column->addWidget(sideBySide({new FinanceHeroCard(data, country), new CashflowCard(data.cashflowTrend)},
                                 wide, wide ? 48 : 24, wide ? Qt::AlignVCenter : Qt::Alignment()));
    // Side by side from 700 px, one under the other where side by side would cut their legends.
    column->addWidget(
        new CardRows({new FinanceDonutCard(QStringLiteral("Where it came from"), data.totalRevenue,
                                           financeInvoiceSlices(data, config), country),
                      new FinanceDonutCard(QStringLiteral("Where it went"), data.totalExpenses,
                                           financeExpenseSlices(data, config), country)},
                     wide ? 2 : 1, 16, 24));
    column->addWidget(new FinanceCashPositionCard(data, config, country));
    column->addWidget(new FinanceToCollectStrip(data, country, window()->width()));

    // The bounds are turned into local time before the day is taken: 23:00 UTC is already 01:00 of
    // the next day two hours east.
    auto* footnote =
        new QLabel(QStringLiteral("Money in reflects invoices dated %1 \u2013 %2; money out reflects "
                                  "expenses in the same window.")
                       .arg(shortDateFmtWithYear.format(data.reportFrom.toLocalTime()),
                            shortDateFmtWithYear.format(data.reportTo.toLocalTime())));
    footnote->setObjectName(QStringLiteral("finance_footnote"));
    footnote->setWordWrap(true);
    footnote->setAlignment(Qt::AlignCenter);
    QFont italic = themeFont(TextRole::bodySmall);
    italic.setItalic(true);
    footnote->setFont(italic);
    footnote->setStyleSheet(reportSecondaryStyle());
    column->addWidget(footnote);

    auto* download = new QPushButton(QStringLiteral("Download PDF"));
    download->setObjectName(QStringLiteral("finance_download_pdf"));
    styleTonalButton(download);
    // A rebuild during a download, for example after a resize, has to give the new button the
    // running state again.
    download->setEnabled(!downloading_);
    if (downloading_) {
        auto* spinner = new BaseProgressIndicator(16);
        // The spinner is laid over the button's left edge, and the leading spaces in the text keep
        // the words clear of it.
        auto* holder = new QHBoxLayout(download);
        holder->setContentsMargins(12, 0, 0, 0);
        holder->addWidget(spinner, 0, Qt::AlignLeft | Qt::AlignVCenter);
        download->setText(QStringLiteral("      Download PDF"));
    } else {
        download->setIcon(QIcon(reportDownloadIcon(themeColor(ColorRole::onSecondaryContainer), 16)));
    }
    connect(download, &QPushButton::clicked, this, [this] { downloadFinanceReport(); });
    column->addWidget(download, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return figures;
}
