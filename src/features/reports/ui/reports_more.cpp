/*
 * Shows one day's reports: two sections that load their figures when opened, and a grid of buttons
 * that each fetch a report and save it as a file. selectedDate_ governs both, and changing it
 * clears the sections and reloads the open ones. Each section keeps its report, its error and the
 * day it is loading for, from which showSection redraws it. Downloads run one at a time under
 * runningDownload_, and updateTiles passes that state on to the buttons. Work that waits checks a
 * guarded pointer before touching the page again.
 */
#include "features/reports/ui/reports_more.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/utilities.h"
#include "features/reports/report_documents.h"
#include "features/reports/reports_service.h"
#include "features/reports/ui/report_page_support.h"
#include "features/reports/ui/report_summary_views.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/date_picker_dialog.h"
#include "shared/ui/file_export.h"
#include "shared/ui/line_limited_label.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/vertical_scroll_area.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The short report name goes in the middle, so "channel-mix" gives a name with
// "channel-mix-report" before the date.
QString pdfFileName(const QString& report, QDate date) {
    return QStringLiteral("dovrel-%1-report-%2.pdf").arg(report, pythonDateFmt.format(date));
}

// A single report: fetch its record, build its document, save it; nothing more once the tab is gone.
template <typename T>
QCoro::Task<> downloadPdf(QPointer<QWidget> screen, QDate date, QString report,
                          QCoro::Task<T> (*fetch)(QDate), QCoro::Task<QByteArray> (*build)(T, UserConfig)) {
    // The parameters are taken by value because they must outlive the waits; a reference to a
    // caller's temporary would dangle after the first one. An exception from a step passes to
    // runDownload, which reports it.
    T record = co_await fetch(date);
    // Checked after each wait, since the user config is looked up from the widget and the saving
    // step is given it as well.
    if (!screen) {
        co_return;
    }
    const QByteArray bytes = co_await build(std::move(record), reportUserConfig(screen));
    if (!screen) {
        co_return;
    }
    co_await saveOrDownloadBytes(bytes, pdfFileName(report, date), screen);
}

// Like downloadPdf, but one fetch brings seven records, which the document takes as separate
// arguments and so does not fit that template's signature.
QCoro::Task<> downloadManagerReport(QPointer<QWidget> screen, QDate date) {
    ManagerReportData data = co_await ReportsService::fetchManagerReport(date);
    if (!screen) {
        co_return;
    }
    const QByteArray bytes = co_await printableManagerReport(
        data.occupancy, data.revenue, data.folios, data.exceptions, data.expenses, data.housekeeping,
        data.channelMix, reportUserConfig(screen));
    if (!screen) {
        co_return;
    }
    co_await saveOrDownloadBytes(bytes, pdfFileName(QStringLiteral("manager"), date), screen);
}

// The register arrives as finished CSV, so there is no document to build and no user config to
// read; the bytes are decoded as UTF-8.
QCoro::Task<> downloadGuestRegister(QPointer<QWidget> screen, QDate date) {
    const QByteArray csv = co_await ReportsService::fetchGuestRegister(date);
    if (!screen) {
        co_return;
    }
    co_await saveOrDownloadCsv(QString::fromUtf8(csv),
                               QStringLiteral("dovrel-guest-register-%1.csv").arg(pythonDateFmt.format(date)),
                               screen);
}

}  // namespace

// A framed row with a label and, at its right, either the download icon or a spinner. It takes
// keyboard focus and carries an accessible name, as a plain frame offers neither by itself.
ReportButton::ReportButton(const QString& label, QWidget* parent)
    : QFrame(parent), label_(label), icon_(new QLabel), spinner_(new BaseProgressIndicator(16)) {
    setObjectName(QStringLiteral("report_button"));
    setAccessibleName(label);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(
        QStringLiteral("#report_button { border: 1px solid #BDBDBD; border-radius: 8px; background: "
                       "transparent; } #report_button:focus { border-color: %1; }")
            .arg(themeColorName(ColorRole::primary)));
    auto* text = new QLabel(label);
    text->setObjectName(QStringLiteral("report_button_label"));
    icon_->setPixmap(reportDownloadIcon(themeColor(ColorRole::onSurface), 16));
    icon_->setFixedSize(16, 16);
    spinner_->hide();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 16, 8, 16);
    row->addWidget(text, 1);
    row->addWidget(icon_);
    row->addWidget(spinner_);
    // Starts idle: icon shown, full strength, taps accepted.
    setState(false, false, true);
}

// The three flags are independent of each other: busy swaps the icon for the spinner, dimmed
// halves the opacity, and reacting decides whether taps are reported. updateTiles chooses the
// combinations.
void ReportButton::setState(bool busy, bool dimmed, bool reacting) {
    busy_ = busy;
    dimmed_ = dimmed;
    reacting_ = reacting;
    icon_->setVisible(!busy);
    spinner_->setVisible(busy);
    setCursor(reacting ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (dimmed) {
        // The widget takes ownership of the effect and deletes the one it had, so a new one per
        // call does not pile up; passing null removes it.
        auto* effect = new QGraphicsOpacityEffect(this);
        effect->setOpacity(0.5);
        setGraphicsEffect(effect);
    } else {
        setGraphicsEffect(nullptr);
    }
}

void ReportButton::mouseReleaseEvent(QMouseEvent* event) {
    QFrame::mouseReleaseEvent(event);
    // The release must fall inside the button, so pressing and then dragging off it cancels the
    // tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && reacting_) {
        Q_EMIT tapped();
    }
}

void ReportButton::keyPressEvent(QKeyEvent* event) {
    // Return, the keypad's Enter and Space act like a click. While the button is not reacting, the
    // key goes to the base class as any other would.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
        reacting_) {
        Q_EMIT tapped();
        return;
    }
    QFrame::keyPressEvent(event);
}

// A card with a clickable header over a body that starts hidden. The key serves as the object name
// and as the style selector, so it must be usable as both and should differ between sections.
ReportSection::ReportSection(const QString& key, const QString& title, QWidget* parent)
    : QFrame(parent), header_(new QPushButton), body_(new QWidget), bodyLayout_(new QVBoxLayout(body_)) {
    setObjectName(key);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                      .arg(key, themeColorName(ColorRole::surfaceContainerLowest),
                           themeColorName(ColorRole::outlineVariant)));
    header_->setObjectName(key + QStringLiteral("_header"));
    header_->setText(title);
    header_->setFlat(true);
    header_->setCursor(Qt::PointingHandCursor);
    // The mirrored direction puts the arrow on the right of the title, where a button would
    // normally have its icon on the left.
    header_->setLayoutDirection(Qt::RightToLeft);
    header_->setFont(themeFont(TextRole::titleMedium));
    header_->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 14px 16px; border: none; }"));
    header_->setIcon(appIcon(AppIcon::expandMore, themeColor(ColorRole::onSurfaceVariant)));
    connect(header_, &QPushButton::clicked, this, [this] { setExpanded(!expanded_); });
    bodyLayout_->setContentsMargins(16, 0, 16, 16);
    body_->hide();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header_);
    column->addWidget(body_);
}

void ReportSection::setExpanded(bool expanded) {
    // Setting the present state again sends no signal, so it cannot start another load.
    if (expanded == expanded_) {
        return;
    }
    expanded_ = expanded;
    body_->setVisible(expanded);
    header_->setIcon(appIcon(expanded ? AppIcon::expandLess : AppIcon::expandMore,
                             themeColor(ColorRole::onSurfaceVariant)));
    // Sent last, so that a listener finds the body and the arrow already in the new state.
    Q_EMIT expandedChanged(expanded);
}

// Replaces the body's content and takes ownership of the new one; null leaves the section empty.
// The old content is hidden at once because its deletion waits for the event loop, and both would
// otherwise be visible for a moment.
void ReportSection::setContent(QWidget* content) {
    if (content_) {
        content_->deleteLater();
        content_->hide();
    }
    content_ = content;
    if (content_) {
        bodyLayout_->addWidget(content_);
    }
}

// Starts on yesterday with both sections closed, so nothing is fetched until a section is opened
// or a button is tapped.
ReportsMore::ReportsMore(QWidget* parent)
    : QWidget(parent), dateButton_(new QPushButton), tileGrid_(new QGridLayout) {
    setObjectName(QStringLiteral("reports_more"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    today_ = Clock::instance().now().date();
    // Yesterday by the calendar, so the morning after a clock change still opens on the day before.
    selectedDate_ = today_.addDays(-1);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("report_daily_data"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto* dateRow = new QHBoxLayout;
    dateRow->setSpacing(8);
    auto* reportsFor = new QLabel(QStringLiteral("Reports for"));
    reportsFor->setFont(themeFont(TextRole::titleMedium));
    dateRow->addWidget(reportsFor);
    dateButton_->setObjectName(QStringLiteral("report_date_button"));
    dateButton_->setIcon(appIcon(AppIcon::editCalendar, themeColor(ColorRole::primary), 18));
    dateButton_->setText(shortDateFmtWithYear.format(selectedDate_));
    styleTextButton(dateButton_);
    connect(dateButton_, &QPushButton::clicked, this, [this] { chooseDate(); });
    dateRow->addWidget(dateButton_);
    dateRow->addStretch();
    column->addLayout(dateRow);

    occupancy_.card =
        new ReportSection(QStringLiteral("report_section_occupancy"), l10n.reportOccupancyTitle());
    // Loading hangs on the expanded signal, so a section that is never opened costs no request.
    // Closing it keeps the report, and opening it again shows that report without a new fetch.
    connect(occupancy_.card, &ReportSection::expandedChanged, this, [this](bool expanded) {
        if (expanded) {
            loadOccupancy();
        }
    });
    column->addWidget(occupancy_.card);
    revenue_.card = new ReportSection(QStringLiteral("report_section_revenue"), l10n.reportRevenueTitle());
    connect(revenue_.card, &ReportSection::expandedChanged, this, [this](bool expanded) {
        if (expanded) {
            loadRevenue();
        }
    });
    column->addWidget(revenue_.card);

    // Wraps plain functions and lambdas alike into a Download, so the list can hold both.
    const auto pdf = [](const QString& label, auto operation) { return Download{label, operation}; };
    // The order here is the order of the tiles. The label is also the key by which startDownload
    // and updateTiles find an entry, so two entries must not share one.
    downloads_ = {
        pdf(QStringLiteral("Manager Report"), &downloadManagerReport),
        pdf(QStringLiteral("Occupancy"),
            [](QPointer<QWidget> screen, QDate date) {
                // The record type is named explicitly and ties the fetch function to the matching
                // document builder; a mismatched pair would not compile.
                return downloadPdf<OccupancyReport>(screen, date, QStringLiteral("occupancy"),
                                                    &ReportsService::fetchOccupancy,
                                                    &printableOccupancyReport);
            }),
        pdf(QStringLiteral("Revenue"),
            [](QPointer<QWidget> screen, QDate date) {
                return downloadPdf<RevenueReport>(screen, date, QStringLiteral("revenue"),
                                                  &ReportsService::fetchRevenue, &printableRevenueReport);
            }),
        pdf(QStringLiteral("Folios"),
            [](QPointer<QWidget> screen, QDate date) {
                return downloadPdf<FoliosReport>(screen, date, QStringLiteral("folios"),
                                                 &ReportsService::fetchFolios, &printableFoliosReport);
            }),
        pdf(QStringLiteral("Channel Mix"),
            [](QPointer<QWidget> screen, QDate date) {
                return downloadPdf<ChannelMixReport>(screen, date, QStringLiteral("channel-mix"),
                                                     &ReportsService::fetchChannelMix,
                                                     &printableChannelMixReport);
            }),
        pdf(QStringLiteral("Housekeeping"),
            [](QPointer<QWidget> screen, QDate date) {
                return downloadPdf<HousekeepingReport>(screen, date, QStringLiteral("housekeeping"),
                                                       &ReportsService::fetchHousekeeping,
                                                       &printableHousekeepingReport);
            }),
        pdf(QStringLiteral("Expenses"),
            [](QPointer<QWidget> screen, QDate date) {
                return downloadPdf<ExpensesReport>(screen, date, QStringLiteral("expenses"),
                                                   &ReportsService::fetchExpenses, &printableExpensesReport);
            }),
        pdf(QStringLiteral("Guest Register"), &downloadGuestRegister),
    };
    for (const Download& download : downloads_) {
        auto* tile = new ReportButton(download.label);
        // Captured as a copy, because the loop variable is a reference that ends with the loop's
        // step.
        const QString label = download.label;
        connect(tile, &ReportButton::tapped, this, [this, label] { startDownload(label); });
        tiles_.append(tile);
    }
    tileGrid_->setContentsMargins(0, 0, 0, 0);
    tileGrid_->setHorizontalSpacing(16);
    tileGrid_->setVerticalSpacing(16);
    column->addLayout(tileGrid_);
    // Needs tiles_ to be filled, and places them for the first time; later calls come from
    // resizeEvent.
    layoutTiles();

    // The note wraps between words in a narrow window.
    auto* note = new LineLimitedLabel(
        QStringLiteral("These reports can be tailored to your needs \u2014 reach out if you'd like different "
                       "data, or notice anything that looks incorrect."),
        0);
    note->setObjectName(QStringLiteral("report_daily_note"));
    column->addWidget(new MessageBubble({.type = MessageType::info, .child = note}));
    column->addStretch();

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QScrollArea* scroll = verticalScrollArea(content);
    scroll->setObjectName(QStringLiteral("report_daily_scroll"));
    outer->addWidget(scroll);
    // Lets the page itself take the focus, so that F5 reaches keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
}

// Read from the clock on each call, not from today_, so the bounds move on when the page stays
// open past midnight.
QDate ReportsMore::firstSelectableDate() const {
    return Clock::instance().now().date().addDays(-365);
}

// Tomorrow can be picked as well.
QDate ReportsMore::lastSelectableDate() const {
    return Clock::instance().now().date().addDays(1);
}

// Makes a day current and forgets what was loaded for the one before. It does not skip an
// unchanged day, which is how F5 reloads: clearing the reports is what lets the loads below go
// past their early return.
void ReportsMore::selectDate(QDate date) {
    selectedDate_ = date;
    dateButton_->setText(shortDateFmtWithYear.format(date));
    occupancy_.report.reset();
    occupancy_.error.reset();
    revenue_.report.reset();
    revenue_.error.reset();
    // Redraws both sections after the reset, so a closed one does not show the previous day's
    // figures when it is next opened.
    showOccupancy();
    showRevenue();
    // An open section shows the new day at once instead of waiting to be closed and opened again.
    if (occupancy_.card->isExpanded()) {
        loadOccupancy();
    }
    if (revenue_.card->isExpanded()) {
        loadRevenue();
    }
}

// A cancelled picker leaves the day and the loaded reports alone.
QCoro::Task<> ReportsMore::chooseDate() {
    QPointer<ReportsMore> self(this);
    const std::optional<QDate> picked =
        co_await pickDate(this, selectedDate_, firstSelectableDate(), lastSelectableDate());
    if (self && picked) {
        self->selectDate(*picked);
    }
}

// Starts the load and lets it run on by itself; the coroutine handles its own errors, so dropping
// the task loses none.
void ReportsMore::loadOccupancy() {
    loadOccupancyOnScreen();
}

void ReportsMore::loadRevenue() {
    loadRevenueOnScreen();
}

QCoro::Task<> ReportsMore::loadOccupancyOnScreen() {
    // Nothing to do when the report is there or this very day is being fetched. A load for another
    // day does not stop a new one, and an earlier error does not prevent another attempt.
    if (occupancy_.report || occupancy_.loadingFor == selectedDate_) {
        co_return;
    }
    const QDate date = selectedDate_;
    // Set before showOccupancy, which shows the spinner when this day equals the selected one.
    occupancy_.loadingFor = date;
    occupancy_.error.reset();
    showOccupancy();
    QPointer<ReportsMore> self(this);
    std::optional<OccupancyReport> report;
    std::optional<QString> error;
    try {
        report = co_await ReportsService::fetchOccupancy(date);
    } catch (...) {
        error = backendFormError(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    // Clears its own mark and no other. If the 3rd is loading and the user goes to the 4th,
    // loadingFor is the 4th; the late answer for the 3rd leaves it, and the spinner, in place.
    if (occupancy_.loadingFor == date) {
        occupancy_.loadingFor.reset();
    }
    // An answer for a day no longer selected is dropped.
    if (date == selectedDate_) {
        occupancy_.report = report;
        occupancy_.error = error;
    }
    showOccupancy();
}

// The same steps as loadOccupancyOnScreen, on revenue_; a change to the order of one belongs in
// the other too.
QCoro::Task<> ReportsMore::loadRevenueOnScreen() {
    if (revenue_.report || revenue_.loadingFor == selectedDate_) {
        co_return;
    }
    const QDate date = selectedDate_;
    revenue_.loadingFor = date;
    revenue_.error.reset();
    showRevenue();
    QPointer<ReportsMore> self(this);
    std::optional<RevenueReport> report;
    std::optional<QString> error;
    try {
        report = co_await ReportsService::fetchRevenue(date);
    } catch (...) {
        error = backendFormError(std::current_exception());
    }
    if (!self) {
        co_return;
    }
    // A newer load for another day has put its own date here, and that must stay.
    if (revenue_.loadingFor == date) {
        revenue_.loadingFor.reset();
    }
    // An answer for a day that is no longer selected is dropped, its error included.
    if (date == selectedDate_) {
        revenue_.report = report;
        revenue_.error = error;
    }
    showRevenue();
}

// Redraws a section from its state, in order of precedence: a spinner while the selected day
// loads, then the error, then the report through the given view. With none of these the content is
// null and the section is emptied.
template <typename T, typename View>
void ReportsMore::showSection(Section<T>& section, const std::function<View*(const T&)>& view) {
    QWidget* content = nullptr;
    // A load still running for another day does not count as progress for this one.
    if (section.loadingFor == selectedDate_) {
        content = new QWidget;
        content->setObjectName(QStringLiteral("report_section_progress"));
        auto* box = new QHBoxLayout(content);
        box->setContentsMargins(24, 24, 24, 24);
        box->addStretch();
        box->addWidget(new BaseProgressIndicator(24));
        box->addStretch();
    } else if (section.error) {
        QLabel* text = plainLabel(*section.error);
        text->setWordWrap(true);
        content = new MessageBubble({.type = MessageType::error, .child = text});
        content->setObjectName(QStringLiteral("report_section_error"));
    } else if (section.report) {
        content = view(*section.report);
    }
    section.card->setContent(content);
}

void ReportsMore::showOccupancy() {
    // The types are spelled out because a lambda does not let the compiler deduce the parameters
    // of a std::function.
    showSection<OccupancyReport, OccupancySummaryView>(occupancy_, [this](const OccupancyReport& report) {
        return new OccupancySummaryView(report, true, this);
    });
}

void ReportsMore::showRevenue() {
    showSection<RevenueReport, RevenueSummaryView>(
        revenue_, [this](const RevenueReport& report) { return new RevenueSummaryView(report, this); });
}

// Finds the entry by its label; an unknown label does nothing.
void ReportsMore::startDownload(const QString& label) {
    for (const Download& download : downloads_) {
        if (download.label == label) {
            runDownload(download);
            return;
        }
    }
}

// Runs one download from start to finish. The entry is taken by value, so its operation stays
// alive during the waits.
QCoro::Task<> ReportsMore::runDownload(Download download) {
    // A second download is refused while one runs, even if a tap gets through before the tiles are
    // redrawn.
    if (runningDownload_) {
        co_return;
    }
    runningDownload_ = download.label;
    updateTiles();
    QPointer<ReportsMore> self(this);
    std::exception_ptr failure;
    try {
        // The day is read now, so choosing another one during the download does not change the
        // file being made.
        co_await download.operation(QPointer<QWidget>(this), selectedDate_);
    } catch (...) {
        // Kept for later, because showing the message needs the page, which may be gone by now.
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        SnackBarMessenger::of(this)->showSnackBar(backendFormError(failure), MessageType::error,
                                                  int(kDefaultSnackBarTime.count()));
    }
    // Done after success and after failure, so the tiles accept taps again.
    runningDownload_.reset();
    updateTiles();
}

void ReportsMore::updateTiles() {
    for (ReportButton* tile : tiles_) {
        const bool running = runningDownload_.has_value();
        // While "Folios" runs, its tile gets busy, not dimmed, not reacting, and the others get
        // idle, dimmed, not reacting. With nothing running each tile is idle, at full strength and
        // reacting.
        const bool busy = running && *runningDownload_ == tile->label();
        tile->setState(busy, running && !busy, !running);
    }
}

// Arranges the tiles for the window's width and returns early while the number of columns stays
// the same, so dragging the window edge does not rebuild the grid at each step.
void ReportsMore::layoutTiles() {
    const GridConfiguration grid;
    const int width = window() ? window()->width() : this->width();
    const int columns = grid.columnsFor(width);
    if (columns == tileColumns_) {
        return;
    }
    tileColumns_ = columns;
    for (ReportButton* tile : tiles_) {
        // Takes the tile out of the grid without deleting it; a tile left in would keep its old
        // cell.
        tileGrid_->removeWidget(tile);
    }
    const QList<QList<int>> rows = responsiveRowSlots(int(tiles_.size()), width, grid);
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows.at(row).size(); ++column) {
            const int index = rows.at(row).at(column);
            // A negative index marks an empty place, which is left as a gap in the row.
            if (index >= 0) {
                tileGrid_->addWidget(tiles_.at(index), row, column);
            }
        }
    }
    // Goes over three columns and not just those in use: after a change from 3 to 1, columns 1 and
    // 2 must lose their stretch or they would go on taking up width.
    for (int column = 0; column < 3; ++column) {
        tileGrid_->setColumnStretch(column, column < columns ? 1 : 0);
    }
}

void ReportsMore::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTiles();
}

void ReportsMore::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        // Reloads what is open; closed sections load when next opened.
        selectDate(selectedDate_);
        return;
    }
    // Other keys keep their usual handling.
    QWidget::keyPressEvent(event);
}
