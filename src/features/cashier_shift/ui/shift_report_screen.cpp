/*
 * Builds the page that shows one shift's takings for one day and exports them as a PDF. The
 * constructor loads the shift labels, picks one and fetches its report; a new label, a new day or
 * a refresh leads back to a fetch. Loads write their outcome into shared state (loading_, error_,
 * labels_, report_), and render() then rebuilds the whole body from that state, so state has to be
 * set before render() is called. Each load takes a new generation_ number, and an answer whose
 * number is no longer current is dropped. The section builders only read the report they are given
 * and return new widgets for the body to hold.
 */
#include "features/cashier_shift/ui/shift_report_screen.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/utilities.h"
#include "features/cashier_shift/cashier_shift_prompt.h"
#include "features/cashier_shift/cashier_shift_service.h"
#include "features/cashier_shift/shift_report_document.h"
#include "features/cashier_shift/ui/cashier_shift_history_screen.h"
#include "features/cashier_shift/ui/shift_page_parts.h"
#include "router/ui/navigator.h"
#include "session/user_config.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/basic_container.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/elided_line.h"
#include "shared/ui/file_export.h"
#include "shared/ui/label.h"
#include "shared/ui/max_width_layout.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/responsive_button.h"
#include "shared/ui/vertical_scroll_area.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Serves both as the window width from which the page counts as wide and as the maximum content
// width once it does. Changing it moves both.
constexpr int kWideReport = 1200;
// Counted in days, so the earliest day offered is two years back, or a day less when a leap day
// lies between.
constexpr int kDatePickerDaysBack = 730;
const QString kEmDash = QStringLiteral("\u2014");

// The name goes to the card's content: the card's own name carries its style.
QWidget* card(QVBoxLayout* column, const QString& name = {}, std::optional<QColor> color = std::nullopt) {
    // The column arrives without an owner and is given one here, which also makes its widgets
    // children of the inner widget. Margins are cleared because the container brings its own, so a
    // margin set by a caller on the column is lost.
    auto* inner = new QWidget;
    inner->setObjectName(name);
    column->setContentsMargins(0, 0, 0, 0);
    inner->setLayout(column);
    return new BasicContainer(inner, color, 16, 12);
}

// The layout has no parent yet. Whoever calls this has to finish with card(), which takes it over
// together with the widgets added so far.
QVBoxLayout* cardColumn(int spacing = 4) {
    auto* column = new QVBoxLayout;
    column->setSpacing(spacing);
    return column;
}

QFrame* divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    // A plain QFrame line is painted in the widget's text colour, so setting the colour is enough
    // to tint it.
    line->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::outlineVariant)));
    return line;
}

QLabel* heading(const QString& text) {
    QLabel* label = shiftText(text, TextRole::titleSmall);
    // The font is copied, changed and set again so that the size and family of the theme style
    // stay and only the weight differs.
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Changes the label it is given and hands the same one back, so the call can be wrapped around
// shiftText() inside an addWidget().
QLabel* indented(QLabel* label) {
    label->setContentsMargins(8, 0, 0, 0);
    return label;
}

// A day picked on a calendar between the earliest day and today; none when cancelled.
QCoro::Task<std::optional<QDate>> pickDay(QWidget* context, QDate initial, QDate first, QDate last) {
    auto* dialog = new QDialog(context ? context->window() : nullptr);
    dialog->setObjectName(QStringLiteral("shift_report_date_picker"));
    useDialogSurface(dialog);
    auto* column = new QVBoxLayout(dialog);
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("shift_report_calendar"));
    // The range is set before the selected day, so an initial day outside it lands on the nearer
    // end instead of staying selected out of range.
    calendar->setMinimumDate(first);
    calendar->setMaximumDate(last);
    calendar->setSelectedDate(initial);
    calendar->setGridVisible(false);
    column->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Activating a day, by double click or Enter, accepts the dialog just as the OK button does.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    column->addWidget(buttons);
    // Shared by the accept handler and this coroutine. The day is copied out while the dialog is
    // being accepted, so nothing after the await has to touch the calendar or the dialog.
    auto chosen = std::make_shared<QDate>();
    QObject::connect(dialog, &QDialog::accepted, dialog,
                     [chosen, calendar] { *chosen = calendar->selectedDate(); });
    const int result = co_await DialogProvider::instance().run(dialog);
    // A default QDate is invalid, so a dialog that ended without a stored day counts as cancelled
    // too.
    if (result != QDialog::Accepted || !chosen->isValid()) {
        co_return std::nullopt;
    }
    co_return *chosen;
}

// The roles are matched exactly, not by a threshold: 60 passes, while 50 or 70 would not. Without
// a configuration the answer is no.
bool mayReadHistory(const QWidget* context) {
    const UserConfig* config = shiftConfigOf(context);
    if (!config) {
        return false;
    }
    const int role = config->effectiveRole();
    return role == 100 || role == 80 || role == 60 || role == 40;
}

}  // namespace

// Both arguments are optional. A missing label is chosen after the labels have loaded, a missing
// day becomes the current one. The frame is created as a child of the page, so it is destroyed
// with it.
ShiftReportScreen::ShiftReportScreen(std::optional<QString> label, std::optional<QDateTime> date,
                                     QWidget* parent)
    : QWidget(parent),
      frame_(new ShiftPageFrame(AppLocalizations::current().shiftReportTitle(), this)),
      label_(std::move(label)),
      date_(date.value_or(Clock::instance().now())) {
    setObjectName(QStringLiteral("shift_report_screen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame_);
    // The header buttons exist only when staff sign-in is on. Otherwise export_ is never created
    // here, which is why updateExportButton() tests it first.
    if (!shiftPagesNeedStaffSignin(this)) {
        if (mayReadHistory(this)) {
            auto* history =
                new ResponsiveButton(AppLocalizations::current().shiftHistoryTitle(),
                                     appIcon(AppIcon::history, themeColor(ColorRole::primary), 20));
            history->setObjectName(QStringLiteral("shift_report_history"));
            connect(history, &QToolButton::clicked, this, [this] {
                // The navigator is looked up at the click rather than kept, and without one the
                // click does nothing.
                if (Navigator* navigator = Navigator::of(this)) {
                    navigator->push([] { return new CashierShiftHistoryScreen; });
                }
            });
            frame_->addAction(history);
        }
        export_ =
            new QPushButton(shiftIcon(ShiftIcon::download, themeColor(ColorRole::onSecondaryContainer), 18),
                            AppLocalizations::current().shiftReportExportPdf());
        export_->setObjectName(QStringLiteral("shift_report_export_pdf"));
        styleTonalButton(export_);
        connect(export_, &QPushButton::clicked, this, [this] { exportPdf(); });
        frame_->addAction(export_);
    }
    // False asks for the quiet reload: the report on show stays in place until the new answer
    // arrives. The frame is a child of the page, so the captured pointer does not outlive it.
    frame_->setRefresh([this] { refresh(false); });
    // No report has been loaded yet, so this leaves the export button disabled from the start.
    updateExportButton();
    render();
    // The loads run even while the notice hides the report.
    loadShifts();
}

// Measures the window, not this widget, so side panels or margins around the page do not count. A
// window of 1200 is wide, one of 1199 is not.
bool ShiftReportScreen::isWide() const {
    return window()->width() >= kWideReport;
}

void ShiftReportScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Rebuilds only when the width crosses the limit: going from 1190 to 1210 renders once, going
    // on to 1300 does nothing because content() has updated renderedWide_. The loading and error
    // bodies are left alone, as content() measures the window afresh when it next runs.
    if (!loading_ && !error_ && isWide() != renderedWide_) {
        render();
    }
}

// Asks for the current shift's labels first and then, when a label is known, goes on to fetch(). A
// label passed to the constructor or chosen earlier is kept, and the suggested one is used only
// when there is none.
QCoro::Task<> ShiftReportScreen::loadShifts() {
    const int generation = ++generation_;
    loading_ = true;
    error_.reset();
    render();
    // The page can be closed while the request runs. The guarded pointer becomes null then, and no
    // member may be read before it has been tested.
    QPointer<ShiftReportScreen> self(this);
    std::exception_ptr failure;
    CurrentShift current;
    try {
        current = co_await CashierShiftService::current();
    } catch (...) {
        // The exception is carried out of the handler so that the check below covers failures as
        // well: the error of a closed page or an outdated request is dropped like its answer.
        failure = std::current_exception();
    }
    if (!self || generation != generation_) {
        co_return;
    }
    if (failure) {
        error_ = backendFormError(failure);
        loading_ = false;
        render();
        co_return;
    }
    // Set only after a successful answer. refresh() relies on it to tell a failed label request
    // from a property that simply has no labels.
    labelsLoaded_ = true;
    labels_ = current.shifts;
    if (!label_) {
        label_ = chooseShiftLabel(labels_, current.suggestedLabel);
    }
    if (label_) {
        // loading_ stays true on the way into fetch(), so the loading body remains until the
        // report is there. fetch() takes a generation number of its own, which makes this one
        // outdated, so nothing may follow here that still depends on it.
        co_await fetch(false);
        co_return;
    }
    // No label could be chosen, so no report is requested. render() then shows the notice when the
    // list is empty, or the picker alone when there are labels to choose from.
    loading_ = false;
    render();
}

// With hideLoading the current body stays until the answer arrives; without it the loading body
// replaces it at once. The report is asked for by calendar day and label, and the time part of
// date_ is not sent.
QCoro::Task<> ShiftReportScreen::fetch(bool hideLoading) {
    if (!label_) {
        co_return;
    }
    // Taking the number before the request starts makes every load still under way outdated,
    // including one begun by loadShifts().
    const int generation = ++generation_;
    if (!hideLoading) {
        loading_ = true;
    }
    error_.reset();
    if (!hideLoading) {
        render();
    }
    QPointer<ShiftReportScreen> self(this);
    std::exception_ptr failure;
    ShiftReport answer;
    try {
        answer = co_await CashierShiftService::report(date_.date(), *label_);
    } catch (...) {
        failure = std::current_exception();
    }
    // A superseded label or day: only the latest request's answer is kept.
    if (!self || generation != generation_) {
        co_return;
    }
    if (failure) {
        error_ = backendFormError(failure);
    } else {
        // The labels are merged before the answer is moved into report_, since the moved-from
        // answer must not be read afterwards. The merge lets a report bring in labels that the
        // first request did not have.
        labels_ = mergeShiftLabels(labels_, answer.availableLabels);
        report_ = std::move(answer);
    }
    // Cleared after a quiet fetch too. It may have overtaken a visible one whose own answer is
    // dropped, and the loading body would otherwise never go away.
    loading_ = false;
    updateExportButton();
    render();
}

// showLoading is the opposite of fetch()'s hideLoading: the refresh of the frame passes false and
// keeps the content, the retry on the error body passes true and shows the loading body.
void ShiftReportScreen::refresh(bool showLoading) {
    // Without labels (their first request failed) and without a label passed in, there is nothing to ask a
    // report for: the labels are asked again.
    if (!labelsLoaded_ && !label_) {
        loadShifts();
    } else {
        fetch(!showLoading);
    }
}

void ShiftReportScreen::updateExportButton() {
    if (!export_) {
        return;
    }
    // There must be a report with at least one bag and no export in progress. A report for a shift
    // without bags shows only the empty card, so there is nothing to print.
    const bool ready = report_ && report_->bagCount != 0 && !exporting_;
    setButtonBusy(export_, exporting_, AppLocalizations::current().shiftReportExportPdf());
    // Comes after setButtonBusy() so that this rule has the last word on whether the button can be
    // pressed.
    export_->setEnabled(ready);
}

// The order of the tests decides what wins: the sign-in notice covers everything, loading covers
// an old error, and an error covers an older report. A label that was passed in leads to the
// content even while the list of labels is empty.
void ShiftReportScreen::render() {
    if (shiftPagesNeedStaffSignin(this)) {
        frame_->setBody(
            frame_->noticeBody(MessageType::info, AppLocalizations::current().shiftNeedsStaffSignin()));
        return;
    }
    if (loading_) {
        frame_->setBody(frame_->loadingBody());
    } else if (error_) {
        frame_->setBody(frame_->errorBody(*error_, [this] { refresh(true); }));
    } else if (labels_.isEmpty() && !label_) {
        frame_->setBody(
            frame_->noticeBody(MessageType::info, AppLocalizations::current().shiftReportNoShifts()));
    } else {
        frame_->setBody(content());
    }
}

QWidget* ShiftReportScreen::content() {
    // Recorded here because the widths and the column split below are chosen from it, and
    // resizeEvent() compares against it to decide whether they are out of date.
    renderedWide_ = isWide();
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(picker());
    // The picker is shown without a report as well, so that a shift can be chosen when none was
    // suggested.
    if (report_) {
        column->addWidget(reportBody(*report_));
    }
    auto* padded = new QWidget;
    auto* outer = new QVBoxLayout(padded);
    outer->setContentsMargins(16, 16, 16, 16);
    outer->addWidget(withMaxWidth(inner, renderedWide_ ? kWideReport : 700));
    // The stretch takes the spare height, keeping a short report at the top instead of spreading
    // it over the page.
    outer->addStretch();
    QScrollArea* scroll = verticalScrollArea(padded);
    scroll->setObjectName(QStringLiteral("shift_report_scroll"));
    return scroll;
}

QWidget* ShiftReportScreen::picker() {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    column->addWidget(shiftText(AppLocalizations::current().shiftWhichShift(), TextRole::bodySmall, true));
    auto* labels = new QComboBox;
    labels->setObjectName(QStringLiteral("shift_report_label"));
    labels->addItems(labels_);
    if (label_) {
        // A label passed in may be missing from the loaded list. It is added to the box alone, not
        // to labels_, because setCurrentText() on a box that is not editable selects only an entry
        // it already has.
        if (!labels_.contains(*label_)) {
            labels->addItem(*label_);
        }
        labels->setCurrentText(*label_);
    }
    connect(labels, &QComboBox::activated, this, [this, labels](int index) {
        const QString chosen = labels->itemText(index);
        // The signal also comes when the user picks the entry already shown, which would only
        // repeat the request. While label_ is empty the box still displays its first entry, and
        // picking that one does start a fetch.
        if (label_ && *label_ == chosen) {
            return;
        }
        label_ = chosen;
        fetch(false);
    });
    column->addWidget(labels);
    row->addLayout(column, 1);
    auto* date = new QPushButton(appIcon(AppIcon::editCalendar, themeColor(ColorRole::primary), 18),
                                 shortDateFmtWithYear.format(date_));
    date->setObjectName(QStringLiteral("shift_report_date"));
    styleOutlinedButton(date);
    connect(date, &QPushButton::clicked, this, [this] { pickDate(); });
    row->addWidget(date, 0, Qt::AlignBottom);
    auto* inner = new QWidget;
    inner->setLayout(row);
    row->setContentsMargins(0, 0, 0, 0);
    return new BasicContainer(inner, std::nullopt, 16, 12);
}

// Offers the days from 730 back up to today, starting at the day on show. Cancelling leaves date_
// and the report as they are, and picking the same day again reloads it.
QCoro::Task<> ShiftReportScreen::pickDate() {
    const QDate today = Clock::instance().now().date();
    QPointer<ShiftReportScreen> self(this);
    const std::optional<QDate> day =
        co_await pickDay(this, date_.date(), today.addDays(-kDatePickerDaysBack), today);
    if (!self || !day) {
        co_return;
    }
    date_ = QDateTime(*day, QTime(0, 0));
    co_await fetch(false);
}

QWidget* ShiftReportScreen::reportBody(const ShiftReport& report) {
    // A shift without bags gets a single card with the empty text, and no totals of zero below it.
    if (report.bagCount == 0) {
        auto* column = cardColumn();
        QLabel* empty = shiftText(AppLocalizations::current().shiftReportEmpty(), TextRole::bodyMedium, true);
        empty->setAlignment(Qt::AlignCenter);
        empty->setObjectName(QStringLiteral("shift_report_empty"));
        column->addWidget(empty);
        return card(column);
    }
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(headline(report));
    // The card is built only when at least one of its two remarks applies, so it is never empty.
    if (!report.showsAllBags || report.staffSplitIncomplete) {
        column->addWidget(caveats(report));
    }

    // The cards form two blocks that move as a whole: money by kind in the first, staff and bags
    // in the second. The breakdown and the bags are always there, the others only when they have
    // something to show.
    QList<QWidget*> first{collectedBreakdown(report)};
    if (report.notCollected > Money()) {
        first << notCollected(report);
    }
    if (!report.custodialByMode.isEmpty()) {
        first << custodial(report);
    }
    QList<QWidget*> second;
    if (!report.byStaff.isEmpty()) {
        second << byStaff(report);
    }
    second << bags(report);
    QList<QList<QWidget*>> blocks{first, second};
    auto makeColumn = [](const QList<QWidget*>& widgets) {
        auto* holder = new QWidget;
        auto* stack = new QVBoxLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(16);
        for (QWidget* widget : widgets) {
            stack->addWidget(widget);
        }
        stack->addStretch();
        return holder;
    };
    // Each row lists block numbers, 0 for the money cards and 1 for staff and bags. Whether the
    // two share a row or stack depends on the width passed in, which is the maximum content width
    // and not the measured one.
    const QList<QList<int>> rows =
        responsiveRowSlots(2, renderedWide_ ? kWideReport : 700, GridConfiguration{1, 1, 2});
    for (const QList<int>& slots : rows) {
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        for (int index : slots) {
            // A negative slot is a gap. It is filled with an empty widget of the same stretch so
            // that the block beside it keeps its share of the row.
            row->addWidget(index < 0 ? new QWidget : makeColumn(blocks[index]), 1);
        }
        column->addLayout(row);
    }
    if (!report.lines.isEmpty()) {
        column->addWidget(lines(report));
    }
    return body;
}

QWidget* ShiftReportScreen::headline(const ShiftReport& report) {
    auto* column = cardColumn(8);
    // Label and day are taken from the report itself, not from the picker, so the title names what
    // the figures below belong to.
    QLabel* title = shiftText(report.label + QStringLiteral(" · ") + shortDateFmtWithYear.format(report.date),
                              TextRole::titleMedium);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* chipContent = new QWidget;
    auto* chipRow = new QHBoxLayout(chipContent);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(6);
    auto* chipIcon = new QLabel;
    // One flag decides the icon, the text and the colour of the chip, so the three cannot
    // disagree.
    const bool provisional = report.isProvisional();
    chipIcon->setPixmap(provisional
                            ? shiftIconPixmap(ShiftIcon::hourglass, themeColor(ColorRole::onSurface), 16)
                                  .scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                            : appIconPixmap(AppIcon::checkCircle, themeColor(ColorRole::onSurface), 16));
    chipRow->addWidget(chipIcon);
    QLabel* state = plainLabel(provisional ? AppLocalizations::current().shiftReportProvisional()
                                           : AppLocalizations::current().shiftReportComplete());
    state->setObjectName(QStringLiteral("shift_report_state"));
    chipRow->addWidget(state);
    QColor chipColor = themeColor(provisional ? ColorRole::secondaryContainer : ColorRole::primaryContainer);
    auto* chip = new Label({chipColor, chipContent, 8});
    column->addWidget(chip, 0, Qt::AlignCenter);
    QLabel* collectedLabel =
        shiftText(AppLocalizations::current().shiftReportCollected(), TextRole::bodyMedium, true);
    collectedLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(collectedLabel);
    QLabel* collected = shiftText(shiftMoneyText(this, report.collected), TextRole::headlineSmall);
    QFont bold = collected->font();
    bold.setBold(true);
    collected->setFont(bold);
    collected->setAlignment(Qt::AlignCenter);
    collected->setObjectName(QStringLiteral("shift_report_collected"));
    column->addWidget(collected);
    QLabel* note = shiftText(AppLocalizations::current().shiftReportNotRevenue(), TextRole::bodySmall, true);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    return card(column);
}

QWidget* ShiftReportScreen::caveats(const ShiftReport& report) {
    auto* column = cardColumn(6);
    auto addCaveat = [column](const QPixmap& icon, const QString& text) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        auto* iconLabel = new QLabel;
        iconLabel->setPixmap(icon);
        row->addWidget(iconLabel, 0, Qt::AlignTop);
        row->addWidget(shiftText(text, TextRole::bodySmall), 1);
        column->addLayout(row);
    };
    const QColor muted = themeColor(ColorRole::onSurfaceVariant);
    if (!report.showsAllBags) {
        addCaveat(shiftIconPixmap(ShiftIcon::visibilityOff, muted, 16)
                      .scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation),
                  AppLocalizations::current().shiftReportOwnBagOnly());
    }
    if (report.staffSplitIncomplete) {
        addCaveat(appIconPixmap(AppIcon::infoOutline, muted, 16),
                  AppLocalizations::current().shiftReportStaffSplitIncomplete());
    }
    return card(column, QStringLiteral("shift_report_caveats"),
                themeColor(ColorRole::surfaceContainerHighest));
}

QWidget* ShiftReportScreen::collectedBreakdown(const ShiftReport& report) {
    auto* column = cardColumn();
    column->addWidget(shiftLine(AppLocalizations::current().shiftReportCash(),
                                shiftMoneyText(this, report.cashCollected()), true));
    // The matching modes are gathered first, so that the divider, heading and help text appear
    // only when at least one line follows. Modes of another class are left out of this list.
    QList<ShiftModeTotal> electronic;
    for (const ShiftModeTotal& mode : report.byMode) {
        if (mode.moneyClass == QLatin1String("electronic")) {
            electronic << mode;
        }
    }
    if (!electronic.isEmpty()) {
        column->addWidget(divider());
        column->addWidget(heading(AppLocalizations::current().shiftReportElectronic()));
        column->addWidget(
            shiftText(AppLocalizations::current().shiftReportElectronicHelp(), TextRole::bodySmall, true));
        for (const ShiftModeTotal& mode : electronic) {
            column->addWidget(shiftLine(mode.label, shiftMoneyText(this, mode.received), false));
        }
    }
    if (report.paidOut > Money()) {
        column->addWidget(divider());
        column->addWidget(shiftLine(AppLocalizations::current().shiftReportPaidOut(),
                                    shiftPaidOutText(this, report.paidOut), false));
    }
    return card(column);
}

QWidget* ShiftReportScreen::notCollected(const ShiftReport& report) {
    auto* column = cardColumn();
    column->addWidget(heading(AppLocalizations::current().shiftReportNotCollected()));
    column->addWidget(
        shiftText(AppLocalizations::current().shiftReportNotCollectedHelp(), TextRole::bodySmall, true));
    for (const ShiftModeTotal& mode : report.byMode) {
        // Selects by the class text sent with the mode. The caller has already checked that the
        // total is above zero, and a single mode with a zero amount is still listed.
        if (mode.moneyClass == QLatin1String("not_collected")) {
            column->addWidget(shiftLine(mode.label, shiftMoneyText(this, mode.received), false));
        }
    }
    return card(column, QStringLiteral("shift_report_not_collected"));
}

QWidget* ShiftReportScreen::custodial(const ShiftReport& report) {
    auto* column = cardColumn();
    column->addWidget(heading(AppLocalizations::current().shiftReportCustodial()));
    column->addWidget(
        shiftText(AppLocalizations::current().shiftReportCustodialHelp(), TextRole::bodySmall, true));
    for (const ShiftModeTotal& mode : report.custodialByMode) {
        // A mode can give two lines, one or none: with 500 received and 200 paid out, both the
        // deposits taken and the deposits returned are shown. The amount still held closes the
        // card in any case.
        if (mode.received > Money()) {
            column->addWidget(shiftLine(AppLocalizations::current().shiftReportDepositsTaken(mode.label),
                                        shiftMoneyText(this, mode.received), false));
        }
        if (mode.paidOut > Money()) {
            column->addWidget(shiftLine(AppLocalizations::current().shiftReportDepositsReturned(mode.label),
                                        shiftPaidOutText(this, mode.paidOut), false));
        }
    }
    column->addWidget(divider());
    column->addWidget(shiftLine(AppLocalizations::current().shiftReportStillHeld(),
                                shiftMoneyText(this, report.custodialHeld()), true));
    return card(column, QStringLiteral("shift_report_custodial"));
}

QWidget* ShiftReportScreen::byStaff(const ShiftReport& report) {
    auto* column = cardColumn();
    column->addWidget(heading(AppLocalizations::current().shiftReportByStaff()));
    for (const ShiftStaffTotal& staff : report.byStaff) {
        column->addWidget(shiftLine(staff.staff.isEmpty() ? kEmDash : staff.staff,
                                    shiftMoneyText(this, staff.collected), true));
        QStringList modes;
        for (const ShiftModeTotal& mode : staff.byMode) {
            // Only collected modes with an amount above zero are named, joined by three blanks,
            // for example "Cash 300.00   Card 200.00" apart from the currency symbol. Deposits are
            // kept out of this line and follow separately below.
            if (mode.isCollected() && mode.received > Money()) {
                modes << mode.label + QLatin1Char(' ') + shiftMoneyText(this, mode.received);
            }
        }
        column->addWidget(indented(shiftText(modes.join(QStringLiteral("   ")), TextRole::bodySmall, true)));
        // Tests for anything but zero rather than for a positive amount, so a staff member who
        // returned more deposits than they took is shown as well.
        if (!staff.custodialHeld().isZero()) {
            column->addWidget(indented(shiftText(AppLocalizations::current().shiftReportHeldForGuests(
                                                     shiftMoneyText(this, staff.custodialHeld())),
                                                 TextRole::bodySmall, true)));
        }
    }
    return card(column, QStringLiteral("shift_report_by_staff"));
}

QWidget* ShiftReportScreen::bags(const ShiftReport& report) {
    auto* column = cardColumn();
    column->addWidget(heading(AppLocalizations::current().shiftReportBags()));
    for (const ShiftReportBag& bag : report.bags) {
        auto* row = new QHBoxLayout;
        row->addWidget(plainLabel(bag.staffName.value_or(kEmDash)), 1);
        QString result;
        // The open state is tested first, because an open bag without a count is still in use and
        // must not read as never counted. A variance is shown only for a closed bag with declared
        // cash, and a missing one is written as zero.
        if (bag.isOpen) {
            result = AppLocalizations::current().shiftReportStillOpen();
        } else if (!bag.declaredCash) {
            result = AppLocalizations::current().shiftReportNeverCounted();
        } else {
            result = shiftMoneyText(this, bag.variance.value_or(Money()));
        }
        QLabel* resultLabel = plainLabel(result);
        QFont bold = resultLabel->font();
        bold.setBold(true);
        resultLabel->setFont(bold);
        // Too much and too little cash are both marked in the error colour. A missing variance
        // does not count as a difference and stays muted.
        const bool off = bag.variance && !bag.variance->isZero();
        resultLabel->setStyleSheet(
            QStringLiteral("color: %1;")
                .arg(themeColorName(off ? ColorRole::error : ColorRole::onSurfaceVariant)));
        resultLabel->setObjectName(QStringLiteral("shift_report_bag_result"));
        row->addWidget(resultLabel);
        column->addLayout(row);
        QString detail = AppLocalizations::current().shiftOpeningFloat() + QLatin1Char(' ') +
                         shiftMoneyText(this, bag.openingFloat) + QStringLiteral("   ") +
                         AppLocalizations::current().shiftReportExpected() + QLatin1Char(' ') +
                         shiftMoneyText(this, bag.expectedCash);
        // The counted amount is added only when one was declared, so an uncounted bag shows just
        // its opening float and the expected cash.
        if (bag.declaredCash) {
            detail += QStringLiteral("   ") + AppLocalizations::current().shiftReportCounted() +
                      QLatin1Char(' ') + shiftMoneyText(this, *bag.declaredCash);
        }
        column->addWidget(indented(shiftText(detail, TextRole::bodySmall, true)));
    }
    return card(column, QStringLiteral("shift_report_bags"));
}

QWidget* ShiftReportScreen::lines(const ShiftReport& report) {
    auto* column = cardColumn(6);
    column->addWidget(heading(AppLocalizations::current().shiftReportTransactions()));
    for (const ShiftLine& entry : report.lines) {
        auto* row = new QHBoxLayout;
        row->setSpacing(8);
        QLabel* at = shiftText(shortDateTimeFmt2.format(entry.at.toLocalTime()), TextRole::bodySmall);
        // A fixed width makes the texts of all the rows start at the same place, however long the
        // formatted time is.
        at->setFixedWidth(88);
        row->addWidget(at, 0, Qt::AlignTop);
        auto* middle = new QVBoxLayout;
        middle->setSpacing(0);
        // Both lines are cut with an ellipsis, whole in their tooltips, to leave the time and amount whole.
        QLabel* ref = new ElidedLine(entry.ref.isEmpty() ? entry.modeLabel : entry.ref);
        ref->setFont(themeFont(TextRole::bodyMedium));
        middle->addWidget(ref);
        // The mode always comes first, then staff, the void mark and the custodial mark as they
        // apply, so a voided entry might read "Cash · Ana" followed by the void text.
        QStringList parts{entry.modeLabel};
        if (!entry.staff.isEmpty()) {
            parts << entry.staff;
        }
        if (entry.isVoid()) {
            parts << AppLocalizations::current().shiftReportVoided();
        }
        if (entry.custodial) {
            parts << AppLocalizations::current().shiftReportCustodialLine();
        }
        QLabel* second = new ElidedLine(parts.join(QStringLiteral(" · ")));
        second->setObjectName(QStringLiteral("shift_report_line_detail"));
        second->setFont(themeFont(TextRole::bodySmall));
        second->setStyleSheet(
            QStringLiteral("color: %1;")
                .arg(themeColorName(entry.isVoid() ? ColorRole::error : ColorRole::onSurfaceVariant)));
        middle->addWidget(second);
        row->addLayout(middle, 1);
        // The sign comes from the direction of the entry and not from its amount, as
        // shiftPaidOutText() puts the minus before a positive amount. The colour here follows the
        // direction as well, while the detail line turns to the error colour for voids.
        QLabel* amount = plainLabel(entry.isMoneyOut() ? shiftPaidOutText(this, entry.amount)
                                                       : shiftMoneyText(this, entry.amount));
        amount->setObjectName(QStringLiteral("shift_report_line_amount"));
        amount->setStyleSheet(
            QStringLiteral("color: %1;")
                .arg(themeColorName(entry.isMoneyOut() ? ColorRole::error : ColorRole::onSurface)));
        row->addWidget(amount, 0, Qt::AlignTop);
        column->addLayout(row);
    }
    return card(column, QStringLiteral("shift_report_lines"));
}

QCoro::Task<> ShiftReportScreen::exportPdf() {
    // The exporting_ test keeps a second export from starting while one is running, independently
    // of the state of the button.
    if (!report_ || exporting_) {
        co_return;
    }
    const UserConfig* config = shiftConfigOf(this);
    if (!config) {
        co_return;
    }
    exporting_ = true;
    updateExportButton();
    // Report and settings are copied because the page stays usable during the await: a refresh or
    // another label may replace report_ meanwhile. The file name below is built from the same
    // copy, so it matches the printed content.
    const ShiftReport report = *report_;
    const UserConfig settings = *config;
    QPointer<ShiftReportScreen> self(this);
    std::optional<QByteArray> bytes;
    std::exception_ptr failure;
    try {
        bytes = co_await printableShiftReport(report, settings, AppLocalizations::current());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // bytes stays unset when printing threw, and the stored exception then supplies the text of
    // the message.
    if (bytes) {
        const QString fileName = shiftReportFileName(report.label, report.date.date());
        co_await saveOrDownloadBytes(*bytes, fileName, this);
    } else {
        showShiftSnack(this, backendFormError(failure), MessageType::error);
    }
    // Tested again because the page can also be closed while the file is being saved. The button
    // stays busy until that save has ended, not merely until the PDF is ready.
    if (self) {
        exporting_ = false;
        updateExportButton();
    }
}
