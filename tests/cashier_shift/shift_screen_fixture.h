/*
 * Gives the shift tests a signed-in session, a visible window and one page at a time inside it.
 * SetUp() scripts the session before loading the user's configuration, and each show() replaces
 * the page before it. TearDown() undoes this in reverse: dialogs, then the page, then the session.
 */
#pragma once

#include "../folios/session_backend_test.h"
#include "screenshots.h"
#include "shift_fixtures.h"

#include "shared/ui/responsive_dialog.h"

#include <QApplication>

// A signed-in session of a US property that requires staff sign-in, with a window to show screens in.
class ShiftScreenTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        fixtures::signedIn(backend);
        loadConfig(true, 100);
        window.resize(1000, 760);
        window.show();
    }
    // Dialogs left open are rejected while their page still exists, and the page goes before the
    // session it was using.
    void TearDown() override {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) {
                dialog->reject();
            }
        }
        page.reset();
        SessionTest::TearDown();
    }

    // Can be called again in a test to change the role, but it must come before show() for the new
    // page to start with it. A failed assertion here leaves this function only; the calling test
    // carries on.
    void loadConfig(bool requireStaffSignin, int staffRole) {
        QJsonObject config = fixtures::userConfig();
        config.insert("org_country", "US");
        config.insert("org_currency", "USD");
        config.insert("require_staff_signin", requireStaffSignin);
        config.insert("staff_signed_in", true);
        config.insert("staff_name", "Ana");
        config.insert("staff_role", staffRole);
        backend.on("GET", "/api/user/", ScriptedReply::json(200, config));
        ASSERT_TRUE(await(session->getUserInfo()));
    }

    // The new page is built before the assignment destroys the old one, so pointers into the
    // earlier page are dead after this call.
    template <typename Page, typename... Args>
    Page* show(Args&&... args) {
        page = std::make_unique<Page>(std::forward<Args>(args)...);
        page->setParent(&window);
        page->resize(window.size());
        page->show();
        return static_cast<Page*>(page.get());
    }

    // Searches separate windows first and then dialogs placed inside the test window, which are
    // not top-level widgets. Hidden dialogs are skipped; null means that none is showing.
    QDialog* dialog(const QString& name) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<QDialog*>(top);
                found && found->isVisible() && found->objectName() == name) {
                return found;
            }
        }
        for (QDialog* found : window.findChildren<QDialog*>(name)) {
            if (found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }

    QWidget window;
    // Also a child of window. Being declared after it, the page is destroyed first and removes
    // itself from its parent, so it is not deleted twice.
    std::unique_ptr<QWidget> page;
};
