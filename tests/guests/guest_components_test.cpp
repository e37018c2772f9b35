/*
 * Exercises the guest-related widgets against a scripted backend: picker, contact card, tag
 * dialog, stay history and note bubbles. A test first queues replies on backend, then drives the
 * widget through setters, clicks or keys, and waits with waitUntil before it checks what is shown
 * and which requests were recorded. Replies have to be queued before the action that asks for
 * them, and two replies queued with onOnce for one path are used up in order. The dialog provider
 * and the URL opener are process-wide, so GuestComponentsTest clears them after each of its tests.
 */
#include "../folios/session_backend_test.h"
#include "core/clock.h"
#include "features/guests/ui/guest_booking_history.h"
#include "features/guests/ui/guest_box.h"
#include "features/guests/ui/guest_searchable_dropdown.h"
#include "features/tags/ui/object_tags.h"
#include "features/tags/ui/tags_dialog.h"
#include "guest_fixtures.h"
#include "screenshots.h"
#include "shared/backend_error.h"
#include "shared/data_table/dv_data_table.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/form_state.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/guest_notes.h"
#include "shared/ui/loyalty_tier_badge.h"
#include "shared/ui/snack_bar_messenger.h"
#include "shared/ui/write_reload.h"
#include "shared/url_launcher.h"
#include "test_helpers.h"
#include "tool_tip_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace guestFixtures;

// The co_return is what makes this a coroutine; without it the body would have to build and return
// a Task itself.
QCoro::Task<> nothing() {
    co_return;
}

// The counter is passed as a pointer and copied into the coroutine frame, so the frame doesn't
// depend on the captures of the lambda that calls it. The counter itself must outlive the task.
QCoro::Task<> countCall(int* calls) {
    ++*calls;
    co_return;
}

// Nested QJsonObject values are copies, so changing the party means building one and inserting it
// over the one guest() made. Going through Guest::fromJson gives the tests a guest parsed the way
// a backend answer is.
Guest guestNamed(int id, const QString& name, const QString& city, qint64 number = 612345678) {
    QJsonObject json = guest(id, name);
    QJsonObject owner = party(id, name, city);
    owner.insert("contact_number", number);
    json.insert("party", owner);
    return Guest::fromJson(json);
}

// Shows each dialog for a moment, lets the test act on it, then closes it.
class ActingDialogs : public DialogProvider {
public:
    // May be left empty; the dialog is then just rejected.
    std::function<void(QDialog*)> act;
    QCoro::Task<int> run(QDialog* dialog) override {
        // Turns null when the dialog is destroyed, so the timer callback can tell whether there is
        // still something to act on.
        QPointer<QDialog> watched(dialog);
        // A zero timer fires from the event loop, so it runs after the call to DialogProvider::run
        // below has begun. With the dialog as context object, the callback is dropped if the
        // dialog dies first. The callback uses this, so the provider must outlive the dialogs it
        // runs.
        QTimer::singleShot(0, dialog, [this, watched] {
            if (watched && act) {
                act(watched);
            }
            // Checked a second time because act may itself have closed and deleted the dialog.
            if (watched) {
                watched->reject();
            }
        });
        co_return co_await DialogProvider::run(dialog);
    }
};

class GuestComponentsTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        // Drops whatever the base setup requested, so request counts in the tests start at zero.
        backend.clearRequests();
    }
    void TearDown() override {
        // The provider and the variables captured by the opener are locals of a test body and are
        // gone by now; leaving either installed would hand the next test a dangling pointer or
        // reference.
        DialogProvider::setInstance(nullptr);
        setUrlOpener({});
        SessionBackendTest::TearDown();
    }
};

// Covers two static helpers that need neither a widget nor a backend, hence a plain TEST without
// the fixture.
TEST(GuestPickerRulesTest, TextOfAGuestAndTheOfferedGuests) {
    // Each word of the name gets a capital and the rest lower case, and the parts are joined with
    // " / ".
    EXPECT_EQ(GuestSearchableDropdown::guestText(guestNamed(1, "anna MARIA", "Lyon")),
              "Anna Maria / Lyon / 612345678");
    // A city of spaces counts as empty and is left out together with its separator.
    EXPECT_EQ(GuestSearchableDropdown::guestText(guestNamed(1, "anna MARIA", "   ")),
              "Anna Maria / 612345678");
    // Blankness is judged on the trimmed city, but the text keeps the city as stored: " Lyon "
    // between two " / " gives two spaces on either side.
    EXPECT_EQ(GuestSearchableDropdown::guestText(guestNamed(1, "Li", " Lyon ")), "Li /  Lyon  / 612345678");
    const QList<Guest> answer{guestNamed(1, "Anna", "Lyon"), guestNamed(2, "Marco", "Milan"),
                              guestNamed(3, "Emma", "Paris", 699)};
    const auto ids = [](const QList<Guest>& guests) {
        QList<qint64> list;
        for (const Guest& guest : guests) {
            list.append(guest.id);
        }
        return list;
    };
    // The backend's answer is filtered again on the client, ignoring case: "lyon" matches only
    // guest 1, whose city is Lyon.
    EXPECT_EQ(ids(GuestSearchableDropdown::offeredGuests(answer, "lyon")), QList<qint64>{1});
    EXPECT_EQ(ids(GuestSearchableDropdown::offeredGuests(answer, "")), (QList<qint64>{1, 2, 3}));
    // The email is not part of the offered text, so a query that looks like one matches none of
    // the three guests.
    EXPECT_EQ(ids(GuestSearchableDropdown::offeredGuests(answer, "anna@example.com")), QList<qint64>{});
    // Matches by phone number: guest 3 has 699, while the 612345678 of the other two doesn't
    // contain it.
    EXPECT_EQ(ids(GuestSearchableDropdown::offeredGuests(answer, "699")), QList<qint64>{3});
}

TEST_F(GuestComponentsTest, PickerSearchesAfterTheDelayDropsStaleAnswersAndShowsFailures) {
    // The search delay moves only when the test advances this clock. Declared before the picker,
    // it is destroyed after it.
    ScopedManualClock clock;
    FormState form;
    // Given a guest id, the picker starts with its field disabled until setInitialGuest supplies
    // that guest; adding a new guest is possible meanwhile.
    GuestSearchableDropdown picker(&form, 44);
    EXPECT_FALSE(picker.field()->isEnabled());
    EXPECT_TRUE(picker.addButton()->isEnabled());
    picker.setInitialGuest(guestNamed(44, "Sofia Rossi", "Milan"));
    EXPECT_TRUE(picker.field()->isEnabled());
    EXPECT_EQ(picker.value()->id, 44);
    picker.resize(600, 200);
    picker.show();

    backend.onOnce("GET", "/api/guests/",
                   ScriptedReply::json(200, page(QJsonArray{guest(1, "Anna Lopez"), guest(2, "Marco")}, 2)));
    // Opening the menu asks with an empty query. Advancing by 0 ms is enough for it, so this first
    // search doesn't wait out the typing delay.
    picker.field()->openMenu();
    clock->advance(std::chrono::milliseconds(0));
    ASSERT_TRUE(waitUntil([&] { return picker.field()->items().size() == 2; }));
    const RecordedRequest first = backend.requests("GET", "/api/guests/").first();
    // The list comparison also fixes the order of the parameters. The include value is the id the
    // picker was created with, here 44.
    EXPECT_EQ(first.query, (QList<QPair<QString, QString>>{{"q", ""}, {"limit", "10"}, {"include", "44"}}));
    saveShot(*picker.field()->menuList()->window(), "guest_picker_menu");

    QLineEdit* search = picker.field()->searchBox();
    backend.onOnce("GET", "/api/guests/",
                   ScriptedReply::json(200, page(QJsonArray{guest(1, "Anna Lopez")}, 1)));
    QTest::keyClicks(search, "ann");
    // One millisecond short of the 550 ms delay: the count must still be 1, from opening the menu.
    // The next single millisecond sends one request for the three keys typed, not three.
    clock->advance(std::chrono::milliseconds(549));
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(backend.count("GET", "/api/guests/"), 1);
    clock->advance(std::chrono::milliseconds(1));
    // The count rises when the request arrives, the searching flag falls when the answer has been
    // taken in; checking items needs both.
    ASSERT_TRUE(waitUntil(
        [&] { return backend.count("GET", "/api/guests/") == 2 && !picker.field()->isSearching(); }));
    EXPECT_EQ(backend.requests("GET", "/api/guests/").last().queryValue("q"), "ann");
    ASSERT_EQ(picker.field()->items().size(), 1);

    // The replies are used in order: the search for "annm" gets a success that comes late, and the
    // one for "annma" gets an immediate failure. The older answer therefore arrives last and must
    // not replace the newer error.
    backend.onOnce("GET", "/api/guests/",
                   ScriptedReply::json(200, page(QJsonArray{guest(2, "Marco")}, 1)).delayed(300));
    backend.onOnce("GET", "/api/guests/",
                   ScriptedReply::json(500, QJsonObject{{"detail", "Search is down."}}));
    QTest::keyClicks(search, "m");
    clock->advance(std::chrono::milliseconds(550));
    // The first search has to be on its way before the next key. Otherwise that key would restart
    // the delay, one request would go out for both, and it would take the delayed reply.
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/guests/") == 3; }));
    QTest::keyClicks(search, "a");
    clock->advance(std::chrono::milliseconds(550));
    ASSERT_TRUE(waitUntil([&] { return !picker.field()->searchError().isEmpty(); }));
    // Waits until the late answer has come in too, so the checks below see the state after it and
    // not just before it.
    ASSERT_TRUE(screenAtRest());
    EXPECT_EQ(picker.field()->searchError(), "Search is down.");
    EXPECT_FALSE(picker.field()->isSearching());
    EXPECT_TRUE(picker.field()->items().isEmpty());
}

// Picks guest 1 and replaces it with guest 2 while the stays of guest 1 are still loading. Were
// the late answer taken, the list would shrink from two stays to one, with id 10.
TEST_F(GuestComponentsTest, PickingLoadsOnlyTheLatestGuestsStays) {
    FormState form;
    GuestSearchableDropdown picker(&form);
    // Without an initial id there is no guest to wait for, so the field is usable at once; an
    // empty picker still makes the form invalid.
    EXPECT_TRUE(picker.field()->isEnabled());
    EXPECT_FALSE(form.validate());
    backend.onOnce("GET", "/api/folio/guest/1/",
                   ScriptedReply::json(200, QJsonArray{stay(10, 5, 12)}).delayed(300));
    backend.onOnce("GET", "/api/folio/guest/2/",
                   ScriptedReply::json(200, QJsonArray{stay(20, 6, QJsonValue()), stay(21, 7, 14)}));
    form.setValue("guest", QVariant::fromValue(guestNamed(1, "Anna", "")));
    picker.patchGuestValue(guestNamed(2, "Marco", ""));
    EXPECT_EQ(form.values().value("guest").value<Guest>().id, 2);
    ASSERT_TRUE(waitUntil([&] { return picker.pastBookings().size() == 2; }));
    ASSERT_TRUE(screenAtRest()) << "the late answer in";
    EXPECT_EQ(picker.pastBookings().size(), 2);
    EXPECT_EQ(picker.pastBookings().first().id, 20);
    // Stay 20 was scripted with a null room, which the row has to put into words.
    auto* unassigned = picker.findChild<QWidget*>("guest_past_stay_20");
    ASSERT_TRUE(unassigned);
    bool saysUnassigned = false;
    for (QLabel* label : unassigned->findChildren<QLabel*>()) {
        saysUnassigned = saysUnassigned || label->text() == "Unassigned";
    }
    EXPECT_TRUE(saysUnassigned);
    // Patching with no guest is ignored and doesn't clear the field: guest 2 remains the form's
    // value.
    picker.patchGuestValue(std::nullopt);
    EXPECT_EQ(form.values().value("guest").value<Guest>().id, 2);
}

TEST_F(GuestComponentsTest, CardShowsItsRowsAndActionsAndTellsWhenNoAppOpensALink) {
    QJsonObject stored = guest(9, "Anna Lopez", 3, QJsonArray{41});
    stored.insert("special_requests", "  Late check-out  ");
    Guest shown = Guest::fromJson(stored);
    QList<QUrl> opened;
    // Records each link and reports failure for the tel scheme alone, which stands for a machine
    // without a calling app. The captured list must live as long as the opener can be called.
    setUrlOpener([&opened](const QUrl& url) {
        opened.append(url);
        return url.scheme() != "tel";
    });
    int changed = 0;
    GuestBox box(shown, "Lead Guest", [&changed] { ++changed; });
    box.resize(420, 460);
    box.show();
    EXPECT_EQ(box.findChild<QLabel*>("guest_box_title")->text(), "LEAD GUEST");
    // The fixture leaves street, town, pincode and state empty but sets the country to DE; a
    // country alone doesn't count as an address.
    EXPECT_EQ(box.findChild<QLabel*>("guest_box_address")->text(), "- address not available -");
    // The fixture's email is null, so there is nobody to write to.
    EXPECT_FALSE(box.action("email")->isEnabled());
    EXPECT_EQ(box.findChild<LoyaltyTierBadge*>()->labelText(), "Gold");
    EXPECT_TRUE(box.findChild<QWidget*>("guest_bubble_special_requests"));
    EXPECT_FALSE(box.findChild<QWidget*>("guest_bubble_notes"));
    // Some field without a value must show a dash; which one is left open here.
    bool dash = false;
    for (QLabel* label : box.findChildren<QLabel*>()) {
        dash = dash || label->text() == "-";
    }
    EXPECT_TRUE(dash);
    saveShot(box, "guest_box");
    box.action("call")->click();
    ASSERT_EQ(opened.size(), 1);
    // Built from the fixture's country code 49 and number 612345678, with a plus sign in front.
    EXPECT_EQ(opened.first().toString(), "tel:+49612345678");
    // The opener returned false for this link, and the card has to answer with a snack bar.
    EXPECT_TRUE(waitUntil([&] { return SnackBarMessenger::of(&box)->current() != nullptr; }));
}

TEST_F(GuestComponentsTest, CardTooltipsShowTheGuestsDataAsTyped) {
    QJsonObject stored = guest(9, "Anna Lopez");
    QJsonObject party = stored.value("party").toObject();
    // Qt shows a tooltip that looks like markup as rich text, so an email with tags and an
    // ampersand would come out altered unless the card escapes it.
    party.insert("email", "<b>BIG</b><img src=x>&co@example.com");
    stored.insert("party", party);
    GuestBox box(Guest::fromJson(stored), "Lead Guest", [] {});
    box.show();
    const QString email = "<b>BIG</b><img src=x>&co@example.com";
    int shown = 0;
    for (QLabel* label : box.findChildren<QLabel*>()) {
        if (label->text() == email) {
            EXPECT_EQ(shownToolTip(label->toolTip()), email);
            ++shown;
        }
    }
    // The comparison inside the loop runs only for a matching label; without this count the test
    // would pass even if the email were not shown.
    EXPECT_EQ(shown, 1);
}

TEST_F(GuestComponentsTest, TagDialogTogglesAtOnceAndTheRowReloadsWhenItCloses) {
    // The tags come with the signed-in user's essentials, so getUserInfo has to finish before
    // session->tags() can resolve the ids 6 and 8 below.
    fixtures::signedIn(backend, 100, [] {
        QJsonObject answer = fixtures::essentials();
        answer.insert("tags", QJsonArray{tag(5, "VIP Guest", 20, 5), tag(6, "Honeymoon", 20, 9),
                                         tag(7, "Corporate", 30, 3), tag(8, "Regular", 40, 1)});
        return answer;
    }());
    ASSERT_TRUE(await(session->getUserInfo()));
    // The assignment of tag 5 is set to fail, yet the dialog must show it as selected right after
    // the click, before an answer can have been handled.
    backend.on("POST", "/api/tags/assign/reservation/812/5/", ScriptedReply::json(500, QJsonObject{}));
    backend.on("DELETE", "/api/tags/unassign/reservation/812/6/", ScriptedReply::json(200, QJsonObject{}));
    const QList<Tag> own = ObjectTags::tagsOf(session->tags(), {6, 8});
    ASSERT_EQ(own.size(), 2);
    int reloads = 0;
    // The row starts with tag 6 alone, so in the dialog clicking 5 assigns and clicking 6
    // unassigns.
    ObjectTags row("reservation", 812, {own.first()}, [&reloads] { return countCall(&reloads); });
    EXPECT_EQ(ObjectTags::chipColor(9), QColor(0x9E, 0x9E, 0x9E));
    // The value is in ARGB order, so the leading FF also checks that the chip is opaque.
    EXPECT_EQ(ObjectTags::chipColor(3).rgba(), 0xFF3A98B9);

    ActingDialogs dialogs;
    QStringList buttons;
    // Runs in one go inside the timer callback. No reply is processed between a click and the
    // check after it, so isSelected shows the immediate toggle.
    dialogs.act = [&buttons](QDialog* dialog) {
        auto* tags = static_cast<TagsDialog*>(dialog);
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->objectName().startsWith("tags_dialog_tag_")) {
                buttons.append(button->objectName());
            }
        }
        dialog->findChild<QPushButton*>("tags_dialog_tag_5")->click();
        EXPECT_TRUE(tags->isSelected(5));
        dialog->findChild<QPushButton*>("tags_dialog_tag_6")->click();
        EXPECT_FALSE(tags->isSelected(6));
        saveShot(*dialog, "tags_dialog");
    };
    DialogProvider::setInstance(&dialogs);
    row.show();
    auto* edit = row.findChild<QAbstractButton*>("object_tags_edit");
    ASSERT_TRUE(edit);
    QTest::mouseClick(edit, Qt::LeftButton);
    // Two toggles lead to a single reload, made once the dialog has closed rather than per click.
    ASSERT_TRUE(waitUntil([&] { return reloads == 1; }));
    // Of the four tags, only the two with category 20 are offered for a reservation; those with 30
    // and 40 are not.
    EXPECT_EQ(buttons, (QStringList{"tags_dialog_tag_5", "tags_dialog_tag_6"}));
    // Closing the dialog doesn't wait for this request to be recorded, so the test does.
    ASSERT_TRUE(
        waitUntil([&] { return backend.count("DELETE", "/api/tags/unassign/reservation/812/6/") == 1; }));
    const QList<RecordedRequest> assigns = backend.requests("POST", "/api/tags/assign/reservation/812/5/");
    ASSERT_EQ(assigns.size(), 1);
    // Kind, object id and tag id all travel in the path, as in reservation/812/5.
    EXPECT_TRUE(assigns.first().body.isEmpty());

    bool emptyShown = false;
    dialogs.act = [&emptyShown](QDialog* dialog) {
        emptyShown = dialog->findChild<QWidget*>("tags_dialog_empty");
    };
    // None of the session's tags is offered for a room type, so the dialog shows its empty notice
    // instead of buttons.
    ObjectTags unknown("room_type", 3, {}, &nothing);
    await(unknown.openDialog());
    EXPECT_TRUE(emptyShown);
}

// A toggle the backend refuses goes back to the stored state and says why; one whose answer was lost goes
// back too, with the note that it may have been made, and the page beneath loads again to show which.
TEST_F(GuestComponentsTest, TagDialogSetsARefusedToggleBackAndShowsWhy) {
    // Tag 6 is the one selected at the start, so the loop below covers both directions: a refused
    // assignment for 5 and a refused removal for 6.
    const QList<Tag> tags{Tag::fromJson(tag(5, "VIP Guest", 20, 5)),
                          Tag::fromJson(tag(6, "Honeymoon", 20, 3)),
                          Tag::fromJson(tag(7, "Late Check-out", 20, 1))};
    backend.on("POST", "/api/tags/assign/reservation/812/5/",
               ScriptedReply::json(403, QJsonObject{{"detail", "Tags are locked for this booking."}}));
    backend.on("DELETE", "/api/tags/unassign/reservation/812/6/",
               ScriptedReply::json(400, QJsonObject{{"detail", "Tags are locked for this booking."}}));
    // No answer at all, unlike the two refusals: the client can't know whether the tag was
    // assigned.
    backend.on("POST", "/api/tags/assign/reservation/812/7/", ScriptedReply::dropped());
    QWidget page;
    page.resize(900, 600);
    int pageReloads = 0;
    // Installed on the dialog's parent, so the counter tells whether a toggle made in the dialog
    // reloads the page beneath it.
    setWriteReload(&page, [&pageReloads] { return countCall(&pageReloads); });
    page.show();
    // Owned by the page, which deletes it at the end of the test.
    auto* dialog = new TagsDialog({tags.at(1)}, "reservation", 812, tags, &page);
    // The qualified call picks the inherited show() whatever TagsDialog declares under that name.
    // Opened without the DialogProvider, the dialog stays up while the answers arrive.
    dialog->QDialog::show();
    // Reads what the button displays, both the property and the icon, and not the dialog's own
    // selection; a missing button counts as unchecked.
    const auto checked = [dialog](qint64 id) {
        auto* button = dialog->findChild<QPushButton*>(QStringLiteral("tags_dialog_tag_%1").arg(id));
        return button && button->property("selectedTag").toBool() && !button->icon().isNull();
    };
    // Every snack bar the dialog was given, shown or waiting its turn.
    const auto snackTexts = [dialog] {
        QStringList texts;
        for (QLabel* label : dialog->findChildren<QLabel*>("snack_bar_text")) {
            texts.append(label->text());
        }
        return texts;
    };

    for (const qint64 id : {5, 6}) {
        // False for tag 5 and true for tag 6; the same two checks below thus work for either
        // direction.
        const bool before = checked(id);
        const qsizetype shown = snackTexts().size();
        dialog->findChild<QPushButton*>(QStringLiteral("tags_dialog_tag_%1").arg(id))->click();
        EXPECT_NE(checked(id), before) << id << ": the press shows before the answer";
        ASSERT_TRUE(waitUntil([&] { return checked(id) == before; }))
            << id << ": the refused toggle stayed on screen";
        ASSERT_TRUE(waitUntil([&] { return snackTexts().size() == shown + 1; }))
            << id << ": snack bars " << snackTexts().join(" | ").toStdString();
        // Both refusals carry the same text, so its count goes from 1 after tag 5 to 2 after tag
        // 6.
        EXPECT_EQ(snackTexts().count("Tags are locked for this booking."), shown + 1);
        EXPECT_EQ(dialog->isSelected(id), before);
    }
    EXPECT_EQ(pageReloads, 0) << "a refusal is a known outcome: nothing to load again";

    dialog->findChild<QPushButton*>("tags_dialog_tag_7")->click();
    ASSERT_TRUE(waitUntil([&] { return pageReloads == 1; })) << "the page beneath was not loaded again";
    EXPECT_FALSE(dialog->isSelected(7));
    const QStringList texts = snackTexts();
    // Two refusals and one unknown outcome; exactly one of the three carries the note that the
    // write may have been made.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts.filter(unknownWriteOutcomeText()).size(), 1) << texts.join(" | ").toStdString();
    saveShot(*dialog, "tags_dialog_refused");
}

TEST_F(GuestComponentsTest, HistoryListsStaysWithRoomLabelsOrSaysWhyNot) {
    QJsonObject essentials =
        fixtures::essentials({fixtures::room(12), fixtures::room(14)}, {fixtures::roomType(1)});
    // A deleted room type stays in the essentials, so that an old stay can still name it.
    QJsonObject removedType = fixtures::roomType(2);
    removedType.insert("deleted", true);
    essentials.insert("room_types", QJsonArray{fixtures::roomType(1), removedType});
    fixtures::signedIn(backend, 100, essentials);
    ASSERT_TRUE(await(session->getUserInfo()));
    // The first load fails and takes the one-time reply; the retry then gets the lasting one
    // below.
    backend.onOnce("GET", "/api/folio/guest/9/", ScriptedReply::json(503, QJsonObject{}));
    // Three cases for the room label: a known room, a null room, and room 99, which is not among
    // the essentials and has the deleted type 2.
    backend.on("GET", "/api/folio/guest/9/",
               ScriptedReply::json(
                   200, QJsonArray{stay(81, 500, 12), stay(82, 501, QJsonValue(), 1), stay(83, 502, 99, 2)}));
    GuestBookingHistory history(9);
    history.resize(900, 500);
    history.show();
    ASSERT_TRUE(waitUntil([&] { return history.hasFailed(); }));
    auto* notice = history.findChild<FullPageNotice*>("booking_history_error");
    ASSERT_TRUE(notice);
    // The button on the error notice loads again.
    notice->findChild<QPushButton*>()->click();
    ASSERT_TRUE(waitUntil([&] { return history.bookings().has_value(); }));
    const UserConfigInheritedWidget* state = session.get();
    const QList<BookingHistoryRoomReservation> stays = *history.bookings();
    EXPECT_EQ(GuestBookingHistory::_roomLabel(state, stays.at(0)), "12 (Type 1)");
    EXPECT_EQ(GuestBookingHistory::_roomLabel(state, stays.at(1)), "Unassigned (Type 1)");
    // A room that can't be found reads like no room at all, and the deleted type is marked as
    // disabled.
    EXPECT_EQ(GuestBookingHistory::_roomLabel(state, stays.at(2)), "Unassigned (Type 2 (disabled))");
    EXPECT_EQ(history.table()->shownRowKeys(),
              (QStringList{"booking_history_row_81", "booking_history_row_82", "booking_history_row_83"}));
    // The start has a short month and no year, the end a full month with the year, with an en dash
    // between them.
    EXPECT_EQ(GuestBookingHistory::datesText(stays.at(0)), "Mar 5 \u2013 March 9, 2025");
    saveShot(history, "guest_booking_history");
}

TEST(GuestNotesTest, BubblesAreTrimmedKeyedAndInOrder) {
    Guest guest;
    guest.notes = "  Quiet room ";
    // Whitespace only, so it must not produce a bubble.
    guest.foodAllergies = " \n ";
    guest.specialRequests = "Extra pillows";
    GuestNotesBubbles bubbles(guest);
    QStringList keys;
    // Limited to direct children because the labels inside the bubbles would be listed as well.
    // The expected order is the widget's own: special requests come before notes, although notes
    // are set first here.
    for (QWidget* child : bubbles.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        keys.append(child->objectName());
    }
    EXPECT_EQ(keys, (QStringList{"guest_bubble_special_requests", "guest_bubble_notes"}));
    bool trimmed = false;
    for (QLabel* label : bubbles.findChildren<QLabel*>()) {
        // The heading is bold markup in the same label, so the note must follow the closing tag
        // directly and end without its trailing space.
        trimmed = trimmed || label->text().endsWith("</b>Quiet room");
    }
    EXPECT_TRUE(trimmed);
    Guest blank;
    blank.notes = "   ";
    EXPECT_EQ(GuestNotesBubbles(blank).findChildren<QWidget*>().size(), 0);
    // Tier 4 has no entry in the given names, and the badge then takes up no space.
    EXPECT_EQ(LoyaltyTierBadge(4, {{1, "Regular"}}).size(), QSize(0, 0));
}

}  // namespace
