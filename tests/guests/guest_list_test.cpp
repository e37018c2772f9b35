/*
 * Drives the guest list widget against a scripted backend and checks which requests it sends,
 * which rows it holds and what it tells the user. A test scripts replies for the list path, opens
 * the list as the base page of a Navigator, then awaits the list's own coroutines or polls a
 * condition with waitUntil. Replies given with onOnce are used up in the order they were added, so
 * that order decides which load gets which page. Held-back and delayed replies keep a request in
 * flight, which lets the overlap tests fix the order of the answers. The last tests run in the
 * whole application window, where the side menu and the router open the list.
 */
#include "features/guests/ui/guest_list.h"
#include "../folios/session_backend_test.h"
#include "app_window_test.h"
#include "features/guests/ui/guest_form.h"
#include "form_typing.h"
#include "guest_fixtures.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/snack_bar_messenger.h"
#include "test_helpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace guestFixtures;

// Answers every dialog with the button of the given object name, once the dialog is shown.
class ClickingDialogs : public DialogProvider {
public:
    // The name is looked up among QPushButton children only; if no such button is found, nothing
    // is clicked and the dialog stays open.
    explicit ClickingDialogs(QString button) : button_(std::move(button)) {}
    QCoro::Task<int> run(QDialog* dialog) override {
        ++shown;
        QPointer<QDialog> watched(dialog);
        // The zero timer fires only when control is back in the event loop, after the base class
        // has been asked to run the dialog below. A direct click here would come before that. The
        // dialog is the timer's context, so deleting it cancels the call. This object is captured
        // by plain pointer and must outlive the dialogs it answers.
        QTimer::singleShot(0, dialog, [watched, this] {
            if (auto* button = watched ? watched->findChild<QPushButton*>(button_) : nullptr) {
                button->click();
            }
        });
        co_return co_await DialogProvider::run(dialog);
    }
    int shown = 0;

private:
    QString button_;
};

// Fixture that owns one Navigator with a GuestList as its base page, on the backend that the base
// fixture sets up. Tests reach the list through open() and count its loads through listRequests().
class GuestListTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        // Forgets the requests recorded during the base set-up, so the counts in the tests start
        // at zero.
        backend.clearRequests();
    }
    void TearDown() override {
        // The navigator and its list go first, while the backend they talk to is still there. The
        // dialog provider is a local of the test body, which has ended by now, so its address must
        // not stay installed for the next test.
        navigator.reset();
        DialogProvider::setInstance(nullptr);
        SessionBackendTest::TearDown();
    }

    // Returns without waiting for the first page, so each caller waits for the rows or requests it
    // needs. No query means a list without an initial search, and the width decides whether the
    // table takes its wide or its narrow form.
    GuestList* open(std::optional<QString> query = std::nullopt, int width = 1400) {
        navigator = std::make_unique<Navigator>(QStringLiteral("test"));
        // The query is captured by value, so the page builder does not depend on the stack frame
        // of this call.
        navigator->setBase([query] { return new GuestList(query); });
        navigator->resize(width, 800);
        navigator->show();
        auto* list = qobject_cast<GuestList*>(navigator->basePage());
        return list;
    }

    // The requests come in the order they were sent: the size counts the loads so far and the last
    // one is the newest.
    QList<RecordedRequest> listRequests() const { return backend.requests("GET", "/api/guests/"); }

    std::unique_ptr<Navigator> navigator;
};

// A total of 45 takes pages of 20, 20 and 5 rows, at offsets 0, 20 and 40. The first load and two
// calls of _loadMore fetch them; the third call finds 45 of 45 rows and must send nothing, so
// three requests remain.
TEST_F(GuestListTest, LoadsPagesOfTwentyUntilTheTotalAndReloadsFromPageOne) {
    backend.onOnce("GET", "/api/guests/", ScriptedReply::json(200, page(guests(1, 20), 45)));
    backend.onOnce("GET", "/api/guests/", ScriptedReply::json(200, page(guests(21, 20), 45)));
    backend.onOnce("GET", "/api/guests/", ScriptedReply::json(200, page(guests(41, 5), 45)));
    GuestList* list = open();
    ASSERT_TRUE(waitUntil([&] { return list->guests().size() == 20; }));
    await(list->_loadMore());
    await(list->_loadMore());
    await(list->_loadMore());
    EXPECT_EQ(list->guests().size(), 45);
    const QList<RecordedRequest> sent = listRequests();
    ASSERT_EQ(sent.size(), 3);
    // Comparing the whole list of pairs also fixes the order of the parameters and shows that q is
    // sent even when it is empty.
    const QList<QPair<QString, QString>> first{{"limit", "20"}, {"offset", "0"}, {"q", ""}};
    EXPECT_EQ(sent.at(0).query, first);
    EXPECT_EQ(sent.at(1).queryValue("offset"), "20");
    EXPECT_EQ(sent.at(2).queryValue("offset"), "40");

    backend.on("GET", "/api/guests/", ScriptedReply::json(200, page(guests(1, 20), 45)));
    // A reload replaces the 45 rows with the 20 of page one instead of appending to them.
    await(list->_fetchGuests(false));
    EXPECT_EQ(list->guests().size(), 20);
    EXPECT_EQ(listRequests().last().queryValue("offset"), "0");
}

// Held replies stop the list at two moments: before it has any row, and while its second page is
// under way. At both, _loadMore has to return without a request, or the same offset could be
// fetched twice.
TEST_F(GuestListTest, NothingMoreIsAskedBeforeTheFirstPageOrWhileAPageLoads) {
    backend.onOnce("GET", "/api/guests/", ScriptedReply::json(200, page(guests(1, 20), 45)).heldBack());
    GuestList* list = open();
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    await(list->_loadMore());
    EXPECT_EQ(listRequests().size(), 1);
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return list->guests().size() == 20; }));
    backend.onOnce("GET", "/api/guests/", ScriptedReply::json(200, page(guests(21, 20), 45)).heldBack());
    // The task is kept, not awaited: its reply is held until releaseHeld below, so waiting for it
    // here would never end.
    auto first = list->_loadMore();
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    await(list->_loadMore());
    EXPECT_EQ(listRequests().size(), 2);
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return list->guests().size() == 40; }));
}

TEST_F(GuestListTest, APageAskedForDuringASilentReloadContinuesTheFreshList) {
    // 45 guests served by offset; the first page is held back while a reload is meant to be running.
    bool holdFirstPage = false;
    backend.setHandler([&](const RecordedRequest& request) -> std::optional<ScriptedReply> {
        if (request.path != "/api/guests/") {
            return std::nullopt;
        }
        const int offset = request.queryValue("offset").toInt();
        // The ids follow from the offset: offset 40 gives min(20, 5) = 5 guests with the ids 41 to
        // 45. A page that is skipped or added twice therefore breaks the run of ids checked
        // further down.
        const ScriptedReply reply =
            ScriptedReply::json(200, page(guests(offset + 1, std::min(20, 45 - offset)), 45));
        return offset == 0 && holdFirstPage ? reply.heldBack() : reply;
    });
    GuestList* list = open();
    ASSERT_TRUE(waitUntil([&] { return list->guests().size() == 20; }));
    await(list->_loadMore());
    ASSERT_EQ(list->guests().size(), 40);

    // The handler reads this flag by reference at each request, so requests for page one are held
    // from here on.
    holdFirstPage = true;
    auto reload = list->_fetchGuests(false);
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    await(list->_loadMore());
    // The three are the first load, the second page and the reload. The call just made returned
    // without sending a fourth.
    EXPECT_EQ(listRequests().size(), 3);
    holdFirstPage = false;
    backend.releaseHeld();
    await(std::move(reload));
    // The page asked for during the reload is not lost: it is fetched after the fresh page one, so
    // the reload ends with 20 + 20 = 40 rows.
    EXPECT_EQ(list->guests().size(), 40);
    await(list->_loadMore());
    ASSERT_EQ(list->guests().size(), 45);
    for (int i = 0; i < 45; ++i) {
        EXPECT_EQ(list->guests().at(i).id, i + 1);
    }
    QStringList offsets;
    for (const RecordedRequest& request : listRequests()) {
        offsets.append(request.queryValue("offset"));
    }
    // The second "20" is the page that had to wait for the reload; the "40" comes from the last
    // call of _loadMore.
    EXPECT_EQ(offsets, (QStringList{"0", "20", "0", "20", "40"}));

    // A page in flight when a reload starts belongs to the replaced list: dropped, and asked for again.
    holdFirstPage = false;
    // In this handler the flag marks that a page has already been held. The first request at
    // offset 20 sets it through the comma expression and is held; the repeated request at the same
    // offset finds it set and is answered at once.
    backend.setHandler([&](const RecordedRequest& request) -> std::optional<ScriptedReply> {
        if (request.path != "/api/guests/") {
            return std::nullopt;
        }
        const int offset = request.queryValue("offset").toInt();
        const ScriptedReply reply =
            ScriptedReply::json(200, page(guests(offset + 1, std::min(20, 45 - offset)), 45));
        return offset == 20 && !holdFirstPage ? (holdFirstPage = true, reply.heldBack()) : reply;
    });
    await(list->_fetchGuests(false));
    auto stale = list->_loadMore();
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    await(list->_fetchGuests(false));
    backend.releaseHeld();
    await(std::move(stale));
    // 20 rows come from the reload and 20 from the page asked for again. Had the late answer been
    // added as well, the ids 21 to 40 would appear twice.
    ASSERT_EQ(list->guests().size(), 40);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(list->guests().at(i).id, i + 1);
    }
}

// Covers two failures with different results. A first load that cannot be used, here a 200 without
// a count, puts the whole list into its failed state; a later page that fails leaves the loaded
// rows alone and only raises a message.
TEST_F(GuestListTest, UnreadableOrFailedLoadsShowTheNoticeAndAFailedPageKeepsTheRows) {
    backend.onOnce("GET", "/api/guests/", ScriptedReply::json(200, QJsonObject{{"items", guests(1, 3)}}));
    GuestList* list = open();
    ASSERT_TRUE(waitUntil([&] { return list->hasFailed(); }));
    EXPECT_FALSE(list->isLoading());
    auto* notice = list->findChild<FullPageNotice*>("guest_list_error");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());

    backend.onOnce("GET", "/api/guests/", ScriptedReply::json(200, page(guests(1, 20), 30)));
    backend.onOnce("GET", "/api/guests/", ScriptedReply::json(500, QJsonObject{{"detail", "Database busy"}}));
    // Clicking the notice's button loads page one again. That takes the reply with 20 of 30 guests
    // and leaves the 500 for the next page.
    auto* refresh = notice->findChild<QPushButton*>();
    ASSERT_TRUE(refresh);
    refresh->click();
    ASSERT_TRUE(waitUntil([&] { return !list->hasFailed() && list->guests().size() == 20; }));
    await(list->_loadMore());
    EXPECT_EQ(list->guests().size(), 20);
    // The loading flag has to fall on the error path too, or the list would look busy for good.
    EXPECT_FALSE(list->isLoadingMore());
    SnackBar* snack = SnackBarMessenger::of(list)->current();
    ASSERT_TRUE(snack);
    EXPECT_EQ(snack->type(), MessageType::error);
    // The server's reason may stand in any label of the bar, so all of them are searched.
    bool saysWhy = false;
    for (QLabel* label : snack->findChildren<QLabel*>()) {
        saysWhy = saysWhy || label->text().contains("Database busy");
    }
    EXPECT_TRUE(saysWhy);
}

TEST_F(GuestListTest, OnlyTheNewestOfOverlappingFirstPagesIsShown) {
    backend.onOnce("GET", "/api/guests/", ScriptedReply::json(200, page(guests(1, 2), 2)));
    GuestList* list = open();
    ASSERT_TRUE(waitUntil([&] { return list->guests().size() == 2; }));
    // The reload is asked first but answered 300 ms late with seven rows; the search is asked
    // second and answered first with the single guest 50.
    backend.onOnce("GET", "/api/guests/", ScriptedReply::json(200, page(guests(1, 7), 7)).delayed(300));
    backend.onOnce("GET", "/api/guests/", ScriptedReply::json(200, page(guests(50, 1), 1)));
    auto silent = list->_fetchGuests(false);
    list->findChild<QLineEdit*>("guest_search_field")->setText("Lopez");
    list->_search();
    ASSERT_TRUE(waitUntil([&] { return list->guests().size() == 1; }));
    // One row in the list does not end the test yet: the late answer must get its chance to
    // arrive, and only then does a size of 1 prove that it was dropped.
    ASSERT_TRUE(screenAtRest()) << "the late answer in";
    ASSERT_EQ(list->guests().size(), 1);
    EXPECT_EQ(list->guests().first().id, 50);
}

TEST_F(GuestListTest, SearchRunsOnEnterOnlyAndClosingTheBarClearsAndReloads) {
    backend.on("GET", "/api/guests/", ScriptedReply::json(200, page(guests(1, 2), 2)));
    GuestList* list = open();
    ASSERT_TRUE(waitUntil([&] { return listRequests().size() == 1 && !list->isLoading(); }));
    EXPECT_FALSE(list->isSearchOpen());
    auto* toggle = list->findChild<QToolButton*>("guest_search_toggle");
    toggle->click();
    EXPECT_TRUE(list->isSearchOpen());
    auto* field = list->findChild<QLineEdit*>("guest_search_field");
    QTest::keyClicks(field, "6123");
    // Lets the backend settle first, so a request caused by typing could not slip in after the
    // count is read.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(listRequests().size(), 1);
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return listRequests().size() == 2; }));
    EXPECT_EQ(listRequests().last().queryValue("q"), "6123");
    // The toggle that opened the bar also closes it; closing empties the field and loads once more
    // with an empty q.
    toggle->click();
    ASSERT_TRUE(waitUntil([&] { return listRequests().size() == 3; }));
    EXPECT_EQ(listRequests().last().queryValue("q"), "");
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_FALSE(list->isSearchOpen());
}

TEST_F(GuestListTest, AnInitialQueryOpensTheBarAndANewOneReachesTheOpenList) {
    backend.on("GET", "/api/guests/", ScriptedReply::json(200, page(guests(1, 1), 1)));
    GuestList* list = open(QStringLiteral("Anna Lopez"));
    ASSERT_TRUE(waitUntil([&] { return listRequests().size() == 1; }));
    EXPECT_TRUE(list->isSearchOpen());
    EXPECT_EQ(listRequests().first().queryValue("q"), "Anna Lopez");
    // Setting the query the list already has must not load again. The two calls together add one
    // request, the one for "Marco", so the count goes from 1 to 2.
    list->setInitialQuery(QStringLiteral("Anna Lopez"));
    list->setInitialQuery(QStringLiteral("Marco"));
    ASSERT_TRUE(waitUntil([&] { return listRequests().size() == 2; }));
    EXPECT_EQ(listRequests().last().queryValue("q"), "Marco");
}

// The same guest is disabled twice. The first DELETE is refused with 409, so the row has to return
// with an error message; the second is accepted, so the row stays away and an info message
// follows.
TEST_F(GuestListTest, DisablingHidesTheRowAndARefusalSaysWhyAndBringsItBack) {
    backend.on("GET", "/api/guests/", ScriptedReply::json(200, page(guests(1, 3), 3)));
    backend.onOnce("DELETE", "/api/guests/2/",
                   ScriptedReply::json(409, QJsonObject{{"detail", "Guest in house."}}));
    backend.onOnce("DELETE", "/api/guests/2/", ScriptedReply::json(200, QJsonObject{}));
    GuestList* list = open();
    ASSERT_TRUE(waitUntil([&] { return list->guests().size() == 3; }));
    ClickingDialogs dialogs("guest_disable_confirm");
    DialogProvider::setInstance(&dialogs);
    // Taken as a copy, because the rows of the list change while the guest is being disabled and
    // both attempts need the same guest.
    const Guest second = list->guests().at(1);

    await(list->_confirmDelete(second));
    EXPECT_EQ(dialogs.shown, 1);
    ASSERT_TRUE(waitUntil([&] { return list->guests().size() == 3; }));
    SnackBar* refusal = SnackBarMessenger::of(list)->current();
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->type(), MessageType::error);

    // Removes the refusal, so that the message found at the end belongs to the second attempt.
    SnackBarMessenger::of(list)->hideCurrentSnackBar();
    // From here on the backend lists only guests 1 and 3, so a reload after the accepted DELETE
    // agrees with the hidden row.
    backend.on("GET", "/api/guests/", ScriptedReply::json(200, page(QJsonArray{guest(1), guest(3)}, 2)));
    await(list->_confirmDelete(second));
    EXPECT_EQ(list->guests().size(), 2);
    EXPECT_EQ(backend.count("DELETE", "/api/guests/2/"), 2);
    ASSERT_TRUE(waitUntil([&] {
        SnackBar* bar = SnackBarMessenger::of(list)->current();
        return bar && bar->type() == MessageType::info;
    }));
}

// Mixes a guest with email and date of birth, one whose email is only spaces and one left as the
// fixture builds it. The row keys and the narrow form at 600 are checked; the rest goes into the
// pictures.
TEST_F(GuestListTest, TableRowsAndShots) {
    QJsonObject gold = guest(7, "Anna Maria Lopez", 3);
    // toObject() returns a copy, so the nested party has to be taken out, changed and inserted
    // again; a change to the copy alone would not reach the guest.
    QJsonObject withMail = gold.value("party").toObject();
    withMail.insert("email", "anna@example.com");
    gold.insert("party", withMail);
    gold.insert("dob", "1990-05-01T00:00:00");
    QJsonObject blankMail = guest(8, "lukas", 2);
    QJsonObject blankParty = blankMail.value("party").toObject();
    blankParty.insert("email", "   ");
    blankMail.insert("party", blankParty);
    backend.on("GET", "/api/guests/",
               ScriptedReply::json(200, page(QJsonArray{gold, blankMail, guest(9)}, 3)));
    GuestList* list = open(std::nullopt, 1400);
    ASSERT_TRUE(waitUntil([&] { return list->guests().size() == 3; }));
    DvDataTable* table = list->table();
    EXPECT_EQ(table->shownRowKeys(), (QStringList{"guest_row_7", "guest_row_8", "guest_row_9"}));
    saveShot(*navigator, "guest_list_1400");
    navigator->resize(700, 800);
    // Lets the pending resize and layout events run, so the picture shows the new width.
    QApplication::processEvents();
    saveShot(*navigator, "guest_list_700");
    navigator->resize(600, 800);
    QApplication::processEvents();
    EXPECT_FALSE(table->isWide());
    saveShot(*navigator, "guest_list_600");
}

// Clicks the row of the guest in the wide table.
void clickGuestRow(GuestList* list, int row) {
    auto* view = list->table()->findChild<QTableView*>("dv_table_wide");
    // ASSERT_ macros only leave this helper, not the test that called it, and they require a
    // function returning void.
    ASSERT_TRUE(view && view->isVisible());
    // An item view takes its mouse events on the viewport, and visualRect answers in viewport
    // coordinates. The click lands in the middle of the row's first cell.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, 0)).center());
}

// Opens the first guest and leaves the form with Escape three times in a row, since damage to the
// rows may show only on a later round.
TEST_F(GuestListTest, LeavingAGuestOpenedFromARowKeepsTheRowsIntact) {
    backend.on(
        "GET", "/api/guests/",
        ScriptedReply::json(200, page(QJsonArray{guest(31, "Lukas Meyer"), guest(32, "Anna Lopez")}, 2)));
    GuestList* list = open();
    ASSERT_TRUE(waitUntil([&] { return list->guests().size() == 2; }));
    for (int round = 0; round < 3; ++round) {
        clickGuestRow(list, 0);
        ASSERT_TRUE(waitUntil([&] { return qobject_cast<GuestForm*>(navigator->top()) != nullptr; }));
        QTest::keyClick(navigator->top(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return navigator->top() == list; }));
        QApplication::processEvents();
        // Repaints the table after the form has gone, so the cells are read again and not just
        // compared in memory.
        list->table()->update();
        navigator->grab();
        ASSERT_EQ(list->guests().size(), 2);
        EXPECT_EQ(list->guests().first().party.name, "Lukas Meyer");
        EXPECT_EQ(list->table()->cellOfRow("guest_row_31", 0)->text, "Lukas Meyer");
    }
}

// The cases fix the rule: the first letters of the first and the last word, in upper case. "Anna
// Maria Lopez" drops the middle word and gives "AL", a single word gives one letter, and a name
// without a word gives "?". A tab splits words as a space does.
TEST(GuestInitialsTest, InitialsOfNames) {
    const QList<QPair<QString, QString>> cases{
        {"Anna Maria Lopez", "AL"}, {"  anna  ", "A"},   {"   ", "?"}, {"", "?"},
        {"li wei", "LW"},           {"Ana\tLopez", "AL"}};
    for (const auto& [name, initials] : cases) {
        EXPECT_EQ(GuestList::_initials(name), initials) << name.toStdString();
    }
}

// Runs in the full application window, so the menu, the router and the list page are tested
// together.
class GuestRouteTest : public AppWindowTest {};

TEST_F(GuestRouteTest, TheSideMenuOpensTheGuestList) {
    // The token is stored before the window opens, so the application starts with a session and
    // arrives at the bookings page.
    await(store.write("token"));
    fixtures::signedIn(backend, 100, fixtures::essentials({fixtures::room(1)}, {fixtures::roomType(1)}));
    backend.on("GET", "/api/guests/", ScriptedReply::json(200, page(guests(1, 3), 3)));
    open();
    ASSERT_TRUE(waitUntil([&] { return location() == "/room/bookings"; }));
    auto* entry = find<QAbstractButton>("menu_entry:/guests");
    ASSERT_TRUE(entry);
    QTest::mouseClick(entry, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return find<GuestList>("guest_list") != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/guests/") == 1; }));
    const QList<QPair<QString, QString>> first{{"limit", "20"}, {"offset", "0"}, {"q", ""}};
    EXPECT_EQ(backend.requests("GET", "/api/guests/").first().query, first);
    GuestList* list = find<GuestList>("guest_list");
    router->go("/guests?query=Anna");
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/guests/") == 2; }));
    // The same pointer shows that the open list took the new query over and was not built a second
    // time.
    EXPECT_EQ(find<GuestList>("guest_list"), list);
    EXPECT_EQ(backend.requests("GET", "/api/guests/").last().queryValue("q"), "Anna");
}

// Leaves the form in two ways, by Escape and by going to another page through the menu, and checks
// after each that the list still draws its rows.
TEST_F(GuestRouteTest, AGuestOpenedFromTheListIsLeftByEscapeAndByTheSideMenu) {
    await(store.write("token"));
    fixtures::signedIn(backend, 100, fixtures::essentials({fixtures::room(1)}, {fixtures::roomType(1)}));
    backend.on(
        "GET", "/api/guests/",
        ScriptedReply::json(200, page(QJsonArray{guest(31, "Lukas Meyer"), guest(32, "Anna Lopez")}, 2)));
    open();
    ASSERT_TRUE(waitUntil([&] { return location() == "/room/bookings"; }));
    // A closed page lingers until its deferred deletion: only a shown page counts.
    auto shownForm = [&]() -> GuestForm* {
        auto* form = find<GuestForm>("guest_form");
        return form && form->isVisible() ? form : nullptr;
    };
    // More than one list can exist under this name, so all of them are searched for the visible
    // one. Asking for two rows also rules out a list that is still loading, whose row could not be
    // clicked.
    auto shownList = [&]() -> GuestList* {
        for (GuestList* list : window->findChildren<GuestList*>("guest_list")) {
            if (list->isVisible() && list->guests().size() == 2) {
                return list;
            }
        }
        return nullptr;
    };
    // Returns null when the list or the form does not appear in time. A lambda that returns a
    // value cannot use ASSERT_, so the callers assert on the result.
    auto openFirstGuest = [&]() -> GuestList* {
        QTest::mouseClick(find<QAbstractButton>("menu_entry:/guests"), Qt::LeftButton);
        GuestList* list = nullptr;
        waitUntil([&] { return (list = shownList()) != nullptr; });
        if (!list) {
            return nullptr;
        }
        // The row sits where the click that opened the last form landed.
        form_typing::waitOutClosingClick();
        clickGuestRow(list, 0);
        return waitUntil([&] { return shownForm() != nullptr; }) ? list : nullptr;
    };

    GuestList* list = openFirstGuest();
    ASSERT_TRUE(list);
    ASSERT_TRUE(shownForm());
    QTest::keyClick(shownForm(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return shownForm() == nullptr; }));
    // Grabbing the window forces it to paint, so the cells are drawn after the form has closed.
    window->grab();
    EXPECT_EQ(list->table()->cellOfRow("guest_row_31", 0)->text, "Lukas Meyer");

    ASSERT_TRUE(openFirstGuest());
    QTest::mouseClick(find<QAbstractButton>("menu_entry:/room/bookings"), Qt::LeftButton);
    // Waits for both, since a new location alone does not say that the form is out of sight.
    ASSERT_TRUE(waitUntil([&] { return location() == "/room/bookings" && shownForm() == nullptr; }));
    window->grab();
    QTest::mouseClick(find<QAbstractButton>("menu_entry:/guests"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return shownList() != nullptr; }));
    window->grab();
    EXPECT_EQ(shownList()->guests().first().party.name, "Lukas Meyer");
}

}  // namespace
