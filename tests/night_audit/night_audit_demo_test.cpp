#include "demo_app_test.h"
#include "screenshots.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// The night audit and the staff accountability pages of the demo, as scripts/run_client.sh --demo shows them.
class NightAuditDemoTest : public DemoAppTest {
protected:
    template <typename T = QWidget>
    T* visible(const QString& name) const {
        for (T* widget : window->findChildren<T*>(name)) {
            if (widget->isVisible()) {
                return widget;
            }
        }
        return nullptr;
    }
};

TEST_F(NightAuditDemoTest, TheChecklistHistorySnapshotAndAuditLogOpen) {
    open();
    ASSERT_TRUE(waitUntil([&] { return location() != "/"; }));
    router->go("/night-audit");
    ASSERT_TRUE(waitUntil([&] { return visible("night_audit_scroll") != nullptr; }, 8000));
    EXPECT_NE(visible("night_audit_yesterday"), nullptr);
    EXPECT_NE(visible("night_audit_close_day"), nullptr);
    saveShot(*window, "night_audit_demo");

    QTest::mouseClick(visible<QPushButton>("night_audit_history"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return visible("night_audit_history_list") != nullptr; }, 8000));
    const QString closedDay = QDate::currentDate().addDays(-2).toString("yyyy-MM-dd");
    QWidget* closed = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (closed = visible("history_closed_" + closedDay)) != nullptr; }));
    QTest::mouseClick(closed, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return visible("snapshot_close_details") != nullptr; }, 8000));
    saveShot(*window, "night_audit_demo_snapshot");

    router->go("/audit-log");
    ASSERT_TRUE(waitUntil([&] { return visible("crud_grid_card") != nullptr; }, 8000));
    saveShot(*window, "audit_log_demo");
}

}  // namespace
