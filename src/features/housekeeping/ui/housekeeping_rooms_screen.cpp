/*
 * Shows the rooms as tiles grouped by room type under a card of status counts, and changes the
 * status of one or several rooms through a dialog. The members hold the whole state, and rebuild()
 * turns them into widgets, so a change of filter, selection or progress ends in a call to it. A
 * tap runs from tapRoom() to openActions(), changeStatus() and then load(), which fetches the
 * board again. requestSeq_ lets only the newest load store its answer, and changing_ keeps a
 * second status change out until the first has been reloaded. The coroutines hold a QPointer to
 * the screen, because it may be deleted while they wait.
 */
#include "features/housekeeping/ui/housekeeping_rooms_screen.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/utilities.h"
#include "features/housekeeping/ui/board_parts.h"
#include "router/ui/app_router.h"
#include "session/ui/room_status_badge.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/models/room_status.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/full_page_notice.h"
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
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

QColor primaryColor() {
    return themeColor(ColorRole::primary);
}

// Converts to the computer's time zone before the date is dropped: 12:05 UTC reads 14:05 at UTC+2.
QString localTime(const QDateTime& moment) {
    return moment.toLocalTime().time().toString(QStringLiteral("HH:mm"));
}

}  // namespace

HousekeepingRoomsScreen::HousekeepingRoomsScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("housekeeping_rooms"));
    const AppLocalizations& l10n = AppLocalizations::of(this);

    auto* title = new QWidget;
    auto* titleColumn = new QVBoxLayout(title);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(0);
    auto* titleText = new QLabel(l10n.housekeepingRoomsTitle());
    titleText->setFont(themeFont(TextRole::titleLarge));
    auto* today = new QLabel(shortDateFmt.format(Clock::instance().now().toLocalTime().date()));
    today->setObjectName(QStringLiteral("housekeeping_rooms_today"));
    today->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::secondary)));
    titleColumn->addWidget(titleText);
    titleColumn->addWidget(today);

    auto* tasks =
        new ResponsiveButton(l10n.housekeepingTasksButton(), appIcon(AppIcon::summarize, primaryColor()));
    tasks->setObjectName(QStringLiteral("housekeeping_go_tasks"));
    connect(tasks, &QToolButton::clicked, this, [this] {
        if (AppRouter* router = AppRouter::instance()) {
            router->go(QStringLiteral("/housekeeping/tasks"));
        }
    });
    auto* refresh = new ResponsiveButton(l10n.commonRefresh(), appIcon(AppIcon::refresh, primaryColor()));
    refresh->setObjectName(QStringLiteral("housekeeping_rooms_refresh"));
    // A QCoro task runs on when its handle is dropped, so the slot returns at the first wait and
    // load() finishes by itself.
    connect(refresh, &QToolButton::clicked, this, [this] { auto running = load(); });
    select_ = new ResponsiveButton(l10n.housekeepingSelectButton(), appIcon(AppIcon::check, primaryColor()));
    select_->setObjectName(QStringLiteral("housekeeping_rooms_select"));
    connect(select_, &QToolButton::clicked, this, &HousekeepingRoomsScreen::toggleSelecting);

    body_ = new BoardBody(QStringLiteral("housekeeping_rooms_scroll"));

    fab_ = new QPushButton;
    fab_->setObjectName(QStringLiteral("housekeeping_rooms_fab"));
    fab_->setIcon(appIcon(AppIcon::swapHoriz, Qt::white, 20));
    styleFloatingButton(fab_, themeColor(ColorRole::tertiary));
    // openActions() takes its own copy of the selection, so later taps do not alter the rooms the
    // dialog is about.
    connect(fab_, &QPushButton::clicked, this, [this] { auto running = openActions(selected_); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(
        {.titleWidget = title, .actions = {tasks, refresh, select_}, .body = body_, .floating = fab_}));
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 works only while the focus is on this screen or a widget inside it.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { auto running = load(); });

    // Needs select_, fab_ and body_, so it must come after all three are made. load() rebuilds
    // once more before it starts to wait.
    rebuild();
    auto running = load();
    setWriteReload(this, [this] { return load(); });
}

// The order of the status pills, which is not that of the numbers. A row with a code missing here
// gets no pill of its own but still counts in the pill for all rooms. The list is static, so the
// returned reference stays valid.
const QList<qint64>& HousekeepingRoomsScreen::statusOrder() {
    static const QList<qint64> order{20, 10, 40, 30, 50, 70, 60};
    return order;
}

// Keeps the order of the rows. Without a filter all of them come back; a code that no row has
// gives an empty list.
QList<RoomBoardRow> HousekeepingRoomsScreen::filteredRows(const QList<RoomBoardRow>& rows,
                                                          std::optional<qint64> filter) {
    if (!filter) {
        return rows;
    }
    QList<RoomBoardRow> shown;
    for (const RoomBoardRow& row : rows) {
        if (row.boardStatus == *filter) {
            shown.append(row);
        }
    }
    return shown;
}

// Names at most one movement, with arrival before departure. A flag without its time is passed
// over, so an arriving room with no expected arrival can still show its departure. An arrival and
// two open tasks give two parts joined by the dot; a room with neither gives an empty string.
QString HousekeepingRoomsScreen::activityLine(const RoomBoardRow& row, const QWidget* context) {
    const AppLocalizations& l10n = AppLocalizations::of(context);
    QStringList parts;
    if (row.arriving && row.expectedArrival) {
        parts.append(l10n.housekeepingRoomArrivesAt(localTime(*row.expectedArrival)));
    } else if (row.departing && row.expectedDeparture) {
        parts.append(l10n.housekeepingRoomDepartsAt(localTime(*row.expectedDeparture)));
    }
    if (row.openTaskCount > 0) {
        parts.append(l10n.housekeepingRoomOpenTasks(static_cast<int>(row.openTaskCount)));
    }
    return parts.join(QStringLiteral(" · "));
}

// The column counts follow the window, not this widget. resizeEvent() and buildContent() both
// measure through here, so that their results can be compared.
int HousekeepingRoomsScreen::windowWidth() const {
    return window() ? window()->width() : width();
}

void HousekeepingRoomsScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The same three numbers as in buildContent(), which stores its result in shownColumns_. A
    // resize that leaves the count at 4, say, rebuilds nothing; going from 4 to 6 does.
    const int columns = GridConfiguration{2, 4, 6}.columnsFor(windowWidth());
    if (columns != shownColumns_) {
        rebuild();
    }
    // No layout holds the button, so it has to be moved back to its corner on each resize.
    placeFloatingButton(fab_);
}

QCoro::Task<> HousekeepingRoomsScreen::load() {
    QPointer<HousekeepingRoomsScreen> self(this);
    // Numbers the request. If loads 4 and 5 overlap, the answer to 4 finds requestSeq_ at 5 and
    // returns without touching rows_ or loading_, whichever answer comes first.
    const int seq = ++requestSeq_;
    loading_ = true;
    failed_ = false;
    // Shows the waiting state before the request: the full progress page when there are no rows
    // yet, else the old rows under the overlay.
    rebuild();
    try {
        QList<RoomBoardRow> answer = co_await HousekeepingService::fetchRoomBoard();
        // self is tested first, as requestSeq_ can be read only while the screen exists.
        if (!self || seq != self->requestSeq_) {
            co_return;
        }
        rows_ = std::move(answer);
    } catch (...) {
        if (!self || seq != self->requestSeq_) {
            co_return;
        }
        // rows_ keeps the last good answer. The error notice hides it, but the next load shows
        // those rows again under the overlay while it waits.
        failed_ = true;
    }
    loading_ = false;
    rebuild();
}

// Works on the rows already loaded and sends no request. The selection is kept, so selected rooms
// that the filter hides still count on the floating button.
void HousekeepingRoomsScreen::setFilter(std::optional<qint64> code) {
    filter_ = code;
    rebuild();
}

void HousekeepingRoomsScreen::toggleSelecting() {
    selecting_ = !selecting_;
    // Cleared both ways, so selecting starts with no rooms and leaves none behind.
    selected_.clear();
    rebuild();
}

// Outside selection mode a tap opens the actions for that one room; inside it the tap adds or
// removes the room.
void HousekeepingRoomsScreen::tapRoom(qint64 roomId) {
    if (!selecting_) {
        auto running = openActions({roomId});
        return;
    }
    // removeOne() returns false when the room was not selected, and only then is it added, so an
    // id is in the list at most once.
    if (!selected_.removeOne(roomId)) {
        selected_.append(roomId);
    }
    rebuild();
}

// The ids are taken by value because the coroutine needs them after the dialog closes, when a
// caller's list may have changed or gone. An empty list, or a change still running, opens no
// dialog.
QCoro::Task<> HousekeepingRoomsScreen::openActions(QList<qint64> roomIds) {
    if (roomIds.isEmpty() || changing_) {
        co_return;
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("housekeeping_room_actions"));
    dialog->setWindowTitle(l10n.housekeepingRoomActionsTitle(roomIds.size()));
    auto* column = new QVBoxLayout(dialog);
    column->setSpacing(8);
    auto* heading = new QLabel(l10n.housekeepingRoomActionsTitle(roomIds.size()));
    heading->setFont(themeFont(TextRole::titleMedium));
    column->addWidget(heading);
    struct Choice {
        QString label;
        AppIcon icon;
        const char* key;
        RoomStatusAction action;
        bool outlined;
    };
    // The buttons appear in this order. The outlined one gets a primary-coloured icon and no fill,
    // the others a white icon on the primary colour.
    const QList<Choice> choices{
        {l10n.housekeepingMarkClean(), AppIcon::checkCircle, "room_action_clean", RoomStatusAction::markClean,
         false},
        {l10n.housekeepingMarkDirty(), AppIcon::cleaningServices, "room_action_dirty",
         RoomStatusAction::markDirty, false},
        {l10n.housekeepingMarkDnd(), AppIcon::circleOutline, "room_action_dnd",
         RoomStatusAction::declinedService, false},
        {l10n.housekeepingMarkMaintenance(), AppIcon::settings, "room_action_maintenance",
         RoomStatusAction::maintenance, true},
    };
    for (const Choice& choice : choices) {
        auto* button = new QPushButton(choice.label);
        button->setObjectName(QString::fromLatin1(choice.key));
        button->setIcon(appIcon(choice.icon, choice.outlined ? primaryColor() : QColor(Qt::white), 18));
        button->setMinimumWidth(280);
        button->setProperty("filled", !choice.outlined);
        if (!choice.outlined) {
            button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }")
                                      .arg(themeColorName(ColorRole::primary)));
        }
        // The action's number doubles as the dialog's result code. QDialog uses 0 for a dismissed
        // dialog, so an action must not have that value.
        const int code = static_cast<int>(choice.action);
        connect(button, &QPushButton::clicked, dialog, [dialog, code] { dialog->done(code); });
        column->addWidget(button);
    }
    QPointer<HousekeepingRoomsScreen> self(this);
    auto shown = DialogProvider::instance().run(dialog);
    const int result = co_await shown;
    // A dismissed dialog gives 0 and ends here, and so would an action numbered above 4. changing_
    // is tested again because another change may have begun while the dialog was open.
    if (!self || result < 1 || result > 4 || changing_) {
        co_return;
    }
    auto change = changeStatus(roomIds, static_cast<RoomStatusAction>(result));
    co_await change;
}

// Sends the change, reports how it went, then reloads the board. changing_ stays set over all of
// it, so a further call returns at the first check.
QCoro::Task<> HousekeepingRoomsScreen::changeStatus(QList<qint64> roomIds, RoomStatusAction action) {
    if (changing_) {
        co_return;
    }
    QPointer<HousekeepingRoomsScreen> self(this);
    changing_ = true;
    rebuild();
    const QString updated = AppLocalizations::of(this).housekeepingRoomStatusUpdated();
    const QString failed = AppLocalizations::of(this).housekeepingUpdateFailed();
    bool ok = false;
    // Carries the exception out of the handler, since the message is built only after the check
    // that the screen still exists.
    std::exception_ptr failure;
    try {
        co_await HousekeepingService::setRoomStatus(roomIds, action);
        ok = true;
    } catch (...) {
        failure = std::current_exception();
    }
    // Covers success and failure alike: the screen may have been deleted during the wait, and
    // members are used from here on.
    if (!self) {
        co_return;
    }
    // The board is loaded anew below in every case, so it shows whether a change whose answer was lost was
    // made.
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
        messenger->showSnackBar(ok ? updated : withUnknownWriteNote(failed, failure),
                                ok ? MessageType::success : MessageType::error);
    }
    if (ok) {
        try {
            co_await UserConfigInheritedWidget::of(this).fetchRooms();
        } catch (...) {
            // The board's own reload below shows the rooms as they are.
        }
        // Fetching the rooms was another wait, so the screen has to be checked once more.
        if (!self) {
            co_return;
        }
    }
    // Selection mode ends after a failed change too.
    selecting_ = false;
    selected_.clear();
    co_await load();
    if (self) {
        // Reset only now, so no new change can start from rows that are being replaced. load()
        // turns a failed fetch into failed_ instead of throwing, so that case gets here as well.
        // Its last rebuild still saw changing_ set and drew the overlay; the one below takes it
        // away.
        changing_ = false;
        rebuild();
    }
}

// Reads only the current state, so it can be called after any change to it. The content is made
// anew each time, and BoardBody keeps the scroll position.
void HousekeepingRoomsScreen::rebuild() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // A compact button keeps its plain look even while selecting.
    setBoardButtonActive(select_, selecting_ && !select_->isCompact());
    fab_->setText(l10n.housekeepingRoomActionsTitle(selected_.size()));
    fab_->setVisible(selecting_ && !selected_.isEmpty());
    // Comes after setText(), because the button's width depends on the number in its text.
    placeFloatingButton(fab_);

    // The order decides: progress fills the page only when there are no rows to show, and a
    // failure goes before rows kept from an earlier load. The empty notice looks at all rows, so a
    // filter without matches still shows the pills needed to leave it.
    if (loading_ && rows_.isEmpty()) {
        body_->showProgress();
    } else if (failed_) {
        body_->showErrorNotice(QStringLiteral("housekeeping_rooms_error"));
    } else if (rows_.isEmpty()) {
        body_->showInfoNotice(QStringLiteral("housekeeping_rooms_empty"), l10n.housekeepingRoomsEmpty(),
                              l10n.housekeepingRoomsEmptyBody());
    } else {
        body_->showContent(buildContent(), loading_ || changing_);
    }
}

QWidget* HousekeepingRoomsScreen::buildContent() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const int width = windowWidth();
    shownColumns_ = GridConfiguration{2, 4, 6}.columnsFor(width);
    QList<PyTupleIntStr> labels;
    // The labels stay empty while there is no user config; the pills are built all the same.
    if (const auto& config = UserConfigInheritedWidget::of(this).userConfig()) {
        labels = config->roomBoardStatus;
    }

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("housekeeping_rooms_content"));
    auto* column = new QVBoxLayout(content);
    // The deep bottom margin lets the last tiles scroll clear of the floating button.
    column->setContentsMargins(16, 16, 16, 80);
    column->setSpacing(16);

    QList<QWidget*> pills;
    // The counts come from all loaded rows, so choosing a filter does not change them.
    auto* all = new SummaryPill(QString::number(rows_.size()), l10n.housekeepingRoomsAll(), primaryColor(),
                                !filter_, true);
    all->setObjectName(QStringLiteral("housekeeping_rooms_pill_all"));
    connect(all, &QAbstractButton::clicked, this, [this] { setFilter(std::nullopt); });
    pills.append(all);
    for (qint64 code : statusOrder()) {
        const auto count = std::count_if(rows_.cbegin(), rows_.cend(),
                                         [code](const RoomBoardRow& row) { return row.boardStatus == code; });
        // An empty filter equals no code, so then only the pill for all rooms is chosen.
        auto* pill = new SummaryPill(QString::number(count), roomStatusLabel(labels, code),
                                     roomStatusColor(code), filter_ == code, true);
        pill->setObjectName(QStringLiteral("housekeeping_rooms_pill_%1").arg(code));
        // Compares at the time of the click: with filter 20, pill 20 clears it and pill 40
        // switches to 40.
        connect(pill, &QAbstractButton::clicked, this,
                [this, code] { setFilter(filter_ == code ? std::nullopt : std::optional<qint64>(code)); });
        pills.append(pill);
    }
    // There are eight pills, one for all rooms and seven for the codes, so eight columns hold them
    // in one row, and three columns make rows of 3, 3 and 2.
    column->addWidget(summaryCard(pills, GridConfiguration{3, 6, 8}.columnsFor(width)));

    // Sections in the order their room type first comes among the shown rows.
    QList<QPair<QString, QList<RoomBoardRow>>> sections;
    for (const RoomBoardRow& row : shownRows()) {
        // A search through the list keeps the order of first appearance. Rows of types A, B, A
        // give section A with two rooms, then B with one.
        auto section = std::find_if(sections.begin(), sections.end(), [&row](const auto& candidate) {
            return candidate.first == row.roomTypeName;
        });
        if (section == sections.end()) {
            sections.append({row.roomTypeName, {row}});
        } else {
            section->second.append(row);
        }
    }
    for (const auto& [typeName, typeRows] : sections) {
        auto* header = new QWidget;
        header->setObjectName(QStringLiteral("housekeeping_room_type"));
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(0, 0, 0, 0);
        headerRow->setSpacing(6);
        QLabel* name = plainLabel(typeName);
        name->setFont(themeFont(TextRole::titleMedium));
        // Counts the rows shown in this section, so unlike the pills it follows the filter.
        QLabel* count = plainLabel(QStringLiteral("(%1)").arg(typeRows.size()));
        count->setObjectName(QStringLiteral("housekeeping_room_type_count"));
        count->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
        headerRow->addWidget(name);
        headerRow->addWidget(count);
        headerRow->addStretch();
        column->addWidget(header);
        QList<QWidget*> tiles;
        for (const RoomBoardRow& row : typeRows) {
            tiles.append(buildTile(row));
        }
        column->addWidget(equalCellRows(tiles, shownColumns_, 16, 16));
    }
    // Takes up the spare height, so that a short board stays at the top.
    column->addStretch();
    return content;
}

QWidget* HousekeepingRoomsScreen::buildTile(const RoomBoardRow& row) {
    const bool selected = selected_.contains(row.roomId);
    // Code 70 changes three things below: the stripe is faded, the name is greyed, and the third
    // line gives the reason instead of the guest.
    const bool outOfOrder = row.boardStatus == 70;
    const qint64 roomId = row.roomId;
    // Captures the id rather than the row, which belongs to a list that is gone once
    // buildContent() returns.
    auto* tile = new TapFrame([this, roomId] { tapRoom(roomId); });
    tile->setObjectName(QStringLiteral("housekeeping_room_%1").arg(row.roomId));
    tile->setAttribute(Qt::WA_StyledBackground);
    // The selector names this one tile. Labels and the stripe are QFrames too and would otherwise
    // take on its background.
    tile->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border-radius: 4px; }")
            .arg(tile->objectName(),
                 themeColorName(selected ? ColorRole::secondaryContainer : ColorRole::surfaceContainerLow)));
    auto* layout = new QHBoxLayout(tile);
    layout->setContentsMargins(0, 0, 10, 0);
    layout->setSpacing(10);
    auto* stripe = new QFrame;
    stripe->setFixedWidth(4);
    QColor stripeColor = roomStatusColor(row.boardStatus);
    if (outOfOrder) {
        stripeColor.setAlphaF(0.45);
    }
    // HexArgb keeps the alpha, which the plain colour name would drop: 0.45 becomes the leading 73
    // in hex.
    stripe->setStyleSheet(QStringLiteral("background: %1; border-top-left-radius: 4px; "
                                         "border-bottom-left-radius: 4px;")
                              .arg(stripeColor.name(QColor::HexArgb)));
    layout->addWidget(stripe);
    auto* content = new QVBoxLayout;
    content->setContentsMargins(0, 10, 0, 10);
    content->setSpacing(6);
    layout->addLayout(content, 1);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(6);
    QLabel* name = new ElidedLine(row.roomName);
    name->setObjectName(QStringLiteral("housekeeping_room_name"));
    name->setFont(condensedFont(22, QFont::Bold));
    // Ignored lets a long name be shortened instead of widening its tile.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (outOfOrder) {
        name->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::outline)));
    }
    nameRow->addWidget(name, 1);
    // Both marks share one place, so a selected room does not show its no-service icon.
    if (selected) {
        auto* check = new QLabel;
        check->setObjectName(QStringLiteral("housekeeping_room_selected"));
        check->setPixmap(appIconPixmap(AppIcon::checkCircle, primaryColor(), 18));
        nameRow->addWidget(check);
    } else if (row.skipDailyService) {
        auto* quiet = new QLabel;
        quiet->setObjectName(QStringLiteral("housekeeping_room_no_service"));
        quiet->setPixmap(appIconPixmap(AppIcon::moneyOff, themeColor(ColorRole::outline), 15));
        quiet->setToolTip(AppLocalizations::of(this).housekeepingRoomNoDailyService());
        nameRow->addWidget(quiet);
    }
    content->addLayout(nameRow);
    auto* badgeRow = new QHBoxLayout;
    badgeRow->addWidget(new RoomStatusBadge(row.boardStatus, false));
    badgeRow->addStretch();
    content->addLayout(badgeRow);
    const QString third =
        outOfOrder ? row.outOfOrderReason.value_or(QString()) : row.guestName.value_or(QString());
    QLabel* who = new ElidedLine(third);
    who->setObjectName(QStringLiteral("housekeeping_room_line3"));
    who->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Reserves a line of text even when there is no guest or reason, so tiles stay equally tall.
    // The activity line below does the same.
    who->setMinimumHeight(who->fontMetrics().height());
    content->addWidget(who);
    QLabel* activity = new ElidedLine(activityLine(row, this));
    activity->setObjectName(QStringLiteral("housekeeping_room_line4"));
    activity->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    activity->setMinimumHeight(activity->fontMetrics().height());
    activity->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    content->addWidget(activity);
    return tile;
}
