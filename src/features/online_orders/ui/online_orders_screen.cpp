/*
 * Shows online room orders in a filterable table that loads page by page, and lets some roles
 * confirm the payment of a waiting order. _load() fetches from offset 0 and replaces the list,
 * while _loadMore() appends to it. Each _load() raises loadGeneration_, and both compare it after
 * their request so that an outdated answer is dropped. render() chooses between progress, error
 * notice and table; renderTable() rebuilds just the table's inputs from the current members. The
 * coroutines can outlive the widget, so after a wait they test a QPointer before touching members.
 */
#include "features/online_orders/ui/online_orders_screen.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "core/detached_task.h"
#include "core/http_client.h"
#include "core/utilities.h"
#include "features/folios/folio_service.h"
#include "router/ui/app_router.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/services/online_orders_service.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/booking_engine_payment_dialog.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/choice_chip.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/responsive_button.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// Needs no widget, so the static helpers and the column callbacks can use it too.
const AppLocalizations& ordersTexts() {
    return AppLocalizations::current();
}

QString orderAmountText(Money amount) {
    return propertyAmountText(amount);
}

}  // namespace

OnlineOrdersScreen::OnlineOrdersScreen(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("online_orders_screen"));
    const AppLocalizations& l10n = ordersTexts();

    tabs_ = new QTabBar;
    tabs_->setObjectName(QStringLiteral("online_orders_tabs"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabs_->addTab(l10n.onlineOrdersRoomsTab());
    tabs_->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: transparent; border: none; border-bottom: 2px "
                       "solid %1; padding: 10px 14px 8px 14px; color: %1; font-weight: 600; }")
            .arg(themeColorName(ColorRole::primary)));

    auto* filterButton = new ResponsiveButton(
        l10n.onlineOrdersFilter(), appIcon(AppIcon::filterList, themeColor(ColorRole::onSurface), 22));
    filterButton->setObjectName(QStringLiteral("online_orders_filter_button"));
    connect(filterButton, &QToolButton::clicked, this, [this] { toggleFilter(); });

    filterCard_ = buildFilterCard();
    // Progress and content stay in this stack for good; render() adds the error notice when a load
    // fails and takes it out again on its next run.
    body_ = new QStackedWidget;
    progress_ = new FullScreenProgress;
    body_->addWidget(progress_);
    content_ = new QWidget;
    auto* contentColumn = new QVBoxLayout(content_);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(16);
    auto* cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(16, 8, 16, 0);
    cardRow->addWidget(filterCard_);
    contentColumn->addLayout(cardRow);
    table_ = new DvDataTable;
    table_->setObjectName(QStringLiteral("online_orders_table"));
    contentColumn->addWidget(table_, 1);
    body_->addWidget(content_);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(12, 0, 12, 0);
    tabRow->addWidget(tabs_);
    tabRow->addStretch(1);
    column->addLayout(tabRow);
    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::outlineVariant)));
    column->addWidget(rule);
    column->addWidget(body_, 1);

    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // Limits F5 to moments when the focus is on this screen or a child of it; the default context
    // would react anywhere in the window.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { detach(_load(false), "online orders refresh"); });

    AppScaffold::Options frame;
    frame.title = l10n.drawerOnlineOrders();
    frame.actions = {filterButton};
    frame.body = page;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold(std::move(frame)));

    render();
    // A QCoro task starts running at once, up to its first real suspension, so the request is
    // already under way when the constructor goes on.
    detach(_load(), "online orders load");
    // Hands over the silent form of the load, which leaves the present rows in view while it
    // fetches.
    setWriteReload(this, [this] { return _load(false); });
}

// The switch has no default, so a compiler can warn when a new filter is added without a label.
// The unfiltered case leaves the switch and takes the return at the end.
QString OnlineOrdersScreen::_filterLabel(const AppLocalizations& l10n, OnlineOrderFilter filter) {
    switch (filter) {
        case OnlineOrderFilter::waiting:
            return l10n.folioStatusOnHold();
        case OnlineOrderFilter::confirmed:
            return l10n.folioStatusConfirmed();
        case OnlineOrderFilter::cancelled:
            return l10n.folioStatusCancelled();
        case OnlineOrderFilter::all:
            break;
    }
    return l10n.onlineOrdersFilterAll();
}

QWidget* OnlineOrdersScreen::buildFilterCard() {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("online_orders_filter_card"));
    // The selector names this card, so background and rounding don't spread to the chips and the
    // button inside it.
    card->setStyleSheet(QStringLiteral("#online_orders_filter_card { background: %1; border-radius: 12px; }")
                            .arg(themeColorName(ColorRole::surfaceContainerLow)));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(8);
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(chips, 8, 4);
    for (OnlineOrderFilter filter : onlineOrderFilters()) {
        QToolButton* chip =
            makeChoiceChip(_filterLabel(ordersTexts(), filter),
                           QStringLiteral("online_orders_filter_") + onlineOrderFilterName(filter));
        connect(chip, &QToolButton::clicked, this, [this, filter] { _setFilter(filter); });
        flow->addWidget(chip);
        // The chips are stored in the order of onlineOrderFilters(), and render() matches chip to
        // filter by index. Adding a chip outside this loop would shift the checked marks.
        filterChips_.append(chip);
    }
    row->addWidget(chips, 1);
    auto* clear = new QPushButton(ordersTexts().commonClear());
    clear->setObjectName(QStringLiteral("online_orders_filter_clear"));
    styleTextButton(clear);
    connect(clear, &QPushButton::clicked, this, [this] { _setFilter(OnlineOrderFilter::all); });
    row->addWidget(clear, 0, Qt::AlignVCenter);
    return card;
}

// Without a session or a loaded user config the answer is no. Roles are compared for equality, not
// by rank: 100 and 80 may confirm, a value of 90 would not. renderTable() asks again each time, so
// a changed role takes effect with the next table.
bool OnlineOrdersScreen::canConfirm() const {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    if (!session || !session->userConfig()) {
        return false;
    }
    const int role = session->userConfig()->effectiveRole();
    return role == 100 || role == 80;
}

// Empty unless both dates are known, which also guards the dereferences below. The number of
// nights is taken from the order, not worked out from the dates.
QString OnlineOrdersScreen::_stay(const AppLocalizations& l10n, const OnlineRoomOrder& order) {
    if (!order.checkIn || !order.checkOut) {
        return {};
    }
    return shortDateFmt.format(*order.checkIn) + QStringLiteral(" → ") +
           shortDateFmt.format(*order.checkOut) + QStringLiteral(" · ") +
           l10n.folioNightsCount(static_cast<int>(order.nights));
}

// The channel decides first. For website orders the source field is ignored and a non-empty
// external reference is added after a dot; for other channels the source separates Google from the
// booking engine.
QString OnlineOrdersScreen::_sourceText(const AppLocalizations& l10n, const OnlineRoomOrder& order) {
    if (order.channel == OnlineOrderChannel::websiteApi) {
        QString text = l10n.onlineOrdersChannelWebsite();
        if (!order.externalReference.isEmpty()) {
            text += QStringLiteral(" · ") + order.externalReference;
        }
        return text;
    }
    return order.source == QLatin1String("google") ? l10n.onlineOrdersChannelGoogle()
                                                   : l10n.onlineOrdersChannelEngine();
}

// Four states borrow label and colours from the shared booking statuses, so they look the same as
// elsewhere. Removed and unknown orders have their own label with one common pair of opaque ARGB
// colours and no border.
BookingStatusAndColor OnlineOrdersScreen::_statusAndColor(const AppLocalizations& l10n,
                                                          const OnlineRoomOrder& order) {
    switch (order.status) {
        case OnlineOrderStatus::waiting:
            return bookingStatusForCode(BookingStatus::onHold, &l10n);
        case OnlineOrderStatus::confirmed:
            return bookingStatusForCode(1, &l10n);
        case OnlineOrderStatus::cancelled:
            return bookingStatusForCode(BookingStatus::cancelled, &l10n);
        case OnlineOrderStatus::noShow:
            return bookingStatusForCode(BookingStatus::noShow, &l10n);
        case OnlineOrderStatus::removed:
            return {l10n.onlineOrdersStatusRemoved(), 0xFFFEF3F2, 0xFFB42318, std::nullopt};
        case OnlineOrderStatus::unknown:
            break;
    }
    return {l10n.folioStatusUnknown(), 0xFFFEF3F2, 0xFFB42318, std::nullopt};
}

// Plain-text counterpart of _statusCell(). Both take the label from _statusAndColor(), so the text
// and the chip can't disagree; overbooking is a suffix here and a separate pill there.
QString OnlineOrdersScreen::_statusText(const AppLocalizations& l10n, const OnlineRoomOrder& order) {
    QString text = _statusAndColor(l10n, order).label;
    if (order.overbooked) {
        text += QStringLiteral(" · ") + l10n.onlineOrdersOverbooked();
    }
    return text;
}

DvCell OnlineOrdersScreen::_statusCell(const AppLocalizations& l10n, const OnlineRoomOrder& order) {
    const BookingStatusAndColor status = _statusAndColor(l10n, order);
    DvCell cell{status.label};
    cell.compactChip = true;
    // fromRgba() keeps the alpha byte of the value, which the QColor constructor taking a QRgb
    // would ignore.
    cell.color = QColor::fromRgba(status.foreground);
    cell.chipColor = QColor::fromRgba(status.background);
    if (status.border) {
        cell.chipBorderColor = QColor::fromRgba(*status.border);
    }
    if (order.overbooked) {
        cell.pillText = l10n.onlineOrdersOverbooked().toUpper();
        cell.pillColor = redColor;
    }
    return cell;
}

// With showLoading the progress page replaces the table during the request; without it the old
// rows stay until the answer is in. Either way the list starts again at offset 0, and
// firstPageLoading_ holds back _loadMore() meanwhile.
QCoro::Task<> OnlineOrdersScreen::_load(bool showLoading) {
    // The latest load wins. If one load holds 5 and a filter change starts another with 6, the
    // first finds 5 against 6 when its answer comes and leaves without touching rows or flags.
    const quint64 generation = ++loadGeneration_;
    firstPageLoading_ = true;
    reloading_ = !showLoading;
    // A page in flight continues the list this load replaces: its answer will be dropped. A silent reload
    // keeps the rows in view, so the page the user scrolled for is asked again once the fresh list is in.
    pageAfterReload_ = !showLoading && (pageAfterReload_ || loadingMore_);
    // The dropped page request returns before it reaches its own reset of this flag, so it must be
    // cleared here or no further page could ever be fetched.
    loadingMore_ = false;
    if (showLoading) {
        loading_ = true;
        render();
    }
    QPointer<OnlineOrdersScreen> self(this);
    std::optional<OnlineRoomOrderPage> page;
    try {
        auto request = OnlineOrdersService::fetchRoomOrders(filter_, 0);
        page = co_await request;
    } catch (...) {
        // A refused request and an unreadable answer both leave the page with the error notice.
    }
    // The pointer is tested first, because loadGeneration_ is itself a member of the possibly
    // deleted screen.
    if (!self || generation != loadGeneration_) {
        co_return;
    }
    // Cleared by silent loads too: one that overtakes a load with the progress page showing must
    // also take that page down.
    loading_ = false;
    firstPageLoading_ = false;
    reloading_ = false;
    // Reads and clears the wish in one step, so a reload is followed by one extra page at most,
    // and a failed reload doesn't leave the wish behind.
    const bool pageWanted = std::exchange(pageAfterReload_, false);
    if (page) {
        orders_ = std::move(page->orders);
        total_ = page->count;
        failed_ = false;
        if (UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this)) {
            detach(session->fetchOnlineOrdersWaiting(), "online orders waiting count");
        }
    } else {
        // The old rows and total are kept, but render() covers them with the notice, even after a
        // silent reload.
        failed_ = true;
    }
    render();
    // Comes after the new rows are stored and firstPageLoading_ is cleared: _loadMore() takes its
    // offset from orders_ and would otherwise only note the wish again.
    if (page && pageWanted) {
        auto next = _loadMore();
        co_await next;
    }
}

// Fetches the page after the rows already held, one request at a time. While a first page is
// loading it sends nothing: during a silent reload the wish is remembered, during a load with the
// progress page it is let go.
QCoro::Task<> OnlineOrdersScreen::_loadMore() {
    if (firstPageLoading_) {
        // The next page's offset belongs to the list the reload brings; it is asked for once that list is in.
        pageAfterReload_ = reloading_;
        co_return;
    }
    // Holding 50 rows of 120 asks for offset 50; once 120 are held nothing more is sent. An empty
    // list with a total of 0 stops here as well.
    if (loadingMore_ || orders_.size() >= total_) {
        co_return;
    }
    loadingMore_ = true;
    // Read but not raised: a further page belongs to the current list and must not make a running
    // load look outdated.
    const quint64 generation = loadGeneration_;
    renderTable();
    QPointer<OnlineOrdersScreen> self(this);
    std::optional<OnlineRoomOrderPage> page;
    QString failure;
    try {
        auto request = OnlineOrdersService::fetchRoomOrders(filter_, static_cast<int>(orders_.size()));
        page = co_await request;
    } catch (...) {
        // The text is made inside the handler, where the current exception is still available, and
        // shown later once the screen is known to exist.
        failure = backendFormError(std::current_exception());
    }
    // A page that belongs to a list replaced meanwhile is dropped; the newer load owns the flags.
    if (!self || generation != loadGeneration_) {
        co_return;
    }
    loadingMore_ = false;
    if (page) {
        orders_.append(page->orders);
        // Takes the newest count, so the test for the end of the list follows orders added or
        // removed between pages.
        total_ = page->count;
    } else {
        // Unlike a failed first page, this leaves the rows in place. As loadingMore_ is already
        // cleared, the same page can be asked for again.
        showSnack(failure, true);
    }
    renderTable();
}

// Choosing the current filter again sends no request. filter_ has to be set before _load(), which
// reads it for the request; the raised generation then discards answers for the former filter.
void OnlineOrdersScreen::_setFilter(OnlineOrderFilter filter) {
    if (filter == filter_) {
        return;
    }
    filter_ = filter;
    render();
    detach(_load(), "online orders filter");
}

void OnlineOrdersScreen::toggleFilter() {
    // Hiding the card also resets the filter, so the list is never narrowed by a choice the user
    // can't see. If nothing was filtered, this causes no load.
    if (filtersShown_) {
        _setFilter(OnlineOrderFilter::all);
    }
    filtersShown_ = !filtersShown_;
    render();
}

// The order is taken by value because the coroutine outlives the call and the row it came from may
// be replaced while it waits. When the pushed route's task ends, a silent reload picks up changes
// made there.
QCoro::Task<> OnlineOrdersScreen::_open(OnlineRoomOrder order) {
    AppRouter* router = AppRouter::instance();
    if (!router) {
        co_return;
    }
    QPointer<OnlineOrdersScreen> self(this);
    auto pushing = router->push(order.bookingPath());
    co_await pushing;
    if (self) {
        auto reload = self->_load(false);
        co_await reload;
    }
}

// Asks in a dialog, sends the confirmation and then reloads. An order without a reservation, or
// one already being confirmed, is ignored; the reservation id is dereferenced below on the
// strength of this check.
QCoro::Task<> OnlineOrdersScreen::_confirm(OnlineRoomOrder order) {
    if (!order.reservationId || busyOrder_ == order.id) {
        co_return;
    }
    QPointer<OnlineOrdersScreen> self(this);
    auto* dialog = new BookingEnginePaymentDialog(
        order.guestName, order.advanceDeposit, order.created, *order.reservationId,
        [](QDialog* shown, qint64) { shown->accept(); }, window());
    auto asking = DialogProvider::instance().run(dialog);
    const int answer = co_await asking;
    // The busy test is repeated because the dialog waits on the user, and another confirmation of
    // the same order may have started in that time.
    if (answer != QDialog::Accepted || !self || busyOrder_ == order.id) {
        co_return;
    }
    busyOrder_ = order.id;
    renderTable();
    // Kept for after the try block, since C++ forbids co_await inside a catch handler and the
    // failure path may have to reload.
    std::exception_ptr failure;
    try {
        auto request = FolioService::confirmBookingEnginePayment(order.folioId, *order.reservationId);
        co_await request;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        showSnack(ordersTexts().folioPaymentConfirmError(backendWriteError(failure)), true);
        // A confirmation whose answer was lost may have been made: the orders, loaded anew, show which.
        if (isUnknownWriteOutcome(failure)) {
            co_await _load(false);
            if (!self) {
                co_return;
            }
        }
    } else {
        showSnack(ordersTexts().folioBookingConfirmed(), false);
        auto reload = self->_load(false);
        co_await reload;
        if (!self) {
            co_return;
        }
    }
    // Released only after the reload has returned, so the row keeps its ellipsis meanwhile rather
    // than offering the action on old data. A failure with a known outcome gets here without a
    // reload and simply brings the action back.
    busyOrder_.reset();
    renderTable();
}

// With no messenger found for this widget the message is dropped silently.
void OnlineOrdersScreen::showSnack(const QString& text, bool error) {
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, error ? MessageType::error : MessageType::success);
    }
}

void OnlineOrdersScreen::render() {
    const AppLocalizations& l10n = ordersTexts();
    // The count is left out during a load with the progress page, as total_ still belongs to the
    // former list. Afterwards a total of 12 adds \" · 12\" to the tab text.
    tabs_->setTabText(0, loading_
                             ? l10n.onlineOrdersRoomsTab()
                             : l10n.onlineOrdersRoomsTab() + QStringLiteral(" · ") + QString::number(total_));
    filterCard_->setVisible(filtersShown_);
    for (qsizetype i = 0; i < filterChips_.size(); ++i) {
        filterChips_.at(i)->setChecked(onlineOrderFilters().at(i) == filter_);
    }
    // removeWidget() only takes the notice out of the stack, so it has to be deleted separately.
    // That is deferred because render() can be running from the notice's own retry callback.
    if (errorNotice_) {
        body_->removeWidget(errorNotice_);
        errorNotice_->deleteLater();
    }
    // Tested before failed_, which stays set until a load succeeds; in the other order a retry
    // would show the old error instead of progress.
    if (loading_) {
        body_->setCurrentWidget(progress_);
        return;
    }
    if (failed_) {
        errorNotice_ = loadFailedNotice([this](bool) { detach(_load(), "online orders refresh"); },
                                        DocsPage::bookingEngine);
        body_->addWidget(errorNotice_);
        body_->setCurrentWidget(errorNotice_);
        return;
    }
    renderTable();
    body_->setCurrentWidget(content_);
}

// Makes a new, parentless notice on each call, which renderTable() passes on with the table's
// inputs. The waiting filter has its own wording, since an empty list there doesn't mean there are
// no orders at all.
QWidget* OnlineOrdersScreen::emptyNotice() const {
    const AppLocalizations& l10n = ordersTexts();
    const bool waiting = filter_ == OnlineOrderFilter::waiting;
    FullPageNotice::Options options;
    options.type = MessageType::info;
    options.message =
        waiting
            ? new TitleSubtitleMessage(l10n.onlineOrdersNoneOnHoldTitle(), l10n.onlineOrdersNoneOnHoldBody())
            : new TitleSubtitleMessage(l10n.onlineOrdersEmptyTitle(), l10n.onlineOrdersEmpty());
    options.docsPage = DocsPage::bookingEngine;
    auto* notice = new FullPageNotice(std::move(options));
    notice->setObjectName(QStringLiteral("online_orders_empty"));
    return notice;
}

// Only a waiting order with a reservation gets an action. While it is being confirmed an ellipsis
// without a callback takes its place, so it can't be sent twice; otherwise wide tables show a
// direct button and narrow ones an icon that opens the menu.
QList<DvTrailing> OnlineOrdersScreen::confirmAction(const OnlineRoomOrder& order, bool wide) {
    if (order.status != OnlineOrderStatus::waiting || !order.reservationId) {
        return {};
    }
    const QString label = ordersTexts().folioConfirmBookingAction();
    if (busyOrder_ == order.id) {
        return {DvTrailing{QStringLiteral("…"), QIcon(), label, QColor(), {}}};
    }
    // The table keeps these callbacks, so they hold a guarded pointer to the screen and a copy of
    // the order rather than references.
    QPointer<OnlineOrdersScreen> self(this);
    if (wide) {
        return {DvTrailing{label, QIcon(), label, QColor(), [self, order] {
                               if (self) {
                                   detach(self->_confirm(order), "online order confirm");
                               }
                           }}};
    }
    return {DvTrailing{QString(), appIcon(AppIcon::moreVert, themeColor(ColorRole::onSurface), 20), label,
                       QColor(), [self, order] {
                           if (self) {
                               self->showConfirmMenu(order);
                           }
                       }}};
}

void OnlineOrdersScreen::showConfirmMenu(const OnlineRoomOrder& order) {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("online_order_menu_%1").arg(order.id));
    // popup() returns at once, so the menu must live on the heap; this attribute removes it when
    // it closes instead of leaving one behind per use.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* confirm = menu->addAction(ordersTexts().folioConfirmBookingAction());
    confirm->setData(QStringLiteral("confirm"));
    connect(confirm, &QAction::triggered, this,
            [this, order] { detach(_confirm(order), "online order confirm"); });
    menu->popup(QCursor::pos());
}

// Builds the complete table inputs anew from the members. Callers use it alone when only rows, the
// paging mark or the busy order changed, which spares the switch of pages in render().
void OnlineOrdersScreen::renderTable() {
    const AppLocalizations& l10n = ordersTexts();
    DvTableInputs<OnlineRoomOrder> inputs;
    inputs.rows = orders_;

    DvColumn<OnlineRoomOrder> guest;
    guest.label = l10n.invoiceColGuest();
    guest.value = [](const OnlineRoomOrder& order) { return order.guestName; };
    // Lower-cased for sorting only, so that names differing in case sort together.
    guest.sortKey = [](const OnlineRoomOrder& order) { return QVariant(order.guestName.toLower()); };
    guest.flex = 2;
    guest.priority = DvColumnPriority::primary;

    DvColumn<OnlineRoomOrder> dates;
    dates.label = l10n.commonDates();
    dates.value = [](const OnlineRoomOrder& order) { return _stay(ordersTexts(), order); };
    dates.sortKey = [](const OnlineRoomOrder& order) {
        return QVariant(order.checkIn.value_or(QDate(0, 1, 1)));
    };
    dates.flex = 2;

    DvColumn<OnlineRoomOrder> room;
    room.label = l10n.commonRoom();
    room.value = [](const OnlineRoomOrder& order) { return order.room; };
    room.flex = 1.8;

    DvColumn<OnlineRoomOrder> status;
    status.label = l10n.invoiceColStatus();
    status.value = [](const OnlineRoomOrder& order) { return _statusText(ordersTexts(), order); };
    status.cell = [](const OnlineRoomOrder& order) { return _statusCell(ordersTexts(), order); };
    status.flex = 1.3;

    DvColumn<OnlineRoomOrder> source;
    source.label = l10n.onlineOrdersColSource();
    source.value = [](const OnlineRoomOrder& order) { return _sourceText(ordersTexts(), order); };
    source.flex = 1.4;
    source.priority = DvColumnPriority::wideOnly;

    DvColumn<OnlineRoomOrder> reference;
    reference.label = l10n.onlineOrdersColReference();
    reference.value = [](const OnlineRoomOrder& order) { return order.reference; };
    reference.flex = 1.1;
    reference.priority = DvColumnPriority::wideOnly;

    DvColumn<OnlineRoomOrder> placed;
    placed.label = l10n.onlineOrdersColPlaced();
    placed.value = [](const OnlineRoomOrder& order) {
        return dateTimeFmt.format(order.created.toLocalTime());
    };
    // Sorts by the point in time itself; the conversion to local time above is for display.
    placed.sortKey = [](const OnlineRoomOrder& order) { return QVariant(order.created); };
    placed.flex = 1.4;
    placed.priority = DvColumnPriority::wideOnly;

    DvColumn<OnlineRoomOrder> prepaid;
    prepaid.label = l10n.invoiceColPrepaid();
    // Amounts under half a cent leave the cell blank, while the sort key still uses the exact
    // amount.
    prepaid.value = [](const OnlineRoomOrder& order) {
        return belowHalfCent(order.advanceDeposit) ? QString() : orderAmountText(order.advanceDeposit);
    };
    prepaid.sortKey = [](const OnlineRoomOrder& order) {
        return QVariant(order.advanceDeposit.millionths());
    };
    prepaid.numeric = true;
    prepaid.priority = DvColumnPriority::wideOnly;

    DvColumn<OnlineRoomOrder> total;
    total.label = l10n.commonTotalColumn();
    total.value = [](const OnlineRoomOrder& order) { return orderAmountText(order.total); };
    // Sorts by number rather than by the displayed text, in which 1000 would come before 200.
    total.sortKey = [](const OnlineRoomOrder& order) { return QVariant(order.total.millionths()); };
    total.flex = 1.2;
    total.numeric = true;
    total.priority = DvColumnPriority::amount;

    inputs.columns = {guest, dates, room, status, source, reference, placed, prepaid, total};
    // Built from the order's id, not its position, so an order has the same key after a reload has
    // moved it.
    inputs.rowKey = [](const OnlineRoomOrder& order) {
        return QStringLiteral("online_order_%1").arg(order.id);
    };
    QPointer<OnlineOrdersScreen> self(this);
    inputs.onTap = [self](const OnlineRoomOrder& order) {
        if (self) {
            detach(self->_open(order), "online order open");
        }
    };
    inputs.emptyNotice = emptyNotice();
    // However often the table calls this, the checks at the start of _loadMore() let only one page
    // request through at a time.
    inputs.onNearEnd = [self] {
        if (self) {
            detach(self->_loadMore(), "online orders next page");
        }
    };
    inputs.loadingMore = loadingMore_;
    // For other roles neither the width nor the callback is set, so no row offers the
    // confirmation.
    if (canConfirm()) {
        inputs.trailingWidth = 140;
        inputs.trailing = [self](const OnlineRoomOrder& order, bool wide) {
            return self ? self->confirmAction(order, wide) : QList<DvTrailing>();
        };
    }
    table_->setInputs(std::move(inputs));
}
