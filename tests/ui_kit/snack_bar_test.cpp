/*
 * Drives snack bars in a shown window against a manual clock, so a bar's life is measured to the
 * millisecond without waiting for it. Bars are asked for through showSnackBar() or the window's
 * messenger, which shows one at a time and queues the rest; a test then advances the clock,
 * dismisses the bar or clicks its action to end it. Closed bars are deleted through the event
 * queue, which is why they are held in QPointers. Colours are read from grabbed pixels, and clicks
 * go to the window so that Qt chooses the receiver.
 */
#include "core/clock.h"
#include "screen_audit.h"
#include "shared/ui/app_snack_bar.h"
#include "shared/ui/desktop_conventions.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/scrollable_bottom_sheet.h"
#include "shared/ui/snack_bar_messenger.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using namespace std::chrono_literals;

class SnackBarTest : public ::testing::Test {
protected:
    // The window is shown before a bar is made, because isVisible() on a child is true only while
    // its window is shown.
    void SetUp() override {
        window.resize(900, 600);
        window.show();
    }
    // Declared before the window, so it is destroyed after the window and the bars that are its
    // children.
    ScopedManualClock clock;
    QWidget window;
};

TEST_F(SnackBarTest, ClosesAfterSevenSecondsByDefaultAndFourWhenAsked) {
    for (const auto& [seconds, expected] :
         {std::pair{std::optional<int>(), 7s}, std::pair{std::optional(4), 4s}}) {
        QPointer<SnackBar> bar =
            showSnackBar(&window, QStringLiteral("Booking saved"), MessageType::success, seconds);
        ASSERT_TRUE(bar->isVisible());
        // QRect::bottom() is the last row inside the bar: 600 - 13 = 587 leaves rows 588 to 599
        // free, a margin of 12 pixels.
        EXPECT_EQ(bar->geometry().bottom(), window.height() - 13) << "it sits at the bottom of the window";

        // Stops one millisecond short, so both sides of the limit are checked: shown at 6999 ms,
        // gone at 7000.
        clock->advance(expected - 1ms);
        EXPECT_TRUE(bar->isVisible());
        clock->advance(1ms);
        EXPECT_FALSE(bar && bar->isVisible());
        // Deferred deletes wait for an event loop, which this test does not run, so they are
        // delivered by hand; until then the QPointer would stay set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(bar.isNull()) << "a closed bar is deleted";
    }
}

TEST_F(SnackBarTest, KindsHaveTheirColoursAndBarsWaitForTheirTurn) {
    // The colour a shown bar is painted in, read beside its icon.
    const std::pair<MessageType, QColor> kinds[] = {{MessageType::info, QColor(0x0D, 0x47, 0xA1)},
                                                    {MessageType::success, QColor(0x1B, 0x5E, 0x20)},
                                                    {MessageType::warning, QColor(0xF5, 0x7F, 0x17)},
                                                    {MessageType::error, QColor(0xB7, 0x1C, 0x1C)}};
    for (const auto& [type, colour] : kinds) {
        QPointer<SnackBar> bar = showSnackBar(&window, QStringLiteral("Booking saved"), type);
        ASSERT_TRUE(bar && bar->isVisible());
        const QImage painted = bar->grab().toImage();
        EXPECT_EQ(painted.pixelColor(6, painted.height() / 2), colour) << int(type);
        // Makes room for the next kind: a bar still showing would keep the next one queued, and
        // its isVisible() check would fail.
        bar->dismiss();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    auto* messenger = SnackBarMessenger::of(&window);
    QPointer<SnackBar> first = messenger->showSnackBar(QStringLiteral("Saved"), MessageType::success, 4);
    QPointer<SnackBar> second =
        messenger->showSnackBar(QStringLiteral("Could not print"), MessageType::error);
    // The queued bar already exists as a hidden widget, so its pointer is set before its turn
    // comes.
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());

    clock->advance(4s);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->findChild<QLabel*>(QStringLiteral("snack_bar_text"))->text(),
              QStringLiteral("Could not print"));
    // The second bar came up at 4 s, so its default seven seconds are over at 11 s and the
    // messenger has nothing left to show.
    clock->advance(7s);
    EXPECT_FALSE(second && second->isVisible());
    EXPECT_EQ(messenger->current(), nullptr);
}

// Every kind's text, icon and action read on its colour: 4.5:1 for the texts (the warning's yellow takes a
// dark text), 3:1 for the icon.
TEST_F(SnackBarTest, EveryKindsTextIconAndActionStandOutFromItsColour) {
    for (const MessageType type :
         {MessageType::info, MessageType::success, MessageType::warning, MessageType::error}) {
        SCOPED_TRACE(int(type));
        QPointer<SnackBar> bar = showSnackBar(&window, QStringLiteral("Room 12 is not clean yet"), type,
                                              std::nullopt, SnackBarAction{QStringLiteral("Undo"), [] {}});
        ASSERT_TRUE(bar && bar->isVisible());
        const QImage painted = bar->grab().toImage();
        const QColor background = painted.pixelColor(6, painted.height() / 2);
        // Ties the painted pixel to backgroundColor(), so the contrasts below are measured against
        // the colour really on screen.
        EXPECT_EQ(background, SnackBar::backgroundColor(type));

        auto* text = bar->findChild<QLabel*>(QStringLiteral("snack_bar_text"));
        ASSERT_TRUE(text);
        // Style sheet colours reach the palette when the widget is polished; read earlier, the
        // palette could still hold the default ones.
        text->ensurePolished();
        EXPECT_GE(contrastRatio(text->palette().color(text->foregroundRole()), background), 4.5);

        QPushButton* action = bar->actionButton();
        ASSERT_TRUE(action && action->isVisible());
        action->ensurePolished();
        EXPECT_GE(contrastRatio(action->palette().color(QPalette::ButtonText), background), 4.5);

        // The icon's most solid pixel, as drawn.
        auto* icon = bar->findChild<QLabel*>(QStringLiteral("snack_bar_icon"));
        ASSERT_TRUE(icon);
        const QImage glyph = icon->pixmap().toImage();
        QColor solid;
        // Stops at the first fully opaque pixel, since softened edges are partly transparent and
        // would give a false colour. The break leaves the row and isValid() ends the outer loop; a
        // glyph without such a pixel leaves the colour invalid and fails the check below.
        for (int y = 0; y < glyph.height() && !solid.isValid(); ++y) {
            for (int x = 0; x < glyph.width(); ++x) {
                if (glyph.pixelColor(x, y).alpha() == 255) {
                    solid = glyph.pixelColor(x, y);
                    break;
                }
            }
        }
        ASSERT_TRUE(solid.isValid());
        EXPECT_GE(contrastRatio(solid, background), 3.0);
        bar->dismiss();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// "Logged in successfully" lies over "+ Bookings": a click on the bar presses the button beneath as if the
// bar were not there; only a bar's action takes its click.
TEST_F(SnackBarTest, ClicksOnABarReachThePageBeneathAndOnlyItsActionTakesOne) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* beneath = new QPushButton(QStringLiteral("+ Bookings"), &window);
    // Covers rows 460 to 599 over the full width, so the bar's whole rectangle has the button
    // under it.
    beneath->setGeometry(0, window.height() - 140, window.width(), 140);
    beneath->show();
    int beneathClicks = 0;
    QObject::connect(beneath, &QPushButton::clicked, [&beneathClicks] { ++beneathClicks; });
    const auto clickAt = [this](const QPoint& position) {
        // Sent to the QWindow and not to a widget, so Qt itself looks up what lies under the
        // point; a click sent to the bar would skip the lookup being tested.
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, position);
    };

    QPointer<SnackBar> bar =
        showSnackBar(&window, QStringLiteral("Logged in successfully"), MessageType::info);
    ASSERT_TRUE(bar->isVisible());
    ASSERT_TRUE(beneath->geometry().contains(bar->geometry()));
    clickAt(bar->geometry().center());
    EXPECT_EQ(beneathClicks, 1);
    EXPECT_TRUE(bar->isVisible()) << "the bar stays until its time is over";
    // The click left the bar up, so it is dismissed to let the next one show at once.
    bar->dismiss();

    int undone = 0;
    QPointer<SnackBar> withAction =
        showSnackBar(&window, QStringLiteral("Rate deleted"), MessageType::success, std::nullopt,
                     SnackBarAction{QStringLiteral("Undo"), [&undone] { ++undone; }});
    ASSERT_TRUE(withAction->isVisible());
    QPushButton* action = withAction->actionButton();
    ASSERT_TRUE(action && action->isVisible());
    // Both rectangles are in window coordinates, so the action's centre can go to clickAt()
    // unmapped.
    EXPECT_TRUE(withAction->geometry().contains(action->geometry()));
    clickAt(withAction->geometry().topLeft() + QPoint(30, withAction->height() / 2));
    EXPECT_EQ(beneathClicks, 2) << "beside the action the bar takes no click";
    EXPECT_EQ(undone, 0);
    clickAt(action->geometry().center());
    EXPECT_EQ(undone, 1);
    EXPECT_EQ(beneathClicks, 2);
    EXPECT_FALSE(withAction && withAction->isVisible()) << "the action closes its bar";
}

// A page's warning and the message queued behind it stay readable over the sheet the page opens at once: the
// bar moves above the sheet, over the dimmed page, and back to the bottom once the sheet has closed.
TEST_F(SnackBarTest, APagesBarsStayVisibleOverTheSheetItOpens) {
    installDesktopConventions();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* messenger = SnackBarMessenger::of(&window);
    QPointer<SnackBar> warning =
        messenger->showSnackBar(QStringLiteral("You are still holding a deposit"), MessageType::warning);
    QPointer<SnackBar> success = messenger->showSnackBar(QStringLiteral("Checked out"), MessageType::success);
    // A copy taken before the sheet opens, for the comparison at the end.
    const QRect atBottom = warning->geometry();

    auto* content = new QLabel(QStringLiteral("Room 12 checked out\nGenerate the invoice now?"));
    content->setMinimumHeight(160);
    QPointer<QDialog> sheet = ScrollableBottomSheet::sheet(&window, content);
    // Unlike exec(), open() returns at once, so the test goes on while the sheet is up.
    sheet->open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    // The sheet is a window of its own with global coordinates; mapped into the page's window,
    // they can be compared with a bar's geometry.
    const QRect sheetArea(window.mapFromGlobal(sheet->frameGeometry().topLeft()),
                          sheet->frameGeometry().size());
    ASSERT_TRUE(sheetArea.intersects(atBottom)) << "the sheet lies where the bar was";
    // Waits in real time while the manual clock stands still, so the warning's seven seconds do
    // not run out during the move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !warning->geometry().intersects(sheetArea); }, 2000))
        << "the bar moves off the sheet";
    EXPECT_TRUE(warning->isVisible());
    EXPECT_LT(warning->geometry().bottom(), sheetArea.top());
    QWidget* dim = dimLayerOf(&window);
    ASSERT_TRUE(dim);
    // Later siblings are painted over earlier ones, so a higher index in children() means lying on
    // top.
    EXPECT_GT(window.children().indexOf(warning), window.children().indexOf(dim)) << "over the dimmed page";
    EXPECT_FALSE(success->isVisible()) << "the success message waits behind the warning";

    // Ends the warning. The queued bar has to come up clear of the sheet straight away, as no time
    // is allowed here for a move.
    clock->advance(7s);
    ASSERT_TRUE(success && success->isVisible());
    EXPECT_FALSE(success->geometry().intersects(sheetArea));
    EXPECT_GT(window.children().indexOf(success), window.children().indexOf(dim));

    sheet->reject();
    // Compares the bottom edge alone, because the two bars hold different texts and may differ in
    // width.
    ASSERT_TRUE(QTest::qWaitFor([&] { return success->geometry().bottom() == atBottom.bottom(); }, 2000))
        << "back at the bottom once the sheet has closed";
    success->dismiss();
}

}  // namespace

// Backend texts holding markup show the characters typed, never formatted text.
TEST_F(SnackBarTest, SnackBarsAndNoticesShowMarkupAsTyped) {
    const QString markup = QStringLiteral("<b>x</b>");
    // The width is checked besides format and text: the eight typed characters need more room than
    // the single x a formatted label would show. A null label counts as a failure.
    const auto showsCharacters = [&markup](QLabel* label) {
        return label && label->textFormat() == Qt::PlainText && label->text() == markup &&
               label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(markup);
    };
    QPointer<SnackBar> bar = showSnackBar(&window, markup, MessageType::error);
    EXPECT_TRUE(showsCharacters(bar->findChild<QLabel*>(QStringLiteral("snack_bar_text"))));

    FullPageNotice notice({MessageType::error, markup});
    // The notice's label is searched by its text; without this flag the loop would pass when no
    // label holds it.
    bool found = false;
    for (QLabel* label : notice.findChildren<QLabel*>()) {
        if (label->text() == markup) {
            found = true;
            EXPECT_TRUE(showsCharacters(label));
        }
    }
    EXPECT_TRUE(found);
}
