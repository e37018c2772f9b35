#include "demo_app_test.h"
#include "form_typing.h"
#include "screenshots.h"

#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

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
    // The checklist is a page of the side menu: no way back from it.
    EXPECT_EQ(visible("night_audit_back"), nullptr);
    saveShot(*window, "night_audit_demo");

    QTest::mouseClick(visible<QPushButton>("night_audit_history"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return visible("night_audit_history_list") != nullptr; }, 8000));
    const QString closedDay = QDate::currentDate().addDays(-2).toString("yyyy-MM-dd");
    QWidget* closed = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (closed = visible("history_closed_" + closedDay)) != nullptr; }));
    QTest::mouseClick(closed, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return visible("snapshot_close_details") != nullptr; }, 8000));
    saveShot(*window, "night_audit_demo_snapshot");

    // Each page opened over another goes back to it: the closed day to the history, the history to the
    // checklist.
    for (const char* under : {"night_audit_history_list", "night_audit_scroll"}) {
        SCOPED_TRACE(under);
        // Both back buttons sit on one spot: the second click comes as a person's would, not as the second
        // half of a double click that the page it closed keeps from the page beneath.
        form_typing::waitOutClosingClick();
        QToolButton* back = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (back = visible<QToolButton>("night_audit_back")) != nullptr; }))
            << "the pushed page shows no back button";
        QTest::mouseClick(back, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return visible(under) != nullptr; }, 8000));
    }
    EXPECT_EQ(visible("night_audit_back"), nullptr);

    router->go("/audit-log");
    ASSERT_TRUE(waitUntil([&] { return visible("crud_grid_card") != nullptr; }, 8000));
    saveShot(*window, "audit_log_demo");
}

}  // namespace
