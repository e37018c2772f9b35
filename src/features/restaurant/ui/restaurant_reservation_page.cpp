/*
 * Shows one order in three tabs, guest form, kitchen tickets and invoice, under a title with the
 * table's name. The page keeps no copy of the order: showOrder reads it from the holder whenever
 * the holder signals, and refreshes the title, price pill, tickets and invoice tab. The guest form
 * is filled once, when the tabs are first built. A saved form is put back into the holder and a
 * closed table dialog makes the holder reload, so both lead to showOrder again. The tabs need an
 * order, so grid_, pill_ and the form do not exist before the first one has arrived.
 */
#include "features/restaurant/ui/restaurant_reservation_page.h"

#include "app_localizations.h"
#include "features/restaurant/restaurant_rules.h"
#include "features/restaurant/restaurant_service.h"
#include "features/restaurant/ui/kitchen_order_tickets_grid.h"
#include "features/restaurant/ui/restaurant_inherited_widget.h"
#include "features/restaurant/ui/restaurant_order_dialogs.h"
#include "features/restaurant/ui/restaurant_reservation_inherited_widget.h"
#include "session/auth_utils.h"
#include "shared/backend_error.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/area_placeholder_page.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/form_dropdown_field.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_area_field.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/responsive_button.h"
#include "shared/ui/responsive_dialog.h"
#include "shared/ui/wide_submit_button_with_loading.h"
#include "shared/ui/write_reload.h"
#include "shared/validators.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A static inside the function is built at the first call, whatever the order in which other
// source files initialise their globals.
RestaurantInvoiceTabBuilder& invoiceTabBuilder() {
    static RestaurantInvoiceTabBuilder builder;
    return builder;
}

// Modes 1 and 2 have their own colours; mode 3 and any other value share the last one, so the pill
// gets a background in each case.
QColor priceModeColor(qint64 mode) {
    switch (mode) {
        case 1:
            return QColor::fromRgba(0xFF90CAF9);
        case 2:
            return QColor::fromRgba(0xFFA5D6A7);
        default:
            return QColor::fromRgba(0xFFFFF59D);
    }
}

}  // namespace

// The builder is read at each refresh, so one set later takes effect the next time showOrder fills
// the invoice tab.
void setRestaurantInvoiceTabBuilder(RestaurantInvoiceTabBuilder builder) {
    invoiceTabBuilder() = std::move(builder);
}

RestaurantReservationPage::RestaurantReservationPage(RestaurantReservationInheritedWidget* holder,
                                                     QWidget* parent)
    : QWidget(parent), holder_(holder), title_(plainLabel()) {
    setObjectName(QStringLiteral("restaurant_order_page"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    title_->setObjectName(QStringLiteral("restaurant_order_title"));
    QFont titleFont = title_->font();
    // A 10 point font becomes 13 points.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    titleFont.setBold(true);
    title_->setFont(titleFont);

    auto* changeTable =
        new ResponsiveButton(l10n.restaurantChangeTable(), appIcon(AppIcon::restaurant, Qt::black, 20));
    changeTable->setObjectName(QStringLiteral("order_change_table"));
    connect(changeTable, &QToolButton::clicked, this, [this] { auto opening = openChangeTable(); });
    auto* roomService = new ResponsiveButton(l10n.restaurantMoveToRoomServiceButton(),
                                             appIcon(AppIcon::roomService, Qt::black, 20));
    roomService->setObjectName(QStringLiteral("order_move_to_room_service"));
    connect(roomService, &QToolButton::clicked, this, [this] { auto opening = openMoveToRoomService(); });

    auto* body = new QWidget;
    stack_ = new QStackedLayout(body);
    // Must be the first page added: showOrder returns to it as index 0 while the holder loads.
    stack_->addWidget(new FullScreenProgress);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scaffold_ = new AppScaffold(
        {.titleWidget = title_, .actions = {changeTable, roomService}, .hideDrawer = true, .body = body});
    layout->addWidget(scaffold_);

    connect(holder_, &RestaurantReservationInheritedWidget::reservationChanged, this,
            &RestaurantReservationPage::showOrder);
    // Needed besides reservationChanged: the start of a load covers the tabs, and a failed load,
    // which brings no new order, uncovers them again.
    connect(holder_, &RestaurantReservationInheritedWidget::loadingChanged, this, [this] { showOrder(); });
    connect(holder_, &RestaurantReservationInheritedWidget::loadFailed, this, [this](const QString& error) {
        // If an order is already there it stays on the page, and the failure shows just as the
        // holder's snack bar.
        if (!holder_->reservation()) {
            // Nothing to show yet: the failure takes the page, with Refresh.
            auto* notice = new FullPageNotice({.type = MessageType::error,
                                               .text = error,
                                               .onRefresh = [this](bool) { holder_->reload(); },
                                               .docsPage = DocsPage::restaurant});
            notice->setObjectName(QStringLiteral("restaurant_order_error"));
            stack_->addWidget(notice);
            stack_->setCurrentWidget(notice);
        }
    });
    // If the holder was given its order at construction no signal announces it, so the first
    // drawing is started here.
    showOrder();
}

void RestaurantReservationPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followTables();
}

void RestaurantReservationPage::followTables() {
    // The route builds the page before it sits in the section, so the tables are first found when it shows.
    RestaurantInheritedWidget* tables = RestaurantInheritedWidget::maybeOf(this);
    // The page can be shown many times. The flag keeps it to one connection, as a second would run
    // showTableName twice for each change.
    if (tables && !followingTables_) {
        followingTables_ = true;
        connect(tables, &RestaurantInheritedWidget::tablesChanged, this,
                &RestaurantReservationPage::showTableName);
    }
    showTableName();
}

// Table "T5", display id 42 and customer "Guest" give "T5 [#42] Guest". The tickets grid gets the
// same table name for its slips, but it is still null when this runs before the tabs are built.
void RestaurantReservationPage::showTableName() {
    const std::optional<RestaurantReservation>& order = holder_->reservation();
    if (!order) {
        return;
    }
    const QString table = tableName();
    title_->setText(QStringLiteral("%1 [#%2] %3").arg(table).arg(order->displayId).arg(order->customerName));
    if (grid_) {
        grid_->setSlipMetadata(KotSlipMetadata{table, order->kitchenNotes});
    }
}

// Two different fallbacks: an empty text while the order or the tables cannot be found, and a dash
// when the tables are there but none has the order's table id.
QString RestaurantReservationPage::tableName() const {
    const RestaurantInheritedWidget* tables = RestaurantInheritedWidget::maybeOf(this);
    if (!holder_->reservation() || !tables) {
        return QString();
    }
    const std::optional<RestaurantTable> table = tableById(tables->tables(), holder_->reservation()->table);
    return table ? table->name : QStringLiteral("\u2014");
}

QString RestaurantReservationPage::titleText() const {
    return title_->text();
}

void RestaurantReservationPage::showOrder() {
    const std::optional<RestaurantReservation>& order = holder_->reservation();
    // Without an order there is nothing to draw, so the progress page or the failure notice stays
    // as it is.
    if (!order) {
        return;
    }
    showTableName();
    // During a load nothing is built yet. The tabs are built once, from the first order seen while
    // the holder is not loading.
    if (!built_) {
        if (holder_->loading()) {
            stack_->setCurrentIndex(0);
            return;
        }
        buildTabs();
    }
    // Later loads only cover the tabs with the progress page. The tabs stay alive below it, so
    // what was typed in the guest form is still there afterwards.
    if (holder_->loading()) {
        stack_->setCurrentIndex(0);
        return;
    }
    // The pill shows the mode's number on the mode's colour: mode 1 gives "1" on #90caf9, since
    // name() leaves out the alpha part.
    pill_->setText(QString::number(order->priceMode));
    pill_->setStyleSheet(QStringLiteral("QLabel{background:%1;color:black;border-radius:9px;font-size:11px;}")
                             .arg(priceModeColor(order->priceMode).name()));
    // The order's state decides whether its tickets take changes: an order invoiced or cancelled meanwhile
    // (from this page's own Invoice tab, say) locks the grid at once, and one opened again unlocks it.
    if (gridLocked_ != !order->isOpen()) {
        // The lock is handed to the grid at construction, so a change of lock takes a new grid.
        // With gridLocked_ false and an order no longer open, false differs from true and the grid
        // is replaced.
        buildTicketsGrid(*order);
    } else {
        // With the lock unchanged the same grid stays and just receives the new tickets and slip
        // data.
        grid_->setTickets(order->kitchenOrderTickets, KotSlipMetadata{tableName(), order->kitchenNotes});
    }
    QLayout* invoiceLayout = invoiceTab_->layout();
    // takeAt hands over the layout item but does not delete its widget, so both are deleted here.
    // The tab is filled anew on each refresh and so follows the order's current state.
    while (QLayoutItem* item = invoiceLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The callback goes to a widget that may keep it, so it holds a guarded pointer and does
    // nothing once the holder is gone.
    QPointer<RestaurantReservationInheritedWidget> holder(holder_);
    const std::function<void()> refresh = [holder] {
        if (holder) {
            holder->reload();
        }
    };
    if (invoiceTabBuilder()) {
        invoiceLayout->addWidget(invoiceTabBuilder()(*order, refresh));
    } else {
        // An order with food invoice 12 gives "/invoices/12"; order 7 without one gives
        // "/api/invoice/kitchen/t/7/".
        const QString address = order->invoiceFood
                                    ? QStringLiteral("/invoices/%1").arg(*order->invoiceFood)
                                    : QStringLiteral("/api/invoice/kitchen/t/%1/").arg(order->id);
        invoiceLayout->addWidget(
            new AreaPlaceholderPage(AppLocalizations::of(this).restaurantTabInvoice(), address));
    }
    stack_->setCurrentWidget(tabs_);
}

// Expects an order in the holder, which showOrder checks before the call. The invoice tab is left
// empty here, and showOrder fills it in the same pass.
void RestaurantReservationPage::buildTabs() {
    built_ = true;
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const RestaurantReservation& order = *holder_->reservation();
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("restaurant_order_tabs"));
    tabs_->setDocumentMode(true);
    tabs_->addTab(buildGuestTab(), l10n.restaurantTabGuest());

    kotTab_ = new QWidget;
    kotTab_->setObjectName(QStringLiteral("restaurant_order_kot_tab"));
    auto* kotLayout = new QVBoxLayout(kotTab_);
    kotLayout->setContentsMargins(0, 0, 0, 0);
    // Comes after the tab has its layout, because buildTicketsGrid puts the grid into that layout.
    buildTicketsGrid(order);
    tabs_->addTab(kotTab_, l10n.restaurantTabKot());
    pill_ = plainLabel();
    pill_->setObjectName(QStringLiteral("restaurant_price_mode_pill"));
    pill_->setAlignment(Qt::AlignCenter);
    pill_->setFixedSize(22, 18);
    // kotTab and invoiceTab serve as tab positions, here and for the current index below, so the
    // order of the addTab calls has to match them.
    tabs_->tabBar()->setTabButton(kotTab, QTabBar::RightSide, pill_);

    invoiceTab_ = new QWidget;
    auto* invoiceLayout = new QVBoxLayout(invoiceTab_);
    invoiceLayout->setContentsMargins(0, 0, 0, 0);
    tabs_->addTab(invoiceTab_, l10n.restaurantTabInvoice());
    // An invoiced order opens on its invoice, any other on the kitchen tickets. Later refreshes
    // leave the user's choice of tab alone.
    tabs_->setCurrentIndex(order.isInvoiced() ? invoiceTab : kotTab);
    stack_->addWidget(tabs_);
}

// Used for the first grid and for each replacement. It records the lock it built with, and
// showOrder compares that with the order's state on the next refresh.
void RestaurantReservationPage::buildTicketsGrid(const RestaurantReservation& order) {
    QPointer<RestaurantReservationInheritedWidget> holder(holder_);
    gridLocked_ = !order.isOpen();
    auto* grid =
        new KitchenOrderTicketsGrid({.kitchenOrderTickets = order.kitchenOrderTickets,
                                     .reservationType = QStringLiteral("t"),
                                     .reservationId = order.id,
                                     .slipMetadata = KotSlipMetadata{tableName(), order.kitchenNotes},
                                     .locked = gridLocked_,
                                     .refresh = [holder] {
                                         if (holder) {
                                             holder->reload();
                                         }
                                     }});
    if (grid_) {
        kotTab_->layout()->replaceWidget(grid_, grid);
        // After the swap the old grid is out of the layout but still a child of the tab until the
        // event loop deletes it, so it is hidden to keep it from covering the new one.
        grid_->hide();
        grid_->deleteLater();
    } else {
        kotTab_->layout()->addWidget(grid);
    }
    grid_ = grid;
}

// The fields register with form_ under the names that submitForm reads back, so a renamed field
// has to change in both places. Their starting values are taken from the order here and are not
// refreshed by showOrder.
QWidget* RestaurantReservationPage::buildGuestTab() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const RestaurantReservation& order = *holder_->reservation();
    form_ = new FormState(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(
        new FormTextField(form_, QStringLiteral("customerName"),
                          {.label = l10n.restaurantCustomerNameLabel(), .initialText = order.customerName}));
    column->addWidget(new FormTextField(
        form_, QStringLiteral("customerPhone"),
        {.label = l10n.restaurantCustomerPhoneLabel(), .initialText = order.customerPhone}));
    QList<FormFilterChipsField::Choice> modes;
    // Offers modes 1 to 3 with int values; the initial value is cast to int to have the same type
    // as the choices.
    for (int mode = 1; mode <= 3; ++mode) {
        modes.append({mode, l10n.restaurantPriceModeOption(mode)});
    }
    column->addWidget(new FormFilterChipsField(form_, QStringLiteral("priceMode"),
                                               {.title = l10n.restaurantPriceModeLabel(),
                                                .choices = modes,
                                                .initial = {QVariant(int(order.priceMode))},
                                                .validator = Validators::required(),
                                                .singleChoice = true}));
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    // A discount of 12.5 shows as "12.50" and submitForm reads it back as 12.5. Both conversions
    // use a dot in every locale. The field must be filled, and negative numbers are refused.
    row->addWidget(
        new FormTextField(
            form_, QStringLiteral("discount"),
            {.label = l10n.restaurantDiscountLabel(),
             .initialText = QString::number(order.discountFood, 'f', 2),
             .validator = Validators::compose({Validators::required(), Validators::nonNegativeNumber()})}),
        1);
    QList<FormDropdownField::Entry> splits;
    // The entries run from 1 to 5, with the number itself as the label.
    for (int split = 1; split <= 5; ++split) {
        splits.append({split, QString::number(split)});
    }
    row->addWidget(new FormDropdownField(form_, QStringLiteral("splitBill"),
                                         {.label = l10n.restaurantSplitBillLabel(),
                                          .entries = splits,
                                          .initial = int(order.splitBill),
                                          .validator = Validators::required()}),
                   1);
    column->addLayout(row);
    column->addWidget(new FormTextAreaField(form_, QStringLiteral("kitchenNotes"),
                                            {.label = l10n.restaurantKitchenNotesLabel(),
                                             .initialText = order.kitchenNotes,
                                             .minLines = 2,
                                             .maxLines = 3}));
    QLabel* helper = plainLabel(l10n.restaurantKitchenNotesHelper());
    helper->setStyleSheet(QStringLiteral("color:#666;"));
    column->addWidget(helper);
    errorLabel_ = plainLabel();
    errorLabel_->setObjectName(QStringLiteral("restaurant_order_form_error"));
    errorLabel_->setWordWrap(true);
    errorLabel_->setStyleSheet(QStringLiteral("color:#DD0303;"));
    // Hidden until setError gets a text, so the empty label takes no room in the column.
    errorLabel_->hide();
    column->addWidget(errorLabel_);
    submit_ = new WideSubmitButtonWithLoading(l10n.commonUpdate());
    submit_->setObjectName(QStringLiteral("restaurant_order_update"));
    connect(submit_, &QPushButton::clicked, this, [this] { auto sending = submitForm(); });
    // The button and the form's own submit request lead to the same method, where busy_ turns away
    // a second request while one is running.
    connect(form_, &FormState::submitRequested, this, [this] { auto sending = submitForm(); });
    column->addWidget(submit_);
    column->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The scroll area takes ownership of the content, which already has its layout and fields at
    // this point.
    scroll->setWidget(content);
    return scroll;
}

// An empty text clears the message and hides the label, which is how a successful save removes an
// earlier error.
void RestaurantReservationPage::setError(const QString& error) {
    error_ = error;
    errorLabel_->setText(error);
    errorLabel_->setVisible(!error.isEmpty());
}

// Validates, sends the fields, and on success gives the stored order to the holder. An invalid
// form ends before anything is sent, and busy_ is not yet set then.
QCoro::Task<> RestaurantReservationPage::submitForm() {
    if (busy_ || !holder_->reservation()) {
        co_return;
    }
    if (!form_->validate()) {
        setError(invalidFormText());
        co_return;
    }
    // The values and the id are copied before the wait, so edits or a reload during the request do
    // not change what is sent.
    const QVariantMap values = form_->values();
    const qint64 id = holder_->reservation()->id;
    QPointer<RestaurantReservationPage> self(this);
    busy_ = true;
    submit_->setLoading(true);
    std::optional<RestaurantReservation> stored;
    // The failure is kept for later because co_await is not allowed inside a catch block, and the
    // handling below has to wait.
    std::exception_ptr failure;
    try {
        QCoro::Task<RestaurantReservation> updating = RestaurantService::updateReservation(
            id, values.value(QStringLiteral("customerName")).toString(),
            values.value(QStringLiteral("customerPhone")).toString(),
            values.value(QStringLiteral("priceMode")).toLongLong(),
            values.value(QStringLiteral("discount")).toString().trimmed().toDouble(),
            values.value(QStringLiteral("splitBill")).toLongLong(),
            values.value(QStringLiteral("kitchenNotes")).toString());
        stored = co_await updating;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    // No stored order means that the call threw, so failure is set in this branch.
    if (!stored) {
        setError(backendWriteError(failure));
        // After a lost answer the order is loaded anew, keeping what was typed, before Save works again.
        co_await reloadIfUnknownWrite(this, failure);
        // The reload was awaited too, and the page may have been closed meanwhile, so the check is
        // repeated before its members are used.
        if (!self) {
            co_return;
        }
        busy_ = false;
        submit_->setLoading(false);
        co_return;
    }
    busy_ = false;
    submit_->setLoading(false);
    showSnackBar(this, AppLocalizations::of(this).restaurantOrderUpdated(), MessageType::success);
    setError(QString());
    // Last step: the holder emits reservationChanged, and showOrder redraws from the backend's
    // answer without another fetch. A reload still under way is dropped by the holder.
    holder_->setReservation(*stored);
}

// Without an order it does nothing. Otherwise it waits until the dialog closes, however that
// happens, and reloads even if no table was picked.
QCoro::Task<> RestaurantReservationPage::openChangeTable() {
    if (!holder_->reservation()) {
        co_return;
    }
    const RestaurantInheritedWidget* tables = RestaurantInheritedWidget::maybeOf(this);
    // The dialog works on copies of the order and the tables as they are now. Without a table
    // holder it gets an empty list and offers no tables.
    auto* content =
        new ChangeTable(*holder_->reservation(), tables ? tables->tables() : QList<RestaurantTable>());
    auto* dialog =
        new ResponsiveDialog(AppLocalizations::of(this).restaurantAvailableTables(), content, window());
    dialog->setObjectName(QStringLiteral("restaurant_change_table_dialog"));
    connect(content, &ChangeTable::moved, dialog, &QDialog::accept);
    // The page itself may be closed while the dialog runs, so it is checked before the holder is
    // used.
    QPointer<RestaurantReservationPage> self(this);
    QCoro::Task<int> running = DialogProvider::instance().run(dialog);
    co_await running;
    if (self) {
        holder_->reload();  // the title shows the new table
    }
}

QCoro::Task<> RestaurantReservationPage::openMoveToRoomService() {
    if (!holder_->reservation()) {
        co_return;
    }
    auto* content = new MoveToRoomServiceCurrentBookings(holder_->reservation()->id);
    auto* dialog = new ResponsiveDialog(AppLocalizations::of(this).restaurantMoveToRoomServiceTitle(),
                                        content, window());
    dialog->setObjectName(QStringLiteral("restaurant_move_dialog"));
    // finished comes after Back, after a success and after a failed transfer alike, so it says
    // only that the dialog should close. The result of run is not read, and the content itself
    // opens the booking after a success.
    connect(content, &MoveToRoomServiceCurrentBookings::finished, dialog, &QDialog::reject);
    QCoro::Task<int> running = DialogProvider::instance().run(dialog);
    co_await running;
}
