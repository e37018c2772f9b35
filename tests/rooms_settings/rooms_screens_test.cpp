/*
 * Drives the room, room type and add-on forms against a scripted backend and checks both ends of a
 * save: the requests sent and the value the page closes with. A test signs in with the lists it
 * needs, scripts its replies, opens a form through push(), fills it in and submits. push() ties
 * the shared `result` to the page, so a value there means that the page has closed, and an empty
 * one that it is still open. Replies have to be scripted before the action that asks for them. The
 * second fixture adds taxes to the sign-in for the forms that need one.
 */
#include "../folios/session_backend_test.h"
#include "features/hall_reservations/ui/hall_configurations.h"
#include "features/rooms_setup/ui/room_addons_page.h"
#include "features/rooms_setup/ui/room_form.h"
#include "features/rooms_setup/ui/room_types_page.h"
#include "features/rooms_setup/ui/rooms_configuration.h"
#include "form_typing.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "shared/ui/generic_crud_grid_pagination.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Records the link on this room alone, so a test can build a pair where just one side lists the
// other.
QJsonObject linkedRoom(int id, QJsonArray blocks, int typeId = 1) {
    QJsonObject room = fixtures::room(id, typeId);
    room.insert("blocks", blocks);
    return room;
}

// Both arguments are taken by value because the coroutine outlives the call that starts it. Its
// frame keeps the shared optional alive until the page closes, even if the test has moved on to
// another one.
QCoro::Task<> keepResult(Completer<QVariant> closed, std::shared_ptr<std::optional<QVariant>> out) {
    *out = co_await closed;
}

// A signed-in English session whose rooms and room types each test chooses, with a navigation stack.
class RoomsScreenTest : public SessionTest {
protected:
    // The session reply is scripted before getUserInfo() asks for it, and the navigator comes
    // last, so pages are built on a loaded session. ASSERT_TRUE needs a function that returns
    // void, which is why this one hands nothing back.
    void signIn(QJsonArray rooms, QJsonArray roomTypes = {fixtures::roomType(1), fixtures::roomType(3)}) {
        fixtures::signedIn(backend, 100, fixtures::essentials(rooms, roomTypes));
        ASSERT_TRUE(await(session->getUserInfo()));
        navigator = std::make_unique<Navigator>("test");
        // A blank base page gives the stack something to return to when the pushed form closes.
        navigator->setBase([] { return new QWidget; });
        navigator->resize(1000, 760);
        navigator->show();
    }
    void TearDown() override {
        // Destroys the pages before the base fixture tears down, so none of them is alive while
        // that runs.
        navigator.reset();
        SessionTest::TearDown();
    }

    // Pushes a page and keeps the result it closes with.
    template <typename Page>
    Page* push(std::function<QWidget*()> factory) {
        // A QCoro task starts at once and runs on after its Task object is gone, so letting
        // `running` go out of scope here doesn't stop the wait for the page's result.
        auto running = keepResult(navigator->push(std::move(factory)), result);
        // Null when the page on top is not a Page, which is why tests assert on the returned
        // pointer.
        return qobject_cast<Page*>(navigator->top());
    }

    // Finds the chip by its visible text, so callers pass the label that the fixtures give, such
    // as "Type 3", and not an id. A missing label fails the test instead of leaving the field
    // unset.
    static void chooseChip(QWidget* form, const char* field, const QString& label) {
        auto* chips = form->findChild<FormFilterChipsField*>(field);
        ASSERT_TRUE(chips);
        for (QToolButton* chip : chips->chips()) {
            if (chip->text() == label) {
                chip->click();
                return;
            }
        }
        FAIL() << "no chip " << label.toStdString();
    }

    QJsonObject lastBody(const QString& method, const QString& path) const {
        // Takes the latest matching request. Without one the object is empty, and its values read
        // as 0, false or an empty string.
        const QList<RecordedRequest> sent = backend.requests(method, path);
        return sent.isEmpty() ? QJsonObject() : sent.last().json().toObject();
    }

    std::unique_ptr<Navigator> navigator;
    // Shared with the coroutine in keepResult(). The outer optional tells whether the page has
    // closed; the QVariant inside is what it closed with.
    std::shared_ptr<std::optional<QVariant>> result = std::make_shared<std::optional<QVariant>>();
};

TEST_F(RoomsScreenTest, NewRoomSendsTheRoomWithTheTypeIdThenReloadsAndClosesWithTrue) {
    signIn({fixtures::room(12)});
    // Saving makes two requests, the POST and then a fresh read of the room list, so both get a
    // reply before submit().
    backend.on("POST", "/api/rooms/", ScriptedReply::json(201, fixtures::room(20, 3)));
    backend.on("GET", "/api/rooms/",
               ScriptedReply::json(200, QJsonArray{fixtures::room(12), fixtures::room(20, 3)}));
    auto* form = push<RoomForm>([] { return new RoomForm; });
    ASSERT_TRUE(form);
    // A new room starts from the first status of the list.
    EXPECT_EQ(form->form()->value("status").toLongLong(), 1);
    form->findChild<FormTextField*>("field_room_name")->lineEdit()->setText("101");
    chooseChip(form, "field_room_type", "Type 3");
    saveShot(*navigator, "rooms_new_room_form");
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    EXPECT_EQ(**result, QVariant(true));
    const QList<RecordedRequest> posts = backend.requests("POST", "/api/rooms/");
    ASSERT_EQ(posts.size(), 1);
    // The room's keys in their documented order, with the type as its id.
    EXPECT_EQ(QString::fromUtf8(posts.first().body),
              R"({"id":0,"name":"101","status":1,"room_type":3,"blocks":[],"deleted":false})");
    EXPECT_EQ(backend.requests("GET", "/api/rooms/").size(), 1);
    // The session held one room at sign-in and now holds the two of the reloaded list.
    EXPECT_EQ(session->rooms().size(), 2);
}

TEST_F(RoomsScreenTest, RefusedInputSendsNothingAndKeepsWhatWasTyped) {
    signIn({fixtures::room(12)});
    auto* form = push<RoomForm>([] { return new RoomForm; });
    // The comma that separates names in the bulk form is refused in the single room form, so this
    // text never becomes two rooms here.
    form->findChild<FormTextField*>("field_room_name")->lineEdit()->setText("101, 102");
    chooseChip(form, "field_room_type", "Type 1");
    form->submit();
    // Gives a request the chance to arrive before its absence is checked. Without the wait, an
    // empty list could just mean that nothing had been sent yet.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_TRUE(backend.requests("POST", "/api/rooms/").isEmpty());
    // Looks for the exact message on a label that is visible; a hidden label with the same text
    // doesn't count.
    bool shown = false;
    for (QLabel* label : form->findChildren<QLabel*>()) {
        shown = shown || (label->isVisible() && label->text() == "Room number/name cannot contain commas");
    }
    EXPECT_TRUE(shown);
    EXPECT_FALSE(form->form()->error().isEmpty());

    // The backend refuses: its message shows and the typed values stay.
    form->findChild<FormTextField*>("field_room_name")->lineEdit()->setText("101");
    backend.on("POST", "/api/rooms/",
               ScriptedReply::json(
                   400, QJsonObject{{"errors", QJsonArray{QJsonObject{{"message", "Name taken"}}}}}));
    form->submit();
    // The comma refusal above already left an error in the form, so an error alone would not show
    // that this second attempt has finished. The wait therefore also asks that submitting is over,
    // and the text is checked afterwards.
    ASSERT_TRUE(waitUntil([&] { return !form->form()->isSubmitting() && !form->form()->error().isEmpty(); }));
    EXPECT_TRUE(form->form()->error().contains("Name taken")) << form->form()->error().toStdString();
    EXPECT_EQ(form->findChild<FormTextField*>("field_room_name")->lineEdit()->text(), "101");
    // The form is still on top and has no result, so the user can correct the name and try again.
    EXPECT_EQ(navigator->top(), form);
    EXPECT_FALSE(result->has_value());
}

TEST_F(RoomsScreenTest, EditingARoomListedByAnotherSendsThatLinkUntouched) {
    // Room 14 lists 12, while 12 lists nothing, so the link is known from the other side alone.
    // The form for 12 has to start with 14 selected; room 15 is there as an unlinked choice.
    signIn({linkedRoom(12, {}), linkedRoom(14, {12}), linkedRoom(15, {})});
    backend.on("PUT", "/api/rooms/12/", ScriptedReply::json(200, fixtures::room(12)));
    backend.on("GET", "/api/rooms/", ScriptedReply::json(200, QJsonArray{fixtures::room(12)}));
    // A copy, captured by value in the factory, so the form doesn't depend on the session's list,
    // which the save reloads.
    const Room edited = session->rooms().first();
    auto* form = push<RoomForm>([edited] { return new RoomForm(edited); });
    const QVariantList linked = form->form()->value("blocks").toList();
    EXPECT_EQ(linked, (QVariantList{qint64(14)}));
    // The edited room is not offered as its own link.
    EXPECT_EQ(form->findChild<FormFilterChipsField*>("field_room_blocks")->chips().size(), 2);
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    // Nothing was changed in the form, yet the link found on room 14 goes out in room 12's own
    // blocks.
    const QJsonObject body = lastBody("PUT", "/api/rooms/12/");
    EXPECT_EQ(body.value("blocks").toArray(), (QJsonArray{14}));
    // The body carries id 0 even for an edit; the room is named by the 12 in the path.
    EXPECT_EQ(body.value("id").toInteger(), 0);
    EXPECT_EQ(body.value("room_type").toInteger(), 1);
}

TEST_F(RoomsScreenTest, AStatusMissingFromTheListIsKeptOnAnUnrelatedEdit) {
    // Status 9 is not in the session's status list, which makes the form deal with a value it has
    // no name for.
    QJsonObject odd = fixtures::room(12);
    odd.insert("status", 9);
    signIn({odd});
    backend.on("PUT", "/api/rooms/12/", ScriptedReply::json(200, odd));
    backend.on("GET", "/api/rooms/", ScriptedReply::json(200, QJsonArray{odd}));
    const Room edited = session->rooms().first();
    auto* form = push<RoomForm>([edited] { return new RoomForm(edited); });
    const QList<QToolButton*> statuses = form->findChild<FormFilterChipsField*>("field_room_status")->chips();
    // The list supplies three chips, and a fourth is added at the end for the room's own value.
    // Without it, saving some other change would lose the 9.
    ASSERT_EQ(statuses.size(), 4);
    EXPECT_EQ(statuses.last()->text(), "Unknown status 9");
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    EXPECT_EQ(lastBody("PUT", "/api/rooms/12/").value("status").toInteger(), 9);
}

TEST_F(RoomsScreenTest, SavedButReloadFailedClosesAsSavedAndWarns) {
    signIn({fixtures::room(12)});
    backend.on("POST", "/api/rooms/", ScriptedReply::json(201, fixtures::room(20)));
    // The room is stored but the list can't be read again. The form still has to close with true,
    // since staying open would invite a second POST for the same room.
    backend.on("GET", "/api/rooms/", ScriptedReply::json(500, QJsonObject{}));
    auto* form = push<RoomForm>([] { return new RoomForm; });
    form->findChild<FormTextField*>("field_room_name")->lineEdit()->setText("20");
    chooseChip(form, "field_room_type", "Type 1");
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    EXPECT_EQ(**result, QVariant(true));
    EXPECT_EQ(backend.requests("POST", "/api/rooms/").size(), 1);
    // The failed reload leaves the session's list as it was, with the one room from sign-in.
    EXPECT_EQ(session->rooms().size(), 1);
}

TEST_F(RoomsScreenTest, BulkEntryCountsNamesSendsJsonTextsAndClosesBothPages) {
    signIn({fixtures::room(12)});
    backend.on("POST", "/api/rooms/bulk/", ScriptedReply::json(201, QJsonArray{}));
    backend.on("GET", "/api/rooms/", ScriptedReply::json(200, QJsonArray{fixtures::room(12)}));
    auto* form = push<RoomForm>([] { return new RoomForm; });
    // The bulk form opens on top of the room form. `result` belongs to the room form beneath, so a
    // value in it shows that both pages have closed.
    form->findChild<QPushButton*>("room_bulk_prompt")->click();
    auto* bulk = qobject_cast<RoomBulkAddForm*>(navigator->top());
    ASSERT_TRUE(bulk);
    auto* names = bulk->findChild<QPlainTextEdit*>();
    // Splitting at the commas gives five pieces: 101, 102, a blank, 103 and 101. The blank is
    // dropped and the repeated 101 is kept, so the button counts 4 rooms.
    names->setPlainText("101, 102 ,, 103, 101");
    EXPECT_EQ(bulk->submitButton()->text(), "Add 4 Rooms");
    chooseChip(bulk, "field_room_type", "Type 3");
    saveShot(*navigator, "rooms_bulk_form");
    bulk->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    EXPECT_EQ(navigator->top(), navigator->basePage());
    // The body is an array of strings, each holding the JSON text of one room, and not an array of
    // objects. The isString() check guards that shape before the texts are compared.
    const QJsonArray body = backend.requests("POST", "/api/rooms/bulk/").first().json().toArray();
    QStringList texts;
    for (const QJsonValue& entry : body) {
        ASSERT_TRUE(entry.isString());
        texts.append(entry.toString());
    }
    // Names keep the order in which they were typed, the second 101 included. Every entry carries
    // the type picked once for the whole batch and status 1, which the test left as the form set
    // it.
    EXPECT_EQ(texts, (QStringList{R"({"name":"101","room_type":3,"status":1})",
                                  R"({"name":"102","room_type":3,"status":1})",
                                  R"({"name":"103","room_type":3,"status":1})",
                                  R"({"name":"101","room_type":3,"status":1})"}));
}

TEST_F(RoomsScreenTest, BulkTextOfOnlyCommasSendsAnEmptyList) {
    signIn({fixtures::room(12)});
    backend.on("POST", "/api/rooms/bulk/", ScriptedReply::json(201, QJsonArray{}));
    backend.on("GET", "/api/rooms/", ScriptedReply::json(200, QJsonArray{fixtures::room(12)}));
    auto* bulk = push<RoomBulkAddForm>([] { return new RoomBulkAddForm; });
    // Three commas leave no names, but the text itself is not empty, so the form accepts it and
    // sends an empty array instead of refusing.
    bulk->findChild<QPlainTextEdit*>()->setPlainText(",,,");
    EXPECT_EQ(bulk->submitButton()->text(), "Add 0 Rooms");
    chooseChip(bulk, "field_room_type", "Type 1");
    bulk->submit();
    ASSERT_TRUE(waitUntil([&] { return !backend.requests("POST", "/api/rooms/bulk/").isEmpty(); }));
    EXPECT_EQ(QString::fromUtf8(backend.requests("POST", "/api/rooms/bulk/").first().body), "[]");
}

TEST_F(RoomsScreenTest, RoomListShowsTheSessionRoomsAndReloadsFromTheMenu) {
    // Deleted and with another status, so one card shows both the "(disabled)" mark and a status
    // symbol in its title.
    QJsonObject disabled = fixtures::room(14);
    disabled.insert("deleted", true);
    disabled.insert("status", 2);
    signIn({fixtures::room(12), disabled});
    // Replaces the blank base once the session is loaded, so the page starts from the two rooms of
    // the sign-in.
    navigator->setBase([] { return new RoomsConfiguration; });
    auto* page = navigator->findChild<RoomListPage*>();
    ASSERT_TRUE(page);
    QStringList titles;
    for (QLabel* label : page->findChildren<QLabel*>("room_card_title")) {
        titles.append(label->text());
    }
    // Room 12 has no status symbol, yet its title keeps the space that would follow one.
    EXPECT_EQ(titles, (QStringList{" 12 (Type 1)", "🧹 14 (disabled) (Type 1)"}));
    // findChild() returns a single match, so the rate and the tax are checked on one card and not
    // on both.
    EXPECT_EQ(page->findChild<QLabel*>("room_card_rate")->text(), "Default Rate: 90.00");
    EXPECT_EQ(page->findChild<QLabel*>("room_card_tax")->text(), "VAT");
    saveShot(*navigator, "rooms_list");

    // Until now the cards came from the session. The third room exists only in this reply, so a
    // count of 3 shows that the menu action fetched the list and that the page rebuilt its cards
    // from it.
    backend.on("GET", "/api/rooms/",
               ScriptedReply::json(200, QJsonArray{fixtures::room(12), disabled, fixtures::room(15)}));
    page->grid()->findChild<QAction*>("crud_grid_refresh_action")->trigger();
    ASSERT_TRUE(waitUntil([&] { return page->findChildren<QLabel*>("room_card_title").size() == 3; }));
}

}  // namespace

namespace {

// Builds a tax with all five component pairs present, of which just the first is in use, at a rate
// of 7.00. Rates are texts, not numbers. The first component is called VAT whatever the title is,
// so the tax "City" has it too.
QJsonObject backendTax(int id, const char* title) {
    QJsonObject tax{{"id", id}, {"title", title}, {"editable", true}};
    for (int i = 1; i <= 5; ++i) {
        tax.insert(QString("comp_%1").arg(i), i == 1 ? "VAT" : "");
        tax.insert(QString("comp_%1_rate").arg(i), i == 1 ? "7.00" : "0.00");
    }
    return tax;
}

class RoomTypesAndAddonsTest : public RoomsScreenTest {
protected:
    // Does what signIn() does, but puts two taxes into the lists before the reply is scripted.
    // Tests choose a tax by its title and expect its id in the body: VAT is 2 and City is 5.
    void signInWithTaxes(QJsonArray roomTypes) {
        QJsonObject lists = fixtures::essentials({fixtures::room(12)}, roomTypes);
        lists.insert("taxes", QJsonArray{backendTax(2, "VAT"), backendTax(5, "City")});
        fixtures::signedIn(backend, 100, lists);
        ASSERT_TRUE(await(session->getUserInfo()));
        navigator = std::make_unique<Navigator>("test");
        navigator->setBase([] { return new QWidget; });
        navigator->resize(1000, 760);
        navigator->show();
    }
};

TEST_F(RoomTypesAndAddonsTest, ANewRoomTypeSendsTheFixedValuesAndReloadsTypesThenRooms) {
    // No room types at all, which is the state in which the form shows its introduction.
    signInWithTaxes({});
    backend.on("POST", "/api/rooms/types/", ScriptedReply::json(201, fixtures::roomType(9)));
    backend.on("GET", "/api/rooms/types/", ScriptedReply::json(200, QJsonArray{fixtures::roomType(9)}));
    backend.on("GET", "/api/rooms/", ScriptedReply::json(200, QJsonArray{fixtures::room(12)}));
    auto* form = push<RoomTypeForm>([] { return new RoomTypeForm; });
    // The first room type of the property is introduced rather than warned about.
    EXPECT_TRUE(form->findChild<QWidget*>("room_type_intro"));
    form->findChild<FormTextField*>("field_room_type_name")->lineEdit()->setText("Deluxe");
    form->findChild<FormTextField*>("field_room_type_price")->lineEdit()->setText("120");
    chooseChip(form, "field_tax", "City");
    saveShot(*navigator, "rooms_new_room_type_form");
    // Forgets the sign-in requests, so the order checked below starts with the save. The scripted
    // replies stay in force.
    backend.clearRequests();
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    // Keeps the room requests alone, in the order they were sent; anything else the session asks
    // for doesn't disturb the comparison.
    QStringList order;
    for (const RecordedRequest& request : backend.requests()) {
        if (request.path.startsWith("/api/rooms/")) {
            order.append(request.method + " " + request.path);
        }
    }
    // The write comes first, then the types, then the rooms, which refer to their type by id.
    EXPECT_EQ(order, (QStringList{"POST /api/rooms/types/", "GET /api/rooms/types/", "GET /api/rooms/"}));
    // The test filled in the name, the price and the tax. The other values checked here are what
    // the form sends without any input, such as 2 beds and 100 for the stock keeping unit. The
    // price typed as "120" goes out as a number, and "City" as tax id 5.
    const QJsonObject body = lastBody("POST", "/api/rooms/types/");
    EXPECT_EQ(body.value("unit").toString(), "UNT");
    EXPECT_EQ(body.value("stock_keeping_unit").toInteger(), 100);
    EXPECT_EQ(body.value("price").toDouble(), 120);
    EXPECT_EQ(body.value("price_mode2").toDouble(), 0);
    EXPECT_EQ(body.value("price_mode3").toDouble(), 0);
    EXPECT_TRUE(body.value("apply_discount").toBool());
    EXPECT_EQ(body.value("levy_basis").toInteger(), 0);
    EXPECT_EQ(body.value("properties").toObject(),
              (QJsonObject{{"beds", 2}, {"occ_children", 0}, {"occ_infants", 0}}));
    EXPECT_TRUE(body.value("sync_channel_manager").toBool());
    EXPECT_EQ(body.value("online_holdback").toInteger(), 0);
    EXPECT_EQ(body.value("photo_url").toString(), "");
    EXPECT_EQ(body.value("tax_id").toInteger(), 5);
}

TEST_F(RoomTypesAndAddonsTest, ABaseOccupancyThatIsNotWholeIsRefused) {
    signInWithTaxes({fixtures::roomType(1)});
    const RoomType type = session->roomTypes().first();
    auto* form = push<RoomTypeForm>([type] { return new RoomTypeForm(type); });
    // Sets the value in the form's state directly, without typing. 2.5 is a readable number, so
    // what refuses it is the rule that the count must be whole.
    form->form()->setValue("base_occupancy", "2.5");
    form->submit();
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_TRUE(backend.requests("PUT", "/api/rooms/types/1/").isEmpty());
    EXPECT_FALSE(result->has_value());
}

TEST_F(RoomTypesAndAddonsTest, ReplacingOrRemovingThePhotoDeletesTheOldOneAfterTheWriteThenReloads) {
    // Both the session and the later reload replies hold this type, so the old photo is the
    // starting point of each round below.
    QJsonObject pictured = fixtures::roomType(1);
    pictured.insert("photo_url", "http://127.0.0.1:1/old.jpg");
    signInWithTaxes({pictured});
    backend.on("PUT", "/api/rooms/types/1/", ScriptedReply::json(200, pictured));
    backend.on("DELETE", "/api/user/photo/", ScriptedReply::json(200, QJsonObject{}));
    backend.on("GET", "/api/rooms/types/", ScriptedReply::json(200, QJsonArray{pictured}));
    backend.on("GET", "/api/rooms/", ScriptedReply::json(200, QJsonArray{fixtures::room(12)}));
    struct Case {
        QVariant newPhoto;
        QString sent;
    };
    // The first case swaps the photo for a new address. The second clears it with a null value,
    // which has to go out as an empty string.
    for (const Case& c :
         {Case{QString("http://127.0.0.1:1/new.jpg"), "http://127.0.0.1:1/new.jpg"}, Case{QVariant(), ""}}) {
        // Read again in each round because the previous save reloaded the types; the scripted
        // reply brings old.jpg back. The result is emptied in place, which works because the
        // previous page has already closed and written its value.
        const RoomType type = session->roomTypes().first();
        *result = std::nullopt;
        auto* form = push<RoomTypeForm>([type] { return new RoomTypeForm(type); });
        ASSERT_TRUE(form->findChild<QWidget*>("field_photo_url"));
        form->form()->setValue("photo_url", c.newPhoto);
        backend.clearRequests();
        form->submit();
        ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
        QStringList order;
        for (const RecordedRequest& request : backend.requests()) {
            if (request.path.startsWith("/api/rooms/") || request.path == "/api/user/photo/") {
                order.append(request.method + " " + request.path);
            }
        }
        // The old photo is deleted after the type has been written, so the stored type doesn't
        // point to a deleted photo if the write is refused. The reloads follow once both are done.
        EXPECT_EQ(order, (QStringList{"PUT /api/rooms/types/1/", "DELETE /api/user/photo/",
                                      "GET /api/rooms/types/", "GET /api/rooms/"}));
        EXPECT_EQ(lastBody("PUT", "/api/rooms/types/1/").value("photo_url").toString(), c.sent);
        // What is deleted is the address the type had before the edit, not the new one.
        EXPECT_EQ(lastBody("DELETE", "/api/user/photo/").value("url").toString(),
                  "http://127.0.0.1:1/old.jpg");
    }
    // Left as it is, the photo is sent back and nothing is deleted.
    const RoomType type = session->roomTypes().first();
    *result = std::nullopt;
    auto* form = push<RoomTypeForm>([type] { return new RoomTypeForm(type); });
    backend.clearRequests();
    // Submitting without touching the photo covers the third path: the same address goes out
    // again, and no DELETE follows.
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    EXPECT_EQ(lastBody("PUT", "/api/rooms/types/1/").value("photo_url").toString(),
              "http://127.0.0.1:1/old.jpg");
    EXPECT_TRUE(backend.requests("DELETE", "/api/user/photo/").isEmpty());
}

TEST_F(RoomTypesAndAddonsTest, ANewAddonLeftAloneIsNotChargedByItselfAndClosesEvenWhenTheReloadFails) {
    signInWithTaxes({fixtures::roomType(1)});
    QJsonObject stored = fixtures::menuItem(40);
    stored.insert("properties", QJsonObject{});
    backend.on("POST", "/api/rooms/addons/", ScriptedReply::json(201, stored));
    // The add-on is stored but its list can't be read again, so the page must still close with
    // true.
    backend.on("GET", "/api/rooms/addons/", ScriptedReply::json(500, QJsonObject{}));
    auto* form = push<RoomAddonForm>([] { return new RoomAddonForm; });
    form->findChild<FormTextField*>("field_room_addon_name")->lineEdit()->setText("Extra bed");
    form->findChild<FormTextField*>("field_room_addon_price")->lineEdit()->setText("12.5");
    chooseChip(form, "field_tax", "VAT");
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return result->has_value(); }));
    EXPECT_EQ(**result, QVariant(true));
    const QJsonObject body = lastBody("POST", "/api/rooms/addons/");
    // Values the user left alone: a levy basis of 0 and an empty properties object, with no key
    // added on the form's own account.
    EXPECT_EQ(body.value("levy_basis").toInteger(), 0);
    EXPECT_EQ(body.value("price_mode2").toDouble(), 0);
    // "VAT" is the title of tax 2 in signInWithTaxes().
    EXPECT_EQ(body.value("tax_id").toInteger(), 2);
    EXPECT_EQ(body.value("properties").toObject(), QJsonObject());
    EXPECT_EQ(body.value("price").toDouble(), 12.5);
}

// Prices and counts below zero, or too large to read, are refused under their field and nothing is sent;
// zero goes out.
TEST_F(RoomTypesAndAddonsTest, PricesAndCountsThatCannotBeRightAreRefusedAndNothingIsSent) {
    using namespace form_typing;
    signInWithTaxes({fixtures::roomType(1)});
    const RoomType type = session->roomTypes().first();
    QJsonObject product = fixtures::menuItem(40);
    product.insert("properties", QJsonObject{});
    // Each kind of form gets a reply that accepts its write. The refused inputs must never reach
    // these; the closing zero does.
    backend.on("PUT", "/api/rooms/types/1/", ScriptedReply::json(200, fixtures::roomType(1)));
    backend.on("POST", "/api/rooms/addons/", ScriptedReply::json(201, product));
    backend.on("POST", "/api/hall/addons/", ScriptedReply::json(201, product));
    const QString negative = "Value must be greater than or equal to 0.";
    const QString numeric = "Value must be numeric.";
    struct Refusal {
        const char* typed;
        QString message;
    };
    // One row is one field of one form. `field` names both the input to type into and the place
    // where the message is expected, and `write` is the single request, as method and path, that
    // the accepted zero has to produce.
    struct PriceForm {
        const char* name;
        std::function<QWidget*()> make;
        QString field;
        QList<Refusal> refused;
        QString write;
    };
    const auto roomType = [type] { return new RoomTypeForm(type); };
    // The two messages part readable from unreadable input. "-120" is a number below the limit, so
    // it gets the message about 0; "abc" is no number. "1e30" and the long run of nines are too
    // large and are answered as not numeric.
    const QList<PriceForm> forms{
        {"nightly rate",
         roomType,
         "price",
         {{"-120", negative}, {"1e30", numeric}},
         "PUT /api/rooms/types/1/"},
        {"maximum occupancy",
         roomType,
         "max_occupancy",
         {{"-2", negative}, {"abc", numeric}},
         "PUT /api/rooms/types/1/"},
        {"extra guest surcharge",
         roomType,
         "extra_guest_surcharge",
         {{"-15", negative}},
         "PUT /api/rooms/types/1/"},
        {"children", roomType, "occ_children", {{"-1", negative}}, "PUT /api/rooms/types/1/"},
        {"room add-on price",
         [] { return new RoomAddonForm; },
         "price",
         {{"-5", negative}, {"99999999999999999", numeric}},
         "POST /api/rooms/addons/"},
        {"hall add-on price",
         [] { return new HallAddonForm; },
         "price",
         {{"-5", negative}, {"abc", numeric}},
         "POST /api/hall/addons/"},
    };
    for (const PriceForm& form : forms) {
        // A new optional instead of emptying the old one. The round ends as soon as its write is
        // seen, so the previous page may still be closing, and it then writes to its own optional
        // and not to this round's.
        result = std::make_shared<std::optional<QVariant>>();
        QWidget* page = push<QWidget>(form.make);
        ASSERT_TRUE(page) << form.name;
        waitOutClosingClick();
        // The room type editor opens on a stored type with its name filled in, while the add-on
        // forms start blank. Filling what is empty leaves the field under test as the one thing
        // that can be refused.
        if (input(page, "name")->text().isEmpty()) {
            typeInto(page, "name", "Extra bed");
        }
        if (Validators::isEmpty(page->findChild<FormFilterChipsField*>("field_tax")->rawValue())) {
            chooseChip(page, "field_tax", "VAT");
        }
        // writes() has to see this row's requests alone, so what earlier rows sent is dropped.
        backend.clearRequests();
        for (const Refusal& bad : form.refused) {
            typeInto(page, form.field, QString::fromUtf8(bad.typed));
            pressSubmit(page);
            ASSERT_TRUE(requestsAnswered(backend));
            // A refused value sends nothing, so the page is still there to show its message.
            ASSERT_EQ(writes(backend).join(", ").toStdString(), "") << form.name << ": " << bad.typed;
            EXPECT_EQ(errorUnder(page, form.field), bad.message) << form.name << ": " << bad.typed;
        }
        // Zero is the lowest accepted value. It is typed into the same page right after the
        // refusals, which also shows that an earlier message doesn't block a later correct input.
        typeInto(page, form.field, "0");
        pressSubmit(page);
        EXPECT_TRUE(waitUntil([&] { return !writes(backend).isEmpty(); })) << form.name;
        // value(0) gives an empty string when nothing was written, so a failed wait ends in a
        // failed comparison and not in a read past the end.
        EXPECT_EQ(writes(backend).value(0), form.write) << form.name;
    }
}

}  // namespace
