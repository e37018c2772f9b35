/*
 * Runs nine CSV writers over prepared records and reads their output back with parseCsv(). The
 * helpers give their lookup lists the same ids as the records, so that names found by id are
 * formula texts too. One table pairs each writer with its number of header rows and its typed
 * columns, and one loop checks those columns first and then each cell of the data rows. An
 * ordinary phone number is tested apart at the end.
 */
#include "csv_reader.h"
#include "features/board/board_csv.h"
#include "features/expense/expense_export.h"
#include "features/housekeeping/task_board.h"
#include "features/invoices/invoice_csv.h"
#include "features/reports/breakfast_report.h"
#include "features/reports/food_sale.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <functional>

// Every CSV file the client writes itself, fed records in which every text staff or settings can type starts
// a formula: each such cell reaches the file with a leading "'", and no cell of any row starts a formula. The
// one exception is a phone number of only "+", digits and blanks, which no spreadsheet runs.
namespace {

// A different formula start for each text, so each column's cell can be told apart.
QString formulaText(int n) {
    // n picks the start by remainder and is also written into the text, so 1 and 7 both begin with
    // + but still differ. The quotes inside the text make each cell need CSV quoting as well.
    static const QStringList starts{QStringLiteral("="), QStringLiteral("+"),   QStringLiteral("-"),
                                    QStringLiteral("@"), QStringLiteral("\t="), QStringLiteral("\r=")};
    return starts.at(n % starts.size()) + QStringLiteral("HYPERLINK(\"http://x.example/%1\")").arg(n);
}

// Looks at the first character only. A guarded cell starts with an apostrophe and gives false,
// while the same cell without it gives true; the loop below relies on both. The empty check comes
// first because front() needs a character.
bool startsFormulaCell(const QString& cell) {
    return !cell.isEmpty() && (cell.front() == u'=' || cell.front() == u'+' || cell.front() == u'-' ||
                               cell.front() == u'@' || cell.front() == u'\t' || cell.front() == u'\r');
}

bool isPlainPhone(const QString& cell) {
    // Accepts +49 301234567 but not +49 -1, as the minus is no digit.
    static const QRegularExpression phone(QStringLiteral("^\\+[0-9]+( [0-9]+)*$"));
    return phone.match(cell).hasMatch();
}

struct ExportCase {
    const char* name;
    std::function<QString()> write;
    // Also the index of the first data row, as rows are counted from 0.
    int headerRows;
    // The columns of the first data row that hold a text staff or settings typed.
    QList<int> typedColumns;
};

// The room, the ids and the BDC code lead to entries of hostileBoardContext(). The stay runs from
// 14:00 on the day before to 11:00 on the day after, so for 5 March it lasts from 4 to 6 March and
// covers the whole day asked for.
RoomReservationRead hostileBooking(const QDate& day) {
    RoomReservationRead booking;
    booking.id = 1;
    booking.room = 11;
    booking.roomType = 1;
    booking.start = day.addDays(-1).startOfDay().addSecs(14 * 3600);
    booking.end = day.addDays(1).startOfDay().addSecs(11 * 3600);
    booking.statusRoom = 1;
    booking.adults = 2;
    booking.mealPlan = 1;
    booking.guest.party.name = formulaText(1);
    booking.notes = formulaText(2);
    booking.kitchenNotes = formulaText(3);
    booking.folio.id = 101;
    booking.folio.ota = QStringLiteral("BDC");
    booking.folio.notes = formulaText(4);
    return booking;
}

// The formula numbers 5 to 7 continue from the booking's 1 to 4, so a cell shows which of the two
// it came from.
BoardCsvContext hostileBoardContext() {
    RoomType type;
    type.id = 1;
    type.name = QStringLiteral("Double");
    Room room;
    room.id = 11;
    room.name = formulaText(5);
    room.roomType = type;
    return BoardCsvContext{{room}, {type}, {{1, formulaText(6)}}, {{QStringLiteral("BDC"), formulaText(7)}}};
}

// Category 1 and payment method 1 are resolved through lists the test passes in, so formula texts
// reach the file for them although the invoice stores only numbers.
Invoice hostileInvoice() {
    Invoice invoice;
    invoice.id = 9;
    invoice.docNoString = formulaText(0);
    invoice.title = formulaText(1);
    invoice.category = 1;
    invoice.docDate = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
    invoice.buyer.name = formulaText(2);
    invoice.buyer.address = formulaText(3);
    invoice.buyer.contactNumberCountryCode = 49;
    // A number no phone has: the cell is no longer "+" and digits.
    invoice.buyer.contactNumber = -1;
    invoice.buyer.taxNumber = formulaText(4);
    TaxSummery tax;
    tax.name = formulaText(5);
    invoice.taxSummery = {tax};
    AdvanceAdjustment adjustment;
    adjustment.docNoString = formulaText(0);
    invoice.advanceAdjustments = {adjustment};
    PaymentMode payment;
    payment.method = 1;
    invoice.paymentModes = {payment};
    return invoice;
}

// Shared by invoices, advances and deposits, which all use mode 1. It is built during static
// initialization, which works because formulaText() keeps its list as a function-local static,
// created on the first call.
const QList<PyTupleIntStr> hostileModes{{1, formulaText(7)}};

AdvancePayment hostileAdvance() {
    AdvancePayment advance;
    advance.id = 4;
    advance.created = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
    advance.docNoString = formulaText(0);
    advance.guestName = formulaText(1);
    advance.paymentMode = 1;
    advance.reference = formulaText(2);
    advance.recordedByName = formulaText(3);
    return advance;
}

SecurityDeposit hostileDeposit() {
    SecurityDeposit deposit;
    deposit.id = 5;
    deposit.created = QDateTime(QDate(2025, 3, 5), QTime(10, 0));
    deposit.docNoString = formulaText(0);
    deposit.guestName = formulaText(1);
    deposit.paymentMode = 1;
    deposit.reference = formulaText(2);
    deposit.status = formulaText(3);
    deposit.forfeitedDocNoString = formulaText(4);
    deposit.closedAt = QDateTime(QDate(2025, 3, 6), QTime(10, 0));
    deposit.recordedByName = formulaText(5);
    deposit.closedByName = formulaText(6);
    return deposit;
}

// Only notes is typed on the task itself. The type, status, room and staff names come from the
// lookups by the ids 1, 2, 11 and 8, which makes five guarded columns.
QString hostileTasksCsv() {
    HousekeepingTask task;
    task.id = 3;
    task.taskType = 1;
    task.status = 2;
    task.notes = formulaText(1);
    task.room = 11;
    task.assignedStaff = 8;
    task.serviceDate = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    TaskBoardLookups lookups;
    lookups.types = {{1, formulaText(2)}};
    lookups.statuses = {{2, formulaText(3)}};
    lookups.rooms = {{11, formulaText(4)}};
    lookups.staff = {{8, formulaText(5)}};
    return housekeepingTasksToCsv({task}, lookups);
}

QString hostileFoodSaleCsv() {
    MenuItem dish;
    dish.id = 2;
    dish.name = formulaText(0);
    OrdersToKitchen row;
    row.menuItem = 2;
    row.totalQuantity = 3;
    return ordersToKitchenCsv({row}, {dish});
}

// Category and payment mode both have id 1, so the different texts 3 and 4 tell their two lists
// apart.
QString hostileExpensesCsv() {
    Expense expense;
    expense.id = 6;
    expense.category = 1;
    expense.paymentMode = 1;
    expense.date = QDate(2025, 3, 5);
    expense.vendorName = formulaText(1);
    expense.notes = formulaText(2);
    return expensesToCsv({expense}, {{1, formulaText(3)}}, {{1, formulaText(4)}});
}

// This report is given no typed text. It is here for the check that no cell of its rows starts a
// formula.
QString breakfastReportText() {
    BreakfastReport report;
    BreakfastDayRow day;
    day.date = QDateTime(QDate(2025, 3, 5), QTime(0, 0));
    day.roomNights = 2;
    report.byDay = {day};
    return breakfastReportCsv(report);
}

TEST(CsvExportsFormulaGuard, EveryWriterGuardsEveryColumnStaffOrSettingsCanType) {
    const QDate day(2025, 3, 5);
    const QList<ExportCase> cases{
        {"board summary",
         [&] { return bookingSummaryCsv(day, day, {hostileBooking(day)}, hostileBoardContext()); },
         2,
         {1, 2, 8, 9, 10, 11, 12}},
        {"breakfast list",
         [&] { return breakfastList(day, {hostileBooking(day)}, hostileBoardContext()); },
         2,
         {1, 2, 5, 6}},
        {"invoices",
         [] {
             return invoicesToCsv({hostileInvoice()}, hostileModes, {{1, formulaText(6)}});
         },
         1,
         {0, 2, 3, 7, 8, 9, 10, 14, 17, 21}},
        {"prepayments", [] { return advanceToCsv({hostileAdvance()}, hostileModes); }, 1, {0, 2, 5, 6, 8}},
        {"security deposits",
         [] { return securityDepositsToCsv({hostileDeposit()}, hostileModes); },
         1,
         {0, 2, 6, 7, 8, 11, 13, 14}},
        {"housekeeping tasks", hostileTasksCsv, 1, {1, 2, 3, 4, 5}},
        {"food sales", hostileFoodSaleCsv, 1, {0}},
        {"expenses", hostileExpensesCsv, 1, {1, 2, 4, 5}},
        {"breakfast report", breakfastReportText, 1, {}},
    };
    for (const ExportCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QStringList> rows = parseCsv(c.write());
        // Without a data row the checks below would have nothing to look at, and at() would read
        // past the end.
        ASSERT_GT(rows.size(), c.headerRows);
        const QStringList first = rows.at(c.headerRows);
        for (const int column : c.typedColumns) {
            ASSERT_LT(column, first.size());
            // What follows the apostrophe must still start a formula, which shows that the guard
            // was added in front and did not replace the first character.
            EXPECT_TRUE(first.at(column).startsWith(QLatin1Char('\'')) &&
                        startsFormulaCell(first.at(column).mid(1)))
                << "column " << column << ": " << first.at(column).toStdString();
        }
        // Covers columns missing from typedColumns and rows after the first. It makes no exception
        // for phone numbers, which is why hostileInvoice() uses one that must be guarded.
        for (qsizetype r = c.headerRows; r < rows.size(); ++r) {
            for (qsizetype column = 0; column < rows.at(r).size(); ++column) {
                const QString& cell = rows.at(r).at(column);
                EXPECT_FALSE(startsFormulaCell(cell))
                    << "row " << r << " column " << column << ": " << cell.toStdString();
            }
        }
    }

    // A buyer's phone number of digits stays as it is; the same column guards anything else.
    Invoice plain = hostileInvoice();
    plain.buyer.contactNumber = 301234567;
    const QList<QStringList> rows = parseCsv(invoicesToCsv({plain}, hostileModes, {}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1][9], QStringLiteral("+49 301234567"));
    EXPECT_TRUE(isPlainPhone(rows[1][9]));
}

}  // namespace
