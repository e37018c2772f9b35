/*
 * Drives the checklist, snapshot and history screens against a scripted backend, with the clock
 * held at the evening of 4 March 2025. A test scripts the replies, shows a screen, waits until a
 * widget with a known object name appears, clicks, and then checks the widgets or the requests
 * that were sent. Dialogs are answered in code through the DialogProvider instance, so no test
 * waits for a person. Replies have to be scripted before the screen or click that asks for them.
 */
#include "features/night_audit/ui/night_audit_screen.h"
#include "features/night_audit/ui/night_audit_history_screen.h"
#include "features/night_audit/ui/night_audit_snapshot_screen.h"

#include "../cashier_shift/shift_screen_fixture.h"
#include "../folios/answering_dialogs.h"
#include "core/clock.h"
#include "night_audit_fixtures.h"
#include "screen_audit.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/progress_indicators.h"
#include "shared/ui/tap_area.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace fx = night_audit_fixtures;

namespace {

// Answers every dialog, noting what the close dialog offered and typing the notes into it.
class CloseDialogAnswers : public DialogProvider {
public:
    // The object is the provider for as long as it lives, so it is declared at the top of a test,
    // before the screen is shown, and two of them must not overlap.
    CloseDialogAnswers() { DialogProvider::setInstance(this); }
    ~CloseDialogAnswers() override { DialogProvider::setInstance(nullptr); }

    // Everything is read from the dialog before the answer is given. A dialog other than the close
    // dialog is counted and gets the same answer.
    QCoro::Task<int> run(QDialog* dialog) override {
        ++opened;
        if (dialog->objectName() == "night_audit_close_dialog") {
            sawLeftovers = dialog->findChild<QLabel*>("night_audit_close_leftovers") != nullptr;
            sawWarning = dialog->findChild<QLabel*>("night_audit_close_warning") != nullptr;
            if (auto* leftovers = dialog->findChild<QLabel*>("night_audit_close_leftovers")) {
                leftoverText = leftovers->text();
            }
            auto* notes = dialog->findChild<QPlainTextEdit*>("night_audit_close_notes");
            sawNotes = notes != nullptr;
            if (notes) {
                // An unset text leaves the field empty, which is how the close without notes is
                // tested.
                notes->setPlainText(typed);
            }
        }
        // The deletion waits for the event loop, so code resumed by the answer can still read the
        // typed notes from the dialog.
        dialog->deleteLater();
        co_return accept ? QDialog::Accepted : QDialog::Rejected;
    }

    int opened = 0;
    bool accept = true;
    QString typed;
    bool sawLeftovers = false;
    bool sawWarning = false;
    bool sawNotes = false;
    QString leftoverText;
};

class NightAuditScreenTest : public ShiftScreenTest {
protected:
    void SetUp() override {
        ShiftScreenTest::SetUp();
        // Gives closed days a readable record by default; a test that wants it unreadable scripts
        // the same path again.
        backend.on("GET", "/api/night-audit/2025-03-04", ScriptedReply::json(200, fx::record()));
    }
    // Pages are rebuilt on every change: the replaced widgets go first.
    template <typename T = QWidget>
    T* child(const char* name) {
        // A widget given to deleteLater remains a child until this event is handled, and findChild
        // could return it in place of its successor. For the same reason a pointer from here
        // should not be kept across a change of the page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return page->findChild<T*>(name);
    }
    bool loaded() { return child("night_audit_scroll") != nullptr; }
    // The count has the same object name in the different cards, so it is looked up inside its own
    // card. The card must exist, so call this once loaded() is true.
    QString pillColor(const char* section) {
        auto* card = page->findChild<QWidget*>(QStringLiteral("night_audit_card_") + section);
        return card->findChild<QWidget*>("night_audit_count")->property("pillColor").toString();
    }

    // Makes 2025-03-04 today, the date that the fixtures' checklist and record carry.
    ScopedManualClock clock{QDateTime(QDate(2025, 3, 4), QTime(22, 0))};
};

TEST_F(NightAuditScreenTest, OnlyManagersOpenItAndOnlyTheAdminMayReopen) {
    for (int role : {50, 40}) {
        loadConfig(true, role);
        show<NightAuditScreen>();
        EXPECT_NE(child("night_audit_no_access"), nullptr) << role;
    }
    // A role without access must not cause a request either, not just see a different page.
    EXPECT_EQ(backend.count("GET", "/api/night-audit/checklist"), 0);

    // Closed today with yesterday still open, so both banners have to show at once.
    backend.on("GET", "/api/night-audit/checklist", ScriptedReply::json(200, fx::checklist(true, false)));
    loadConfig(true, 60);
    show<NightAuditScreen>();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    EXPECT_NE(child("night_audit_banner_closed"), nullptr);
    EXPECT_NE(child("night_audit_yesterday"), nullptr);
    // Role 60 may view the closed day but not reopen it, and a closed day offers no second close.
    EXPECT_EQ(child("night_audit_reopen_day"), nullptr);
    EXPECT_EQ(child("night_audit_close_day"), nullptr);
    saveShot(window, "night_audit_closed_role60");

    // A closed day whose record cannot be read still offers its reopen to the admin.
    backend.on("GET", "/api/night-audit/2025-03-04", ScriptedReply::json(500, QJsonObject{}));
    loadConfig(true, 100);
    show<NightAuditScreen>();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    EXPECT_NE(child("night_audit_banner_unread"), nullptr);
    EXPECT_NE(child("night_audit_reopen_day"), nullptr);

    // The warning leads one calendar day back.
    backend.clearRequests();
    QTest::mouseClick(child("night_audit_yesterday"), Qt::LeftButton);
    // The requests were cleared before the click, so a count of one can come only from the click,
    // and its date is 4 March less one day.
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/night-audit/checklist") == 1; }));
    EXPECT_EQ(backend.requests("GET", "/api/night-audit/checklist").first().queryValue("date"), "2025-03-03");
}

TEST_F(NightAuditScreenTest, AnEmptyChecklistShowsGreyCardsAndTheCloseAsksOnlyForNotes) {
    CloseDialogAnswers dialogs;
    // The arguments mean an open day, a closed day before it and no open rows, which leaves the
    // close dialog nothing to list or warn about.
    backend.on("GET", "/api/night-audit/checklist",
               ScriptedReply::json(200, fx::checklist(false, true, true)));
    backend.on("POST", "/api/night-audit/close", ScriptedReply::json(201, fx::record()));
    show<NightAuditScreen>();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    for (const char* section : {"pending_arrivals", "pending_departures", "unfinished_folios",
                                "unsettled_invoices", "missing_nightly_prices"}) {
        EXPECT_EQ(pillColor(section), "#9e9e9e") << section;
        auto* card = page->findChild<QWidget*>(QStringLiteral("night_audit_card_") + section);
        EXPECT_FALSE(card->findChild<QWidget*>("night_audit_card_header")->isEnabled()) << section;
    }
    EXPECT_EQ(child("night_audit_select"), nullptr);
    // The empty checks' titles and subtitles are muted, not faded below a readable contrast: the darkest
    // pixel of each text against the card around it. (The screen audit passes texts of disabled widgets, as
    // the empty cards' headers are, so it is asked only about the rest of the screen.)
    for (const char* section : {"pending_arrivals", "missing_nightly_prices"}) {
        auto* card = page->findChild<QWidget*>(QStringLiteral("night_audit_card_") + section);
        const QImage drawn = card->grab().toImage();
        auto* title = card->findChild<QLabel*>("night_audit_card_title");
        ASSERT_TRUE(title);
        for (QLabel* text : title->parentWidget()->findChildren<QLabel*>()) {
            // An empty label draws nothing to measure, and the count sits on its own coloured
            // pill, not on the card's background.
            if (text->text().isEmpty() || text->objectName() == QLatin1String("night_audit_count")) {
                continue;
            }
            const QRect area(text->mapTo(card, QPoint(0, 0)), text->size());
            // The background is taken two pixels left of the label, outside its text.
            const QColor around = drawn.pixelColor(area.topLeft() - QPoint(2, 0));
            // Starting from the background means that a text which is not drawn gives a ratio of 1
            // and fails.
            QColor darkest = around;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor pixel = drawn.pixelColor(x, y);
                    // Smoothed letter edges blend into the background, so the darkest pixel is the
                    // nearest to the real text colour.
                    if (pixel.lightnessF() < darkest.lightnessF()) {
                        darkest = pixel;
                    }
                }
            }
            // 4.5 to 1 is the usual minimum contrast for normal-sized text.
            EXPECT_GE(contrastRatio(darkest, around), 4.5)
                << section << " \"" << text->text().toStdString() << "\" drawn in "
                << darkest.name().toStdString() << " on " << around.name().toStdString();
        }
    }
    const QList<ScreenAuditFinding> faint = findingsOf(
        auditScreen(&window, {.shotName = QStringLiteral("night_audit_empty")}), ScreenAuditCheck::contrast);
    EXPECT_TRUE(faint.isEmpty()) << describeFindings(faint).toStdString();

    child<QPushButton>("night_audit_close_day")->click();
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", "/api/night-audit/close") == 1; }));
    EXPECT_TRUE(dialogs.sawNotes);
    EXPECT_FALSE(dialogs.sawLeftovers);
    EXPECT_FALSE(dialogs.sawWarning);
    // Notes left blank are sent as an empty text; the key is neither dropped nor null.
    EXPECT_EQ(backend.requests("POST", "/api/night-audit/close").first().json(),
              QJsonValue(QJsonObject{{"date", "2025-03-04"}, {"notes", ""}}));
}

TEST_F(NightAuditScreenTest, LeftoversAreListedAndNoShowsSendTheSelectionInOrder) {
    CloseDialogAnswers dialogs;
    dialogs.typed = "  late ";
    backend.on("GET", "/api/night-audit/checklist", ScriptedReply::json(200, fx::checklist()));
    // The refusal keeps the day open, so the same screen can go on to the no-show part below.
    backend.on("POST", "/api/night-audit/close",
               ScriptedReply::json(400, QJsonObject{{"detail", "Refused"}}));
    backend.on("POST", "/api/night-audit/no-show",
               ScriptedReply::json(200, QJsonObject{{"updated", QJsonArray{9}}}));
    show<NightAuditScreen>();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    EXPECT_EQ(pillColor("pending_arrivals"), "#e91e63");

    child<QPushButton>("night_audit_close_day")->click();
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", "/api/night-audit/close") == 1; }));
    // Checks with no rows are left out: of the five, just the two arrivals and the one invoice are
    // named.
    EXPECT_EQ(dialogs.leftoverText, "• Pending arrivals: 2\n• Unsettled invoices: 1");
    EXPECT_TRUE(dialogs.sawWarning);
    // The spaces around the notes reach the backend untouched.
    EXPECT_EQ(backend.requests("POST", "/api/night-audit/close").first().json()["notes"], "  late ");
    // The refused close clears the busy overlay before anything else can be sent.
    ASSERT_TRUE(waitUntil([&] { return !page->findChild<FullScreenTransparentProgress*>()->isVisible(); }));

    QTest::mouseClick(child("night_audit_card_header"), Qt::LeftButton);
    child<QPushButton>("night_audit_select")->click();
    // With no reservation selected there is nothing to send, so the button stays disabled.
    EXPECT_FALSE(child<QPushButton>("night_audit_mark_no_show")->isEnabled());
    // A click toggles a row: 9 goes in, 5 goes in, 9 goes out and then in again. That leaves 5
    // followed by 9, the order the request must carry.
    QTest::mouseClick(child("night_audit_reservation_9"), Qt::LeftButton);
    QTest::mouseClick(child("night_audit_reservation_5"), Qt::LeftButton);
    QTest::mouseClick(child("night_audit_reservation_9"), Qt::LeftButton);
    QTest::mouseClick(child("night_audit_reservation_9"), Qt::LeftButton);
    EXPECT_TRUE(child("night_audit_reservation_5")->property("selected").toBool());
    saveShot(window, "night_audit_multiselect");
    child<QPushButton>("night_audit_mark_no_show")->click();
    ASSERT_TRUE(waitUntil([&] { return backend.count("POST", "/api/night-audit/no-show") == 1; }));
    EXPECT_EQ(backend.requests("POST", "/api/night-audit/no-show").first().json(),
              QJsonValue(QJsonObject{{"reservation_ids", QJsonArray{5, 9}}}));
}

TEST_F(NightAuditScreenTest, AnUnreadableChecklistIsAFailedLoadWithRefresh) {
    // The reply succeeds as HTTP but lacks the lists, so it is the reading that fails. The screen
    // has to show that as an error and not as a day with nothing open.
    backend.on("GET", "/api/night-audit/checklist",
               ScriptedReply::json(200, QJsonObject{{"date", "2025-03-04"}}));
    show<NightAuditScreen>();
    ASSERT_TRUE(waitUntil([&] { return child("night_audit_error") != nullptr; }));
    EXPECT_EQ(child("night_audit_close_day"), nullptr);
}

TEST_F(NightAuditScreenTest, SnapshotShowsDetailsLeftoversAndReportsOrTheUnsupportedNotice) {
    // Notes made of blanks are kept in the record, yet the snapshot shows no notes for them.
    NightAuditRecord record = NightAuditRecord::fromJson(fx::record("   "));
    show<NightAuditSnapshotScreen>(record);
    EXPECT_NE(child("snapshot_close_details"), nullptr);
    EXPECT_EQ(child("snapshot_notes"), nullptr);
    // The two lines are 2 arrivals and 1 folio, read from 1.9; leftovers of zero get no line.
    EXPECT_EQ(page->findChildren<QWidget*>("snapshot_leftover_line").size(), 2);
    EXPECT_EQ(child("snapshot_unsupported"), nullptr);
    saveShot(window, "night_audit_snapshot");

    // For a version it cannot read, the screen shows the notice in place of the close details too.
    record.snapshot = NightAuditSnapshot::fromJson({{"version", 2}});
    show<NightAuditSnapshotScreen>(record);
    EXPECT_NE(child("snapshot_unsupported"), nullptr);
    EXPECT_EQ(child("snapshot_close_details"), nullptr);
}

TEST_F(NightAuditScreenTest, HistoryListsThirtyDaysAndRefusesRangesOverOneHundredTwentyDays) {
    AnsweringDialogs dialogs;
    backend.on("GET", "/api/night-audit/",
               ScriptedReply::json(200, QJsonArray{fx::historyRow("2025-03-02")}));
    show<NightAuditHistoryScreen>();
    ASSERT_TRUE(waitUntil([&] { return child("night_audit_history_list") != nullptr; }));
    // Thirty days with both ends counted: 26 in February from the 3rd, and 4 in March.
    EXPECT_EQ(backend.requests("GET", "/api/night-audit/").first().query,
              (QList<QPair<QString, QString>>{{"start", "2025-02-03"}, {"end", "2025-03-04"}}));
    EXPECT_EQ(child<QLabel>("history_row_occupancy")->text(), "Occupancy 60.0%");
    // The reply holds one row, for 2 March, so the first and last day of the range must appear as
    // not closed.
    EXPECT_NE(child("history_not_closed_2025-03-04"), nullptr);
    EXPECT_NE(child("history_not_closed_2025-02-03"), nullptr);
    saveShot(window, "night_audit_history");

    dialogs.days = {QDate(2024, 11, 1), QDate(2025, 3, 1)};  // 121 days
    child<QPushButton>("night_audit_history_range")->click();
    ASSERT_TRUE(waitUntil([&] { return child("night_audit_history_too_long") != nullptr; }));
    // The count is still that of the first load: a range that is too long is refused before a
    // request is made.
    EXPECT_EQ(backend.count("GET", "/api/night-audit/"), 1);
    dialogs.days = {QDate(2024, 11, 2), QDate(2025, 3, 1)};  // 120 days
    child<QPushButton>("night_audit_history_range")->click();
    // The limit itself is allowed, so one day less than before sends the second request.
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/night-audit/") == 2; }));
}

}  // namespace
