/*
 * Types values into store forms to check which are refused and with what message, and checks that
 * a very long stock item name does not widen the screen. The first test is driven by a table: the
 * loop opens each form once, types the refused values one after another and then the accepted one,
 * and reads the recorded writes to see whether anything went out. The fixture scripts a successful
 * reply for each of the three create requests. The second test replaces the essentials and fetches
 * them again through the session before it opens the list and the item's form.
 */
#include "features/expense/ui/expense_form.h"
#include "features/inventory/ui/inventory_transaction_form.h"
#include "features/inventory/ui/stock_item_form.h"
#include "features/inventory/ui/stock_items_list.h"
#include "form_typing.h"
#include "shared/ui/form_state.h"
#include "shared/ui/plain_label.h"
#include "store_fixtures.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>

using namespace form_typing;

namespace {

// Compared exactly with the text under the field, so any change of wording in the forms must be
// repeated here.
const QString kNegative = QStringLiteral("Value must be greater than or equal to 0.");
const QString kNumeric = QStringLiteral("Value must be numeric.");

struct Refusal {
    const char* typed;
    QString message;
};

// A store form whose other fields hold good values: the field under test alone decides whether it is sent.
struct StoreForm {
    // Used only in failure messages, to tell which form of the table failed.
    const char* name;
    std::function<QWidget*()> make;
    // Runs once after the form opens, not before each typed value, so the other fields must keep
    // their values through the refused submits.
    std::function<void(QWidget*)> fillOthers;
    // Names the field both for typing and for reading the error beneath it.
    QString field;
    QList<Refusal> refused;
    const char* accepted;  // the edge value that must go out
    QString write;         // "POST /path/"
};

class StoreFieldRulesTest : public StoreScreenTest {
protected:
    void SetUp() override {
        StoreScreenTest::SetUp();
        backend.on("GET", "/api/expense/vendor/",
                   ScriptedReply::json(200, QJsonObject{{"items", QJsonArray{}}, {"count", 0}}));
        // The three create replies are complete objects with status 201, so the accepted value at
        // the end of each table entry meets a successful answer.
        backend.on("POST", "/api/expense/",
                   ScriptedReply::json(201, QJsonObject{{"id", 3},
                                                        {"vendor", QJsonValue()},
                                                        {"category", 1},
                                                        {"amount", "0.00"},
                                                        {"date", "2025-03-05"},
                                                        {"payment_mode", 1},
                                                        {"notes", ""}}));
        backend.on("POST", "/api/inventory/stock-item/",
                   ScriptedReply::json(
                       201, QJsonObject{{"id", 3}, {"name", "Kettle"}, {"unit", "PCS"}, {"par_level", 0}}));
        backend.on("POST", "/api/inventory/transaction/",
                   ScriptedReply::json(201, QJsonObject{{"id", 8},
                                                        {"actor", "a"},
                                                        {"timestamp", "2025-03-02T10:15:00"},
                                                        {"transaction_type", 50},
                                                        {"item", 1},
                                                        {"quantity", "0.00"},
                                                        {"to_location", 5}}));
    }
};

// Zero is the edge in all three forms: it is accepted, while anything below it is refused. Text
// that is no plain number gets the other message, and for the amount so do numbers that are far
// too large.
TEST_F(StoreFieldRulesTest, AmountsAndQuantitiesThatCannotBeRightAreRefusedAndNothingIsSent) {
    const QList<StoreForm> forms{
        {"expense amount",
         [] { return new ExpenseForm(std::nullopt); },
         [](QWidget* page) { qobject_cast<ExpenseForm*>(page)->form()->setValue("category", 1); },
         "amount",
         {{"-12.50", kNegative}, {"1e30", kNumeric}, {"99999999999999999", kNumeric}, {"abc", kNumeric}},
         "0",
         "POST /api/expense/"},
        {"notify level of a stock item",
         [] { return new StockItemForm(std::nullopt); },
         [](QWidget* page) {
             typeInto(page, "name", "Kettle");
             // The unit is set by its code through the form state, while the name is typed into
             // its field.
             qobject_cast<StockItemForm*>(page)->form()->setValue("unit", "PCS");
         },
         "threshold",
         {{"-5", kNegative}, {"abc", kNumeric}},
         "0",
         "POST /api/inventory/stock-item/"},
        {"quantity of a purchase",
         [] {
             // Type and target location are given by the constructor, which leaves only the item
             // for fillOthers and the quantity for the test.
             return new InventoryTransactionForm(std::nullopt, PyTupleIntStr{50, "Purchase"}, 5,
                                                 std::nullopt);
         },
         [](QWidget* page) {
             qobject_cast<InventoryTransactionForm*>(page)->form()->setValue("stockItem", 1);
         },
         "quantity",
         {{"-3", kNegative}, {"-0.5", kNegative}, {"3 pcs", kNumeric}},
         "0",
         "POST /api/inventory/transaction/"},
    };
    for (const StoreForm& form : forms) {
        QWidget* page = open<QWidget>(form.make);
        ASSERT_TRUE(page) << form.name;
        form.fillOthers(page);
        // Drops what was recorded so far, including the write of the previous form. Otherwise the
        // comparison with exactly one write below would fail from the second form on.
        backend.clearRequests();
        for (const Refusal& bad : form.refused) {
            typeInto(page, form.field, QString::fromUtf8(bad.typed));
            pressSubmit(page);
            // Open requests are answered first, so a write sent by mistake is already on record
            // when the list is checked.
            ASSERT_TRUE(requestsAnswered(backend));
            // A refused value sends nothing, so the page is still there to show its message.
            ASSERT_EQ(writes(backend).join(", ").toStdString(), "") << form.name << ": " << bad.typed;
            EXPECT_EQ(errorUnder(page, form.field), bad.message) << form.name << ": " << bad.typed;
        }
        typeInto(page, form.field, QString::fromUtf8(form.accepted));
        pressSubmit(page);
        // The whole list is compared, so a second write or one to another path fails as well as
        // none.
        EXPECT_TRUE(waitUntil([&] { return writes(backend) == QStringList{form.write}; }))
            << form.name << ": " << writes(backend).join(", ").toStdString();
        EXPECT_EQ(errorUnder(page, form.field), QString()) << form.name;
    }
}

// A name far longer than any screen: the card cuts it, the grid stays inside the window and the tooltip holds
// the whole name.
TEST_F(StoreFieldRulesTest, ALongStockItemNameKeepsTheGridInsideTheWindow) {
    QString longName;
    // The phrase has 41 characters, so 244 repeats give 10004 and the truncation below cuts it to
    // exactly 10000. The spaces matter too, as they offer places where a label could wrap.
    while (longName.size() < 10000) {
        longName += QStringLiteral("Egyptian cotton bath towel, extra large, ");
    }
    longName.truncate(10000);
    QJsonObject essentials = fixtures::essentials({fixtures::room(12)}, {fixtures::roomType(1)});
    // A short name stands beside the long one, so the width checks below cover an ordinary card as
    // well.
    essentials.insert(
        "inventory_stock_items",
        QJsonArray{QJsonObject{{"id", 1}, {"name", longName}, {"unit", "PCS"}, {"par_level", 5}},
                   QJsonObject{{"id", 2}, {"name", "Soap"}, {"unit", "PCS"}, {"par_level", 0}}});
    backend.on("GET", "/api/user/essentials/", ScriptedReply::json(200, essentials));
    // The list takes its stock items from the essentials, so they must be fetched again before it
    // is opened.
    ASSERT_TRUE(await(session->getUserInfo()));

    auto* list = open<StockItemsList>([] { return new StockItemsList; });
    ASSERT_TRUE(list);
    QLabel* name = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QLabel* label : list->findChildren<QLabel*>()) {
            // The label must still hold the whole name as its text. Only what is drawn is cut, so
            // comparing with the full string finds it.
            if (label->text() == longName && label->isVisible()) {
                name = label;
            }
        }
        return name != nullptr;
    }));
    // Lets pending layout work run, so that the widths measured below are the final ones.
    QCoreApplication::processEvents();
    auto* scroll = list->findChild<QScrollArea*>("crud_grid_scroll");
    ASSERT_TRUE(scroll);
    // Content no wider than the viewport means there is nothing to scroll sideways.
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    const int windowWidth = navigator->width();
    for (QWidget* card : list->findChildren<QWidget*>("crud_grid_card")) {
        // Maps the right edge of the card into the navigator's coordinates, the same ones
        // windowWidth is measured in. A card 300 wide at x 20 gives 320.
        EXPECT_LE(card->mapTo(navigator.get(), QPoint(card->width(), 0)).x(), windowWidth);
    }
    EXPECT_LE(name->mapTo(navigator.get(), QPoint(name->width(), 0)).x(), windowWidth);
    EXPECT_TRUE(waitUntil([&] { return name->toolTip() == plainToolTip(longName); }));
    saveShot(*navigator, "stock_items_long_name");

    // The item's own page carries the name in its title, cut the same way.
    StockItem item{1, longName, "PCS", 5};
    auto* form = open<StockItemForm>([item] { return new StockItemForm(item); });
    ASSERT_TRUE(form);
    // A title that asked for its full text width would raise the minimum width of the form and
    // push the window wider.
    EXPECT_LE(form->minimumSizeHint().width(), windowWidth);
    auto* title = form->findChild<QLabel*>("app_bar_title");
    ASSERT_TRUE(title);
    // The tooltip covers the complete title, prefix included, not just the item name.
    EXPECT_TRUE(waitUntil([&] { return title->toolTip() == plainToolTip("Update " + longName); }));
}

}  // namespace
