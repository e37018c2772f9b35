/*
 * Exercises the shared widgets as a user meets them: parts are found by object name, clicked or
 * typed at, and the resulting state is read back. The dialog tests first start the question with
 * ConfirmDialog::ask, then queue the answering click or key on a zero timer, and only then await
 * the task, since the input has to arrive while the test is waiting. The last test answers through
 * a DialogProvider of its own instead of a shown dialog.
 */
#include "shared/ui/arrowed_text.h"
#include "shared/ui/confirm_dialog.h"
#include "shared/ui/date_range_title.h"
#include "shared/ui/dialog_provider.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/message_bubble.h"
#include "shared/ui/responsive_dialog.h"
#include "shared/ui/theme_roles.h"
#include "test_helpers.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TEST(FullPageNotice, TextStyleByLengthAndRefreshButton) {
    // The two lengths sit on either side of the limit: 119 characters still get titleLarge, 120
    // already get bodyLarge.
    for (const int length : {119, 120}) {
        FullPageNotice notice({.type = MessageType::error, .text = QString(length, QLatin1Char('x'))});
        const auto* text = notice.findChild<QLabel*>(QStringLiteral("full_page_notice_text"));
        const TextRole expected = length < 120 ? TextRole::titleLarge : TextRole::bodyLarge;
        EXPECT_EQ(text->font().pixelSize(), themeFont(expected).pixelSize()) << length;
        // No onRefresh was passed, and without one there is no button.
        EXPECT_EQ(notice.findChild<QPushButton*>(QStringLiteral("full_page_notice_refresh")), nullptr);
    }

    // Starts empty, so the final check tells a callback given true from one given false and from
    // one that never ran.
    std::optional<bool> showLoading;
    auto* message =
        new TitleSubtitleMessage(QStringLiteral("No invoices yet"), QStringLiteral("Generate one."));
    FullPageNotice notice({.type = MessageType::info,
                           .text = QStringLiteral("unused"),
                           .message = message,
                           .onRefresh = [&showLoading](bool loading) { showLoading = loading; }});
    EXPECT_EQ(notice.findChild<QLabel*>(QStringLiteral("full_page_notice_text")), nullptr)
        << "the message replaces the text";
    auto* refresh = notice.findChild<QPushButton*>(QStringLiteral("full_page_notice_refresh"));
    ASSERT_NE(refresh, nullptr);
    EXPECT_EQ(refresh->text(), QStringLiteral("Refresh"));
    refresh->click();
    EXPECT_EQ(showLoading, std::optional(true));
}

TEST(MessageBubble, TitledBubbleFoldsToItsHeadingAndTogglesOnClick) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* body =
        new QLabel(QStringLiteral("Rooms 104 and 207 were booked twice.\nMove one booking.\nThird line."));
    auto* titled = new MessageBubble(
        {.type = MessageType::error, .child = body, .title = QStringLiteral("Overbooking")});
    auto* plain = new MessageBubble(
        {.type = MessageType::info, .child = new QLabel(QStringLiteral("Prices include tax."))});
    layout->addWidget(titled);
    layout->addWidget(plain);
    layout->addStretch();
    window.resize(600, 400);
    window.show();
    // Lets the pending show and layout events run, because the height read next has to be the
    // laid-out folded one.
    QCoreApplication::processEvents();

    const int foldedHeight = titled->height();
    EXPECT_FALSE(titled->isOpen());
    // A bubble that still gave its body full room under the heading would reach this sum, so
    // staying below it shows the body is folded away.
    EXPECT_LT(foldedHeight, body->sizeHint().height() + MessageBubble::kFoldedHeight);
    QTest::mouseClick(titled, Qt::LeftButton);
    // The wait ends at the first growth past the folded height; the check below then asks for room
    // for the whole three-line body.
    EXPECT_TRUE(waitUntil([&] { return titled->height() > foldedHeight; }));
    EXPECT_TRUE(titled->isOpen());
    EXPECT_GE(titled->height(), foldedHeight + body->sizeHint().height());

    // A bubble without a title has no heading to fold to, so a click must not make it foldable.
    QTest::mouseClick(plain, Qt::LeftButton);
    EXPECT_FALSE(plain->isFoldable());
    EXPECT_EQ(MessageBubble::backgroundColor(MessageType::info),
              MessageBubble::backgroundColor(MessageType::success));
}

TEST(ResponsiveDialog, CentredSevenHundredWideOrTheWholeNarrowWindow) {
    // 700 is the first wide size: there the dialog is as wide as the window yet does not count as
    // full page. At 699 it turns into a full page of 699 by 600.
    for (const int windowWidth : {1000, 700, 699}) {
        QWidget window;
        window.resize(windowWidth, 600);
        window.show();
        ResponsiveDialog dialog(QStringLiteral("Staff sign-in"), new QLabel(QStringLiteral("Enter your PIN")),
                                &window);
        dialog.show();
        const bool wide = windowWidth >= 700;
        EXPECT_EQ(dialog.isFullPage(), !wide) << windowWidth;
        EXPECT_EQ(dialog.width(), wide ? 700 : windowWidth) << windowWidth;
        if (!wide) {
            EXPECT_EQ(dialog.height(), 600);
        }
        dialog.findChild<QWidget*>(QStringLiteral("responsive_dialog_close"))->setFocus();
        QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("responsive_dialog_close")),
                          Qt::LeftButton);
        // The close button ends the dialog as a rejection, so a caller reads it like a cancelled
        // one.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(DateRangeTitle, EndCarriesItsYearOnlyOutsideTheCurrentYear) {
    // Fixes today at 10 January 2025 while the object lives, so the current year does not depend
    // on the day the test runs.
    ScopedManualClock clock(QDateTime(QDate(2025, 1, 10), QTime(9, 0)));
    int taps = 0;
    DateRangeTitle title(QStringLiteral("Invoices"), QDateTime(QDate(2024, 12, 20), QTime(0, 0)),
                         QDateTime(QDate(2025, 1, 5), QTime(0, 0)), [&taps] { ++taps; });
    // The start shows no year even though it lies in 2024; only the end is compared with the
    // clock's year. The end in January 2025 therefore stays short, and the one in January 2026
    // below gets its year.
    EXPECT_EQ(title.rangeText()->from(), QStringLiteral("Dec 20"));
    EXPECT_EQ(title.rangeText()->to(), QStringLiteral("Jan 5"));
    title.setRange(QDateTime(QDate(2025, 12, 20), QTime(0, 0)), QDateTime(QDate(2026, 1, 5), QTime(0, 0)));
    EXPECT_EQ(title.rangeText()->to(), QStringLiteral("Jan 5, 2026"));
    title.show();
    // The click goes to the named child, not to the title widget itself, and has to reach the
    // callback from there.
    QTest::mouseClick(title.findChild<QWidget*>(QStringLiteral("date_range_title")), Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

// The real provider opens the dialog without a nested loop and resumes the caller when it is answered.
TEST(DialogProvider, ConfirmResumesWithTheAnswer) {
    QWidget window;
    window.show();
    for (const char* button : {"confirm_dialog_confirm", "confirm_dialog_cancel"}) {
        auto answer = ConfirmDialog::ask(&window, {.title = QStringLiteral("Delete “Deluxe”?")});
        // The dialog is already open here, before the task is awaited, which is why it can be
        // found as a child of the window.
        auto* dialog = window.findChild<ConfirmDialog*>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        // The click has to wait for the event loop that runs during the await below. With the
        // dialog as context object, the timer is dropped if the dialog is destroyed first.
        QTimer::singleShot(0, dialog, [dialog, button] {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
        });
        EXPECT_EQ(await(std::move(answer)), QByteArray(button) == "confirm_dialog_confirm") << button;
        // Carries out pending deleteLater() calls now, so that the next round's findChild cannot
        // return the dialog already answered.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Enter presses the default button: the confirming one of a plain question, Cancel where confirming deletes.
TEST(ConfirmDialog, EnterCancelsOnlyWhereConfirmingDeletes) {
    struct Case {
        bool destructive;
        bool cancelByDefault;
        bool confirmed;
    };
    QWidget window;
    window.show();
    // Enter confirms only when both flags are off; either flag alone makes Cancel the default
    // button, and the answer becomes false.
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        auto answer = ConfirmDialog::ask(&window, {.title = QStringLiteral("Delete “Deluxe”?"),
                                                   .destructive = c.destructive,
                                                   .cancelByDefault = c.cancelByDefault});
        auto* dialog = window.findChild<ConfirmDialog*>();
        ASSERT_NE(dialog, nullptr);
        QTimer::singleShot(0, dialog, [dialog] {
            QWidget* focused = QApplication::focusWidget();
            // Falls back to the dialog itself when the focus is nowhere or outside it, so the key
            // does not depend on the window having been activated.
            QTest::keyClick(focused && dialog->isAncestorOf(focused) ? focused : dialog, Qt::Key_Return);
        });
        EXPECT_EQ(await(std::move(answer)), c.confirmed) << c.destructive << c.cancelByDefault;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Tests answer prompts by replacing the provider.
TEST(DialogProvider, ReplacedProviderAnswersWithoutShowing) {
    // Stands in for showing a dialog: it notes the object name before deleting the dialog, then
    // reports Accepted, which ask turns into true. The question is asked with a null parent, so no
    // parent would delete the dialog in its place.
    struct Answering : DialogProvider {
        QStringList seen;
        QCoro::Task<int> run(QDialog* dialog) override {
            seen.append(dialog->objectName());
            delete dialog;
            co_return QDialog::Accepted;
        }
    } answering;
    DialogProvider::setInstance(&answering);
    EXPECT_TRUE(await(ConfirmDialog::ask(nullptr, {.title = QStringLiteral("Close the shift?")})));
    // The provider is a local object, so it has to be unset before the test returns, or later
    // dialogs would go to a dangling pointer.
    DialogProvider::setInstance(nullptr);
    EXPECT_EQ(answering.seen, QStringList{QStringLiteral("confirm_dialog")});
}

}  // namespace
