/*
 * Exercises the restaurant widgets against a scripted backend: the table loader, the ticket grid
 * with its editor, print dialog and status sheet, the printed slip, and the holder that loads and
 * reloads an order. Fixture JSON is turned into tickets and orders by the models' own fromJson. A
 * reply is scripted before the step that asks for it, and since answers arrive through the event
 * loop, the tests wait for a visible state or a request count before they check. Printed slips are
 * judged by the text and page data read back from the PDF.
 */
#include "../restaurant/restaurant_fixtures.h"
#include "features/restaurant/kot_slip.h"
#include "features/restaurant/ui/kitchen_order_ticket_badge.h"
#include "features/restaurant/ui/kitchen_order_ticket_editor.h"
#include "features/restaurant/ui/kitchen_order_tickets_grid.h"
#include "features/restaurant/ui/restaurant_inherited_widget.h"
#include "features/restaurant/ui/restaurant_reservation_inherited_widget.h"
#include "features/restaurant/ui/restaurant_reservation_page.h"
#include "pdf_tools.h"
#include "router/ui/navigator.h"
#include "shared/ui/form_field.h"
#include "shared/ui/form_state.h"
#include "test_helpers.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using namespace restaurant_fixtures;
using RestaurantWidgetsTest = BackendTest;

// A saved ticket with id 31, status 5 and two lines: dish 4 with quantity 2, then dish 5 with
// quantity 1. The tests below rely on this order and on these quantities.
KitchenOrderTicket ticket31() {
    return KitchenOrderTicket::fromJson(ticketJson(31, 5, QJsonArray{lineJson(4, 2), lineJson(5, 1)}));
}

TEST_F(RestaurantWidgetsTest, AFailedTableLoadOffersRefreshAndF5LoadsTheTablesAgain) {
    backend.on("GET", "/api/restaurant/tables/",
               ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}}));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* pages = new QLabel("pages");
    auto* holder = new RestaurantInheritedWidget(pages);
    layout->addWidget(holder);
    window.resize(900, 700);
    window.show();
    // Keyboard shortcuts in Qt reach only the active window, so the window is made active before
    // F5 is pressed further down.
    QApplication::setActiveWindow(&window);
    // The notice on screen: a notice replaced by the next failure lingers hidden until it is deleted.
    const auto shownNotice = [&]() -> QWidget* {
        // All notices are searched, not just the first one found, because a hidden leftover may
        // come before the one on screen.
        for (QWidget* notice : holder->findChildren<QWidget*>("restaurant_tables_error")) {
            if (notice->isVisible()) {
                return notice;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return shownNotice() != nullptr; }));
    auto* refresh = shownNotice()->findChild<QPushButton*>("full_page_notice_refresh");
    ASSERT_NE(refresh, nullptr);
    EXPECT_TRUE(refresh->isVisible());

    // Event by event until the second failure is in: the spinner or the notice shows at every moment.
    QTest::mouseClick(refresh, Qt::LeftButton);
    // A hand-written loop is used instead of waitUntil because the states in between matter too: a
    // blank moment between notice and spinner would go unseen if only the end were checked. The
    // deadline keeps a load that never ends from hanging the test.
    QDeadlineTimer deadline(5000 * testWaitScale());
    // Both conditions are needed. The second request is counted before its answer has been
    // handled, and loading alone could be false before the reload has begun.
    while (backend.count("GET", "/api/restaurant/tables/") < 2 || holder->loading()) {
        ASSERT_TRUE(holder->loading() || shownNotice()) << "neither the spinner nor the notice shows";
        ASSERT_FALSE(deadline.hasExpired());
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    ASSERT_NE(shownNotice(), nullptr);

    // The script is changed only after the second failure is in, so the third load is the first to
    // succeed.
    backend.on("GET", "/api/restaurant/tables/",
               ScriptedReply::json(200, QJsonArray{tableJson(2, "T2"), tableJson(1, "T1")}));
    QTest::keyClick(shownNotice(), Qt::Key_F5);
    // Three requests are expected: the one made when the holder was built, the one from the
    // refresh button and the one from F5.
    ASSERT_TRUE(waitUntil(
        [&] { return backend.count("GET", "/api/restaurant/tables/") == 3 && !holder->loading(); }));
    EXPECT_EQ(shownNotice(), nullptr);
    EXPECT_TRUE(pages->isVisible());
    ASSERT_EQ(holder->tables().size(), 2);
    // The reply lists T2 before T1, so T1 coming first shows that the holder sorts the tables.
    EXPECT_EQ(holder->tables().first().name, "T1");
}

TEST_F(RestaurantWidgetsTest, AnEditorLeftUnsavedLeavesTheGridsTicketAsItWas) {
    Navigator navigator("restaurant");
    KitchenOrderTicketsGrid* grid = nullptr;
    // The grid is created inside the factory, so its pointer is handed out through the captured
    // variable. It is asserted right after setBase because everything below depends on it.
    navigator.setBase([&grid] {
        grid = new KitchenOrderTicketsGrid({.kitchenOrderTickets = {ticket31()},
                                            .reservationType = "t",
                                            .reservationId = 57,
                                            .slipMetadata = {"T1", ""},
                                            .locked = false,
                                            .refresh = [] {}});
        return grid;
    });
    ASSERT_NE(grid, nullptr);
    // The returned task is kept in a variable while the editor is open. The editor is already on
    // top of the navigator when the call returns, so no wait is needed.
    auto editing = grid->openEditor(grid->tickets().first());
    auto* editor = qobject_cast<KitchenOrderTicketEditor*>(navigator.top());
    ASSERT_NE(editor, nullptr);
    // The ticket is a saved one, so the removed line stays in place and is only marked cancelled.
    // That is why dish 5 is still at index 1, where its quantity goes from 1 to 2.
    editor->removeMenuItem(0);
    editor->addOrIncrementMenuItem(5);
    EXPECT_TRUE(editor->ticket().items[0].cancelled);
    EXPECT_EQ(editor->ticket().items[1].quantity, 2);
    // Popping the page leaves the editor without saving. The grid must still show the first line
    // uncancelled and the second with quantity 1, which holds only if the editor worked on a copy.
    navigator.pop();
    const KitchenOrderTicket& shown = grid->tickets().first();
    ASSERT_EQ(shown.items.size(), 2);
    EXPECT_FALSE(shown.items[0].cancelled);
    EXPECT_EQ(shown.items[1].quantity, 1);
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(RestaurantWidgetsTest, DeletingALineOfASavedTicketSendsItCancelled) {
    backend.on("PUT", "/api/kitchen/kot/t/57/31/", ScriptedReply::json(200, ticketJson(31, 5, QJsonArray{})));
    Navigator navigator("restaurant");
    // An empty base page lies under the editor, so canPop turning false at the end means that just
    // this base is left.
    navigator.setBase([] { return new QWidget; });
    navigator.push([] { return new KitchenOrderTicketEditor("t", 57, ticket31()); });
    auto* editor = qobject_cast<KitchenOrderTicketEditor*>(navigator.top());
    ASSERT_NE(editor, nullptr);
    editor->removeMenuItem(0);
    await(editor->saveOrUpdate());
    ASSERT_EQ(backend.requests().size(), 1);
    // Both lines are sent, the removed one with its cancelled flag set. Leaving it out would not
    // tell the backend that the line was cancelled.
    const QJsonObject sent = backend.requests().first().json().toObject();
    const QJsonArray items = sent.value("items").toArray();
    ASSERT_EQ(items.size(), 2);
    EXPECT_TRUE(items[0].toObject().value("cancelled").toBool());
    EXPECT_FALSE(items[1].toObject().value("cancelled").toBool());
    // A saved ticket keeps its own id in the body, unlike a new one, which is sent with 0.
    EXPECT_EQ(sent.value("id").toInteger(), 31);
    EXPECT_FALSE(navigator.canPop());  // closed as saved
}

TEST_F(RestaurantWidgetsTest, EditorLineRulesOnANewTicket) {
    KitchenOrderTicketEditor editor("r", 8, std::nullopt);
    // Adding a dish that is already on the ticket raises its quantity, while a new dish goes to
    // the front. Adding 4, 4 and 7 therefore gives dish 7 with quantity 1 at index 0 and dish 4
    // with quantity 2 at index 1.
    editor.addOrIncrementMenuItem(4);
    editor.addOrIncrementMenuItem(4);
    editor.addOrIncrementMenuItem(7);
    ASSERT_EQ(editor.ticket().items.size(), 2);
    EXPECT_EQ(editor.ticket().items[0].menuItem, 7);
    EXPECT_EQ(editor.ticket().items[1].quantity, 2);
    editor.removeOrDecrementMenuItemQuantity(7);
    EXPECT_EQ(editor.ticket().items[0].quantity, 1);  // never below 1
    // Index 1 is dish 4. Adding it once more must raise the same line from 2 to 3 and keep it
    // complimentary, not start a second line at full price.
    editor.toggleComplimentaryAtIndex(1);
    editor.addOrIncrementMenuItem(4);
    EXPECT_TRUE(editor.ticket().items[1].complimentary);
    EXPECT_EQ(editor.ticket().items[1].quantity, 3);
    editor.removeMenuItem(0);  // a new ticket drops the line
    ASSERT_EQ(editor.ticket().items.size(), 1);
    const QJsonObject json = editor.ticket().toJson();
    EXPECT_EQ(json.value("id").toInteger(), 0);
    EXPECT_EQ(json.value("status").toInteger(), 0);
    // The creation time is local and has no zone: the pattern ends after the seconds or their
    // fraction, so a trailing Z or an offset such as +02:00 would fail.
    static const QRegularExpression localIso("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(\\.\\d+)?$");
    EXPECT_TRUE(localIso.match(json.value("created").toString()).hasMatch())
        << json.value("created").toString().toStdString();
}

TEST_F(RestaurantWidgetsTest, SearchWaitsForTypingToPause) {
    // The clock is replaced before the editor is built, so the search delay runs on it from the
    // start and the test moves time by hand instead of sleeping.
    ScopedManualClock clock;
    KitchenOrderTicketEditor editor("t", 57, std::nullopt);
    auto* search = editor.findChild<QLineEdit*>("query");
    ASSERT_NE(search, nullptr);
    QTest::keyClicks(search, "sa");
    EXPECT_TRUE(editor.categoryView());
    // The delay is 200 ms, checked on both sides: after 199 ms the categories still show, and one
    // millisecond more starts the search.
    clock->advance(std::chrono::milliseconds(199));
    EXPECT_TRUE(editor.categoryView());
    clock->advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(editor.categoryView());
    // The clock does not move from here on, so only the Return key can apply the cleared text.
    // Without it the editor would still show the results for "sa".
    QTest::keyClicks(search, " ");
    search->clear();
    QTest::keyClick(search, Qt::Key_Return);  // at once, and blank brings the categories back
    EXPECT_TRUE(editor.categoryView());
}

// The print dialog comes from the print module; the slip is printed onto its printer only once it is
// accepted.
TEST_F(RestaurantWidgetsTest, PrintingATicketGoesThroughThePrintDialog) {
    KitchenOrderTicketsGrid grid({.kitchenOrderTickets = {ticket31()},
                                  .reservationType = "t",
                                  .reservationId = 57,
                                  .slipMetadata = {"Terrace 1", "No nuts"},
                                  .locked = false,
                                  .refresh = [] {}});
    // The button is named after the ticket's id, 31, while the document name and the slip carry
    // the number 131.
    auto* print = grid.findChild<QToolButton*>("kot_print_31");
    ASSERT_NE(print, nullptr);
    QTemporaryDir dir;
    // The same button is used twice, first with the dialog rejected and then accepted, so a
    // rejected dialog must also leave the grid able to open a new one.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        print->click();
        QPrintDialog* dialog = nullptr;
        ASSERT_TRUE(
            waitUntil([&] { return (dialog = grid.findChild<QPrintDialog*>("print_dialog")) != nullptr; }));
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->printer()->docName(), "dovrel-kot-131");
        // Each round has its own file, so what is found afterwards can only come from that round.
        const QString path = dir.filePath(accept ? "accepted.pdf" : "rejected.pdf");
        // With an output file name ending in .pdf, QPrinter writes a PDF instead of using a
        // device, so the result can be read back.
        dialog->printer()->setOutputFileName(path);
        dialog->done(accept ? QDialog::Accepted : QDialog::Rejected);
        // Closed dialogs go away with their printer.
        ASSERT_TRUE(waitUntil([&] { return grid.findChild<QPrintDialog*>() == nullptr; }));
        // The file is looked at only after the dialog and its printer are gone, when nothing is
        // writing to it any more. It must exist after an accepted dialog and must not after a
        // rejected one.
        QFile printed(path);
        ASSERT_EQ(printed.exists(), accept);
        if (accept) {
            ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
            const QByteArray pdf = printed.readAll();
            const QString text = poppler("pdftotext", pdf);
            EXPECT_TRUE(text.contains("#131")) << text.toStdString();
            EXPECT_TRUE(text.contains("No nuts")) << text.toStdString();
            const QString info = poppler("pdfinfo", pdf);
            EXPECT_TRUE(info.contains(QRegularExpression("Creator:\\s+Dovrel"))) << info.toStdString();
        }
    }
}

TEST_F(RestaurantWidgetsTest, ASixtyLineSlipPrintsEveryLineOnTheRollWidth) {
    KotSlip slip;
    slip.ticket = ticket31();
    // The fixture's two lines are dropped, so the slip holds just the lines added below under the
    // ticket's own header.
    slip.ticket.items.clear();
    for (int i = 1; i <= 60; ++i) {
        KotItem item;
        item.menuItem = i;
        item.quantity = i;
        slip.ticket.items.append(item);
        MenuItem dish;
        dish.id = i;
        // The closing x keeps the names from matching each other: a search for "Dish1" would also
        // succeed on "Dish10", but "Dish1x" is found only if that line was printed.
        dish.name = QStringLiteral("Dish%1x").arg(i);
        slip.dishes.append(dish);
    }
    // The last two lines refer to dishes that are not in slip.dishes: 999 is cancelled as well,
    // 998 is not. The slip must still print with them on it.
    KotItem cancelled;
    cancelled.menuItem = 999;
    cancelled.cancelled = true;
    slip.ticket.items.append(cancelled);
    KotItem unknown;
    unknown.menuItem = 998;
    slip.ticket.items.append(unknown);
    slip.metadata = {"Terrace 1", "No nuts"};
    // A page of 400 points would leave under 7 points for each of the 60 dish lines, so the slip
    // has to run over several pages, and no line may be lost at a page break.
    slip.pageHeightPoints = 400;
    const QByteArray pdf = slip.toPdf();
    const QString text = poppler("pdftotext", pdf);
    for (int i = 1; i <= 60; ++i) {
        EXPECT_TRUE(text.contains(QStringLiteral("Dish%1x").arg(i))) << i;
    }
    EXPECT_TRUE(text.contains("- deleted -"));
    EXPECT_TRUE(text.contains("No nuts"));
    EXPECT_TRUE(text.contains("#131"));
    const QString info = poppler("pdfinfo", pdf);
    EXPECT_TRUE(info.contains("dovrel-kot-131")) << info.toStdString();
    static const QRegularExpression size("Page size:\\s+([\\d.]+) x ([\\d.]+) pts");
    const QRegularExpressionMatch match = size.match(info);
    ASSERT_TRUE(match.hasMatch()) << info.toStdString();
    // Qt's PDF writer keeps page sizes in whole points: the roll width 206.77 pt comes out as 207.
    EXPECT_NEAR(match.captured(1).toDouble(), 206.77, 0.5);
    static const QRegularExpression pages("Pages:\\s+(\\d+)");
    // If pdfinfo gave no page count, the capture would be empty and read as 0, so the check fails
    // in that case too.
    EXPECT_GT(pages.match(info).captured(1).toInt(), 1);
}

TEST_F(RestaurantWidgetsTest, AnOrderOpenedWithoutItsRecordLoadsItAndKeepsTheLatestAnswer) {
    backend.on("GET", "/api/restaurant/reservations/5/", ScriptedReply::json(200, orderJson(5, 2, 2)));
    // The holder is given only the order's id, so it has to fetch the record itself. The reply has
    // status 2, invoiced.
    RestaurantReservationInheritedWidget holder(5, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return holder.reservation().has_value() && !holder.loading(); }));
    EXPECT_EQ(holder.reservation()->id, 5);
    auto* tabs = holder.findChild<QTabWidget*>("restaurant_order_tabs");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->currentIndex(),
              RestaurantReservationPage::invoiceTab);  // invoiced orders open on Invoice

    // A slow reload overtaken by a replacement never overwrites it.
    backend.on("GET", "/api/restaurant/reservations/5/",
               ScriptedReply::json(200,
                                   [] {
                                       // The two answers are told apart by their number: 77 marks
                                       // the slow reply and 88 the replacement set while that
                                       // reply is still on its way.
                                       QJsonObject o = orderJson(5, 2, 1);
                                       o.insert("display_id", 77);
                                       return o;
                                   }())
                   .delayed(150));
    holder.reload();
    // The record is copied before it is changed, so the holder learns of the new number only
    // through setReservation.
    RestaurantReservation newer = *holder.reservation();
    newer.displayId = 88;
    holder.setReservation(newer);
    ASSERT_TRUE(screenAtRest()) << "the late answer in";
    // The late answer has arrived by now and was dropped, since the number is still 88 and not 77.
    // The holder must stop showing itself as loading even though it did not use that answer.
    EXPECT_EQ(holder.reservation()->displayId, 88);
    EXPECT_FALSE(holder.loading());
}

// Only an open order takes tickets, whatever state it is built in and whatever state a reload brings: the
// page opens on the tab its state calls for, keeps the tab the user is on through a reload, and the tickets
// grid offers "New KOT" or shows the lock as the order now stands.
TEST_F(RestaurantWidgetsTest, OnlyAnOpenOrderTakesTicketsAsBuiltAndAfterEveryReload) {
    struct StatusCase {
        // Both states are the raw status numbers from the order's JSON: 1 is open, 2 invoiced and
        // 3 cancelled, while 0 and 7 stand for states the widgets do not know.
        qint64 built;
        qint64 reloaded;
        const char* meaning;
    };
    const QList<StatusCase> cases{
        {1, 2, "open, then invoiced from the page"},
        {2, 1, "invoiced, then open again"},
        {3, 1, "cancelled, then open again"},
        {1, 3, "open, then cancelled"},
        {0, 1, "an unknown state reads as cancelled"},
        {1, 7, "open, then an unknown state"},
        {2, 3, "invoiced, then cancelled"},
    };
    // What the grid offers: "New KOT", the lock, or (a fault) both or neither.
    const auto offered = [](const RestaurantReservationInheritedWidget& holder) {
        auto* page = holder.findChild<RestaurantReservationPage*>();
        KitchenOrderTicketsGrid* grid = page ? page->ticketsGrid() : nullptr;
        if (!grid) {
            return QStringLiteral("no grid");
        }
        auto* add = grid->findChild<QWidget*>(QStringLiteral("kot_new"));
        auto* lock = grid->findChild<QWidget*>(QStringLiteral("booking_locked_bubble"));
        // Visibility is asked relative to the grid because the tickets tab may not be the current
        // one. On an invoiced order the page opens on Invoice, and plain isVisible would then be
        // false for both widgets.
        const bool adds = add && add->isVisibleTo(grid);
        const bool locked = lock && lock->isVisibleTo(grid);
        // Equal flags mean that both or neither are shown. That gets a text of its own, which
        // matches no expected value, so the failure message says what went wrong.
        return adds == locked ? QStringLiteral("both or neither")
               : adds         ? QStringLiteral("New KOT")
                              : QStringLiteral("locked");
    };
    const auto expected = [](qint64 status) {
        // Only status 1 takes tickets, so an unknown number is locked too and never treated as
        // open.
        return status == 1 ? QStringLiteral("New KOT") : QStringLiteral("locked");
    };
    const QString path = QStringLiteral("/api/restaurant/reservations/5/");
    for (const StatusCase& entry : cases) {
        SCOPED_TRACE(entry.meaning);
        // Each case gets a fresh holder built from a complete record, so no tab, typed text or
        // lock is carried over from the case before.
        RestaurantReservationInheritedWidget holder(
            5, RestaurantReservation::fromJson(orderJson(5, 2, entry.built)));
        holder.resize(900, 700);
        holder.show();
        auto* tabs = holder.findChild<QTabWidget*>(QStringLiteral("restaurant_order_tabs"));
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->currentIndex(), entry.built == 2 ? RestaurantReservationPage::invoiceTab
                                                         : RestaurantReservationPage::kotTab);
        EXPECT_EQ(offered(holder), expected(entry.built));

        auto* page = holder.findChild<RestaurantReservationPage*>();
        ASSERT_NE(page, nullptr);
        // An unsaved edit is put into the form before the reload. A reload that rebuilt the page
        // or filled the form in again would wipe it out.
        page->form()->field(QStringLiteral("customerName"))->setRawValue(QStringLiteral("Typed name"));
        // The user's tab is set by hand because it may differ from the one the new state calls
        // for: an order reloaded as invoiced would open on Invoice if it were built anew, but here
        // must stay on the tickets.
        tabs->setCurrentIndex(RestaurantReservationPage::kotTab);
        backend.on("GET", path, ScriptedReply::json(200, orderJson(5, 2, entry.reloaded)));
        holder.reload();
        // Waiting for the new status as well makes sure the answer has been applied and not just
        // that nothing is loading. The status keeps the number as received, so even the unknown 7
        // can be waited for.
        ASSERT_TRUE(waitUntil(
            [&] { return !holder.loading() && holder.reservation()->statusFood == entry.reloaded; }));
        EXPECT_EQ(offered(holder), expected(entry.reloaded)) << "after the reload";
        EXPECT_EQ(tabs->currentIndex(), RestaurantReservationPage::kotTab) << "a reload moved the user's tab";
        EXPECT_EQ(page->form()->value(QStringLiteral("customerName")), QStringLiteral("Typed name"));
    }
}

TEST_F(RestaurantWidgetsTest, AFailedReloadClearsLoading) {
    backend.on("GET", "/api/restaurant/reservations/5/",
               ScriptedReply::json(500, QJsonObject{{"detail", "down"}}));
    RestaurantReservationInheritedWidget holder(5, RestaurantReservation::fromJson(orderJson(5)));
    // The error is passed on to whoever awaits the fetch, but loading must be cleared on the way
    // out, or the page would show its spinner for good. The order it already had stays in place.
    EXPECT_THROW(await(holder.fetchReservation()), HttpError);
    EXPECT_FALSE(holder.loading());
    EXPECT_EQ(holder.reservation()->id, 5);
}

}  // namespace

namespace {

// The colour a chip is painted with in the middle of its left padding (beside its text and icon).
QColor chipFill(QWidget* chip) {
    // The chip is rendered to an image because the fill is decided while painting, so reading the
    // checked flag could not show a focus style that looks the same as the chosen one.
    const QImage image = chip->grab().toImage();
    return image.pixelColor(6, image.height() / 2);
}

}  // namespace

// A ticket's status sheet is the kit's bottom sheet along the window's lower edge; the ticket's own status is
// the chosen chip, and the keyboard focus, wherever it goes, never paints another chip as chosen.
TEST_F(RestaurantWidgetsTest, TheStatusSheetShowsTheTicketsOwnStatusChosenAndFocusNeverLooksChosen) {
    QWidget window;
    window.resize(1000, 700);
    auto* layout = new QVBoxLayout(&window);
    auto* badge = new KitchenOrderTicketBadge(
        KitchenOrderTicket::fromJson(ticketJson(31, 10, QJsonArray{lineJson(4, 2)})), [] {});
    layout->addWidget(badge);
    window.show();
    QTest::mouseClick(badge, Qt::LeftButton);
    QDialog* sheet = nullptr;
    // The sheet is a window of its own, so it is looked for among the application's top-level
    // widgets. The pointer is reset on every try, so a sheet seen earlier but hidden since does
    // not count.
    ASSERT_TRUE(waitUntil([&] {
        sheet = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QStringLiteral("kot_status_sheet") && top->isVisible()) {
                sheet = qobject_cast<QDialog*>(top);
            }
        }
        return sheet != nullptr;
    }));
    EXPECT_TRUE(sheet->findChild<QWidget*>(QStringLiteral("scrollable_bottom_sheet")));
    EXPECT_TRUE(sheet->isModal());
    const QRect onScreen = sheet->geometry();
    // The window's client area is converted to screen coordinates, because the geometry of a
    // top-level sheet is given in those. The centres may differ by 1, as halving an odd width
    // rounds.
    const QRect host(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_EQ(onScreen.bottom(), host.bottom()) << "the sheet stands on the window's lower edge";
    EXPECT_NEAR(onScreen.center().x(), host.center().x(), 1);

    QList<QToolButton*> chips;
    // The chips are collected in code order, so index 1 is code 10, the status the badge was given
    // above.
    for (const char* code : {"5", "10", "15", "20"}) {
        auto* chip = sheet->findChild<QToolButton*>(QStringLiteral("kot_status_") + QLatin1String(code));
        ASSERT_NE(chip, nullptr) << code;
        chips.append(chip);
    }
    EXPECT_EQ(chips[1]->text(), QStringLiteral("Cooking"));
    EXPECT_TRUE(chips[1]->isChecked());
    EXPECT_FALSE(chips[0]->isChecked() || chips[2]->isChecked() || chips[3]->isChecked());
    EXPECT_TRUE(chips[1]->hasFocus()) << "the keyboard starts on the ticket's own status";
    // This colour is taken while the chip is both chosen and focused, and it is the reference for
    // the other three.
    const QColor chosen = chipFill(chips[1]);
    for (QToolButton* other : {chips[0], chips[2], chips[3]}) {
        // Focus is given as if by the Tab key, since styles may draw keyboard focus differently
        // from focus gained by a click. Each chip is grabbed while it holds the focus, before the
        // next one takes it.
        other->setFocus(Qt::TabFocusReason);
        EXPECT_NE(chipFill(other), chosen) << other->text().toStdString() << " looks chosen while focused";
    }
    // The modal sheet is closed here, before the window and the badge that opened it go out of
    // scope.
    sheet->close();
}
