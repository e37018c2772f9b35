/*
 * Drives the close-shift sheet as a cashier would, on a test window with a scripted backend. The
 * fixture's open() starts the sheet and hands back its task; the test waits for the fields to
 * appear, types, clicks, and then awaits the task, which gives the closed shift, or nothing after
 * a cancel. Along the way it checks the variance notice, the messages and the body that was
 * posted. The last test also covers the open-shift dialog, because both show the currency text.
 */
#include "features/cashier_shift/ui/cashier_shift_close_sheet.h"

#include "app_localizations.h"
#include "features/cashier_shift/ui/open_shift_dialog.h"
#include "markup_probe.h"
#include "shift_screen_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class CloseSheetTest : public ShiftScreenTest {
protected:
    void SetUp() override {
        ShiftScreenTest::SetUp();
        backend.on("POST", "/api/shift/close", ScriptedReply::json(200, shiftfx::shift()));
    }
    // Returns the running task without awaiting it, so the test can work the sheet in the meantime
    // and must await the task at the end. The expected cash is 500.00. A force-close id also
    // removes staff_name, which leaves the sheet with no cashier name to show.
    QCoro::Task<std::optional<CashierShift>> open(std::optional<qint64> forceCloseId = std::nullopt,
                                                  QJsonValue custodial = 0) {
        QJsonObject totals = shiftfx::totals("500.00");
        totals.insert("custodial_held", custodial);
        QJsonObject shift = shiftfx::shift();
        if (forceCloseId) {
            shift.remove("staff_name");
        }
        return showShiftCloseSheet(&window, CashierShift::fromJson(shift), ShiftTotals::fromJson(totals),
                                   forceCloseId);
    }
    template <typename T>
    T* part(const char* name) {
        // Looks the sheet up afresh on each call and gives null while it is not there, which makes
        // it usable as a waitUntil condition. Callers that dereference the result, such as
        // error(), need the sheet to be open.
        QDialog* sheet = dialog("shift_close_dialog");
        return sheet ? sheet->findChild<T*>(name) : nullptr;
    }
    QString error() { return part<QLabel>("shift_close_error")->text(); }
};

TEST_F(CloseSheetTest, TheDifferenceFollowsTheCountAndNeedsANote) {
    struct Case {
        const char* counted;
        bool notice;
        QString noticeText;
        QString trend;
        QString notesLabel;
        QString errorOnBlankNote;
    };
    // Against the expected 500.00, a count of 520 is 20.00 over and 480 is 20.00 short, and both
    // make the note compulsory. An empty count has no difference to show, so the note stays
    // optional and the submit is stopped by the count itself.
    const std::vector<Case> cases{
        {"500", false, {}, {}, AppLocalizations::current().shiftNotesOptional(), {}},
        {"520", true, "Over by $20.00", "up", AppLocalizations::current().shiftNotesRequired(),
         AppLocalizations::current().shiftVarianceNeedsNote()},
        {"480", true, "Short by $20.00", "down", AppLocalizations::current().shiftNotesRequired(),
         AppLocalizations::current().shiftVarianceNeedsNote()},
        {"",
         false,
         {},
         {},
         AppLocalizations::current().shiftNotesOptional(),
         AppLocalizations::current().shiftCountedInvalid()},
    };
    for (const Case& c : cases) {
        // The cases share one backend, so the requests of the previous round would spoil the count
        // of zero and the first() below.
        backend.clearRequests();
        auto sheet = open();
        ASSERT_TRUE(waitUntil([&] { return part<QLineEdit>("shift_counted_cash") != nullptr; }));
        EXPECT_EQ(part<QLineEdit>("shift_closing_float")->text(), "100.00");
        QTest::keyClicks(part<QLineEdit>("shift_counted_cash"), c.counted);
        // Read straight after the keystrokes with no wait: the notice has to follow the typing
        // itself.
        EXPECT_EQ(part<QWidget>("shift_variance_notice")->isVisible(), c.notice) << c.counted;
        if (c.notice) {
            EXPECT_EQ(part<QLabel>("shift_variance_text")->text(), c.noticeText);
            EXPECT_EQ(part<QLabel>("shift_variance_icon")->property("trend").toString(), c.trend);
        }
        EXPECT_EQ(part<QLabel>("shift_close_notes_label")->text(), c.notesLabel) << c.counted;
        // Blanks alone do not count as a note. With a difference they are refused, and with a
        // balanced drawer they are sent as an empty string.
        part<QPlainTextEdit>("shift_close_notes")->setPlainText("   ");
        part<QPushButton>("shift_close_submit")->click();
        if (!c.errorOnBlankNote.isEmpty()) {
            EXPECT_EQ(error(), c.errorOnBlankNote) << c.counted;
            EXPECT_EQ(backend.count("POST", "/api/shift/close"), 0) << c.counted;
            // A refused submit leaves the sheet open, so it is cancelled and its task awaited
            // before the next round opens another one.
            part<QPushButton>("shift_close_cancel")->click();
            EXPECT_FALSE(await(std::move(sheet)).has_value());
            continue;
        }
        EXPECT_TRUE(await(std::move(sheet)).has_value());
        EXPECT_EQ(backend.requests("POST", "/api/shift/close").first().json().toObject(),
                  (QJsonObject{{"declared_cash", "500.00"},
                               {"closing_float", "100.00"},
                               {"notes", ""},
                               {"handover_notes", ""}}));
    }
}

TEST_F(CloseSheetTest, AnEmptiedFloatIsLeftOutAndARefusalKeepsWhatWasTyped) {
    // Answers the first submit only; the second one falls through to the 200 reply from SetUp.
    backend.onOnce("POST", "/api/shift/close",
                   ScriptedReply::json(400, QJsonObject{{"detail", "Shift already closed."}}));
    auto sheet = open(std::nullopt, 80);
    ASSERT_TRUE(waitUntil([&] { return part<QLineEdit>("shift_counted_cash") != nullptr; }));
    EXPECT_EQ(part<QLabel>("shift_custodial_note")->text(),
              AppLocalizations::current().shiftIncludesHeldForGuests("$80.00"));
    saveShot(*dialog("shift_close_dialog"), "shift_close_dialog");
    // 495.5 is 4.50 short of 500.00, so this close needs a note. The body at the end carries the
    // count as "495.50" and the note without its outer blanks.
    QTest::keyClicks(part<QLineEdit>("shift_counted_cash"), "495.5");
    part<QPlainTextEdit>("shift_close_notes")->setPlainText(" Short a note ");
    part<QLineEdit>("shift_closing_float")->clear();
    part<QPushButton>("shift_close_submit")->click();
    ASSERT_TRUE(waitUntil([&] { return error().contains("Shift already closed."); }));
    EXPECT_EQ(part<QLineEdit>("shift_counted_cash")->text(), "495.5");
    // The button has to come back after a refusal, or the second click would do nothing and the
    // task would never finish.
    EXPECT_TRUE(part<QPushButton>("shift_close_submit")->isEnabled());
    part<QPushButton>("shift_close_submit")->click();
    EXPECT_TRUE(await(std::move(sheet)).has_value());
    // The emptied float is missing from the body altogether, which is different from sending
    // "0.00".
    EXPECT_EQ(backend.requests("POST", "/api/shift/close").last().json().toObject(),
              (QJsonObject{{"declared_cash", "495.50"}, {"notes", "Short a note"}, {"handover_notes", ""}}));
}

TEST_F(CloseSheetTest, ForceCloseNamesTheCashierAndUsesThatShiftsPath) {
    backend.on("POST", "/api/shift/42/force-close", ScriptedReply::json(200, shiftfx::shift()));
    auto sheet = open(42);
    ASSERT_TRUE(waitUntil([&] { return part<QLineEdit>("shift_counted_cash") != nullptr; }));
    // The shift has no staff_name here, so the title is the one made from an empty name.
    EXPECT_EQ(dialog("shift_close_dialog")->windowTitle(),
              AppLocalizations::current().shiftForceCloseTitle(QString()));
    // With nothing held for guests the note is not created at all; a hidden label would fail this
    // check.
    EXPECT_EQ(part<QLabel>("shift_custodial_note"), nullptr);
    QTest::keyClicks(part<QLineEdit>("shift_counted_cash"), "500");
    part<QPushButton>("shift_close_submit")->click();
    EXPECT_TRUE(await(std::move(sheet)).has_value());
    // Both counts matter: a force-close that also posted to the plain path would be caught by the
    // second.
    EXPECT_EQ(backend.count("POST", "/api/shift/42/force-close"), 1);
    EXPECT_EQ(backend.count("POST", "/api/shift/close"), 0);
}

// The currency text comes from the settings: markup in it shows as typed in the Open-shift and
// Count-the-drawer dialogs, and a picture it names is never read from disk.
TEST_F(CloseSheetTest, TheCurrencyOfTheSettingsShowsAsTypedInTheOpenAndCountDialogs) {
    QJsonObject config = fixtures::userConfig();
    config.insert("org_country", "US");
    config.insert("org_currency", QString(markup_probe::text + "USD"));
    config.insert("require_staff_signin", true);
    config.insert("staff_signed_in", true);
    config.insert("staff_role", 100);
    backend.on("GET", "/api/user/", ScriptedReply::json(200, config));
    // The settings must be loaded before either dialog opens, because the prefix text comes from
    // them.
    ASSERT_TRUE(await(session->getUserInfo()));

    backend.on("GET", "/api/shift/current", ScriptedReply::json(200, shiftfx::current(false)));
    auto opening = promptOpenShift(&window);
    // Filled in by the wait below as soon as the label exists, and read after it.
    QLabel* prefix = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QDialog* shown = dialog("shift_open_dialog");
        prefix = shown ? shown->findChild<QLabel*>("shift_opening_float_prefix") : nullptr;
        return prefix != nullptr;
    }));
    // The label must hold the markup as plain characters, and the probe must then find nothing in
    // the dialog that rendered it. The failure message lists whatever it did find.
    EXPECT_TRUE(prefix->text().startsWith(markup_probe::text));
    const QStringList openRendered = markup_probe::renderedMarkup({dialog("shift_open_dialog")});
    EXPECT_TRUE(openRendered.isEmpty()) << openRendered.join("\n").toStdString();
    // Ends the first dialog and its task before the count sheet opens; a rejected prompt answers
    // false.
    dialog("shift_open_dialog")->reject();
    EXPECT_FALSE(await(std::move(opening)));

    auto counting = open();
    ASSERT_TRUE(waitUntil([&] { return part<QLineEdit>("shift_counted_cash") != nullptr; }));
    QLabel* counted = part<QLabel>("shift_counted_cash_prefix");
    ASSERT_NE(counted, nullptr);
    EXPECT_TRUE(counted->text().startsWith(markup_probe::text));
    const QStringList countRendered = markup_probe::renderedMarkup({dialog("shift_close_dialog")});
    EXPECT_TRUE(countRendered.isEmpty()) << countRendered.join("\n").toStdString();
    part<QPushButton>("shift_close_cancel")->click();
    EXPECT_FALSE(await(std::move(counting)).has_value());
}

}  // namespace
