/*
 * Checks when feedback prompts appear and how the feedback form behaves while it is answered, sent
 * or closed. The prompt tests install a recording dialog provider, so the service's coroutines
 * finish without a user, and compare what was recorded with the counts and flags in QSettings.
 * Apart from the side menu test, the form tests show a real form and drive it with clicks and keys
 * against a scripted backend. All of these share one fixture, and an order test has to sign in
 * before it creates orders, because the property's rooms decide whether they count.
 */
#include "features/feedback/ui/app_feedback_form.h"

#include "../session/session_fixtures.h"
#include "app_localizations.h"
#include "core/utilities.h"
#include "features/feedback/app_feedback_service.h"
#include "log_capture.h"
#include "session/session_token_store.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/dialog_provider.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <optional>

namespace {

// Each prompt as the milestones asked for it, with what the preferences held while it was open.
struct Prompt {
    QString trigger;
    std::optional<QString> title;
    bool dismissible = true;
    // Only compared with the window and not dereferenced, so it may outlive the widget it points
    // at.
    QWidget* parent = nullptr;
};

// Stands in for the user: it records each feedback form without showing it, lets a test act while
// the form counts as open, and then answers Accepted. Registration lasts as long as the object, so
// a test keeps it alive until the awaited service call has returned.
class RecordingDialogs : public DialogProvider {
public:
    RecordingDialogs() { DialogProvider::setInstance(this); }
    ~RecordingDialogs() override { DialogProvider::setInstance(nullptr); }

    QCoro::Task<int> run(QDialog* dialog) override {
        if (auto* form = qobject_cast<AppFeedbackForm*>(dialog)) {
            prompts.append({form->trigger(), form->title(), form->isDismissible(), form->parentWidget()});
            if (whileOpen) {
                whileOpen(form);
            }
        }
        // The event loop deletes the dialog later, so the form is still alive when this coroutine
        // hands back its result.
        dialog->deleteLater();
        co_return QDialog::Accepted;
    }

    QList<Prompt> prompts;
    std::function<void(AppFeedbackForm*)> whileOpen;
};

// Gives each test empty settings, English texts and a window with one child page. The page is what
// callers hand to the service, while prompts are expected over the window around it. session stays
// null until signIn() runs.
class FeedbackTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // QSettings outlives the process, so counts left by an earlier run would shift the booking
        // at which a prompt is due.
        QSettings().clear();
        AppLocalizations::setCurrentLocale(QStringLiteral("en"));
        window = std::make_unique<QWidget>();
        window->resize(1280, 800);
        // Owned by window. A test may still delete it early, since a destroyed child removes
        // itself from its parent.
        page = new QWidget(window.get());
    }
    void TearDown() override {
        window.reset();
        session.reset();
        AppLocalizations::setCurrentLocale(QString());
        QSettings().clear();
        BackendTest::TearDown();
    }

    // Loads a session whose property has the given rooms; an empty array gives one without rooms.
    // It returns void because ASSERT_* leaves the function with a bare return.
    void signIn(const QJsonArray& rooms) {
        fixtures::signedIn(backend, 100, fixtures::essentials(rooms, {fixtures::roomType(1)}));
        session = std::make_unique<UserConfigInheritedWidget>(nullptr, &store, client.get());
        ASSERT_TRUE(await(session->getUserInfo()));
        ASSERT_EQ(session->rooms().size(), rooms.size());
    }

    static void setCount(const QString& key, int count) { QSettings().setValue(key, count); }
    // A missing key reads as 0, and as false in storedBool(), so cleared settings look like no
    // bookings and no flags.
    static int storedInt(const QString& key) { return QSettings().value(key, 0).toInt(); }
    static bool storedBool(const QString& key) { return QSettings().value(key, false).toBool(); }

    MemorySessionTokenStore store;
    std::unique_ptr<UserConfigInheritedWidget> session;
    std::unique_ptr<QWidget> window;
    QWidget* page = nullptr;
};

// These must match the keys the service writes. A key spelled differently would read as 0 or
// false, and a count set through it would have no effect.
const QString bookingsKey = QStringLiteral("total_room_reservations_created");
const QString firstBookingKey = QStringLiteral("has_given_feedback_after_first_reservation");
const QString tenthBookingKey = QStringLiteral("has_given_feedback_after_tenth_reservation");
const QString ordersKey = QStringLiteral("total_restaurant_orders_created");
const QString tenthOrderKey = QStringLiteral("has_given_feedback_after_tenth_restaurant_order");
const QString seventiethOrderKey = QStringLiteral("has_given_feedback_after_seventieth_restaurant_order");

// Books twelve times so that the quiet bookings between and after the milestones are covered too.
// Clearing prompts on each pass ties a trigger to the booking that caused it: pass 2 expects an
// empty list, and pass 10 only the tenth, as the first flag was stored on pass 1.
TEST_F(FeedbackTest, BookingsPromptAtTheFirstAndAtExactlyTheTenthOnly) {
    RecordingDialogs dialogs;
    for (int booking = 1; booking <= 12; ++booking) {
        dialogs.prompts.clear();
        await(FeedbackService::roomReservationCreatedFeedback(page));
        EXPECT_EQ(storedInt(bookingsKey), booking);
        QStringList triggers;
        for (const Prompt& prompt : dialogs.prompts) {
            triggers << prompt.trigger;
            EXPECT_FALSE(prompt.dismissible);
            EXPECT_EQ(prompt.parent, window.get()) << "milestone prompts stand over the main window";
        }
        const QStringList expected = booking == 1    ? QStringList{"1st_reservation"}
                                     : booking == 10 ? QStringList{"10th_reservation"}
                                                     : QStringList{};
        EXPECT_EQ(triggers, expected) << "booking " << booking;
        if (booking == 1) {
            EXPECT_EQ(dialogs.prompts.first().title, QStringLiteral("How was that?"));
        }
        if (booking == 10) {
            EXPECT_EQ(dialogs.prompts.first().title, std::nullopt);
        }
    }
    EXPECT_TRUE(storedBool(firstBookingKey));
    EXPECT_TRUE(storedBool(tenthBookingKey));
}

// A null page leaves nothing to prompt on. Bookings 1 to 4 are counted but leave the flag unset,
// so booking 5 still asks the first question. The tenth has no second chance, because its count
// must be exactly 10.
TEST_F(FeedbackTest, AMissedFirstPromptComesLaterWhileAMissedTenthNeverDoes) {
    RecordingDialogs dialogs;
    // Starts as true so that the later EXPECT_FALSE passes only if the hook really ran.
    bool flagWhileOpen = true;
    dialogs.whileOpen = [&](AppFeedbackForm*) { flagWhileOpen = storedBool(firstBookingKey); };
    for (int booking = 1; booking <= 4; ++booking) {
        await(FeedbackService::roomReservationCreatedFeedback(nullptr));
    }
    EXPECT_TRUE(dialogs.prompts.isEmpty());
    EXPECT_FALSE(storedBool(firstBookingKey));

    await(FeedbackService::roomReservationCreatedFeedback(page));
    ASSERT_EQ(dialogs.prompts.size(), 1);
    EXPECT_EQ(dialogs.prompts.first().trigger, "1st_reservation");
    EXPECT_FALSE(flagWhileOpen) << "the flag is stored only once the prompt has closed";
    EXPECT_TRUE(storedBool(firstBookingKey));

    // The next two calls make bookings 10 and 11. The tenth has no page, and at 11 the count no
    // longer matches, so prompts keeps its one entry.
    setCount(bookingsKey, 9);
    await(FeedbackService::roomReservationCreatedFeedback(nullptr));
    await(FeedbackService::roomReservationCreatedFeedback(page));
    EXPECT_EQ(dialogs.prompts.size(), 1);
    EXPECT_EQ(storedInt(bookingsKey), 11);
    EXPECT_FALSE(storedBool(tenthBookingKey));
}

// With the count at 9 and no flags stored, one call reaches 10 and meets both conditions, so two
// prompts follow each other within one await. In the second half the page goes away during the
// first prompt, whose flag is still stored, and the second prompt is dropped.
TEST_F(FeedbackTest, TenthBookingAsTheFirstOccasionAsksTwiceUnlessThePageClosedMeanwhile) {
    RecordingDialogs dialogs;
    setCount(bookingsKey, 9);
    await(FeedbackService::roomReservationCreatedFeedback(page));
    ASSERT_EQ(dialogs.prompts.size(), 2);
    EXPECT_EQ(dialogs.prompts[0].trigger, "1st_reservation");
    EXPECT_EQ(dialogs.prompts[1].trigger, "10th_reservation");

    QSettings().clear();
    dialogs.prompts.clear();
    setCount(bookingsKey, 9);
    // The service was given this same page, so it has to notice the deletion once the first prompt
    // closes. The test does not use page after that.
    dialogs.whileOpen = [&](AppFeedbackForm*) { delete page; };
    await(FeedbackService::roomReservationCreatedFeedback(page));
    ASSERT_EQ(dialogs.prompts.size(), 1);
    EXPECT_TRUE(storedBool(firstBookingKey));
    EXPECT_FALSE(storedBool(tenthBookingKey)) << "a prompt that was not shown leaves its flag unset";
}

// The count starts at 9 so that a single counted order would reach 10 and prompt.
TEST_F(FeedbackTest, RestaurantOrdersOfAPropertyWithRoomsAreNotCounted) {
    signIn({fixtures::room(12)});
    RecordingDialogs dialogs;
    setCount(ordersKey, 9);
    await(FeedbackService::restaurantOrderCreatedFeedback(page));
    EXPECT_EQ(storedInt(ordersKey), 9);
    EXPECT_TRUE(dialogs.prompts.isEmpty());
}

// Signs in without rooms, the case in which orders count. The loop runs two orders past 70 to show
// that no further prompt follows.
TEST_F(FeedbackTest, RestaurantOrdersPromptAtTheTenthAndTheSeventieth) {
    signIn({});
    RecordingDialogs dialogs;
    QList<int> promptedAt;
    for (int order = 1; order <= 72; ++order) {
        const int before = dialogs.prompts.size();
        await(FeedbackService::restaurantOrderCreatedFeedback(page));
        ASSERT_EQ(storedInt(ordersKey), order);
        ASSERT_LE(dialogs.prompts.size(), before + 1) << "at most one prompt per order";
        if (dialogs.prompts.size() > before) {
            promptedAt << order;
        }
    }
    EXPECT_EQ(promptedAt, (QList<int>{10, 70}));
    ASSERT_EQ(dialogs.prompts.size(), 2);
    EXPECT_EQ(dialogs.prompts[0].trigger, "10th_restaurant_order");
    EXPECT_EQ(dialogs.prompts[0].title, QStringLiteral("How was that?"));
    EXPECT_EQ(dialogs.prompts[1].trigger, "70th_restaurant_order");
    EXPECT_EQ(dialogs.prompts[1].title, std::nullopt);
    EXPECT_EQ(dialogs.prompts[0].parent, window.get());
    EXPECT_FALSE(dialogs.prompts[0].dismissible);
    EXPECT_TRUE(storedBool(tenthOrderKey));
    EXPECT_TRUE(storedBool(seventiethOrderKey));
}

// Orders ask once the count is at or past the milestone, unlike the tenth booking, which needs an
// exact match. From 74 the calls reach 75, 76 and 77: the first asks the tenth's question, the
// second the seventieth's, and the third finds both flags stored.
TEST_F(FeedbackTest, ACountAlreadyPastSeventyAsksTheTenthThenTheSeventiethOnTheNextOrders) {
    signIn({});
    RecordingDialogs dialogs;
    setCount(ordersKey, 74);
    for (int order = 0; order < 3; ++order) {
        await(FeedbackService::restaurantOrderCreatedFeedback(page));
    }
    ASSERT_EQ(dialogs.prompts.size(), 2);
    EXPECT_EQ(dialogs.prompts[0].trigger, "10th_restaurant_order");
    EXPECT_EQ(dialogs.prompts[1].trigger, "70th_restaurant_order");
    EXPECT_EQ(storedInt(ordersKey), 77);
}

// QSizeF takes the width first while the text puts the height first. 1279.5 rounds up to 1280,
// while 640.4 and 480.49 round down.
TEST(FeedbackScreenText, HeightThenWidthRoundedToWholeNumbers) {
    EXPECT_EQ(screenSizeText(QSizeF(1280, 800)), "800x1280");
    EXPECT_EQ(screenSizeText(QSizeF(1279.5, 799.6)), "800x1280");
    EXPECT_EQ(screenSizeText(QSizeF(640.4, 480.49)), "480x640");
}

// The form itself, shown over a 1280 by 800 window.
class FeedbackFormTest : public FeedbackTest {
protected:
    void SetUp() override {
        FeedbackTest::SetUp();
        window->show();
    }

    // The form belongs to window, and the QPointer lets a test delete it and open another without
    // keeping a stale pointer. The defaults match the side menu entry: no title and the app_drawer
    // trigger.
    AppFeedbackForm* open(bool dismissible, std::optional<QString> title = std::nullopt,
                          const QString& trigger = QStringLiteral("app_drawer")) {
        form = new AppFeedbackForm(std::move(title), trigger, dismissible, window.get());
        form->show();
        return form;
    }
    template <typename T>
    T* child(const char* name) {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void choose(int score) {
        QTest::mouseClick(child<QWidget>(qPrintable(QStringLiteral("app_feedback_face_%1").arg(score))),
                          Qt::LeftButton);
    }
    bool thanksShown() { return child<QWidget>("app_feedback_thanks_page")->isVisible(); }

    QPointer<AppFeedbackForm> form;
};

// The reply is held back so that the sending state can be examined before the thanks page replaces
// it. A session is needed because the expected app_version is read from it.
TEST_F(FeedbackFormTest, SendsExactlyTheAnswerKeysAndThanksAfterwards) {
    signIn({fixtures::room(12)});
    backend.on("POST", "/api/user/app-feedback/", ScriptedReply::json(201, QJsonObject{}).heldBack());
    open(true);
    EXPECT_EQ(child<QLabel>("app_feedback_title")->text(), "How are you feeling about Dovrel today?");
    EXPECT_FALSE(child<QWidget>("app_feedback_submit")->isVisible()) << "no submit before a face is chosen";

    choose(2);
    EXPECT_EQ(child<QLabel>("app_feedback_review_label")->text(),
              "We're sorry. Could you tell us what went wrong?");
    EXPECT_EQ(child<QLabel>("app_feedback_review_note")->text(),
              "Your feedback is crucial for us to fix this.");
    QTest::keyClicks(child<QPlainTextEdit>("app_feedback_review"), "Check-in took long");
    choose(5);
    EXPECT_EQ(child<QLabel>("app_feedback_review_label")->text(), "What did you love most?");
    EXPECT_EQ(child<QPlainTextEdit>("app_feedback_review")->toPlainText(), "Check-in took long");

    child<QPushButton>("app_feedback_submit")->click();
    ASSERT_TRUE(waitUntil([&] { return backend.heldCount() == 1; }));
    EXPECT_TRUE(form->isSubmitting());
    EXPECT_FALSE(child<QPushButton>("app_feedback_submit")->isEnabled());
    backend.releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return form->isSubmitted(); }));
    EXPECT_TRUE(thanksShown());
    EXPECT_EQ(child<QLabel>("app_feedback_thanks_title")->text(), "Got it, thank you!");

    const QList<RecordedRequest> sent = backend.requests("POST", "/api/user/app-feedback/");
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject body = sent.first().json().toObject();
    // screen gives the 1280 by 800 window as height by width. QJsonObject keeps its keys sorted,
    // so their order in this list does not matter.
    const QJsonObject expected{{"score", 5},           {"review", "Check-in took long"},
                               {"screen", "800x1280"}, {"app_version", session->appVersion()->toString()},
                               {"variant", 2},         {"trigger", "app_drawer"}};
    EXPECT_EQ(body.keys(), expected.keys());
    EXPECT_EQ(body, expected);
    EXPECT_TRUE(body.value("score").isDouble());
    EXPECT_TRUE(body.value("variant").isDouble());

    child<QPushButton>("app_feedback_close")->click();
    EXPECT_FALSE(form->isVisible());
}

// The first reply is a 500 and later ones are 201, so one form goes through a failure and then a
// retry. Text and trigger must survive the failure, since the second click sends whatever the form
// still holds.
TEST_F(FeedbackFormTest, AFailedSendIsLoggedKeepsTheAnswerAndIsNeverThanked) {
    backend.onOnce("POST", "/api/user/app-feedback/",
                   ScriptedReply::json(500, QJsonObject{{"detail", "Feedback is down."}}));
    backend.on("POST", "/api/user/app-feedback/", ScriptedReply::json(201, QJsonObject{}));
    LogCapture log;
    open(false, QStringLiteral("How was that?"), QStringLiteral("10th_restaurant_order"));
    choose(3);
    QTest::keyClicks(child<QPlainTextEdit>("app_feedback_review"), "Menu search");
    child<QPushButton>("app_feedback_submit")->click();
    // Both halves are needed: a request can be counted before its reply is handled, and
    // isSubmitting() alone does not tell whether one was sent.
    ASSERT_TRUE(waitUntil(
        [&] { return backend.count("POST", "/api/user/app-feedback/") == 1 && !form->isSubmitting(); }));

    EXPECT_FALSE(form->isSubmitted());
    EXPECT_FALSE(thanksShown());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(child<QLabel>("app_feedback_error")->isVisible());
    EXPECT_TRUE(child<QLabel>("app_feedback_error")->text().contains("Feedback is down."));
    EXPECT_EQ(child<QPlainTextEdit>("app_feedback_review")->toPlainText(), "Menu search");
    EXPECT_TRUE(child<QPushButton>("app_feedback_submit")->isEnabled());
    EXPECT_TRUE(child<QPushButton>("app_feedback_close_unsent")->isVisible())
        << "a milestone prompt offers a way out once sending failed";
    EXPECT_TRUE(log.contains("Error while submitting app feedback"));
    EXPECT_FALSE(log.contains("Menu search")) << "the typed answer stays out of the log";

    child<QPushButton>("app_feedback_submit")->click();
    ASSERT_TRUE(waitUntil([&] { return form->isSubmitted(); }));
    EXPECT_TRUE(thanksShown());
    const QJsonObject retried = backend.requests("POST", "/api/user/app-feedback/").last().json().toObject();
    EXPECT_EQ(retried.value("review").toString(), "Menu search");
    EXPECT_EQ(retried.value("trigger").toString(), "10th_restaurant_order");
}

// Covers three forms in turn: a milestone prompt that closes only after sending, a menu form
// closed by Escape and one closed by its button. The single request counted at the end is the
// milestone's.
TEST_F(FeedbackFormTest, AMilestonePromptIgnoresEscapeUntilAnsweredWhileTheMenuFormCloses) {
    open(false, QStringLiteral("How was that?"), QStringLiteral("1st_reservation"));
    // Searched directly, because child() would report the expected absence as a failure.
    EXPECT_EQ(form->findChild<QToolButton*>("app_feedback_dismiss"), nullptr);
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    // close() takes another route through QDialog than the Escape key, and the prompt has to
    // refuse both.
    form->close();
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(child<QWidget>("app_feedback_face_4"), Qt::Key_Space);
    EXPECT_EQ(form->score(), 4) << "the faces answer the keyboard";
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible()) << "choosing a face does not make it dismissible";

    backend.on("POST", "/api/user/app-feedback/", ScriptedReply::json(201, QJsonObject{}));
    child<QPushButton>("app_feedback_submit")->click();
    ASSERT_TRUE(waitUntil([&] { return form->isSubmitted(); }));
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    delete form;

    open(true);
    choose(1);
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    delete form;
    open(true);
    child<QToolButton>("app_feedback_dismiss")->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(backend.count("POST", "/api/user/app-feedback/"), 1) << "closing before sending sends nothing";
}

TEST_F(FeedbackFormTest, SideMenuEntryShowsTheDismissibleFormWithoutATitle) {
    RecordingDialogs dialogs;
    await(FeedbackService::showFromSideMenu(page));
    ASSERT_EQ(dialogs.prompts.size(), 1);
    EXPECT_EQ(dialogs.prompts.first().trigger, "app_drawer");
    EXPECT_EQ(dialogs.prompts.first().title, std::nullopt);
    EXPECT_TRUE(dialogs.prompts.first().dismissible);
}

}  // namespace
