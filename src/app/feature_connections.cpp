/*
 * Lets the feature areas use each other's widgets without including each other. Small adapter
 * functions take the calling area's types, fill the Inputs or Options of the area they build, and
 * wrap callbacks where one side expects a plain function and the other a coroutine task.
 * installFeatureConnections() hands these adapters to the areas through setters and through the
 * folio screen's shared Parts table, and uninstallFeatureConnections() empties the same hooks
 * again. The Parts table already holds working defaults, so a copy must be taken before the first
 * write to it. Setters and reloads returned to an area hold their widget in a QPointer, because
 * the area may call them after the widget is gone.
 */
#include "app/feature_connections.h"

#include "core/detached_task.h"
#include "features/board/ui/room_reservations_home_container.h"
#include "features/booking_money/folio_money_bindings.h"
#include "features/booking_money/ui/advance_payments_widget.h"
#include "features/booking_money/ui/reservation_addons.h"
#include "features/booking_money/ui/security_deposits_widget.h"
#include "features/bookings/ui/folio_and_bulk_reservation_form.h"
#include "features/bookings/ui/guest_document_notice_writer.h"
#include "features/bookings/ui/guest_notify_dialogs.h"
#include "features/bookings/ui/reservation_detail_block.h"
#include "features/bookings/ui/room_reservation_detail.h"
#include "features/bookings/ui/room_reservation_form.h"
#include "features/credit/ui/company_form.h"
#include "features/day_list/ui/room_reservations_box_view.h"
#include "features/feedback/ui/app_feedback_form.h"
#include "features/folios/folio_screen_rules.h"
#include "features/folios/ui/folio_detail_screen.h"
#include "features/folios/ui/folio_summary_parts.h"
#include "features/folios/ui/folio_update_form.h"
#include "features/board/ui/room_reservations_home_container.h"
#include "features/getting_started/ui/help_screens.h"
#include "features/guests/ui/guest_box.h"
#include "features/guests/ui/guest_searchable_dropdown.h"
#include "features/hall_reservations/ui/hall_money_tabs.h"
#include "features/hall_reservations/ui/hall_reservation_detail.h"
#include "features/hall_reservations/ui/hall_reservation_form.h"
#include "features/inventory/ui/reservation_inventory_screen.h"
#include "features/invoices/invoice_service.h"
#include "features/invoices/ui/invoice_detail_screen.h"
#include "features/invoices/ui/invoice_draft_screen.h"
#include "features/invoices/ui/invoice_settle_form.h"
#include "features/night_audit/ui/night_audit_screen.h"
#include "features/night_audit/ui/night_audit_snapshot_screen.h"
#include "features/reports/ui/report_summary_views.h"
#include "features/restaurant/restaurant_service.h"
#include "features/restaurant/ui/add_reservation.h"
#include "features/restaurant/ui/kitchen_order_tickets_grid.h"
#include "features/restaurant/ui/restaurant_open_orders.h"
#include "features/restaurant/ui/restaurant_reservation_page.h"
#include "features/search/table_order_opening.h"
#include "features/tags/ui/object_tags.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/dialog_provider.h"

#include <QPointer>

namespace {

// An invoice tab: the invoice once it exists, else the draft the backend would generate now. Both reload
// their owner after a change, which builds the tab anew.
QWidget* invoiceOrDraft(std::optional<qint64> invoiceId, const QString& draftUrl,
                        std::function<QCoro::Task<>()> reload,
                        std::optional<qint64> contactNumber = std::nullopt,
                        std::optional<QString> buyerName = std::nullopt) {
    // An existing id decides alone: the draft address is then unused. The contact number and buyer
    // name go the other way, reaching the finished invoice but not the draft.
    if (invoiceId) {
        InvoiceDetailScreen::Options options;
        options.invoiceId = *invoiceId;
        options.showAppBar = false;
        options.contactNumber = contactNumber;
        options.buyerName = std::move(buyerName);
        // The invoice screen reports a change through a plain callback, so the reload task is
        // detached with a label here. The draft screen below takes the task-returning function
        // itself and needs no such wrapper.
        options.onChanged = [reload] { detach(reload(), "invoice owner reload"); };
        return new InvoiceDetailScreen(std::move(options));
    }
    return new InvoiceDraftScreen(draftUrl, std::move(reload));
}

// The hall booking's extras, prepayments and invoice tabs, run on the hall booking's own operations.
hall_money_tabs::Builders hallMoneyTabBuilders() {
    hall_money_tabs::Builders builders;
    // These are the same widgets the folio tabs use. What makes them act on a hall booking is the
    // operations object passed in by the caller, so no hall address or service appears here.
    builders.addons = [](qint64 reservationId, bool locked, AddOnOperations operations,
                         QList<Product> products) {
        return new ReservationAddons({.reservationId = reservationId,
                                      .locked = locked,
                                      .operations = std::move(operations),
                                      .products = std::move(products)});
    };
    builders.prepayments = [](qint64 ownerId, bool locked, Guest guest, AdvancePaymentOperations operations) {
        return new AdvancePaymentsWidget({.ownerId = ownerId,
                                          .locked = locked,
                                          .guest = std::move(guest),
                                          .operations = std::move(operations)});
    };
    builders.invoice = [](qint64 invoiceId, hall_money_tabs::Reload onChanged) {
        return new InvoiceDetailScreen(
            {.invoiceId = invoiceId, .showAppBar = false, .onChanged = std::move(onChanged)});
    };
    // Unlike the invoice builder above, this one takes a function returning a task, which is the
    // shape InvoiceDraftScreen's constructor is given in invoiceOrDraft() too.
    builders.invoiceDraft = [](QString draftUrl, std::function<QCoro::Task<>()> onGenerated) {
        return new InvoiceDraftScreen(std::move(draftUrl), std::move(onGenerated));
    };
    return builders;
}

// The credit area's company page, added from an invoice's settlement.
QWidget* newCompanyFormPage(std::function<void(const CreditCompany&)> onSaved) {
    auto* page = new CompanyForm(std::nullopt);
    // The page is both sender and context, so the connection and the moved-in callback go away
    // with the page, and the caller has nothing to disconnect.
    QObject::connect(page, &CompanyForm::saved, page, std::move(onSaved));
    return page;
}

// A closed day's figures, shown as the daily reports show them, without the nightly postings.
NightAuditReportViews nightAuditReportViews() {
    NightAuditReportViews views;
    views.occupancy = [](const OccupancyReport& report) { return new OccupancySummaryView(report, false); };
    views.revenue = [](const RevenueReport& report) { return new RevenueSummaryView(report); };
    return views;
}

// The guest register's card, shown by the folio, booking and hall-booking screens.
QWidget* guestCard(const Guest& guest, const QString& title, std::function<void()> onChanged) {
    return new GuestBox(guest, title, std::move(onChanged));
}

// The tag row of a folio, a booking or a guest.
QWidget* tagsRow(const QString& model, qint64 objectId, const QList<Tag>& sessionTags,
                 const QList<qint64>& tagIds, std::function<QCoro::Task<>()> onChanged) {
    // The object carries only tag ids. They are matched against the session's tag list to get the
    // tags to draw, so the caller must pass the list of the current session.
    return new ObjectTags(model, objectId, ObjectTags::tagsOf(sessionTags, tagIds), std::move(onChanged));
}

// The guest register's picker in the booking forms.
QWidget* newFolioGuestField(FormState* form, std::optional<Guest> initialGuest) {
    // A new folio has no guest id that the picker must include, hence the nullopt. A guest known
    // beforehand is passed as the initial choice instead.
    return new GuestSearchableDropdown(form, std::nullopt, std::move(initialGuest));
}

// The lead guest goes in twice: as the id to include and as the full record to show at the start.
// newFolioGuestField() has just the second, and bookingGuestField() starts with just the first.
QWidget* folioLeadGuestField(FormState* form, const Guest& leadGuest) {
    return new GuestSearchableDropdown(form, leadGuest.id, leadGuest);
}

// Returns the picker together with a function that sets its guest later, for a form that knows the
// guest's id when it is built but receives the record afterwards.
RoomReservationForm::GuestField bookingGuestField(FormState* form, std::optional<qint64> includeGuestId) {
    auto* picker = new GuestSearchableDropdown(form, includeGuestId);
    // The setter is held by the caller and can outlive the picker, which Qt may delete with its
    // parent. The QPointer turns null then, and a late call does nothing instead of touching a
    // deleted widget.
    QPointer<GuestSearchableDropdown> guarded(picker);
    return {picker, [guarded](const Guest& guest) {
                if (guarded) {
                    guarded->setInitialGuest(guest);
                }
            }};
}

// The getting-started help the board shows until the property has room types and rooms.
QWidget* boardHelpScreen(RoomReservationHomeContainer::HelpTopic topic) {
    // Just noRoomType is tested, so a topic added to the enum later would show the help about
    // missing rooms until it gets a branch here.
    if (topic == RoomReservationHomeContainer::HelpTopic::noRoomType) {
        return new NoRoomTypeHelpScreen;
    }
    return new NoRoomHelpScreen;
}

// Works as bookingGuestField() does, guarded setter included, but returns the hall area's own
// type, so the hall form needs to know nothing of the booking form.
HallGuestField hallGuestField(FormState* form, std::optional<qint64> includeGuestId) {
    auto* picker = new GuestSearchableDropdown(form, includeGuestId);
    QPointer<GuestSearchableDropdown> guarded(picker);
    return {picker, [guarded](const Guest& guest) {
                if (guarded) {
                    guarded->setInitialGuest(guest);
                }
            }};
}

// Runs in its own frame: the tab holding the reload is rebuilt (and deleted) while the reload runs.
QCoro::Task<> reloadFolioScreen(QPointer<FolioDetailScreen> screen) {
    // The screen may have been closed between the moment a tab asked for the reload and this call;
    // the task then finishes without doing anything.
    if (screen) {
        auto reload = screen->_refreshFolioFromBackend();
        co_await reload;
    }
}

// The returned lambda is not a coroutine itself. It copies the QPointer into the frame of
// reloadFolioScreen(), so the reload goes on even if the tab that stored the lambda is deleted
// midway. A coroutine lambda would read its captures from the destroyed closure after resuming.
std::function<QCoro::Task<>()> folioScreenReload(FolioDetailScreen* screen) {
    QPointer<FolioDetailScreen> guarded(screen);
    return [guarded] { return reloadFolioScreen(guarded); };
}

// Serves two tabs: depositsTab gets the security deposits, and whatever other tab value arrives
// gets the advance payments. Both are bound to the folio by its id and start with its lead guest.
QWidget* folioMoneyTab(FolioDetailScreen* screen, FolioDetailScreen::Tab tab) {
    const FolioDetailRead& folio = screen->folio();
    if (tab == FolioDetailScreen::depositsTab) {
        SecurityDepositsWidget::Inputs inputs;
        inputs.folioId = folio.id;
        inputs.guest = folio.leadGuest;
        inputs.operations = folioSecurityDepositOperations(folio.id);
        // Closing a deposit reloads the whole folio through the screen, which builds the tabs
        // anew. The advance payments below are given no such reload.
        inputs.afterClose = folioScreenReload(screen);
        return new SecurityDepositsWidget(std::move(inputs));
    }
    AdvancePaymentsWidget::Inputs inputs;
    inputs.ownerId = folio.id;
    // The lock comes from the folio's own screen rules, so the condition is kept in one place and
    // not repeated in this adapter.
    inputs.locked = folioPrepaymentsLocked(folio);
    inputs.guest = folio.leadGuest;
    inputs.operations = folioAdvancePaymentOperations(folio.id);
    return new AdvancePaymentsWidget(std::move(inputs));
}

// A folio can have two invoices, one for food and one for the rooms. The invoice id and the draft
// address must come from the same pair, or the tab would offer a draft of one while the other is
// already issued.
QWidget* folioInvoiceTab(FolioDetailScreen* screen, FolioDetailScreen::Tab tab) {
    const FolioDetailRead& folio = screen->folio();
    if (tab == FolioDetailScreen::foodInvoiceTab) {
        return invoiceOrDraft(folio.invoiceFoodFolio, InvoiceService::folioFoodDraftUrl(folio.id),
                              folioScreenReload(screen));
    }
    return invoiceOrDraft(folio.invoiceRoomFolio, InvoiceService::folioDraftUrl(folio.id),
                          folioScreenReload(screen));
}

// Opens the new-booking form for an existing folio and waits for it to close. The caller gets the
// changed folio, or nullopt when the form ended without one, so nullopt means there is nothing to
// update on the screen.
QCoro::Task<std::optional<FolioDetailRead>> addBookingsToFolio(QWidget* from, FolioBookingsPatch patch) {
    FolioAndBulkReservationFormInputs inputs;
    inputs.checkIn = patch.checkinTime;
    inputs.checkOut = patch.checkoutTime;
    // The folio keeps its own plan, also one the session no longer lists: its bookings are priced on it.
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(from);
    // Without a session the lookup runs on an empty list, which folioRatePlan() has to cope with
    // just as it does with a plan missing from the list.
    const RatePlan plan = folioRatePlan(session ? session->ratePlans() : QList<RatePlan>(), patch.ratePlanId);
    // Setting existingFolio is what tells the form to add to this folio; openBoardBookingForm()
    // leaves it unset.
    inputs.existingFolio = PatchingAFolio{patch.folioId, patch.leadGuest, patch.start, patch.end, plan};
    auto opened = FolioAndBulkReservationForm::open(from, std::move(inputs));
    const QVariant result = co_await opened;
    // The form's result is an untyped QVariant. An exact type check is needed because value() on
    // an invalid or different variant would yield a default-constructed folio, which the caller
    // would take for a real one.
    if (result.metaType() != QMetaType::fromType<FolioDetailRead>()) {
        co_return std::nullopt;
    }
    co_return result.value<FolioDetailRead>();
}

// Returns at once while the dialog runs on in a detached task. The dialog is parented to the
// top-level window rather than to the calling widget, so it survives a rebuild of the tab or block
// that opened it. Without a calling widget it has no parent.
void notifyFolioGuest(QWidget* from, FolioDetailRead folio) {
    auto* dialog = new FolioNotifyDialog(folio, from ? from->window() : nullptr);
    detach(DialogProvider::instance().run(dialog), "folio notify dialog");
}

QWidget* bookingQuickView(RoomReservationDetail::QuickViewInput input) {
    // Copied out so that the closure below holds this one function and not the whole input, whose
    // other parts are moved into the view.
    auto openBilling = input.onOpenBilling;
    std::optional<QString> error;
    if (!input.balanceError.isEmpty()) {
        // The view expects an absent error when the balance loaded, so an empty text stays nullopt
        // rather than becoming an empty message.
        error = input.balanceError;
    }
    return new FolioQuickView(
        std::move(input.folio), std::move(input.balance), input.currentReservationId,
        std::move(input.onSelectReservation), std::move(input.onRefresh),
        [openBilling] {
            // The booking screen may leave this function empty. Calling an empty std::function
            // would throw, so the action then does nothing.
            if (openBilling) {
                detach(openBilling(), "booking open billing");
            }
        },
        nullptr, std::move(error));
}

QWidget* bookingExtrasTab(RoomReservationDetail::TabInput input) {
    ReservationAddons::Inputs inputs;
    inputs.reservationId = input.reservation.id;
    inputs.locked = input.readOnly;
    // Both ids are needed: the extras belong to one booking, which is addressed inside its folio.
    inputs.operations = bookingAddOnOperations(input.folio.id, input.reservation.id);
    // The tab input carries no widget to search from, so the session is looked up with null. If
    // none is found the product list stays empty and the tab is still built.
    if (const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(nullptr)) {
        inputs.products = session->roomAddons();
    }
    return new ReservationAddons(std::move(inputs));
}

// The restaurant's tickets charged to the booking; a new ticket or a change reloads the whole booking.
QWidget* bookingRoomServiceTab(RoomReservationDetail::TabInput input) {
    // The tickets hang on the folio's copy of the booking, not on input.reservation, so the copy
    // is found by id. With bookings 7 and 9 in the folio and 9 on screen, 7 is skipped and the
    // tickets of 9 are taken. Without a match the grid starts empty.
    QList<KitchenOrderTicket> tickets;
    for (const RoomReservationInsideFolioDetail& booking : input.folio.reservations) {
        if (booking.id == input.reservation.id) {
            tickets = booking.kitchenOrderTickets;
            break;
        }
    }
    KitchenOrderTicketsGrid::Inputs inputs;
    inputs.kitchenOrderTickets = std::move(tickets);
    inputs.reservationType = QStringLiteral("r");
    inputs.reservationId = input.reservation.id;
    inputs.slipMetadata = KotSlipMetadata{input.slipLabel, input.reservation.kitchenNotes};
    inputs.locked = input.readOnly;
    auto refresh = input.onRefresh;
    // The grid calls a plain function, while the booking screen supplies a task. The task is
    // detached here, and an empty function is skipped.
    inputs.refresh = [refresh] {
        if (refresh) {
            detach(refresh(), "booking room service reload");
        }
    };
    return new KitchenOrderTicketsGrid(std::move(inputs));
}

// The booking's stock movements, with the stock transaction form preset for the booking.
QWidget* bookingInventoryTab(RoomReservationDetail::TabInput input) {
    return new ReservationInventoryScreen(std::move(input.reservation));
}

// Gives a plain refresh callback the task-returning form that invoiceOrDraft() asks for. The task
// is finished as soon as the callback returns, so awaiting it does not wait for loading the
// callback merely starts. The co_return is what makes this function a coroutine when the callback
// is empty too.
QCoro::Task<> reloadTableOrder(std::function<void()> refresh) {
    if (refresh) {
        refresh();
    }
    co_return;
}

// A table order may have no guest record, so the contact number is derived from the phone typed on
// the order. An empty customer name is passed as absent, so that the invoice screen does not take
// an empty text for a name.
QWidget* tableOrderInvoiceTab(const RestaurantReservation& order, std::function<void()> refresh) {
    return invoiceOrDraft(
        order.invoiceFood, InvoiceService::tableOrderDraftUrl(order.id),
        [refresh] { return reloadTableOrder(refresh); },
        InvoiceDetailScreen::contactNumberFromPhone(order.customerPhone),
        order.customerName.isEmpty() ? std::nullopt : std::optional<QString>(order.customerName));
}

QWidget* restaurantHelpScreen(RestaurantHelpTopic topic) {
    if (topic == RestaurantHelpTopic::noMenuCategory) {
        return new NoMenuCategoryHelpScreen;
    }
    return new NoRestaurantTableHelpScreen;
}

// The order is wrapped in a QVariant so it can travel as a navigation's extra. The restaurant
// order route accepts it by its exact type, RestaurantReservation; changing the wrapped type would
// make that route ignore it and go by the id.
QCoro::Task<QVariant> fetchTableOrder(qint64 orderId) {
    auto fetching = RestaurantService::fetchReservation(orderId);
    RestaurantReservation order = co_await fetching;
    co_return QVariant::fromValue(order);
}

// Drops whatever the folio screen returns, since the night audit awaits just the end of the task.
QCoro::Task<> openFolioFromNightAudit(QWidget* context, FolioDetailRead folio, FolioBalance balance,
                                      int tab) {
    auto opened = FolioDetailScreen::open(context, std::move(folio), balance, tab);
    co_await opened;
}

// The folio screen's own stand-ins, kept before the first install replaces them.
const FolioDetailScreen::Parts& folioStandIns() {
    // This is a copy, not a reference, made on the first call and kept for the rest of the
    // process. That call must come before the table is written to, or the adapters themselves
    // would be remembered as the defaults.
    static const FolioDetailScreen::Parts standIns = FolioDetailScreen::parts();
    return standIns;
}

// Built on first use and alive until the process ends, so the pointer registered by the install
// stays valid. Uninstalling clears the registration and leaves the object, which a later install
// registers again.
GuestDocumentNoticeWriter& noticeWriter() {
    static GuestDocumentNoticeWriter writer;
    return writer;
}

}  // namespace

// The board's new-booking form, with the board's presets; the plan is looked up among the session's plans.
QCoro::Task<> openBoardBookingForm(QWidget* board, BookingFormPresets presets) {
    FolioAndBulkReservationFormInputs inputs;
    inputs.checkIn = presets.checkIn;
    inputs.checkOut = presets.checkOut;
    inputs.hold = presets.hold;
    inputs.initialStay = presets.stay;
    inputs.preselectedRoom = presets.room;
    inputs.preselectedRoomTypeIds = presets.roomTypeIds;
    // Presets carry a plan id, the form wants the plan itself. With preset 12 and session plans 3
    // and 12, the second is copied. If the id is not listed, the form keeps its own default,
    // unlike addBookingsToFolio(), where the folio's plan is kept even when unlisted.
    if (presets.ratePlan) {
        for (const RatePlan& plan : UserConfigInheritedWidget::of(board).ratePlans()) {
            if (plan.id == *presets.ratePlan) {
                inputs.ratePlan = plan;
            }
        }
    }
    auto opened = FolioAndBulkReservationForm::open(board, std::move(inputs));
    co_await opened;
}

// The board's list view: the day list, handed the board's data and telling it of a reload, a picked day and
// a clicked hold.
BoardDayList boardDayList(BoardDayListHooks hooks) {
    // Two of the hooks go into the constructor and the third is connected as a signal handler,
    // with the view as context, so it ends with the view. Each hook is moved exactly once.
    auto* view = new RoomReservationsBoxView(std::move(hooks.reload), std::move(hooks.selectDate));
    QObject::connect(view, &RoomReservationsBoxView::holdTapped, view, std::move(hooks.holdTapped));
    QPointer<RoomReservationsBoxView> guarded(view);
    // The board pushes new data through this function. It may do so after the list view was
    // replaced, and the guard makes such a call harmless.
    return {view, [guarded](BoxViewInput input) {
                if (guarded) {
                    guarded->setInput(std::move(input));
                }
            }};
}

// Run before the first screen is built. A second call assigns the same adapters again and does not
// disturb the remembered folio defaults. A hook added here needs its counterpart in
// uninstallFeatureConnections(), or it stays set for the next test.
void installFeatureConnections() {
    RoomReservationDetail::setFolioScreenOpener(&FolioDetailScreen::open);
    RoomReservationDetail::setQuickViewFactory(&bookingQuickView);
    RoomReservationDetail::setExtrasTabFactory(&bookingExtrasTab);
    RoomReservationDetail::setRoomServiceTabFactory(&bookingRoomServiceTab);
    RoomReservationDetail::setInventoryTabFactory(&bookingInventoryTab);
    RoomReservationsBoxView::setFolioScreenOpener(&FolioDetailScreen::open);
    RoomReservationHomeContainer::setBookingFormOpener(&openBoardBookingForm);
    ReservationDetailBlock::setBookingFormOpener(&RoomReservationForm::open);
    GuestNoticeWriter::setInstance(&noticeWriter());

    // Called for its side effect: it copies the defaults while the table is still untouched.
    // Moving it below the assignments would make the uninstall put the adapters back.
    folioStandIns();
    // The reference matters, since the lines below write into the shared table; on a copy they
    // would have no effect. A member not assigned here keeps its default.
    FolioDetailScreen::Parts& parts = FolioDetailScreen::parts();
    parts.moneyTab = &folioMoneyTab;
    parts.invoiceTab = &folioInvoiceTab;
    parts.addBookings = &addBookingsToFolio;
    parts.notifyGuest = &notifyFolioGuest;
    parts.guestCard = &guestCard;
    parts.tagsRow = &tagsRow;
    RoomReservationDetail::setGuestCardFactory(&guestCard);
    ReservationDetailBlock::setTagsRowFactory(&tagsRow);
    GuestBox::setTagsRowFactory(&tagsRow);
    FolioAndBulkReservationForm::setGuestFieldFactory(&newFolioGuestField);
    FolioAndBulkReservationForm::setCreatedPrompt(&FeedbackService::roomReservationCreatedFeedback);
    FolioUpdateForm::setGuestFieldFactory(&folioLeadGuestField);
    RoomReservationForm::setGuestFieldFactory(&bookingGuestField);
    RoomReservationForm::setSavedPrompt(&FeedbackService::roomReservationCreatedFeedback);
    RoomReservationHomeContainer::setHelpScreenFactory(&boardHelpScreen);
    RoomReservationHomeContainer::setDayListFactory(&boardDayList);

    hall_money_tabs::setBuilders(hallMoneyTabBuilders());
    setHallGuestCardFactory(&guestCard);
    setHallGuestFieldFactory(&hallGuestField);
    setCompanyFormPageFactory(&newCompanyFormPage);
    setRestaurantInvoiceTabBuilder(&tableOrderInvoiceTab);
    setRestaurantOrderCreatedPrompt(&FeedbackService::restaurantOrderCreatedFeedback);
    setRestaurantHelpScreenFactory(&restaurantHelpScreen);
    setTableOrderFetch(&fetchTableOrder);
    setNightAuditFolioOpener(&openFolioFromNightAudit);
    setNightAuditReportViews(nightAuditReportViews());
}

// Hands an empty value to each hook the install filled. Just the notice writer, a pointer, and the
// folio screen's table are reset differently.
void uninstallFeatureConnections() {
    RoomReservationDetail::setFolioScreenOpener({});
    RoomReservationDetail::setQuickViewFactory({});
    RoomReservationDetail::setExtrasTabFactory({});
    RoomReservationDetail::setRoomServiceTabFactory({});
    RoomReservationDetail::setInventoryTabFactory({});
    RoomReservationsBoxView::setFolioScreenOpener({});
    RoomReservationHomeContainer::setBookingFormOpener({});
    ReservationDetailBlock::setBookingFormOpener({});
    GuestNoticeWriter::setInstance(nullptr);
    // The whole table is assigned at once, so members added later are restored too. If no install
    // ran before, the copy is taken at this moment and written back, which changes nothing.
    FolioDetailScreen::parts() = folioStandIns();
    RoomReservationDetail::setGuestCardFactory({});
    ReservationDetailBlock::setTagsRowFactory({});
    GuestBox::setTagsRowFactory({});
    FolioAndBulkReservationForm::setGuestFieldFactory({});
    FolioAndBulkReservationForm::setCreatedPrompt({});
    FolioUpdateForm::setGuestFieldFactory({});
    RoomReservationForm::setGuestFieldFactory({});
    RoomReservationForm::setSavedPrompt({});
    RoomReservationHomeContainer::setHelpScreenFactory({});
    RoomReservationHomeContainer::setDayListFactory({});
    hall_money_tabs::setBuilders({});
    setHallGuestCardFactory({});
    setHallGuestFieldFactory({});
    setCompanyFormPageFactory({});
    setRestaurantInvoiceTabBuilder({});
    setRestaurantOrderCreatedPrompt({});
    setRestaurantHelpScreenFactory({});
    setTableOrderFetch({});
    setNightAuditFolioOpener({});
    setNightAuditReportViews({});
}
