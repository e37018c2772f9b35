/*
 * Drives the blocked rooms page as a user would, against a scripted backend and a clock held at 10
 * March 2025. The fixture signs in, fixes the clock and shows the page as the base page of a
 * Navigator, whose pushed pages are the blocker forms. Tests script the backend before calling
 * open(), since the page fetches when it opens, then find widgets by object name and wait for the
 * effect of each step. What the page did is read from the widgets and from the requests the
 * backend recorded.
 */
#include "features/board/ui/rooms_blocked_list.h"
#include "answering_dialogs.h"
#include "router/ui/navigator.h"
#include "session_backend_test.h"
#include "shared/ui/arrowed_text.h"
#include "shared/ui/form_state.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using Query = QList<QPair<QString, QString>>;

// Room 12 belongs to the signed-in property and 99 does not (its rooms are 12, 14 and 15), so one
// entry covers both the known and the unknown room.
QJsonObject blockerListJson(qint64 id, const char* reason) {
    return QJsonObject{{"id", id},
                       {"start", "2025-03-01T00:00:00"},
                       {"end", "2025-03-04T00:00:00"},
                       {"rooms", QJsonArray{12, 99}},
                       {"reason", reason}};
}

// Adds a fixed clock and a shown Navigator to the signed-in session. Both must go before the base
// class takes the session down.
class RoomsBlockedListTest : public SessionBackendTest {
protected:
    void SetUp() override {
        SessionBackendTest::SetUp();
        // The expected date ranges count from this day, so moving it changes the queries and
        // labels below.
        clock = std::make_unique<ScopedManualClock>(QDateTime(QDate(2025, 3, 10), QTime(9, 30)));
    }
    void TearDown() override {
        // The pages are destroyed while the clock and the session still exist; the reverse order
        // could leave live widgets without them.
        navigator.reset();
        clock.reset();
        SessionBackendTest::TearDown();
    }

    // Builds a new Navigator of the given width and returns its base page, or null if that page
    // has another type. A second call destroys the earlier Navigator, so pointers to its widgets
    // must not be used afterwards.
    RoomsBlockedList* open(int width = 1400) {
        navigator = std::make_unique<Navigator>("test");
        navigator->setBase([] { return new RoomsBlockedList; });
        navigator->resize(width, 800);
        navigator->show();
        return qobject_cast<RoomsBlockedList*>(navigator->basePage());
    }

    // The size of this list serves as the count of loads, which is how the tests tell a reload
    // from none.
    QList<RecordedRequest> fetches() const { return sent("GET", "/api/reservation-blocker/"); }

    std::unique_ptr<ScopedManualClock> clock;
    std::unique_ptr<Navigator> navigator;
};

TEST_F(RoomsBlockedListTest, OpensOnTwoWeeksBackAndSeventyTwoDaysAhead) {
    backend.on(
        "GET", "/api/reservation-blocker/",
        ScriptedReply::json(200, QJsonArray{blockerListJson(5, "Painting"), blockerListJson(6, "<b>x</b>")}));
    RoomsBlockedList* list = open();
    ASSERT_TRUE(waitUntil([&] { return list->findChildren<QWidget*>("crud_grid_card").size() == 2; }));
    ASSERT_EQ(fetches().size(), 1);
    // From 10 March, 14 days back is 24 February and 72 days ahead is 21 May. The pairs are
    // compared in order, so the order of the parameters counts too.
    EXPECT_EQ(fetches().first().query,
              (Query{{"limit", "1000"}, {"offset", "0"}, {"start", "2025-02-24"}, {"end", "2025-05-21"}}));
    auto* range = list->findChild<ArrowedText*>("rooms_blocked_range");
    EXPECT_EQ(range->from(), "Feb 24");
    EXPECT_EQ(range->to(), "May 21");

    const auto reasons = list->findChildren<QLabel*>("blocker_reason");
    ASSERT_EQ(reasons.size(), 2);
    EXPECT_EQ(reasons.first()->text(), "Painting");
    // A reason holding markup shows the characters typed.
    EXPECT_EQ(reasons.last()->text(), "<b>x</b>");
    // text() returns the typed string in any format, so this is the check that matters: a QLabel
    // left at its automatic format would draw the tags as bold text.
    EXPECT_EQ(reasons.last()->textFormat(), Qt::PlainText);
    QStringList roomNames;
    // findChild gives one card's wrap, which is enough as both entries hold the same rooms. A room
    // the session does not know is shown as # and its number.
    for (QLabel* label : list->findChild<QWidget*>("blocked_rooms_wrap")->findChildren<QLabel*>()) {
        roomNames.append(label->text());
    }
    EXPECT_EQ(roomNames, (QStringList{"12", "#99"}));
}

TEST_F(RoomsBlockedListTest, ANewRangeFetchesAgainOnlyWhenItDiffers) {
    backend.on("GET", "/api/reservation-blocker/", ScriptedReply::json(200, QJsonArray{}));
    RoomsBlockedList* list = open(600);
    ASSERT_TRUE(waitUntil([&] { return list->findChild<QWidget*>("crud_grid_empty") != nullptr; }));
    EXPECT_TRUE(list->findChild<QWidget*>("crud_grid_empty")->isVisible());

    // Answers the date picker in place of a user: days is the range it picks, accept set to false
    // cancels, and opened counts the dialogs.
    AnsweringDialogs dialogs;
    dialogs.days = {QDate(2025, 4, 1), QDate(2025, 4, 20)};
    list->findChild<QToolButton*>("rooms_blocked_date_range")->click();
    ASSERT_TRUE(waitUntil([&] { return fetches().size() == 2; }));
    EXPECT_EQ(fetches().last().query,
              (Query{{"limit", "1000"}, {"offset", "0"}, {"start", "2025-04-01"}, {"end", "2025-04-20"}}));
    EXPECT_EQ(list->findChild<ArrowedText*>("rooms_blocked_range")->from(), "Apr 1");

    // The same two dates again, and a cancelled picker, fetch nothing.
    list->findChild<QToolButton*>("rooms_blocked_date_range")->click();
    dialogs.accept = false;
    list->findChild<QToolButton*>("rooms_blocked_date_range")->click();
    // Lets outstanding requests finish first, so that a mistaken third fetch would be counted
    // below.
    ASSERT_TRUE(requestsAnswered(backend));
    // Three opened pickers show that the clicks did arrive, so the unchanged fetch count is not
    // due to a dead button.
    EXPECT_EQ(dialogs.opened, 3);
    EXPECT_EQ(fetches().size(), 2);
}

TEST_F(RoomsBlockedListTest, AddingThroughTheFormReloads) {
    // The list stays empty even after the POST, so the reload is recognised by a second GET and
    // not by a new card.
    backend.on("GET", "/api/reservation-blocker/", ScriptedReply::json(200, QJsonArray{}));
    backend.on("POST", "/api/reservation-blocker/", ScriptedReply::json(201, blockerListJson(7, "Leak")));
    RoomsBlockedList* list = open();
    ASSERT_TRUE(
        waitUntil([&] { return fetches().size() == 1 && list->findChild<QWidget*>("crud_grid_empty"); }));
    QPushButton* add = list->findChild<QPushButton*>("rooms_blocked_add");
    EXPECT_EQ(add->text(), "New Blocker");
    add->click();
    ASSERT_TRUE(waitUntil([&] { return navigator->canPop(); }));
    auto* form = navigator->top();
    ASSERT_EQ(form->objectName(), "blocked_rooms_form");

    // Sets the dates straight in the form's state under the field's name, without opening the
    // picker.
    form->findChild<FormState*>()->setValue("date_range",
                                            QVariantList{QDate(2025, 3, 12), QDate(2025, 3, 14)});
    form->findChild<QPlainTextEdit*>("reason_input")->setPlainText("Leak");
    form->findChild<QToolButton*>("rooms_chip_15")->click();
    QTest::mouseClick(form->findChild<QPushButton*>("form_submit"), Qt::LeftButton);
    // Success shows in two ways: the form has left the stack and the list has fetched again.
    ASSERT_TRUE(waitUntil([&] { return !navigator->canPop() && fetches().size() == 2; }));
    EXPECT_EQ(sent("POST", "/api/reservation-blocker/").first().json()["rooms"].toArray(), QJsonArray{15});
}

TEST_F(RoomsBlockedListTest, DeletingACardCallsTheBlockerDelete) {
    backend.on("GET", "/api/reservation-blocker/",
               ScriptedReply::json(200, QJsonArray{blockerListJson(5, "Painting")}));
    backend.on("DELETE", "/api/reservation-blocker/5/", ScriptedReply::json(200, QJsonObject{}));
    RoomsBlockedList* list = open();
    ASSERT_TRUE(waitUntil([&] { return list->findChild<QToolButton*>("crud_grid_delete") != nullptr; }));
    // Must outlive the click, so that a dialog opened by the delete gets its answer.
    AnsweringDialogs dialogs;
    list->findChild<QToolButton*>("crud_grid_delete")->click();
    ASSERT_TRUE(waitUntil([&] { return sent("DELETE", "/api/reservation-blocker/5/").size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return navigator->findChild<QLabel*>("snack_bar_text") != nullptr; }));
    EXPECT_EQ(navigator->findChild<QLabel*>("snack_bar_text")->text(), "Deletion successful");
}

TEST_F(RoomsBlockedListTest, AnUnreadableAnswerShowsTheErrorNotice) {
    // The status is 200 but start, end and reason are missing, so the error notice comes from
    // reading the entry, not from a failed request.
    backend.on("GET", "/api/reservation-blocker/",
               ScriptedReply::json(200, QJsonArray{QJsonObject{{"id", 5}, {"rooms", QJsonArray{}}}}));
    RoomsBlockedList* list = open();
    ASSERT_TRUE(waitUntil([&] { return list->findChild<QWidget*>("crud_grid_error") != nullptr; }));
}

}  // namespace

namespace {

// Renders the list and the form at a narrow and a wide width; with DOVREL_SCREENSHOT_DIR set the pictures are
// kept there for a look.
TEST_F(RoomsBlockedListTest, RendersAtNarrowAndWideWidths) {
    backend.on("GET", "/api/reservation-blocker/",
               ScriptedReply::json(200, QJsonArray{blockerListJson(5, "Painting the garden wing"),
                                                   blockerListJson(6, "Floor"),
                                                   blockerListJson(8, "Water damage in the bathroom")}));
    // Empty when the variable is unset; the pages are then still rendered and checked, but no
    // picture is written.
    const QString folder = qEnvironmentVariable("DOVREL_SCREENSHOT_DIR");
    for (int width : {700, 1400}) {
        RoomsBlockedList* list = open(width);
        ASSERT_TRUE(waitUntil([&] { return list->findChildren<QWidget*>("crud_grid_card").size() == 3; }));
        ASSERT_TRUE(screenAtRest());
        const QImage listImage = navigator->grab().toImage();
        EXPECT_FALSE(listImage.isNull());
        list->findChildren<QWidget*>("crud_grid_card").first()->findChild<QLabel*>("blocker_reason");
        // The point is in the card's own coordinates; without it the click would land in the
        // centre.
        QTest::mouseClick(list->findChildren<QWidget*>("crud_grid_card").first(), Qt::LeftButton, {},
                          QPoint(40, 20));
        ASSERT_TRUE(waitUntil([&] { return navigator->canPop(); }));
        ASSERT_TRUE(screenAtRest());
        const QImage formImage = navigator->grab().toImage();
        if (!folder.isEmpty()) {
            listImage.save(QStringLiteral("%1/blocked_list_%2.png").arg(folder).arg(width));
            formImage.save(QStringLiteral("%1/blocker_form_%2.png").arg(folder).arg(width));
        }
        navigator->pop();
        ASSERT_TRUE(waitUntil([&] { return !navigator->canPop(); }));
        list = qobject_cast<RoomsBlockedList*>(navigator->basePage());
        list->findChild<QPushButton*>("rooms_blocked_add")->click();
        ASSERT_TRUE(waitUntil([&] { return navigator->canPop(); }));
        // Submits the new form untouched, so that the next picture shows it with its required
        // input missing. It stays open until the pop at the end of the round.
        QTest::mouseClick(navigator->top()->findChild<QPushButton*>("form_submit"), Qt::LeftButton);
        ASSERT_TRUE(screenAtRest());
        const QImage invalidImage = navigator->grab().toImage();
        DateRangePickerDialog picker({"Select date range", QDate(2025, 1, 1), QDate(2025, 12, 31),
                                      DateRange{QDate(2025, 3, 10), QDate(2025, 3, 14)}});
        picker.show();
        ASSERT_TRUE(screenAtRest());
        if (!folder.isEmpty()) {
            invalidImage.save(QStringLiteral("%1/blocker_form_invalid_%2.png").arg(folder).arg(width));
            // The name carries no width, so the second round overwrites the picture of the first.
            picker.grab().save(QStringLiteral("%1/date_range_picker.png").arg(folder));
        }
        navigator->pop();
    }
}

}  // namespace
