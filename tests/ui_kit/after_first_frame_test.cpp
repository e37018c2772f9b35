#include "shared/ui/after_first_frame.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace {

// Notes whether it had been painted when the action ran.
class PaintedWidget : public QWidget {
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::white);
        painted = true;
    }
};

TEST(AfterFirstFrame, RunsOnceTheShownWindowHasPaintedItsFirstFrame) {
    PaintedWidget window;
    window.resize(300, 200);
    window.show();
    int runs = 0;
    bool exposedAndPainted = false;
    afterFirstFrame(&window, [&] {
        ++runs;
        exposedAndPainted = window.windowHandle()->isExposed() && window.painted;
    });
    EXPECT_EQ(runs, 0) << "never synchronously";
    ASSERT_TRUE(waitUntil([&] { return runs > 0; }));
    EXPECT_TRUE(exposedAndPainted);
    // Later exposes (the window hidden and shown again) do not run it again.
    window.hide();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(screenAtRest()) << "the window drawn again";
    EXPECT_EQ(runs, 1);
}

// A page shown in a window already on screen is painted before its action runs: a timer of no delay would
// run first, since Qt posts the paint at a lower priority, and the page would wait for the action's work.
TEST(AfterFirstFrame, InAWindowAlreadyOnScreenRunsOnceThePageHasBeenPainted) {
    QWidget window;
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.windowHandle()->isExposed(); }));
    QCoreApplication::processEvents();

    auto* page = new PaintedWidget;
    page->setParent(&window);
    page->setGeometry(0, 0, 300, 200);
    page->show();
    int runs = 0;
    bool painted = false;
    afterFirstFrame(page, [&] {
        ++runs;
        painted = page->painted;
    });
    ASSERT_TRUE(waitUntil([&] { return runs > 0; }));
    EXPECT_TRUE(painted);

    // A widget with nothing left to paint is painted again, and its action runs after that paint.
    page->painted = false;
    afterFirstFrame(page, [&] {
        ++runs;
        painted = page->painted;
    });
    ASSERT_TRUE(waitUntil([&] { return runs == 2; }));
    EXPECT_TRUE(painted);
}

TEST(AfterFirstFrame, RunsOnTheNextTurnForHiddenWidgetsAndNeverForAGoneWidget) {
    QWidget hidden;
    int hiddenRuns = 0;
    afterFirstFrame(&hidden, [&] { ++hiddenRuns; });
    EXPECT_EQ(hiddenRuns, 0);
    ASSERT_TRUE(waitUntil([&] { return hiddenRuns == 1; }));

    int goneRuns = 0;
    auto* window = new QWidget;
    window->show();
    auto* child = new QWidget(window);
    afterFirstFrame(child, [&] { ++goneRuns; });
    delete child;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    ASSERT_TRUE(screenAtRest()) << "the window drawn";
    EXPECT_EQ(goneRuns, 0) << "the action belongs to the widget that asked for it";
    delete window;
}

}  // namespace
