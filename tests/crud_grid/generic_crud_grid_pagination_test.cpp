/*
 * Drives the card grid as a user would, with clicks, scrolling and resizing, and compares what it
 * shows with the requests a scripted backend has recorded. The inputs helper supplies the data
 * side (fetch, delete, card contents) and chrome the texts and the add button; a test changes
 * these before it builds the grid. Showing the grid starts no wait of its own, so the tests poll
 * the grid's paging state before they look for cards or buttons.
 */
#include "shared/ui/generic_crud_grid_pagination.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/snack_bar_messenger.h"
#include "test_helpers.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace {

struct Room {
    int id = 0;
    QString name;
    bool operator==(const Room&) const = default;
};

QCoro::Task<CrudPage<Room>> fetchRooms(QVariantMap args) {
    const HttpResponse response = co_await HttpClient::instance().get("/api/rooms/", crudFetchQuery(args));
    CrudPage<Room> page;
    for (const QJsonValue& value : response.object().value("items").toArray()) {
        page.items.append({value.toObject().value("id").toInt(), value.toObject().value("name").toString()});
    }
    page.total = response.object().value("count").toInteger();
    co_return page;
}

QCoro::Task<> deleteRoom(Room room) {
    co_await HttpClient::instance().del(QString("/api/rooms/%1/").arg(room.id));
}

// Names are offset by 100 from the ids: id 0 is "Room 100", id 9 is "Room 109".
QJsonObject roomsPage(int first, int count, int total) {
    QJsonArray items;
    for (int i = first; i < first + count; ++i) {
        items.append(QJsonObject{{"id", i}, {"name", QString("Room %1").arg(100 + i)}});
    }
    return {{"items", items}, {"count", total}};
}

using Grid = GenericCrudGridPagination<Room>;

// A form that closes at once without a result.
QCoro::Task<QVariant> closedForm(int& opened) {
    // A QCoro task runs at once up to its first suspension, and there is none here. The counter is
    // therefore raised by the time the caller gets the task, and the reference is not used
    // afterwards.
    ++opened;
    co_return QVariant();
}

// Leaves itemForm unset; a test that opens forms adds its own. Without a limit the grid is not
// paged in steps of the test's choosing, so lists that fit in one answer pass nullopt.
Grid::Inputs inputs(std::optional<int> limit) {
    Grid::Inputs in;
    in.fetch = fetchRooms;
    in.limit = limit;
    // Both labels are made without a parent, so whoever receives the pair has to take them over.
    in.titleAndBody = [](const Room& room) -> std::pair<QWidget*, QWidget*> {
        auto* title = new QLabel(room.name);
        QFont font = title->font();
        font.setBold(true);
        title->setFont(font);
        return {title, new QLabel("Deluxe double · 2 guests")};
    };
    in.itemText = [](const Room& room) { return room.name; };
    in.remove = deleteRoom;
    return in;
}

CrudGridView::Chrome chrome() {
    CrudGridView::Chrome c;
    c.title = "Rooms";
    // The key becomes the object name of the add button, by which the tests find it.
    c.addKey = "fab_new_room";
    c.emptyText = "No rooms yet";
    return c;
}

// Answers every confirmation with the confirming button.
class AcceptingDialogs : public DialogProvider {
public:
    // The dialog is never shown. It is removed with deleteLater, not at once, because the caller
    // may still read from it after this task has returned.
    QCoro::Task<int> run(QDialog* dialog) override {
        ++asked;
        dialog->deleteLater();
        co_return QDialog::Accepted;
    }
    int asked = 0;
};

using CrudGridWidgetTest = BackendTest;

TEST_F(CrudGridWidgetTest, SendsLimitAndOffsetAndLoadsTheNextPageAtTheEnd) {
    backend.onOnce("GET", "/api/rooms/", ScriptedReply::json(200, roomsPage(0, 10, 25)));
    backend.onOnce("GET", "/api/rooms/", ScriptedReply::json(200, roomsPage(10, 10, 25)));
    Grid::Inputs in = inputs(10);
    int formsOpened = 0;
    // The lambda is not a coroutine itself: it passes on the task of closedForm, so nothing refers
    // to its capture once it has returned.
    in.itemForm = [&formsOpened](std::optional<Room>) -> QCoro::Task<QVariant> {
        return closedForm(formsOpened);
    };
    Grid grid(in, chrome());
    grid.resize(1300, 500);
    grid.show();
    ASSERT_TRUE(waitUntil([&] { return !grid.paging().loading; }));
    EXPECT_EQ(backend.requests().first().queryValue("limit"), "10");
    EXPECT_EQ(backend.requests().first().queryValue("offset"), "0");
    EXPECT_EQ(grid.findChildren<QWidget*>("crud_grid_card").size(), 10);
    EXPECT_TRUE(grid.findChild<QPushButton*>("fab_new_room")->isVisible());
    saveShot(grid, "crud_grid_wide");
    QTest::mouseClick(grid.findChildren<QWidget*>("crud_grid_card").first(), Qt::LeftButton);
    // Checked without waiting, as the form coroutine has already run within the click.
    EXPECT_EQ(formsOpened, 1);
    EXPECT_EQ(backend.count("GET", "/api/rooms/"), 1);  // a form closed without a result does not reload

    auto* scroll = grid.findChild<QScrollArea*>("crud_grid_scroll");
    // The bar has a range only after the cards are laid out. Before that its maximum is 0, and
    // setting it would move nothing and ask for no page.
    ASSERT_TRUE(waitUntil([&] { return scroll->verticalScrollBar()->maximum() > 0; }));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ASSERT_TRUE(backend.waitForRequests(2));
    EXPECT_EQ(backend.requests().at(1).queryValue("offset"), "10");
    ASSERT_TRUE(waitUntil([&] { return grid.paging().records.size() == 20; }));
}

TEST_F(CrudGridWidgetTest, RefreshButtonRestsForFourSecondsAndHidesAt700) {
    ScopedManualClock clock;
    backend.on("GET", "/api/rooms/", ScriptedReply::json(200, roomsPage(0, 4, 4)));
    Grid grid(inputs(std::nullopt), chrome());
    grid.resize(800, 500);
    grid.show();
    ASSERT_TRUE(waitUntil([&] { return !grid.paging().loading; }));
    auto* refresh = grid.findChild<QPushButton*>("crud_grid_refresh");
    ASSERT_NE(refresh, nullptr);
    EXPECT_TRUE(refresh->isVisible());
    // The time comes from the manual clock, which has not been moved yet, so the text is the same
    // on every run.
    EXPECT_TRUE(grid.findChild<QLabel*>("crud_grid_updated")->text().startsWith("Updated 09:00:00"));

    QTest::mouseClick(refresh, Qt::LeftButton);
    // Waiting for the request alone would be too early: the rest begins with the answer, so
    // loading has to be over as well.
    ASSERT_TRUE(
        waitUntil([&] { return backend.count("GET", "/api/rooms/") == 2 && !grid.paging().loading; }));
    EXPECT_FALSE(refresh->isEnabled());
    // Qt ignores clicks on a disabled button; the events are processed so that a request sent
    // after all would be counted.
    QTest::mouseClick(refresh, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(backend.count("GET", "/api/rooms/"), 2);
    clock->advance(std::chrono::seconds(4));
    // No events are processed in between: moving the clock has to enable the button by itself.
    EXPECT_TRUE(refresh->isEnabled());

    // The limit belongs to the narrow side: 700 hides the button, 701 shows it again.
    grid.resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_FALSE(refresh->isVisible());
    grid.resize(701, 500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(refresh->isVisible());
}

// A list pushed as a page of its own (the board's blocked rooms) is left by the back button in its bar, at
// every width; as a base page it has none, and inside a page frame the frame's bar offers it instead.
TEST_F(CrudGridWidgetTest, APushedListGoesBackFromItsBar) {
    backend.on("GET", "/api/rooms/", ScriptedReply::json(200, roomsPage(0, 2, 2)));
    for (const int width : {700, 1280}) {
        SCOPED_TRACE(width);
        Navigator navigator(QStringLiteral("lists"));
        navigator.resize(width, 500);
        Grid* base = nullptr;
        // The assignment inside the factory gives the navigator and the test the same pointer.
        navigator.setBase([&] { return base = new Grid(inputs(std::nullopt), chrome()); });
        navigator.show();
        QCoreApplication::processEvents();
        auto* baseBack = base->findChild<QToolButton*>("crud_grid_back");
        ASSERT_NE(baseBack, nullptr);
        // isVisibleTo asks whether the button would show whenever the navigator does, so the
        // answer does not hang on the state of the window.
        EXPECT_FALSE(baseBack->isVisibleTo(&navigator));

        Grid* pushed = nullptr;
        navigator.push([&] { return pushed = new Grid(inputs(std::nullopt), chrome()); });
        QCoreApplication::processEvents();
        auto* back = pushed->findChild<QToolButton*>("crud_grid_back");
        ASSERT_TRUE(back && back->isVisibleTo(&navigator));
        EXPECT_EQ(back->toolTip(), "Back");
        QTest::mouseClick(back, Qt::LeftButton);
        // The click has removed the pushed page, leaving the base page alone. The next push sets
        // the pointer anew before it is used again.
        EXPECT_FALSE(navigator.canPop());

        // The navigator receives the scaffold, while the assignment in its body keeps hold of the
        // grid inside, whose own button is the one to check.
        navigator.push([&] {
            return new AppScaffold(
                {.title = "Rooms", .body = pushed = new Grid(inputs(std::nullopt), chrome())});
        });
        QCoreApplication::processEvents();
        auto* framedBack = pushed->findChild<QToolButton*>("crud_grid_back");
        ASSERT_NE(framedBack, nullptr);
        EXPECT_FALSE(framedBack->isVisibleTo(&navigator)) << "one back button: the frame's";
    }
}

TEST_F(CrudGridWidgetTest, AFailedDeleteShowsTheErrorAndBringsTheCardBack) {
    AcceptingDialogs dialogs;
    // AcceptingDialogs does not register itself, so it has to be set before the click that asks
    // for confirmation.
    DialogProvider::setInstance(&dialogs);
    backend.on("GET", "/api/rooms/", ScriptedReply::json(200, roomsPage(0, 3, 3)));
    backend.on("DELETE", "/api/rooms/1/",
               ScriptedReply::json(409, QJsonObject{{"detail", "Room has bookings."}}));
    Grid grid(inputs(std::nullopt), chrome());
    grid.resize(650, 700);
    grid.show();
    ASSERT_TRUE(waitUntil([&] { return !grid.paging().loading; }));
    saveShot(grid, "crud_grid_narrow");
    const auto deletes = grid.findChildren<QToolButton*>("crud_grid_delete");
    ASSERT_EQ(deletes.size(), 3);
    // The second button belongs to the room with id 1, since ids start at 0; this matches the
    // DELETE reply scripted above.
    QTest::mouseClick(deletes.at(1), Qt::LeftButton);
    // The two requests are the first load and the delete.
    ASSERT_TRUE(backend.waitForRequests(2));
    // The card returns through a second load, so both its request and its answer are awaited
    // before the records are counted.
    ASSERT_TRUE(
        waitUntil([&] { return backend.count("GET", "/api/rooms/") == 2 && !grid.paging().inFlight; }));
    EXPECT_EQ(dialogs.asked, 1);
    EXPECT_EQ(grid.paging().records.size(), 3);
    SnackBar* bar = SnackBarMessenger::of(&grid)->current();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->type(), MessageType::error);
    DialogProvider::setInstance(nullptr);
}

}  // namespace
