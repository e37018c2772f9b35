/*
 * Drives the quick room setup sheet from input to stored rooms, with a scripted backend answering.
 * A submission creates a room type, sends the rooms with the id from that answer, reloads room
 * types and rooms, then closes the sheet and shows a snack bar. The tests break this chain at
 * different points and check what is sent again, what stays on screen and what the user is told. A
 * test calls useSession, open, fill and press in that order, then awaits sheetTask, which finishes
 * once the sheet is closed.
 */
#include "app_localizations.h"
#include "features/getting_started/property_type.h"
#include "features/getting_started/quick_room_setup_service.h"
#include "features/getting_started/ui/quick_start_room_setup.h"
#include "getting_started_fixtures.h"
#include "screenshots.h"
#include "session/auth_utils.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/form_state.h"
#include "shared/ui/snack_bar_messenger.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const AppLocalizations& setupTexts() {
    return AppLocalizations::current();
}

// The backend's answer to a created room type. Tests use id 41, different from the type 1 the
// session already has, so a room carrying 41 must have taken it from this answer.
QJsonObject createdRoomType(int id) {
    QJsonObject answer = fixtures::roomType(id);
    answer.insert("name", "Dorm");
    return answer;
}

// The rooms of a bulk request: each element is a JSON text holding one room.
QList<QJsonObject> bulkRooms(const RecordedRequest& request) {
    // An element that is not a string is reported and then decodes to an empty object, so the list
    // keeps its length and later comparisons fail at the right position.
    QList<QJsonObject> rooms;
    for (const QJsonValue& entry : request.json().toArray()) {
        EXPECT_TRUE(entry.isString()) << "each room travels as a JSON text";
        rooms.append(QJsonDocument::fromJson(entry.toString().toUtf8()).object());
    }
    return rooms;
}

// Scripts a backend on which everything succeeds; a test then replaces just the reply it wants to
// go wrong. The helpers look widgets up afresh on each call, as the sheet may be closed and opened
// again.
class QuickRoomSetupTest : public GettingStartedTest {
protected:
    // The base class goes first because it prepares the backend and the window. The room type list
    // answers with two entries where the session starts with one, so a test can tell that the
    // reload took place.
    void SetUp() override {
        GettingStartedTest::SetUp();
        backend.on("POST", "/api/rooms/types/", ScriptedReply::json(201, createdRoomType(41)));
        backend.on("POST", "/api/rooms/bulk/", ScriptedReply::json(201, QJsonArray{}));
        backend.on("GET", "/api/rooms/types/",
                   ScriptedReply::json(200, QJsonArray{fixtures::roomType(1), createdRoomType(41)}));
        backend.on("GET", "/api/rooms/", ScriptedReply::json(200, QJsonArray{fixtures::room(12)}));
    }

    // Opens the sheet and waits for it.
    void open(PropertyType type = PropertyType::hotel) {
        // The task is kept rather than awaited here, since it runs until the sheet closes and the
        // test still has to fill the sheet in. Opening again replaces the finished task of the
        // previous sheet.
        sheetTask.emplace(showQuickStartRoomSetup(&window, type));
        ASSERT_TRUE(waitUntil([&] { return setup() && setup()->isVisible(); }));
    }
    // Null when the window holds no sheet. A sheet that was closed but not yet deleted is still
    // found, which is why callers also ask whether it is visible.
    QuickStartRoomSetup* setup() { return window.findChild<QuickStartRoomSetup*>(); }
    // Needs an existing sheet, because setup() is used unchecked; gives null when the sheet has no
    // such widget.
    template <typename T>
    T* find(const char* name) {
        return setup()->findChild<T*>(QString::fromLatin1(name));
    }
    // Overwrites price and rooms and leaves the room type name alone, so the name suggested for
    // the chosen property type is what gets sent.
    void fill(const QString& price, const QString& rooms) {
        find<QLineEdit>("quick_setup_price")->setText(price);
        find<QPlainTextEdit>("quick_setup_rooms")->setPlainText(rooms);
    }
    void press() { QTest::mouseClick(find<QPushButton>("quick_setup_submit"), Qt::LeftButton); }
    // Empty unless the message is on screen, so a text left in a hidden label does not count as an
    // error. Tests rely on this when they wait for the result to become non-empty.
    QString errorText() {
        QLabel* label = find<QLabel>("form_error_text");
        return label && label->parentWidget()->isVisible() ? label->text() : QString();
    }
    // Waits, and accepts both a hidden sheet and one already deleted.
    bool closed() {
        return waitUntil([&] { return !setup() || !setup()->isVisible(); });
    }
    // Unlike closed(), this looks once without waiting; a missing sheet counts as settled.
    bool settled() { return !setup() || !setup()->form()->isSubmitting(); }
    // Null when no message is showing, which several tests use to prove that the user was told
    // nothing.
    SnackBar* snackBar() { return SnackBarMessenger::of(&window)->current(); }
    // Needs a snack bar on screen, because snackBar() is used unchecked.
    QString snackText() {
        QLabel* label = snackBar()->findChild<QLabel*>("snack_bar_text");
        return label ? label->text() : QString();
    }

    // Empty until open() is called. Tests move the task out to await it, so it can be awaited once
    // per opening.
    std::optional<QCoro::Task<>> sheetTask;
};

// Commas are the sole separator. "D1, D2,, 43," splits into five pieces, two of them empty,
// leaving three names. Repeated names stay, "101-105" is one name rather than a range, and a line
// break inside a piece is kept.
TEST(QuickRoomSetupServiceTest, RoomNamesAreTheTrimmedNonEmptyPiecesBetweenCommas) {
    const QList<std::pair<QString, QStringList>> cases{
        {"D1, D2,, 43,", {"D1", "D2", "43"}},
        {"101, 102, , 103,", {"101", "102", "103"}},
        {" , ", {}},
        {"", {}},
        {"101, 101", {"101", "101"}},
        {"101-105", {"101-105"}},
        {"Garden\nSuite, 7", {"Garden\nSuite", "7"}},
    };
    for (const auto& [text, names] : cases) {
        EXPECT_EQ(QuickRoomSetupService::parseRoomNames(text), names) << text.toStdString();
    }
}

// The full successful path: property type, exact request contents, order of the requests, reload
// and final message.
TEST_F(QuickRoomSetupTest, HostelWithOneTaxCreatesTheRoomTypeThenItsRoomsAndReportsTheCount) {
    useSession({getting_started::tax(2, "VAT")});
    open();
    EXPECT_EQ(find<QLineEdit>("quick_setup_room_type_name")->text(), "Deluxe");
    EXPECT_EQ(find<QWidget>("tax"), nullptr) << "one tax needs no choice";

    // Choosing another type replaces the suggested room type name and the sample rooms, here from
    // Deluxe to Dorm.
    find<QToolButton>("property_type_chip_6")->click();
    EXPECT_EQ(setup()->selectedType(), PropertyType::hostel);
    EXPECT_EQ(find<QLineEdit>("quick_setup_room_type_name")->text(), "Dorm");
    EXPECT_EQ(find<QPlainTextEdit>("quick_setup_rooms")->placeholderText(), "D1, D2, 43");

    fill("90", "D1, D2,, 43,");
    saveShot(*setup()->window(), "quick_room_setup_hostel");
    press();
    await(std::move(*sheetTask));

    // An assertion rather than an expectation, because first() on the next line needs at least one
    // request.
    ASSERT_EQ(backend.count("POST", "/api/rooms/types/"), 1);
    const QJsonObject roomType = backend.requests("POST", "/api/rooms/types/").first().json().toObject();
    // Objects are compared whole, so an extra or missing field fails as well. The nested tax
    // carries just id and title, without the rates the session holds, and its id is repeated in
    // tax_id.
    EXPECT_EQ(roomType,
              (QJsonObject{{"id", 0},
                           {"name", "Dorm"},
                           {"unit", "UNT"},
                           {"stock_keeping_unit", 100},
                           {"tax", QJsonObject{{"id", 2}, {"title", "VAT"}}},
                           {"price", 90.0},
                           {"price_mode2", 0.0},
                           {"price_mode3", 0.0},
                           {"apply_discount", true},
                           {"levy_basis", 0},
                           {"deleted", false},
                           {"properties", QJsonObject{{"beds", 2}, {"occ_children", 0}, {"occ_infants", 0}}},
                           {"sync_channel_manager", true},
                           {"online_holdback", 0},
                           {"photo_url", ""},
                           {"tax_id", 2}}));

    ASSERT_EQ(backend.count("POST", "/api/rooms/bulk/"), 1);
    const QList<QJsonObject> rooms = bulkRooms(backend.requests("POST", "/api/rooms/bulk/").first());
    ASSERT_EQ(rooms.size(), 3);
    const QStringList names{"D1", "D2", "43"};
    for (int i = 0; i < 3; ++i) {
        // The room type is 41 because that id came back from the first request; the rooms cannot
        // be sent before it is known.
        EXPECT_EQ(rooms[i], (QJsonObject{{"name", names[i]}, {"room_type", 41}, {"status", 1}}));
    }

    // The order of the writes, then the refresh of the lists the calendar shows.
    QStringList order;
    // indexOf gives the first position, or -1 for a request that was never made. The two writes
    // are counted above, and a missing reload fails too, since nothing is less than -1 here.
    for (const RecordedRequest& request : backend.requests()) {
        order.append(request.method + " " + request.path);
    }
    EXPECT_LT(order.indexOf("POST /api/rooms/types/"), order.indexOf("POST /api/rooms/bulk/"));
    EXPECT_LT(order.indexOf("POST /api/rooms/bulk/"), order.indexOf("GET /api/rooms/types/"));
    EXPECT_LT(order.indexOf("GET /api/rooms/types/"), order.indexOf("GET /api/rooms/"));
    EXPECT_EQ(session->roomTypes().size(), 2);
    // The checklist is fetched again as well, because added rooms can finish a step; the wait
    // allows for that request arriving after the sheet is done.
    EXPECT_TRUE(waitUntil([&] { return backend.count("GET", "/api/user/checklist/") == 1; }));

    EXPECT_TRUE(closed());
    ASSERT_NE(snackBar(), nullptr);
    EXPECT_EQ(snackBar()->type(), MessageType::success);
    EXPECT_EQ(snackBar()->displayTime(), std::chrono::seconds(4));
    EXPECT_EQ(snackText(), setupTexts().getStartedRoomsAdded(3));
    EXPECT_EQ(snackText(), QString::fromUtf8("3 rooms added — here's your calendar 🎉"));
}

// The refusal is scripted once, so the retry meets the success reply from SetUp. Room type and
// rooms are separate requests, and by then the type exists: repeating the first request would
// create it twice.
TEST_F(QuickRoomSetupTest, RetryAfterAFailedBulkRequestSendsOnlyTheRoomsForTheSameRoomType) {
    useSession({getting_started::tax(2, "VAT")});
    backend.onOnce("POST", "/api/rooms/bulk/",
                   ScriptedReply::json(400, QJsonObject{{"detail", "Room 101 already exists."}}));
    open();
    fill("120", "101, 102");
    press();
    ASSERT_TRUE(waitUntil([&] { return !errorText().isEmpty(); }));
    EXPECT_EQ(errorText(), "Room 101 already exists.");
    EXPECT_TRUE(settled());
    EXPECT_TRUE(find<QPushButton>("quick_setup_submit")->isEnabled());
    EXPECT_FALSE(find<QLineEdit>("quick_setup_room_type_name")->isEnabled())
        << "the room type exists already";

    // Other room names show that the retry reads the field again rather than resending the first
    // list, while the room type stays 41.
    find<QPlainTextEdit>("quick_setup_rooms")->setPlainText("103, 104");
    press();
    await(std::move(*sheetTask));

    // One request across both attempts proves that the created type was reused.
    EXPECT_EQ(backend.count("POST", "/api/rooms/types/"), 1);
    const QList<RecordedRequest> bulks = backend.requests("POST", "/api/rooms/bulk/");
    ASSERT_EQ(bulks.size(), 2);
    const QList<QJsonObject> rooms = bulkRooms(bulks.last());
    ASSERT_EQ(rooms.size(), 2);
    EXPECT_EQ(rooms[0], (QJsonObject{{"name", "103"}, {"room_type", 41}, {"status", 1}}));
    EXPECT_EQ(rooms[1].value("room_type").toInt(), 41);
    EXPECT_EQ(snackText(), setupTexts().getStartedRoomsAdded(2));
}

// The created room type outlives the sheet: after closing and reopening, its name field is still
// locked. Losing that memory would let the next submission create a second type.
TEST_F(QuickRoomSetupTest, ASheetOpenedAgainAfterAFailedBulkRequestKeepsTheCreatedRoomType) {
    useSession({getting_started::tax(2, "VAT")});
    backend.onOnce("POST", "/api/rooms/bulk/",
                   ScriptedReply::json(400, QJsonObject{{"detail", "Room 101 already exists."}}));
    open();
    fill("120", "101, 102");
    press();
    ASSERT_TRUE(waitUntil([&] { return !errorText().isEmpty(); }));
    // Closing without success also finishes the task, so the await returns and open() can start a
    // new one.
    setup()->window()->close();
    await(std::move(*sheetTask));

    open();
    EXPECT_FALSE(find<QLineEdit>("quick_setup_room_type_name")->isEnabled())
        << "the room type exists already";
    find<QPlainTextEdit>("quick_setup_rooms")->setPlainText("103");
    setup()->window()->close();
    await(std::move(*sheetTask));
    EXPECT_EQ(backend.count("POST", "/api/rooms/types/"), 1);
}

// When the first of the two requests fails nothing has been stored, so the name stays editable and
// the retry must send both. The error puts the field's name before the backend's message.
TEST_F(QuickRoomSetupTest, FailedRoomTypeRequestKeepsTheSheetOpenAndARetrySendsEverything) {
    useSession({getting_started::tax(2, "VAT")});
    backend.onOnce("POST", "/api/rooms/types/",
                   ScriptedReply::json(400, QJsonObject{{"name", QJsonArray{"This field is required."}}}));
    open();
    fill("90", "1");
    press();
    ASSERT_TRUE(waitUntil([&] { return !errorText().isEmpty(); }));
    EXPECT_EQ(errorText(), "Name: This field is required.");
    EXPECT_EQ(backend.count("POST", "/api/rooms/bulk/"), 0);
    EXPECT_TRUE(find<QLineEdit>("quick_setup_room_type_name")->isEnabled());

    // Nothing is filled in again, so this also checks that the failed attempt kept the user's
    // input.
    press();
    await(std::move(*sheetTask));
    EXPECT_EQ(backend.count("POST", "/api/rooms/types/"), 2);
    EXPECT_EQ(backend.count("POST", "/api/rooms/bulk/"), 1);
    EXPECT_EQ(snackText(), QString::fromUtf8("1 room added — here's your calendar 🎉"));
}

// By the time the reload fails, the rooms are stored. An error in an open sheet would lead the
// user to submit again and create them twice, so the sheet closes and the warning joins the
// success text with the reason.
TEST_F(QuickRoomSetupTest, FailedRefreshClosesAsSavedWithAWarningInsteadOfInvitingASecondSend) {
    useSession({getting_started::tax(2, "VAT")});
    backend.on("GET", "/api/rooms/types/", ScriptedReply::json(500, QJsonObject{{"detail", "Server busy."}}));
    open();
    fill("90", "101, 102, 103");
    press();
    await(std::move(*sheetTask));

    EXPECT_TRUE(closed());
    EXPECT_EQ(backend.count("POST", "/api/rooms/types/"), 1);
    EXPECT_EQ(backend.count("POST", "/api/rooms/bulk/"), 1);
    ASSERT_NE(snackBar(), nullptr);
    EXPECT_EQ(snackBar()->type(), MessageType::warning);
    EXPECT_TRUE(snackText().startsWith(setupTexts().getStartedRoomsAdded(3))) << snackText().toStdString();
    EXPECT_TRUE(snackText().contains("Server busy.")) << snackText().toStdString();
}

// The status 201 says the rooms were accepted, though the body is an object instead of the usual
// array. The status decides: no error, no second send, and the reload supplies the rooms.
TEST_F(QuickRoomSetupTest, AnUnreadableAnswerToTheAcceptedRoomsCountsAsSaved) {
    useSession({getting_started::tax(2, "VAT")});
    backend.on("POST", "/api/rooms/bulk/", ScriptedReply::json(201, QJsonObject{{"created", 2}}));
    open();
    fill("90", "101, 102");
    press();
    await(std::move(*sheetTask));
    EXPECT_EQ(backend.count("POST", "/api/rooms/bulk/"), 1);
    EXPECT_EQ(backend.count("GET", "/api/rooms/"), 1) << "the reload shows the rooms the answer did not";
    ASSERT_NE(snackBar(), nullptr);
    EXPECT_EQ(snackBar()->type(), MessageType::success);
}

// Each case breaks one input. An empty rooms field fails the form check, whereas " , " passes it
// but yields no names and gets its own message. The last case has valid input but a session
// without taxes.
TEST_F(QuickRoomSetupTest, InputErrorsSendNothingAndKeepTheSheetOpen) {
    struct Case {
        QJsonArray taxes;
        QString price;
        QString rooms;
        QString error;
    };
    const QJsonArray oneTax{getting_started::tax(2, "VAT")};
    const QList<Case> cases{
        {oneTax, "90", "", invalidFormText()},
        {oneTax, "", "101", invalidFormText()},
        {oneTax, "ninety", "101", invalidFormText()},
        {oneTax, "90", " , ", setupTexts().getStartedAddAtLeastOneRoom()},
        {QJsonArray{}, "90", "101", setupTexts().getStartedTaxRequiredError()},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.error.toStdString() + " / " + item.price.toStdString() + " / " +
                     item.rooms.toStdString());
        // Loads the taxes of this case and clears the recorded requests, so the count of zero
        // below applies to this round alone.
        useSession(item.taxes);
        open();
        fill(item.price, item.rooms);
        press();
        // Read straight after the click, without waiting, because these checks finish before
        // anything is sent.
        EXPECT_EQ(errorText(), item.error);
        EXPECT_TRUE(setup()->isVisible());
        EXPECT_EQ(backend.count("POST", "/api/rooms/types/"), 0);
        // Each round ends its own sheet and task before the next one opens another.
        setup()->window()->close();
        await(std::move(*sheetTask));
        EXPECT_EQ(snackBar(), nullptr);
    }
}

// With two taxes the choice appears, and its chips are named after the tax ids: 2 is chosen at
// first, 5 after the click.
TEST_F(QuickRoomSetupTest, SeveralTaxesOfferChipsWithTheFirstChosen) {
    useSession({getting_started::tax(2, "VAT"), getting_started::tax(5, "City tax")});
    open();
    ASSERT_NE(find<QWidget>("tax"), nullptr);
    EXPECT_TRUE(find<QToolButton>("tax_chip_2")->isChecked());
    EXPECT_TRUE(find<QToolButton>("tax_chip_2")->icon().isNull()) << "choice chips carry no check mark";
    find<QToolButton>("tax_chip_5")->click();
    fill("90", "101");
    press();
    await(std::move(*sheetTask));
    // The tax appears twice in the request, so both the id and the nested title must follow the
    // chosen chip.
    const QJsonObject roomType = backend.requests("POST", "/api/rooms/types/").first().json().toObject();
    EXPECT_EQ(roomType.value("tax_id").toInt(), 5);
    EXPECT_EQ(roomType.value("tax").toObject().value("title").toString(), "City tax");
}

// Closing the sheet does not cancel the work. The room type may already be on its way, and
// stopping there would leave a type without its rooms.
TEST_F(QuickRoomSetupTest, ClosingTheSheetDuringTheRequestsLetsThemFinishWithoutAMessage) {
    useSession({getting_started::tax(2, "VAT")});
    // The delayed answer keeps the submission running, so the sheet can be closed in the middle of
    // it.
    backend.on("POST", "/api/rooms/types/", ScriptedReply::json(201, createdRoomType(41)).delayed(300));
    open();
    fill("90", "101");
    press();
    ASSERT_TRUE(setup()->form()->isSubmitting());
    setup()->window()->close();
    await(std::move(*sheetTask));
    // Reloading the rooms comes last in the chain, so once it is seen the bulk request has been
    // made and can be counted.
    EXPECT_TRUE(waitUntil([&] { return backend.count("GET", "/api/rooms/") == 1; }));
    EXPECT_EQ(backend.count("POST", "/api/rooms/bulk/"), 1);
    EXPECT_EQ(snackBar(), nullptr);
}

}  // namespace
