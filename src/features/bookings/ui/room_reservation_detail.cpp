#include "features/bookings/ui/room_reservation_detail.h"

#include "app_localizations.h"
#include "core/currency.h"
#include "core/json_read.h"
#include "features/bookings/ui/reservation_detail_block.h"
#include "router/ui/navigator.h"
#include "session/ui/reservation_mini_view.h"
#include "session/user_config_inherited_widget.h"
#include "shared/backend_error.h"
#include "shared/models/booking_values.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/area_placeholder_page.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/scrollable_bottom_sheet.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/write_reload.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcBookingScreen, "dovrel.bookingscreen")

namespace {

// The first width that counts as wide: 1200 gives two columns, 1199 one.
constexpr int bookingScreenWideFrom = 1200;

// The opener used when none has been set. The folio is taken by value because a coroutine's
// reference parameters may dangle after a suspension; the widget is used before the first one
// only.
QCoro::Task<QVariant> pushFolioScreenPlaceholder(QWidget* from, FolioDetailRead folio,
                                                 std::optional<FolioBalance>, int tab) {
    Navigator* navigator = Navigator::of(from);
    if (!navigator) {
        co_return QVariant();
    }
    const QString location = QStringLiteral("/room/folio/%1?tab=%2").arg(folio.id).arg(tab);
    auto pushed =
        navigator->push([location] { return new AreaPlaceholderPage(location, location); }, location);
    co_await pushed;
    // An invalid value whatever the page gave back: openFolioBilling() then reloads the folio on
    // the booking already shown.
    co_return QVariant();
}

// One slot for the whole process, empty until the setter runs; openFolioBilling() falls back on
// the placeholder above.
RoomReservationDetail::FolioScreenOpener& bookingFolioOpener() {
    static RoomReservationDetail::FolioScreenOpener opener;
    return opener;
}

// Until the folio summary card exists: the folio's number, a chip per booking to switch to it, and the
// balance or why it is missing.
QWidget* plainQuickView(RoomReservationDetail::QuickViewInput input) {
    const AppLocalizations& l10n = AppLocalizations::current();
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("folio_quick_view"));
    card->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 12, 16, 12);
    QLabel* title =
        plainLabel(AppLocalizations::current().folioNumber(QString::number(input.folio.displayId)));
    title->setFont(themeFont(TextRole::titleMedium));
    column->addWidget(title);
    auto* chips = new QHBoxLayout;
    for (const RoomReservationInsideFolioDetail& booking : input.folio.reservations) {
        auto* chip = new QPushButton(QStringLiteral("#%1").arg(booking.id));
        chip->setObjectName(QStringLiteral("quick_view_booking_%1").arg(booking.id));
        chip->setCheckable(true);
        // A click toggles the chip by itself. The rebuild that follows a selection draws the chips
        // anew from the current id, so the checks match the booking shown again.
        chip->setChecked(booking.id == input.currentReservationId);
        styleOutlinedButton(chip);
        const qint64 id = booking.id;
        auto select = input.onSelectReservation;
        // Captures copies, because the input this card was built from ends with the function while
        // the chip lives on.
        QObject::connect(chip, &QPushButton::clicked, chip, [select, id] {
            if (select) {
                select(id);
            }
        });
        chips->addWidget(chip);
    }
    chips->addStretch();
    column->addLayout(chips);
    // The order matters: an error also leaves the balance empty, so testing the balance first
    // would show a progress circle for ever. A retry clears the error before it sends, which
    // brings the card to the progress branch meanwhile.
    if (!input.balanceError.isEmpty()) {
        auto* row = new QHBoxLayout;
        QLabel* error = plainLabel(input.balanceError);
        error->setObjectName(QStringLiteral("quick_view_balance_error"));
        error->setWordWrap(true);
        row->addWidget(error, 1);
        auto* retry = new QPushButton(l10n.commonRefresh());
        retry->setObjectName(QStringLiteral("quick_view_balance_refresh"));
        styleTextButton(retry);
        auto onRetry = input.onRetryBalance;
        QObject::connect(retry, &QPushButton::clicked, retry, [onRetry] {
            if (onRetry) {
                onRetry();
            }
        });
        row->addWidget(retry);
        column->addLayout(row);
    } else if (!input.balance) {
        column->addWidget(new BaseProgressIndicator(20), 0, Qt::AlignLeft);
    } else {
        QLabel* due = plainLabel(
            QStringLiteral("%1: %2").arg(l10n.folioBalanceDue(), propertyAmountText(input.balance->due)));
        due->setObjectName(QStringLiteral("quick_view_due"));
        column->addWidget(due);
    }
    return card;
}

// Like the other slots below, asked again whenever its part of the page is built, so a factory set
// late appears with the next build.
RoomReservationDetail::QuickViewFactory& quickViewFactory() {
    static RoomReservationDetail::QuickViewFactory factory;
    return factory;
}

RoomReservationDetail::TabFactory& roomServiceTabFactory() {
    static RoomReservationDetail::TabFactory factory;
    return factory;
}

RoomReservationDetail::TabFactory& extrasTabFactory() {
    static RoomReservationDetail::TabFactory factory;
    return factory;
}

// Asked less often than the other two tab slots, as the screen keeps the widget it got for as long
// as the same booking is shown.
RoomReservationDetail::TabFactory& inventoryTabFactory() {
    static RoomReservationDetail::TabFactory factory;
    return factory;
}

RoomReservationDetail::GuestCardFactory& guestCardFactory() {
    static RoomReservationDetail::GuestCardFactory factory;
    return factory;
}

// A named empty page for a tab without a factory. It keeps the number and the order of the tabs
// fixed, on which the remembered tab index depends.
QWidget* emptyTabSlot(const QString& objectName) {
    auto* slot = new QWidget;
    slot->setObjectName(objectName);
    return slot;
}

}  // namespace

// Takes effect at the next opening, since the slot is read there. An empty function brings the
// placeholder page back.
void RoomReservationDetail::setFolioScreenOpener(FolioScreenOpener opener) {
    bookingFolioOpener() = std::move(opener);
}

// An empty function brings plainQuickView() back.
void RoomReservationDetail::setQuickViewFactory(QuickViewFactory factory) {
    quickViewFactory() = std::move(factory);
}

void RoomReservationDetail::setRoomServiceTabFactory(TabFactory factory) {
    roomServiceTabFactory() = std::move(factory);
}

void RoomReservationDetail::setExtrasTabFactory(TabFactory factory) {
    extrasTabFactory() = std::move(factory);
}

// A screen that already shows its stock tab goes on with that widget; the new factory is asked
// once the tab has been dropped, for example after a switch to another booking.
void RoomReservationDetail::setInventoryTabFactory(TabFactory factory) {
    inventoryTabFactory() = std::move(factory);
}

void RoomReservationDetail::setGuestCardFactory(GuestCardFactory factory) {
    guestCardFactory() = std::move(factory);
}

// The booking id is a wish: if the loaded folio does not hold it, fetchFolioDetail() moves to the
// folio's first booking.
RoomReservationDetail::RoomReservationDetail(qint64 folioId, qint64 roomReservationId, QWidget* parent)
    : QWidget(parent), folioId_(folioId), currentId_(roomReservationId) {
    setObjectName(QStringLiteral("room_reservation_detail"));
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);
    // Needs root_, into which it puts the body. With no folio yet this draws the progress page, so
    // the screen is not blank while the request below runs.
    rebuild();
    fetchFolioDetail();
    keepStateOnRebuild();
    // Returns the task instead of dropping it, so whoever triggers the reload can wait for its
    // end.
    setWriteReload(this, [this] { return fetchFolioDetail(); });
}

// Registers what outlives a rebuild of the pages: how to make this screen again, and what to do
// when a page that was open above it closes.
void RoomReservationDetail::keepStateOnRebuild() {
    // Built again, the screen loads the folio anew, on the booking it last showed.
    Navigator::setRebuildHooks(this,
                               {.currentState = [this]() -> Navigator::PageFactory {
                                    // The two ids are copied into the factory, which must not
                                    // touch this screen, as it may be gone by the time the factory
                                    // runs.
                                    return [folioId = folioId_, bookingId = currentId_] {
                                        return new RoomReservationDetail(folioId, bookingId);
                                    };
                                },
                                // A page opened before the rebuild (the folio screen, a booking form) may
                                // have changed the folio: loaded as the screen that opened it would have.
                                .pushedPageClosed =
                                    [this](const QVariant& result) {
                                        // Three kinds of result are told apart: a folio is taken
                                        // over as it is, a value that converts to a number, such
                                        // as 42, selects booking 42, and anything else, an invalid
                                        // value included, leads to a plain reload of the booking
                                        // shown.
                                        std::optional<FolioDetailRead> returned;
                                        std::optional<qint64> bookingId;
                                        if (result.metaType() == QMetaType::fromType<FolioDetailRead>()) {
                                            returned = result.value<FolioDetailRead>();
                                        } else {
                                            bool isId = false;
                                            const qint64 id = result.toLongLong(&isId);
                                            if (result.isValid() && isId) {
                                                bookingId = id;
                                            }
                                        }
                                        auto running = fetchFolioDetail(std::move(returned), bookingId);
                                    }});
}

// The invariant of the ready page: no notice stands, a folio is loaded and the current booking is
// in it. buildReady(), buildTop() and nextAction() dereference on the strength of this, so they
// must not run while it is false.
bool RoomReservationDetail::isReady() const {
    if (notice_ || !folio_) {
        return false;
    }
    for (const RoomReservationInsideFolioDetail& booking : folio_->reservations) {
        if (booking.id == currentId_) {
            return true;
        }
    }
    return false;
}

// Searched by name at each call because every rebuild makes a new label. The progress and notice
// page uses the same name as the ready page, so a title is found in both states.
QString RoomReservationDetail::titleText() const {
    QLabel* title = findChild<QLabel*>(QStringLiteral("booking_title"));
    return title ? title->text() : QString();
}

// Gathers the facts and leaves the decision to nextActionFor(). The current booking gives the
// times, the room and the status, the folio's other bookings count as siblings, and a screen that
// is not ready gets an empty action.
BookingNextAction RoomReservationDetail::nextAction() const {
    if (!isReady()) {
        return {};
    }
    // Not null after the loop, since isReady() has just found the same id in the same list.
    const RoomReservationInsideFolioDetail* entry = nullptr;
    QList<FolioSibling> siblings;
    for (const RoomReservationInsideFolioDetail& booking : folio_->reservations) {
        if (booking.id == currentId_) {
            entry = &booking;
        } else {
            siblings.append(FolioSibling{booking.statusRoom, booking.checkout});
        }
    }
    std::optional<FolioBillingSnapshot> billing;
    // Billing stays empty until the balance is in. The action is therefore worked out again when
    // refreshTop() rebuilds the block with the balance.
    if (balance_) {
        billing = FolioBillingSnapshot::of(*folio_, *balance_);
    }
    std::optional<Money> claimed;
    if (entry->bookingSession) {
        claimed = entry->bookingSession->advanceDeposit;
    }
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    // Role 0 stands in when there is no session or no user configuration.
    const int role = session && session->userConfig() ? session->userConfig()->effectiveRole() : 0;
    return nextActionFor(billing, claimed, entry->checkin, entry->checkout, role, entry->room, siblings,
                         entry->statusRoom);
}

// The type is a MessageType passed as int and cast back here. Where no messenger is found the
// message is dropped without a trace.
void RoomReservationDetail::showSnack(const QString& text, int type) {
    if (SnackBarMessenger* messenger = SnackBarMessenger::of(this)) {
        messenger->showSnackBar(text, static_cast<MessageType>(type));
    }
}

// Counts instead of keeping a flag: with two overlapping writes it goes 1, 2, 1, 0, and the
// overlay stays until the second has ended. The floor of 0 keeps a surplus false from cancelling
// out a later true.
void RoomReservationDetail::setBusy(bool busy) {
    busy_ = std::max(0, busy_ + (busy ? 1 : -1));
    showOverlay();
}

// Called after each change to busy_, loading_ or the body. The overlay shows over a ready page
// only, because the other pages carry their own progress or notice; it is raised since a new body
// would otherwise lie on top of it.
void RoomReservationDetail::showOverlay() {
    if (overlay_) {
        overlay_->raise();
        overlay_->setVisible(isReady() && (loading_ || busy_ > 0));
    }
}

// Two ways in. A folio returned by a write or a form is taken over as it is, and just its balance
// is loaded; without one the folio is requested by id, then its balance. Callers may drop the task
// or await it, and when it ends the balance has been answered, has failed or has been overtaken.
QCoro::Task<> RoomReservationDetail::fetchFolioDetail(std::optional<FolioDetailRead> returned,
                                                      std::optional<qint64> currentRsvId) {
    QPointer<RoomReservationDetail> self(this);
    if (returned) {
        folio_ = std::move(returned);
        // The balance of the folio shown is unknown until its reload answers.
        balance_.reset();
        balanceError_.clear();
        rebuild();
        auto balance = fetchFolioBalance(*folio_);
        co_await balance;
        co_return;
    }
    if (currentRsvId) {
        currentId_ = *currentRsvId;
    }
    // Numbers this load. If the first load is 1 and F5 starts 2 before it answers, the answer to 1
    // finds 2 in the counter and is thrown away, so the order in which answers arrive does not
    // matter.
    const int generation = ++loadGeneration_;
    // The body shown stays under the overlay until the new folio is in; it is built once, from the answer.
    loading_ = true;
    showOverlay();
    std::optional<FolioDetailRead> loaded;
    try {
        auto request = FolioService::fetchFolioDetail(folioId_);
        loaded = co_await request;
    } catch (...) {
        const QString text = backendFormError(std::current_exception());
        if (self && generation == loadGeneration_) {
            // True marks an error, false a mere piece of information. The old folio stays in
            // place, yet isReady() is false while the notice stands, so the rebuild shows the
            // notice instead of stale data.
            notice_ = std::make_pair(true, text);
            loading_ = false;
            rebuild();
        }
        co_return;
    }
    // A newer load or a closed screen owns the state now.
    if (!self || generation != loadGeneration_) {
        co_return;
    }
    folio_ = loaded;
    // A load that succeeds clears the notice of an earlier one; left in place it would keep the
    // page from being ready.
    notice_.reset();
    bool found = false;
    for (const RoomReservationInsideFolioDetail& booking : folio_->reservations) {
        found = found || booking.id == currentId_;
    }
    if (!found && !folio_->reservations.isEmpty()) {
        // Falls back to the first booking when the wanted one is not in the folio: asked for 9
        // with bookings 4 and 7 loaded, the screen shows 4.
        currentId_ = folio_->reservations.first().id;
    }
    if (folio_->reservations.isEmpty()) {
        // A folio without bookings has no ready page; the notice takes its place, and no balance
        // is requested.
        notice_ = std::make_pair(false, AppLocalizations::of(this).folioNoReservationsLeft());
    }
    // Has to come before the rebuild, or the new folio would be drawn with the amounts and the
    // next step of the old balance.
    balance_.reset();
    balanceError_.clear();
    rebuild();
    if (!notice_) {
        // Awaited with loading_ still true, so the overlay stays until the balance has settled as
        // well. A failure does not escape from here: fetchFolioBalance() turns it into text.
        auto balance = fetchFolioBalance(*folio_);
        co_await balance;
    }
    // An overtaken load leaves the flag alone, as it now belongs to the newer load, whose overlay
    // would otherwise go too early.
    if (self && generation == loadGeneration_) {
        loading_ = false;
        showOverlay();
    }
}

// Loads the balance under a counter of its own, so a retry does not make a running folio load look
// outdated. A failure ends in balanceError_ rather than a notice: the booking stays usable and the
// summary offers a retry. The folio is a copy because folio_ can be replaced during the wait.
QCoro::Task<> RoomReservationDetail::fetchFolioBalance(FolioDetailRead folio) {
    QPointer<RoomReservationDetail> self(this);
    const int generation = ++balanceGeneration_;
    // Skipped when both are clear already, as after fetchFolioDetail(), which has just drawn the
    // page without a balance; a second build would change nothing.
    if (balance_ || !balanceError_.isEmpty()) {
        balance_.reset();
        balanceError_.clear();
        refreshTop();
    }
    try {
        auto request = FolioService::fetchFolioBalance(folio);
        FolioBalance balance = co_await request;
        if (self && generation == balanceGeneration_) {
            balance_ = balance;
        }
    } catch (...) {
        const QString text = backendFormError(std::current_exception());
        qCDebug(lcBookingScreen) << "Failed to fetch folio balance" << text;
        if (self && generation == balanceGeneration_) {
            balanceError_ = text;
        }
    }
    // Outside the try block, so success and failure are drawn by one call, and an overtaken
    // request draws nothing.
    if (self && generation == balanceGeneration_) {
        refreshTop();
    }
}

// Hands a write's folio to the usual load. Without waiting it returns as soon as that load first
// suspends, and the balance arrives in the background. An empty folio makes it a full load.
QCoro::Task<> RoomReservationDetail::takeWriteResult(std::optional<FolioDetailRead> returned,
                                                     bool waitForBalance) {
    auto reload = fetchFolioDetail(std::move(returned));
    if (waitForBalance) {
        co_await reload;
    }
}

// Carries out a check-in, a check-out or the undo of either, then reloads, reports and, after a
// check-out, offers the invoice. Each await can outlast the screen, so self is tested before
// members are used again; the early returns happen only when the screen is gone, which is why they
// skip setBusy(false).
QCoro::Task<> RoomReservationDetail::checkInOut(qint64 bookingId, CheckInOutKind kind, bool revert) {
    QPointer<RoomReservationDetail> self(this);
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // True for a real check-out alone: kind out with revert true is an undo and gets neither the
    // deposit warning nor the invoice offer.
    const bool checkOut = kind == CheckInOutKind::out && !revert;
    setBusy(true);
    std::optional<FolioDetailRead> returned;
    bool done = false;
    // Keeps the exception beyond the handler, because C++ does not allow co_await inside a catch
    // block and the reload has to be awaited.
    std::exception_ptr failure;
    try {
        auto request = FolioService::checkInOutRoomReservation(folioId_, bookingId, kind, revert);
        returned = co_await request;
        done = true;
    } catch (const JsonReadError& error) {
        // The backend did it; only its answer could not be read. A full reload shows the result.
        qCWarning(lcBookingScreen) << "Unreadable folio after a check-in or check-out" << error.what();
        done = true;
    } catch (...) {
        failure = std::current_exception();
        if (self) {
            showSnack(l10n.folioGenericError(backendWriteError(failure)), int(MessageType::error));
        }
    }
    if (!self) {
        co_return;
    }
    // Whether it was done shows once the folio is in again; until then the actions stay under the overlay.
    co_await reloadIfUnknownWrite(this, failure);
    if (!self) {
        co_return;
    }
    if (done) {
        // The invoice offer below needs the returned folio's balance, so a check-out waits for it.
        auto shown = returned ? takeWriteResult(returned, checkOut) : fetchFolioDetail();
        // Two cases wait: a check-out, which needs the balance, and an unreadable answer, which
        // needs the full reload. A check-in with a readable folio reports success while its
        // balance is still loading.
        if (checkOut || !returned) {
            co_await shown;
        }
        if (!self) {
            co_return;
        }
        // Tests the kind and not checkOut, so the session's rooms are fetched again after an
        // undone check-out too.
        if (kind == CheckInOutKind::out) {
            try {
                auto rooms = UserConfigInheritedWidget::of(this).fetchRooms();
                co_await rooms;
            } catch (...) {
                // The check-out itself was done: say so, and report the refetch apart.
                if (self) {
                    showSnack(l10n.folioGenericError(backendFormError(std::current_exception())),
                              int(MessageType::warning));
                }
            }
            if (!self) {
                co_return;
            }
        }
        // Skipped when the answer was unreadable, as the deposits are read from the returned
        // folio. Two held deposits of 50 and 30 give one warning naming 2 deposits and 80.
        if (checkOut && returned) {
            const QList<SecurityDeposit> held = returned->heldSecurityDeposits();
            if (!held.isEmpty()) {
                Money total;
                for (const SecurityDeposit& deposit : held) {
                    total += deposit.amount;
                }
                showSnack(l10n.folioSecurityDepositStillHeld(int(held.size()), propertyAmountText(total)),
                          int(MessageType::warning));
            }
        }
        // Revert chooses the pair of texts, kind the text within it: out with revert true says
        // that the check-out was reverted.
        const QString success = revert ? (kind == CheckInOutKind::out ? l10n.folioCheckOutReverted()
                                                                      : l10n.folioCheckInReverted())
                                       : (kind == CheckInOutKind::out ? l10n.folioCheckedOutSuccess()
                                                                      : l10n.folioCheckedInSuccess());
        showSnack(success, int(MessageType::success));
        if (checkOut) {
            // Awaited before setBusy(false), so the overlay stays on until the sheet is answered
            // and, if accepted, the billing page has closed and the folio is loaded again.
            auto offer = offerInvoiceAfterCheckOut();
            co_await offer;
        }
    }
    if (self) {
        setBusy(false);
    }
}

// Asks right after a check-out whether to make the invoice. It relies on the folio and balance
// that checkInOut() has just waited for, and stays silent when either is missing.
QCoro::Task<> RoomReservationDetail::offerInvoiceAfterCheckOut() {
    if (!folio_ || !balance_ || !isReady()) {
        co_return;
    }
    // Worked out afresh, since the check-out has changed the facts the rule weighs. The offer
    // appears just when the rule itself names the room invoice as the next step and nothing blocks
    // it.
    const BookingNextAction next = nextAction();
    // The rule's due is the balance's, weighed as the backend wrote it: a due of exactly half a cent is none.
    if (next.action != BookingAction::generateRoomInvoice || next.blocker != BookingActionBlocker::none ||
        !aboveHalfCent(balance_->due)) {
        co_return;
    }
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget& session = UserConfigInheritedWidget::of(this);
    // Stays empty when the booking has no room or the session does not list it.
    QString roomName;
    for (const RoomReservationInsideFolioDetail& booking : folio_->reservations) {
        if (booking.id != currentId_ || !booking.room) {
            continue;
        }
        for (const Room& room : session.rooms()) {
            if (room.id == *booking.room) {
                roomName = room.name;
            }
        }
    }
    const QString country = session.userConfig() ? session.userConfig()->orgCountry : QString();
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("checkout_bill_sheet"));
    auto* column = new QVBoxLayout(content);
    column->setSpacing(16);
    QLabel* title = plainLabel(l10n.folioCheckOutDoneTitle(roomName));
    title->setObjectName(QStringLiteral("checkout_bill_title"));
    title->setFont(themeFont(TextRole::titleLarge));
    column->addWidget(title);
    QLabel* question = plainLabel(l10n.folioBillNowQuestion(formatCurrency(country, true, 2, next.due),
                                                            QString::number(folio_->displayId)));
    question->setObjectName(QStringLiteral("checkout_bill_question"));
    question->setWordWrap(true);
    column->addWidget(question);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    auto* later = new QPushButton(l10n.folioBillLater());
    later->setObjectName(QStringLiteral("checkout_bill_later"));
    styleTextButton(later);
    auto* generate = new QPushButton(appIcon(AppIcon::receiptLong, themeColor(ColorRole::onPrimary), 18),
                                     l10n.folioGenerateInvoice());
    generate->setObjectName(QStringLiteral("checkout_generate_invoice"));
    styleFilledButton(generate);
    // Lets the Enter key take this button in the sheet.
    generate->setDefault(true);
    buttons->addWidget(later);
    buttons->addWidget(generate);
    column->addLayout(buttons);
    QDialog* sheet = ScrollableBottomSheet::sheet(this, content);
    // The two buttons end the sheet with different results, read after the wait. Closing it with
    // Escape rejects like Later.
    connect(later, &QPushButton::clicked, sheet, &QDialog::reject);
    connect(generate, &QPushButton::clicked, sheet, &QDialog::accept);
    QPointer<RoomReservationDetail> self(this);
    auto answer = DialogProvider::instance().run(sheet);
    const int result = co_await answer;
    // The screen may have closed while the sheet was open, so self comes first.
    if (self && result == QDialog::Accepted) {
        auto billing = openFolioBilling();
        co_await billing;
    }
}

// Opens the folio's billing page, waits for it to close and then reloads whatever the result, as
// the folio may have been changed there.
QCoro::Task<> RoomReservationDetail::openFolioBilling() {
    if (!folio_) {
        co_return;
    }
    QPointer<RoomReservationDetail> self(this);
    // Tab 4 needs a room invoice on the folio that is not merged; with no room invoice, or with a
    // merged one, tab 3 opens.
    const int tab = (!folio_->invoiceRoomFolio || folio_->mergedInvoice) ? 3 : 4;
    // A local copy, so the function and its captures live through the wait even if the setter
    // replaces the slot meanwhile.
    FolioScreenOpener opener =
        bookingFolioOpener() ? bookingFolioOpener() : FolioScreenOpener(&pushFolioScreenPlaceholder);
    // The balance may still be empty here; it is passed on as an optional.
    auto opened = opener(this, *folio_, balance_, tab);
    const QVariant result = co_await opened;
    if (!self) {
        co_return;
    }
    // A result that converts to a number is the booking to show next. An invalid one converts to
    // 0, so the test below keeps 0 from being taken for an id.
    bool isId = false;
    const qint64 id = result.toLongLong(&isId);
    auto reload =
        fetchFolioDetail(std::nullopt, result.isValid() && isId ? std::optional<qint64>(id) : std::nullopt);
    co_await reload;
}

// The common path of the writes that return a folio: overlay on, send, report, reload, close the
// dialog, overlay off. The functions and the text are taken by value, so they live in the
// coroutine's frame across the waits. Without a dialog the closing step falls away.
QCoro::Task<> RoomReservationDetail::runFolioWrite(std::function<QCoro::Task<FolioDetailRead>()> send,
                                                   QString success, std::function<QString(QString)> failure,
                                                   QPointer<QDialog> dialog) {
    QPointer<RoomReservationDetail> self(this);
    setBusy(true);
    std::optional<FolioDetailRead> returned;
    bool done = false;
    std::exception_ptr error;
    try {
        // Inside the try block, so an exception thrown while the request is being made is reported
        // like one from the answer.
        auto request = send();
        returned = co_await request;
        done = true;
    } catch (const JsonReadError& unreadable) {
        // The backend did it; only its answer could not be read. A full reload shows the result.
        qCWarning(lcBookingScreen) << "Unreadable folio after a change" << unreadable.what();
        done = true;
    } catch (...) {
        // Kept for the reload below, which cannot be awaited inside the handler.
        error = std::current_exception();
        if (self) {
            showSnack(failure(backendWriteError(error)), int(MessageType::error));
        }
    }
    if (!self) {
        co_return;
    }
    co_await reloadIfUnknownWrite(this, error);
    if (!self) {
        co_return;
    }
    if (done) {
        // Not awaited. A returned folio is nevertheless on screen when this call comes back,
        // because the task runs at once up to its first suspension and the rebuild lies before the
        // balance request.
        takeWriteResult(returned, false);
        showSnack(success, int(MessageType::success));
        // Closed after a success only; on failure it stays, and its button is enabled again by the
        // code that started the action. The guarded pointer covers a dialog the user has closed in
        // the meantime.
        if (dialog) {
            dialog->done(QDialog::Accepted);
        }
    }
    setBusy(false);
}

// The booking id comes from the dialog, not from currentId_, so the booking the user was asked
// about is the one cancelled.
QCoro::Task<> RoomReservationDetail::cancelBooking(QDialog* dialog, qint64 bookingId) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    // A local copy lets the request function capture values instead of this.
    const qint64 folioId = folioId_;
    auto run = runFolioWrite(
        [folioId, bookingId] { return FolioService::cancelRoomReservation(folioId, bookingId); },
        l10n.folioBookingCancelled(), [&l10n](QString text) { return l10n.folioCancellationError(text); },
        dialog);
    co_await run;
}

QCoro::Task<> RoomReservationDetail::autoAssignRoom() {
    const qint64 folioId = folioId_;
    // Read once at the start: choosing another booking later does not redirect the request.
    const qint64 bookingId = currentId_;
    auto run = runFolioWrite(
        [folioId, bookingId] { return FolioService::autoAssignRooms(folioId, {bookingId}); },
        AppLocalizations::of(this).folioRoomAssigned(), [](QString text) { return text; }, nullptr);
    co_await run;
}

// Follows cancelBooking(): the id is the dialog's, and the dialog closes once the payment has been
// confirmed.
QCoro::Task<> RoomReservationDetail::confirmBookingEnginePaymentReceived(QDialog* dialog, qint64 bookingId) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const qint64 folioId = folioId_;
    auto run = runFolioWrite(
        [folioId, bookingId] { return FolioService::confirmBookingEnginePayment(folioId, bookingId); },
        l10n.folioBookingConfirmed(), [&l10n](QString text) { return l10n.folioPaymentConfirmError(text); },
        dialog);
    co_await run;
}

// Needs no request, as the folio holds all its bookings and the balance belongs to the folio. The
// rebuild drops the stock tab, which was made for the other booking.
void RoomReservationDetail::selectReservation(qint64 id) {
    currentId_ = id;
    rebuild();
}

void RoomReservationDetail::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F5) {
        fetchFolioDetail();
        // The key is used up here; other keys go on to the base class, which leaves unhandled ones
        // to the parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

bool RoomReservationDetail::isWide() const {
    // On a scrolled page the screen is stretched past the window by whatever in it cannot shrink (a long
    // unbroken name): the layout follows the room the window gives, or a body wider than the window in one
    // layout and narrower in the other would switch between them for ever.
    int room = width();
    // The nearest scroll area decides. A screen stretched to 1400 in a viewport of 1100 counts as
    // 1100 and gets the narrow layout; without a scroll area its own width counts.
    for (const QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(up)) {
            room = std::min(room, area->viewport()->width());
            break;
        }
    }
    return room >= bookingScreenWideFrom;
}

void RoomReservationDetail::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool wide = isWide();
    // Rebuilds just when the layout has to flip, not on each step of a drag. The "wide" property
    // exists on the ready page alone, so the progress and notice pages are left as they are.
    if (body_ && body_->property("wide").isValid() && body_->property("wide").toBool() != wide) {
        rebuild();
    }
    if (tabs_) {
        // The tab bar stays in view once the upper area has scrolled away: the tabs fill the viewport.
        if (auto* scroll = findChild<QScrollArea*>(QStringLiteral("booking_scroll"))) {
            tabs_->setMinimumHeight(std::max(320, scroll->viewport()->height()));
        }
    }
}

// Replaces the whole body from the current state. What the user would miss is taken out first: the
// tab index, the scroll position and the stock tab. All of it must be read before the old body
// goes, and the overlay is brought back to the front at the end.
void RoomReservationDetail::rebuild() {
    if (tabs_) {
        tabIndex_ = tabs_->currentIndex();
    }
    int scrollValue = 0;
    if (auto* scroll = findChild<QScrollArea*>(QStringLiteral("booking_scroll"))) {
        scrollValue = scroll->verticalScrollBar()->value();
    }
    if (inventory_) {
        // Taken out before the body is deleted, or it would be deleted along with it. It is used
        // again for the same booking, with what it has loaded, and dropped when the booking
        // changed or the page is not ready.
        inventory_->setParent(nullptr);
        if (!isReady() || inventoryFor_ != currentId_) {
            inventory_->deleteLater();
            inventory_.clear();
        }
    }
    if (body_) {
        // Taken out of the screen at once, deleted once the event that may be running in it has finished.
        body_->hide();
        body_->setParent(nullptr);
        body_->deleteLater();
    }
    // The one place that tests readiness before buildReady() dereferences the folio.
    if (isReady()) {
        body_ = buildReady();
    } else {
        const AppLocalizations& l10n = AppLocalizations::of(this);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(16, 12, 16, 0);
        // Until names are known the title shows the two ids, such as "12/34".
        QLabel* title = plainLabel(QStringLiteral("%1/%2").arg(folioId_).arg(currentId_));
        title->setObjectName(QStringLiteral("booking_title"));
        title->setFont(themeFont(TextRole::titleLarge));
        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(8);
        titleRow->addWidget(ownTitleBarBackButton(this, QStringLiteral("booking_back")), 0, Qt::AlignVCenter);
        titleRow->addWidget(title, 1);
        column->addLayout(titleRow);
        if (notice_) {
            FullPageNotice::Options options;
            options.type = notice_->first ? MessageType::error : MessageType::info;
            options.text = notice_->second;
            options.docsPage = DocsPage::frontDesk;
            QPointer<RoomReservationDetail> self(this);
            options.onRefresh = [self](bool) {
                if (self) {
                    // Cleared before the load starts. When an earlier folio is still held,
                    // isReady() can then be true again, and the overlay covers this page while the
                    // request runs.
                    self->notice_.reset();
                    self->fetchFolioDetail();
                }
            };
            auto* notice = new FullPageNotice(options);
            notice->setObjectName(QStringLiteral("booking_notice"));
            column->addWidget(notice, 1);
        } else {
            column->addWidget(new FullScreenProgress, 1);
        }
        body_ = page;
        (void)l10n;
    }
    root_->addWidget(body_);
    // Counts full builds; refreshTop() leaves it alone unless it falls back on one.
    ++bodyBuilds_;
    if (auto* scroll = body_->findChild<QScrollArea*>(QStringLiteral("booking_scroll"))) {
        scroll->verticalScrollBar()->setValue(scrollValue);
    }
    showOverlay();
}

// The booking block and the column beside it follow the balance; the title bar and the tabs below, with the
// lists they load, stay as they are.
void RoomReservationDetail::refreshTop() {
    // Without a ready page there is no upper part to swap, so everything is built.
    if (!top_ || !body_ || !isReady()) {
        rebuild();
        return;
    }
    // The column of the scroll content that buildReady() put top_ into.
    auto* column = qobject_cast<QBoxLayout*>(top_->parentWidget()->layout());
    if (!column) {
        rebuild();
        return;
    }
    // Takes the width the page was built with and not isWide(), so the new part matches the page
    // around it; a flip is left to resizeEvent().
    QWidget* fresh = buildTop(body_->property("wide").toBool());
    column->replaceWidget(top_, fresh);
    top_->hide();
    // Deferred because the old part may be in the middle of a click: its retry button calls
    // fetchFolioBalance(), which gets here before the first suspension.
    top_->deleteLater();
    top_ = fresh;
    showOverlay();
}

// Builds the full page and returns it without placing it. It may be called only while isReady()
// holds: the folio and the booking looked up in it are dereferenced untested.
QWidget* RoomReservationDetail::buildReady() {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(this);
    const RoomReservationRead reservation = *folio_->toRoomReservationRead(currentId_);
    const bool wide = isWide();
    QPointer<RoomReservationDetail> self(this);

    QString roomName = QStringLiteral("Unassigned");
    QString typeName = QStringLiteral("#%1").arg(reservation.roomType);
    if (session) {
        for (const RoomType& type : session->roomTypes()) {
            if (type.id == reservation.roomType) {
                typeName = type.name;
                roomName = type.unassignedRoom().name;
            }
        }
        for (const Room& room : session->rooms()) {
            if (reservation.room && room.id == *reservation.room) {
                roomName = room.name;
            }
        }
    }

    auto* page = new QWidget;
    // Records the layout for resizeEvent() and refreshTop(), and marks the body as a ready one.
    page->setProperty("wide", wide);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Title bar.
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("booking_title_bar"));
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 8, 16, 8);
    barRow->addWidget(ownTitleBarBackButton(this, QStringLiteral("booking_back")), 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    QLabel* title = plainLabel(QStringLiteral("%1 (%2)").arg(roomName, typeName));
    title->setObjectName(QStringLiteral("booking_title"));
    title->setFont(themeFont(TextRole::titleLarge));
    titles->addWidget(title);
    // A folio with a single booking does not need the line, as nothing else belongs to it.
    if (folio_->reservations.size() > 1) {
        QLabel* belongs = plainLabel(
            l10n.folioBelongsToFolio(QString::number(folio_->displayId), int(folio_->reservations.size())));
        belongs->setObjectName(QStringLiteral("booking_belongs_to_folio"));
        belongs->setFont(themeFont(TextRole::bodySmall));
        titles->addWidget(belongs);
    }
    barRow->addLayout(titles, 1);
    // Below a width of 700 the button shows its icon alone; the tooltip keeps the word.
    auto* refresh = new QPushButton(appIcon(AppIcon::refresh, themeColor(ColorRole::primary), 18),
                                    width() < 700 ? QString() : l10n.commonRefresh());
    refresh->setObjectName(QStringLiteral("booking_refresh"));
    refresh->setToolTip(l10n.commonRefresh());
    styleTextButton(refresh);
    connect(refresh, &QPushButton::clicked, this, [this] { fetchFolioDetail(); });
    barRow->addWidget(refresh);
    auto* pill = new QWidget;
    pill->setObjectName(QStringLiteral("booking_status_pill"));
    auto* pillLayout = new QHBoxLayout(pill);
    pillLayout->setContentsMargins(0, 0, 0, 0);
    pillLayout->addWidget(new RoomReservationStatusLabel(reservation, DisplaySize::medium));
    barRow->addWidget(pill);
    column->addWidget(bar);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("booking_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(16, 16, 16, 16);
    contentColumn->setSpacing(24);
    top_ = buildTop(wide);
    contentColumn->addWidget(top_);

    // Tabs: room service, extras, stock.
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("booking_tabs"));
    TabInput tabInput;
    tabInput.folio = *folio_;
    tabInput.reservation = reservation;
    // The same rule that shows Modify and Cancel, so a booking that can no longer be changed has
    // read-only tabs too.
    tabInput.readOnly = !ReservationDetailBlock::isEditable(reservation.statusRoom);
    // Two lines: for room 101, "Room #101" and below it the guest's name.
    tabInput.slipLabel =
        QStringLiteral("Room #") + roomName + QLatin1Char('\n') + reservation.guest.party.name;
    tabInput.onRefresh = [self]() -> QCoro::Task<> {
        if (self) {
            auto run = self->fetchFolioDetail();
            co_await run;
        }
    };
    tabs->addTab(roomServiceTabFactory() ? roomServiceTabFactory()(tabInput)
                                         : emptyTabSlot(QStringLiteral("booking_room_service_slot")),
                 l10n.folioTabRoomService());
    tabs->addTab(extrasTabFactory() ? extrasTabFactory()(tabInput)
                                    : emptyTabSlot(QStringLiteral("booking_extras_slot")),
                 l10n.folioTabAddOns());
    // Empty on the first build and after rebuild() has dropped it; otherwise the kept widget goes
    // into the new tab bar.
    if (!inventory_) {
        inventory_ = inventoryTabFactory() ? inventoryTabFactory()(tabInput)
                                           : emptyTabSlot(QStringLiteral("booking_inventory_slot"));
        // Noted so that rebuild() can tell whether the kept widget still fits the booking shown.
        inventoryFor_ = currentId_;
    }
    tabs->addTab(inventory_, l10n.folioTabInventory());
    // The upper bound follows from the three tabs added above and has to change with their number.
    tabs->setCurrentIndex(std::clamp(tabIndex_, 0, 2));
    tabs_ = tabs;
    contentColumn->addWidget(tabs, 1);
    scroll->setWidget(content);
    column->addWidget(scroll, 1);

    // Made once as a child of the screen and not of the page, so it survives the rebuilds.
    if (!overlay_) {
        overlay_ = new FullScreenTransparentProgress(this);
    }
    // A first guess, because the viewport has no size yet: a height of 900 gives 820, one of 300
    // the floor of 320. resizeEvent() later sets the viewport's real height.
    tabs->setMinimumHeight(std::max(320, height() - 80));
    return page;
}

// Builds the part that depends on the balance, and leaves placing it to the caller: buildReady()
// puts it into a new page, refreshTop() swaps it for the old one. It has the same precondition as
// buildReady().
QWidget* RoomReservationDetail::buildTop(bool wide) {
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const RoomReservationRead reservation = *folio_->toRoomReservationRead(currentId_);
    QPointer<RoomReservationDetail> self(this);

    ReservationDetailBlock::Callbacks callbacks;
    // Fixes the booking for check-in and check-out to the one drawn here, even if currentId_
    // changes before the button's handler runs.
    const qint64 shownId = currentId_;
    callbacks.onCheckInOut = [self, shownId](CheckInOutKind kind, bool revert) -> QCoro::Task<> {
        if (self) {
            auto run = self->checkInOut(shownId, kind, revert);
            co_await run;
        }
    };
    callbacks.onAutoAssign = [self]() -> QCoro::Task<> {
        if (self) {
            auto run = self->autoAssignRoom();
            co_await run;
        }
    };
    callbacks.onCancel = [self](QDialog* dialog, qint64 id) -> QCoro::Task<> {
        if (self) {
            auto run = self->cancelBooking(dialog, id);
            co_await run;
        }
    };
    callbacks.onConfirmPayment = [self](QDialog* dialog, qint64 id) -> QCoro::Task<> {
        if (self) {
            auto run = self->confirmBookingEnginePaymentReceived(dialog, id);
            co_await run;
        }
    };
    callbacks.onRefresh = [self](std::optional<FolioDetailRead> returned) -> QCoro::Task<> {
        if (self) {
            auto run = self->fetchFolioDetail(std::move(returned));
            co_await run;
        }
    };
    callbacks.onOpenBilling = [self]() -> QCoro::Task<> {
        if (self) {
            auto run = self->openFolioBilling();
            co_await run;
        }
    };
    // Made from the state of this moment, the next step included, which is why a balance that
    // arrives later needs a new block. The block takes narrow, the opposite of wide.
    auto* block = new ReservationDetailBlock(*folio_, reservation, nextAction(), std::move(callbacks), !wide);
    auto* blockFrame = new QFrame;
    blockFrame->setObjectName(QStringLiteral("booking_block_frame"));
    // The selector by object name limits the border to this frame; a bare rule would be inherited
    // by the widgets inside it.
    blockFrame->setStyleSheet(
        QStringLiteral("#booking_block_frame { border: 1px solid %1; border-radius: 12px; }")
            .arg(cssColor(themeColor(ColorRole::outlineVariant))));
    auto* frameLayout = new QVBoxLayout(blockFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(block);

    auto* side = new QWidget;
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(24);
    // Returns nothing, so the reload it starts runs on unawaited.
    const std::function<void()> guestChanged = [self] {
        if (self) {
            self->fetchFolioDetail();
        }
    };
    sideColumn->addWidget(guestCardFactory()
                              ? guestCardFactory()(reservation.guest, l10n.folioGuestBoxTitle(), guestChanged)
                              : new QWidget);
    // A snapshot: the summary gets copies and is built again when the balance or the selection
    // changes.
    QuickViewInput quick;
    quick.folio = *folio_;
    quick.balance = balance_;
    quick.balanceError = balanceError_;
    quick.currentReservationId = currentId_;
    quick.onSelectReservation = [self](qint64 id) {
        if (self) {
            self->selectReservation(id);
        }
    };
    quick.onRefresh = [self](std::optional<FolioDetailRead> returned,
                             std::optional<qint64> id) -> QCoro::Task<> {
        if (self) {
            auto run = self->fetchFolioDetail(std::move(returned), id);
            co_await run;
        }
    };
    quick.onOpenBilling = [self]() -> QCoro::Task<> {
        if (self) {
            auto run = self->openFolioBilling();
            co_await run;
        }
    };
    // Sends the balance request alone, for the folio held at the time of the click; the folio
    // itself is not loaded again.
    quick.onRetryBalance = [self] {
        if (self && self->folio_) {
            self->fetchFolioBalance(*self->folio_);
        }
    };
    sideColumn->addWidget(quickViewFactory() ? quickViewFactory()(quick) : plainQuickView(quick));
    sideColumn->addStretch();

    auto* top = new QWidget;
    top->setObjectName(QStringLiteral("booking_top"));
    if (wide) {
        auto* row = new QHBoxLayout(top);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(24);
        // A stretch of 8 to 4 gives the block two thirds of the width. Aligned to the top, the
        // frame keeps its own height when the side column is taller.
        row->addWidget(blockFrame, 8, Qt::AlignTop);
        row->addWidget(side, 4);
    } else {
        // On a narrow screen the side column goes below the block, each at full width.
        auto* column = new QVBoxLayout(top);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(24);
        column->addWidget(blockFrame);
        column->addWidget(side);
    }
    return top;
}
