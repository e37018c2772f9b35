#include "core/clock.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/snack_bar_messenger.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

namespace {

using namespace std::chrono_literals;

class SnackBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(900, 600);
        window.show();
    }
    ScopedManualClock clock;
    QWidget window;
};

TEST_F(SnackBarTest, ClosesAfterSevenSecondsByDefaultAndFourWhenAsked) {
    for (const auto& [seconds, expected] :
         {std::pair{std::optional<int>(), 7s}, std::pair{std::optional(4), 4s}}) {
        QPointer<SnackBar> bar = appSnackBar(QStringLiteral("Booking saved"), MessageType::success, seconds);
        SnackBarMessenger::of(&window)->showSnackBar(bar);
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->geometry().bottom(), window.height() - 13) << "it sits at the bottom of the window";

        clock->advance(expected - 1ms);
        EXPECT_TRUE(bar->isVisible());
        clock->advance(1ms);
        EXPECT_FALSE(bar && bar->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(bar.isNull()) << "a closed bar is deleted";
    }
}

TEST_F(SnackBarTest, KindsHaveTheirColoursAndBarsWaitForTheirTurn) {
    EXPECT_EQ(SnackBar::backgroundColor(MessageType::info), QColor(0xFF0D47A1));
    EXPECT_EQ(SnackBar::backgroundColor(MessageType::success), QColor(0xFF1B5E20));
    EXPECT_EQ(SnackBar::backgroundColor(MessageType::warning), QColor(0xFFF57F17));
    EXPECT_EQ(SnackBar::backgroundColor(MessageType::error), QColor(0xFFB71C1C));

    auto* messenger = SnackBarMessenger::of(&window);
    QPointer<SnackBar> first = appSnackBar(QStringLiteral("Saved"), MessageType::success, 4);
    QPointer<SnackBar> second = appSnackBar(QStringLiteral("Could not print"), MessageType::error);
    messenger->showSnackBar(first);
    messenger->showSnackBar(second);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());

    clock->advance(4s);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->findChild<QLabel*>(QStringLiteral("snack_bar_text"))->text(),
              QStringLiteral("Could not print"));
    clock->advance(7s);
    EXPECT_FALSE(second && second->isVisible());
    EXPECT_EQ(messenger->current(), nullptr);
}

}  // namespace

// Backend texts holding markup show the characters typed, never formatted text.
TEST_F(SnackBarTest, SnackBarsAndNoticesShowMarkupAsTyped) {
    const QString markup = QStringLiteral("<b>x</b>");
    const auto showsCharacters = [&markup](QLabel* label) {
        return label && label->textFormat() == Qt::PlainText && label->text() == markup &&
               label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(markup);
    };
    QPointer<SnackBar> bar = appSnackBar(markup, MessageType::error);
    SnackBarMessenger::of(&window)->showSnackBar(bar);
    EXPECT_TRUE(showsCharacters(bar->findChild<QLabel*>(QStringLiteral("snack_bar_text"))));

    FullPageNotice notice({MessageType::error, markup});
    bool found = false;
    for (QLabel* label : notice.findChildren<QLabel*>()) {
        if (label->text() == markup) {
            found = true;
            EXPECT_TRUE(showsCharacters(label));
        }
    }
    EXPECT_TRUE(found);
}
