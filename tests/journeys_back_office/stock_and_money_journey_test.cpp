/*
 * Walks the back office through its own window to record an expense, a stock item and a purchase,
 * and then checks the JSON each submit sends. A journey opens a page, fills the form and, where
 * amounts or quantities matter, first offers values the form has to refuse. It then calls
 * app.mark() and passes the mark to onlyWrite after the submit, so the mark has to be taken after
 * the refused attempts and before the good one. The last journey also measures the resulting card
 * against the list and the window.
 */
#include "back_office_journey.h"
#include "shared/ui/searchable_dropdown_field.h"

#include <QClipboard>
#include <QDate>
#include <QGuiApplication>
#include <QJsonArray>
#include <QListWidget>

namespace {

// Amounts that are negative or that cannot be read as money.
const QStringList kBadMoney{QStringLiteral("-12.50"), QStringLiteral("1e30"),
                            QStringLiteral("99999999999999999")};

TEST_F(BackOfficeJourney, AnExpenseIsSavedOnceAndImpossibleAmountsAreRefused) {
    ASSERT_TRUE(open(QStringLiteral("/expenses/home"), QStringLiteral("expenses_list")));
    ASSERT_TRUE(app.click(QStringLiteral("fab_new_expense")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("expense_form"), 10000));
    ASSERT_TRUE(chooseFirst(QStringLiteral("category")));
    ASSERT_TRUE(chooseFirst(QStringLiteral("paymentMode")));
    // A fatal assertion inside a helper only leaves the helper, so the wrapper is what stops the
    // test here when a bad amount gets through.
    ASSERT_NO_FATAL_FAILURE(expectRefused(QStringLiteral("amount"), kBadMoney));

    const qsizetype since = app.mark();
    ASSERT_TRUE(fill(QStringLiteral("amount"), QStringLiteral("12.50")));
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject body = onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/expense/"));
    // The amount is compared as a JSON string. A number 12.5 would fail, and so would a string
    // that lost its last zero.
    EXPECT_EQ(body.value("amount"), QJsonValue(QStringLiteral("12.50")));
    // The test never fills the date, so the form itself has to put in today's.
    EXPECT_EQ(body.value("date").toString(), QDate::currentDate().toString(Qt::ISODate));
    // Category and payment mode have to go out as JSON numbers, not as the labels picked in the
    // form.
    EXPECT_TRUE(body.value("category").isDouble());
    EXPECT_TRUE(body.value("payment_mode").isDouble());
    EXPECT_TRUE(app.waitUntil([&] { return !app.find(QStringLiteral("expense_form")); }, 10000))
        << "the form closes once the expense is saved";
}

TEST_F(BackOfficeJourney, AStockItemAndAPurchaseAreSavedOnceAndNegativeQuantitiesAreRefused) {
    ASSERT_TRUE(open(QStringLiteral("/inventory/stock-items"), QStringLiteral("stock_items_list")));
    ASSERT_TRUE(app.click(QStringLiteral("crud_grid_add")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("stock_item_form"), 10000));
    ASSERT_TRUE(fill(QStringLiteral("name"), QStringLiteral("Olive oil")));
    ASSERT_TRUE(choose(QStringLiteral("unit"), QStringLiteral("litre")));
    ASSERT_NO_FATAL_FAILURE(expectRefused(QStringLiteral("threshold"), {QStringLiteral("-5")}));
    qsizetype since = app.mark();
    ASSERT_TRUE(fill(QStringLiteral("threshold"), QStringLiteral("4")));
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject item =
        onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/inventory/stock-item/"));
    EXPECT_EQ(item.value("name").toString(), QStringLiteral("Olive oil"));
    // The unit is picked by its label "litre" but sent as "l", and the field called threshold in
    // the form is sent as par_level.
    EXPECT_EQ(item.value("unit").toString(), QStringLiteral("l"));
    EXPECT_EQ(item.value("par_level").toDouble(), 4.0);
    ASSERT_TRUE(app.waitUntil([&] { return !app.find(QStringLiteral("stock_item_form")); }, 10000));

    // A purchase of shampoo into the main store.
    ASSERT_TRUE(open(QStringLiteral("/inventory/home"), QStringLiteral("inventory_home")));
    ASSERT_TRUE(app.click(QStringLiteral("fab_new_inventory_transaction")));
    auto* stockItem = app.waitFor<SearchableDropdownField>(QStringLiteral("stockItem"), 10000);
    ASSERT_NE(stockItem, nullptr);
    // The item is picked from the searchable list the field opens.
    ASSERT_TRUE(app.click(QStringLiteral("stockItem_input")));
    auto* items = app.waitFor<QListWidget>(QStringLiteral("stockItem_list"));
    ASSERT_NE(items, nullptr);
    const QList<QListWidgetItem*> shampoo = items->findItems(QStringLiteral("Shampoo"), Qt::MatchStartsWith);
    // Exactly one entry may match, otherwise first() below could pick another item than the one
    // whose key is checked.
    ASSERT_EQ(shampoo.size(), 1);
    // visualItemRect gives viewport coordinates, so the row has to be scrolled into view first.
    // For a row out of sight the click would land outside the viewport.
    items->scrollToItem(shampoo.first());
    app.click(items->viewport(), items->visualItemRect(shampoo.first()).center());
    // This confirms that the click reached the right row. The same key is expected as the number 3
    // in the purchase sent below.
    ASSERT_EQ(stockItem->currentKey(), QStringLiteral("3"));
    ASSERT_NO_FATAL_FAILURE(expectRefused(QStringLiteral("quantity"), {QStringLiteral("-3")}));
    since = app.mark();
    ASSERT_TRUE(fill(QStringLiteral("quantity"), QStringLiteral("3")));
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject purchase =
        onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/inventory/transaction/"));
    EXPECT_EQ(purchase.value("item").toInteger(), 3);
    EXPECT_EQ(purchase.value("quantity").toDouble(), 3.0);
    // The test chooses neither the transaction type nor the location, so both values have to come
    // from the form.
    EXPECT_EQ(purchase.value("transaction_type").toInteger(), 50);
    EXPECT_EQ(purchase.value("to_location").toInteger(), 5);
    EXPECT_TRUE(
        app.waitUntil([&] { return !app.find(QStringLiteral("inventory_transaction_form")); }, 10000));
    // The stock of shampoo grows by the three litres bought.
    EXPECT_TRUE(showsText(QStringLiteral("inventory_home"), QStringLiteral("total 10.50")));
}

// A name pasted at full length is saved as it is, and the list cuts it to the card with the whole name as
// its tooltip, instead of pushing the grid off screen.
TEST_F(BackOfficeJourney, AStockItemWithAVeryLongNameKeepsTheListOnScreen) {
    // The name starts with 5 characters and grows by 6 a round, so the loop ends at 10001 and
    // truncate takes off one. The result ends in "line" and not in a blank.
    QString longName = QStringLiteral("Linen");
    while (longName.size() < 10000) {
        longName += QStringLiteral(" linen");
    }
    longName.truncate(10000);
    auto* list = open(QStringLiteral("/inventory/stock-items"), QStringLiteral("stock_items_list"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(app.click(QStringLiteral("crud_grid_add")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("stock_item_form"), 10000));
    auto* name = app.waitFor<QLineEdit>(QStringLiteral("name_input"));
    ASSERT_NE(name, nullptr);
    QGuiApplication::clipboard()->setText(longName);
    app.type(name, QString());
    app.key(Qt::Key_V, Qt::ControlModifier, name);
    // The field is checked before the submit, so a name cut short by the field is told apart from
    // one cut on its way out.
    ASSERT_EQ(name->text(), longName);
    ASSERT_TRUE(choose(QStringLiteral("unit"), QStringLiteral("pieces")));
    const qsizetype since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject item =
        onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/inventory/stock-item/"));
    EXPECT_EQ(item.value("name").toString(), longName);
    ASSERT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("stock_item_form")); }, 10000));

    QLabel* shown = nullptr;
    // The lambda stores the label it finds in shown, which is therefore set once this assertion
    // has passed.
    ASSERT_TRUE(app.waitUntil(
        [&] {
            // The card may cut its text, so the label is recognised by how its text begins and by
            // the first 60 characters of the name in its tooltip.
            for (QLabel* label : list->findChildren<QLabel*>()) {
                if (label->isVisible() && label->toolTip().contains(longName.left(60)) &&
                    label->text().startsWith(QStringLiteral("Linen linen"))) {
                    shown = label;
                    return true;
                }
            }
            return false;
        },
        10000))
        << "no card shows the new item with its whole name as tooltip";
    // The label may sit several widgets deep, so its corner is mapped into the list's coordinates
    // before its right edge is compared with the list's width. findChildren guarantees that the
    // list is an ancestor, as mapTo requires.
    const QRect onList(shown->mapTo(list, QPoint(0, 0)), shown->size());
    EXPECT_LE(onList.right(), list->width()) << "the card stays within the list";
    // A list stretched by the long name would still contain its card, so the list is held against
    // the window as well.
    EXPECT_LE(list->width(), app.window().width());
}

}  // namespace
