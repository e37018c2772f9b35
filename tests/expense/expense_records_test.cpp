/*
 * Checks expenses on their way between the backend, the record type and the CSV export. The record
 * tests read and write JSON directly, and the export test parses its own output back to prove that
 * the quoting holds. The service tests run against a scripted backend: one table compares each
 * call's method, path, query and body, another feeds malformed pages, and the last serves a long
 * list in pages to see when fetching stops.
 */
#include "core/json_read.h"
#include "csv_reader.h"
#include "features/expense/expense_export.h"
#include "features/expense/expense_services.h"
#include "request_cases.h"

#include <QJsonArray>

namespace {

// A complete, valid answer in which only the id varies. Tests change single keys of it, so a
// failure can be put down to that key.
QJsonObject expenseJson(qint64 id) {
    return QJsonObject{{"id", id},          {"vendor", 3},          {"vendor_name", "Acme"}, {"category", 2},
                       {"amount", "12.50"}, {"date", "2025-03-05"}, {"payment_mode", 4},     {"notes", "n"}};
}

TEST(ExpenseRecordTest, ReadsAndWrites) {
    QJsonObject answer = expenseJson(9);
    // These two keys come only from the backend; they are added here to show that reading accepts
    // them and writing drops them.
    answer.insert("recorded_by", 12);
    answer.insert("created", "2025-03-05T10:00:00Z");
    const Expense expense = Expense::fromJson(answer);
    EXPECT_EQ(expense.id, 9);
    EXPECT_EQ(expense.vendorName, "Acme");
    EXPECT_EQ(expense.amount, 12.50_money);
    EXPECT_EQ(expense.date, QDate(2025, 3, 5));
    // The display text drops the trailing zero, while the JSON keeps two decimals: 12.5 here,
    // "12.50" below.
    EXPECT_EQ(expense.toString(), "Expense (12.5)");
    // The backend's vendor name and bookkeeping keys are never sent back.
    EXPECT_EQ(expense.toJson(), (QJsonObject{{"id", 9},
                                             {"vendor", 3},
                                             {"category", 2},
                                             {"amount", "12.50"},
                                             {"date", "2025-03-05"},
                                             {"payment_mode", 4},
                                             {"notes", "n"}}));

    Expense fresh;
    fresh.category = 1;
    fresh.amount = 3_money;
    fresh.date = QDate(2025, 3, 5);
    // Values that were never set are written as null, not left out, and the payment mode falls
    // back to 1. An amount of 3 becomes the text "3.00".
    EXPECT_EQ(fresh.toJson(), (QJsonObject{{"id", QJsonValue::Null},
                                           {"vendor", QJsonValue::Null},
                                           {"category", 1},
                                           {"amount", "3.00"},
                                           {"date", "2025-03-05"},
                                           {"payment_mode", 1},
                                           {"notes", QJsonValue::Null}}));
}

TEST(ExpenseRecordTest, PaymentModeDefaultsAndBadKeysFail) {
    QJsonObject noMode = expenseJson(1);
    // A missing key and an explicit null are separate cases for the reader, and both must give
    // mode 1.
    noMode.remove("payment_mode");
    EXPECT_EQ(Expense::fromJson(noMode).paymentMode, 1);
    noMode.insert("payment_mode", QJsonValue::Null);
    EXPECT_EQ(Expense::fromJson(noMode).paymentMode, 1);

    // Values are not converted to fit: a category given as text and an amount given as a number
    // both fail, although their content would make sense. The last two keys are checked as well,
    // even though they are never written back.
    const struct {
        const char* key;
        QJsonValue value;
    } bad[] = {{"category", "2"},      {"amount", 12.5},      {"amount", "twelve"},
               {"date", "05/03/2025"}, {"recorded_by", "me"}, {"created", "yesterday"}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.key);
        QJsonObject object = expenseJson(1);
        object.insert(c.key, c.value);
        // Each row starts from a fresh valid object, so the error can come only from the one key
        // replaced.
        EXPECT_THROW(Expense::fromJson(object), JsonReadError);
    }
}

TEST(ExpenseCsvTest, RowsAreQuotedOneLineAndExact) {
    const QList<PyTupleIntStr> categories{{2, "Utilities"}};
    const QList<PyTupleIntStr> modes{{1, "Cash"}};
    // The payment mode is left unset here, so the default of 1 is what finds "Cash" in the list.
    Expense known;
    known.id = 41;
    known.category = 2;
    known.amount = 1250_money;
    known.date = QDate(2025, 3, 5);
    known.vendorName = "Acme, \"Best\" Ltd";
    known.notes = "first line\nsecond line";
    // Category 99 and mode 7 are in neither list. The row must still be exported, with
    // "Uncategorized" for the category and an empty payment mode.
    Expense unknown;
    unknown.id = 42;
    unknown.category = 99;
    unknown.paymentMode = 7;
    unknown.amount = 0.05_money;
    unknown.date = QDate(2025, 3, 6);

    const QString csv = expensesToCsv({known, unknown}, categories, modes);
    EXPECT_TRUE(csv.startsWith("Date,Category,Vendor,Amount,Payment Mode,Notes,DovrelID\n"));
    EXPECT_FALSE(csv.endsWith('\n'));
    // Quotes inside a value are doubled, the line break in the notes becomes a space, and the
    // amount has no thousands separator: 1250.00, not 1,250.00.
    EXPECT_TRUE(csv.contains("\"Acme, \"\"Best\"\" Ltd\",1250.00,\"Cash\",\"first line second line\",41"));
    const QList<QStringList> rows = parseCsv(csv);
    // The header and two expenses. A line break left in the notes, or a comma left unquoted, would
    // upset the rows or the columns compared next.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1], (QStringList{"March 5, 2025", "Utilities", "Acme, \"Best\" Ltd", "1250.00", "Cash",
                                    "first line second line", "41"}));
    EXPECT_EQ(rows[2], (QStringList{"March 6, 2025", "Uncategorized", "", "0.05", "", "", "42"}));
}

using ExpenseServiceTest = BackendTest;

TEST_F(ExpenseServiceTest, Requests) {
    Expense expense = Expense::fromJson(expenseJson(9));
    // The body of both create and update carries a null id; for the update, the expense is named
    // by the 9 in the path.
    expense.id.reset();
    const QJsonObject body{
        {"id", QJsonValue::Null}, {"vendor", 3},       {"category", 2}, {"amount", "12.50"},
        {"date", "2025-03-05"},   {"payment_mode", 4}, {"notes", "n"}};
    Party vendor;
    vendor.name = "Acme";
    vendor.contactNumberCountryCode = 1;
    vendor.contactNumber = 5550100;
    vendor.country = "US";
    // The vendor's own JSON serves as the expected body and as the reply, so these rows check that
    // the service passes it on, not how a vendor is written.
    const QJsonObject vendorJson = vendor.toJson();
    const QJsonObject page{{"items", QJsonArray{}}, {"count", 0}};
    // Rows for requests without a body give an undefined value, which differs from a JSON null.
    expectRequests(backend,
                   {
                       {"list",
                        [] {
                            await(ExpenseService::fetchExpenses({{"start", "2025-03-01"}, {"limit", "15"}}));
                        },
                        "GET",
                        "/api/expense/",
                        {{"start", "2025-03-01"}, {"limit", "15"}},
                        QJsonValue(QJsonValue::Undefined),
                        ScriptedReply::json(200, page)},
                       {"vendors default page",
                        [] { await(ExpenseService::fetchVendors()); },
                        "GET",
                        "/api/expense/vendor/",
                        {},
                        QJsonValue(QJsonValue::Undefined),
                        ScriptedReply::json(200, page)},
                       {"create",
                        [expense] { await(ExpenseService::createExpense(expense)); },
                        "POST",
                        "/api/expense/",
                        {},
                        body,
                        ScriptedReply::json(201, expenseJson(9))},
                       {"update",
                        [expense] { await(ExpenseService::updateExpense(expense, 9)); },
                        "PUT",
                        "/api/expense/9/",
                        {},
                        body,
                        ScriptedReply::json(200, expenseJson(9))},
                       {"delete",
                        [] { await(ExpenseService::deleteExpense(9)); },
                        "DELETE",
                        "/api/expense/9/",
                        {},
                        QJsonValue(QJsonValue::Undefined),
                        ScriptedReply::empty()},
                       {"create vendor",
                        [vendor] { await(ExpenseService::createVendor(vendor)); },
                        "POST",
                        "/api/expense/vendor/",
                        {},
                        vendorJson,
                        ScriptedReply::json(201, vendorJson)},
                       {"update vendor",
                        [vendor] { await(ExpenseService::updateVendor(vendor, 6)); },
                        "PUT",
                        "/api/expense/vendor/6/",
                        {},
                        vendorJson,
                        ScriptedReply::json(200, vendorJson)},
                       {"delete vendor",
                        [] { await(ExpenseService::deleteVendor(6)); },
                        "DELETE",
                        "/api/expense/vendor/6/",
                        {},
                        QJsonValue(QJsonValue::Undefined),
                        ScriptedReply::empty()},
                   });
}

TEST_F(ExpenseServiceTest, PagedAnswersNeedItemsAndAnIntegerCount) {
    // Each answer breaks one rule of a page: both keys must be there, the count must be whole, so
    // 1.5 is refused, and every item must be an object.
    const struct {
        const char* name;
        QJsonObject answer;
    } bad[] = {{"no items", {{"count", 0}}},
               {"no count", {{"items", QJsonArray{}}}},
               {"real count", {{"items", QJsonArray{}}, {"count", 1.5}}},
               {"item not an object", {{"items", QJsonArray{3}}, {"count", 1}}}};
    for (const auto& c : bad) {
        SCOPED_TRACE(c.name);
        backend.onOnce("GET", "/api/expense/", ScriptedReply::json(200, c.answer));
        EXPECT_THROW(await(ExpenseService::fetchExpenses({})), JsonReadError);
    }
}

TEST_F(ExpenseServiceTest, ExportFetchesEveryPageUntilTheCount) {
    // Slightly more than one page of 5000: the first request brings ids 1 to 5000 and the second
    // the remaining 200. It is static so that the handler, which captures nothing, can read it.
    static constexpr int total = 5200;
    backend.setHandler([](const RecordedRequest& request) -> std::optional<ScriptedReply> {
        qint64 limit = 0;
        qint64 offset = 0;
        for (const auto& [key, value] : request.query) {
            if (key == "limit")
                limit = value.toLongLong();
            if (key == "offset")
                offset = value.toLongLong();
        }
        QJsonArray items;
        // Offsets start at zero and ids at one, so the last item has an id equal to the total. The
        // upper bound is cut at the total, which makes the second page short.
        for (qint64 id = offset; id < std::min<qint64>(offset + limit, total); ++id) {
            items.append(expenseJson(id + 1));
        }
        return ScriptedReply::json(200, QJsonObject{{"items", items}, {"count", total}});
    });
    const QList<Expense> all = await(fetchAllExpenses({{"start", "2025-01-01"}, {"end", "2025-03-01"}}));
    ASSERT_EQ(all.size(), total);
    EXPECT_EQ(all.last().id, total);
    // Exactly two requests: fetching ends once the count is reached, without asking for an empty
    // third page.
    ASSERT_EQ(backend.requests().size(), 2);
    // The date range has to go along with the later page too, or it would be cut from a different
    // list than the first.
    EXPECT_EQ(
        backend.requests().at(1).query,
        (QueryParams{{"start", "2025-01-01"}, {"end", "2025-03-01"}, {"limit", "5000"}, {"offset", "5000"}}));
}

}  // namespace
