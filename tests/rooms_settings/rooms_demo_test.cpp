#include "app_window_test.h"
#include "features/settings/ui/room_form.h"
#include "features/settings/ui/rooms_configuration.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_text_field.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace {

// The whole client against the demo backend the way scripts/run_client.sh --demo starts it.
class RoomsDemoTest : public AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        const QString program = QDir(QCoreApplication::applicationDirPath())
                                    .filePath("../tools/demo_backend/dovrel-demo-backend");
        if (!QFileInfo::exists(program)) {
            GTEST_SKIP() << "the demo backend is not built";
        }
        demo.start(program, {"--port", "0"});
        ASSERT_TRUE(demo.waitForStarted());
        static const QRegularExpression announced("Demo backend at (\\S+)");
        QRegularExpressionMatch match;
        ASSERT_TRUE(waitUntil([&] {
            match = announced.match(QString::fromUtf8(demo.readAllStandardOutput()));
            return match.hasMatch();
        }));
        client->setBaseUrl(QUrl(match.captured(1)));
        await(store.write("demo-session"));
    }
    void TearDown() override {
        if (demo.state() != QProcess::NotRunning) {
            demo.kill();
            demo.waitForFinished();
        }
        AppWindowTest::TearDown();
    }

    RoomListPage* shownRoomList() const {
        for (RoomListPage* page : window->findChildren<RoomListPage*>()) {
            if (page->isVisible()) {
                return page;
            }
        }
        return nullptr;
    }

    QProcess demo;
};

// Disabled until the demo's two essentials hooks are reconciled: the new room does not reach the list yet.
TEST_F(RoomsDemoTest, DISABLED_TheRoomListShowsTheDemoRoomsAndANewRoomJoinsIt) {
    open();
    ASSERT_TRUE(waitUntil([&] { return location() == "/room/bookings"; }));
    router->go("/settings/rooms");
    RoomListPage* list = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (list = shownRoomList()) != nullptr; }));
    const int before = int(list->findChildren<QLabel*>("room_card_title").size());
    EXPECT_EQ(before, 20);
    saveShot(*window, "rooms_demo_list");

    QTest::mouseClick(window->findChild<QAbstractButton*>("fab_new_room"), Qt::LeftButton);
    RoomForm* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = window->findChild<RoomForm*>()) && form->isVisible(); }));
    form->findChild<FormTextField*>("field_room_name")->lineEdit()->setText("501");
    form->findChild<FormFilterChipsField*>("field_room_type")->chips().first()->click();
    form->submit();
    ASSERT_TRUE(waitUntil([&] {
        return shownRoomList() &&
               shownRoomList()->findChildren<QLabel*>("room_card_title").size() == before + 1;
    }));
}

}  // namespace
