/*
 * Drives the restaurant's order page through its real widgets, from the board of orders to the
 * ticket editor, the invoice tab and the print dialog, and checks both the requests sent and what
 * the page shows afterwards. Loads, saves and dialogs finish later in the event loop, so the steps
 * that depend on them wait for their result before going on. A mark is taken ahead of an action,
 * and the requests are then looked up from that mark. The first test works on order 120, which is
 * already on the board; the second creates its own order.
 */
#include "back_office_journey.h"
#include "features/restaurant/ui/kitchen_order_tickets_grid.h"
#include "features/restaurant/ui/restaurant_reservation_page.h"
#include "pdf_tools.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Serves both as the detail of the prepared refusal and as the text expected in the snack bar, so
// the two cannot drift apart.
const QString kKitchenClosed = QStringLiteral("The kitchen is closed.");

// Follows the number of tickets through the journey: with 3 at the start, the saved ticket makes
// 4, and the refused one must leave it at 4.
TEST_F(BackOfficeJourney, ATableOrderTakesTwoTicketsOneRefusedAndPrintsOne) {
    ASSERT_TRUE(open(QStringLiteral("/restaurant/home"), QStringLiteral("restaurant_open_orders")));
    // Maria's order at T2, opened from the board.
    ASSERT_TRUE(app.waitFor(QStringLiteral("order_card_120"), 10000));
    app.click(QStringLiteral("order_card_120"));
    ASSERT_TRUE(app.waitUntil([&] { return app.location().startsWith("/restaurant/reservation/120"); }));
    auto* page = app.waitFor<RestaurantReservationPage>(QStringLiteral("restaurant_order_page"), 10000);
    ASSERT_NE(page, nullptr);
    auto* tabs = app.waitFor<QTabWidget>(QStringLiteral("restaurant_order_tabs"), 10000);
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(page->titleText().contains(QStringLiteral("[#20] Maria"))) << page->titleText().toStdString();
    // An order opened from the board names its table as soon as the restaurant's tables are in.
    EXPECT_TRUE(app.waitUntil([&] { return page->titleText().startsWith(QStringLiteral("T2 [#20]")); }))
        << page->titleText().toStdString();
    // The tabs of a QTabBar are painted, not widgets with object names, so the click goes to the
    // centre of the tab's rectangle.
    app.click(tabs->tabBar(), tabs->tabBar()->tabRect(RestaurantReservationPage::kotTab).center());
    ASSERT_EQ(tabs->currentIndex(), RestaurantReservationPage::kotTab);
    auto* grid = page->ticketsGrid();
    ASSERT_NE(grid, nullptr);
    // Later checks are relative to this count, so the order may already hold tickets. They also
    // ask the page for its grid again instead of relying on this pointer.
    const qsizetype ticketsBefore = grid->tickets().size();

    // The first ticket: a pizza and a lemonade go to the kitchen.
    const QString ticketsPath = QStringLiteral("/api/kitchen/kot/t/120/");
    // Taken before the editor opens, so the range covers the whole editing of the ticket and not
    // only its save.
    qsizetype since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("kot_new")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("kot_editor")));
    ASSERT_TRUE(app.click(QStringLiteral("kot_category_2")));
    ASSERT_TRUE(app.click(QStringLiteral("kot_dish_601")));
    // The editor is showing the dishes of category 2 here, so the categories have to come back
    // before the next one can be clicked.
    ASSERT_TRUE(app.click(QStringLiteral("kot_editor_categories")));
    ASSERT_TRUE(app.click(QStringLiteral("kot_category_3")));
    ASSERT_TRUE(app.click(QStringLiteral("kot_dish_611")));
    ASSERT_TRUE(app.click(QStringLiteral("kot_editor_save")));
    const QJsonObject first = onlyWrite(since, QStringLiteral("POST"), ticketsPath);
    const QJsonArray items = first.value("items").toArray();
    ASSERT_EQ(items.size(), 2) << QJsonDocument(first).toJson().toStdString();
    // Keyed by dish, so the order of the lines does not matter. Repeated dishes would collapse
    // into one entry: 601, 601 and 611 would give the expected map, and only the size check above
    // rules that out.
    QMap<qint64, qint64> quantities;
    for (const QJsonValue& line : items) {
        quantities.insert(line["menu_item"].toInteger(), line["quantity"].toInteger());
    }
    EXPECT_EQ(quantities, (QMap<qint64, qint64>{{601, 1}, {611, 1}}));
    ASSERT_TRUE(app.waitUntil([&] { return !app.find(QStringLiteral("kot_editor")); }, 10000))
        << "the editor closes once the ticket is saved";
    // Waited for on its own, since the editor closing does not prove that the grid already holds
    // the new ticket.
    ASSERT_TRUE(
        app.waitUntil([&] { return page->ticketsGrid()->tickets().size() == ticketsBefore + 1; }, 10000));

    // The second: the kitchen refuses it, the waiter reads why and keeps the ticket open.
    replyNext(QStringLiteral("POST"), ticketsPath, QJsonObject{{"detail", kKitchenClosed}});
    JourneyHarness::waitOutClosingClick();
    // Both tickets are posted to the same path, so without a new mark the first POST would be
    // counted with the second.
    since = app.mark();
    // Counted before the save, because the bar may already be up by the time the request has been
    // checked.
    const qsizetype barsBefore = app.snackBars().size();
    ASSERT_TRUE(app.click(QStringLiteral("kot_new")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("kot_editor")));
    ASSERT_TRUE(app.click(QStringLiteral("kot_category_2")));
    ASSERT_TRUE(app.click(QStringLiteral("kot_dish_602")));
    ASSERT_TRUE(app.click(QStringLiteral("kot_editor_save")));
    // The refusal comes from the backend and not from the editor, so the request must still go
    // out. Its body is of no interest here.
    onlyWrite(since, QStringLiteral("POST"), ticketsPath);
    EXPECT_TRUE(app.waitForSnackBar(kKitchenClosed, barsBefore)) << app.snackBars().join(" | ").toStdString();
    EXPECT_TRUE(app.find(QStringLiteral("kot_editor")) &&
                app.find(QStringLiteral("kot_editor"))->isVisible());
    QWidget* editor = app.find(QStringLiteral("kot_editor"));
    ASSERT_NE(editor, nullptr);
    // The search starts at the editor, so a leading button with the same name elsewhere in the
    // window cannot be hit.
    app.click(editor->findChild<QWidget*>(QStringLiteral("app_bar_leading")));
    // The editor counts as closed whether it has been destroyed or only hidden. The null test
    // comes first because isVisible() needs a widget.
    ASSERT_TRUE(app.waitUntil(
        [&] {
            return !app.find(QStringLiteral("kot_editor")) ||
                   !app.find(QStringLiteral("kot_editor"))->isVisible();
        },
        5000));
    EXPECT_EQ(page->ticketsGrid()->tickets().size(), ticketsBefore + 1);

    // The saved ticket printed to PDF through the print dialog.
    JourneyHarness::waitOutClosingClick();
    // The saved ticket is expected at the head of the list; the dishes looked for in the PDF
    // confirm the choice. The list cannot be empty, since the wait after the first save ended the
    // test otherwise.
    const qint64 saved = page->ticketsGrid()->tickets().constFirst().id;
    ASSERT_TRUE(app.click(QStringLiteral("kot_print_%1").arg(saved)));
    QPrintDialog* dialog = nullptr;
    // The lambda stores what it finds, so when the wait succeeds the pointer is already set.
    ASSERT_TRUE(
        app.waitUntil([&] { return (dialog = app.find<QPrintDialog>(QStringLiteral("print_dialog"))); }));
    // Deletes the PDF with itself. The QFile below is declared later and so destroyed first, which
    // closes the file before its directory is removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ticket.pdf"));
    // The .pdf suffix makes QPrinter write a PDF file instead of going to a device. It has to be
    // set before the dialog is accepted, as printing follows from that.
    dialog->printer()->setOutputFileName(path);
    dialog->done(QDialog::Accepted);
    // The file can exist before its last bytes are written, so its mere existence would not be
    // enough to read it.
    ASSERT_TRUE(app.waitUntil([&] { return isWholePdf(path); })) << "the ticket is printed whole";
    QFile printed(path);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QString text = poppler(QStringLiteral("pdftotext"), printed.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("Margherita Pizza"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Lemonade"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("T2"))) << text.toStdString();
}

// A waiter invoices a new order from its own Invoice tab and goes back to its tickets: the grid is locked at
// once, with no "New KOT", without leaving the page.
TEST_F(BackOfficeJourney, AnOrderInvoicedFromItsOwnPageTakesNoMoreTickets) {
    ASSERT_TRUE(open(QStringLiteral("/restaurant/home"), QStringLiteral("restaurant_open_orders")));
    ASSERT_TRUE(app.waitForClickable(QStringLiteral("restaurant_new_order"), 10000));
    ASSERT_TRUE(app.click(QStringLiteral("restaurant_new_order")));
    QWidget* tables = app.waitFor(QStringLiteral("restaurant_add_reservation"), 10000);
    ASSERT_NE(tables, nullptr);
    // Any free table will do. The buttons are collected anew in each round because they may appear
    // only once the tables have loaded, and hidden ones are passed over.
    QAbstractButton* table = nullptr;
    ASSERT_TRUE(app.waitUntil([&] {
        for (QAbstractButton* button : tables->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->objectName().startsWith(QLatin1String("free_table_"))) {
                table = button;
                return true;
            }
        }
        return false;
    }));
    app.click(table);
    auto* page = app.waitFor<RestaurantReservationPage>(QStringLiteral("restaurant_order_page"), 10000);
    ASSERT_NE(page, nullptr);
    auto* tabs = app.waitFor<QTabWidget>(QStringLiteral("restaurant_order_tabs"), 10000);
    ASSERT_NE(tabs, nullptr);
    // A new order opens on its tickets, so no tab is clicked here as it is for an order from the
    // board.
    ASSERT_EQ(tabs->currentIndex(), RestaurantReservationPage::kotTab);
    // The id is the fourth part of the path, cut at the query: "/restaurant/reservation/57?x=1"
    // gives "57?x=1" and then "57". It stays text because it is only put into request paths.
    const QString order = app.location().section(QLatin1Char('/'), 3, 3).section(QLatin1Char('?'), 0, 0);
    ASSERT_FALSE(order.isEmpty()) << app.location().toStdString();

    // A pizza goes to the kitchen.
    JourneyHarness::waitOutClosingClick();
    ASSERT_TRUE(app.click(QStringLiteral("kot_new")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("kot_editor")));
    ASSERT_TRUE(app.click(QStringLiteral("kot_category_2")));
    ASSERT_TRUE(app.click(QStringLiteral("kot_dish_601")));
    ASSERT_TRUE(app.click(QStringLiteral("kot_editor_save")));
    // An absolute count is enough here, since the order has just been created.
    ASSERT_TRUE(app.waitUntil([&] { return page->ticketsGrid()->tickets().size() == 1; }, 10000));

    // The bill: generated from the Invoice tab.
    JourneyHarness::waitOutClosingClick();
    app.click(tabs->tabBar(), tabs->tabBar()->tabRect(RestaurantReservationPage::invoiceTab).center());
    ASSERT_EQ(tabs->currentIndex(), RestaurantReservationPage::invoiceTab);
    // Taken after the order was first loaded and before the bill is generated, so that a GET found
    // from here on stands for a new load.
    const qsizetype since = app.mark();
    ASSERT_TRUE(app.waitForClickable(QStringLiteral("invoice_generate"), 10000));
    ASSERT_TRUE(app.scrollToAndClick(QStringLiteral("invoice_generate")));
    EXPECT_TRUE(app.waitForRequest(QStringLiteral("POST"),
                                   QStringLiteral("/api/invoice/kitchen/t/%1/").arg(order), since, 10000));
    ASSERT_TRUE(app.waitForRequest(
        QStringLiteral("GET"), QStringLiteral("/api/restaurant/reservations/%1/").arg(order), since, 10000))
        << "the order is not loaded again once invoiced";

    // Back on the tickets once the order has loaded again, the order no longer takes any.
    ASSERT_TRUE(app.waitFor(QStringLiteral("restaurant_order_tabs"), 10000)) << "the order does not show again";
    JourneyHarness::waitOutClosingClick();
    // These are the tabs found before the invoice, so the journey relies on the reload keeping the
    // same widget.
    app.click(tabs->tabBar(), tabs->tabBar()->tabRect(RestaurantReservationPage::kotTab).center());
    ASSERT_EQ(tabs->currentIndex(), RestaurantReservationPage::kotTab);
    EXPECT_TRUE(app.waitFor(QStringLiteral("booking_locked_bubble"), 10000)) << "the grid shows no lock";
    // Checked only after the lock has appeared; earlier, the button could still be there from
    // before the reload.
    EXPECT_FALSE(shows(QStringLiteral("kot_new"))) << "an invoiced order still offers New KOT";
    // The same pointer as at the start shows that the page was kept and not built again.
    EXPECT_EQ(app.find<RestaurantReservationPage>(QStringLiteral("restaurant_order_page")), page);
}

}  // namespace
