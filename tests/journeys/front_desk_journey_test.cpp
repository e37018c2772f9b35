#include "features/folios/ui/room_reservations_grid.h"
#include "features/folios/ui/room_reservations_home_container.h"
#include "journey_harness.h"

#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

namespace {

// One working day at the front desk through the real window, against the demo property.
class FrontDeskJourney : public ::testing::Test {
protected:
    ReservationGridView* grid() { return app.find<ReservationGridView>(QStringLiteral("reservation_grid")); }

    void board() {
        ASSERT_TRUE(app.waitUntil([&] { return grid() && grid()->hasLayout(); }, 10000));
        app.shot(QStringLiteral("journey_01_board"));
    }

    JourneyHarness app;
};

TEST_F(FrontDeskJourney, ADayAtTheFrontDesk) {
    ASSERT_TRUE(app.signIn());
    ASSERT_NO_FATAL_FAILURE(board());
}

}  // namespace
