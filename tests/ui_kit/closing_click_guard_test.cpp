/*
 * Checks that the click which closes a page, dialog or sheet does not also press the button it
 * uncovers. The fixture puts one button of each page at the same spot, sends mouse events to the
 * window there and counts which handlers run. Time comes from a manual clock, so a test ends the
 * double-click interval by advancing the clock instead of waiting. The counters run on within a
 * test unless it resets them, so the order of clicks and advances matters.
 */
#include "core/clock.h"
#include "router/ui/navigator.h"
#include "shared/ui/desktop_conventions.h"
#include "shared/ui/scrollable_bottom_sheet.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using namespace std::chrono_literals;

// Every page has its button at the same place, as "Save" of a new guest lies over "Add Bookings".
const QRect kButtonPlace(150, 200, 200, 48);
// Spans y 40 to 87 while kButtonPlace starts at y 200, so a click in one can never count as a
// click in the other.
const QRect kOtherPlace(150, 40, 200, 48);

// The page is the context of the connection, so Qt drops the handler together with the page. The
// caller gives the place, as no layout is involved.
QPushButton* buttonAt(QWidget* page, const QString& name, const QRect& place,
                      std::function<void()> onClicked) {
    auto* button = new QPushButton(name, page);
    button->setObjectName(name);
    button->setGeometry(place);
    QObject::connect(button, &QPushButton::clicked, page, std::move(onClicked));
    return button;
}

// Read from the platform's style hints, so the tests hold whatever interval the system is set to.
std::chrono::milliseconds doubleClickInterval() {
    return std::chrono::milliseconds(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

class ClosingClickTest : public ::testing::Test {
protected:
    void SetUp() override {
        installDesktopConventions();
        window.resize(500, 400);
        navigator = new Navigator(QStringLiteral("closing_click"), &window);
        navigator->setGeometry(window.rect());
        navigator->setBase([this] {
            auto* page = new QWidget;
            beneath =
                buttonAt(page, QStringLiteral("add_bookings"), kButtonPlace, [this] { ++beneathClicks; });
            buttonAt(page, QStringLiteral("other"), kOtherPlace, [this] { ++otherClicks; });
            return page;
        });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // A new guest's page over the booking form: its Save lies over "Add Bookings" and closes the page, at
    // once or when the backend's answer comes.
    void pushGuestPage(bool closesOnAnswer) {
        navigator->push([this, closesOnAnswer] {
            auto* page = new QWidget;
            buttonAt(page, QStringLiteral("save"), kButtonPlace, [this, closesOnAnswer] {
                ++saves;
                if (closesOnAnswer) {
                    // A zero timer fires only once control is back in the event loop, so the page
                    // closes after the click handler has returned, not inside it.
                    QTimer::singleShot(0, navigator, [this] { navigator->pop(); });
                } else {
                    navigator->pop();
                }
            });
            return page;
        });
    }

    void clickAt(const QPoint& position) {
        // Sent to the window, not to a widget, so Qt picks the receiver from whatever lies on top
        // at that moment.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, position);
    }

    // Declared first, so it is set up before the window and outlives it.
    ScopedManualClock clock;
    QWidget window;
    Navigator* navigator = nullptr;
    QPushButton* beneath = nullptr;
    int beneathClicks = 0;
    int otherClicks = 0;
    int saves = 0;
};

TEST_F(ClosingClickTest, TheSecondClickOnSaveNeverPressesTheButtonThePageUncovers) {
    const QPoint spot = kButtonPlace.center();
    for (const bool closesOnAnswer : {false, true}) {
        SCOPED_TRACE(closesOnAnswer ? "closed when the answer came" : "closed at once");
        saves = 0;
        pushGuestPage(closesOnAnswer);
        if (closesOnAnswer) {
            clickAt(spot);
            // The page must be gone by now; otherwise the next click would meet Save again and not
            // the button beneath.
            ASSERT_FALSE(navigator->canPop());
            clickAt(spot);
        } else {
            QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, spot);
        }
        EXPECT_FALSE(navigator->canPop());
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(beneathClicks, 0);
        // A press that got through without its release would leave the button held down while the
        // click count still read 0.
        EXPECT_FALSE(beneath->isDown());
        // Ends the interval, so the second pass starts with a free spot and the click after the
        // loop can land.
        clock->advance(doubleClickInterval());
    }
    clickAt(spot);
    EXPECT_EQ(beneathClicks, 1) << "a click after the double-click interval lands";
}

TEST_F(ClosingClickTest, KeysAndClicksElsewherePassAndTheSpotFreesWhenTheIntervalEnds) {
    const QPoint spot = kButtonPlace.center();
    pushGuestPage(false);
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, spot);
    ASSERT_FALSE(navigator->canPop());

    clickAt(kOtherPlace.center());
    EXPECT_EQ(otherClicks, 1) << "a click elsewhere on the page beneath";
    beneath->setFocus();
    QTest::keyClick(beneath, Qt::Key_Space);
    EXPECT_EQ(beneathClicks, 1) << "keys always reach the page";
    // The clock has stood still since the double click. With an interval of 400 ms, for example,
    // the click at 399 ms is held back and the one at 400 ms lands, so a click held back does not
    // start the wait anew.
    clock->advance(doubleClickInterval() - 1ms);
    clickAt(spot);
    EXPECT_EQ(beneathClicks, 1);
    clock->advance(1ms);
    clickAt(spot);
    EXPECT_EQ(beneathClicks, 2);

    // A page left from the keyboard passes no click on, even one it had just taken.
    pushGuestPage(false);
    // The guest page has no button here, so this click closes nothing. Escape does, and the same
    // spot must then work without any advance of the clock.
    clickAt(kOtherPlace.center());
    QTest::keyClick(navigator, Qt::Key_Escape);
    ASSERT_FALSE(navigator->canPop());
    clickAt(kOtherPlace.center());
    EXPECT_EQ(otherClicks, 2);
}

TEST_F(ClosingClickTest, ADialogOrSheetClosedByAClickKeepsThatClickFromThePageBeneath) {
    const QPoint spot = kButtonPlace.center();
    int accepted = 0;
    // A dialog whose button lies exactly over the page's.
    const auto openDialog = [&] {
        auto* dialog = new QDialog(&window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        auto* ok = buttonAt(dialog, QStringLiteral("ok"), QRect(20, 20, 200, 48), [dialog, &accepted] {
            ++accepted;
            dialog->accept();
        });
        dialog->resize(240, 88);
        dialog->open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        // Window frames make a move before the dialog shows approximate.
        dialog->move(dialog->pos() + window.mapToGlobal(spot) - dialog->mapToGlobal(ok->geometry().center()));
        EXPECT_EQ(dialog->mapToGlobal(ok->geometry().center()), window.mapToGlobal(spot));
        // The position is in the dialog's own coordinates. The QPointer turns null once the
        // dialog, which deletes itself on closing, is gone.
        return std::pair{QPointer<QDialog>(dialog), ok->geometry().center()};
    };
    {
        SCOPED_TRACE("dialog");
        const auto [dialog, ok] = openDialog();
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {}, ok);
        // Deletion may come later than hiding, so either state counts as closed.
        ASSERT_TRUE(!dialog || !dialog->isVisible());
        clickAt(spot);
        EXPECT_EQ(beneathClicks, 0);
        // A dialog asked for again at once was not beneath the one that closed: it takes its click.
        const auto [again, againOk] = openDialog();
        // The clock has not moved since the first dialog closed, so this click falls within the
        // interval and at the same place on the screen, yet it must count.
        QTest::mouseClick(again->windowHandle(), Qt::LeftButton, {}, againOk);
        EXPECT_EQ(accepted, 2);
        clock->advance(doubleClickInterval());
    }
    {
        SCOPED_TRACE("sheet closed by a click outside it");
        QPointer<QDialog> sheet =
            ScrollableBottomSheet::sheet(&window, new QLabel(QStringLiteral("Cooking")));
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        // If the sheet covered the spot, the press below would not be a click outside it.
        ASSERT_FALSE(sheet->geometry().contains(window.mapToGlobal(spot)));
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, spot);
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, spot);
        ASSERT_TRUE(!sheet || !sheet->isVisible());
        EXPECT_EQ(beneathClicks, 0);
        EXPECT_FALSE(beneath->isDown());
        clock->advance(doubleClickInterval());
    }
    clickAt(spot);
    EXPECT_EQ(beneathClicks, 1);
}

}  // namespace
