/*
 * Drives the CSV export and the clipboard copy against a real window, then checks the outcome, a
 * file or the clipboard's text, together with the snack bar raised over that window.
 */
#include "shared/csv_writer.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/file_export.h"
#include "shared/ui/snack_bar_messenger.h"
#include "test_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QWidget>

namespace {

QString shownText(SnackBar* bar) {
    QStringList texts;
    for (QLabel* label : bar->findChildren<QLabel*>()) {
        texts.append(label->text());
    }
    return texts.join(' ');
}

TEST(FileExportUi, CsvLandsInDownloadsAndTheSnackBarNamesTheFolder) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    CsvWriter writer;
    writer.addRow({"guest", "notes"});
    // A comma, quotes and a line break in one row, so the exported text holds the characters that
    // CSV has to quote.
    writer.addRow({"Smith, Ann", "said \"hi\"\nlate"});
    await(saveOrDownloadCsv(writer.toString(), "dovrel/bookings.csv", &window));

    // The slash of the requested name is an underscore on disk: dovrel/bookings.csv becomes one
    // file directly in Downloads.
    QFile file(QDir::homePath() + "/Downloads/dovrel_bookings.csv");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), writer.toString());
    SnackBar* bar = SnackBarMessenger::of(&window)->current();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->displayTime(), std::chrono::seconds(4));
    EXPECT_TRUE(shownText(bar).contains("Saved to Downloads: dovrel_bookings.csv"))
        << shownText(bar).toStdString();
}

TEST(FileExportUi, CopiesTextAndIgnoresAnEmptyOne) {
    QWidget window;
    window.show();
    // A known value beforehand shows that copying an empty text leaves the clipboard alone;
    // starting from an empty clipboard could not tell the two apart.
    QApplication::clipboard()->setText("before");
    await(copyTextToClipboard(&window, ""));
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    await(copyTextToClipboard(&window, "Arrivals: Room 101, Room 102"));
    EXPECT_EQ(QApplication::clipboard()->text(), "Arrivals: Room 101, Room 102");
    SnackBar* bar = SnackBarMessenger::of(&window)->current();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(shownText(bar).contains("Copied to clipboard!"));
}

}  // namespace
