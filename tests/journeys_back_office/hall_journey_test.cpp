/*
 * Drives the hall diary from an empty cell to a saved booking and checks the one request that
 * carries it. The click on the cell opens the form, and the posted start day is compared with the
 * day clicked, the posted hall with the one the form held. The refused rents are tried before the
 * request mark is taken, so the write check covers the final submit alone. The run ends once the
 * form is gone and the diary holds one bar more than before the click.
 */
#include "back_office_journey.h"
#include "features/hall_reservations/hall_rules.h"
#include "features/hall_reservations/ui/hall_diary_view.h"
#include "features/hall_reservations/ui/hall_reservation_form.h"
#include "features/hall_reservations/ui/hall_reservations_home.h"
#include "shared/ui/form_filter_chips_field.h"

#include <QJsonArray>
#include <QListWidget>
#include <QScrollBar>

namespace {

namespace diary = hall_rules::diary;

// A bar for which the view gives no rectangle is passed over, so it cannot make a point count as
// taken.
bool barUnder(const HallDiaryView& view, QPoint point) {
    for (const HallDiaryView::Bar& bar : view.bars()) {
        const std::optional<QRectF> rect = view.barRect(bar.key);
        if (rect && rect->contains(point)) {
            return true;
        }
    }
    return false;
}

TEST_F(BackOfficeJourney, AHallBookingFromTheDiaryIsSavedOnceAndANegativeRentIsRefused) {
    auto* home = qobject_cast<HallReservations*>(
        open(QStringLiteral("/hall/bookings"), QStringLiteral("hall_reservations")));
    ASSERT_NE(home, nullptr);
    HallDiaryView* view = nullptr;
    // The diary is fetched again on each poll because it can still be null, or have no days, while
    // the page loads.
    ASSERT_TRUE(app.waitUntil([&] { return (view = home->diary()) && !view->days().isEmpty(); }, 10000));

    // A free day seven weeks ahead, on the first hall's row.
    const int column = int(view->days().indexOf(QDate::currentDate().addDays(49)));
    // indexOf gives -1 for a day the diary does not hold, which would turn the scroll offset and
    // the click position below into nonsense.
    ASSERT_GE(column, 0);
    // Keeps three days visible to the left of the chosen one: column 49 asks for an offset of 46
    // day widths. Scrolling comes before rowPoint because the click is made in viewport
    // coordinates.
    view->horizontalScrollBar()->setValue(column * diary::dayWidth - 3 * diary::dayWidth);
    const QPoint cell = view->rowPoint(0, column * diary::dayWidth + diary::dayWidth / 2.0);
    ASSERT_FALSE(barUnder(*view, cell)) << "the demo has a booking there";
    const qsizetype barsBefore = view->bars().size();
    app.click(view->viewport(), cell);
    auto* form = app.waitFor<HallReservationForm>(QStringLiteral("hall_reservation_form"), 10000);
    ASSERT_NE(form, nullptr);
    // The hall must be filled in before it is read, since constFirst needs a list with at least
    // one entry.
    ASSERT_TRUE(app.waitUntil(
        [&] { return form->hallsField() && !form->hallsField()->rawValue().toList().isEmpty(); }, 10000));
    const qint64 hall = form->hallsField()->rawValue().toList().constFirst().toLongLong();

    // The guest, picked from the guests the dropdown offers.
    ASSERT_TRUE(app.click(QStringLiteral("guest_input")));
    QListWidget* guests = nullptr;
    ASSERT_TRUE(app.waitUntil(
        [&] {
            guests = app.find<QListWidget>(QStringLiteral("guest_list"));
            return guests && guests->isVisible() && guests->count() > 0;
        },
        10000));
    app.click(guests->viewport(), guests->visualItemRect(guests->item(0)).center());
    ASSERT_TRUE(app.waitUntil([&] { return !form->form()->value(QStringLiteral("guest")).isNull(); }));

    ASSERT_NO_FATAL_FAILURE(
        expectRefused(QStringLiteral("cash_total"), {QStringLiteral("-500"), QStringLiteral("1e30")}));
    // Marked after the refusals, so that onlyWrite looks at this submit and not at the attempts
    // before it.
    const qsizetype since = app.mark();
    ASSERT_TRUE(fill(QStringLiteral("cash_total"), QStringLiteral("500")));
    ASSERT_TRUE(app.click(QStringLiteral("form_submit")));
    const QJsonObject body =
        onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/hall-reservation/"));
    EXPECT_EQ(body.value("halls").toArray(), QJsonArray{hall});
    EXPECT_TRUE(body.value("cash_total").isDouble());
    EXPECT_EQ(body.value("cash_total").toDouble(), 500.0);
    EXPECT_EQ(body.value("start").toString(), QDate::currentDate().addDays(49).toString(Qt::ISODate));
    // A number is required here; an id sent as text, or a missing one, fails.
    EXPECT_TRUE(body.value("guest_id").isDouble());
    ASSERT_TRUE(app.waitUntil([&] { return !app.find(QStringLiteral("hall_reservation_form")); }, 10000))
        << "the form closes once the booking is saved";
    // The diary loads again and shows the new booking.
    ASSERT_TRUE(app.waitUntil([&] { return home->diary() && home->diary()->bars().size() == barsBefore + 1; },
                              10000));
}

}  // namespace
