/*
 * Checks the snack bars that restaurant staff see when the backend accepts or refuses an action. A
 * scripted backend supplies the answers, and a navigator inside a real window hosts the editor,
 * badge, page or order under test. The tests start an action, wait for the bar on the window or
 * dialog where it belongs, and compare its text and type. They also check what stays on screen,
 * and hide a bar before the next message is awaited so that an old one cannot pass for a new one.
 */
#include "../folios/folio_fixtures.h"
#include "../restaurant/restaurant_fixtures.h"
#include "features/restaurant/ui/add_reservation.h"
#include "features/restaurant/ui/kitchen_order_ticket_badge.h"
#include "features/restaurant/ui/kitchen_order_ticket_editor.h"
#include "features/restaurant/ui/restaurant_order_dialogs.h"
#include "features/restaurant/ui/restaurant_reservation_inherited_widget.h"
#include "features/restaurant/ui/restaurant_reservation_page.h"
#include "router/ui/navigator.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/snack_bar_messenger.h"
#include "test_helpers.h"

#include <QDialog>
#include <QJsonArray>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

using namespace restaurant_fixtures;

const QJsonObject kRefusal{{"detail", "The kitchen is closed."}};

// The restaurant's waiters see every refusal and confirmation: each is the snack bar on the window's screen.
class RestaurantMessagesTest : public BackendTest {
protected:
    // The layout makes the window the navigator's parent, so the navigator is destroyed together
    // with the window. The window has to be shown, because a widget inside a hidden window never
    // counts as visible and the checks on bars and dialogs would fail.
    void SetUp() override {
        BackendTest::SetUp();
        window.resize(1200, 800);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(QStringLiteral("restaurant"));
        layout->addWidget(navigator);
        navigator->setBase([] { return new QWidget; });
        window.show();
    }

    // The bar the window shows, waited for.
    SnackBar* shownBar(QWidget* on) {
        SnackBar* bar = nullptr;
        waitUntil([&] { return (bar = SnackBarMessenger::of(on)->current()) != nullptr; });
        return bar;
    }

    // A failed ASSERT leaves only this helper, not the test that called it.
    void expectShown(QWidget* on, const QString& text, MessageType type) {
        SnackBar* bar = shownBar(on);
        ASSERT_NE(bar, nullptr) << "no message for " << text.toStdString();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->text(), text);
        EXPECT_EQ(bar->type(), type);
    }

    // The holder is given the order at once, so the page is there without a load; the scripted GET
    // answers a later reload. Returns null if the page is not found, which callers have to check.
    RestaurantReservationPage* openOrder() {
        backend.on("GET", "/api/restaurant/reservations/57/", ScriptedReply::json(200, orderJson(57)));
        navigator->push([] {
            return new RestaurantReservationInheritedWidget(57,
                                                            RestaurantReservation::fromJson(orderJson(57)));
        });
        return navigator->top()->findChild<RestaurantReservationPage*>(
            QStringLiteral("restaurant_order_page"));
    }

    // A dialog that was closed may still exist under the same name when the next one opens, so
    // hidden ones are passed over. The QPointer turns null once the dialog is deleted, which lets
    // callers test it after closing. It is also null if no dialog appears in time.
    QPointer<QDialog> shownDialog(const QString& name) {
        QPointer<QDialog> shown;
        waitUntil([&] {
            for (QDialog* dialog : window.findChildren<QDialog*>(name)) {
                if (dialog->isVisible()) {
                    shown = dialog;
                }
            }
            return shown != nullptr;
        });
        return shown;
    }

    QWidget window;
    Navigator* navigator = nullptr;
};

TEST_F(RestaurantMessagesTest, ARefusedTicketSaveStatusChangeNewOrderOrReloadShowsTheBackendsText) {
    const QString refusal = QStringLiteral("The kitchen is closed.");
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const QList<Case> cases{
        {"ticket save",
         [this] {
             backend.on("POST", "/api/kitchen/kot/t/57/", ScriptedReply::json(400, kRefusal));
             // Without an existing ticket the editor creates one, hence the POST to /t/57/ with no
             // ticket id at the end.
             navigator->push([] { return new KitchenOrderTicketEditor("t", 57, std::nullopt); });
             auto* editor = qobject_cast<KitchenOrderTicketEditor*>(navigator->top());
             ASSERT_NE(editor, nullptr);
             editor->addOrIncrementMenuItem(4);
             await(editor->saveOrUpdate());
             EXPECT_EQ(navigator->top(), editor) << "the editor stays open with its lines";
         }},
        {"ticket status",
         [this] {
             backend.on("PUT", "/api/kitchen/kot-status/31/", ScriptedReply::json(400, kRefusal));
             int refreshed = 0;
             // The badge is made before the push so that the test keeps a pointer to it; the
             // builder merely hands it over.
             auto* badge = new KitchenOrderTicketBadge(
                 KitchenOrderTicket::fromJson(ticketJson(31, 5, QJsonArray{lineJson(4, 2)})),
                 [&refreshed] { ++refreshed; });
             navigator->push([badge] { return badge; });
             EXPECT_TRUE(badge->changeKotStatus(10));
             // changeKotStatus returns before the answer is in. The test waits for the request and
             // then for the bar, because a count of 0 proves nothing until the refusal has been
             // handled.
             ASSERT_TRUE(waitUntil([this] { return !backend.requests().isEmpty(); }));
             shownBar(&window);
             EXPECT_EQ(refreshed, 0);
         }},
        {"new order",
         [this] {
             backend.on("POST", "/api/restaurant/reservations/", ScriptedReply::json(400, kRefusal));
             const RestaurantTable table = RestaurantTable::fromJson(tableJson(4, "T4"));
             navigator->push([table] { return new AddReservation({}, {table}); });
             auto* page = qobject_cast<AddReservation*>(navigator->top());
             ASSERT_NE(page, nullptr);
             await(page->tableOnPress(table));
             // The page has to leave its busy state after a refusal, otherwise the waiter could
             // not pick a table again.
             EXPECT_FALSE(page->busy()) << "the tables come back";
             EXPECT_EQ(navigator->top(), page);
         }},
        {"order reload",
         [this] {
             // The order on screen stays: the bar is all that tells the waiter it may be out of date.
             backend.on("GET", "/api/restaurant/reservations/57/", ScriptedReply::json(400, kRefusal));
             auto* holder =
                 new RestaurantReservationInheritedWidget(57, RestaurantReservation::fromJson(orderJson(57)));
             navigator->push([holder] { return holder; });
             // The reload is not awaited, so the request and the bar mark its progress. Only then
             // does the check that order 57 is still held mean anything.
             holder->reload();
             ASSERT_TRUE(waitUntil([this] { return !backend.requests().isEmpty(); }));
             shownBar(&window);
             ASSERT_TRUE(holder->reservation().has_value());
             EXPECT_EQ(holder->reservation()->id, 57);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The count must start from zero for each case, since one request is expected at its end.
        backend.clearRequests();
        test.run();
        expectShown(&window, refusal, MessageType::error);
        // Exactly one request means that a refusal triggers no retry and no follow-up reload.
        ASSERT_EQ(backend.requests().size(), 1);
        // All cases expect the same text, so a bar left over from one would satisfy the next. The
        // pages are then popped to give the next case an empty navigator.
        SnackBarMessenger::of(&window)->hideCurrentSnackBar();
        navigator->popAll();
    }
}

TEST_F(RestaurantMessagesTest, ARefusedTableChangeShowsInItsDialogWhichOffersTheTablesAgain) {
    backend.on("GET", "/api/restaurant/current-reservations/", ScriptedReply::json(200, QJsonArray{}));
    backend.on("POST", "/api/restaurant/reservations/57/change-table/6/", ScriptedReply::json(400, kRefusal));
    RestaurantReservationPage* page = openOrder();
    ASSERT_NE(page, nullptr);
    // The call is still pending while the dialog is open, so its result is kept and not awaited
    // here.
    auto opening = page->openChangeTable();
    QPointer<QDialog> dialog = shownDialog(QStringLiteral("restaurant_change_table_dialog"));
    ASSERT_NE(dialog, nullptr);
    // Without the restaurant's tables in these tests, the dialog offers none; the waiter's pick is the tap.
    auto* tables = dialog->findChild<ChangeTable*>();
    ASSERT_NE(tables, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !tables->loading(); }));
    await(tables->onClick(6));
    // The bar is looked up through the dialog and not the window: the dialog stays open after a
    // refusal, so the message belongs there.
    expectShown(dialog, QStringLiteral("The kitchen is closed."), MessageType::error);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(tables->loading()) << "the tables are offered again";
    dialog->reject();
}

TEST_F(RestaurantMessagesTest, AnUpdatedOrderAndATransferConfirmAndARefusedTransferSaysSo) {
    RestaurantReservationPage* page = openOrder();
    ASSERT_NE(page, nullptr);
    backend.on("PUT", "/api/restaurant/reservations/57/", ScriptedReply::json(200, orderJson(57)));
    await(page->submitForm());
    expectShown(&window, QStringLiteral("Table order updated"), MessageType::success);
    SnackBarMessenger::of(&window)->hideCurrentSnackBar();

    QJsonObject booking = fixtures::reservationJson(42);
    QJsonObject folio = booking.value("folio").toObject();
    folio.insert("invoice_food_folio", QJsonValue());
    // toObject returned a copy, so the changed folio has to be put back or the booking would keep
    // its old value.
    booking.insert("folio", folio);
    backend.on("GET", "/api/folio/reservations/", ScriptedReply::json(200, QJsonArray{booking}));
    // The refusal comes first, which also shows that the same page can open the dialog again and
    // succeed. The second pass scripts a new reply for the same address.
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "transferred");
        backend.on("POST", "/api/restaurant/reservations/57/transfer/42/",
                   refused ? ScriptedReply::json(400, kRefusal) : ScriptedReply::json(200, QJsonObject{}));
        auto opening = page->openMoveToRoomService();
        QPointer<QDialog> dialog = shownDialog(QStringLiteral("restaurant_move_dialog"));
        ASSERT_NE(dialog, nullptr);
        auto* move = dialog->findChild<MoveToRoomServiceCurrentBookings*>();
        ASSERT_TRUE(waitUntil([&] { return !move->loading(); }));
        ASSERT_EQ(move->bookings().size(), 1);
        // Booking 42 has to be chosen before the submit button is expected to be enabled.
        move->choose(42);
        auto* submit = dialog->findChild<QPushButton*>(QStringLiteral("move_room_service_submit"));
        ASSERT_TRUE(submit && submit->isEnabled());
        submit->click();
        // The dialog closes either way; the message stays on the order's window.
        ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
        // Unlike the refusals in the first test, this one shows a fixed text and not the backend's
        // own detail.
        expectShown(&window,
                    refused ? QStringLiteral("Unable to transfer order")
                            : QStringLiteral("Restaurant order transferred"),
                    refused ? MessageType::error : MessageType::success);
        SnackBarMessenger::of(&window)->hideCurrentSnackBar();
        // The pending call is finished before the next pass opens another dialog.
        await(std::move(opening));
    }
}

}  // namespace
