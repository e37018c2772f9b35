/*
 * Checks a booking's stock screen and the transaction form it opens against a scripted backend.
 * SetUp loads a session with four transaction types, two locations and one stock item, and open()
 * makes the screen the base page of a Navigator. A form opened from the screen lies on top of it,
 * so canPop() tells whether the form is still there. The first test follows one movement from the
 * list through a refused and then an accepted save, reading the recorded requests; the second
 * builds forms directly and asks which location a type needs.
 */
#include "../folios/folio_fixtures.h"
#include "../folios/session_backend_test.h"
#include "features/inventory/ui/inventory_transaction_form.h"
#include "features/inventory/ui/reservation_inventory_screen.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/services/inventory_service.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using Query = QList<QPair<QString, QString>>;

// The ids must match what SetUp configures: type 10, item 1 and locations 1 and 15. The quantity
// travels as a string, and the card later shows "2.00" with the item's unit as "2.00 pcs".
QJsonObject transactionJson(qint64 id) {
    return QJsonObject{{"id", id},
                       {"actor", "anna@example.com"},
                       {"timestamp", "2025-03-02T10:15:00"},
                       {"transaction_type", 10},
                       {"item", 1},
                       {"quantity", "2.00"},
                       {"from_location", 1},
                       {"to_location", 15},
                       {"room_reservation", fixtures::reservationJson(42)},
                       {"notes", "Extra towels"}};
}

// A property whose store issues towels to guest rooms.
class StockTabTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        QJsonObject config = fixtures::userConfig();
        config.insert("inventory_transaction_types",
                      QJsonArray{QJsonArray{1, "Purchase"}, QJsonArray{10, "Issue"},
                                 QJsonArray{50, "Receive"}, QJsonArray{60, "Loss"}});
        config.insert("inventory_locations",
                      QJsonArray{QJsonArray{1, "Main store"}, QJsonArray{15, "Guest room"}});
        QJsonObject essentials = fixtures::essentials({fixtures::room(12)}, {fixtures::roomType(1)});
        essentials.insert(
            "inventory_stock_items",
            QJsonArray{QJsonObject{{"id", 1}, {"name", "Towel"}, {"unit", "PCS"}, {"par_level", 10}}});
        fixtures::signedIn(backend, 100, essentials);
        // The reply is scripted before getUserInfo() is awaited, so the types and locations are
        // there before a screen is built. A failed assertion here keeps the test body from
        // running.
        backend.on("GET", "/api/user/", ScriptedReply::json(200, config));
        ASSERT_TRUE(await(session->getUserInfo()));
        booking = RoomReservationRead::fromJson(fixtures::reservationJson(42));
    }
    // The navigator is a member and would otherwise live until the fixture's destructor, which
    // runs after the base TearDown; resetting it first ends the screen while the session fixture
    // still stands.
    void TearDown() override {
        navigator.reset();
        SessionTest::TearDown();
    }

    ReservationInventoryScreen* open() {
        navigator = std::make_unique<Navigator>("test");
        // The builder captures its own copy, so it does not depend on the fixture's member when it
        // runs.
        const RoomReservationRead shown = booking;
        navigator->setBase([shown] { return new ReservationInventoryScreen(shown); });
        navigator->resize(900, 700);
        navigator->show();
        // The navigator keeps the page; the caller gets a borrowed pointer, null if the base page
        // has another type.
        return qobject_cast<ReservationInventoryScreen*>(navigator->basePage());
    }

    RoomReservationRead booking;
    std::unique_ptr<Navigator> navigator;
};

TEST_F(StockTabTest, ListsTheBookingsMovementsAndAddsOneForIt) {
    backend.on(
        "GET", "/api/inventory/transaction/",
        ScriptedReply::json(200, QJsonObject{{"items", QJsonArray{transactionJson(3)}}, {"count", 1}}));
    ReservationInventoryScreen* tab = open();
    // The card is built from the answer to the list request, so the test has to wait for it.
    ASSERT_TRUE(waitUntil([&] { return tab->findChildren<QWidget*>("crud_grid_card").size() == 1; }));
    // The comparison covers the order of the parameters as well as their values: the list is
    // narrowed to booking 42.
    EXPECT_EQ(backend.requests("GET", "/api/inventory/transaction/").first().query,
              (Query{{"limit", "1000"}, {"offset", "0"}, {"room_reservation", "42"}}));
    // The booking box belongs to the audit page, not to the booking's own tab.
    EXPECT_EQ(tab->findChild<QWidget*>("transaction_reservation"), nullptr);
    EXPECT_EQ(tab->findChild<QLabel*>("transaction_quantity")->text(), "2.00 pcs");
    saveShot(*navigator, "booking_stock_tab");

    // A refused save keeps what was typed.
    backend.on("POST", "/api/inventory/transaction/",
               ScriptedReply::json(400, QJsonObject{{"detail", "Not enough stock"}}));
    tab->findChild<QPushButton*>("reservation_inventory_add")->click();
    ASSERT_TRUE(waitUntil([&] { return navigator->canPop(); }));
    auto* form = qobject_cast<InventoryTransactionForm*>(navigator->top());
    ASSERT_NE(form, nullptr);
    // The test has set neither value yet, so these two checks show that the screen opens the form
    // preset to issue (10) to the guest room (15).
    EXPECT_EQ(form->form()->value("transactionType").toLongLong(), 10);
    EXPECT_EQ(form->form()->value("toLocation").toLongLong(), 15);
    form->form()->setValue("stockItem", 1);
    form->form()->setValue("quantity", "3");
    form->form()->setValue("fromLocation", 1);
    saveShot(*navigator, "booking_stock_form");
    QTest::mouseClick(form->findChild<QPushButton*>("form_submit"), Qt::LeftButton);
    // The reply's detail text becomes the form's error, while the typed 3 and the open page both
    // stay.
    ASSERT_TRUE(waitUntil([&] { return form->form()->error() == "Not enough stock"; }));
    EXPECT_EQ(form->form()->value("quantity").toDouble(), 3.0);
    EXPECT_TRUE(navigator->canPop());

    // The same form is submitted again without retyping, so the body checked below also proves
    // that the refusal lost nothing.
    backend.on("POST", "/api/inventory/transaction/", ScriptedReply::json(201, transactionJson(4)));
    QTest::mouseClick(form->findChild<QPushButton*>("form_submit"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !navigator->canPop(); }));
    // Two posts are recorded by now, the refused one first, hence last().
    const QJsonObject body = backend.requests("POST", "/api/inventory/transaction/").last().json().toObject();
    EXPECT_EQ(body["room_reservation"].toInteger(), 42);
    EXPECT_EQ(body["transaction_type"].toInteger(), 10);
    EXPECT_EQ(body["item"].toInteger(), 1);
    EXPECT_EQ(body["quantity"].toDouble(), 3.0);
    EXPECT_EQ(body["from_location"].toInteger(), 1);
    EXPECT_EQ(body["to_location"].toInteger(), 15);
    EXPECT_EQ(body["notes"].toString(), "");
    // One request came from opening the screen; the second shows that the list reloads after the
    // save.
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/inventory/transaction/") == 2; }));
}

// A loss (60) takes stock from a location and has no destination, while a receipt (50) is the
// reverse.
TEST_F(StockTabTest, LocationsFollowTheType) {
    InventoryTransactionForm form(std::nullopt, PyTupleIntStr{60, "Loss"}, std::nullopt, std::nullopt);
    EXPECT_TRUE(form.fromLocationIsRelevant());
    EXPECT_FALSE(form.toLocationIsRelevant());
    InventoryTransactionForm receiving(std::nullopt, PyTupleIntStr{50, "Receive"}, 1, std::nullopt);
    EXPECT_FALSE(receiving.fromLocationIsRelevant());
    EXPECT_TRUE(receiving.toLocationIsRelevant());
}

}  // namespace
