/*
 * Checks the calculations behind the booking diary and list without opening a screen: where a bar
 * sits, which texts describe a booking, which view is chosen and which dates are loaded. The
 * geometry counts day columns of 68 pixels from the first shown day at 0. Expected texts are
 * English, so the shared fixture sets the locale before a test and clears it afterwards.
 */
#include "features/hall_reservations/hall_rules.h"
#include "app_localizations.h"
#include "berlin_time_test.h"
#include "features/hall_reservations/hall_service.h"
#include "hall_fixtures.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

using namespace hall_rules;

QDateTime at(int month, int day, int hour = 0) {
    return QDateTime(QDate(2025, month, day), QTime(hour, 0));
}

class HallRulesTest : public ::testing::Test {
protected:
    void SetUp() override { AppLocalizations::setCurrentLocale(QStringLiteral("en")); }
    void TearDown() override { AppLocalizations::setCurrentLocale(QString()); }
    const AppLocalizations& l10n() const { return AppLocalizations::current(); }
};

TEST_F(HallRulesTest, BarPlacement) {
    const QDate first(2025, 6, 10);
    const QDate last(2025, 6, 16);
    struct Case {
        const char* name;
        QDateTime start;
        QDateTime end;
        std::optional<HallBarPlacement> expected;
    };
    // June 12 lies two columns after June 10, so left is 2 * 68 = 136, and one day is 68 less a
    // gap of 1 pixel = 67. The end is exclusive: June 16 to 17 still fits the last column, while
    // June 15 to 20 is cut after June 16, fills both columns without the gap and turns square on
    // the right.
    const Case cases[] = {
        {"one day inside", at(6, 12), at(6, 13), HallBarPlacement{136, 67, false, false}},
        {"cut at the left", at(6, 9), at(6, 11), HallBarPlacement{0, 67, true, false}},
        {"past the end: full width, square right", at(6, 15), at(6, 20),
         HallBarPlacement{5 * 68, 2 * 68, false, true}},
        {"on the last day", at(6, 16), at(6, 17), HallBarPlacement{6 * 68, 67, false, false}},
        {"start equal to end", at(6, 12), at(6, 12), HallBarPlacement{136, 1, false, false}},
        {"a time of day lands within its column", at(6, 12, 14), at(6, 13, 10),
         HallBarPlacement{136 + 14 * 68.0 / 24, 20 * 68.0 / 24 - 1, false, false}},
        {"ends before the first day", at(6, 5), at(6, 9), std::nullopt},
        {"starts after the last day", at(6, 18), at(6, 19), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto placed = barPlacement(c.start, c.end, first, last);
        // Presence is compared first because both optionals are dereferenced below. A case that
        // expects no bar ends here.
        ASSERT_EQ(placed.has_value(), c.expected.has_value()) << c.name;
        if (!placed) {
            continue;
        }
        EXPECT_DOUBLE_EQ(placed->left, c.expected->left) << c.name;
        EXPECT_DOUBLE_EQ(placed->width, c.expected->width) << c.name;
        EXPECT_EQ(placed->squareLeft, c.expected->squareLeft) << c.name;
        EXPECT_EQ(placed->squareRight, c.expected->squareRight) << c.name;
    }
}

class HallDiaryBerlinTest : public BerlinTimeTest {};

TEST_F(HallDiaryBerlinTest, BarsKeepTheirColumnAcrossDaylightSaving) {
    // Berlin moves its clocks on 30 March: a booking stored as an instant on 1 April, local midnight, still
    // starts three columns after 29 March, and a one-day booking keeps its day's width.
    const QDateTime start = QDateTime(QDate(2025, 4, 1), QTime(0, 0)).toUTC();
    const QDateTime end = QDateTime(QDate(2025, 4, 2), QTime(0, 0)).toUTC();
    const auto placed = barPlacement(start, end, QDate(2025, 3, 29), QDate(2025, 4, 10));
    ASSERT_TRUE(placed);
    EXPECT_DOUBLE_EQ(placed->left, 3 * 68);
    EXPECT_DOUBLE_EQ(placed->width, 67);
}

TEST_F(HallRulesTest, HallNamesInTheBookingsOrder) {
    const QList<Hall> halls{{3, "Boardroom", false}, {1, "Grand Hall", false}, {4, "Old Ballroom", true}};
    // The ids decide the order, not the hall list, which starts with Boardroom. A hall marked
    // deleted keeps its name with a suffix, while an id without a hall, here 9, gets a general
    // text.
    const std::pair<QList<qint64>, const char*> cases[] = {
        {{1, 3}, "Grand Hall, Boardroom"},
        {{4}, "Old Ballroom (disabled)"},
        {{9, 1}, "Deleted room, Grand Hall"},
        {{}, ""},
    };
    for (const auto& [ids, text] : cases) {
        EXPECT_EQ(hallNames(ids, halls, l10n()), QString::fromUtf8(text));
    }
}

TEST_F(HallRulesTest, DealSummaryAndTooltip) {
    HallReservation booking =
        HallReservation::fromJson(hallFixtures::booking(1, QDate(2025, 6, 12), QDate(2025, 6, 13), {1}));
    EXPECT_EQ(dealSummaryItems(booking, l10n()),
              (QStringList{"500.00 offline", "200.00 paid", "300.00 due"}));
    EXPECT_EQ(barTooltip(booking, l10n()), "Guest of 1 · Offline Deal: 500.00 · Offline Due: 300.00");
    EXPECT_TRUE(showsDealSummary(booking));

    // With no due left, its part drops out of both texts instead of reading as zero.
    booking.cashPaymentDue = Money();
    EXPECT_EQ(dealSummaryItems(booking, l10n()), (QStringList{"500.00 offline", "200.00 paid"}));
    EXPECT_EQ(barTooltip(booking, l10n()), "Guest of 1 · Offline Deal: 500.00");

    booking.invoice = 70;
    booking.cashTotal = Money();
    booking.cashPaymentDue = 12_money;  // a due without a rent is not shown
    EXPECT_EQ(barTooltip(booking, l10n()), "Guest of 1 · Invoiced");
    EXPECT_FALSE(showsDealSummary(booking));

    // The rent is put back so that the cancelled status alone can be what hides the summary.
    booking.cashTotal = 500_money;
    booking.statusRoom = HallReservation::cancelledStatus;
    EXPECT_FALSE(showsDealSummary(booking));
}

TEST_F(HallRulesTest, ViewPreferenceDefaultsToTheDiary) {
    // The comparison is case-sensitive: "List" falls back to the diary, as a missing or unknown
    // value does.
    const std::pair<std::optional<QString>, HallPreferredUi> cases[] = {
        {std::nullopt, HallPreferredUi::diary},           {QStringLiteral("diary"), HallPreferredUi::diary},
        {QStringLiteral("list"), HallPreferredUi::list},  {QStringLiteral("List"), HallPreferredUi::diary},
        {QStringLiteral("grid"), HallPreferredUi::diary},
    };
    for (const auto& [stored, view] : cases) {
        EXPECT_EQ(preferredUiFromText(stored), view) << stored.value_or("<none>").toStdString();
    }
    // QSettings outlives the test, so the key is removed before the default is read and again at
    // the end.
    QSettings().remove(preferredUiKey);
    EXPECT_EQ(readPreferredUi(), HallPreferredUi::diary);
    storePreferredUi(HallPreferredUi::list);
    EXPECT_EQ(QSettings().value(preferredUiKey).toString(), "list");
    EXPECT_EQ(readPreferredUi(), HallPreferredUi::list);
    QSettings().remove(preferredUiKey);
}

TEST_F(HallRulesTest, DefaultRangeColumnsAndScrolling) {
    // The range runs from two days before the given moment to 120 days after it and keeps the time
    // of day. May 8 and September 7 are 122 days apart, and counting both end days gives 123
    // columns.
    const HallRange range = defaultRange(at(5, 10, 15));
    EXPECT_EQ(range.start, at(5, 8, 15));
    EXPECT_EQ(range.end, at(9, 7, 15));
    EXPECT_EQ(range.start.date().daysTo(range.end.date()) + 1, 123);

    // 70 / 68 falls into column 1. Seven columns cover 0 up to, but not including, 476, so an x on
    // that edge has no column.
    EXPECT_EQ(columnAt(70, 7), 1);
    EXPECT_EQ(columnAt(0, 7), 0);
    EXPECT_EQ(columnAt(7 * 68, 7), std::nullopt);
    EXPECT_EQ(columnAt(-1, 7), std::nullopt);

    const QDate first(2025, 5, 8);
    // The offset puts yesterday at the left edge: May 9 is one column after May 8, hence 68. The
    // result is held between 0 and the given maximum; the first day of 2026 would otherwise need
    // 237 * 68 = 16116.
    EXPECT_EQ(scrollToTodayOffset(first, QDate(2025, 5, 10), 5000), 68);
    EXPECT_EQ(scrollToTodayOffset(first, QDate(2025, 5, 1), 5000), 0);
    EXPECT_EQ(scrollToTodayOffset(first, QDate(2026, 1, 1), 5000), 5000);
}

}  // namespace
