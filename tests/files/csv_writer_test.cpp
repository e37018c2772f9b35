/*
 * Checks the steps between an export's cells and a file on disk: CsvWriter turns cells into text,
 * safeFileName() reduces a suggested name to one path component, and writeExportFile() saves the
 * bytes in the Downloads folder. The CSV tests compare exact text for quoting and read rows back
 * through parseCsv() where the columns matter. The file tests write real files under the home
 * directory, while the last test only asks chooseExportFolder() for its choice and writes nothing.
 */
#include "shared/csv_writer.h"
#include "csv_reader.h"
#include "shared/file_export_native.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The tests expect writeExportFile() to use this folder, so they depend on where the home
// directory points while they run.
QString downloadsFolder() {
    return QDir::homePath() + "/Downloads";
}

// A comma, a quote, a line feed or a carriage return calls for quotes; letters outside ASCII do
// not. In the text say "hi" each inner quote is doubled, so the written cell ends in three quotes,
// two for the text and one that closes the cell.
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

// The word room needs no quotes by the rule above and gets them only through CsvCell::quoted(),
// while date stays bare.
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

// Sends the same text through a value column and a free-text column. Only the second gains an
// apostrophe: when the first character after any blanks starts a formula, or when the text itself
// begins with a tab or carriage return, as with the tab before x. The no-break space U+00A0 counts
// as a blank, and a cell of spaces alone is left unchanged.
TEST(CsvWriter, FreeTextColumnsNeverStartAFormulaValueColumnsAndHeadersStayAsGiven) {
    const struct {
        QString text;
        QString freeText;  // as a free-text cell reads back
    } cases[] = {
        {"=1+2", "'=1+2"},
        {"+49 30 1234", "'+49 30 1234"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1:A2)", "'@SUM(A1:A2)"},
        {"\tx", "'\tx"},
        {"\rx", "'\rx"},
        {"Ann = Bob", "Ann = Bob"},
        // A spreadsheet that trims the cell first would run these: the first visible character decides.
        {" =HYPERLINK(\"http://x.example\",\"Pay\")", "' =HYPERLINK(\"http://x.example\",\"Pay\")"},
        {"  +1", "'  +1"},
        {" \t -3", "' \t -3"},
        {"\n@SUM(A1)", "'\n@SUM(A1)"},
        {QString(QChar(0x00A0)) + "=1", "'" + QString(QChar(0x00A0)) + "=1"},
        {"  Ann - Bob", "  Ann - Bob"},
        {"   ", "   "},
        {"", ""},
    };
    CsvWriter writer({CsvColumn::value, CsvColumn::freeText});
    writer.addHeader({"-amount", "=name"});
    for (const auto& c : cases) {
        writer.addRow({c.text, c.text});
    }
    const QList<QStringList> rows = parseCsv(writer.toString());
    ASSERT_EQ(rows.size(), int(std::size(cases)) + 1);
    EXPECT_EQ(rows[0], (QStringList{"-amount", "=name"}));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(rows[i + 1][0], cases[i].text) << cases[i].text.toStdString();
        EXPECT_EQ(rows[i + 1][1], cases[i].freeText) << cases[i].text.toStdString();
    }
    // The guard goes inside the quotes. An apostrophe before the opening quote would leave a cell
    // that no longer starts as a quoted one.
    CsvWriter quoted({CsvColumn::freeText});
    quoted.addRow({CsvCell::quoted("=1+2")});
    EXPECT_EQ(quoted.toString(), "\"'=1+2\"");
}

// Path separators and control characters become underscores, runs of dots shrink to one and
// leading dots go. Followed in that order, ../../etc/passwd becomes .._.._etc_passwd, then
// ._._etc_passwd, then _._etc_passwd. Format characters are removed without a replacement, and a
// name with nothing left becomes download.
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
        {QString("invoice") + QChar(0x202E) + "fdp.exe", "invoicefdp.exe"},
        {QChar(0x2066) + QString("report") + QChar(0x2069) + QChar(0x202A) + ".csv" + QChar(0x202C),
         "report.csv"},
        {QString(QChar(0x202D)) + QChar(0x202B) + QChar(0x2067) + QChar(0x2068), "download"},
        // Every other format character goes too: marks, zero-width characters, a byte-order mark, and one
        // beyond the first plane.
        {QString("inv") + QChar(0x200F) + "oice" + QChar(0x061C) + "-" + QChar(0x200B) + "Ana" +
             QChar(0xFEFF) + QChar(0x200D) + QChar(0x00AD) + ".pdf",
         "invoice-Ana.pdf"},
        {QString::fromUcs4(U"shift󠀁-report󠁁.pdf"), "shift-report.pdf"},
        {QString(QChar(0xFEFF)) + QChar(0x200B), "download"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(safeFileName(c.name), c.expected) << c.name.toStdString();
        EXPECT_FALSE(safeFileName(c.name).contains('/'));
    }
}

// A name over the file system's 255 bytes (an invoice number of 300 characters) loses the end of its stem,
// counted in bytes of UTF-8 and cut between whole characters, and keeps its extension.
TEST(SafeFileName, ShortensAnOverLongNameKeepingItsExtension) {
    const QString thai = QString::fromUtf8("ใบแจ้งหนี้");  // three bytes a character, with marks above
    const QString emoji = QString::fromUcs4(U"🧾");   // four bytes, two UTF-16 units
    const struct {
        QString name;
        QString extension;  // what the shortened name ends with
    } cases[] = {
        {"invoice-" + QString(300, 'A') + ".pdf", ".pdf"},
        {"invoice-" + thai.repeated(30) + ".pdf", ".pdf"},
        {"statement-" + emoji.repeated(100) + ".csv", ".csv"},
        {QString(260, QChar(0x65E5)) + ".pdf", ".pdf"},
        {"report " + QString(300, 'x'), ""},
        {"invoice-" + QString(300, 'B') + ".not an extension", ""},
        {QString(251, 'A') + ". .pdf", ".pdf"},
    };
    for (const auto& c : cases) {
        const QString shortened = safeFileName(c.name);
        // With an empty extension the whole shortened name is the stem. That is also expected for
        // .not an extension, whose ending is cut like any other text.
        const QString stem = shortened.left(shortened.size() - c.extension.size());
        EXPECT_LE(shortened.toUtf8().size(), 255) << c.name.toStdString();
        // Cutting between characters wastes only a few bytes, so a shorter result would mean that
        // too much was cut. With three-byte characters, the 251 bytes beside .pdf hold 83 of them,
        // which gives 249 + 4 = 253.
        EXPECT_GT(shortened.toUtf8().size(), 240) << shortened.toStdString();
        EXPECT_TRUE(shortened.endsWith(c.extension)) << shortened.toStdString();
        EXPECT_TRUE(c.name.startsWith(stem))
            << "the stem is the name's own start: " << shortened.toStdString();
        EXPECT_FALSE(stem.endsWith('.') || stem.endsWith(' ')) << shortened.toStdString();
        // No character is cut in two: the text reads back from its own bytes unchanged.
        EXPECT_EQ(QString::fromUtf8(shortened.toUtf8()), shortened);
        EXPECT_FALSE(shortened.back().isHighSurrogate());
    }
    const QString fits = QString(251, 'a') + ".pdf";
    EXPECT_EQ(safeFileName(fits), fits) << "a name of exactly 255 bytes stays whole";
    EXPECT_EQ(safeFileName("Thai " + thai + ".pdf"), "Thai " + thai + ".pdf");
}

TEST(WriteExportFile, AnOverLongNameIsSavedShortened) {
    const SavedFile saved =
        writeExportFile("%PDF-1.4", "INV-" + QString::fromUtf8("請求書").repeated(100) + ".pdf");
    EXPECT_TRUE(saved.path.endsWith(".pdf"));
    EXPECT_LE(QFileInfo(saved.path).fileName().toUtf8().size(), 255);
    QFile file(saved.path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "%PDF-1.4");
    EXPECT_TRUE(QDir(downloadsFolder()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
}

// Both calls use one name, so the second has to replace the file and not pick a new name beside
// it. The raw bytes are checked before decoding because a byte-order mark would sit in the first
// three.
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

// Another program may leave a symbolic link under the export's name: the export replaces the link and never
// writes into the file it points at, nor creates one where a dangling link points.
TEST(WriteExportFile, APlantedLinkIsReplacedAndItsTargetLeftAlone) {
    const QString target = QDir::homePath() + "/keep-me.txt";
    {
        // The enclosing block closes the file, which flushes the text to disk before the export
        // runs.
        QFile keep(target);
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.write("precious");
    }
    const QString dangling = QDir::homePath() + "/created-through-link.txt";
    const struct {
        const char* name;
        QString pointsAt;
    } links[] = {{"dovrel-linked.csv", target}, {"dovrel-dangling.csv", dangling}};
    for (const auto& link : links) {
        const QString path = downloadsFolder() + "/" + link.name;
        // QFile::link() does not overwrite, so a file left by an earlier run has to go first.
        // Removing a link does not touch its target.
        QFile::remove(path);
        ASSERT_TRUE(QFile::link(link.pointsAt, path));
        const SavedFile saved = writeExportFile("exported", link.name);
        EXPECT_EQ(saved.path, path);
        const QFileInfo written(path);
        EXPECT_FALSE(written.isSymLink()) << link.name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "exported");
    }
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "precious");
    EXPECT_FALSE(QFileInfo::exists(dangling));
    EXPECT_TRUE(QDir(downloadsFolder()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
}

// Only the folder is checked, not the name the file gets there. The second check looks one level
// up, where ../ would have led.
TEST(WriteExportFile, ANameFromTheBackendCannotLeaveTheFolder) {
    const SavedFile saved = writeExportFile("x", "../escape.csv");
    EXPECT_EQ(QFileInfo(saved.path).absolutePath(), QFileInfo(downloadsFolder()).absoluteFilePath());
    EXPECT_FALSE(QFile::exists(QDir::homePath() + "/escape.csv"));
}

}  // namespace

namespace {

// An empty first path means that there is no Downloads folder, and the second path is taken
// together with its own name. When both are given, Downloads wins.
TEST(WriteExportFile, WithoutADownloadsFolderTheDocumentsFolderIsNamed) {
    EXPECT_EQ(chooseExportFolder("", "/home/u/Documents").name, "Documents");
    EXPECT_EQ(chooseExportFolder("", "/home/u/Documents").path, "/home/u/Documents");
    EXPECT_EQ(chooseExportFolder("/home/u/Downloads", "/home/u/Documents").name, "Downloads");
}

}  // namespace
