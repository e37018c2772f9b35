/*
 * Drives the night audit and the audit log through the window and checks both what the screen
 * shows and what is asked of the backend. Each test waits for the page's widgets, notes app.mark()
 * and, where a message is expected, the number of snack bars, and only then acts, so that its
 * checks look past those points. Closing the day must cause one write, the audit log none. In the
 * export test each step supplies the next one's expectation: the staff entry gives the query and
 * the name in the rows, and the query's dates give the file name.
 */
#include "app_localizations.h"
#include "back_office_journey.h"
#include "csv_reader.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>

#include <QPlainTextEdit>
#include <QTest>

namespace {

TEST_F(BackOfficeJourney, TheNightAuditClosesTheDayWithOneRequest) {
    ASSERT_TRUE(open(QStringLiteral("/night-audit"), QStringLiteral("night_audit_screen")));
    auto* close = app.waitFor<QAbstractButton>(QStringLiteral("night_audit_close_day"), 10000);
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->isEnabled());
    // Both positions are taken before the first click, so a write sent as soon as the dialog opens
    // would also be counted by onlyWrite.
    const qsizetype since = app.mark();
    const qsizetype barsBefore = app.snackBars().size();
    app.click(close);
    ASSERT_TRUE(app.waitFor(QStringLiteral("night_audit_close_dialog")));
    auto* notes = app.waitFor<QPlainTextEdit>(QStringLiteral("night_audit_close_notes"));
    ASSERT_NE(notes, nullptr);
    app.type(notes, QStringLiteral("Two arrivals moved to tomorrow"));
    ASSERT_TRUE(app.click(QStringLiteral("night_audit_close_confirm")));
    const QJsonObject body =
        onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/night-audit/close"));
    // The whole object is compared, so an extra key in the body fails the test just as a wrong
    // date or note does.
    EXPECT_EQ(body, (QJsonObject{{"date", QDate::currentDate().toString(Qt::ISODate)},
                                 {"notes", "Two arrivals moved to tomorrow"}}));
    EXPECT_TRUE(app.waitForSnackBar(AppLocalizations::of(&app.window()).nightAuditCloseSuccess(), barsBefore))
        << app.snackBars().join(" | ").toStdString();
    // The closed day's snapshot opens.
    EXPECT_TRUE(app.waitFor(QStringLiteral("night_audit_snapshot_screen"), 10000));
}

TEST_F(BackOfficeJourney, TheAuditLogNarrowsToOneStaffMember) {
    ASSERT_TRUE(open(QStringLiteral("/audit-log"), QStringLiteral("audit_log_screen")));
    // shownById takes only visible widgets whose name ends in a number, so a non-empty map means
    // that events are on the screen, not just the empty page.
    ASSERT_TRUE(app.waitUntil([&] { return !shownById(QStringLiteral("audit_event_")).isEmpty(); }, 10000));
    ASSERT_TRUE(app.click(QStringLiteral("audit_filter_toggle")));
    auto* staff = app.waitFor<QComboBox>(QStringLiteral("audit_filter_staff"), 10000);
    ASSERT_NE(staff, nullptr);
    // Entry 1 is read and picked below, so the list needs at least two entries.
    ASSERT_GT(staff->count(), 1);
    // The filters are built again once one is chosen: what the entry names is read before.
    const QString chosen = staff->itemData(1).toString();
    const QString member = staff->itemText(1);
    ASSERT_FALSE(chosen.isEmpty());
    const qsizetype since = app.mark();
    ASSERT_TRUE(app.pick(staff, 1));
    // The log was already loaded once when the page opened. The mark keeps that earlier request
    // from being taken for the filtered one.
    const std::optional<RecordedRequest> load =
        app.waitForRequest(QStringLiteral("GET"), QStringLiteral("/api/audit/"), since, 10000);
    ASSERT_TRUE(load.has_value());
    EXPECT_EQ(load->queryValue(QStringLiteral("staff_id")), chosen);
    EXPECT_EQ(app.writeLinesSince(since), QStringList());
    // Only that member's events stay on the screen.
    ASSERT_TRUE(app.waitUntil(
        [&] {
            const QMap<qint64, QWidget*> events = shownById(QStringLiteral("audit_event_"));
            // An empty list is no proof of filtering: it would pass the loop below without one
            // name having been compared.
            if (events.isEmpty()) {
                return false;
            }
            for (QWidget* event : events) {
                // The name is looked up from the event's parent, because the label need not lie
                // inside the event widget itself. A row without such a label is passed over.
                auto* who = event->parentWidget()->findChild<QLabel*>(QStringLiteral("audit_event_who"));
                if (who && !who->text().contains(member)) {
                    return false;
                }
            }
            return true;
        },
        10000));
}

TEST_F(BackOfficeJourney, TheAuditLogExportsTheFilteredEventsAsCsv) {
    ASSERT_TRUE(open(QStringLiteral("/audit-log"), QStringLiteral("audit_log_screen")));
    ASSERT_TRUE(app.waitUntil([&] { return !shownById(QStringLiteral("audit_event_")).isEmpty(); }, 10000));
    ASSERT_TRUE(app.click(QStringLiteral("audit_filter_toggle")));
    auto* staff = app.waitFor<QComboBox>(QStringLiteral("audit_filter_staff"), 10000);
    ASSERT_NE(staff, nullptr);
    ASSERT_GT(staff->count(), 1);
    const QString chosen = staff->itemData(1).toString();
    const QString member = staff->itemText(1);
    ASSERT_FALSE(chosen.isEmpty());
    qsizetype since = app.mark();
    ASSERT_TRUE(app.pick(staff, 1));
    ASSERT_TRUE(app.waitForRequest(QStringLiteral("GET"), QStringLiteral("/api/audit/"), since, 10000));

    // The mark moves on, so the request that the filter caused is not part of what is checked for
    // the export.
    since = app.mark();
    const qsizetype barsBefore = app.snackBars().size();
    ASSERT_TRUE(app.click(QStringLiteral("audit_download")));
    const std::optional<RecordedRequest> exported =
        app.waitForRequest(QStringLiteral("GET"), QStringLiteral("/api/audit/export/"), since, 10000);
    ASSERT_TRUE(exported.has_value());
    EXPECT_EQ(exported->queryValue(QStringLiteral("staff_id")), chosen);
    const QString start = exported->queryValue(QStringLiteral("start"));
    const QString end = exported->queryValue(QStringLiteral("end"));
    EXPECT_EQ(end, QDate::currentDate().toString(Qt::ISODate));

    // The confirmation names the saved file, which is read back as a spreadsheet would.
    static const QRegularExpression saved(QStringLiteral("^Saved to [^:]+: (.+)$"));
    QString name;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            // Messages shown before the download are skipped. For "Saved to Downloads: a.csv" the
            // pattern captures "a.csv", the part after the first colon and space.
            for (const QString& text : app.snackBars().mid(barsBefore)) {
                if (const QRegularExpressionMatch match = saved.match(text); match.hasMatch()) {
                    name = match.captured(1);
                    return true;
                }
            }
            return false;
        },
        10000))
        << app.snackBars().mid(barsBefore).join(" | ").toStdString();
    // The dates come from the export request itself, so the file name and the query must agree on
    // both ends of the range.
    EXPECT_EQ(name, QStringLiteral("audit-log-%1-to-%2.csv").arg(start, end));
    QFile file(QDir(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QList<QStringList> rows = parseCsv(text);
    // A line break at the end of the file can parse as one more row with a single empty field. It
    // is dropped here, or the check for five columns would fail on it.
    if (!rows.isEmpty() && rows.last() == QStringList{QString()}) {
        rows.removeLast();
    }
    ASSERT_GT(rows.size(), 1) << text.toStdString();
    EXPECT_EQ(rows.first(), (QStringList{"created", "action", "staff", "record", "details"}));
    for (const QStringList& row : rows.mid(1)) {
        SCOPED_TRACE(row.join(QLatin1Char('|')).toStdString());
        // This must be fatal: the reads of columns 2 and 4 below would run past the end of a
        // shorter row.
        ASSERT_EQ(row.size(), 5);
        EXPECT_EQ(row.at(2), member) << "only the chosen member's events are exported";
        QJsonParseError error;
        // The details cell has to survive the CSV quoting as a JSON object; an empty cell or a
        // bare array fails here.
        const QJsonDocument details = QJsonDocument::fromJson(row.at(4).toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError);
        EXPECT_TRUE(details.isObject());
    }
    EXPECT_EQ(app.writeLinesSince(since), QStringList());
}

}  // namespace
