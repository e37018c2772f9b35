/*
 * Runs the demo application from its start page to the room list, adds a room through the form and
 * checks that the list grows by one card. The pages are reached as a user would reach them, so
 * each step waits for its page to show before touching its widgets.
 */
#include "demo_app_test.h"
#include "features/rooms_setup/ui/room_form.h"
#include "features/rooms_setup/ui/rooms_configuration.h"
#include "router/ui/navigator.h"
#include "screenshots.h"
#include "session/user_config_inherited_widget.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_text_field.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

class RoomsDemoTest : public DemoAppTest {
protected:
    RoomListPage* shownRoomList() const {
        // More than one list page can be in the widget tree, so the visible one is picked; null
        // means none is showing yet.
        for (RoomListPage* page : window->findChildren<RoomListPage*>()) {
            if (page->isVisible()) {
                return page;
            }
        }
        return nullptr;
    }
};

TEST_F(RoomsDemoTest, TheRoomListShowsTheDemoRoomsAndANewRoomJoinsIt) {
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
    // The list is looked up again on each poll, not reused from before the form opened. The 20
    // demo rooms have to become 21.
    ASSERT_TRUE(waitUntil([&] {
        return shownRoomList() &&
               shownRoomList()->findChildren<QLabel*>("room_card_title").size() == before + 1;
    }));
}

}  // namespace
