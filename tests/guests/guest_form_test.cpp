/*
 * Checks the guest form as a page on a real Navigator: creating, editing, the hint about similar
 * guests, refused saves and the ID photo tiles. push() opens the form and keeps the navigator's
 * pending result, the helpers type into its fields, and a save or a chosen hint entry completes
 * that result with a Guest. The tests then compare the recorded requests with what the form held.
 */
#include "features/guests/ui/guest_form.h"
#include "../folios/session_backend_test.h"
#include "features/guests/ui/guest_id_documents.h"
#include "guest_fixtures.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "shared/ui/form_state.h"
#include "shared/ui/form_text_field.h"
#include "test_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using namespace guestFixtures;

// Wraps the completer in a Task that await() can run. It is taken by value so that the coroutine
// frame holds its own copy while suspended.
QCoro::Task<QVariant> resultOf(Completer<QVariant> closed) {
    co_return co_await closed;
}

class GuestFormTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        backend.clearRequests();
        navigator = std::make_unique<Navigator>(QStringLiteral("test"));
        // The navigator needs a page underneath, which is on top again once the form has closed.
        navigator->setBase([] { return new QWidget; });
        navigator->resize(900, 1100);
        navigator->show();
    }
    void TearDown() override {
        // Destroys the open pages before the base class takes down what they work with.
        navigator.reset();
        SessionBackendTest::TearDown();
    }

    // Overwrites result, so a test can follow only its latest form. The guest is captured by value
    // because the builder holds it beyond this call. Returns null when the top page is not a
    // GuestForm.
    GuestForm* push(std::optional<Guest> guest = std::nullopt) {
        result = navigator->push([guest] { return new GuestForm(guest); });
        auto* form = qobject_cast<GuestForm*>(navigator->top());
        QApplication::processEvents();
        return form;
    }

    void type(GuestForm* form, const char* field, const QString& text) {
        auto* input = form->findChild<QLineEdit*>(QString::fromLatin1(field) + "_input");
        // ASSERT_TRUE leaves only this helper, not the calling test, and requires a void return
        // type.
        ASSERT_TRUE(input) << field;
        input->setText(text);
    }

    // Types the name and moves the focus away, as leaving the field does.
    void leaveName(GuestForm* form, const QString& name) {
        auto* input = form->findChild<FormTextField*>("name")->lineEdit();
        input->setFocus();
        input->setText(name);
        // Sent by hand because no other widget takes the focus here, and the form acts on the
        // field being left.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(input, &out);
    }

    std::unique_ptr<Navigator> navigator;
    // Completes when the form opened last is closed, with the guest it was closed with.
    Completer<QVariant> result;
};

TEST_F(GuestFormTest, ANewGuestIsPostedOnceWithIdsZeroAndTheFormDefaults) {
    // The delay keeps the first save in flight while the second click and the direct submit
    // follow; both must be swallowed for the count of 1 below.
    backend.on("POST", "/api/guests/", ScriptedReply::json(201, guest(31, "Anna Maria")).delayed(200));
    GuestForm* form = push();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->objectName(), "guest_form");
    // A new guest has no id to attach photos to, so a label asks to save first.
    EXPECT_TRUE(form->findChild<QLabel*>("guest_id_save_first"));
    type(form, "name", "Anna Maria");
    type(form, "contactNumber", "612345678");
    auto* save = form->findChild<QPushButton*>("form_submit");
    ASSERT_TRUE(save);
    save->click();
    save->click();
    form->submitForm();
    // From here on form is just an address to compare: the closed page may already be deleted.
    ASSERT_TRUE(waitUntil([&] { return navigator->top() != form; }));
    ASSERT_EQ(backend.count("POST", "/api/guests/"), 1);
    const QJsonObject body = backend.requests("POST", "/api/guests/").first().json().toObject();
    // The default of -1 tells a missing id from a real 0; the "x" defaults below do the same for
    // empty strings.
    EXPECT_EQ(body.value("id").toInt(-1), 0);
    const QJsonObject party = body.value("party").toObject();
    EXPECT_EQ(party.value("id").toInt(-1), 0);
    EXPECT_EQ(party.value("name").toString(), "Anna Maria");
    EXPECT_EQ(party.value("contact_number").toInteger(), 612345678);
    EXPECT_EQ(party.value("contact_number_country_code").toInteger(), 49);
    EXPECT_EQ(party.value("country").toString(), "DE");
    EXPECT_EQ(party.value("email").toString("x"), "");
    EXPECT_EQ(body.value("nationality").toString(), "DE");
    EXPECT_EQ(body.value("loyalty_tier").toInt(), 1);
    EXPECT_TRUE(body.value("dob").isNull());
    EXPECT_TRUE(body.value("id_card_type").isNull());
    EXPECT_EQ(body.value("id_card_number").toString("x"), "");
    EXPECT_EQ(body.value("tags").toArray(), QJsonArray());
    // The photo flags belong to the backend's answers and are not sent back.
    EXPECT_FALSE(body.contains("has_id_doc_front"));
    EXPECT_FALSE(body.contains("has_id_doc_back"));
    ASSERT_TRUE(result.isCompleted());
    const QVariant closed = await(resultOf(result));
    ASSERT_TRUE(closed.canConvert<Guest>());
    // The id comes from the backend's reply, not from the body, which said 0.
    EXPECT_EQ(closed.value<Guest>().id, 31);
}

TEST_F(GuestFormTest, AnEditKeepsTagsSendsTheDateAtMidnightAndUsesThePath) {
    QJsonObject stored = guest(12, "Lukas Meier", 3, QJsonArray{41, 42});
    stored.insert("dob", "1988-02-03T00:00:00");
    stored.insert("nationality", "AT");
    stored.insert("id_card_type", 2);
    backend.on("PUT", "/api/guests/12/", ScriptedReply::json(200, stored));
    GuestForm* form = push(Guest::fromJson(stored));
    leaveName(form, "Lukas Meier-Keller");
    form->submitForm();
    ASSERT_TRUE(waitUntil([&] { return backend.count("PUT", "/api/guests/12/") == 1; }));
    // Leaving the name of a stored guest must not search for similar ones, however long the name
    // is.
    EXPECT_EQ(backend.count("GET", "/api/guests/"), 0);
    const QJsonObject body = backend.requests("PUT", "/api/guests/12/").first().json().toObject();
    // Zero even for an edit: the path alone says that guest 12 is meant.
    EXPECT_EQ(body.value("id").toInt(-1), 0);
    // The tags must pass through unchanged, as an edit would otherwise wipe them.
    EXPECT_EQ(body.value("tags").toArray(), (QJsonArray{41, 42}));
    EXPECT_EQ(body.value("dob").toString(), "1988-02-03T00:00:00");
    EXPECT_EQ(body.value("nationality").toString(), "AT");
    EXPECT_EQ(body.value("id_card_type").toInt(), 2);
    EXPECT_EQ(body.value("loyalty_tier").toInt(), 3);
    EXPECT_EQ(body.value("party").toObject().value("name").toString(), "Lukas Meier-Keller");
    ASSERT_TRUE(waitUntil([&] { return result.isCompleted(); }));
}

TEST_F(GuestFormTest, LongEnoughNewNamesAskForSimilarGuestsAndAHintEntryClosesWithIt) {
    backend.on("GET", "/api/guests/", ScriptedReply::json(200, page(QJsonArray{guest(4, "Anna Lopez")}, 1)));
    GuestForm* form = push();
    leaveName(form, "Anna");
    // Lets any request finish first, so that the zero below means none was sent.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(backend.count("GET", "/api/guests/"), 0);
    // Five characters with the space are enough where four were not: the length is taken
    // untrimmed, and the query keeps the space as well.
    leaveName(form, "Anna ");
    ASSERT_TRUE(waitUntil([&] { return form->similarGuests().size() == 1; }));
    const RecordedRequest asked = backend.requests("GET", "/api/guests/").first();
    const QList<QPair<QString, QString>> onlyName{{"q", "Anna "}};
    EXPECT_EQ(asked.query, onlyName);
    QWidget* hint = form->findChild<QWidget*>("guest_similar_hint");
    ASSERT_TRUE(hint && hint->isVisible());
    saveShot(*navigator, "guest_form_new_with_hint");
    QWidget* entry = form->findChild<QWidget*>("existing_guest_4");
    ASSERT_TRUE(entry);
    QTest::mouseClick(entry, Qt::LeftButton);
    // Choosing an entry closes the form at once with that guest, so there is nothing to wait for
    // and nothing is posted.
    ASSERT_TRUE(result.isCompleted());
    EXPECT_EQ(await(resultOf(result)).value<Guest>().id, 4);
    EXPECT_EQ(backend.count("POST", "/api/guests/"), 0);
}

TEST_F(GuestFormTest, InvalidAndRefusedSavesStayWithTheirTexts) {
    backend.on(
        "POST", "/api/guests/",
        ScriptedReply::json(400, QJsonObject{{"contact_number", QJsonArray{"Enter a valid number."}}}));
    GuestForm* form = push();
    // The empty form fails its own validation, so no request goes out.
    form->submitForm();
    EXPECT_TRUE(form->form()->error().startsWith("There was a problem with the information you submitted."));
    EXPECT_EQ(backend.count("POST", "/api/guests/"), 0);
    type(form, "name", "Emma Dubois");
    // Passes the form's own check, which leaves the refusal to the backend.
    type(form, "contactNumber", "1");
    form->submitForm();
    // The count alone would be reached before the refusal has been taken in.
    ASSERT_TRUE(waitUntil(
        [&] { return !form->form()->isSubmitting() && backend.count("POST", "/api/guests/") == 1; }));
    // The text is the backend's field key with its first letter raised, then the message.
    EXPECT_EQ(form->form()->error(), "Contact_number: Enter a valid number.");
    EXPECT_EQ(navigator->top(), form);
    EXPECT_EQ(form->findChild<QLineEdit*>("name_input")->text(), "Emma Dubois");
}

TEST_F(GuestFormTest, AnEditedGuestShowsThePhotoTiles) {
    QJsonObject stored = guest(12, "Lukas Meier");
    // Only the front flag is set; the missing back flag reads as no photo, so that side offers an
    // upload and no view button.
    stored.insert("has_id_doc_front", true);
    stored.insert("food_allergies", "Peanuts");
    GuestForm* form = push(Guest::fromJson(stored));
    auto* tiles = form->findChild<GuestIdDocuments*>("guest_id_documents");
    ASSERT_TRUE(tiles);
    EXPECT_TRUE(tiles->hasFront());
    EXPECT_FALSE(tiles->hasBack());
    EXPECT_TRUE(form->findChild<QPushButton*>("guest_id_view_front"));
    EXPECT_FALSE(form->findChild<QPushButton*>("guest_id_view_back"));
    EXPECT_TRUE(form->findChild<QPushButton*>("guest_id_upload_back"));
    saveShot(*navigator, "guest_form_edit");
    saveShot(*tiles, "guest_id_tiles");
}

}  // namespace
