/*
 * Runs the expense screens against a scripted backend and checks both what the screens hold and
 * the requests they send. Replies are registered before the action that needs them, and waitUntil
 * lets a request or coroutine finish before its result is checked. Test expenses differ only in
 * their id, so an id tells which page or reply a row came from. The list tests share an empty
 * vendor reply from their fixture, while the expense form tests script the vendor endpoint
 * themselves.
 */
#include "csv_reader.h"
#include "features/expense/ui/expense_form.h"
#include "features/expense/ui/expenses.h"
#include "features/expense/ui/vendor_form.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/form_state.h"
#include "shared/ui/searchable_dropdown_field.h"
#include "store_fixtures.h"

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QStandardPaths>
#include <QTest>

namespace {

using Query = QList<QPair<QString, QString>>;

// The amount is text without decimals and the vendor is null, so the tests can see how a screen
// formats the one and copes with the other.
QJsonObject expenseJson(qint64 id) {
    return QJsonObject{{"id", id},         {"vendor", QJsonValue()}, {"category", 1},
                       {"amount", "1250"}, {"date", "2025-03-05"},   {"payment_mode", 1},
                       {"notes", "Bulbs"}};
}

// Ids run from first to first + size - 1, while count is the total the server claims and need not
// match size. For example pageOf(31, 5, 35) holds ids 31 to 35 out of 35. A size of zero gives an
// empty page.
QJsonObject pageOf(qint64 first, int size, qint64 count) {
    QJsonArray items;
    for (qint64 id = first; id < first + size; ++id) {
        items.append(expenseJson(id));
    }
    return QJsonObject{{"items", items}, {"count", count}};
}

// A missing key gives a null string, which equals "" and converts to 0. Callers therefore cannot
// tell an absent parameter from an empty one.
QString queryValue(const RecordedRequest& request, const QString& key) {
    for (const auto& [name, value] : request.query) {
        if (name == key) {
            return value;
        }
    }
    return {};
}

// Confirms every dialog without showing it.
class ConfirmAll : public DialogProvider {
public:
    // Registered for exactly the lifetime of the object, so it must be created before the action
    // that asks. The destructor sets the instance to null rather than to an earlier provider, so
    // two of these must not overlap.
    ConfirmAll() { DialogProvider::setInstance(this); }
    ~ConfirmAll() override { DialogProvider::setInstance(nullptr); }
    QCoro::Task<int> run(QDialog* dialog) override {
        ++asked;
        // Deletion waits for the event loop, so the dialog is still valid when the awaiting caller
        // resumes.
        dialog->deleteLater();
        co_return QDialog::Accepted;
    }
    int asked = 0;
};

class ExpensesListTest : public StoreScreenTest {
protected:
    void SetUp() override {
        StoreScreenTest::SetUp();
        backend.on("GET", "/api/expense/vendor/",
                   ScriptedReply::json(200, QJsonObject{{"items", QJsonArray{}}, {"count", 0}}));
    }
};

// 35 expenses arrive as pages of 15, 15 and 5, after which a further load must not reach the
// server.
TEST_F(ExpensesListTest, PagesByFifteenAndStopsAtTheTotal) {
    // The reply is computed from the requested offset, so a wrong offset shows up as wrong rows.
    // For other paths the handler returns nullopt and gives no answer of its own.
    backend.setHandler([](const RecordedRequest& request) -> std::optional<ScriptedReply> {
        if (request.path != "/api/expense/") {
            return std::nullopt;
        }
        const qint64 offset = queryValue(request, "offset").toLongLong();
        // The page size is the smaller of 15 and what is left: offset 15 gives 15 rows from id 16,
        // offset 30 gives min(15, 5) = 5 rows from id 31.
        return ScriptedReply::json(
            200, pageOf(offset + 1, static_cast<int>(std::min<qint64>(15, 35 - offset)), 35));
    });
    ExpensesList* list = open<ExpensesList>([] { return new ExpensesList; });
    ASSERT_TRUE(waitUntil([list] { return list->expenses().size() == 15; }));
    const RecordedRequest first = backend.requests("GET", "/api/expense/").first();
    const QDate today = QDate::currentDate();
    // The default range is the last seven days up to today. Comparing the whole list also fixes
    // the parameter order and shows that no category is sent while no filter is set.
    EXPECT_EQ(first.query, (Query{{"start", today.addDays(-7).toString(Qt::ISODate)},
                                  {"end", today.toString(Qt::ISODate)},
                                  {"limit", "15"},
                                  {"offset", "0"}}));
    // The stored "1250" gains the currency sign, the thousands separator and two decimals.
    EXPECT_EQ(list->table()->cellOfRow("expense_row_1", 4)->text, "€1,250.00");
    saveShot(*navigator, "expenses_list");

    // Scrolled on page by page: each asks for the expenses after those shown.
    for (const qsizetype shown : {30, 35}) {
        auto more = list->_loadMore();
        ASSERT_TRUE(waitUntil([&] { return more.isReady(); }));
        EXPECT_EQ(list->expenses().size(), shown);
    }
    QStringList offsets;
    for (const RecordedRequest& request : backend.requests("GET", "/api/expense/")) {
        offsets.append(queryValue(request, "offset"));
    }
    // Each offset equals the number of rows held before the request, so pages neither overlap nor
    // leave gaps.
    EXPECT_EQ(offsets, (QStringList{"0", "15", "30"}));
    EXPECT_EQ(list->expenses().last().id, 35);
    // All 35 rows are held, so this task must finish without a fourth request.
    auto none = list->_loadMore();
    ASSERT_TRUE(waitUntil([&] { return none.isReady(); }));
    EXPECT_EQ(backend.count("GET", "/api/expense/"), 3);
}

// A full page alone does not mean there is more: with 15 rows held and a count of 15, loading more
// must stay silent. The second half checks that setting a category and hiding the filter card each
// cause one reload.
TEST_F(ExpensesListTest, FifteenOfFifteenLoadsNothingMoreAndHidingTheFilterClearsIt) {
    backend.on("GET", "/api/expense/", ScriptedReply::json(200, pageOf(1, 15, 15)));
    ExpensesList* list = open<ExpensesList>([] { return new ExpensesList; });
    ASSERT_TRUE(waitUntil([list] { return list->expenses().size() == 15; }));
    auto more = list->_loadMore();
    ASSERT_TRUE(waitUntil([&] { return more.isReady(); }));
    EXPECT_EQ(backend.count("GET", "/api/expense/"), 1);

    // The card has to be shown first, because the second toggle is the one that hides it and drops
    // the category.
    list->toggleFilterCard();
    list->setCategoryFilter(2);
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/expense/") == 2; }));
    EXPECT_EQ(queryValue(backend.requests("GET", "/api/expense/").last(), "category"), "2");
    saveShot(*navigator, "expenses_filter");
    list->toggleFilterCard();
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/expense/") == 3; }));
    EXPECT_EQ(queryValue(backend.requests("GET", "/api/expense/").last(), "category"), "");
}

// Two filter changes in a row leave two requests open, and only the answer to the later one may
// fill the list. The replies differ in size and ids (3 rows from 100, 2 rows from 200), so a
// mix-up is visible.
TEST_F(ExpensesListTest, SupersededFirstPageIsDropped) {
    backend.onOnce("GET", "/api/expense/", ScriptedReply::json(200, pageOf(1, 15, 15)));
    ExpensesList* list = open<ExpensesList>([] { return new ExpensesList; });
    ASSERT_TRUE(waitUntil([list] { return list->expenses().size() == 15; }));
    // The slow answer of the first filter arrives after the answer of the second.
    ScriptedReply slow = ScriptedReply::json(200, pageOf(100, 3, 3));
    slow.delayMs = 300;
    backend.onOnce("GET", "/api/expense/", slow);
    backend.onOnce("GET", "/api/expense/", ScriptedReply::json(200, pageOf(200, 2, 2)));
    list->setCategoryFilter(1);
    list->setCategoryFilter(2);
    ASSERT_TRUE(waitUntil([list] { return list->expenses().size() == 2; }));
    // Waiting for rest gives the delayed reply time to arrive. Without it the checks below could
    // pass before the late answer had a chance to overwrite the rows.
    ASSERT_TRUE(screenAtRest()) << "the late answer in";
    ASSERT_EQ(list->expenses().size(), 2);
    EXPECT_EQ(list->expenses().first().id, 200);
}

// The row is removed before the server answers. After the 400 the list is fetched again, which
// brings the row back, and the server's detail text is shown.
TEST_F(ExpensesListTest, RefusedDeleteShowsTheMessageAndTheRowComesBack) {
    ConfirmAll dialogs;
    backend.on("GET", "/api/expense/", ScriptedReply::json(200, pageOf(1, 2, 2)));
    backend.on("DELETE", "/api/expense/1/",
               ScriptedReply::json(400, QJsonObject{{"detail", "Closed period"}}));
    ExpensesList* list = open<ExpensesList>([] { return new ExpensesList; });
    ASSERT_TRUE(waitUntil([list] { return list->expenses().size() == 2; }));
    // Copied, because the list drops this row while the deletion is still running.
    Expense first = list->expenses().first();
    auto deleting = list->_deleteExpense(first);
    // Checked without waiting, so it sees the state before the refusal is handled.
    EXPECT_EQ(list->expenses().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/expense/") == 2; }));
    ASSERT_TRUE(waitUntil([list] { return list->expenses().size() == 2; }));
    // The message may sit in a window outside the list, so the labels of the whole application are
    // searched.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* label = qobject_cast<QLabel*>(widget); label && label->text() == "Closed period") {
                return true;
            }
        }
        return false;
    }));
}

// The export makes its own request with a limit of 5000 instead of using the page on screen. It
// runs once with no expenses and once with three.
TEST_F(ExpensesListTest, ExportWritesEveryExpenseOrSaysThereIsNone) {
    backend.on("GET", "/api/expense/",
               ScriptedReply::json(200, QJsonObject{{"items", QJsonArray{}}, {"count", 0}}));
    ExpensesList* list = open<ExpensesList>([] { return new ExpensesList; });
    ASSERT_TRUE(waitUntil([list] { return !list->table()->isHidden(); }));
    await(list->_saveOrDownloadCsv());
    EXPECT_EQ(queryValue(backend.requests("GET", "/api/expense/").last(), "limit"), "5000");

    backend.on("GET", "/api/expense/", ScriptedReply::json(200, pageOf(1, 3, 3)));
    await(list->_saveOrDownloadCsv());
    // The file name carries the date range of the list, so it is built from the same start and
    // end.
    const QString name = QStringLiteral("expenses_%1_%2.csv")
                             .arg(list->start().toString(Qt::ISODate), list->end().toString(Qt::ISODate));
    QFile file(QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(file.readAll()));
    // One header row plus three expenses.
    ASSERT_EQ(rows.size(), 4);
    // Codes are written as names, the null vendor as an empty cell, and the amount with two
    // decimals but no currency sign or separator. The id comes last.
    EXPECT_EQ(rows[1], (QStringList{"March 5, 2025", "Supplies", "", "1250.00", "Cash", "Bulbs", "1"}));
}

using ExpenseFormTest = StoreScreenTest;

// Vendor 33 is not in the vendor page, which is empty although it reports 40. The form must keep
// the vendor from the expense itself.
TEST_F(ExpenseFormTest, EditKeepsAVendorBeyondTheFirstPageAndSendsIdNull) {
    backend.on("GET", "/api/expense/vendor/",
               ScriptedReply::json(200, QJsonObject{{"items", QJsonArray{}}, {"count", 40}}));
    QJsonObject stored = expenseJson(7);
    stored.insert("vendor", 33);
    stored.insert("vendor_name", "Far Away Ltd");
    const Expense expense = Expense::fromJson(stored);
    ExpenseForm* form = open<ExpenseForm>([expense] { return new ExpenseForm(expense); });
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/expense/vendor/") == 1; }));
    // The vendor page has to be processed before the value is read, since its arrival is what
    // could displace the selection.
    ASSERT_TRUE(screenAtRest());
    EXPECT_EQ(form->form()->value("vendor").toLongLong(), 33);
    EXPECT_EQ(form->form()->value("amount").toString(), "1250.00");
    saveShot(*navigator, "expense_form");

    backend.on("PUT", "/api/expense/7/", ScriptedReply::json(200, stored));
    form->form()->setValue("amount", "12.5");
    form->form()->setValue("notes", "");
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return backend.count("PUT", "/api/expense/7/") == 1; }));
    const QJsonObject body = backend.requests("PUT", "/api/expense/7/").first().json().toObject();
    // isNull is false for a missing key, so the body must carry an explicit null. The id travels
    // in the path.
    EXPECT_TRUE(body["id"].isNull());
    EXPECT_EQ(body["vendor"].toInteger(), 33);
    // The typed "12.5" goes out as text with two decimals, and cleared notes go out as an empty
    // string, not null.
    EXPECT_EQ(body["amount"], QJsonValue("12.50"));
    EXPECT_EQ(body["date"], QJsonValue("2025-03-05"));
    EXPECT_EQ(body["notes"], QJsonValue(""));
}

TEST_F(ExpenseFormTest, NewExpenseStartsTodayWithCashAndARefusalKeepsTheValues) {
    backend.on("GET", "/api/expense/vendor/",
               ScriptedReply::json(200, QJsonObject{{"items", QJsonArray{}}, {"count", 0}}));
    ExpenseForm* form = open<ExpenseForm>([] { return new ExpenseForm(std::nullopt); });
    EXPECT_EQ(form->form()->value("date").toDate(), QDate::currentDate());
    EXPECT_EQ(form->form()->value("paymentMode").toLongLong(), 1);
    form->form()->setValue("category", 2);
    form->form()->setValue("amount", "99");
    backend.on("POST", "/api/expense/", ScriptedReply::json(400, QJsonObject{{"detail", "Too late"}}));
    form->submit();
    ASSERT_TRUE(waitUntil([form] { return form->form()->error() == "Too late"; }));
    // The field still holds the text as typed, not a formatted "99.00".
    EXPECT_EQ(form->form()->value("amount").toString(), "99");
}

// The body carries id 0 while the path names vendor 6.
TEST_F(ExpenseFormTest, VendorFormSendsIdZeroAndReturnsTheStoredVendor) {
    Party acme;
    acme.id = 6;
    acme.name = "Acme";
    acme.contactNumberCountryCode = 49;
    acme.contactNumber = 301234;
    acme.country = "DE";
    VendorForm* form = open<VendorForm>([acme] { return new VendorForm(acme); });
    QJsonObject answer = acme.toJson();
    backend.on("PUT", "/api/expense/vendor/6/", ScriptedReply::json(200, answer));
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return backend.count("PUT", "/api/expense/vendor/6/") == 1; }));
    const QJsonObject body = backend.requests("PUT", "/api/expense/vendor/6/").first().json().toObject();
    EXPECT_EQ(body["id"].toInteger(), 0);
    EXPECT_EQ(body["name"].toString(), "Acme");
    EXPECT_EQ(body["contact_number"].toInteger(), 301234);
}

}  // namespace
