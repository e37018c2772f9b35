#include "shared/csv_writer.h"
#include "csv_reader.h"
#include "shared/file_export_native.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {

TEST(CsvWriter, QuotesOnlyWhatNeedsIt) {
    const struct {
        QString text;
        QString expected;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"Zürich ไทย 日本", "Zürich ไทย 日本"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(csvField(c.text), c.expected) << c.text.toStdString();
    }
}

TEST(CsvWriter, AlwaysQuotedCellsStayQuotedWithTheirQuotesDoubled) {
    CsvWriter writer;
    writer.addRow({"date", CsvCell::quoted("room"), CsvCell::quoted("say \"x\"")});
    EXPECT_EQ(writer.toString(), "date,\"room\",\"say \"\"x\"\"\"");
}

TEST(CsvWriter, CommaQuoteAndLineBreakParseBackIntoTheirColumns) {
    CsvWriter writer;
    writer.addRow({"name", "notes", "amount"});
    writer.addRow({"Smith, John", "said \"late\"\ncheck-in", "12.50"});
    writer.addRow({CsvCell::quoted("Room 1"), "", "0"});
    const QString text = writer.toString();
    EXPECT_FALSE(text.endsWith('\n'));
    const QList<QStringList> rows = parseCsv(text);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{"name", "notes", "amount"}));
    EXPECT_EQ(rows[1], (QStringList{"Smith, John", "said \"late\"\ncheck-in", "12.50"}));
    EXPECT_EQ(rows[2], (QStringList{"Room 1", "", "0"}));
}

TEST(SafeFileName, ReducesToOneHarmlessComponent) {
    const struct {
        QString name;
        QString expected;
    } cases[] = {
        {"dovrel-shift-report-2025-01-01.pdf", "dovrel-shift-report-2025-01-01.pdf"},
        {"../../etc/passwd", "_._etc_passwd"},
        {"a/b\\c.csv", "a_b_c.csv"},
        {"..hidden", "hidden"},
        {".profile", "profile"},
        {"line\nbreak\t.csv", "line_break_.csv"},
        {"report..csv", "report.csv"},
        {"..", "download"},
        {"", "download"},
        {"Gäste ไทย.csv", "Gäste ไทย.csv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(safeFileName(c.name), c.expected) << c.name.toStdString();
        EXPECT_FALSE(safeFileName(c.name).contains('/'));
    }
}

QString downloadsFolder() {
    return QDir::homePath() + "/Downloads";
}

TEST(WriteExportFile, LandsInDownloadsReplacingAnEarlierFile) {
    const SavedFile first = writeExportFile("old content", "dovrel-test.csv");
    const SavedFile second = writeExportFile(QString("naïve,ไทย").toUtf8(), "dovrel-test.csv");
    EXPECT_EQ(second.folderName, "Downloads");
    EXPECT_EQ(QFileInfo(second.path).absolutePath(), QFileInfo(downloadsFolder()).absoluteFilePath());
    EXPECT_EQ(first.path, second.path);
    QFile file(second.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(QString::fromUtf8(bytes), "naïve,ไทย");
}

TEST(WriteExportFile, ANameFromTheBackendCannotLeaveTheFolder) {
    const SavedFile saved = writeExportFile("x", "../escape.csv");
    EXPECT_EQ(QFileInfo(saved.path).absolutePath(), QFileInfo(downloadsFolder()).absoluteFilePath());
    EXPECT_FALSE(QFile::exists(QDir::homePath() + "/escape.csv"));
}

}  // namespace

namespace {

TEST(WriteExportFile, WithoutADownloadsFolderTheDocumentsFolderIsNamed) {
    EXPECT_EQ(chooseExportFolder("", "/home/u/Documents").name, "Documents");
    EXPECT_EQ(chooseExportFolder("", "/home/u/Documents").path, "/home/u/Documents");
    EXPECT_EQ(chooseExportFolder("/home/u/Downloads", "/home/u/Documents").name, "Downloads");
}

}  // namespace
