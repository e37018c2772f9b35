#include "app_localizations.h"
#include "back_office_journey.h"

#include <QPlainTextEdit>
#include <QTest>

namespace {

TEST_F(BackOfficeJourney, TheNightAuditClosesTheDayWithOneRequest) {
    ASSERT_TRUE(open(QStringLiteral("/night-audit"), QStringLiteral("night_audit_screen")));
    auto* close = app.waitFor<QAbstractButton>(QStringLiteral("night_audit_close_day"), 10000);
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->isEnabled());
    const qsizetype since = app.mark();
    const qsizetype barsBefore = app.snackBars().size();
    app.click(close);
    ASSERT_TRUE(app.waitFor(QStringLiteral("night_audit_close_dialog")));
    auto* notes = app.waitFor<QPlainTextEdit>(QStringLiteral("night_audit_close_notes"));
    ASSERT_NE(notes, nullptr);
    notes->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(notes, QStringLiteral("Two arrivals moved to tomorrow"));
    ASSERT_TRUE(app.click(QStringLiteral("night_audit_close_confirm")));
    const QJsonObject body =
        onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/night-audit/close"));
    EXPECT_EQ(body, (QJsonObject{{"date", QDate::currentDate().toString(Qt::ISODate)},
                                 {"notes", "Two arrivals moved to tomorrow"}}));
    EXPECT_TRUE(app.waitForSnackBar(AppLocalizations::of(&app.window()).nightAuditCloseSuccess(), barsBefore))
        << app.snackBars().join(" | ").toStdString();
    // The closed day's snapshot opens.
    EXPECT_TRUE(app.waitFor(QStringLiteral("night_audit_snapshot_screen"), 10000));
}

TEST_F(BackOfficeJourney, TheAuditLogNarrowsToOneStaffMember) {
    ASSERT_TRUE(open(QStringLiteral("/audit-log"), QStringLiteral("audit_log_screen")));
    ASSERT_TRUE(app.waitUntil([&] { return !shownById(QStringLiteral("audit_event_")).isEmpty(); }, 10000));
    ASSERT_TRUE(app.click(QStringLiteral("audit_filter_toggle")));
    auto* staff = app.waitFor<QComboBox>(QStringLiteral("audit_filter_staff"), 10000);
    ASSERT_NE(staff, nullptr);
    ASSERT_GT(staff->count(), 1);
    const qsizetype since = app.mark();
    staff->setFocus(Qt::MouseFocusReason);
    app.key(Qt::Key_Down, Qt::NoModifier, staff);
    const QString chosen = staff->currentData().toString();
    ASSERT_FALSE(chosen.isEmpty());
    const std::optional<RecordedRequest> load =
        app.waitForRequest(QStringLiteral("GET"), QStringLiteral("/api/audit/"), since, 10000);
    ASSERT_TRUE(load.has_value());
    EXPECT_EQ(load->queryValue(QStringLiteral("staff_id")), chosen);
    EXPECT_EQ(app.writeLinesSince(since), QStringList());
    // Only that member's events stay on the screen.
    ASSERT_TRUE(app.waitUntil(
        [&] {
            const QMap<qint64, QWidget*> events = shownById(QStringLiteral("audit_event_"));
            if (events.isEmpty()) {
                return false;
            }
            for (QWidget* event : events) {
                auto* who = event->parentWidget()->findChild<QLabel*>(QStringLiteral("audit_event_who"));
                if (who && !who->text().contains(staff->currentText())) {
                    return false;
                }
            }
            return true;
        },
        10000));
}

}  // namespace
