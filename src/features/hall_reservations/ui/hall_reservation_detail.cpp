/*
 * Shows one hall booking in five tabs and carries out the changes made from it. The page's
 * optional booking_ is the shared state: fetchHallReservation() empties it, fills it from the
 * server or from an answer already at hand, and render() brings the views in line with it. The
 * child views and the cancel dialog do not alter the booking themselves; they call the HallReload
 * they were given, which leads back to fetchHallReservation(). Since much of this runs as detached
 * coroutines, the page and the dialog check through a QPointer that they still exist after a wait.
 */
#include "features/hall_reservations/ui/hall_reservation_detail.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "core/detached_task.h"
#include "core/http_client.h"
#include "features/hall_reservations/hall_rules.h"
#include "features/hall_reservations/hall_service.h"
#include "features/hall_reservations/ui/cash_payment_form.h"
#include "features/hall_reservations/ui/hall_inherited_widget.h"
#include "features/hall_reservations/ui/hall_money_tabs.h"
#include "features/hall_reservations/ui/hall_reservation_form.h"
#include "router/ui/navigator.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/docs_page.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/arrowed_text.h"
#include "shared/ui/basic_container.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/generic_crud_grid_pagination.h"
#include "shared/ui/key_value_col.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>

namespace {

HallGuestCardFactory& guestCardFactory() {
    // Empty until setHallGuestCardFactory() is called; the details tab then shows a blank widget
    // in place of the guest card.
    static HallGuestCardFactory factory;
    return factory;
}

QLocale hallEnglish() {
    // Month names stay English whatever language the application is set to.
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

QString hallShortDate(const QDateTime& moment) {
    // Converted to local time before the date is taken, because the day can differ: 23:30 UTC on
    // May 4 is May 5 at UTC+2, and "May 5" is shown.
    return hallEnglish().toString(moment.toLocalTime().date(), QStringLiteral("MMM d"));
}

QString hallDateTime(const QDateTime& moment) {
    return hallEnglish().toString(moment.toLocalTime(), QStringLiteral("MMM d, yyyy HH:mm"));
}

QCoro::Task<CrudPage<CashPayment>> refreshHallPayments(HallReload reload) {
    // The rows reach the grid during this wait, by way of the page's render() and
    // OfflinePayments::setBooking().
    co_await reload(std::nullopt);
    co_return CrudPage<CashPayment>{};
}

QCoro::Task<> deleteHallPayment(qint64 paymentId, qint64 reservationId, HallReload reload) {
    // The deletion has to finish first, or the reload could still read the removed payment. If it
    // throws, the reload is skipped and the caller gets the exception.
    co_await HallService::deleteCashPayment(paymentId, reservationId);
    co_await reload(std::nullopt);
}

QList<Hall> detailSessionHalls(const QWidget* widget) {
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(widget);
    // Without a session above the widget the list is empty, and hallNames() has to do without the
    // session's halls.
    return session ? session->halls() : QList<Hall>();
}

}  // namespace

void setHallGuestCardFactory(HallGuestCardFactory factory) {
    // Read each time a details tab is built, so cards already on screen keep the factory they came
    // from.
    guestCardFactory() = std::move(factory);
}

HallReservationBasicInfo::HallReservationBasicInfo(const HallReservation& booking, HallReload reload,
                                                   QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("hall_basic_info"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* info = new QWidget;
    auto* column = new QVBoxLayout(info);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QLabel* names = plainLabel(hall_rules::hallNames(booking.halls, detailSessionHalls(parent), l10n));
    names->setObjectName(QStringLiteral("hall_detail_halls"));
    names->setFont(themeFont(TextRole::titleMedium));
    names->setWordWrap(true);
    column->addWidget(names);
    column->addWidget(new ArrowedText(hallShortDate(booking.start), hallShortDate(booking.end)));
    column->addSpacing(8);
    figures_ = new QGridLayout;
    figures_->setContentsMargins(0, 0, 0, 0);
    figures_->setHorizontalSpacing(16);
    figures_->setVerticalSpacing(8);
    const std::pair<QString, Money> figures[] = {{l10n.hallOfflineDeal(), booking.cashTotal},
                                                 {l10n.hallOfflinePaid(), booking.cashPaymentSum},
                                                 {l10n.hallOfflineDue(), booking.cashPaymentDue}};
    // Matched to the figures by position, so both arrays and the loop's count of three must change
    // together.
    const char* keys[] = {"hall_detail_deal", "hall_detail_paid", "hall_detail_due"};
    for (int i = 0; i < 3; ++i) {
        auto* cell = new KeyValueCol(figures[i].first, propertyAmountText(figures[i].second));
        cell->setObjectName(QString::fromLatin1(keys[i]));
        // The cells are only collected here; arrange() gives them their places in the grid.
        figureCells_.append(cell);
    }
    column->addLayout(figures_);
    column->addSpacing(8);
    if (booking.notes.trimmed().isEmpty()) {
        QLabel* none = plainLabel(l10n.hallNoNotes());
        none->setObjectName(QStringLiteral("hall_detail_no_notes"));
        column->addWidget(none);
    } else {
        column->addWidget(new AnnouncementBubble(booking.notes));
    }

    // Holds its own copy of the reload, since the card may call it long after this constructor has
    // returned. No booking is passed, so the page reads it from the server again.
    const std::function<void()> guestChanged = [reload] {
        detach(reload(std::nullopt), "Reloading the hall booking");
    };
    QWidget* guest = guestCardFactory()
                         ? guestCardFactory()(booking.guest, QStringLiteral("Guest"), guestChanged)
                         : new QWidget;

    auto* content = new QWidget;
    columns_ = new QBoxLayout(QBoxLayout::LeftToRight, content);
    columns_->setContentsMargins(16, 16, 16, 16);
    columns_->setSpacing(16);
    columns_->addWidget(new BasicContainer(info), 8, Qt::AlignTop);
    columns_->addWidget(guest, 4, Qt::AlignTop);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // Must come last: it works on columns_, figures_ and the cells created above.
    arrange();
}

void HallReservationBasicInfo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void HallReservationBasicInfo::arrange() {
    // From 700 pixels on, the details and the guest card stand side by side at 8 to 4; below that
    // they are stacked without stretch. At 699 pixels the figures also go from three to two in a
    // row.
    const bool wide = width() >= 700;
    // Resize events come in quick succession, so the layouts are touched only when the width
    // crosses the limit. arrangedWide_ keeps the last choice as 1 for wide and 0 for narrow.
    if (int(wide) == arrangedWide_) {
        return;
    }
    arrangedWide_ = int(wide);
    columns_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    columns_->setStretch(0, wide ? 8 : 0);
    columns_->setStretch(1, wide ? 4 : 0);
    const int perRow = wide ? 3 : 2;
    // Takes the cells out of their old grid positions without deleting them, so that they can be
    // added again at new ones.
    for (QWidget* cell : std::as_const(figureCells_)) {
        figures_->removeWidget(cell);
    }
    for (int i = 0; i < figureCells_.size(); ++i) {
        // The third figure, index 2, lands in row 0, column 2 when wide and in row 1, column 0
        // when narrow.
        figures_->addWidget(figureCells_.at(i), i / perRow, i % perRow);
    }
}

OfflinePayments::OfflinePayments(const HallReservation& booking, HallReload reload, QWidget* parent)
    : QWidget(parent), reservationId_(booking.id), reload_(std::move(reload)) {
    setObjectName(QStringLiteral("hall_offline_payments"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    CrudGridView::Chrome chrome;
    chrome.emptyText = l10n.hallNoCashPayments();
    chrome.docsPage = DocsPage::eventSpaces;
    chrome.addKey = QStringLiteral("fab_new_cash_payment");
    chrome.showDivider = true;

    GenericCrudGridPagination<CashPayment>::Inputs inputs;
    inputs.items = booking.cashPayments;
    // A copy for the callbacks that wait on the server, so they don't need this widget to be alive
    // when they resume.
    const HallReload reloadPage = reload_;
    inputs.fetch = [reloadPage](QVariantMap) { return refreshHallPayments(reloadPage); };
    inputs.titleAndBody = [this](const CashPayment& payment) { return _titleAndBody(payment); };
    // The confirmation names the payment by its amount and date, as its card shows them.
    inputs.itemText = [](const CashPayment& payment) -> QString {
        return propertyAmountText(payment.amount) + QStringLiteral(" · ") + hallDateTime(payment.date);
    };
    inputs.itemForm = [this](std::optional<CashPayment> payment) { return openForm(std::move(payment)); };
    const qint64 reservationId = reservationId_;
    inputs.remove = [reservationId, reloadPage](CashPayment payment) {
        return deleteHallPayment(payment.id, reservationId, reloadPage);
    };
    inputs.deleteNotice = l10n.hallDeleteCashPaymentNotice();
    grid_ = new GenericCrudGridPagination<CashPayment>(std::move(inputs), std::move(chrome));
    grid_->setObjectName(QStringLiteral("hall_cash_payments_grid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
}

void OfflinePayments::setBooking(const HallReservation& booking) {
    // Replaces the rows inside the existing grid, which keeps the grid alive while one of its own
    // operations is waiting for the page's reload.
    grid_->setItems(booking.cashPayments);
}

std::pair<QWidget*, QWidget*> OfflinePayments::_titleAndBody(const CashPayment& payment) const {
    // Both widgets are created without a parent; the caller has to place them in a layout or own
    // them otherwise.
    auto* title = new QWidget;
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, 0, 0);
    QLabel* amount = plainLabel(propertyAmountText(payment.amount));
    amount->setObjectName(QStringLiteral("cash_payment_amount"));
    amount->setFont(themeFont(TextRole::titleMedium));
    row->addWidget(amount, 1);
    QLabel* date = plainLabel(hallDateTime(payment.date));
    date->setObjectName(QStringLiteral("cash_payment_date"));
    row->addWidget(date, 0, Qt::AlignRight);
    QLabel* description = plainLabel(payment.description);
    description->setWordWrap(true);
    return {title, description};
}

QCoro::Task<QVariant> OfflinePayments::openForm(std::optional<CashPayment> payment) {
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return QVariant();
    }
    // The form's factory and its callback capture these copies instead of this widget.
    const qint64 reservationId = reservationId_;
    const HallReload reload = reload_;
    auto closed = navigator->push([reservationId, payment, reload] {
        // The server answers a saved payment with the whole booking. Passing that answer to the
        // reload updates the page without a second request.
        return new CashPaymentForm(reservationId, payment, [reload](HallReservation answer) {
            detach(reload(std::move(answer)), "Showing the saved hall booking");
        });
    });
    // Waits until the form is closed, whether or not anything was saved.
    co_await closed;
    // The page already shows the answered booking; the grid needs no reload of its own.
    co_return QVariant();
}

CancelHallBookingDialog::CancelHallBookingDialog(HallReservation booking, HallReload onCancelled,
                                                 QWidget* parent)
    : QDialog(parent), booking_(std::move(booking)), onCancelled_(std::move(onCancelled)) {
    setObjectName(QStringLiteral("cancel_hall_booking_dialog"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    setWindowTitle(l10n.hallCancelBookingTitle());
    useDialogSurface(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    QLabel* title = plainLabel(l10n.hallCancelBookingTitle());
    title->setFont(themeFont(TextRole::titleLarge));
    column->addWidget(title);
    QLabel* body = plainLabel(l10n.hallCancelBookingBody());
    body->setWordWrap(true);
    column->addWidget(body);
    error_ = plainLabel();
    error_->setObjectName(QStringLiteral("cancel_hall_booking_error"));
    error_->setWordWrap(true);
    error_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(themeColor(ColorRole::error))));
    // Stays hidden until a cancellation fails, and is hidden again at the start of the next try.
    error_->hide();
    column->addWidget(error_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* back = new QPushButton(l10n.commonBack());
    back->setObjectName(QStringLiteral("cancel_hall_booking_back"));
    styleTextButton(back);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    confirm_ = new QPushButton(l10n.commonConfirm());
    confirm_->setObjectName(QStringLiteral("cancel_hall_booking_confirm"));
    confirm_->setDefault(true);
    connect(confirm_, &QPushButton::clicked, this,
            [this] { detach(_cancelHallBooking(), "Cancelling a hall booking"); });
    buttons->addWidget(back);
    buttons->addWidget(confirm_);
    column->addLayout(buttons);
}

QCoro::Task<> CancelHallBookingDialog::_cancelHallBooking() {
    // Confirm may be triggered again while a request is running; the second call ends here, so one
    // cancellation is under way at a time.
    if (busy_) {
        co_return;
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    busy_ = true;
    error_->hide();
    confirm_->setEnabled(false);
    confirm_->setText(l10n.hallCancelBookingInProgress());
    // The user can close the dialog while the request is running, and it may be deleted by then.
    // After each wait self is checked before a member is used.
    QPointer<CancelHallBookingDialog> self(this);
    // C++ does not allow co_await inside a catch block. The exception is stored here so that the
    // handling below, which may wait for a reload, can run after the block.
    std::exception_ptr failure;
    try {
        HallReservation answer = co_await HallService::cancelHallReservation(booking_.id);
        if (!self) {
            co_return;
        }
        busy_ = false;
        // Copied before accept(), because closing may delete the dialog and its members with it.
        const HallReload onCancelled = onCancelled_;
        accept();
        // Detached, since the dialog is finished and has no reason to wait for the page.
        detach(onCancelled(std::move(answer)), "Showing the cancelled hall booking");
        co_return;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!self) {
        co_return;
    }
    error_->setText(backendWriteError(failure));
    error_->show();
    if (isUnknownWriteOutcome(failure)) {
        // The booking may be cancelled although the answer was lost: Confirm waits for it loaded anew.
        const HallReload reload = onCancelled_;
        // Passing no booking makes the page ask the server for the current state. Until that is
        // done busy_ stays set and the button disabled, so the cancellation can't be sent again
        // too early.
        co_await reload(std::nullopt);
        if (!self) {
            co_return;
        }
    }
    // Reached only after a failure: the dialog stays open with the error shown and can be tried
    // again.
    busy_ = false;
    confirm_->setEnabled(true);
    confirm_->setText(l10n.commonConfirm());
}

HallReservationDetail::HallReservationDetail(qint64 hallReservationId,
                                             std::optional<HallReservation> hallReservation, QWidget* parent)
    : QWidget(parent), hallReservationId_(hallReservationId) {
    setObjectName(QStringLiteral("hall_reservation_detail"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    update_ =
        new QPushButton(appIcon(AppIcon::edit, themeColor(ColorRole::onSurface), 18), l10n.commonUpdate());
    update_->setObjectName(QStringLiteral("hall_booking_update"));
    styleTextButton(update_);
    connect(update_, &QPushButton::clicked, this,
            [this] { detach(openUpdateForm(), "Updating a hall booking"); });
    cancel_ = new QToolButton;
    cancel_->setObjectName(QStringLiteral("hall_booking_cancel"));
    cancel_->setIcon(appIcon(AppIcon::deleteIcon, themeColor(ColorRole::error), 20));
    cancel_->setToolTip(l10n.hallCancelBookingTitle());
    styleIconButton(cancel_);
    connect(cancel_, &QToolButton::clicked, this, &HallReservationDetail::openCancelDialog);

    tabBar_ = new QTabBar;
    tabBar_->setObjectName(QStringLiteral("hall_booking_tabs"));
    tabBar_->setExpanding(false);
    tabBar_->setDrawBase(true);
    for (const QString& label :
         {l10n.hallTabDetails(), l10n.hallTabOfflinePayments(), l10n.hallTabInvoiceItems(),
          l10n.hallTabPrepayments(), l10n.hallTabInvoice()}) {
        tabBar_->addTab(label);
    }
    body_ = new QStackedWidget;
    progress_ = new FullScreenProgress;
    // The retry passes no booking, so it goes to the server and shows the progress page meanwhile.
    failure_ = loadFailedNotice([this](bool) { detach(fetchHallReservation(), "Loading a hall booking"); },
                                DocsPage::eventSpaces);
    failure_->setObjectName(QStringLiteral("hall_booking_failed"));
    tabs_ = new QStackedWidget;
    // Empty placeholders give each tab a page from the start, so an index means the same in
    // tabBar_ and tabs_. The replacements made later keep that order.
    for (int i = 0; i < 5; ++i) {
        tabs_->addWidget(new QWidget);
    }
    body_->addWidget(progress_);
    body_->addWidget(failure_);
    body_->addWidget(tabs_);
    // Connected after the tabs were added, because adding the first one already makes it current.
    // The tab's view is built before it is brought to the front.
    connect(tabBar_, &QTabBar::currentChanged, this, [this](int index) {
        buildMoneyTab(index);
        tabs_->setCurrentIndex(index);
    });

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(tabBar_);
    column->addWidget(body_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({.title = l10n.hallBookingTitle(),
                                       .actions = {update_, cancel_},
                                       .hideDrawer = true,
                                       .body = content}));

    // A caller that already has the booking passes it in and the page appears filled at once;
    // otherwise only the id is known and the booking is loaded.
    if (hallReservation) {
        booking_ = std::move(hallReservation);
        render();
    } else {
        detach(fetchHallReservation(), "Loading a hall booking");
    }
    setWriteReload(this, [this] { return fetchHallReservation(); });
    // Built again (a change of language), the page shows the booking as it last stood, not the one it was
    // opened with; a form closed since then may have changed it.
    Navigator::setRebuildHooks(
        this, {.currentState = [this]() -> Navigator::PageFactory {
                   // Copies booking_ at the moment the state is asked for. During a load it is
                   // empty, and the page built from it then starts a load of its own.
                   return [id = hallReservationId_, booking = booking_] {
                       return new HallReservationDetail(id, booking);
                   };
               },
               .pushedPageClosed =
                   [this](const QVariant&) { detach(fetchHallReservation(), "Loading a hall booking"); }});
}

QWidget* HallReservationDetail::tabView(int index) const {
    return tabs_->widget(index);
}

HallReload HallReservationDetail::reloadOperation() {
    // The operation is handed to views and dialogs that may outlive the page. Through the QPointer
    // it turns into a no-op once the page is gone.
    QPointer<HallReservationDetail> self(this);
    return [self](std::optional<HallReservation> already) { return reloadVia(self, std::move(already)); };
}

QCoro::Task<> HallReservationDetail::reloadVia(QPointer<HallReservationDetail> self,
                                               std::optional<HallReservation> already) {
    // A separate coroutine with self as a parameter, because parameters are kept in the
    // coroutine's frame. The captures of a lambda would last only as long as the lambda itself.
    if (self) {
        co_await self->fetchHallReservation(std::move(already));
    }
}

QCoro::Task<> HallReservationDetail::fetchHallReservation(
    std::optional<HallReservation> alreadyFetchedReservation) {
    // Emptying the booking makes render() disable Update and Cancel and show the progress page
    // until an answer is there.
    booking_.reset();
    loadFailed_ = false;
    // Numbers the loads so that only the latest one counts. If load 3 is still waiting when a
    // saved form delivers its booking as number 4, the late answer to 3 no longer matches and is
    // dropped.
    const int request = ++loadRequest_;
    if (alreadyFetchedReservation) {
        booking_ = std::move(alreadyFetchedReservation);
        render();
        co_return;
    }
    render();
    QPointer<HallReservationDetail> self(this);
    try {
        HallReservation answer = co_await HallService::fetchHallReservation(hallReservationId_);
        if (!self || request != loadRequest_) {
            co_return;
        }
        booking_ = std::move(answer);
    } catch (...) {
        // A failure of an outdated load is ignored too, or it would cover the newer booking with
        // the failure notice.
        if (!self || request != loadRequest_) {
            co_return;
        }
        loadFailed_ = true;
    }
    render();
}

void HallReservationDetail::render() {
    update_->setEnabled(booking_.has_value());
    cancel_->setEnabled(booking_.has_value());
    if (!booking_) {
        // The tabs stay as they are behind the progress page or the notice, so the selected tab is
        // still selected after a reload.
        body_->setCurrentWidget(loadFailed_ ? failure_ : progress_);
        return;
    }
    const HallReservation& booking = *booking_;
    const HallReload reload = reloadOperation();
    // Remembered before any replacement, since inserting and removing pages can shift the stack's
    // current index; it is set again at the end.
    const int selected = tabBar_->currentIndex();
    // The new view goes in ahead of the old one, which moves to index + 1 and is then taken out,
    // so the other tabs keep their numbers. Removal leaves the old view a child of the stack,
    // hence the hide(). It is deleted later because a call from inside it may still be running.
    auto replaceTab = [this](int index, QWidget* view) {
        QWidget* old = tabs_->widget(index);
        tabs_->insertWidget(index, view);
        tabs_->removeWidget(old);
        old->hide();
        old->deleteLater();
    };
    // The details hold no state of their own worth keeping, so they are built anew for each
    // booking shown.
    replaceTab(0, new HallReservationBasicInfo(booking, reload, this));
    // The payments grid stays and takes the new list: it may be the one that asked for this reload.
    if (!payments_) {
        payments_ = new OfflinePayments(booking, reload);
        replaceTab(1, payments_);
    } else {
        payments_->setBooking(booking);
    }
    // The money tabs keep their own lists and read them when first shown; they are built anew only when the
    // invoice state changes.
    if (!tabsInvoice_ || *tabsInvoice_ != booking.invoice) {
        // Two optionals are nested here: the outer one is empty before the first booking is shown,
        // the inner one when the booking has no invoice. A booking that goes from no invoice to
        // invoice 7 therefore gets new money tabs, while a reload with the same invoice leaves
        // them alone.
        tabsInvoice_ = booking.invoice;
        for (int index = 2; index < 5; ++index) {
            replaceTab(index, new QWidget);
            // Tabs 2, 3 and 4 use flags 0, 1 and 2. A cleared flag lets buildMoneyTab() fill the
            // blank page when its tab is next shown.
            moneyTabBuilt_[index - 2] = false;
        }
    }
    // The selected tab may just have been blanked, and no currentChanged signal will come for it,
    // so it is filled here.
    buildMoneyTab(selected);
    tabs_->setCurrentIndex(selected);
    body_->setCurrentWidget(tabs_);
}

void HallReservationDetail::buildMoneyTab(int index) {
    // Tabs 0 and 1 belong to render(). Without a booking nothing is marked as built, so a tab
    // chosen during a load is filled by the render() that follows.
    if (!booking_ || index < 2 || index > 4 || moneyTabBuilt_[index - 2]) {
        return;
    }
    moneyTabBuilt_[index - 2] = true;
    const HallReload reload = reloadOperation();
    const hall_money_tabs::Reload startReload = [reload] {
        // The money tabs expect a plain function that returns at once, so the page's awaitable
        // reload is started detached.
        detach(reload(std::nullopt), "Reloading the hall booking");
    };
    QWidget* view = nullptr;
    if (index == 2) {
        // The add-ons are looked up when the tab is built. Outside a hall shell, or before the
        // shell has loaded them, the tab gets an empty product list.
        const HallInheritedWidget* shell = HallInheritedWidget::maybeOf(this);
        view =
            hall_money_tabs::makeAddonsTab(*booking_, shell ? shell->addons : QList<Product>(), startReload);
    } else if (index == 3) {
        view = hall_money_tabs::makePrepaymentsTab(*booking_, startReload);
    } else {
        view = hall_money_tabs::makeInvoiceTab(*booking_, startReload);
    }
    QWidget* old = tabs_->widget(index);
    // Inserted before the placeholder is removed, so the tabs behind it keep their index.
    tabs_->insertWidget(index, view);
    tabs_->removeWidget(old);
    old->deleteLater();
    // The swap can move the stack to another page; the tab bar says which one belongs in front.
    tabs_->setCurrentIndex(tabBar_->currentIndex());
}

QCoro::Task<> HallReservationDetail::openUpdateForm() {
    if (!booking_) {
        co_return;
    }
    Navigator* navigator = Navigator::of(this);
    if (!navigator) {
        co_return;
    }
    QPointer<HallReservationDetail> self(this);
    // Form data and halls are copied now, because booking_ is emptied by any reload that runs
    // while the form is open.
    const HallReservationFormData formData = booking_->toFormData();
    const QList<Hall> halls = detailSessionHalls(this);
    auto closed = navigator->push(
        [formData, halls] { return new HallReservationForm({.formData = formData, .halls = halls}); });
    co_await closed;
    // Reads the booking again however the form was closed, provided the page still exists.
    if (self) {
        co_await fetchHallReservation();
    }
}

void HallReservationDetail::openCancelDialog() {
    if (!booking_) {
        return;
    }
    // The dialog gets its own copy of the booking and belongs to the window, not to the page. It
    // can therefore outlast a reload or the page itself, which the reload operation allows for.
    auto* dialog = new CancelHallBookingDialog(*booking_, reloadOperation(), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Returns at once and leaves the dialog open, so the dialog deletes itself on closing.
    dialog->open();
}
