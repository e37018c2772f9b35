/*
 * Takes one cashier shift through the screen, from opening float to closing count, and checks the
 * body of the request sent at each end. The second half builds on the first, since the shortage it
 * expects comes from the float typed at opening. ASSERT guards the steps that later ones stand on,
 * while EXPECT lets the test run on after a wrong value.
 */
#include "back_office_journey.h"

#include <QPlainTextEdit>
#include <QTest>

namespace {

TEST_F(BackOfficeJourney, ACashierShiftIsOpenedCountedShortAndClosedWithOneRequestEach) {
    ASSERT_TRUE(open(QStringLiteral("/cashier-shift"), QStringLiteral("cashier_shift_screen")));
    // Marked before the dialog opens, so the check on writes also covers the click that opens it.
    qsizetype since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("shift_open_button")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("shift_open_dialog"), 10000));
    ASSERT_TRUE(app.type(QStringLiteral("shift_opening_float"), QStringLiteral("100")));
    ASSERT_TRUE(app.click(QStringLiteral("shift_open_submit")));
    const QJsonObject opened = onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/shift/open"));
    // The typed 100 must go out as a string with two decimals, not as a JSON number.
    EXPECT_EQ(opened.value("opening_float"), QJsonValue(QStringLiteral("100.00")));
    EXPECT_FALSE(opened.value("label").toString().isEmpty());
    ASSERT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("shift_open_dialog")); }, 10000));

    // Nothing was taken while the shift was open: the drawer holds its float of 100.00; 80.00 are counted.
    JourneyHarness::waitOutClosingClick();
    ASSERT_TRUE(app.click(QStringLiteral("shift_close_button")));
    ASSERT_TRUE(app.waitFor(QStringLiteral("shift_close_dialog"), 10000));
    ASSERT_TRUE(app.type(QStringLiteral("shift_counted_cash"), QStringLiteral("80")));
    auto* variance = app.waitFor<QLabel>(QStringLiteral("shift_variance_text"));
    ASSERT_NE(variance, nullptr);
    // 100.00 less 80.00 leaves 20.00; matching a part leaves sign and wording free.
    EXPECT_TRUE(variance->text().contains(QStringLiteral("20.00"))) << variance->text().toStdString();
    // A short count needs a note before the shift closes.
    since = app.mark();
    ASSERT_TRUE(app.click(QStringLiteral("shift_close_submit")));
    ASSERT_TRUE(screenAtRest());
    EXPECT_EQ(app.writeLinesSince(since), QStringList());
    auto* notes = app.waitFor<QPlainTextEdit>(QStringLiteral("shift_close_notes"));
    ASSERT_NE(notes, nullptr);
    app.type(notes, QStringLiteral("A refund paid from the drawer"));
    ASSERT_TRUE(app.click(QStringLiteral("shift_close_submit")));
    // The mark still dates from before the refused submit, so both clicks together are checked.
    const QJsonObject closed = onlyWrite(since, QStringLiteral("POST"), QStringLiteral("/api/shift/close"));
    EXPECT_EQ(closed.value("declared_cash"), QJsonValue(QStringLiteral("80.00")));
    EXPECT_EQ(closed.value("notes").toString(), QStringLiteral("A refund paid from the drawer"));
    EXPECT_TRUE(app.waitUntil([&] { return !shows(QStringLiteral("shift_close_dialog")); }, 10000));
}

}  // namespace
