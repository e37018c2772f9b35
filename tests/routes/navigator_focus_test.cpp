#include "router/ui/navigator.h"
#include "test_helpers.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window with a side menu beside a navigator, as the client lays them out: the menu comes first in the tab
// order, so a focus Qt moves on from a vanished widget can land in it.
struct FocusWindow {
    QWidget window;
    QPushButton* menuEntry = nullptr;
    Navigator* navigator = nullptr;

    FocusWindow() {
        auto* row = new QHBoxLayout(&window);
        menuEntry = new QPushButton(QStringLiteral("Bookings"));
        menuEntry->setObjectName(QStringLiteral("menu_entry"));
        row->addWidget(menuEntry);
        navigator = new Navigator(QStringLiteral("focus_nav"));
        row->addWidget(navigator, 1);
        navigator->setBase([] { return pageWithButton(QStringLiteral("base_button")); });
        window.resize(600, 400);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    static QWidget* pageWithButton(const QString& name) {
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        auto* button = new QPushButton(name);
        button->setObjectName(name);
        column->addWidget(button);
        return page;
    }

    // Waits for the keyboard to be on the page shown; a test failure names where it is instead.
    bool focusReturnsToThePage() const {
        const bool onPage = waitUntil([&] {
            QWidget* focus = QApplication::focusWidget();
            return focus && (navigator->top()->isAncestorOf(focus) || focus == navigator->top());
        });
        if (!onPage) {
            ADD_FAILURE() << "focus on "
                          << (QApplication::focusWidget()
                                  ? QApplication::focusWidget()->objectName().toStdString()
                                  : "nothing");
        }
        return onPage;
    }

    QPushButton* pushedButton() const { return navigator->top()->findChild<QPushButton*>("pushed_button"); }
};

}  // namespace

// A keyboard user keeps the page's keys (Escape to go back) when the button they pressed goes away: the
// focus stays on the page, never on the side menu beside it.
TEST(NavigatorFocusTest, AFocusedButtonThatGoesAwayLeavesTheFocusOnThePage) {
    enum class Gone { deleted, hidden };
    for (const Gone gone : {Gone::deleted, Gone::hidden}) {
        SCOPED_TRACE(gone == Gone::deleted ? "deleted" : "hidden");
        FocusWindow f;
        f.navigator->push([] { return FocusWindow::pageWithButton(QStringLiteral("pushed_button")); });
        QPushButton* button = f.pushedButton();
        ASSERT_NE(button, nullptr);
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());

        if (gone == Gone::deleted) {
            delete button;
        } else {
            button->hide();
        }
        ASSERT_TRUE(f.focusReturnsToThePage());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(f.navigator->canPop()) << "Escape goes back";
    }
}

// Going back with Escape leaves the keyboard on the page now shown, so a second Escape goes back again.
TEST(NavigatorFocusTest, EscapeGoesBackPageByPage) {
    FocusWindow f;
    f.navigator->push([] { return FocusWindow::pageWithButton(QStringLiteral("first")); });
    f.navigator->push([] { return FocusWindow::pageWithButton(QStringLiteral("pushed_button")); });
    f.pushedButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(f.navigator->pushedPages().size(), 1);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() != f.menuEntry; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(f.navigator->canPop());
}

// Focus the user moves to the side menu themselves stays there.
TEST(NavigatorFocusTest, FocusMovedToTheMenuByTheUserStaysThere) {
    FocusWindow f;
    f.navigator->push([] { return FocusWindow::pageWithButton(QStringLiteral("pushed_button")); });
    f.pushedButton()->setFocus(Qt::TabFocusReason);
    QTest::mouseClick(f.menuEntry, Qt::LeftButton);
    f.menuEntry->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(screenAtRest());
    EXPECT_TRUE(f.menuEntry->hasFocus());
}

// A dialog closes over a page whose focused button went away meanwhile (its body rebuilt after the dialog's
// save): the keyboard comes back to the page, not to nothing.
TEST(NavigatorFocusTest, ADialogClosingOverARebuiltPageLeavesTheFocusOnThePage) {
    FocusWindow f;
    f.navigator->push([] { return FocusWindow::pageWithButton(QStringLiteral("pushed_button")); });
    QPushButton* button = f.pushedButton();
    button->setFocus(Qt::TabFocusReason);
    auto* dialog = new QDialog(&f.window);
    auto* field = new QPushButton(QStringLiteral("OK"), dialog);
    dialog->open();
    field->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return dialog->isActiveWindow(); }));
    delete button;
    dialog->accept();
    // The window manager hands the activation back to the window (the offscreen platform has none).
    f.window.activateWindow();
    ASSERT_TRUE(f.focusReturnsToThePage());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(f.navigator->canPop());
    delete dialog;
}
