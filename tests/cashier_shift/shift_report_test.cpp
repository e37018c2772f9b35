/*
 * Runs the shift report screen through its three outcomes: a report, a notice that there are no
 * labels, and an error that can be retried. The screen first asks for the current shift to learn
 * the labels and then requests the report for one label and day, so both answers are scripted
 * before show(). The export test goes on to the saved PDF and reads its title and page size back
 * with an outside tool.
 */
#include "features/cashier_shift/ui/shift_report_screen.h"

#include "core/clock.h"
#include "shift_screen_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>

namespace {

class ShiftReportTest : public ShiftScreenTest {
protected:
    QPushButton* exportButton() { return page->findChild<QPushButton*>("shift_report_export_pdf"); }
    // True as soon as loading has ended in one way or another, be it with a report, an error or a
    // notice. Tests that need a particular outcome check for it afterwards.
    bool loaded() {
        return page->findChild<QWidget*>("shift_report_scroll") ||
               page->findChild<QWidget*>("shift_error_notice") || page->findChild<QWidget*>("shift_notice");
    }
};

// Needs the pdfinfo program on the path. If it cannot be started the result is empty, and the
// checks on the text then fail.
QString pdfInfo(const QString& path) {
    QProcess info;
    info.start("pdfinfo", {path});
    info.waitForFinished(10000);
    return QString::fromUtf8(info.readAllStandardOutput());
}

TEST_F(ShiftReportTest, ExportSavesTheReportOfItsOwnDayAsAnA4Document) {
    backend.on("GET", "/api/shift/current", ScriptedReply::json(200, shiftfx::current(false)));
    backend.on("GET", "/api/shift/report", ScriptedReply::json(200, shiftfx::report("Night Shift")));
    // Opened after closing a bag that started late the day before: that day's report is asked for.
    auto* screen =
        show<ShiftReportScreen>(QStringLiteral("Night Shift"), QDateTime(QDate(2025, 3, 4), QTime(23, 30)));
    // Waits for the data and for the widgets built from it, since the checks below read labels on
    // the page.
    ASSERT_TRUE(waitUntil([&] { return screen->report().has_value() && loaded(); }));
    EXPECT_EQ(backend.requests("GET", "/api/shift/report").first().queryValue("date"), "2025-03-04");
    EXPECT_EQ(page->findChild<QLabel*>("shift_report_collected")->text(), "$730.00");
    saveShot(window, "shift_report");
    window.resize(1300, 900);
    // The page is a plain child of the window with no layout, so it does not follow the window's
    // new size by itself.
    page->resize(window.size());
    saveShot(window, "shift_report_wide");

    ASSERT_TRUE(exportButton()->isEnabled());
    exportButton()->click();
    // The label is turned into lower case with a hyphen, and the date is that of the report, not
    // of the day the test runs.
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) +
                         "/dovrel-shift-report-night-shift-2025-03-04.pdf";
    // A file can exist while it is still being written. The button being enabled again shows that
    // the export has finished, so the PDF can be read.
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(path) && exportButton()->isEnabled(); }, 15000))
        << path.toStdString();
    // Keeps a copy for viewing when the variable names a folder; the test's result does not depend
    // on it.
    if (const QString shots = qEnvironmentVariable("DOVREL_SCREENSHOTS"); !shots.isEmpty()) {
        QFile::copy(path, shots + "/shift_report.pdf");
    }
    const QString info = pdfInfo(path);
    EXPECT_TRUE(info.contains(QRegularExpression("Title:\\s+dovrel-shift-report"))) << info.toStdString();
    EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
}

TEST_F(ShiftReportTest, TheSuggestedLabelIsChosenAndLabelsOnlyGrow) {
    // No opening time is passed to the screen here, so the day asked for comes from this clock: 10
    // March.
    ScopedManualClock clock(QDateTime(QDate(2025, 3, 10), QTime(9, 0)));
    loadConfig(true, 50);
    backend.on("GET", "/api/shift/current",
               ScriptedReply::json(200, shiftfx::current(false, {"Morning", "Evening"}, "Evening")));
    // An empty report that also knows labels of its own. Evening is already in the list and Brunch
    // is new, so Morning and Evening grow to three with Brunch last.
    QJsonObject empty = shiftfx::report("Evening", 0);
    empty.insert("available_labels", QJsonArray{"Evening", "Brunch"});
    backend.on("GET", "/api/shift/report", ScriptedReply::json(200, empty));
    auto* screen = show<ShiftReportScreen>();
    ASSERT_TRUE(waitUntil([&] { return screen->report().has_value() && loaded(); }));
    const RecordedRequest asked = backend.requests("GET", "/api/shift/report").first();
    // The suggestion wins over the order of the list, in which Morning comes first.
    EXPECT_EQ(asked.queryValue("label"), "Evening");
    EXPECT_EQ(asked.queryValue("date"), "2025-03-10");
    auto* labels = page->findChild<QComboBox*>("shift_report_label");
    ASSERT_EQ(labels->count(), 3);
    EXPECT_EQ(labels->itemText(2), "Brunch");
    // The fixture still reports 730 collected, so it is the lack of bags, not a zero sum, that
    // makes the report count as empty and disables the export.
    EXPECT_NE(page->findChild<QWidget*>("shift_report_empty"), nullptr);
    EXPECT_FALSE(exportButton()->isEnabled());
    // Role 50 reads the report but not the history.
    EXPECT_EQ(page->findChild<QToolButton*>("shift_report_history"), nullptr);
}

TEST_F(ShiftReportTest, WithoutLabelsNothingIsAskedAndAFailedLabelsLoadIsRetriedByRefresh) {
    loadConfig(true, 80);
    // Evening is still suggested, but with an empty list there is nothing to choose from and no
    // report can be requested.
    backend.on("GET", "/api/shift/current", ScriptedReply::json(200, shiftfx::current(false, {})));
    show<ShiftReportScreen>();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    EXPECT_NE(page->findChild<QWidget*>("shift_notice"), nullptr);
    EXPECT_EQ(backend.count("GET", "/api/shift/report"), 0);
    // Role 80 gets the history button, even when there is no report to show.
    EXPECT_NE(page->findChild<QToolButton*>("shift_report_history"), nullptr);

    // This answer is scripted before a second screen is built, so that screen's very first request
    // fails.
    backend.on("GET", "/api/shift/current", ScriptedReply::json(500, QJsonObject{{"detail", "Down."}}));
    show<ShiftReportScreen>();
    ASSERT_TRUE(waitUntil([&] { return page->findChild<QWidget*>("shift_error_notice") != nullptr; }));
    // The working answers have to be in place before the click, because the retry sends its
    // request at once.
    backend.on("GET", "/api/shift/current", ScriptedReply::json(200, shiftfx::current(false)));
    backend.on("GET", "/api/shift/report", ScriptedReply::json(200, shiftfx::report("Evening")));
    page->findChild<QWidget*>("shift_error_notice")->findChild<QPushButton*>()->click();
    // Nothing asked for a report until now, so a count of one shows that the retry went past the
    // labels and on to the report.
    ASSERT_TRUE(waitUntil([&] { return backend.count("GET", "/api/shift/report") == 1; }));
}

}  // namespace
