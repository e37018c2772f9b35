/*
 * Exercises the inventory home, the transaction and stock item forms, the texts of a transaction
 * card and the navigation frames. Tests that go from the home to the transaction form wait for
 * loading to end, press a button, and take the form from the top of the navigator once canPop is
 * true. Leaving that form makes the home fetch the stock again, which is detected by counting GET
 * requests. The checks of location rules, card texts and navigation build widgets directly or call
 * static functions and script no replies.
 */
#include "features/expense/ui/expense_scaffold_navbar.h"
#include "features/inventory/ui/inventory_home.h"
#include "features/inventory/ui/inventory_scaffold_nav_bar.h"
#include "features/inventory/ui/inventory_transaction_form.h"
#include "features/inventory/ui/stock_item_form.h"
#include "features/inventory/ui/transaction_title_and_body.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "store_fixtures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The quantity is text with decimals, so the home has to parse it before it can add rows up.
QJsonObject stockRow(qint64 id, qint64 item, qint64 location, const char* quantity) {
    return QJsonObject{{"id", id}, {"item", item}, {"location", location}, {"quantity", quantity}};
}

// Returns the non-empty texts in the order findChildren yields them, hidden labels included. Tests
// compare the whole list, so adding or reordering labels in a card changes the result.
QStringList labelTexts(QWidget* card) {
    QStringList texts;
    for (QLabel* label : card->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            texts.append(label->text());
        }
    }
    return texts;
}

using InventoryHomeTest = StoreScreenTest;

// Rows 1 and 3 share item 1 and location 5 and must merge into one amount, 2.00 + 3.00 = 5.00.
// Item 9 and location 99 are unknown to the configuration.
TEST_F(InventoryHomeTest, GroupsStockAndSwitchesWithoutARequest) {
    backend.on("GET", "/api/inventory/",
               ScriptedReply::json(200, QJsonArray{stockRow(1, 1, 5, "2.00"), stockRow(2, 2, 15, "1.50"),
                                                   stockRow(3, 1, 5, "3.00"), stockRow(4, 9, 99, "1.00")}));
    InventoryHome* home = open<InventoryHome>([] { return new InventoryHome; });
    ASSERT_TRUE(waitUntil([home] { return !home->isLoading(); }));
    const QList<QWidget*> itemCards =
        home->findChildren<QWidget*>(QRegularExpression("^inventory_item_card_"));
    // Four rows, but only three different items: 1, 2 and 9.
    ASSERT_EQ(itemCards.size(), 3);
    // The total has two decimals and the amount per location has one.
    EXPECT_EQ(labelTexts(home->findChild<QWidget*>("inventory_item_card_1")),
              (QStringList{"Towel", "total 5.00", "Main store", "5.0"}));
    // Unknown items and locations show their code.
    EXPECT_EQ(labelTexts(home->findChild<QWidget*>("inventory_item_card_9")),
              (QStringList{"#9", "total 1.00", "#99", "1.0"}));
    saveShot(*navigator, "inventory_home_by_item");

    // The click is handled synchronously, so the new grouping can be checked without waiting.
    home->findChild<QPushButton*>("inventory_group_by_location")->click();
    EXPECT_EQ(home->viewMode(), UiViewMode::byLocation);
    // The item cards must really be gone, since findChildren also returns hidden widgets.
    EXPECT_EQ(home->findChildren<QWidget*>(QRegularExpression("^inventory_item_card_")).size(), 0);
    // Grouped by location the same rows give 5, 15 and 99.
    ASSERT_EQ(home->locationGroups().size(), 3);
    EXPECT_EQ(home->locationGroups().first().items, (QList<QPair<qint64, double>>{{1, 5.0}}));
    saveShot(*navigator, "inventory_home_by_location");
    // Still the single request of the first load: both views are built from the rows already held.
    EXPECT_EQ(backend.count("GET", "/api/inventory/"), 1);
}

// Adding stock starts as type 50 into location 5, and only the target location applies. After a
// successful submit the form closes and the home reloads.
TEST_F(InventoryHomeTest, AddStockPresetsPurchaseIntoTheMainStoreAndReloads) {
    backend.on("GET", "/api/inventory/", ScriptedReply::json(200, QJsonArray{stockRow(1, 1, 5, "2.00")}));
    InventoryHome* home = open<InventoryHome>([] { return new InventoryHome; });
    ASSERT_TRUE(waitUntil([home] { return !home->isLoading(); }));
    home->findChild<QPushButton*>("fab_new_inventory_transaction")->click();
    ASSERT_TRUE(waitUntil([&] { return navigator->canPop(); }));
    auto* form = qobject_cast<InventoryTransactionForm*>(navigator->top());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->form()->value("transactionType").toLongLong(), 50);
    EXPECT_EQ(form->form()->value("toLocation").toLongLong(), 5);
    EXPECT_FALSE(form->fromLocationIsRelevant());
    form->form()->setValue("stockItem", 1);
    form->form()->setValue("quantity", "4");
    // A location the type hides is never sent.
    form->form()->setValue("fromLocation", 15);
    saveShot(*navigator, "inventory_add_stock_form");

    backend.on("POST", "/api/inventory/transaction/",
               ScriptedReply::json(201, QJsonObject{{"id", 8},
                                                    {"actor", "a"},
                                                    {"timestamp", "2025-03-02T10:15:00"},
                                                    {"transaction_type", 50},
                                                    {"item", 1},
                                                    {"quantity", "4.00"},
                                                    {"to_location", 5}}));
    // Clicks the real button instead of calling submit, so its connection is tested too.
    QTest::mouseClick(form->findChild<QPushButton*>("form_submit"), Qt::LeftButton);
    // The form closes itself after the reply, which leaves only the home and nothing to pop.
    ASSERT_TRUE(waitUntil([&] { return !navigator->canPop(); }));
    const QJsonObject body = backend.requests("POST", "/api/inventory/transaction/").last().json().toObject();
    EXPECT_EQ(body["transaction_type"].toInteger(), 50);
    // Needs an explicit null in the body, as isNull is false for a missing key. The value 15 set
    // above must not get through.
    EXPECT_TRUE(body["from_location"].isNull());
    EXPECT_EQ(body["to_location"].toInteger(), 5);
    EXPECT_TRUE(body["room_reservation"].isNull());
    EXPECT_EQ(body["notes"], QJsonValue(""));
    // The timestamp goes out without a UTC mark.
    EXPECT_FALSE(body["timestamp"].toString().endsWith('Z'));
    // The first request was the initial load, the second follows the closing of the form.
    EXPECT_TRUE(waitUntil([&] { return backend.count("GET", "/api/inventory/") == 2; }));
}

// Splitting starts as type 10 with the card's item chosen, and both locations apply.
TEST_F(InventoryHomeTest, SplitPresetsTheItemAndTransferAndClosingReloads) {
    backend.on("GET", "/api/inventory/", ScriptedReply::json(200, QJsonArray{stockRow(1, 2, 5, "2.00")}));
    InventoryHome* home = open<InventoryHome>([] { return new InventoryHome; });
    ASSERT_TRUE(waitUntil([home] { return !home->isLoading(); }));
    // The number at the end of the object name is the item id, not the id of the stock row.
    home->findChild<QToolButton*>("inventory_split_2")->click();
    ASSERT_TRUE(waitUntil([&] { return navigator->canPop(); }));
    auto* form = qobject_cast<InventoryTransactionForm*>(navigator->top());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->form()->value("stockItem").toLongLong(), 2);
    EXPECT_EQ(form->form()->value("transactionType").toLongLong(), 10);
    EXPECT_TRUE(form->fromLocationIsRelevant());
    EXPECT_TRUE(form->toLocationIsRelevant());
    // Closed without submitting, and the home still has to reload.
    navigator->pop();
    EXPECT_TRUE(waitUntil([&] { return backend.count("GET", "/api/inventory/") == 2; }));
}

// The quantity reads in the chosen item's unit, named by the configuration's label at the end of the input;
// while no item is chosen there is none.
TEST_F(InventoryHomeTest, TheQuantityNamesTheChosenItemsUnit) {
    InventoryHome* home = open<InventoryHome>([] { return new InventoryHome; });
    // The stock itself does not matter here, only that loading has ended.
    ASSERT_TRUE(waitUntil([home] { return !home->isLoading(); }));
    home->findChild<QPushButton*>("fab_new_inventory_transaction")->click();
    ASSERT_TRUE(waitUntil([&] { return navigator->canPop(); }));
    auto* form = qobject_cast<InventoryTransactionForm*>(navigator->top());
    ASSERT_NE(form, nullptr);
    auto* quantity = form->findChild<FormTextField*>("quantity");
    ASSERT_NE(quantity, nullptr);
    // Looks the label up anew on each call and treats a missing label and a hidden one alike, so
    // the test does not depend on which of the two the field uses.
    const auto shownSuffix = [&]() -> QString {
        auto* label = quantity->findChild<QLabel*>("quantity_suffix");
        return label && label->isVisible() ? label->text() : QString();
    };
    EXPECT_EQ(shownSuffix(), QString()) << "no unit before an item is chosen";
    form->form()->setValue("stockItem", 1);
    // "Pieces" is the label the configuration gives for the unit code "PCS".
    EXPECT_EQ(shownSuffix(), "Pieces");
    auto* label = quantity->findChild<QLabel*>("quantity_suffix");
    ASSERT_NE(label, nullptr);
    // The label's position is relative to its parent, so this comparison holds only while the
    // label is a direct child of the line edit.
    const QRect input = quantity->lineEdit()->rect();
    EXPECT_TRUE(input.contains(QRect(label->pos(), label->size()))) << "the unit stands inside the input";
    EXPECT_GE(quantity->lineEdit()->textMargins().right(), label->width()) << "typed digits stop before it";
    // An empty QVariant clears the choice, and the unit must disappear with it.
    form->form()->setValue("stockItem", QVariant());
    EXPECT_EQ(shownSuffix(), QString());
    navigator->pop();

    // An item given by the caller (a card's split action) shows its unit at once.
    StockItem soap;
    soap.id = 2;
    soap.name = "Soap";
    soap.unit = "PCS";
    navigator->push([soap] {
        return new InventoryTransactionForm(soap, PyTupleIntStr{10, "Transfer"}, std::nullopt, std::nullopt);
    });
    form = qobject_cast<InventoryTransactionForm*>(navigator->top());
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->findChild<QLabel*>("quantity_suffix"), nullptr);
    EXPECT_EQ(form->findChild<QLabel*>("quantity_suffix")->text(), "Pieces");
    navigator->pop();
}

// The 500 is given once, so the first load fails and the refresh meets the empty list registered
// later. The error text is a general one, not the detail from the server.
TEST_F(InventoryHomeTest, FailedLoadOffersRefreshAndEmptyStockShowsTheNotice) {
    backend.onOnce("GET", "/api/inventory/", ScriptedReply::json(500, QJsonObject{{"detail", "boom"}}));
    InventoryHome* home = open<InventoryHome>([] { return new InventoryHome; });
    ASSERT_TRUE(waitUntil([home] { return !home->isLoading(); }));
    EXPECT_EQ(home->errorText(), "Error Occurred");
    backend.on("GET", "/api/inventory/", ScriptedReply::json(200, QJsonArray{}));
    QPushButton* refresh = nullptr;
    for (QPushButton* button : home->findChildren<QPushButton*>()) {
        // Only the visible button counts, because hidden ones are found as well.
        if (button->text() == "Refresh" && button->isVisible()) {
            refresh = button;
        }
    }
    ASSERT_NE(refresh, nullptr);
    refresh->click();
    // The error text has to be empty too. Loading may still read as false from the failed attempt,
    // so that condition alone could end the wait too early.
    ASSERT_TRUE(waitUntil([home] { return !home->isLoading() && home->errorText().isEmpty(); }));
    EXPECT_TRUE(home->findChild<QWidget*>("inventory_empty_notice")->isVisible());
}

// Without a type neither location applies. Type 50 uses only the target, 60, 70 and 80 only the
// source, and 10 and 1 use both.
TEST_F(InventoryHomeTest, LocationsByType) {
    const struct {
        std::optional<qint64> type;
        bool from;
        bool to;
    } cases[] = {{std::nullopt, false, false},
                 {50, false, true},
                 {60, true, false},
                 {70, true, false},
                 {80, true, false},
                 {10, true, true},
                 {1, true, true}};
    for (const auto& c : cases) {
        // In the trace -1 stands for the case without a type.
        SCOPED_TRACE(c.type.value_or(-1));
        std::optional<PyTupleIntStr> type;
        if (c.type) {
            // The name is the same for each type, so only the code can decide which locations
            // apply.
            type = PyTupleIntStr{*c.type, "Type"};
        }
        InventoryTransactionForm form(std::nullopt, type, std::nullopt, std::nullopt);
        EXPECT_EQ(form.fromLocationIsRelevant(), c.from);
        EXPECT_EQ(form.toLocationIsRelevant(), c.to);
    }
}

using StockItemFormTest = StoreScreenTest;

// The par level 5 is shown as "5.0", and the typed "8" goes out as a number. The body has id 0
// because the path names the item.
TEST_F(StockItemFormTest, UpdateSendsIdZeroAndShowsTheParLevel) {
    StockItem towel{1, "Towel", "PCS", 5};
    StockItemForm* form = open<StockItemForm>([towel] { return new StockItemForm(towel); });
    EXPECT_EQ(form->form()->value("threshold").toString(), "5.0");
    backend.on("PUT", "/api/inventory/stock-item/1/",
               ScriptedReply::json(
                   200, QJsonObject{{"id", 1}, {"name", "Towel"}, {"unit", "PCS"}, {"par_level", 8}}));
    form->form()->setValue("threshold", "8");
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return backend.count("PUT", "/api/inventory/stock-item/1/") == 1; }));
    // Compares the complete body, so an additional field would fail as well as a wrong one.
    EXPECT_EQ(backend.requests("PUT", "/api/inventory/stock-item/1/").first().json().toObject(),
              (QJsonObject{{"id", 0}, {"name", "Towel"}, {"unit", "PCS"}, {"par_level", 8}}));

    // A form without an item starts at a level of zero, shown with one decimal.
    StockItemForm fresh(std::nullopt);
    EXPECT_EQ(fresh.form()->value("threshold").toString(), "0.0");
}

// Where the configuration has no name, the card shows # and the code. The place is taken from
// whichever location is set: the target in the first two cases, the source in the third.
TEST_F(InventoryHomeTest, TransactionCardShowsCodesItCannotName) {
    struct Case {
        qint64 item;
        qint64 type;
        std::optional<qint64> from;
        std::optional<qint64> to;
        QString itemText;
        QString typeText;
        QString placeText;
    };
    const QList<Case> cases{
        {1, 50, std::nullopt, 5, "Towel", "Purchase", "Main store"},
        {9, 33, std::nullopt, 77, "#9", "#33", "#77"},
        {2, 60, 88, std::nullopt, "Soap", "Loss", "#88"},
    };
    QWidget context;
    for (const Case& c : cases) {
        InventoryTransaction transaction;
        transaction.item = c.item;
        transaction.transactionType = c.type;
        transaction.fromLocation = c.from;
        transaction.toLocation = c.to;
        transaction.timestamp = QDateTime(QDate(2025, 3, 4), QTime(10, 0));
        const auto [title, body] = transactionTitleAndBody(transaction, &context, false);
        EXPECT_EQ(title->findChild<QLabel*>("transaction_item")->text(), c.itemText);
        EXPECT_EQ(title->findChild<QLabel*>("transaction_type")->text(), c.typeText);
        EXPECT_EQ(title->findChild<QLabel*>("transaction_locations")->text(), c.placeText);
        // Deleted in each round, so the widgets of one case do not outlive it.
        delete title;
        delete body;
    }
}

// The inventory bar reports no selection for a location it does not know, as with the vendors
// page, while the expense bar falls back to 0. A query string does not disturb the match: the
// transactions page with ?stock_item=4 still gives 2.
TEST(ScaffoldNavBarTest, SelectionByLocation) {
    const struct {
        const char* location;
        std::optional<int> inventory;
        int expense;
    } cases[] = {{"/inventory/home", 0, 0},
                 {"/inventory/stock-items", 1, 0},
                 {"/inventory/transactions?stock_item=4", 2, 0},
                 {"/expenses/vendors", std::nullopt, 1},
                 {"/expenses/home", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(InventoryScaffoldNavBar::calculateSelectedIndex(c.location), c.inventory);
        EXPECT_EQ(ExpenseScaffoldNavBar::calculateSelectedIndex(c.location), c.expense);
    }
}

// Tests both sides of the limit: at 699 the bottom bar is shown, at 700 the rail takes its place.
TEST(ScaffoldNavBarTest, RailFromSevenHundredPixels) {
    for (const auto& [width, rail] : {std::pair{699, false}, std::pair{700, true}}) {
        SCOPED_TRACE(width);
        InventoryScaffoldNavBar frame(new QWidget);
        frame.resize(width, 500);
        // The frame must be shown, because isVisible is false for children of a hidden window.
        // Processing events then lets the new size take effect before the checks.
        frame.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(frame.showsRail(), rail);
        EXPECT_EQ(frame.findChild<QWidget*>("nav_bottom_bar")->isVisible(), !rail);
        saveShot(frame, rail ? "inventory_frame_rail" : "inventory_frame_bottom_bar");
    }
}

}  // namespace
