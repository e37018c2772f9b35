/*
 * Drives the blocker form through its widgets against a scripted backend and checks the requests
 * sent, the texts shown and the closing signal. Most tests script an answer first, then open the
 * form, act on it and wait, because answers arrive through the event loop. Two delete tests put
 * the form on a Navigator instead, since they look at the page stack and the view beneath. The
 * date test answers the picker through AnsweringDialogs.
 */
#include "features/board/ui/blocked_rooms_form.h"
#include "answering_dialogs.h"
#include "router/ui/navigator.h"
#include "session_backend_test.h"
#include "shared/ui/form_state.h"
#include "shared/ui/write_reload.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Serves both as the blocker being edited and as the backend's answer to a save. Its id 5 is the
// one in the scripted PUT and DELETE paths.
BlockedRooms storedBlocker() {
    return BlockedRooms{5, QDate(2025, 3, 1).startOfDay(), QDate(2025, 3, 4).startOfDay(), {14}, "Painting"};
}

// What the board beneath saw when it was asked to load again.
struct ReloadSeen {
    int reloads = 0;
    // Starts as true so that the later check for false passes only if a reload ran while the form
    // was alive and its delete button was disabled.
    bool deleteEnabledDuringReload = true;
};

// Both parameters are taken by value, so the coroutine frame holds its own copies. The QPointer
// turns null if the form is destroyed, and the reload is then counted without touching the button.
QCoro::Task<> noteReload(std::shared_ptr<ReloadSeen> seen, QPointer<BlockedRoomsForm> form) {
    ++seen->reloads;
    if (form) {
        seen->deleteEnabledDuringReload = form->findChild<QPushButton*>("blocked_rooms_delete")->isEnabled();
    }
    co_return;
}

class BlockedRoomsFormTest : public SessionBackendTest {
protected:
    // An empty blocker opens the form for adding, a filled one for updating. The spy needs the
    // page to exist, so it is made last and records closings from then on.
    void open(std::optional<BlockedRooms> blocker) {
        page = std::make_unique<BlockedRoomsForm>(std::move(blocker));
        page->resize(900, 700);
        page->show();
        closed = std::make_unique<QSignalSpy>(page.get(), &BlockedRoomsForm::closedWithResult);
    }

    template <typename T>
    T* find(const QString& name) {
        // A missing widget is reported by name but null is still returned, since the fatal gtest
        // assertions cannot be used in a function that returns a value. A caller that dereferences
        // the result at once would crash after that message.
        T* widget = page->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // The range goes straight into the form state, so no picker opens. The reason and the rooms go
    // through their widgets, and the chips are clicked in the order given.
    void fill(const QDate& first, const QDate& last, const QString& reason, const QList<qint64>& rooms) {
        page->form()->setValue("date_range", QVariantList{first, last});
        find<QPlainTextEdit>("reason_input")->setPlainText(reason);
        for (qint64 room : rooms) {
            find<QToolButton>(QStringLiteral("rooms_chip_%1").arg(room))->click();
        }
    }

    void pressSubmit() { QTest::mouseClick(find<QPushButton>("form_submit"), Qt::LeftButton); }

    std::unique_ptr<BlockedRoomsForm> page;
    // Declared after the page, so it is destroyed before the page it watches.
    std::unique_ptr<QSignalSpy> closed;
};

TEST_F(BlockedRoomsFormTest, ANewBlockerIsPosted) {
    backend.on("POST", "/api/reservation-blocker/", ScriptedReply::json(201, storedBlocker().toJson()));
    open(std::nullopt);
    EXPECT_EQ(find<QLabel>("app_bar_title")->text(), "Add a new blocker");
    EXPECT_EQ(find<QPushButton>("form_submit")->text(), "Add");
    EXPECT_EQ(page->findChild<QPushButton*>("blocked_rooms_delete"), nullptr);

    // Rooms are clicked as 14, 12 but expected in the body as 12, 14, so the order of clicks must
    // not reach the request.
    fill(QDate(2025, 3, 1), QDate(2025, 3, 4), "Painting", {14, 12});
    pressSubmit();
    ASSERT_TRUE(waitUntil([&] { return closed->count() == 1; }));
    EXPECT_TRUE(closed->first().first().toBool());
    ASSERT_EQ(sent("POST", "/api/reservation-blocker/").size(), 1);
    // The keys go out in the backend's documented order, not sorted.
    EXPECT_EQ(sent("POST", "/api/reservation-blocker/").first().body,
              R"({"id":0,"start":"2025-03-01T00:00:00.000","end":"2025-03-04T00:00:00.000","rooms":[12,14],)"
              R"("reason":"Painting"})");
}

TEST_F(BlockedRoomsFormTest, NothingIsSentWithoutARoom) {
    open(std::nullopt);
    fill(QDate(2025, 3, 1), QDate(2025, 3, 4), "Painting", {});
    pressSubmit();
    // The request list is checked after this wait, because an empty list right after the click
    // could just mean that nothing had been sent yet.
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_TRUE(sent("POST", "/api/reservation-blocker/").isEmpty());
    EXPECT_TRUE(find<QLabel>("rooms_error")->isVisible());
    EXPECT_EQ(find<QLabel>("rooms_error")->text(), "This field cannot be empty.");
    EXPECT_FALSE(find<QLabel>("date_range_error")->isVisible());
    EXPECT_EQ(closed->count(), 0);
}

// The blocker's id 5 goes in the path while the body carries 0. Reading the id with a default of
// -1 tells a written 0 from an absent key.
TEST_F(BlockedRoomsFormTest, EditingPutsTheBlockerWithIdZero) {
    backend.on("PUT", "/api/reservation-blocker/5/", ScriptedReply::json(200, storedBlocker().toJson()));
    open(storedBlocker());
    EXPECT_EQ(find<QLabel>("app_bar_title")->text(), "Update blocker");
    EXPECT_EQ(find<QPushButton>("form_submit")->text(), "Update");
    EXPECT_EQ(find<QPlainTextEdit>("reason_input")->toPlainText(), "Painting");
    EXPECT_TRUE(find<QToolButton>("rooms_chip_14")->isChecked());
    EXPECT_EQ(page->form()->value("date_range"), (QVariantList{QDate(2025, 3, 1), QDate(2025, 3, 4)}));

    // Room 14 is already checked from the stored blocker, so this click extends the selection to
    // 14 and 15.
    find<QToolButton>("rooms_chip_15")->click();
    pressSubmit();
    ASSERT_TRUE(waitUntil([&] { return closed->count() == 1; }));
    ASSERT_EQ(sent("PUT", "/api/reservation-blocker/5/").size(), 1);
    const QJsonObject body = sent("PUT", "/api/reservation-blocker/5/").first().json().toObject();
    EXPECT_EQ(body.value("id").toInt(-1), 0);
    EXPECT_EQ(body.value("rooms").toArray(), (QJsonArray{14, 15}));
}

TEST_F(BlockedRoomsFormTest, ARefusedSaveShowsTheBackendTextAndKeepsTheValues) {
    backend.on(
        "POST", "/api/reservation-blocker/",
        ScriptedReply::json(400, QJsonObject{{"non_field_errors", QJsonArray{"Rooms are booked then."}}}));
    open(std::nullopt);
    fill(QDate(2025, 3, 1), QDate(2025, 3, 4), "Painting", {12});
    pressSubmit();
    ASSERT_TRUE(waitUntil([&] { return find<QWidget>("form_error")->isVisible(); }));
    EXPECT_EQ(find<QLabel>("form_error_text")->text(), "Rooms are booked then.");
    // The form must leave its submitting state after a refusal and stay open, with the reason
    // still in place.
    EXPECT_FALSE(page->form()->isSubmitting());
    EXPECT_EQ(find<QPlainTextEdit>("reason_input")->toPlainText(), "Painting");
    EXPECT_EQ(closed->count(), 0);
}

// A refused delete keeps the page with what was typed, and once the failure is shown the delete can be tried
// again; a save stays possible meanwhile.
TEST_F(BlockedRoomsFormTest, ARefusedDeleteCanBeTriedAgain) {
    // The first delete is answered with 403 and the next with 204, which lets one test cover both
    // the refusal and the second try.
    backend.onOnce("DELETE", "/api/reservation-blocker/5/",
                   ScriptedReply::json(403, QJsonObject{{"detail", "Not yours."}}));
    backend.on("DELETE", "/api/reservation-blocker/5/", ScriptedReply::empty(204));
    open(storedBlocker());
    QPushButton* deleteButton = find<QPushButton>("blocked_rooms_delete");
    deleteButton->click();
    // Checked right after the click, with no waiting between, so the button has to be disabled
    // within the click itself. This keeps a second click from sending another delete.
    EXPECT_FALSE(deleteButton->isEnabled());
    ASSERT_TRUE(waitUntil([&] { return page->findChild<QLabel*>("snack_bar_text") != nullptr; }));
    EXPECT_EQ(page->findChild<QLabel*>("snack_bar_text")->text(), "Not yours.");
    // A separate wait, because the message may appear before the button is enabled again.
    ASSERT_TRUE(waitUntil([&] { return deleteButton->isEnabled(); }))
        << "the delete button stayed disabled after the refusal was shown";
    EXPECT_FALSE(page->isDeleting());
    EXPECT_EQ(closed->count(), 0);
    EXPECT_TRUE(find<QPlainTextEdit>("reason_input")->isEnabled());

    deleteButton->click();
    ASSERT_TRUE(waitUntil([&] { return closed->count() == 1; }));
    EXPECT_TRUE(closed->first().first().toBool());
    EXPECT_EQ(backend.count("DELETE", "/api/reservation-blocker/5/"), 2);
}

// A delete whose answer was lost may have gone through: the button comes back only after the views beneath
// were loaded again.
TEST_F(BlockedRoomsFormTest, ALostDeleteAnswerReloadsBeforeTheButtonReturns) {
    backend.on("DELETE", "/api/reservation-blocker/5/", ScriptedReply::dropped());
    auto navigator = std::make_unique<Navigator>(QStringLiteral("board"));
    auto seen = std::make_shared<ReloadSeen>();
    QPointer<BlockedRoomsForm> form;
    // The base is built before the form exists. The reload callback therefore captures the
    // QPointer by reference and reads it when the reload runs, by which time the push has filled
    // it.
    navigator->setBase([&] {
        auto* base = new QWidget;
        setWriteReload(base, [seen, &form] { return noteReload(seen, form); });
        return base;
    });
    navigator->resize(900, 700);
    navigator->show();
    Completer<QVariant> result =
        navigator->push([&] { return form = new BlockedRoomsForm(storedBlocker()); });
    ASSERT_TRUE(waitUntil([&] { return form && form->isVisible(); }));
    QPushButton* deleteButton = form->findChild<QPushButton*>("blocked_rooms_delete");
    deleteButton->click();
    // Waits for both conditions together. The flag noted during the reload then proves the order:
    // the button was still disabled while the base loaded, and came back afterwards.
    ASSERT_TRUE(waitUntil([&] { return seen->reloads == 1 && deleteButton->isEnabled(); }))
        << "reloads " << seen->reloads << ", delete enabled " << deleteButton->isEnabled();
    EXPECT_FALSE(seen->deleteEnabledDuringReload);
    // A lost answer does not prove the deletion, so the form has to stay on top.
    EXPECT_EQ(navigator->top(), form.data());
}

// A done delete closes the page it was made from, with the result true.
TEST_F(BlockedRoomsFormTest, ADeletionClosesThePageWithItsSuccessText) {
    backend.on("DELETE", "/api/reservation-blocker/5/", ScriptedReply::empty(204));
    auto navigator = std::make_unique<Navigator>(QStringLiteral("board"));
    navigator->setBase([] { return new QWidget; });
    navigator->resize(900, 700);
    navigator->show();
    QPointer<BlockedRoomsForm> form;
    Completer<QVariant> result =
        navigator->push([&] { return form = new BlockedRoomsForm(storedBlocker()); });
    ASSERT_TRUE(waitUntil([&] { return form && form->isVisible(); }));
    form->findChild<QPushButton*>("blocked_rooms_delete")->click();
    // Once the form is popped just the base is left, so canPop turns false. The message is then
    // looked up under the navigator, as it must outlive the form.
    ASSERT_TRUE(waitUntil([&] { return !navigator->canPop(); }))
        << "the form was still on the stack after its delete";
    EXPECT_EQ(sent("DELETE", "/api/reservation-blocker/5/").size(), 1);
    EXPECT_EQ(navigator->findChild<QLabel*>("snack_bar_text")->text(), "Blocker deleted successfully.");
}

TEST_F(BlockedRoomsFormTest, TheDateFieldTakesTheRangeThePickerGives) {
    AnsweringDialogs provider;
    open(std::nullopt);
    const QDate today = Clock::instance().now().date();
    // Days 9, 3 and 6 are picked in that order and the range becomes 3 to 6. A pick before the
    // current start thus replaces it, and the next one ends the range.
    provider.days = {today.addDays(9), today.addDays(3), today.addDays(6)};
    find<QPushButton>("date_range_input")->click();
    ASSERT_TRUE(waitUntil([&] { return page->form()->value("date_range").isValid(); }));
    EXPECT_EQ(page->form()->value("date_range"), (QVariantList{today.addDays(3), today.addDays(6)}));

    // A cancelled picker and a day outside the selectable range change nothing.
    provider.accept = false;
    // The provider still picks its three days here but answers Rejected, so the picks must not
    // reach the form.
    find<QPushButton>("date_range_input")->click();
    ASSERT_TRUE(requestsAnswered(backend));
    EXPECT_EQ(page->form()->value("date_range"), (QVariantList{today.addDays(3), today.addDays(6)}));

    // The range allowed is today to day 10. Days -1 and 11 lie just outside either end, and
    // neither may start a range.
    DateRangePickerDialog picker({"Pick", today, today.addDays(10), std::nullopt});
    picker.pick(today.addDays(-1));
    picker.pick(today.addDays(11));
    EXPECT_FALSE(picker.range().has_value());
}

}  // namespace
