#include "shared/ui/desktop_conventions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Turns the wheel by one notch (down when negative) over the widget's centre, as the platform delivers it.
void turnWheel(QWidget* widget, int notches) {
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

}  // namespace

// A page that scrolls, with tabs in it (the folio screen, the booking screen, the settings pages): the wheel
// over the tab titles scrolls the page and never changes the tab; a click still does.
TEST(TabBarWheelTest, TheWheelOverATabBarScrollsThePageAndLeavesTheTab) {
    installDesktopConventions();
    QScrollArea page;
    page.resize(600, 300);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* tabs = new QTabWidget;
    for (const char* title : {"Rates", "Prepayments", "Deposits", "Room invoice"}) {
        tabs->addTab(new QWidget, QString::fromLatin1(title));
    }
    tabs->setCurrentIndex(1);
    column->addWidget(tabs);
    column->addSpacing(1200);
    page.setWidget(content);
    page.setWidgetResizable(true);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QScrollBar* bar = page.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    turnWheel(tabs->tabBar(), -1);
    EXPECT_EQ(tabs->currentIndex(), 1) << "the tab stays";
    EXPECT_GT(bar->value(), 0) << "the page scrolls down";
    const int scrolled = bar->value();
    turnWheel(tabs->tabBar(), 1);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_LT(bar->value(), scrolled) << "and back up";

    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
    EXPECT_EQ(tabs->currentIndex(), 2) << "a click still changes the tab";
}
