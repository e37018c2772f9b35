/*
 * Shows one folio as a page: title and status, header facts and buttons, lead guest and balance, a
 * card per booking, and tabs for rates, money and invoices. The shown state is folioInState_,
 * balance_ and balanceError_; when it changes, the affected parts are built anew and relayout()
 * puts them into their grids. Writes go to the backend first and end in
 * _refreshFolioFromBackend(), which takes a returned folio or fetches one, then starts the balance
 * request and rebuilds the tabs. Folio and balance loads carry separate generation numbers, so a
 * late answer cannot overwrite a newer one. Coroutines that touch the screen after a wait hold a
 * QPointer to it, since it can be closed meanwhile.
 */
#include "features/folios/ui/folio_detail_screen.h"

#include "app_localizations.h"
#include "core/http_client.h"
#include "core/json_read.h"
#include "features/folios/folio_screen_rules.h"
#include "features/folios/ui/folio_summary_parts.h"
#include "features/folios/ui/folio_update_form.h"
#include "features/folios/ui/room_rates_form.h"
#include "router/ui/app_router.h"
#include "router/ui/navigator.h"
#include "session/ui/reservation_mini_view.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/models/rooms_models.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/area_placeholder_page.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/flow_layout.h"
#include "shared/ui/key_value_col.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/mnemonic_text.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"

#include <QDebug>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Both limits are the first width of the larger layout: 699 pixels is still narrow, 700 is wide,
// and 1200 gets the fourth card column.
constexpr int wideFromWidth = 700;
constexpr int largeFromWidth = 1200;

// The minimum height gives the tab a body even though its one label is short. The caller takes
// ownership, and rebuildTabs() replaces the object name set here.
QWidget* folioTabSlot(const QString& text) {
    auto* slot = new QWidget;
    slot->setObjectName(QStringLiteral("folio_tab_slot"));
    auto* layout = new QVBoxLayout(slot);
    QLabel* label = plainLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    layout->addWidget(label);
    slot->setMinimumHeight(240);
    return slot;
}

// The rates case leaves the switch instead of returning, so the final return also covers a value
// outside the enum and the function has a result on every path.
QString folioTabTitle(FolioDetailScreen::Tab tab) {
    const AppLocalizations& l10n = AppLocalizations::current();
    switch (tab) {
        case FolioDetailScreen::prepaymentsTab:
            return l10n.folioAdvanceDeposits();
        case FolioDetailScreen::depositsTab:
            return l10n.folioTabDeposits();
        case FolioDetailScreen::roomInvoiceTab:
            return l10n.folioTabRoomInvoice();
        case FolioDetailScreen::foodInvoiceTab:
            return l10n.folioTabFnbInvoice();
        case FolioDetailScreen::ratesTab:
            break;
    }
    return l10n.folioTabRates();
}

// Returns no folio even after the page has closed, so openBookingsForm() neither redraws nor
// reloads. The patch is taken by value because the coroutine frame has to own it across the wait.
QCoro::Task<std::optional<FolioDetailRead>> addBookingsPlaceholder(QWidget* from, FolioBookingsPatch patch) {
    Navigator* navigator = Navigator::of(from);
    if (!navigator) {
        co_return std::nullopt;
    }
    const QString location = QStringLiteral("/room/folio/%1/bookings").arg(patch.folioId);
    auto pushed =
        navigator->push([location] { return new AreaPlaceholderPage(location, location); }, location);
    co_await pushed;
    co_return std::nullopt;
}

// Reads hours and minutes and ignores what follows: "14:30:00" gives 14:30. Text without a colon
// gives an invalid QTime, as does an hour such as 25, while a part that is not a number counts as
// 0.
QTime folioConfigTime(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() < 2) {
        return {};
    }
    return QTime(parts.at(0).toInt(), parts.at(1).toInt());
}

}  // namespace

// One set of builders, shared by all screens and returned by reference so that it can be replaced.
// A replacement shows in parts built afterwards; header, side and tabs that already exist keep
// what they were built with until their next rebuild.
FolioDetailScreen::Parts& FolioDetailScreen::parts() {
    static Parts parts{
        .moneyTab = [](FolioDetailScreen*, Tab tab) { return folioTabSlot(folioTabTitle(tab)); },
        .invoiceTab = [](FolioDetailScreen*, Tab tab) { return folioTabSlot(folioTabTitle(tab)); },
        .addBookings = &addBookingsPlaceholder,
        .notifyGuest = [](QWidget*, FolioDetailRead) {},
        .guestCard = [](const Guest&, const QString&, std::function<void()>) { return new QWidget; },
        .tagsRow = [](const QString&, qint64, const QList<Tag>&, const QList<qint64>&,
                      std::function<QCoro::Task<>()>) { return new QWidget; },
    };
    return parts;
}

// The widgets are created first and filled afterwards: showFolio() writes to title_, statusSlot_,
// both grids and rates_, so all of them must exist before it runs. A balance passed in is shown
// without a request.
FolioDetailScreen::FolioDetailScreen(FolioDetailRead folio, std::optional<FolioBalance> balance,
                                     int initialTab, QWidget* parent)
    : QWidget(parent),
      folioId_(folio.id),
      folioInState_(std::move(folio)),
      balance_(balance),
      lastRefreshTime_(QDateTime::currentDateTime()) {
    setObjectName(QStringLiteral("folio_detail_screen"));
    // Lets the page itself take the keyboard focus, by click or by Tab, so that F5 reaches
    // keyPressEvent().
    setFocusPolicy(Qt::StrongFocus);
    const AppLocalizations& l10n = AppLocalizations::of(this);

    auto* titleBar = new QWidget;
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(0, 0, 0, 0);
    title_ = plainLabel();
    title_->setFont(themeFont(TextRole::titleLarge));
    titleRow->addWidget(title_, 1);
    auto* refresh =
        new QPushButton(appIcon(AppIcon::refresh, themeColor(ColorRole::primary), 18), l10n.commonRefresh());
    refresh->setObjectName(QStringLiteral("folio_refresh"));
    styleTextButton(refresh);
    // The task handle is dropped when the lambda returns; a QCoro task runs on without it. The
    // same pattern serves the other handlers that start work and do not wait for it.
    connect(refresh, &QPushButton::clicked, this, [this] { auto running = _refreshFolioFromBackend(); });
    statusSlot_ = new QWidget;
    auto* statusLayout = new QHBoxLayout(statusSlot_);
    statusLayout->setContentsMargins(0, 0, 8, 0);

    auto* content = new QWidget;
    page_ = new QVBoxLayout(content);
    page_->setContentsMargins(16, 16, 16, 16);
    page_->setSpacing(12);
    top_ = new QGridLayout;
    top_->setHorizontalSpacing(16);
    top_->setVerticalSpacing(12);
    page_->addLayout(top_);
    cards_ = new QWidget;
    cardGrid_ = new QGridLayout(cards_);
    cardGrid_->setContentsMargins(0, 0, 0, 0);
    cardGrid_->setSpacing(8);
    page_->addWidget(cards_);

    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("folio_tabs"));
    tabs_->setMinimumHeight(420);
    // The form gets the refresh as a task it can wait for. Passing a folio shows that one, passing
    // nothing fetches it.
    rates_ = new RoomRatesForm(folioInState_, [this](std::optional<FolioDetailRead> fdr) {
        return _refreshFolioFromBackend(std::move(fdr));
    });
    tabs_->addTab(rates_, l10n.folioTabRates());
    page_->addWidget(tabs_, 1);

    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("folio_scroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(content);

    auto* body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(scroll_);
    // A child of the body but not part of its layout, so it takes no room from the scroll area. It
    // stays hidden until setLoading() shows it.
    overlay_ = new FullScreenTransparentProgress(body);
    overlay_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Refresh and the status are the bar's actions: on a narrow page they go below the title, whole.
    layout->addWidget(new AppScaffold(
        {.titleWidget = titleBar, .actions = {refresh, statusSlot_}, .hideDrawer = true, .body = body}));

    moneyLocked_ = folioInState_.invoiceRoomFolio.has_value();
    showFolio();
    rebuildTabs();
    // The wanted tab can be chosen only now: before rebuildTabs() the rates tab is the sole one,
    // and a higher index would have had no effect. The clamp covers a tab that this folio does not
    // have.
    tabs_->setCurrentIndex(clampFolioTab(folioInState_, initialTab));
    keepStateOnRebuild();
    setWriteReload(this, [this] { return _refreshFolioFromBackend(); });
}

void FolioDetailScreen::keepStateOnRebuild() {
    // The state is copied at the moment it is asked for, and the returned factory captures no
    // pointer to this screen, because it may run after the screen has been destroyed.
    Navigator::setRebuildHooks(
        this, {.currentState = [this]() -> Navigator::PageFactory {
                   const FolioDetailRead folio = folioInState_;
                   const std::optional<FolioBalance> balance = balance_;
                   const int tab = tabs_->currentIndex();
                   // An answer still on its way would reach only the screen being replaced.
                   const bool reload = loading_ || (!balance_ && !balanceError_);
                   return [folio, balance, tab, reload] {
                       auto* screen = new FolioDetailScreen(folio, balance, tab);
                       // A balance with neither a value nor an error counts as still pending, so
                       // the new screen then repeats the whole load; so does a folio load that was
                       // under way.
                       if (reload) {
                           auto running = screen->_refreshFolioFromBackend();
                       }
                       return screen;
                   };
               },
               // What a form closed since the rebuild did to the folio is loaded, as its opener would have.
               .pushedPageClosed =
                   [this](const QVariant& result) {
                       // Stays empty unless the closed page returned exactly a folio. Any other
                       // result, including none, leads to a fetch from the backend.
                       std::optional<FolioDetailRead> returned;
                       if (result.metaType() == QMetaType::fromType<FolioDetailRead>()) {
                           returned = result.value<FolioDetailRead>();
                       }
                       auto running = _refreshFolioFromBackend(std::move(returned));
                   }});
}

// Finishes when the page closes and hands on its result, for instance the booking id popped by
// selectBooking(). Without a navigator the result is an invalid QVariant, and nothing is opened.
QCoro::Task<QVariant> FolioDetailScreen::open(QWidget* from, FolioDetailRead folio,
                                              std::optional<FolioBalance> balance, int initialTab) {
    Navigator* navigator = Navigator::of(from);
    if (!navigator) {
        co_return QVariant();
    }
    const QString location = QStringLiteral("/room/folio/%1").arg(folio.id);
    auto pushed = navigator->push(
        [folio, balance, initialTab] { return new FolioDetailScreen(folio, balance, initialTab); }, location);
    const QVariant result = co_await pushed;
    co_return result;
}

// Redraws what depends on folioInState_ apart from the tabs, so the caller sets the folio first
// and calls rebuildTabs() itself. It starts no request, and the side shows whatever balance_ holds
// at that time.
void FolioDetailScreen::showFolio() {
    title_->setText(AppLocalizations::of(this).folioNumber(QString::number(folioInState_.displayId)));
    // Taking the item out leaves its widget a child of the slot, so both are deleted here. On the
    // first call the layout is empty and takeAt() returns null.
    QLayoutItem* old = statusSlot_->layout()->takeAt(0);
    if (old) {
        delete old->widget();
        delete old;
    }
    statusSlot_->layout()->addWidget(new FolioStatusLabel(folioInState_));
    rebuildHeader();
    rebuildSide();
    for (QWidget* card : std::as_const(cardWidgets_)) {
        // Hidden at once so that the grid gives the old cards no room, but deleted only from the
        // event loop, as one of them may still be handling an event.
        card->hide();
        card->deleteLater();
    }
    cardWidgets_.clear();
    for (const RoomReservationInsideFolioDetail& booking : folioInState_.reservations) {
        // A booking that cannot be turned into the list form gets no card, so there can be fewer
        // cards than the booking count in the header.
        const std::optional<RoomReservationRead> listed = folioInState_.toRoomReservationRead(booking.id);
        if (!listed) {
            continue;
        }
        auto* card = new ReservationMiniView(DisplaySize::medium, *listed);
        card->setObjectName(QStringLiteral("folio_booking_%1").arg(booking.id));
        card->setCursor(Qt::PointingHandCursor);
        // The id is copied for the handler: the loop variable refers into folioInState_, which the
        // next refresh replaces.
        const qint64 id = booking.id;
        connect(card, &ReservationMiniView::tapped, this, [this, id] { selectBooking(id); });
        cardWidgets_.append(card);
    }
    // 0 is a key relayout() cannot compute, the smallest being 12. Without this reset an unchanged
    // width would make it return early and leave the new widgets outside their grids.
    columns_ = 0;
    relayout();
    rates_->setFolio(folioInState_);
}

// Creates the pairs and their grid but does not place them; relayout() does, as the column count
// depends on the width. The pairs of the previous header belong to that header and go with it, so
// here the list is merely cleared.
QWidget* FolioDetailScreen::buildHeaderPairs() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    const FolioDetailRead& folio = folioInState_;
    const auto [adults, children] = folio.totalAdultsAndChildren();
    // A dash stands for no OTA. Otherwise the stored key is shown, unless the user's configuration
    // has a label for it; the key therefore remains visible when there is no configuration or no
    // matching entry.
    QString ota = QStringLiteral("-");
    if (!folio.ota.isEmpty()) {
        ota = folio.ota;
        if (session.userConfig()) {
            for (const PyTupleStrStr& pair : session.userConfig()->otas) {
                if (pair.key == folio.ota) {
                    ota = pair.label;
                    break;
                }
            }
        }
    }
    const QString ratePlan = folioRatePlan(session.ratePlans(), folio.ratePlan).name;
    const QList<std::pair<QString, QString>> values{
        {l10n.folioHeaderGuests(), l10n.folioAdultsChildren(adults, children)},
        {l10n.folioTotalBookings(), l10n.folioBookingsCount(static_cast<int>(folio.reservations.size()))},
        {QStringLiteral("OTA"), ota},
        {l10n.folioHeaderInvoice(),
         folio.mergedInvoice ? l10n.folioInvoiceCombined() : l10n.folioInvoiceSeparate()},
        {l10n.folioHeaderRoomDiscount(), QString::number(folio.discount, 'f', 2) + QLatin1Char('%')},
        {l10n.folioFoodDiscount(), QString::number(folio.discountFood, 'f', 2) + QLatin1Char('%')},
        {l10n.folioHeaderTaxes(),
         folio.priceIncludingTax ? l10n.folioTaxesIncluded() : l10n.folioTaxesAdded()},
        {l10n.folioRatePlan(), ratePlan},
    };
    auto* block = new QWidget;
    pairGrid_ = new QGridLayout(block);
    pairGrid_->setContentsMargins(0, 0, 0, 0);
    pairGrid_->setHorizontalSpacing(24);
    pairGrid_->setVerticalSpacing(12);
    pairs_.clear();
    int index = 0;
    for (const auto& [caption, value] : values) {
        auto* pair = new KeyValueCol(caption.toUpper(), value);
        pair->setObjectName(QStringLiteral("folio_header_%1").arg(index++));
        pairs_.append(pair);
    }
    return block;
}

QWidget* FolioDetailScreen::buildButtons() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* row = new QWidget;
    // The buttons keep to the end of the row and wrap onto a second line on a narrow page.
    auto* layout = new FlowLayout(row, 8, 8);
    layout->setAlignedToEnd(true);
    layout->setItemsOnLineMiddle(true);

    more_ = new QToolButton;
    more_->setObjectName(QStringLiteral("folio_more"));
    more_->setIcon(appIcon(AppIcon::moreVert, themeColor(ColorRole::onSurface), 20));
    more_->setToolTip(l10n.commonMore());
    more_->setPopupMode(QToolButton::InstantPopup);
    menu_ = new QMenu(more_);
    menu_->setObjectName(QStringLiteral("folio_action_menu"));
    more_->setMenu(menu_);
    // Needs the menu_ created just above. Menu and button are made anew with each header, so the
    // entries follow the folio without being updated separately.
    updateMenu();
    layout->addWidget(more_);

    auto* notify =
        new QPushButton(appIcon(AppIcon::chat, themeColor(ColorRole::primary), 18), l10n.folioNotifyGuest());
    notify->setObjectName(QStringLiteral("folio_notify"));
    styleOutlinedButton(notify);
    connect(notify, &QPushButton::clicked, this, [this] {
        // The handler is looked up at the time of the click and may be empty, in which case the
        // button does nothing.
        if (parts().notifyGuest) {
            parts().notifyGuest(this, folioInState_);
        }
    });
    layout->addWidget(notify);

    auto* bookings =
        new QPushButton(appIcon(AppIcon::add, themeColor(ColorRole::onPrimary), 18), l10n.folioBookings());
    bookings->setObjectName(QStringLiteral("folio_add_bookings"));
    styleFilledButton(bookings);
    connect(bookings, &QPushButton::clicked, this, [this] { auto running = openBookingsForm(); });
    layout->addWidget(bookings);

    auto* modify = new QPushButton(l10n.folioModify());
    modify->setObjectName(QStringLiteral("folio_modify"));
    styleTonalButton(modify);
    connect(modify, &QPushButton::clicked, this, [this] { auto running = openUpdateForm(); });
    layout->addWidget(modify);
    return row;
}

// Without a user configuration the role counts as 0. The assign and bulk entries stay visible and
// are merely disabled when not allowed, whereas the audit log entry is left out altogether.
void FolioDetailScreen::updateMenu() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    const int role = session.userConfig() ? session.userConfig()->effectiveRole() : 0;
    const FolioMenuState state = folioMenuState(folioInState_, role);
    menu_->clear();
    QAction* assign =
        menu_->addAction(l10n.folioAssignAllRooms(), this, [this] { auto r = autoAssignRooms(); });
    assign->setObjectName(QStringLiteral("folio_assign_all"));
    assign->setEnabled(state.assignAll);
    const QList<std::tuple<QString, QString, BulkUpdateActionType, bool>> bulk{
        {l10n.folioCancelAllBookings(), QStringLiteral("folio_cancel_all"), BulkUpdateActionType::cancelAll,
         state.cancelAll},
        {l10n.folioCheckInAll(), QStringLiteral("folio_check_in_all"), BulkUpdateActionType::checkInAll,
         state.checkInAll},
        {l10n.folioCheckOutAll(), QStringLiteral("folio_check_out_all"), BulkUpdateActionType::checkOutAll,
         state.checkOutAll},
    };
    for (const auto& [text, name, action, enabled] : bulk) {
        // A plain copy for the lambda: before C++20 a structured binding cannot be captured, and
        // the bound element is gone once the loop ends.
        const BulkUpdateActionType kind = action;
        QAction* item =
            menu_->addAction(text, this, [this, kind] { auto r = _actionButtonDropdownClick(kind); });
        item->setObjectName(name);
        item->setEnabled(enabled);
    }
    if (state.auditLog) {
        QAction* audit = menu_->addAction(l10n.folioAuditLog(), this, [this] { openAuditLog(); });
        audit->setObjectName(QStringLiteral("folio_audit_log"));
    }
}

// The old part may hold the button whose click is being handled: it goes once that has returned.
void FolioDetailScreen::retire(QWidget* part) {
    // Null on the first build. Later the part leaves the grid immediately, so its replacement can
    // take the cell while the old one waits for deletion.
    if (part) {
        top_->removeWidget(part);
        part->hide();
        part->deleteLater();
    }
}

// Replaces pairGrid_, pairs_, more_ and menu_ along with the header. The new header is in no
// layout yet: the caller has to set columns_ to 0 and call relayout() afterwards.
void FolioDetailScreen::rebuildHeader() {
    retire(header_);
    header_ = new QWidget;
    header_->setObjectName(QStringLiteral("folio_header"));
    auto* column = new QVBoxLayout(header_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(buildHeaderPairs());
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    // The row keeps this callback and might call it after the screen has closed; the task then
    // ends without doing anything.
    QPointer<FolioDetailScreen> self(this);
    column->addWidget(parts().tagsRow(QStringLiteral("folio"), folioInState_.id, session.tags(),
                                      folioInState_.tags, [self]() -> QCoro::Task<> {
                                          if (self) {
                                              auto running = self->_refreshFolioFromBackend();
                                              co_await running;
                                          }
                                      }));
    if (!folioInState_.notes.isEmpty()) {
        column->addWidget(new AnnouncementBubble(folioInState_.notes));
    }
    column->addWidget(buildButtons());
    column->addStretch();
}

// Built from balance_ and balanceError_ as they stand, so it runs again on each change of either.
// Like the header, the new side is placed only by a forced relayout(). The table's callback
// repeats the balance request alone, without fetching the folio.
void FolioDetailScreen::rebuildSide() {
    retire(side_);
    side_ = new QWidget;
    side_->setObjectName(QStringLiteral("folio_side"));
    auto* column = new QVBoxLayout(side_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(parts().guestCard(folioInState_.leadGuest, AppLocalizations::of(this).folioLeadGuest(),
                                        [this] { auto running = _refreshFolioFromBackend(); }));
    auto* tinted = new QFrame;
    tinted->setObjectName(QStringLiteral("folio_balance_box"));
    // The selector names the frame, so the background and rounded corners do not pass down to the
    // table inside it.
    tinted->setStyleSheet(QStringLiteral("#folio_balance_box { background: %1; border-radius: 8px; }")
                              .arg(themeColorName(ColorRole::surfaceContainerLow)));
    auto* tintedLayout = new QVBoxLayout(tinted);
    tintedLayout->addWidget(new FolioBalanceTable(
        balance_, balanceError_, [this] { auto running = _fetchFolioBalance(folioInState_); }));
    column->addWidget(tinted);
    column->addStretch();
}

void FolioDetailScreen::relayout() {
    // The screen's own width: its scroll area is resized only after this screen's resize event.
    const int width = this->width();
    const int cardColumns = width < wideFromWidth ? 1 : (width < largeFromWidth ? 3 : 4);
    const int pairColumns = width < wideFromWidth ? 2 : 3;
    // Packs both column counts into one number: 600 pixels give 12, 900 give 33 and 1300 give 43.
    // Resizing from 900 to 1000 keeps 33 and returns below without touching the grids.
    const int key = cardColumns * 10 + pairColumns;
    if (key == columns_) {
        return;
    }
    columns_ = key;
    for (int i = 0; i < pairs_.size(); ++i) {
        // A wrapped value makes its row taller: the pairs beside it keep to the row's top.
        pairGrid_->addWidget(pairs_.at(i), i / pairColumns, i % pairColumns, Qt::AlignTop);
    }
    for (int i = 0; i < cardWidgets_.size(); ++i) {
        // Adding a widget the grid already holds moves it to its new cell. With three columns,
        // card 4 goes to row 1, column 1.
        cardGrid_->addWidget(cardWidgets_.at(i), i / cardColumns, i % cardColumns);
    }
    // Runs over all four possible columns, not just those in use, so that columns left from a
    // wider layout lose their stretch and their share of the width.
    for (int c = 0; c < 4; ++c) {
        cardGrid_->setColumnStretch(c, c < cardColumns ? 1 : 0);
    }
    // Both parts are taken out first because the side changes cell between the layouts: below the
    // header when narrow, beside it when wide. There the stretches 8 and 4 share spare width two
    // to one.
    top_->removeWidget(header_);
    top_->removeWidget(side_);
    if (width < wideFromWidth) {
        top_->addWidget(header_, 0, 0);
        top_->addWidget(side_, 1, 0);
        top_->setColumnStretch(0, 1);
        top_->setColumnStretch(1, 0);
    } else {
        top_->addWidget(header_, 0, 0);
        top_->addWidget(side_, 0, 1);
        top_->setColumnStretch(0, 8);
        top_->setColumnStretch(1, 4);
    }
}

void FolioDetailScreen::rebuildTabs() {
    // Read before any tab is removed, since removing the current one moves the index.
    const int current = tabs_->currentIndex();
    const int wanted = folioTabCount(folioInState_);
    const bool locked = folioInState_.invoiceRoomFolio.has_value();
    // The money tabs survive a refresh unless the room invoice has appeared or gone, or they do
    // not exist yet. Invoice tabs are replaced each time. With five tabs and an unchanged lock,
    // indexes 4 and 3 are removed and 0 to 2 stay; with a changed lock only the rates tab at 0
    // stays.
    const bool rebuildMoney = tabs_->count() < 3 || locked != moneyLocked_;
    moneyLocked_ = locked;
    // Listeners would otherwise see the current index jump while tabs are removed and added.
    tabs_->blockSignals(true);
    while (tabs_->count() > (rebuildMoney ? 1 : 3)) {
        // Fetched before the removal because removeTab() takes the page out without deleting it;
        // afterwards the index no longer leads to it.
        QWidget* page = tabs_->widget(tabs_->count() - 1);
        tabs_->removeTab(tabs_->count() - 1);
        page->deleteLater();
    }
    for (int index = tabs_->count(); index < wanted; ++index) {
        const Tab tab = static_cast<Tab>(index);
        // The index doubles as the enum value, so the order of Tab decides which builder makes a
        // page: those before roomInvoiceTab are money tabs.
        QWidget* page = index < roomInvoiceTab ? parts().moneyTab(this, tab) : parts().invoiceTab(this, tab);
        page->setObjectName(QStringLiteral("folio_tab_%1").arg(index));
        // A tab text marks its shortcut with "&": "F&B" keeps its ampersand.
        tabs_->addTab(page, escapeMnemonic(folioTabTitle(tab)));
    }
    tabs_->blockSignals(false);
    tabs_->setCurrentIndex(std::clamp(current, 0, wanted - 1));
}

void FolioDetailScreen::resizeEvent(QResizeEvent* event) {
    // Called for every change of size; relayout() returns early unless a width limit has been
    // crossed.
    QWidget::resizeEvent(event);
    relayout();
}

void FolioDetailScreen::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        auto running = _refreshFolioFromBackend();
        return;
    }
    QWidget::keyPressEvent(event);
}

// A plain flag, not a counter: a single false ends the loading state however many calls set it.
// runWrite() also reads it to refuse a second write.
void FolioDetailScreen::setLoading(bool loading) {
    loading_ = loading;
    overlay_->setVisible(loading);
    if (loading) {
        overlay_->raise();
    }
}

void FolioDetailScreen::showSnack(const QString& text, bool error) {
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, error ? MessageType::error : MessageType::success);
    }
}

// With a folio it shows that one at once, without it the folio is fetched. Each call takes a new
// generation: if call 2 starts while call 1 waits, the answer to 1 finds 1 != 2 and is dropped. A
// failed fetch leaves the old folio on the page.
QCoro::Task<> FolioDetailScreen::_refreshFolioFromBackend(std::optional<FolioDetailRead> fdr) {
    QPointer<FolioDetailScreen> self(this);
    const quint64 generation = ++folioGeneration_;
    setLoading(true);
    if (fdr) {
        folioInState_ = std::move(*fdr);
        showFolio();
        // Not awaited: the overlay goes as soon as the folio is shown, and the balance fills in
        // when its own answer arrives.
        auto balance = _fetchFolioBalance(folioInState_);
    } else {
        try {
            auto request = FolioService::fetchFolioDetail(folioId_);
            FolioDetailRead folio = co_await request;
            // Must come before the generation test, which reads a member and would touch a
            // destroyed screen.
            if (!self) {
                co_return;
            }
            if (generation == folioGeneration_) {
                folioInState_ = std::move(folio);
                showFolio();
                auto balance = _fetchFolioBalance(folioInState_);
            }
        } catch (...) {
            qDebug() << "Error fetching folio:" << backendFormError(std::current_exception());
            if (!self) {
                co_return;
            }
            // The shown folio stays; staff learn that what they see may be out of date.
            if (generation == folioGeneration_) {
                showSnack(backendFormError(std::current_exception()), true);
            }
        }
    }
    // An overtaken call stops here and leaves the overlay on, because the newer call is still
    // loading and will hide it.
    if (generation != folioGeneration_) {
        co_return;
    }
    lastRefreshTime_ = QDateTime::currentDateTime();
    rebuildTabs();
    setLoading(false);
}

// Takes the folio by value, so the request keeps its own copy while folioInState_ may be replaced.
// The separate counter lets the balance be retried without making a running folio load stale.
QCoro::Task<> FolioDetailScreen::_fetchFolioBalance(FolioDetailRead folio) {
    QPointer<FolioDetailScreen> self(this);
    const quint64 generation = ++balanceGeneration_;
    // The old amounts are cleared before the request, so they do not stand beside a changed folio
    // while the new ones are on their way.
    balance_.reset();
    balanceError_.reset();
    rebuildSide();
    columns_ = 0;
    relayout();
    std::optional<FolioBalance> balance;
    std::optional<QString> error;
    try {
        auto request = FolioService::fetchFolioBalance(folio);
        balance = co_await request;
    } catch (...) {
        qDebug() << "Failed to fetch folio balance" << backendFormError(std::current_exception());
        error = backendFormError(std::current_exception());
    }
    // Value and error wait in locals until this test, because the members may belong to a closed
    // screen or to a newer request by now.
    if (!self || generation != balanceGeneration_) {
        co_return;
    }
    balance_ = balance;
    balanceError_ = error;
    rebuildSide();
    columns_ = 0;
    relayout();
}

// Shared course of the writes started from the menu: refuse while loading, send, report, then show
// the result. A write refused this way is dropped without a message, not queued. The request is
// started here, so callers pass a function and not a running task.
QCoro::Task<> FolioDetailScreen::runWrite(std::function<QCoro::Task<FolioDetailRead>()> request,
                                          QString successText) {
    if (loading_) {
        co_return;
    }
    QPointer<FolioDetailScreen> self(this);
    setLoading(true);
    std::optional<FolioDetailRead> returned;
    bool unreadable = false;
    // C++ does not allow co_await inside a catch block, so the failure is kept and dealt with
    // after it.
    std::exception_ptr failure;
    try {
        auto running = request();
        returned = co_await running;
    } catch (const JsonReadError&) {
        // The backend took the change; only its answer could not be read. Fetch the folio instead of
        // inviting a second attempt.
        unreadable = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    if (failure) {
        showSnack(backendWriteError(failure), true);
        if (isUnknownWriteOutcome(failure)) {
            // It may have been done: the folio is loaded anew, under the overlay, before anything is sent
            // again.
            auto reload = _refreshFolioFromBackend();
            co_await reload;
        } else {
            setLoading(false);
        }
        co_return;
    }
    setLoading(false);
    showSnack(successText, false);
    // A readable answer is shown directly and saves a fetch; an unreadable one is replaced by an
    // empty value, which makes the refresh load the folio. The refresh turns the overlay on again
    // itself.
    auto reload = _refreshFolioFromBackend(unreadable ? std::nullopt : returned);
    co_await reload;
}

QCoro::Task<> FolioDetailScreen::_actionButtonDropdownClick(BulkUpdateActionType action) {
    // Copied so that the request function does not depend on the screen.
    const qint64 id = folioId_;
    auto running = runWrite([id, action] { return FolioService::folioBulkAction(id, action); },
                            AppLocalizations::of(this).folioBookingsUpdated());
    co_await running;
}

QCoro::Task<> FolioDetailScreen::autoAssignRooms() {
    const qint64 id = folioId_;
    QList<qint64> ids;
    // Sends the ids of all bookings in the folio as shown; nothing is filtered out on this side.
    for (const RoomReservationInsideFolioDetail& booking : folioInState_.reservations) {
        ids.append(booking.id);
    }
    auto running = runWrite([id, ids] { return FolioService::autoAssignRooms(id, ids); },
                            AppLocalizations::of(this).folioRoomsAssigned());
    co_await running;
}

// Does not go through runWrite(): a failed request throws to the caller, who has to report it, and
// the reload is then skipped. The overlay appears only with that reload.
QCoro::Task<> FolioDetailScreen::closeSecurityDeposit(qint64 depositId, Money returned, Money forfeited) {
    QPointer<FolioDetailScreen> self(this);
    auto close = FolioService::closeSecurityDeposit(folioId_, depositId, returned, forfeited);
    co_await close;
    if (!self) {
        co_return;
    }
    auto reload = _refreshFolioFromBackend();
    co_await reload;
}

QCoro::Task<> FolioDetailScreen::openBookingsForm() {
    QPointer<FolioDetailScreen> self(this);
    FolioBookingsPatch patch;
    patch.folioId = folioInState_.id;
    patch.leadGuest = folioInState_.leadGuest;
    // The dates are proposed from the last booking in the list, which need not be the latest by
    // date. A folio without bookings leaves both at the patch's own defaults.
    if (!folioInState_.reservations.isEmpty()) {
        patch.start = folioInState_.reservations.last().start;
        patch.end = folioInState_.reservations.last().end;
    }
    patch.ratePlanId = folioInState_.ratePlan.value_or(defaultRatePlan().id);
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    if (session.userConfig()) {
        patch.checkinTime = folioConfigTime(session.userConfig()->roomCheckinTime);
        patch.checkoutTime = folioConfigTime(session.userConfig()->roomCheckoutTime);
    }
    auto opened = parts().addBookings(this, patch);
    const std::optional<FolioDetailRead> folio = co_await opened;
    // No folio means nothing to show, so the page stays as it is.
    if (self && folio) {
        auto reload = _refreshFolioFromBackend(folio);
        co_await reload;
    }
}

QCoro::Task<> FolioDetailScreen::openUpdateForm() {
    QPointer<FolioDetailScreen> self(this);
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    // The factory holds its own copy, so the form starts from the folio as it was when opened,
    // whatever a refresh does to this page meanwhile.
    const FolioDetailRead folio = folioInState_;
    auto pushed = navigator->push([folio] { return new FolioUpdateForm(folio); },
                                  QStringLiteral("/room/folio/%1/edit").arg(folio.id));
    const QVariant result = co_await pushed;
    if (!self) {
        co_return;
    }
    // The type is tested first because toBool() also converts other types, and a result that is
    // not a bool could then pass for this one.
    if (result.typeId() == QMetaType::Bool && result.toBool() == FolioUpdateForm::savedWithoutAnswer) {
        // The form has warned that the answer could not be read; the folio is loaded anew instead.
        auto reload = _refreshFolioFromBackend();
        co_await reload;
        co_return;
    }
    // The form closed without a folio, so there is neither a success message nor a reload.
    if (!result.canConvert<FolioDetailRead>()) {
        co_return;
    }
    showSnack(AppLocalizations::of(this).folioUpdated(), false);
    auto reload = _refreshFolioFromBackend(result.value<FolioDetailRead>());
    co_await reload;
}

void FolioDetailScreen::openAuditLog() {
    // The query uses the internal id, not the displayId of the title: id 42 gives
    // "/audit-log?model=Folio&object=42".
    if (AppRouter* router = AppRouter::instance()) {
        auto pushed = router->push(QStringLiteral("/audit-log?model=Folio&object=%1").arg(folioInState_.id));
    }
}

void FolioDetailScreen::selectBooking(qint64 bookingId) {
    // Pops only while this page is on top; otherwise a late tap would close whichever page lies
    // above it. The id travels as a qint64 in the QVariant that open() returns.
    if (Navigator* navigator = Navigator::of(this); navigator && navigator->top() == this) {
        navigator->pop(QVariant::fromValue(bookingId));
    }
}
