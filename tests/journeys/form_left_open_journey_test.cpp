#include "features/bookings/ui/room_reservation_detail.h"
#include "journey_harness.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSettings>

#include <memory>

namespace {

// A member of staff leaves a form open on a page of its own (a folio's new prepayment) and goes elsewhere:
// to another area from the side menu, or out of the client by closing its window. The form closes unsaved
// and the page that opened it goes with it, without the list beneath being worked on in the meantime.
class FormLeftOpenJourney : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<JourneyHarness>();
        QSettings().setValue(QStringLiteral("has_given_feedback_after_first_reservation"), true);
        ASSERT_TRUE(app->signIn());
    }

    // Tom Becker's folio, its prepayments tab, and the form for a new one.
    void openPrepaymentForm() {
        app->go(QStringLiteral("/room/bookings/702/2"));
        ASSERT_TRUE(app->waitUntil(
            [&] {
                auto* detail = app->find<RoomReservationDetail>(QStringLiteral("room_reservation_detail"));
                QWidget* progress = app->find<QWidget>(QStringLiteral("full_screen_transparent_progress"));
                return detail && detail->isVisible() && detail->isReady() && !detail->isBusy() &&
                       detail->balance() && (!progress || !progress->isVisible());
            },
            10000));
        app->waitOutClosingClick();
        ASSERT_TRUE(app->scrollToAndClick(QStringLiteral("folio_manage")));
        ASSERT_TRUE(app->waitFor<QWidget>(QStringLiteral("folio_detail_screen"), 10000));
        app->waitOutClosingClick();
        ASSERT_TRUE(app->clickTab(QStringLiteral("folio_tabs"), 1));
        ASSERT_TRUE(app->scrollToAndClick(QStringLiteral("advance_payments_add")));
        ASSERT_TRUE(app->waitFor<QWidget>(QStringLiteral("advance_payment_form")));
        folio = app->find<QWidget>(QStringLiteral("folio_detail_screen"));
        ASSERT_TRUE(folio);
    }

    std::unique_ptr<JourneyHarness> app;
    QPointer<QWidget> folio;
};

TEST_F(FormLeftOpenJourney, AnotherAreaFromTheSideMenuClosesTheFormAndItsFolio) {
    ASSERT_NO_FATAL_FAILURE(openPrepaymentForm());
    const qsizetype mark = app->mark();
    ASSERT_TRUE(app->clickMenuEntry(QStringLiteral("/guests")));
    ASSERT_TRUE(app->waitUntil([&] { return app->location() == QStringLiteral("/guests"); }));
    ASSERT_TRUE(app->waitUntil([&] { return folio.isNull(); }));
    EXPECT_FALSE(app->find<QWidget>(QStringLiteral("advance_payment_form")));
    EXPECT_TRUE(app->writesSince(mark).isEmpty()) << app->writeLinesSince(mark).join(", ").toStdString();
}

// The window goes with its pages, the form's and the folio's, and the list the form would report back to.
TEST_F(FormLeftOpenJourney, ClosingTheWindowWithTheFormOpenEndsCleanly) {
    ASSERT_NO_FATAL_FAILURE(openPrepaymentForm());
    app.reset();
    EXPECT_TRUE(folio.isNull());
}

}  // namespace
