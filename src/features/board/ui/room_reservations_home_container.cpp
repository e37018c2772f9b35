/*
 * Shows the bookings of a window of days as a calendar grid or a day list, and opens the forms,
 * dialogs and CSV downloads around them. Construction builds the widgets, reads the preferences
 * and starts fetchReservations; a later change of window redraws first and then fetches. Each
 * booking load stores its answer, redraws and starts three smaller loads that redraw again as they
 * arrive. The update methods turn shared state such as range_, preferredUi_ and loading_ into
 * widgets, so that state must be set before they run. Coroutines that use members after a co_await
 * check a QPointer first, because the board may be gone by then.
 */
#include "features/board/ui/room_reservations_home_container.h"
#include "core/local_today.h"

#include "app_localizations.h"
#include "core/clock.h"
#include "core/utilities.h"
#include "features/board/board_csv.h"
#include "features/board/ui/blocked_rooms_form.h"
#include "features/board/ui/booking_range_bar.h"
#include "features/board/ui/ota_block_alert_dialog.h"
#include "features/board/ui/room_reservations_grid.h"
#include "features/board/ui/rooms_blocked_list.h"
#include "features/folios/folio_service.h"
#include "features/housekeeping/housekeeping_service.h"
#include "router/ui/app_router.h"
#include "router/ui/navigator.h"
#include "session/ui/reservation_mini_view.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/area_placeholder_page.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/file_export.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/page_carry_over.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/responsive_button.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/version_check.h"
#include "shared/ui/vertical_scroll_area.h"
#include "shared/ui/write_reload.h"

#include <QCalendarWidget>
#include <QDebug>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The QSettings keys, read in asyncInit and written where the user makes the choice. Renaming one
// makes the board ignore what was stored under the old name.
const QString windowDaysKey = QStringLiteral("bookingWindowDays");
const QString preferredUiKey = QStringLiteral("preferredUiNew");
const QString zoomKey = QStringLiteral("calendarZoomedIn");
const QString listRowsKey = QStringLiteral("bookingsListRows");
const QString hintKey = QStringLiteral("firstBookingHintDismissed");

// Reads hours and minutes and ignores what follows: "14:30" and "14:30:00" both give 14:30. Text
// without a colon gives an invalid QTime, while a part that is not a number counts as 0, so "x:30"
// gives 00:30.
QTime timeOf(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2) {
        return QTime();
    }
    return QTime(parts[0].toInt(), parts[1].toInt());
}

// Until the application plugs in the new-booking form, a placeholder page stands at its location.
QCoro::Task<> pushBookingForm(QWidget* board, BookingFormPresets) {
    // Without a navigator the task simply finishes, which the caller cannot tell from a form that
    // was opened and closed again.
    Navigator* navigator = Navigator::of(board);
    if (!navigator) {
        co_return;
    }
    const QString location = QStringLiteral("/room/bookings/new");
    auto pushed =
        navigator->push([location] { return new AreaPlaceholderPage(location, location); }, location);
    co_await pushed;
}

// A function-local static is built on first use, so a setter may run before any board exists. The
// reference lets setBookingFormOpener replace the stored value; the setter puts the default back
// for an empty opener, so callers invoke it without a test.
RoomReservationHomeContainer::BookingFormOpener& formOpener() {
    static RoomReservationHomeContainer::BookingFormOpener opener = &pushBookingForm;
    return opener;
}

QCoro::Task<std::optional<QuickAvailabilityResult>> askQuickAvailability(QWidget* board) {
    auto asked = QuickAvailabilityDialog::ask(board);
    co_return co_await asked;
}

// Starts out empty and may be set back to empty, so boardHelpScreen tests it on each use.
RoomReservationHomeContainer::HelpScreenFactory& boardHelpScreenFactory() {
    static RoomReservationHomeContainer::HelpScreenFactory factory;
    return factory;
}

QWidget* boardHelpScreen(RoomReservationHomeContainer::HelpTopic topic) {
    if (boardHelpScreenFactory()) {
        return boardHelpScreenFactory()(topic);
    }
    return new QWidget;
}

RoomReservationHomeContainer::DayListFactory& boardDayListFactory() {
    static RoomReservationHomeContainer::DayListFactory factory;
    return factory;
}

// Without a factory this returns an empty widget and a setInput that ignores its argument, so
// buildFrame can add the widget to the pages and updateDayList can call setInput as usual.
BoardDayList boardDayList(BoardDayListHooks hooks) {
    if (boardDayListFactory()) {
        return boardDayListFactory()(std::move(hooks));
    }
    return {new QWidget, [](BoxViewInput) {}};
}

RoomReservationHomeContainer::QuickCheckOpener& quickCheckOpener() {
    static RoomReservationHomeContainer::QuickCheckOpener opener = &askQuickAvailability;
    return opener;
}

// Rethrows the stored exception, since that is how its text can be reached through an
// exception_ptr. The pointer must not be null; fetchReservations calls this only after it has
// caught something.
QString describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Picks the first day of the window on one calendar.
QCoro::Task<std::optional<QDate>> pickStartDate(QWidget* parent, QDate initial) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("board_start_picker"));
    dialog->setWindowTitle(AppLocalizations::of(parent).folioShowBookingsFrom());
    auto* column = new QVBoxLayout(dialog);
    auto* help = new QLabel(AppLocalizations::of(parent).folioShowBookingsFrom());
    column->addWidget(help);
    auto* calendar = new QCalendarWidget;
    calendar->setObjectName(QStringLiteral("board_start_calendar"));
    const QDate now = localToday();
    // The reach is counted from today: 5 × 365 = 1825 days back and 2 × 365 = 730 days ahead.
    calendar->setDateRange(now.addDays(-1825), now.addDays(730));
    calendar->setSelectedDate(initial);
    column->addWidget(calendar);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Double-clicking a day or pressing Return on it emits activated, which here counts as OK.
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
    column->addWidget(buttons);
    QPointer<QCalendarWidget> picked(calendar);
    // Set up front, because selectionChanged does not fire when the user accepts the day already
    // selected; without this the finished handler would read an empty property and overwrite the
    // date with an invalid one.
    dialog->setProperty("pickedDate", initial);
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, dialog,
                     [dialog, calendar] { dialog->setProperty("pickedDate", calendar->selectedDate()); });
    QPointer<QDialog> guard(dialog);
    // The provider deletes the dialog, so the date is kept on the side.
    auto date = std::make_shared<QDate>(initial);
    // Runs while the dialog still exists. The lambda and this coroutine share ownership of the
    // date, so it can still be read after the dialog is deleted.
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [date, dialog] { *date = dialog->property("pickedDate").toDate(); });
    const int result = co_await DialogProvider::instance().run(dialog);
    if (result != QDialog::Accepted) {
        co_return std::nullopt;
    }
    co_return *date;
}

// A caption over the menu's entries: plain text that the pointer and the keyboard pass over. (Fusion draws a
// section's text as a bare separator, which left two identical "Booking Summary" entries to tell apart.)
void addMenuCaption(QMenu* menu, const QString& text, const QString& objectName) {
    auto* caption = new QWidgetAction(menu);
    caption->setObjectName(objectName);
    QLabel* label = plainLabel(text);
    label->setObjectName(objectName + QStringLiteral("_text"));
    label->setFont(themeFont(TextRole::labelLarge));
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; padding: 8px 12px 2px 12px; }")
                             .arg(themeColorName(ColorRole::onSurfaceVariant)));
    // The action takes ownership of the label, and the menu owns the action, so the clear() in
    // fillMenu disposes of both.
    caption->setDefaultWidget(label);
    // Disabled, it is never the active entry and cannot be triggered; the style sheet keeps its colour.
    caption->setEnabled(false);
    menu->addAction(caption);
}

// Collects the lookups the CSV builders need. Until the session has a user config, the meal plans
// and OTAs stay empty lists.
BoardCsvContext csvContext(const UserConfigInheritedWidget& session) {
    BoardCsvContext context{session.rooms(), session.roomTypes(), {}, {}};
    if (session.userConfig()) {
        context.mealPlans = session.userConfig()->mealPlans;
        context.otas = session.userConfig()->otas;
    }
    return context;
}

}  // namespace

void RoomReservationHomeContainer::setHelpScreenFactory(HelpScreenFactory factory) {
    boardHelpScreenFactory() = std::move(factory);
}

// A board asks for its day list once, in buildFrame, so a factory set later affects only boards
// built after that.
void RoomReservationHomeContainer::setDayListFactory(DayListFactory factory) {
    boardDayListFactory() = std::move(factory);
}

// An empty opener restores the built-in dialog, which keeps the stored function callable at all
// times.
void RoomReservationHomeContainer::setQuickCheckOpener(QuickCheckOpener opener) {
    quickCheckOpener() = opener ? std::move(opener) : QuickCheckOpener(&askQuickAvailability);
}

void RoomReservationHomeContainer::setBookingFormOpener(BookingFormOpener opener) {
    formOpener() = opener ? std::move(opener) : BookingFormOpener(&pushBookingForm);
}

// Remembers the window across boards: being static, it outlives the widget, so a board built again
// reopens on the same days. showRange fills it and goToToday empties it; while it is empty, a new
// board starts on the default window.
std::optional<BookingRange>& RoomReservationHomeContainer::lastRange() {
    static std::optional<BookingRange> range;
    return range;
}

// The order matters. buildFrame must come before asyncInit, because the fetch started there runs
// updateBody at once and needs the pages, the overlay and the floating buttons. The window set
// here is provisional: asyncInit replaces it once the stored length is known, unless lastRange has
// a value.
RoomReservationHomeContainer::RoomReservationHomeContainer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("room_reservations_home"));
    range_ = lastRange().value_or(defaultBookingRange());
    selectedDate_ = localToday();
    buildFrame();
    asyncInit();
    // The lambda reads range_ when it is called, so a reload asked for later fetches the window
    // shown then and not the one from construction.
    setWriteReload(this, [this] { return fetchReservations(range_); });
    // Waits for the event loop, and so until the constructor has returned. With this as context
    // the call is dropped if the board is destroyed first.
    QTimer::singleShot(0, this, [this] { VersionCheck::newerSoftVersionCheck(this); });
    // The window and the view come back from the preferences; the day the user chose comes with the board
    // built again (a change of language).
    keepOnRebuild(
        this, QStringLiteral("board_day"), [this] { return QVariant(selectedDate_); },
        [this](const QVariant& day) {
            if (day.toDate().isValid()) {
                updateUiSelectedDate(day.toDate());
            }
        });
}

// Despite its name it runs straight through; only the fetch it starts goes on later. The stored
// length has to be read before that fetch, because it decides which days are asked for. The
// remaining preferences affect only the display, and the rebuild at the end applies them.
void RoomReservationHomeContainer::asyncInit() {
    QSettings settings;
    // A value that validWindowDays refuses leaves windowDays_ as it was. A missing setting reaches
    // it as 0.
    if (const std::optional<int> days = validWindowDays(settings.value(windowDaysKey).toInt())) {
        windowDays_ = *days;
    }
    // A remembered window keeps its own length; the stored length then serves only the next
    // goToToday.
    if (!lastRange()) {
        range_ = defaultBookingRange(windowDays_);
    }
    // A QCoro task starts running at once, so loading_ is already true when this call returns and
    // the rebuild below sees a load under way.
    fetchReservations(range_);
    // Only the exact text "box" selects the day list; a missing or unknown value gives the
    // calendar.
    preferredUi_ = settings.value(preferredUiKey).toString() == QLatin1String("box")
                       ? PreferredUi::box
                       : PreferredUi::calendarNormal;
    calendarZoomedIn_ = settings.value(zoomKey, false).toBool();
    bookingsListRows_ = settings.value(listRowsKey, false).toBool();
    firstBookingHintDismissed_ = settings.value(hintKey, false).toBool();
    rebuild();
}

// The breakpoint between the two layouts: at 700 px the window length and the rate check sit in
// the top bar, at 699 px fillMenu offers them in the menu instead.
bool RoomReservationHomeContainer::isWide() const {
    return width() >= 700;
}

// Builds the widgets once; later changes go through the update methods. The outer stack holds the
// scaffold at index 0 and, when needed, one help page at index 1, an arrangement rebuild relies
// on.
void RoomReservationHomeContainer::buildFrame() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* stack = new QStackedLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);

    rangeBar_ = new BookingRangeBar;
    connect(rangeBar_, &BookingRangeBar::previousWeek, this, [this] { moveWeek(-1); });
    connect(rangeBar_, &BookingRangeBar::nextWeek, this, [this] { moveWeek(1); });
    connect(rangeBar_, &BookingRangeBar::pickStart, this, [this] { pickStart(); });
    connect(rangeBar_, &BookingRangeBar::today, this, &RoomReservationHomeContainer::goToToday);
    connect(rangeBar_, &BookingRangeBar::windowDaysChosen, this,
            &RoomReservationHomeContainer::setWindowDays);

    const QColor actionColor = themeColor(ColorRole::onSurface);
    auto* refresh = new ResponsiveButton(l10n.commonRefresh(), appIcon(AppIcon::refresh, actionColor));
    refresh->setObjectName(QStringLiteral("bookings_refresh"));
    connect(refresh, &QToolButton::clicked, this, [this] { fetchReservations(range_); });
    checkRates_ = new ResponsiveButton(l10n.folioCheckRates(), appIcon(AppIcon::eventAvailable, actionColor));
    checkRates_->setObjectName(QStringLiteral("bookings_check_rates"));
    connect(checkRates_, &QToolButton::clicked, this, [this] { openQuickCheck(); });
    auto* more = new ResponsiveButton(l10n.commonMore(), appIcon(AppIcon::expandMore, actionColor));
    more->setObjectName(QStringLiteral("bookings_more"));
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("bookings_menu"));
    // The menu is filled each time it opens, because its captions, check marks and entries depend
    // on the selected day, the window and the width at that moment.
    connect(menu_, &QMenu::aboutToShow, this, &RoomReservationHomeContainer::fillMenu);
    connect(more, &QToolButton::clicked, this,
            [this, more] { menu_->popup(more->mapToGlobal(QPoint(0, more->height()))); });

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    banner_ = new QWidget;
    banner_->setObjectName(QStringLiteral("empty_window_banner"));
    banner_->hide();
    column->addWidget(banner_);
    pages_ = new QStackedWidget;
    grid_ = new ReservationGridView;
    connect(grid_, &ReservationGridView::dateSelected, this,
            &RoomReservationHomeContainer::updateUiSelectedDate);
    connect(grid_, &ReservationGridView::emptyCellTapped, this,
            [this](const Room& room, const QDate& day) { openCreateBookingForm(presetsFor(day, room)); });
    connect(grid_, &ReservationGridView::bookingTapped, this,
            [this](const RoomReservationRead& booking) { openBooking(booking); });
    connect(grid_, &ReservationGridView::blockerTapped, this,
            [this](const BlockedRooms& blocker) { openBlocker(blocker); });
    connect(grid_, &ReservationGridView::holdTapped, this, [this](const OTABlock& hold) { openHold(hold); });
    // The order of the three pages is fixed: 0 is the grid, 1 the day list and 2 the progress
    // page, which updateBody selects by its number. An error page is added behind them for as long
    // as it is needed.
    pages_->addWidget(grid_);
    dayList_ = boardDayList({.reload = [this]() -> QCoro::Task<> { return fetchReservations(range_); },
                             .selectDate = [this](QDate date) { updateUiSelectedDate(date); },
                             .holdTapped = [this](const OTABlock& hold) { openHold(hold); }});
    pages_->addWidget(dayList_.widget);
    pages_->addWidget(new FullScreenProgress);
    column->addWidget(pages_, 1);
    // Created on pages_ and not on the whole board, so the range bar and the actions are outside
    // it during a load.
    overlay_ = new FullScreenTransparentProgress(pages_);
    overlay_->setObjectName(QStringLiteral("bookings_loading_overlay"));

    floating_ = new QWidget;
    floating_->setObjectName(QStringLiteral("bookings_floating"));
    auto* buttons = new QVBoxLayout(floating_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    alert_ = new QToolButton;
    alert_->setObjectName(QStringLiteral("bookings_unassigned_alert"));
    alert_->setIcon(appIcon(AppIcon::warning, QColor::fromRgba(0xFFFF4400), 20));
    alert_->setFixedSize(40, 40);
    alert_->setStyleSheet(QStringLiteral("QToolButton { background: white; border-radius: 12px; }"));
    // A child of the button but in no layout, so updateFloating has to size and place it whenever
    // the count changes.
    alertBadge_ = new QLabel(alert_);
    alertBadge_->setObjectName(QStringLiteral("bookings_unassigned_badge"));
    alertBadge_->setTextFormat(Qt::PlainText);
    alertBadge_->setStyleSheet(
        QStringLiteral("background: #FF4400; color: white; border-radius: 7px; "
                       "padding: 0 4px; font-size: 9px; font-weight: bold;"));
    connect(alert_, &QToolButton::clicked, this, [this] { openActionNeeded(); });
    buttons->addWidget(alert_, 0, Qt::AlignRight);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(8);
    zoom_ = new QToolButton;
    zoom_->setObjectName(QStringLiteral("calendar_zoom_toggle"));
    zoom_->setFixedSize(40, 40);
    connect(zoom_, &QToolButton::clicked, this, &RoomReservationHomeContainer::toggleZoom);
    viewToggle_ = new QToolButton;
    viewToggle_->setObjectName(QStringLiteral("bookings_view_toggle"));
    viewToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    viewToggle_->setFixedHeight(40);
    // The target is worked out at the click, from the view shown then, so one connection serves
    // both directions.
    connect(viewToggle_, &QToolButton::clicked, this, [this] {
        switchUi(preferredUi_ == PreferredUi::box ? PreferredUi::calendarNormal : PreferredUi::box);
    });
    pair->addWidget(zoom_);
    pair->addWidget(viewToggle_);
    buttons->addLayout(pair);
    auto* create = new QPushButton(appIcon(AppIcon::add, Qt::white, 20), l10n.folioBookings());
    create->setObjectName(QStringLiteral("bookings_create_fab"));
    create->setToolTip(l10n.folioAddBookings());
    create->setMinimumHeight(48);
    // The 2 px border is there from the start in the button's own colour. Focus changes only its
    // colour, so the button does not shift or grow.
    create->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: 2px solid %1;"
                                         " border-radius: 16px; padding: 0 18px; font-weight: 600; }"
                                         "QPushButton:focus { border-color: %2; }")
                              .arg(cssColor(themeColor(ColorRole::primary)),
                                   cssColor(focusRingColor(themeColor(ColorRole::primary)))));
    // No day and no room are given, so the form opens with just the configured check-in and
    // check-out times.
    connect(create, &QPushButton::clicked, this, [this] { openCreateBookingForm(presetsFor({}, {})); });
    buttons->addWidget(create, 0, Qt::AlignRight);
    for (QToolButton* button : {zoom_, viewToggle_}) {
        button->setStyleSheet(
            QStringLiteral("QToolButton { background: %1; border-radius: 12px; padding: 0 10px; }")
                .arg(cssColor(themeColor(ColorRole::primaryContainer))));
    }

    AppScaffold::Options options;
    options.title = l10n.drawerBookings();
    options.titleWidget = rangeBar_;
    options.actions = {refresh, checkRates_, more};
    options.body = body;
    options.floating = floating_;
    scaffold_ = new AppScaffold(options);
    stack->addWidget(scaffold_);

    if (auto* session = UserConfigInheritedWidget::maybeOf(this)) {
        connect(session, &UserConfigInheritedWidget::changed, this, &RoomReservationHomeContainer::rebuild);
    }
}

// Brings the board in line with the session and the current width each time it is shown.
void RoomReservationHomeContainer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    rebuild();
}

void RoomReservationHomeContainer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Guards against a resize that arrives before buildFrame has made the range bar.
    if (rangeBar_) {
        rangeBar_->setShowWindowLength(isWide());
        checkRates_->setVisible(isWide() && !UserConfigInheritedWidget::of(this).loadingEssentials());
    }
}

// Decides between a help page and the board, then refreshes everything that depends on the window
// or the session. It may run at any time, including during a load, and fetches nothing itself.
void RoomReservationHomeContainer::rebuild() {
    auto* stack = static_cast<QStackedLayout*>(layout());
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    QWidget* help = stack->count() > 1 ? stack->widget(1) : nullptr;
    const bool essentialsLoading = session.loadingEssentials();
    QWidget* wanted = nullptr;
    std::optional<HelpTopic> topic;
    // Empty lists mean something only once the essentials are loaded; before that, a help page
    // would appear on every start. Room types are tested first, so with neither types nor rooms
    // the topic is noRoomType.
    if (!essentialsLoading && session.roomTypes().isEmpty()) {
        topic = HelpTopic::noRoomType;
    } else if (!essentialsLoading && session.rooms().isEmpty()) {
        topic = HelpTopic::noRoom;
    }
    if (topic) {
        // A page already shown for the same topic is kept, so repeated rebuilds do not replace it
        // under the user. A change of topic builds a new page, and the old one is removed below,
        // which keeps the stack at two entries at most.
        wanted = help && shownHelp_ == topic ? help : boardHelpScreen(*topic);
    }
    if (help && help != wanted) {
        stack->removeWidget(help);
        help->deleteLater();
    }
    shownHelp_ = wanted ? topic : std::nullopt;
    if (wanted) {
        if (wanted != help) {
            stack->addWidget(wanted);
        }
        stack->setCurrentWidget(wanted);
        // The board's own widgets are left as they are while a help page covers them. The rebuild
        // that ends the help page brings them up to date.
        return;
    }
    stack->setCurrentWidget(scaffold_);
    if (loading_ && grid_->hasLayout()) {
        // The answer under way lays the grid out; until then it keeps what it shows, under the overlay.
        updateDayList();
    } else {
        updateGrid();
    }
    rangeBar_->setRange(range_);
    rangeBar_->setIncludesToday(bookingRangeIncludesToday(range_));
    rangeBar_->setShowWindowLength(isWide());
    for (QWidget* action : {static_cast<QWidget*>(checkRates_)}) {
        action->setVisible(isWide() && !essentialsLoading);
    }
    updateBody();
}

// Chooses the visible page from the state, in order of priority: essentials still loading, then a
// failed load, then the preferred view. The banner and the floating buttons follow from the same
// state and are refreshed at the end.
void RoomReservationHomeContainer::updateBody() {
    if (!pages_) {
        return;
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const bool essentialsLoading = UserConfigInheritedWidget::of(this).loadingEssentials();
    // The error page is made anew each time, so its text fits the latest failure. It goes through
    // deleteLater because its own refresh callback leads here: onRefresh calls fetchReservations,
    // which calls updateBody before it first waits.
    if (errorPage_) {
        pages_->removeWidget(errorPage_);
        errorPage_->deleteLater();
        errorPage_ = nullptr;
    }
    if (essentialsLoading) {
        pages_->setCurrentIndex(2);
    } else if (failed_) {
        FullPageNotice::Options notice;
        notice.type = MessageType::error;
        // Uses the text backendFormError found in the failure, or a general message if it found
        // none.
        notice.text = errorText_.value_or(l10n.folioFailedToLoad());
        notice.onRefresh = [this](bool) { fetchReservations(range_); };
        notice.docsPage = DocsPage::frontDesk;
        errorPage_ = new FullPageNotice(notice);
        errorPage_->setObjectName(QStringLiteral("bookings_error"));
        pages_->addWidget(errorPage_);
        pages_->setCurrentWidget(errorPage_);
    } else {
        pages_->setCurrentWidget(preferredUi_ == PreferredUi::box ? dayList_.widget
                                                                  : static_cast<QWidget*>(grid_));
    }
    overlay_->setVisible(loading_ && !failed_ && !essentialsLoading);
    overlay_->raise();
    updateBanner();
    updateFloating();
}

// Hands the whole state to the grid, or in box mode only to the day list. It ends in updateDayList
// either way, so callers need just this one call after the data has changed.
void RoomReservationHomeContainer::updateGrid() {
    if (preferredUi_ != PreferredUi::calendarNormal) {
        // Laid out when it is shown again (switchUi).
        updateDayList();
        return;
    }
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    ReservationGridInput input;
    input.window = range_;
    input.rooms = session.rooms();
    input.bookings = boardBookings_;
    input.blockers = blockers_;
    input.holds = otaBlocks_;
    if (session.userConfig()) {
        input.otas = session.userConfig()->otas;
    }
    // Zooming changes only the width of a day column; the data handed over stays the same.
    input.dayWidth = calendarZoomedIn_ ? grid_metrics::zoomedDayWidth : grid_metrics::dayWidth;
    grid_->setData(std::move(input), selectedDate_);
    updateDayList();
}

// Sets the icons, texts and visibility of the floating buttons for the current view, then makes
// room for them. The alert belongs to the calendar and is hidden when no booking is unassigned.
void RoomReservationHomeContainer::updateFloating() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const bool essentialsLoading = UserConfigInheritedWidget::of(this).loadingEssentials();
    floating_->setVisible(!essentialsLoading);
    const bool calendar = preferredUi_ == PreferredUi::calendarNormal;
    alert_->setVisible(calendar && !unassigned_.isEmpty());
    const qsizetype count = unassigned_.size();
    // Caps the text to keep the badge small: 999 shows as "999", 1000 as "999+".
    alertBadge_->setText(count >= 1000 ? QStringLiteral("999+") : QString::number(count));
    // The badge must take the size of its new text before it is moved, as its width sets its
    // position. On the 40 px button, a badge 24 px wide starts at x = 16 and so ends flush with
    // the right edge.
    alertBadge_->adjustSize();
    alertBadge_->move(alert_->width() - alertBadge_->width(), 0);
    const QColor ink = themeColor(ColorRole::onPrimaryContainer);
    if (calendar) {
        zoom_->setIcon(
            appIcon(calendarZoomedIn_ ? AppIcon::doubleArrowLeft : AppIcon::doubleArrowRight, ink, 20));
        zoom_->setToolTip(QString());
        viewToggle_->setIcon(appIcon(AppIcon::summarize, ink, 20));
        viewToggle_->setText(l10n.folioViewList());
    } else {
        zoom_->setIcon(
            appIcon(bookingsListRows_ ? AppIcon::doubleArrowRight : AppIcon::doubleArrowLeft, ink, 20));
        // The tooltip names what a click will bring, not what is shown: in rows mode it offers the
        // cards.
        zoom_->setToolTip(bookingsListRows_ ? l10n.folioListShowCards() : l10n.folioListShowRows());
        viewToggle_->setIcon(appIcon(AppIcon::dateRange, ink, 20));
        viewToggle_->setText(l10n.folioViewCalendar());
    }
    floating_->adjustSize();
    // The grid's last row scrolls clear of the column: its height, the 16 px it stands off the edge and a
    // gap.
    grid_->setEndSpace(floating_->sizeHint().height() + 16 + 8);
    if (scaffold_) {
        scaffold_->resize(scaffold_->size());  // places the floating column again
        // Qt sends no resize event when the size stays the same, so one is delivered by hand.
        // sendEvent returns after the event is handled, which is why it can live on the stack.
        QResizeEvent resize(scaffold_->size(), scaffold_->size());
        QCoreApplication::sendEvent(scaffold_, &resize);
    }
}

// Empties the banner and fills it again if the window has nothing to show. It runs after each of
// the loads that can change the answer, so a blocked room or a hold arriving after the bookings
// hides it again.
void RoomReservationHomeContainer::updateBanner() {
    // The old layout has to go first, since a widget accepts no second one. Deleting a layout
    // leaves its widgets alive, so they are deleted separately; only direct children are listed,
    // because each takes its own children with it.
    delete banner_->layout();
    qDeleteAll(banner_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    const bool show = !loading_ && !failed_ && boardBookings_.isEmpty() && blockers_.isEmpty() &&
                      otaBlocks_.isEmpty() && !UserConfigInheritedWidget::of(this).loadingEssentials();
    banner_->setVisible(show);
    if (!show) {
        return;
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* row = new QHBoxLayout(banner_);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    banner_->setAttribute(Qt::WA_StyledBackground);
    banner_->setStyleSheet(QStringLiteral("#empty_window_banner { background: %1; }")
                               .arg(cssColor(themeColor(ColorRole::primaryContainer))));
    // The first-booking hint is meant for the calendar and appears until it is dismissed;
    // otherwise the banner just says that the range has no bookings.
    const bool hint = preferredUi_ == PreferredUi::calendarNormal && !firstBookingHintDismissed_;
    auto* icon = new QLabel;
    icon->setPixmap(appIconPixmap(hint ? AppIcon::lightbulbOutline : AppIcon::editCalendar,
                                  themeColor(ColorRole::primary), 22));
    row->addWidget(icon);
    auto* text = new QLabel(hint ? l10n.folioFirstBookingHint() : l10n.folioNoBookingsInRange());
    text->setObjectName(QStringLiteral("empty_window_text"));
    text->setWordWrap(true);
    row->addWidget(text, 1);
    auto* change = new QPushButton(l10n.folioChangeDates());
    change->setObjectName(QStringLiteral("empty_window_change_dates"));
    connect(change, &QPushButton::clicked, this, [this] { pickStart(); });
    row->addWidget(change);
    if (hint) {
        auto* gotIt = new QPushButton(l10n.commonGotIt());
        gotIt->setObjectName(QStringLiteral("empty_window_got_it"));
        connect(gotIt, &QPushButton::clicked, this, [this] {
            firstBookingHintDismissed_ = true;
            updateBanner();
            QSettings().setValue(hintKey, true);
        });
        row->addWidget(gotIt);
    }
}

// Starts from an empty menu each time. On a narrow board it begins with the window lengths and the
// rate check, which the top bar has no room for there.
void RoomReservationHomeContainer::fillMenu() {
    menu_->clear();
    const AppLocalizations& l10n = AppLocalizations::of(this);
    if (!isWide()) {
        for (int days : bookingWindowChoices) {
            // The choices are in days but labelled in weeks, so 14 days would read as 2. The
            // object name keeps the number of days.
            QAction* item = menu_->addAction(l10n.folioWeeksShort(days / 7));
            item->setObjectName(QStringLiteral("booking_range_length_menu_%1").arg(days));
            item->setCheckable(true);
            item->setChecked(range_.days() == days);
            connect(item, &QAction::triggered, this, [this, days] { setWindowDays(days); });
        }
        menu_->addSeparator();
        QAction* rates = menu_->addAction(l10n.folioCheckRates());
        rates->setObjectName(QStringLiteral("bookings_check_rates_menu"));
        connect(rates, &QAction::triggered, this, [this] { openQuickCheck(); });
    }
    QAction* blocked = menu_->addAction(l10n.folioBlockedRooms());
    blocked->setObjectName(QStringLiteral("bookings_blocked_rooms_menu"));
    connect(blocked, &QAction::triggered, this, [this] { openBlockedRoomsList(); });
    menu_->addSeparator();
    addMenuCaption(menu_, l10n.folioDownloadReportsFor(shortDateFmtWithDay.format(selectedDate_)),
                   QStringLiteral("bookings_day_reports_caption"));
    QAction* day = menu_->addAction(l10n.folioBookingSummary());
    day->setObjectName(QStringLiteral("bookings_day_summary_menu"));
    connect(day, &QAction::triggered, this, [this] { downloadDaySummary(); });
    QAction* breakfast = menu_->addAction(l10n.folioBreakfastList());
    breakfast->setObjectName(QStringLiteral("bookings_breakfast_menu"));
    connect(breakfast, &QAction::triggered, this, [this] { downloadBreakfastList(); });
    addMenuCaption(menu_,
                   l10n.folioDownloadReportsFor(shortDateFmt.format(range_.start.toLocalTime().date()) +
                                                QStringLiteral(" – ") +
                                                shortDateFmt.format(range_.end.toLocalTime().date())),
                   QStringLiteral("bookings_range_reports_caption"));
    QAction* window = menu_->addAction(l10n.folioBookingSummary());
    window->setObjectName(QStringLiteral("bookings_range_summary_menu"));
    connect(window, &QAction::triggered, this, [this] { downloadWindowSummary(); });
}

void RoomReservationHomeContainer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        fetchReservations(range_);
        return;
    }
    // Passing other keys to the base class leaves them unaccepted, so they can still reach the
    // parent widgets.
    QWidget::keyPressEvent(event);
}

// Moves the selection without laying the grid out again or fetching: the bookings of the whole
// window are already here. The grid is told in box mode too, so both views agree on the day.
void RoomReservationHomeContainer::updateUiSelectedDate(const QDate& date) {
    selectedDate_ = date;
    grid_->setSelectedDate(date);
    updateDayList();
}

void RoomReservationHomeContainer::updateDayList() {
    // The day list works its figures out from scratch; only the shown view is kept up to date.
    if (!dayList_.widget || preferredUi_ != PreferredUi::box) {
        return;
    }
    BoxViewInput input;
    input.reservations = allBookings_;
    input.window = range_;
    input.selectedDate = selectedDate_;
    input.holds = otaBlocks_;
    input.blockers = blockers_;
    input.roomBoard = roomBoard_;
    input.rowsMode = bookingsListRows_;
    dayList_.setInput(std::move(input));
}

// The common path to another window. The clamped window is remembered for the next board, and the
// rebuild comes before the fetch so that the bar shows the new dates at once, without waiting for
// the answer.
void RoomReservationHomeContainer::showRange(BookingRange range) {
    range_ = clampBookingRange(range);
    lastRange() = range_;
    rebuild();
    fetchReservations(range_);
}

// Steps by a week whatever the window's length: direction is -1 or 1, which gives -7 or 7 days.
void RoomReservationHomeContainer::moveWeek(int direction) {
    showRange(shiftBookingRange(range_, 7 * direction));
}

// Keeps the first day and changes only the length. windowDays_ is kept as well, so goToToday uses
// the new length too.
void RoomReservationHomeContainer::setWindowDays(int days) {
    windowDays_ = days;
    showRange(bookingRangeFrom(range_.start, days));
    QSettings().setValue(windowDaysKey, days);
}

// Does not go through showRange, because that would store the window in lastRange. Clearing it
// lets a board built on a later day start from that day's default window and not from today's.
void RoomReservationHomeContainer::goToToday() {
    range_ = defaultBookingRange(windowDays_);
    lastRange().reset();
    selectedDate_ = localToday();
    rebuild();
    fetchReservations(range_);
}

// preferredUi_ must change first, because updateGrid and updateDayList skip the view that is not
// preferred. The newly chosen view may be out of date, so it gets its data before updateBody
// brings it to the front.
void RoomReservationHomeContainer::switchUi(PreferredUi ui) {
    preferredUi_ = ui;
    updateGrid();
    updateBody();
    QSettings().setValue(preferredUiKey,
                         ui == PreferredUi::box ? QStringLiteral("box") : QStringLiteral("calendarNormal"));
}

// One button with two meanings: it sets the column width in the calendar and switches between rows
// and cards in the list. Each choice is stored under its own key, and the closing updateBody
// changes the icon to match.
void RoomReservationHomeContainer::toggleZoom() {
    if (preferredUi_ == PreferredUi::calendarNormal) {
        calendarZoomedIn_ = !calendarZoomedIn_;
        QSettings().setValue(zoomKey, calendarZoomedIn_);
        updateGrid();
    } else {
        bookingsListRows_ = !bookingsListRows_;
        QSettings().setValue(listRowsKey, bookingsListRows_);
        updateDayList();
    }
    updateBody();
}

// Moves the window to a picked day and keeps its length, which is read after the dialog closes.
QCoro::Task<> RoomReservationHomeContainer::pickStart() {
    QPointer<RoomReservationHomeContainer> self(this);
    const std::optional<QDate> picked = co_await pickStartDate(this, range_.start.toLocalTime().date());
    if (!self || !picked) {
        co_return;
    }
    // Set before showRange so that the fetch finds the picked day selected, and keeps it if it
    // lies in the window, instead of choosing another.
    selectedDate_ = *picked;
    showRange(bookingRangeFrom(QDateTime(*picked, QTime(0, 0)), range_.days()));
}

// Loads the bookings of a window and redraws. Calls may overlap, for instance when the user pages
// quickly; the newest one wins. With reselectToFirstBooking the selected day is chosen anew even
// if it is still inside the window.
QCoro::Task<> RoomReservationHomeContainer::fetchReservations(BookingRange range,
                                                              bool reselectToFirstBooking) {
    QPointer<RoomReservationHomeContainer> self(this);
    // Numbers the requests. If request 5 is waiting when request 6 starts, requestSeq_ is 6 by the
    // time answer 5 arrives, so that answer is dropped and loading_ stays true for request 6.
    const int request = ++requestSeq_;
    loading_ = true;
    failed_ = false;
    errorText_.reset();
    // Hides the alert during the load. allBookings_ and boardBookings_ are kept, so the view still
    // has something to show under the overlay.
    unassigned_.clear();
    updateBody();

    QList<RoomReservationRead> answer;
    std::exception_ptr failure;
    try {
        answer = co_await FolioService::fetchReservations(range.start, range.end);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // Logged before the check on self, as this uses no member; a request that was overtaken or
        // has lost its board still leaves its error in the log.
        qDebug().noquote() << "fetchReservations error:" << describe(failure);
        if (self && requestSeq_ == request) {
            loading_ = false;
            failed_ = true;
            errorText_ = backendFormError(failure);
        }
    }
    // Nothing below may run for a destroyed board or an overtaken request. A failed request that
    // is still the newest does go on, with an empty answer: the old bookings are cleared, and
    // failed_ makes updateBody show the error page.
    if (!self || requestSeq_ != request) {
        co_return;
    }
    BoardBookings split = splitBoardBookings(std::move(answer));
    const QDate first = range.start.toLocalTime().date();
    const QDate end = range.end.toLocalTime().date();
    // The window's end is exclusive. With a window from 10 to 24 March, a selected 23 March stays,
    // while 24 March is outside and a new day is chosen.
    if (reselectToFirstBooking || selectedDate_ < first || selectedDate_ >= end) {
        selectedDate_ = resolveSelectedDate(range, split.board);
    }
    loading_ = false;
    allBookings_ = std::move(split.all);
    boardBookings_ = std::move(split.board);
    unassigned_ = std::move(split.unassigned);
    updateGrid();
    updateBody();

    const BookingRange current = range_;
    // Started without waiting, so the bookings appear first and the three loads run side by side.
    // Each handles its own errors, so one that fails does not hold up the others.
    fetchBlockedRooms(current);
    fetchOTABlocks(current);
    fetchRoomBoard();
}

QCoro::Task<> RoomReservationHomeContainer::fetchBlockedRooms(BookingRange range) {
    QPointer<RoomReservationHomeContainer> self(this);
    const QueryParams query{{QStringLiteral("start"), pythonDateFmt.format(range.start.toLocalTime().date())},
                            {QStringLiteral("end"), pythonDateFmt.format(range.end.toLocalTime().date())}};
    try {
        CrudPage<BlockedRooms> page = co_await FolioService::fetchBlockedRooms(query);
        // Compares windows and not request numbers: an answer stays useful after a reload of the
        // same window, but is dropped once the board has moved to other days. On failure blockers_
        // keeps its previous content.
        if (self && self->range_ == range) {
            self->blockers_ = std::move(page.items);
            // The grid lays out again only the rows of the rooms blocked before or now.
            self->updateGrid();
            self->updateBanner();
        }
    } catch (const std::exception& error) {
        qDebug().noquote() << "fetchBlockedRooms failed:" << error.what();
    }
}

// Works like fetchBlockedRooms, for the holds. Both end in updateGrid and updateBanner because
// either list can be what makes the window no longer empty.
QCoro::Task<> RoomReservationHomeContainer::fetchOTABlocks(BookingRange range) {
    QPointer<RoomReservationHomeContainer> self(this);
    const QueryParams query{{QStringLiteral("start"), pythonDateFmt.format(range.start.toLocalTime().date())},
                            {QStringLiteral("end"), pythonDateFmt.format(range.end.toLocalTime().date())}};
    try {
        CrudPage<OTABlock> page = co_await FolioService::fetchOTABlocks(query);
        if (self && self->range_ == range) {
            self->otaBlocks_ = std::move(page.items);
            self->updateGrid();
            self->updateBanner();
        }
    } catch (const std::exception& error) {
        qDebug().noquote() << "fetchOTABlocks failed:" << error.what();
    }
}

QCoro::Task<> RoomReservationHomeContainer::fetchRoomBoard() {
    QPointer<RoomReservationHomeContainer> self(this);
    try {
        QList<RoomBoardRow> rows = co_await HousekeepingService::fetchRoomBoard();
        // The request carries no dates, so there is no window to compare. Only the day list uses
        // these rows, which is why the grid is not touched.
        if (self) {
            self->roomBoard_ = std::move(rows);
            self->updateDayList();
        }
    } catch (const std::exception& error) {
        qDebug().noquote() << "fetchRoomBoard failed:" << error.what();
    }
}

// Gathers what a new booking form should start with. A missing day leaves the stay at its default,
// and without a user config the times do too.
BookingFormPresets RoomReservationHomeContainer::presetsFor(const std::optional<QDate>& day,
                                                            const std::optional<Room>& room) const {
    BookingFormPresets presets;
    if (const auto& config = UserConfigInheritedWidget::of(this).userConfig()) {
        presets.checkIn = timeOf(config->roomCheckinTime);
        presets.checkOut = timeOf(config->roomCheckoutTime);
    }
    // For 10 March the stay runs from midnight on the 10th to midnight on the 11th. Adding 24
    // hours instead would end at 23:00 or 01:00 on a day when the clocks change.
    if (day) {
        // The next calendar day, not 24 hours on.
        presets.stay = BookingRange{QDateTime(*day, QTime(0, 0)), QDateTime(day->addDays(1), QTime(0, 0))};
    }
    presets.room = room;
    return presets;
}

// Opens the form, waits until it closes and reloads. opening_ spans the whole time, so a second
// tap does not push another form. The opener returns no result, so the reload happens whether or
// not something was booked.
QCoro::Task<> RoomReservationHomeContainer::openCreateBookingForm(BookingFormPresets presets) {
    if (opening_) {
        co_return;
    }
    opening_ = true;
    QPointer<RoomReservationHomeContainer> self(this);
    co_await formOpener()(this, std::move(presets));
    if (!self) {
        co_return;
    }
    opening_ = false;
    fetchReservations(range_);
}

// Asks for dates and a room type first, then opens the form with the answer. opening_ is tested
// but not set here, because openCreateBookingForm would otherwise find it true and return at once.
QCoro::Task<> RoomReservationHomeContainer::openQuickCheck() {
    if (opening_) {
        co_return;
    }
    QPointer<RoomReservationHomeContainer> self(this);
    auto asked = quickCheckOpener()(this);
    const std::optional<QuickAvailabilityResult> result = co_await asked;
    if (!self || !result) {
        co_return;
    }
    BookingFormPresets presets = presetsFor({}, {});
    presets.stay =
        BookingRange{QDateTime(result->stay.start, QTime(0, 0)), QDateTime(result->stay.end, QTime(0, 0))};
    presets.roomTypeIds = result->roomTypeIds;
    presets.ratePlan = result->ratePlan.id;
    co_await openCreateBookingForm(std::move(presets));
}

// The booking is taken by value: the signal passes a reference, while the coroutine goes on after
// the signal has returned.
QCoro::Task<> RoomReservationHomeContainer::openBooking(RoomReservationRead booking) {
    AppRouter* router = AppRouter::instance();
    if (opening_ || !router) {
        co_return;
    }
    // Set before the push and cleared once the page has closed, so taps in between open nothing.
    // The reload then picks up changes made on the booking's page.
    opening_ = true;
    QPointer<RoomReservationHomeContainer> self(this);
    VersionCheck::newerSoftVersionCheck(this);
    co_await router->push(QStringLiteral("/room/bookings/%1/%2").arg(booking.folio.id).arg(booking.id));
    if (!self) {
        co_return;
    }
    opening_ = false;
    fetchReservations(range_);
}

QCoro::Task<> RoomReservationHomeContainer::openBlocker(BlockedRooms blocker) {
    Navigator* navigator = Navigator::of(this);
    if (opening_ || !navigator) {
        co_return;
    }
    opening_ = true;
    QPointer<RoomReservationHomeContainer> self(this);
    // The lambda holds its own copy of the blocker, so the form does not depend on blockers_,
    // which a reload may replace.
    const Completer<QVariant> closed = navigator->push([blocker] { return new BlockedRoomsForm(blocker); });
    const QVariant result = co_await closed;
    if (!self) {
        co_return;
    }
    opening_ = false;
    // An invalid result means the form closed without returning anything, so the reload is
    // skipped.
    if (result.isValid()) {
        fetchReservations(range_);
    }
}

// Shows the hold and goes on only if the user chose to convert it; then the form receives the
// whole hold as a preset. As in openQuickCheck, opening_ is left for openCreateBookingForm to set.
QCoro::Task<> RoomReservationHomeContainer::openHold(OTABlock hold) {
    if (opening_) {
        co_return;
    }
    QPointer<RoomReservationHomeContainer> self(this);
    auto* dialog = new OtaBlockAlertDialog(hold, this);
    const int result = co_await DialogProvider::instance().run(dialog);
    if (!self || result != OtaBlockAlertDialog::convertToBooking) {
        co_return;
    }
    BookingFormPresets presets = presetsFor({}, {});
    presets.hold = hold;
    // The board reloads when the form closes, as after any other new booking.
    co_await openCreateBookingForm(std::move(presets));
}

QCoro::Task<> RoomReservationHomeContainer::openBlockedRoomsList() {
    Navigator* navigator = Navigator::of(this);
    if (opening_ || !navigator) {
        co_return;
    }
    opening_ = true;
    QPointer<RoomReservationHomeContainer> self(this);
    const Completer<QVariant> closed = navigator->push([] { return new RoomsBlockedList; });
    co_await closed;
    if (!self) {
        co_return;
    }
    opening_ = false;
    // The list returns no usable result, so the board reloads each time it closes.
    fetchReservations(range_);
}

// Lists the unassigned bookings as cards and opens the one that is tapped. opening_ is not set
// during the dialog, since openBooking at the end would refuse to run.
QCoro::Task<> RoomReservationHomeContainer::openActionNeeded() {
    if (opening_) {
        co_return;
    }
    QPointer<RoomReservationHomeContainer> self(this);
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* dialog = new QDialog(this);
    dialog->setObjectName(QStringLiteral("action_needed_dialog"));
    dialog->setWindowTitle(l10n.folioActionNeeded(static_cast<int>(unassigned_.size())));
    auto* column = new QVBoxLayout(dialog);
    auto* title = new QLabel(l10n.folioActionNeeded(static_cast<int>(unassigned_.size())));
    title->setFont(themeFont(TextRole::titleLarge));
    column->addWidget(title);
    auto* cards = new QWidget;
    auto* grid = new QGridLayout(cards);
    grid->setSpacing(16);
    const int width = std::min(1200, window()->width());
    const int perRow = GridConfiguration{}.columnsFor(window()->width());
    // Carries the tapped booking out of the dialog. It is shared with the cards' handlers and
    // stays empty when the dialog is closed without a choice.
    auto chosen = std::make_shared<std::optional<RoomReservationRead>>();
    for (int i = 0; i < unassigned_.size(); ++i) {
        auto* card = new ReservationMiniView(DisplaySize::medium, unassigned_[i]);
        card->setCursor(Qt::PointingHandCursor);
        // A copy for each card, because a reload behind the dialog clears unassigned_ and a
        // reference into it would dangle.
        const RoomReservationRead booking = unassigned_[i];
        connect(card, &ReservationMiniView::tapped, dialog, [dialog, chosen, booking] {
            *chosen = booking;
            dialog->accept();
        });
        // Fills row by row: with 3 cards per row, card 4 (counting from 0) lands in row 1, column
        // 1.
        grid->addWidget(card, i / perRow, i % perRow);
    }
    // Gives the columns equal shares, including those left empty when there are fewer cards than
    // columns, so a single card does not stretch across the dialog.
    for (int c = 0; c < perRow; ++c) {
        grid->setColumnStretch(c, 1);
    }
    QScrollArea* scroll = verticalScrollArea(cards);
    // Leaves 80 px beside the cards but keeps at least 320: a window 1000 px wide gives 920, one
    // of 1600 is capped at 1200 and gives 1120, and one of 360 gives 320.
    scroll->setMinimumWidth(std::max(320, width - 80));
    column->addWidget(scroll, 1);
    auto* close = new QPushButton(l10n.commonClose());
    close->setObjectName(QStringLiteral("action_needed_close"));
    connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    column->addWidget(close, 0, Qt::AlignRight);
    co_await DialogProvider::instance().run(dialog);
    if (!self || !*chosen) {
        co_return;
    }
    co_await openBooking(**chosen);
}

// Exports from the bookings already loaded, without a request, and passes the selected day as both
// start and end. No member is used after the co_await, so there is no QPointer here.
QCoro::Task<> RoomReservationHomeContainer::downloadDaySummary() {
    const BoardCsvContext context = csvContext(UserConfigInheritedWidget::of(this));
    co_await saveOrDownloadCsv(bookingSummaryCsv(selectedDate_, selectedDate_, allBookings_, context),
                               bookingSummaryFileName(selectedDate_), this);
}

// Filters the loaded bookings through breakfastCandidates before the list for the selected day is
// made.
QCoro::Task<> RoomReservationHomeContainer::downloadBreakfastList() {
    const BoardCsvContext context = csvContext(UserConfigInheritedWidget::of(this));
    co_await saveOrDownloadCsv(breakfastList(selectedDate_, breakfastCandidates(allBookings_), context),
                               breakfastListFileName(selectedDate_), this);
}

QCoro::Task<> RoomReservationHomeContainer::downloadWindowSummary() {
    const BoardCsvContext context = csvContext(UserConfigInheritedWidget::of(this));
    co_await saveOrDownloadCsv(bookingSummaryCsv(range_.start.toLocalTime().date(),
                                                 range_.end.toLocalTime().date(), allBookings_, context),
                               bookingSummaryFileName(range_), this);
}
