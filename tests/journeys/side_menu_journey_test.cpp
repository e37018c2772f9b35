#include "journey_harness.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QWheelEvent>

#include <memory>

namespace {

// The side menu beside the pages of a 1280x720 window is taller than the window: its user scrolls it down to
// the entries below the fold and works from there, opening forms on the pages they lead to.
class SideMenuJourney : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<JourneyHarness>();
        QSettings().setValue(QStringLiteral("has_given_feedback_after_first_reservation"), true);
        ASSERT_TRUE(app->signIn());
        app->window().resize(1280, 720);
        ASSERT_TRUE(app->waitUntil([&] { return menuBar() && menuBar()->maximum() > 0; }));
    }

    QScrollBar* menuBar() const {
        QWidget* menu = app->find<QWidget>(QStringLiteral("root_app_menu"));
        auto* scroll = menu ? menu->findChild<QScrollArea*>() : nullptr;
        return scroll ? scroll->verticalScrollBar() : nullptr;
    }

    // The wheel turned over the menu until it rests at its end.
    void scrollMenuToItsEnd() {
        QWidget* menu = app->find<QWidget>(QStringLiteral("root_app_menu"));
        QWidget* over = menu->findChild<QScrollArea*>()->viewport();
        for (int turn = 0; turn < 40 && menuBar()->value() < menuBar()->maximum(); ++turn) {
            const QPointF at = QRectF(over->rect()).center();
            QWheelEvent wheel(at, over->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(over, &wheel);
            QApplication::processEvents();
        }
        ASSERT_EQ(menuBar()->value(), menuBar()->maximum());
    }

    std::unique_ptr<JourneyHarness> app;
};

// Scrolled down to an entry below the fold, the menu stays where its user left it while the page beside it
// changes: an entry followed, a form opened on the page, the form left again.
TEST_F(SideMenuJourney, TheMenuKeepsItsScrollPositionWhileFormsOpenAndClose) {
    struct Step {
        const char* what;
        QString entry;
        QString form;
        QString formWidget;
    };
    const QList<Step> steps{
        {"a new guest", QStringLiteral("/guests"), QStringLiteral("fab_new_guest"),
         QStringLiteral("guest_form")},
        {"a new expense", QStringLiteral("/expenses/home"), QStringLiteral("fab_new_expense"),
         QStringLiteral("expense_form")},
    };
    ASSERT_NO_FATAL_FAILURE(scrollMenuToItsEnd());
    for (const Step& step : steps) {
        ASSERT_TRUE(app->clickMenuEntry(step.entry)) << step.what;
        ASSERT_TRUE(app->waitUntil([&] { return app->location() == step.entry; })) << step.what;
        // Where the user scrolled it to reach the entry.
        const int kept = menuBar()->value();
        ASSERT_GT(kept, 0) << step.what;
        app->waitOutClosingClick();
        ASSERT_TRUE(app->scrollToAndClick(step.form)) << step.what;
        QWidget* form = app->waitFor<QWidget>(step.formWidget);
        ASSERT_TRUE(form) << step.what;
        EXPECT_EQ(menuBar()->value(), kept) << step.what << ": the form opened";
        ASSERT_TRUE(app->clickBack(form)) << step.what;
        ASSERT_TRUE(app->waitUntil([&] { return app->location() == step.entry; })) << step.what;
        EXPECT_EQ(menuBar()->value(), kept) << step.what << ": the form left";
    }
}

}  // namespace
