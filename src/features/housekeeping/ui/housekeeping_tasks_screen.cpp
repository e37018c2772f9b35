/*
 * Shows the housekeeping tasks of a date range as cards grouped by day, with summary pills that
 * filter them and dialogs that change status or assignee. State lives in members, and rebuild()
 * turns it into toolbar, floating button and body, so a method that changes state ends in
 * rebuild() or in a reload, which rebuilds itself. The date range, mine_ and openOnly_ are part of
 * the request and need a reload, while filters_ works on the tasks already loaded. The coroutines
 * hold a QPointer to the screen and test it after an await, since the screen may be gone by then.
 */
#include "features/housekeeping/ui/housekeeping_tasks_screen.h"
#include "core/local_today.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/http_client.h"
#include "core/utilities.h"
#include "features/housekeeping/housekeeping_service.h"
#include "features/housekeeping/ui/board_parts.h"
#include "features/housekeeping/ui/housekeeping_task_form.h"
#include "router/ui/app_router.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/date_range_picker.h"
#include "shared/ui/date_range_title.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/file_export.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/label.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/responsive_button.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

QColor tasksPrimaryColor() {
    return themeColor(ColorRole::primary);
}

// The default opener: it pushes the form and resumes once that page is closed, ignoring the result
// because openForm() reloads either way. Without a navigator it finishes at once. The factory
// captures copies, so it does not depend on this coroutine's parameters.
QCoro::Task<> pushTaskForm(QWidget* board, std::optional<HousekeepingTask> task,
                           QList<HousekeepingStaff> staff) {
    Navigator* navigator = Navigator::of(board);
    if (!navigator) {
        co_return;
    }
    const Completer<QVariant> closed =
        navigator->push([task, staff] { return new HousekeepingTaskForm(task, staff); });
    co_await closed;
}

// Holds the one opener that all instances of the screen share. It is returned by reference so that
// setTaskFormOpener() can replace it.
HousekeepingTasksScreen::TaskFormOpener& formOpener() {
    static HousekeepingTasksScreen::TaskFormOpener opener = &pushTaskForm;
    return opener;
}

// Types 2 and 3 have colours of their own; any other code, one newly added to the configuration
// included, gets the default. typeIcon() splits the codes the same way, so a new case belongs in
// both.
QColor typeColor(qint64 type) {
    switch (type) {
        case 2:
            return QColor::fromRgba(0xFF900C3F);
        case 3:
            return QColor::fromRgba(0xFFFC5404);
        default:
            return QColor::fromRgba(0xFF948979);
    }
}

AppIcon typeIcon(qint64 type) {
    switch (type) {
        case 2:
            return AppIcon::settings;
        case 3:
            return AppIcon::checkCircle;
        default:
            return AppIcon::cleaningServices;
    }
}

// Tints the card by status. A code other than 1, 2 or 3 falls to the last tint, and a selected
// card does not use this colour at all.
QColor statusBackground(qint64 status) {
    switch (status) {
        case 1:
            return Qt::white;
        case 2:
            return QColor::fromRgba(0xFFFDF6ED);
        case 3:
            return QColor::fromRgba(0xFFF5EFFF);
        default:
            return QColor::fromRgba(0xFFD9F9DF);
    }
}

// Trigger 1 has no case because buildCard() makes no badge for it; other unlisted codes share the
// default colour.
QColor triggerColor(qint64 trigger) {
    switch (trigger) {
        case 10:
            return QColor::fromRgba(0xFF8B1E2D);
        case 20:
            return QColor::fromRgba(0xFF1B4EF5);
        case 30:
            return QColor::fromRgba(0xFF499A13);
        case 40:
            return QColor::fromRgba(0xFFF2613F);
        default:
            return QColor::fromRgba(0xFF607D8B);
    }
}

QLabel* elidedLine(const QString& text, int minimumTextWidth = 10) {
    return new ElidedLine(text, minimumTextWidth);
}

// Shares the first line of a task card: the location keeps its least width, the status stays whole while the
// card has room for it, and the trigger badge gives way first. In a card too narrow for all of them (three
// cards share a row from a 700-px window on, beside the side menu) the badge gives up its place, then the
// status and then the location are cut with an ellipsis, rather than the line being squeezed past its parts'
// least widths (which pushed the status's arrow out of the card).
class TopLineRoom : public QObject {
public:
    // `statusExtra` is what the status's box holds besides its text: its gap and drop-down arrow.
    TopLineRoom(QWidget* card, QLayout* line, QLabel* location, QLabel* badge, QLabel* status,
                int statusExtra)
        : QObject(card),
          card_(card),
          line_(line),
          location_(location),
          badge_(badge),
          status_(status),
          locationLeast_(location->minimumWidth()),
          badgeLeast_(badge ? badge->minimumWidth() : 0),
          statusExtra_(statusExtra) {
        // The card is the parent and so owns this object, which is why buildCard() can create it
        // without keeping the pointer.
        card->installEventFilter(this);
    }

    // Takes 72 and 10 as least widths of location and badge, a gap of 8, margins of 16, a status
    // extra of 20 and a status text of 90. A 300-px card leaves 240, at least the 180 needed, so
    // all stay whole. At 200 px, 140 is left: the badge drops to 1, 131 remain, the location keeps
    // 72 and the status gets 59. At 120 px, 51 remain after the badge, giving 41 for the location
    // and 10 for the status.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == card_ && event->type() == QEvent::Resize) {
            // Measured from the parts themselves: the line's own idea of its least width lags behind a change
            // of its parts' least widths until it has been laid out again.
            const QMargins margins = card_->layout()->contentsMargins();
            const int gap = line_->spacing();
            int free = card_->contentsRect().width() - margins.left() - margins.right() - gap - statusExtra_;
            const int whole = status_->fontMetrics().horizontalAdvance(status_->text()) + 1;
            if (badge_) {
                const bool roomy = free >= locationLeast_ + gap + badgeLeast_ + whole;
                // One pixel: a least width of 0 would mean the whole text's.
                setLeast(badge_, roomy ? badgeLeast_ : 1);
                free -= gap + (roomy ? badgeLeast_ : 1);
            }
            // The location leaves at least 10 pixels to the status and does not itself go below
            // 10.
            setLeast(location_, std::min(locationLeast_, std::max(10, free - 10)));
            // The upper bound is raised to at least 10 because std::clamp needs its bounds in
            // order; a very short or empty status text would otherwise turn them round.
            setLeast(status_, std::clamp(free - location_->minimumWidth(), 10, std::max(10, whole)));
        }
        // The event is passed on, not consumed: the filter runs before the card handles its
        // resize, so the card is then laid out with the new least widths.
        return QObject::eventFilter(watched, event);
    }

private:
    // An unchanged width is not set again, which spares the layout a needless update during a
    // resize.
    static void setLeast(QLabel* label, int width) {
        if (label->minimumWidth() != width) {
            label->setMinimumWidth(width);
        }
    }

    // The widgets belong to the card, not to this object. badge_ is null on a card without a
    // trigger badge.
    QWidget* card_;
    QLayout* line_;
    QLabel* location_;
    QLabel* badge_;
    QLabel* status_;
    // Recorded at construction because eventFilter() overwrites the labels' minimum widths; read
    // again later, they would give the shrunken values and the parts could not grow back.
    int locationLeast_;
    int badgeLeast_;
    int statusExtra_;
};

// A dialog's choice, remembered by the button that closed it.
struct DialogChoice {
    // True means that value holds a status code. False means an assignment, where staff is the new
    // assignee and an empty staff takes the assignee away.
    bool status = false;
    qint64 value = 0;
    std::optional<qint64> staff;
};

// With a current status its button is disabled, so the same status cannot be chosen again; without
// one all buttons stay enabled and get the tertiary background. The outer pointer is shared with
// the caller, and the optional inside stays empty when the dialog is closed without a button. The
// returned holder gets its parent when the caller adds it to a layout.
QWidget* statusButtons(QDialog* dialog, const QList<PyTupleIntStr>& statuses, std::optional<qint64> current,
                       std::shared_ptr<std::optional<DialogChoice>> choice) {
    auto* holder = new QWidget;
    auto* flow = new FlowLayout(holder, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const PyTupleIntStr& status : statuses) {
        auto* button = new QPushButton(status.label);
        button->setObjectName(QStringLiteral("housekeeping_status_%1").arg(status.code));
        if (current) {
            button->setEnabled(status.code != *current);
        } else {
            button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }")
                                      .arg(themeColorName(ColorRole::tertiary)));
        }
        const qint64 code = status.code;
        // The choice is stored before done(), since the caller reads it as soon as the dialog has
        // finished. The lambda's copy of the shared pointer keeps the storage alive for as long as
        // the connection exists.
        QObject::connect(button, &QPushButton::clicked, dialog, [dialog, choice, code] {
            *choice = DialogChoice{true, code, std::nullopt};
            dialog->done(QDialog::Accepted);
        });
        flow->addWidget(button);
    }
    return holder;
}

// Gives both dialogs their frame and heading; callers add their own widgets below it through
// dialog->layout().
QDialog* boardDialog(QWidget* parent, const QString& objectName, const QString& title) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(title);
    dialog->setMinimumWidth(360);
    auto* column = new QVBoxLayout(dialog);
    column->setSpacing(12);
    QLabel* heading = plainLabel(title);
    heading->setFont(themeFont(TextRole::titleMedium));
    column->addWidget(heading);
    return dialog;
}

// Without a messenger around the page the message is dropped silently.
void showSnack(QWidget* page, const QString& text, MessageType type) {
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(page)) {
        messenger->showSnackBar(text, type);
    }
}

}  // namespace

// An empty opener brings back the default, so formOpener() never holds an empty function that
// openForm() would then call.
void HousekeepingTasksScreen::setTaskFormOpener(TaskFormOpener opener) {
    formOpener() = opener ? std::move(opener) : TaskFormOpener(&pushTaskForm);
}

HousekeepingTasksScreen::HousekeepingTasksScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("housekeeping_tasks"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const auto [start, end] = defaultTaskRange(localToday());
    start_ = start;
    end_ = end;

    // The coroutine starts at once and runs on after the local handle is gone. Holding it in a
    // variable merely takes the returned task; the other handlers that start a coroutine do the
    // same.
    title_ = new DateRangeTitle(l10n.housekeepingTitle(), QDateTime(start_, QTime(0, 0)),
                                QDateTime(end_, QTime(0, 0)), [this] { auto running = selectDates(); });
    auto* rooms =
        new ResponsiveButton(l10n.housekeepingRoomsButton(), appIcon(AppIcon::hotel, tasksPrimaryColor()));
    rooms->setObjectName(QStringLiteral("housekeeping_go_rooms"));
    connect(rooms, &QToolButton::clicked, this, [] {
        if (AppRouter* router = AppRouter::instance()) {
            router->go(QStringLiteral("/housekeeping"));
        }
    });
    refresh_ = new ResponsiveButton(l10n.commonRefresh(), appIcon(AppIcon::refresh, tasksPrimaryColor()));
    refresh_->setObjectName(QStringLiteral("housekeeping_refresh"));
    connect(refresh_, &QToolButton::clicked, this, &HousekeepingTasksScreen::reload);
    download_ = new ResponsiveButton(l10n.commonDownload(), appIcon(AppIcon::upload, tasksPrimaryColor()));
    download_->setObjectName(QStringLiteral("housekeeping_download"));
    connect(download_, &QToolButton::clicked, this, [this] { auto running = download(); });
    incomplete_ = new ResponsiveButton(l10n.housekeepingAllIncomplete(),
                                       appIcon(AppIcon::schedule, tasksPrimaryColor()));
    incomplete_->setObjectName(QStringLiteral("housekeeping_incomplete"));
    connect(incomplete_, &QToolButton::clicked, this, &HousekeepingTasksScreen::toggleOpenOnly);
    select_ =
        new ResponsiveButton(l10n.housekeepingSelectButton(), appIcon(AppIcon::check, tasksPrimaryColor()));
    select_->setObjectName(QStringLiteral("housekeeping_select"));
    connect(select_, &QToolButton::clicked, this, &HousekeepingTasksScreen::toggleMultiSelect);
    // Stands in for the refresh and download buttons in a narrow window; followWidth() shows
    // either this menu or those two. The other toolbar buttons are not in the menu and stay
    // visible.
    more_ = new QToolButton;
    more_->setObjectName(QStringLiteral("housekeeping_more"));
    more_->setIcon(appIcon(AppIcon::moreVert, tasksPrimaryColor()));
    more_->setToolTip(l10n.commonMore());
    more_->setAutoRaise(true);
    more_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(more_);
    QAction* menuRefresh =
        menu->addAction(appIcon(AppIcon::refresh, tasksPrimaryColor(), 18), l10n.commonRefresh());
    menuRefresh->setObjectName(QStringLiteral("housekeeping_menu_refresh"));
    connect(menuRefresh, &QAction::triggered, this, &HousekeepingTasksScreen::reload);
    QAction* menuDownload =
        menu->addAction(appIcon(AppIcon::upload, tasksPrimaryColor(), 18), l10n.commonDownload());
    menuDownload->setObjectName(QStringLiteral("housekeeping_download"));
    connect(menuDownload, &QAction::triggered, this, [this] { auto running = download(); });
    more_->setMenu(menu);

    body_ = new BoardBody(QStringLiteral("housekeeping_tasks_scroll"));

    fab_ = new QPushButton;
    fab_->setObjectName(QStringLiteral("housekeeping_fab"));
    // The meaning of the button is decided at the moment of the click, by the same condition that
    // rebuild() uses for its text and icon. The two must stay alike, or the label would promise
    // another action.
    connect(fab_, &QPushButton::clicked, this, [this] {
        if (multiSelect_ && !selected_.isEmpty()) {
            auto running = openBulkDialog();
        } else {
            auto running = openForm(std::nullopt);
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({.titleWidget = title_,
                                       .actions = {rooms, refresh_, download_, incomplete_, select_, more_},
                                       .body = body_,
                                       .floating = fab_}));
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 works while the focus is on this screen or one of its children, so it does not reload the
    // tasks from elsewhere in the window.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &HousekeepingTasksScreen::reload);

    followWidth();
    rebuild();
    // Tasks and staff load side by side, and each answer rebuilds the board by itself, so the
    // cards need not wait for the staff names.
    auto loading = fetchHousekeepingTasks();
    auto staff = fetchStaff();
    setWriteReload(this, [this] { return fetchHousekeepingTasks(); });
}

// Collects the id-to-name tables from the session and staff_ as they are at the time of the call.
// buildContent() asks for them anew, so names that arrived later appear at the next rebuild. Until
// there is a user configuration, statuses and types keep their defaults.
TaskBoardLookups HousekeepingTasksScreen::lookups() const {
    TaskBoardLookups lookups;
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    for (const Room& room : session.rooms()) {
        lookups.rooms.insert(room.id, room.name);
    }
    for (const Hall& hall : session.halls()) {
        lookups.halls.insert(hall.id, hall.name);
    }
    for (const HousekeepingStaff& member : staff_) {
        lookups.staff.insert(member.id, member.label);
    }
    if (const auto& config = session.userConfig()) {
        lookups.statuses = TaskBoardLookups::fromPairs(config->housekeepingTaskStatus);
        lookups.types = TaskBoardLookups::fromPairs(config->housekeepingTaskTypes);
    }
    lookups.unknownLocation = AppLocalizations::of(this).housekeepingUnknownRoom();
    return lookups;
}

// Starts a load without waiting for it; being a plain void method it can serve as a slot for
// buttons, menu and shortcut.
void HousekeepingTasksScreen::reload() {
    auto running = fetchHousekeepingTasks();
}

// Earlier tasks stay in allTasks_ while a load runs and also when it fails. If load 1 is pending
// and a filter starts load 2, requestSeq_ is 2, so the answer or the error of load 1 is ignored
// and loading_ stays true until load 2 ends.
QCoro::Task<> HousekeepingTasksScreen::fetchHousekeepingTasks() {
    QPointer<HousekeepingTasksScreen> self(this);
    // Only the newest load may change the board: an earlier filter's late answer is dropped.
    const int seq = ++requestSeq_;
    failed_ = false;
    loading_ = true;
    rebuild();
    try {
        auto request = HousekeepingService::fetchHousekeepingTasks(start_, end_, mine_, openOnly_);
        QList<HousekeepingTask> answer = co_await request;
        // self is tested first, because reading requestSeq_ through a destroyed screen would be
        // invalid.
        if (!self || seq != self->requestSeq_) {
            co_return;
        }
        allTasks_ = std::move(answer);
        loadedOnce_ = true;
    } catch (...) {
        if (!self || seq != self->requestSeq_) {
            co_return;
        }
        failed_ = true;
    }
    // Only the newest load gets here, after success or failure; an overtaken one has returned
    // above and must not end the loading state of its successor.
    loading_ = false;
    rebuild();
}

// Fills staff_, which feeds the assignee names on the cards, the assignment buttons of the bulk
// dialog and the staff choices of the form.
QCoro::Task<> HousekeepingTasksScreen::fetchStaff() {
    QPointer<HousekeepingTasksScreen> self(this);
    try {
        QList<HousekeepingStaff> answer = co_await HousekeepingService::fetchStaff();
        if (!self) {
            co_return;
        }
        staff_ = std::move(answer);
        rebuild();
    } catch (...) {
        // Without staff the assignment choices stay empty and assignees show by their id.
    }
}

// The title is given the same dates as the request, so the heading and the loaded tasks cannot
// name different ranges.
void HousekeepingTasksScreen::setRange(QDate start, QDate end) {
    start_ = start;
    end_ = end;
    title_->setRange(QDateTime(start_, QTime(0, 0)), QDateTime(end_, QTime(0, 0)));
    reload();
}

// Offers the last 365 days up to today, with the current range preselected. Closing the picker
// without a choice gives an empty result and leaves range and tasks alone.
QCoro::Task<> HousekeepingTasksScreen::selectDates() {
    QPointer<HousekeepingTasksScreen> self(this);
    const QDate now = localToday();
    auto picking = pickDateRange(this, {.helpText = AppLocalizations::of(this).housekeepingTitle(),
                                        .firstDate = now.addDays(-365),
                                        .lastDate = now,
                                        .initial = DateRange{start_, end_}});
    const std::optional<DateRange> picked = co_await picking;
    if (self && picked) {
        setRange(picked->start, picked->end);
    }
}

// openOnly_ is sent with the request, so the tasks have to be fetched again; a rebuild alone would
// show the old answer.
void HousekeepingTasksScreen::toggleOpenOnly() {
    openOnly_ = !openOnly_;
    reload();
}

void HousekeepingTasksScreen::toggleMine() {
    mine_ = !mine_;
    reload();
}

// Resets the pill filters and mine_ but leaves openOnly_, which has its own toolbar button. It
// reloads because the answer at hand may hold only the tasks asked for with mine_; the reload also
// repaints the pills.
void HousekeepingTasksScreen::clearFilters() {
    filters_ = TaskFilters{};
    mine_ = false;
    reload();
}

// Tapping the chosen status again clears it: with 2 active, a tap on 2 leaves no status filter,
// while a tap on 3 replaces it. The loaded tasks are enough for this, so nothing is fetched.
void HousekeepingTasksScreen::setStatusFilter(qint64 code) {
    filters_.status = filters_.status == code ? std::nullopt : std::optional<qint64>(code);
    rebuild();
}

// Toggles like setStatusFilter(), on its own member, so a status filter stays set beside it.
void HousekeepingTasksScreen::setTypeFilter(qint64 code) {
    filters_.type = filters_.type == code ? std::nullopt : std::optional<qint64>(code);
    rebuild();
}

void HousekeepingTasksScreen::toggleUnassignedOnly() {
    filters_.unassignedOnly = !filters_.unassignedOnly;
    rebuild();
}

// The selection is emptied on the way in and on the way out, so no ids from an earlier round are
// carried into a bulk change.
void HousekeepingTasksScreen::toggleMultiSelect() {
    multiSelect_ = !multiSelect_;
    selected_.clear();
    rebuild();
}

// While selecting, a tap toggles the id: removeOne() returns false when it is absent and the id is
// then appended, so [4, 7] becomes [4] after a tap on 7 and [4, 7, 9] after a tap on 9. Otherwise
// the tap opens the form with the task as last loaded; an id that is no longer there does nothing.
void HousekeepingTasksScreen::tapTask(qint64 taskId) {
    if (multiSelect_) {
        if (!selected_.removeOne(taskId)) {
            selected_.append(taskId);
        }
        rebuild();
        return;
    }
    for (const HousekeepingTask& task : allTasks_) {
        if (task.id == taskId) {
            auto running = openForm(task);
            return;
        }
    }
}

// Text and file name are both computed before the await, so a change of the range while the file
// is being saved does not mix two states.
QCoro::Task<> HousekeepingTasksScreen::download() {
    auto saving = saveOrDownloadCsv(tasksCsv(), housekeepingCsvFileName(start_, end_), this);
    co_await saving;
}

// An empty task opens the form for a new one. The parameter is a copy, so a load that replaces
// allTasks_ while the form is open does not affect it.
QCoro::Task<> HousekeepingTasksScreen::openForm(std::optional<HousekeepingTask> task) {
    QPointer<HousekeepingTasksScreen> self(this);
    auto opened = formOpener()(this, task, staff_);
    co_await opened;
    // Reloaded whether the form saved or was closed.
    if (self) {
        self->reload();
    }
}

// Offers the configured statuses for one task, the present one disabled. Without a user
// configuration the dialog has no status buttons. The task is taken by value because the coroutine
// still needs its id after the dialog has closed.
QCoro::Task<> HousekeepingTasksScreen::openStatusDialog(HousekeepingTask task) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    QList<PyTupleIntStr> statuses;
    if (const auto& config = UserConfigInheritedWidget::of(this).userConfig()) {
        statuses = config->housekeepingTaskStatus;
    }
    QDialog* dialog = boardDialog(this, QStringLiteral("housekeeping_status_dialog"),
                                  l10n.housekeepingChangeTaskStatusTitle());
    auto choice = std::make_shared<std::optional<DialogChoice>>();
    dialog->layout()->addWidget(statusButtons(dialog, statuses, task.status, choice));
    QPointer<HousekeepingTasksScreen> self(this);
    auto shown = DialogProvider::instance().run(dialog);
    co_await shown;
    // Nothing is sent when the screen has gone or the dialog was closed without a choice.
    if (!self || !*choice) {
        co_return;
    }
    auto change = updateTaskStatus({task.id}, (*choice)->value);
    co_await change;
}

// Serves the selected tasks with one dialog for two kinds of change: a new status, or, when staff
// is known, a new assignee. The button pressed decides which of updateTaskStatus() and
// assignTasks() runs.
QCoro::Task<> HousekeepingTasksScreen::openBulkDialog() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    QList<PyTupleIntStr> statuses;
    if (const auto& config = UserConfigInheritedWidget::of(this).userConfig()) {
        statuses = config->housekeepingTaskStatus;
    }
    // A copy, so that the count in the title and the ids sent are the same set even if selected_
    // changes while the dialog is open.
    const QList<qint64> ids = selected_;
    QDialog* dialog = boardDialog(this, QStringLiteral("housekeeping_bulk_dialog"),
                                  l10n.housekeepingChangeStatusOfTasks(ids.size()));
    auto choice = std::make_shared<std::optional<DialogChoice>>();
    // No current status is passed, as the selected tasks may differ in theirs; all buttons
    // therefore stay enabled.
    dialog->layout()->addWidget(statusButtons(dialog, statuses, std::nullopt, choice));
    if (!staff_.isEmpty()) {
        auto* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::outlineVariant)));
        dialog->layout()->addWidget(line);
        dialog->layout()->addWidget(new QLabel(l10n.housekeepingAssignTo()));
        auto* holder = new QWidget;
        auto* flow = new FlowLayout(holder, 8, 8);
        flow->setContentsMargins(0, 0, 0, 0);
        // Records an assignment for the given staff id. The captured flow is used while the
        // buttons are added here, whereas the click handler keeps its own copies of the dialog,
        // the choice and the id.
        auto addChoice = [dialog, choice, flow](QPushButton* button, std::optional<qint64> staffId) {
            QObject::connect(button, &QPushButton::clicked, dialog, [dialog, choice, staffId] {
                *choice = DialogChoice{false, 0, staffId};
                dialog->done(QDialog::Accepted);
            });
            flow->addWidget(button);
        };
        for (const HousekeepingStaff& member : staff_) {
            auto* button = new QPushButton(member.label);
            button->setObjectName(QStringLiteral("housekeeping_assign_%1").arg(member.id));
            button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }")
                                      .arg(themeColorName(ColorRole::primary)));
            addChoice(button, member.id);
        }
        auto* unassign = new QPushButton(l10n.housekeepingUnassign());
        unassign->setObjectName(QStringLiteral("housekeeping_unassign"));
        unassign->setIcon(appIcon(AppIcon::close, tasksPrimaryColor(), 18));
        // The empty id is a real choice, to unassign. It differs from a closed dialog, where the
        // outer optional is empty.
        addChoice(unassign, std::nullopt);
        dialog->layout()->addWidget(holder);
    }
    QPointer<HousekeepingTasksScreen> self(this);
    auto shown = DialogProvider::instance().run(dialog);
    co_await shown;
    if (!self || !*choice) {
        co_return;
    }
    if ((*choice)->status) {
        auto change = updateTaskStatus(ids, (*choice)->value);
        co_await change;
    } else {
        auto change = assignTasks(ids, (*choice)->staff);
        co_await change;
    }
}

// Sends the status for one or more tasks, reports the outcome and then leaves selection mode,
// after a failure too. The single-task dialog and the bulk dialog both end here.
QCoro::Task<> HousekeepingTasksScreen::updateTaskStatus(QList<qint64> taskIds, qint64 status) {
    QPointer<HousekeepingTasksScreen> self(this);
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // Both texts are taken before the request, so nothing after the await depends on the
    // localizations reference.
    const QString updated = l10n.housekeepingTaskStatusUpdated();
    const QString failed = l10n.housekeepingUpdateFailed();
    bool ok = false;
    std::exception_ptr failure;
    try {
        auto request = HousekeepingService::updateHousekeepingTaskStatus(taskIds, status);
        co_await request;
        ok = true;
    } catch (...) {
        // C++ does not allow co_await inside a catch handler. The exception is kept, and the
        // reporting and the possible reload happen after the try block.
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (ok) {
        showSnack(this, updated, MessageType::success);
        reload();
        // Completed tasks make the backend clean their rooms: the session's rooms and halls change.
        UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
        // Both requests are started before the first is awaited, so they run side by side rather
        // than one after the other.
        auto rooms = session.fetchRooms();
        auto halls = session.fetchHalls();
        // The rooms have a try of their own so that a failure there still lets the halls be
        // awaited. Neither failure is reported, since the status change itself has gone through.
        try {
            co_await rooms;
        } catch (...) {
        }
        try {
            co_await halls;
        } catch (...) {
        }
        // One test after both awaits is enough, because no member is touched between them.
        if (!self) {
            co_return;
        }
    } else {
        showSnack(this, withUnknownWriteNote(failed, failure), MessageType::error);
        // A change whose answer was lost may have been made: the tasks are loaded anew to show which.
        if (isUnknownWriteOutcome(failure)) {
            co_await fetchHousekeepingTasks();
            if (!self) {
                co_return;
            }
        }
    }
    // Reached after success and failure alike. On success the selection stays visible until the
    // room and hall requests have ended.
    multiSelect_ = false;
    selected_.clear();
    rebuild();
}

// An empty staffId removes the assignee. It works like updateTaskStatus() but does not refetch
// rooms and halls.
QCoro::Task<> HousekeepingTasksScreen::assignTasks(QList<qint64> taskIds, std::optional<qint64> staffId) {
    QPointer<HousekeepingTasksScreen> self(this);
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const QString assigned = l10n.housekeepingTasksAssigned();
    const QString failed = l10n.housekeepingUpdateFailed();
    bool ok = false;
    std::exception_ptr failure;
    try {
        auto request = HousekeepingService::assignHousekeepingTasks(taskIds, staffId);
        co_await request;
        ok = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // Reloaded below in every case: the board shows whether an assignment whose answer was lost was made.
    showSnack(this, ok ? assigned : withUnknownWriteNote(failed, failure),
              ok ? MessageType::success : MessageType::error);
    // The selection is cleared before reload(), whose load rebuilds the board at its start; the
    // cards are thus repainted without it and no rebuild of its own is needed here.
    multiSelect_ = false;
    selected_.clear();
    reload();
}

// Widths are measured on the window, not on this widget, so the layout steps do not shift with
// what else shares the window.
int HousekeepingTasksScreen::windowWidth() const {
    return window() ? window()->width() : width();
}

// At 699 pixels the menu replaces the refresh and download buttons; at 700 they are back.
void HousekeepingTasksScreen::followWidth() {
    const bool narrow = windowWidth() < 700;
    refresh_->setVisible(!narrow);
    download_->setVisible(!narrow);
    more_->setVisible(narrow);
}

// Cards are rebuilt only when the number of columns differs from what buildContent() last used,
// which avoids building them anew for each pixel of a drag. The toolbar and the floating button
// are adjusted on every resize, since they depend on the width itself.
void HousekeepingTasksScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    followWidth();
    if (GridConfiguration{1, 3, 5}.columnsFor(windowWidth()) != shownColumns_) {
        rebuild();
    }
    placeFloatingButton(fab_);
}

// Brings toolbar, floating button and body in line with the members; it can be called at any time
// and fetches nothing. The body takes the first state that applies: progress, error, empty,
// content.
void HousekeepingTasksScreen::rebuild() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // A toolbar button is marked active only in its wide form; when compact it is passed as
    // inactive even though the mode is on.
    setBoardButtonActive(incomplete_, openOnly_ && !incomplete_->isCompact());
    setBoardButtonActive(select_, multiSelect_ && !select_->isCompact());
    const bool bulk = multiSelect_ && !selected_.isEmpty();
    fab_->setText(bulk ? l10n.housekeepingChangeTaskStatusButton() : l10n.housekeepingCreateTaskButton());
    fab_->setIcon(appIcon(bulk ? AppIcon::swapHoriz : AppIcon::add, Qt::white, 20));
    styleFloatingButton(fab_, themeColor(bulk ? ColorRole::tertiary : ColorRole::primary));
    // Placed after text and icon are set, since these can change the button's size.
    placeFloatingButton(fab_);

    if (loading_ && allTasks_.isEmpty()) {
        // Full progress appears only while there is nothing to show. A reload over existing tasks
        // goes on to the content, which is told through loading_ that a load is running.
        body_->showProgress();
    } else if (failed_) {
        // A failed load shows the notice even if tasks from an earlier answer are still held; the
        // next load resets failed_.
        body_->showErrorNotice(QStringLiteral("housekeeping_tasks_error"));
    } else if (allTasks_.isEmpty() && !mine_ && !openOnly_) {
        // This notice is for a range that has no tasks at all. With mine_ or openOnly_ set, an
        // empty answer may be due to them, so the content is shown instead and its pills remain
        // within reach.
        body_->showInfoNotice(QStringLiteral("housekeeping_tasks_empty"), l10n.housekeepingNoTasksTitle(),
                              l10n.housekeepingNoTasksBody());
    } else {
        body_->showContent(buildContent(), loading_);
    }
}

// Builds the whole content anew from the members: pills first, then notices, then a header and
// rows of cards for each day.
QWidget* HousekeepingTasksScreen::buildContent() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const int width = windowWidth();
    // Remembered so that resizeEvent() can tell when the cards need another number of columns.
    shownColumns_ = GridConfiguration{1, 3, 5}.columnsFor(width);
    const TaskBoardLookups names = lookups();
    std::optional<UserConfig> config = UserConfigInheritedWidget::of(this).userConfig();

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("housekeeping_tasks_content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 64);
    column->setSpacing(8);

    const QColor primary = tasksPrimaryColor();
    QList<QWidget*> pills;
    // Appends to the local list by reference and is used only within this method. The tap action,
    // in contrast, is copied into the connection and outlives the call.
    auto addPill = [this, &pills, primary](const QString& key, const QString& value, const QString& label,
                                           bool chosen, std::function<void()> onTap) {
        auto* pill = new SummaryPill(value, label, primary, chosen, false);
        pill->setObjectName(key);
        connect(pill, &QAbstractButton::clicked, this, [onTap] { onTap(); });
        pills.append(pill);
    };
    // Counts all loaded tasks and is marked chosen when neither a pill filter nor mine_ is set.
    // openOnly_ does not matter here, just as clearFilters() leaves it alone.
    addPill(QStringLiteral("housekeeping_pill_total"), QString::number(allTasks_.size()),
            l10n.housekeepingSummaryTotal(), filters_.isEmpty() && !mine_, [this] { clearFilters(); });
    if (config) {
        for (const PyTupleIntStr& status : config->housekeepingTaskStatus) {
            const qint64 code = status.code;
            // Counted over allTasks_, not over the filtered tasks, so the numbers stay put while
            // pills are tapped: with 5 tasks, 2 of them in this status, the pill says 2 even when
            // a type filter hides one of them.
            const auto count =
                std::count_if(allTasks_.cbegin(), allTasks_.cend(),
                              [code](const HousekeepingTask& task) { return task.status == code; });
            addPill(QStringLiteral("housekeeping_pill_status_%1").arg(code), QString::number(count),
                    status.label, filters_.status == code, [this, code] { setStatusFilter(code); });
        }
        for (const PyTupleIntStr& type : config->housekeepingTaskTypes) {
            const qint64 code = type.code;
            const auto count =
                std::count_if(allTasks_.cbegin(), allTasks_.cend(),
                              [code](const HousekeepingTask& task) { return task.taskType == code; });
            addPill(QStringLiteral("housekeeping_pill_type_%1").arg(code), QString::number(count), type.label,
                    filters_.type == code, [this, code] { setTypeFilter(code); });
        }
    }
    const auto unassigned = std::count_if(allTasks_.cbegin(), allTasks_.cend(),
                                          [](const HousekeepingTask& task) { return !task.assignedStaff; });
    addPill(QStringLiteral("housekeeping_pill_unassigned"), QString::number(unassigned),
            l10n.housekeepingSummaryUnassigned(), filters_.unassignedOnly,
            [this] { toggleUnassignedOnly(); });
    // The sign stands where other pills have a number, because which tasks are the user's own is
    // settled by the request and not counted here.
    addPill(QStringLiteral("housekeeping_pill_mine"), QStringLiteral("@"), l10n.housekeepingMine(), mine_,
            [this] { toggleMine(); });
    column->addWidget(summaryCard(pills, GridConfiguration{4, 6, 10}.columnsFor(width)));

    if (config && config->orgIsRestricted) {
        QLabel* text = plainLabel(l10n.housekeepingRestrictedNotice(config->orgRestrictionMessage));
        text->setWordWrap(true);
        auto* bubble = new MessageBubble({.type = MessageType::error, .child = text});
        bubble->setObjectName(QStringLiteral("housekeeping_restricted"));
        column->addWidget(bubble);
    }
    const QList<HousekeepingTask> filtered = filteredTasks();
    // Tasks may be loaded and still all be filtered out; the message stands below the pills, where
    // the filter can be undone.
    if (filtered.isEmpty()) {
        QLabel* text = plainLabel(l10n.housekeepingNoMatchingTasks());
        text->setWordWrap(true);
        auto* bubble = new MessageBubble({.type = MessageType::info, .child = text});
        bubble->setObjectName(QStringLiteral("housekeeping_no_matching"));
        column->addWidget(bubble);
    }
    for (const TaskDayGroup& group : groupTasksByDay(filtered)) {
        column->addWidget(buildDayHeader(group, names));
        QList<QWidget*> cards;
        for (const HousekeepingTask& task : group.second) {
            cards.append(buildCard(task, names));
        }
        column->addWidget(equalCellRows(cards, shownColumns_, 8, 8));
    }
    column->addStretch();
    return content;
}

// Shows the day, the number of its tasks and a button that copies their locations. The count is of
// tasks, so it can be higher than the number of names copied.
QWidget* HousekeepingTasksScreen::buildDayHeader(const TaskDayGroup& group, const TaskBoardLookups& lookups) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("housekeeping_day_%1").arg(pythonDateFmt.format(group.first)));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(8);
    QLabel* label = plainLabel(taskDayLabel(group.first, localToday(), l10n));
    label->setObjectName(QStringLiteral("housekeeping_day_label"));
    label->setFont(themeFont(TextRole::titleMedium));
    QLabel* count = plainLabel(QStringLiteral("(%1)").arg(group.second.size()));
    count->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::secondary)));
    auto* copy = new QToolButton;
    copy->setObjectName(QStringLiteral("housekeeping_day_copy"));
    copy->setText(l10n.commonCopy());
    copy->setIcon(appIcon(AppIcon::descriptionOutlined, QColor(Qt::gray), 16));
    copy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    copy->setAutoRaise(true);
    copy->setStyleSheet(QStringLiteral("color: gray;"));
    QStringList locations;
    for (const HousekeepingTask& task : group.second) {
        const QString name = lookups.locationName(task);
        // Each name is kept once, in order of first appearance: tasks at 101, 102 and 101 give 101
        // and 102.
        if (!locations.contains(name)) {
            locations.append(name);
        }
    }
    const QString text = locations.join(QStringLiteral(", \n"));
    // The text is captured as a copy made when the header was built, so it matches the tasks shown
    // under this header.
    connect(copy, &QToolButton::clicked, this,
            [this, text] { auto running = copyTextToClipboard(this, text); });
    row->addWidget(label);
    row->addWidget(count);
    row->addWidget(copy);
    row->addStretch();
    return header;
}

// Builds one card: location, optional trigger badge and status on top, then the notes, then
// assignee and type. A tap on the card goes to tapTask(), and the status has a tap of its own. The
// handlers hold the id or a copy of the task, so they do not rely on the caller's list.
QWidget* HousekeepingTasksScreen::buildCard(const HousekeepingTask& task, const TaskBoardLookups& lookups) {
    const qint64 id = task.id;
    const bool selected = selected_.contains(id);
    auto* card = new TapFrame([this, id] { tapTask(id); });
    card->setObjectName(QStringLiteral("housekeeping_task_%1").arg(id));
    card->setAttribute(Qt::WA_StyledBackground);
    // Being selected outweighs the status tint, which returns when the card is rebuilt without the
    // selection.
    const QColor background = selected ? QColor::fromRgba(boardActiveColor) : statusBackground(task.status);
    // The rule names the card's object name because QLabel is a QFrame too: a plain QFrame
    // selector would give the labels inside the card a border and background as well.
    card->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border-radius: 4px; border: 1px solid %3; }")
            .arg(card->objectName(), background.name(), themeColorName(ColorRole::outlineVariant)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    QLabel* location = elidedLine(lookups.locationName(task), 72);
    location->setObjectName(QStringLiteral("housekeeping_task_location"));
    location->setFont(themeFont(TextRole::titleSmall));
    top->addWidget(location);
    // Stays null for trigger 1, which TopLineRoom accepts and then shares the line between
    // location and status alone.
    QLabel* badge = nullptr;
    if (task.trigger != 1) {
        // Stays empty when there is no configuration or it does not list the code; the badge is
        // then made without text.
        QString triggerText;
        if (const auto& config = UserConfigInheritedWidget::of(this).userConfig()) {
            for (const PyTupleIntStr& trigger : config->housekeepingTriggers) {
                if (trigger.code == task.trigger) {
                    triggerText = trigger.label.toUpper();
                    break;
                }
            }
        }
        badge = elidedLine(triggerText);
        badge->setObjectName(QStringLiteral("housekeeping_task_trigger"));
        QFont font = badge->font();
        font.setPointSize(10);
        font.setBold(true);
        badge->setFont(font);
        badge->setStyleSheet(QStringLiteral("color: %1;").arg(triggerColor(task.trigger).name()));
        top->addWidget(badge);
    }
    top->addStretch(1);
    const QString statusText = TaskBoardLookups::label(lookups.statuses, task.status);
    // Outside selection mode the status opens its own dialog instead of the form. While selecting
    // it acts like the rest of the card, so a tap there does not interrupt the selection.
    auto* status = new TapFrame([this, task] {
        if (multiSelect_) {
            tapTask(task.id);
        } else {
            auto running = openStatusDialog(task);
        }
    });
    status->setObjectName(QStringLiteral("housekeeping_task_status"));
    status->setToolTip(plainToolTip(statusText));
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(4);
    // Three cards share a row from a 700-px window on, beside the side menu: a long status is cut, whole in
    // the tooltip.
    QLabel* statusLabel = elidedLine(statusText);
    statusRow->addWidget(statusLabel);
    auto* statusIcon = new QLabel;
    // While selecting, the arrow gives way to a check mark or an empty circle, as a tap no longer
    // opens the status dialog.
    if (multiSelect_) {
        statusIcon->setPixmap(
            appIconPixmap(selected ? AppIcon::checkCircle : AppIcon::circleOutline, tasksPrimaryColor(), 16));
    } else {
        statusIcon->setPixmap(appIconPixmap(AppIcon::arrowDropDown, tasksPrimaryColor(), 16));
    }
    statusRow->addWidget(statusIcon);
    top->addWidget(status);
    // Adds up what the status box holds besides its text: the spacing of 4 and the 16-pixel icon,
    // 20 in all. A change of the icon size has to be made here too.
    new TopLineRoom(card, top, location, badge, statusLabel, statusRow->spacing() + 16);
    column->addLayout(top);

    if (!task.notes.isEmpty()) {
        QLabel* notes = plainLabel(task.notes);
        notes->setObjectName(QStringLiteral("housekeeping_task_notes"));
        notes->setWordWrap(true);
        column->addWidget(notes);
    }

    auto* footer = new QHBoxLayout;
    footer->setSpacing(8);
    // Empty when the task has no assignee; the line then shows the unassigned text with the close
    // icon and the outline colour.
    const std::optional<QString> assignee = lookups.assigneeLabel(task.assignedStaff);
    const QString assigneeText =
        assignee.value_or(AppLocalizations::of(this).housekeepingSummaryUnassigned());
    auto* fact = new QWidget;
    fact->setObjectName(QStringLiteral("housekeeping_task_assignee"));
    // Carries the assignee in full, since the label in the card may be cut with an ellipsis.
    fact->setToolTip(plainToolTip(
        QString(AppLocalizations::of(this).housekeepingAssignedTo() + QStringLiteral(": ") + assigneeText)));
    auto* factRow = new QHBoxLayout(fact);
    factRow->setContentsMargins(0, 0, 0, 0);
    factRow->setSpacing(4);
    const QColor factColor = assignee ? themeColor(ColorRole::secondary) : themeColor(ColorRole::outline);
    auto* factIcon = new QLabel;
    factIcon->setPixmap(appIconPixmap(assignee ? AppIcon::people : AppIcon::close, factColor, 14));
    factRow->addWidget(factIcon);
    QLabel* factText = elidedLine(assigneeText);
    factText->setStyleSheet(QStringLiteral("color: %1;").arg(factColor.name()));
    factRow->addWidget(factText, 1);
    // The assignee takes the spare width of the footer, and the type badge beside it gets no
    // stretch.
    footer->addWidget(fact, 1);
    auto* type = new IconTextBadge(appIcon(typeIcon(task.taskType), Qt::white, 14),
                                   TaskBoardLookups::label(lookups.types, task.taskType).toUpper(),
                                   typeColor(task.taskType), 4);
    footer->addWidget(type);
    column->addLayout(footer);
    return card;
}
