/*
 * Covers small helpers that share little state: calendar arithmetic, date and duration texts,
 * colour lookups, row layout, and text, password and number handling. The tests that depend on
 * local time run in the Berlin fixture, because their results hinge on its clock changes and its
 * offset from UTC. The format test swaps the process-wide default locale and puts it back. The
 * rest feed edge values such as zero, negative, NaN and empty input to plain functions.
 */
#include "core/utilities.h"
#include "berlin_time_test.h"
#include "core/json_read.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTimeZone>

#include <ctime>

namespace {

using namespace std::chrono_literals;

// Without a time spec QDateTime takes the local zone, so the clock changes apply to these values.
QDateTime local(int y, int mo, int d, int h, int mi = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi));
}

TEST_F(BerlinTimeTest, CalendarDaysIgnoreDaylightSavingChanges) {
    // Spring forward on March 31, 2024: the stay lasts 46.5 real hours but spans two nights.
    const QDateTime arrival = local(2024, 3, 30, 12);
    const QDateTime departure = local(2024, 4, 1, 11, 30);
    // Under 48 hours, so dividing the seconds by a day's length would give one night instead of
    // two.
    ASSERT_LT(arrival.secsTo(departure), 2 * 24 * 3600);
    EXPECT_EQ(calendarDaysBetween(arrival, departure), 2);
    EXPECT_EQ(calculateNumberOfNights(arrival, departure), 2);
    EXPECT_EQ(calendarDaysBetween(departure, arrival), -2);
    // Fall back on October 27, 2024: 48.5 real hours, still one calendar day apart.
    const QDateTime before = local(2024, 10, 26, 0);
    const QDateTime after = local(2024, 10, 27, 23, 30);
    // Without the extra hour the span would be 47.5 hours, so this also proves that the zone in
    // force has the clock change.
    ASSERT_GT(before.secsTo(after), 2 * 24 * 3600);
    EXPECT_EQ(calendarDaysBetween(before, after), 1);

    EXPECT_EQ(calendarDaysBetween(local(2024, 3, 9, 0), local(2024, 3, 11, 23, 59)), 2);
    // One real hour, but midnight lies between, so it counts as a day; fourteen hours within one
    // date count as none.
    EXPECT_EQ(calendarDaysBetween(local(2024, 3, 9, 23, 30), local(2024, 3, 10, 0, 30)), 1);
    EXPECT_EQ(calculateNumberOfNights(local(2024, 3, 9, 8), local(2024, 3, 9, 22)), 0);
    // A UTC value gives its UTC date, not the local one.
    const QDateTime lateUtc(QDate(2024, 3, 9), QTime(23, 30), Qt::UTC);
    // In Berlin time the first moment is already March 10, which would give 1 instead of 2.
    EXPECT_EQ(calendarDaysBetween(lateUtc, QDateTime(QDate(2024, 3, 11), QTime(0, 30), Qt::UTC)), 2);
    EXPECT_EQ(calendarDaysBetween(QDate(2024, 12, 31), QDate(2025, 3, 1)), 60);
}

TEST_F(BerlinTimeTest, DateHeadingsUseLocalTime) {
    // Berlin is one hour ahead of UTC in early March, so 23:30 is 00:30 on the next day there.
    const QDateTime utcEvening(QDate(2024, 3, 5), QTime(23, 30), Qt::UTC);
    EXPECT_EQ(dateHeading(utcEvening), "March 6, 2024");

    struct Line {
        int id;
        QDateTime dt;
    };
    const QList<Line> lines{{1, local(2024, 3, 5, 9)}, {2, local(2024, 3, 6, 9)}, {3, local(2024, 3, 5, 20)}};
    const auto groups = linesGroupedByDates(lines);
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.at(0).first, "March 5, 2024");
    ASSERT_EQ(groups.at(0).second.size(), 2);
    EXPECT_EQ(groups.at(0).second.at(1).id, 3);
    EXPECT_EQ(groups.at(1).first, "March 6, 2024");
}

TEST(FormatsTest, RenderInUsEnglish) {
    const QDateTime moment(QDate(2024, 3, 5), QTime(14, 30, 5));
    const QLocale previous;
    // With a German default, a format that follows the default locale would write German month and
    // day names and fail below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(pythonDateFmt.format(moment.date()), "2024-03-05");
    EXPECT_EQ(pythonDateTimeFmt.format(moment), "2024-03-05T14:30:05");
    EXPECT_EQ(shortDateFmt.format(moment.date()), "Mar 5");
    EXPECT_EQ(shortDateFmtWithYear.format(moment.date()), "Mar 5, 2024");
    EXPECT_EQ(shortDateFmtWithDay.format(moment.date()), "Tue, Mar 5");
    EXPECT_EQ(shortWeekDay.format(moment.date()), "Tue");
    EXPECT_EQ(shortDateTimeFmt2.format(moment), "Mar 5 14:30");
    EXPECT_EQ(dateTimeFmt.format(moment), "Mar 5, 2024 14:30");
    EXPECT_EQ(timeFmt.format(moment.time()), "14:30");
    EXPECT_EQ(timeWithSecondsFmt.format(moment.time()), "14:30:05");
    // The default locale is process-wide and would otherwise leak into later tests.
    QLocale::setDefault(previous);
}

TEST(DurationTextTest, ElapsedShortAndFormatDuration) {
    struct Case {
        std::chrono::milliseconds duration;
        const char* elapsed;
        const char* formatted;
    };
    // Both texts drop started minutes and turn negative spans into zero. From 24 hours on the
    // elapsed text changes to days and hours and leaves out the minutes, while the other keeps
    // counting hours: 26 h 30 min gives 1d 2h against 26 h 30 min.
    for (const Case& c : {
             Case{59min + 59s, "59m", "59 min"},
             Case{1h, "1h", "1 h"},
             Case{1h + 5min, "1h 5m", "1 h 5 min"},
             Case{24h, "1d", "24 h"},
             Case{26h + 30min, "1d 2h", "26 h 30 min"},
             Case{-1min, "0m", "0 min"},
             Case{-90min, "0m", "0 min"},
             Case{90min, "1h 30m", "1 h 30 min"},
             Case{120min, "2h", "2 h"},
             Case{30s, "0m", "0 min"},
             Case{45min, "45m", "45 min"},
             Case{0ms, "0m", "0 min"},
             Case{49h + 59min, "2d 1h", "49 h 59 min"},
         }) {
        EXPECT_EQ(elapsedShort(c.duration), QLatin1String(c.elapsed)) << c.duration.count();
        EXPECT_EQ(formatDuration(c.duration), QLatin1String(c.formatted)) << c.duration.count();
    }
}

TEST(ColorTablesTest, FolioTagAndTravelAgencyColours) {
    EXPECT_EQ(redColor.rgba(), 0xFFDD0303);
    EXPECT_EQ(tagColorCodes.at(2).rgba(), 0xFF3A98B9);
    EXPECT_EQ(bookingColorIndex(0), 0);
    EXPECT_EQ(bookingColorIndex(-3), 0);
    // Positive numbers count from one, so 3 gives index 2; 9 is held at the last index, 4, and
    // zero or less gives 0.
    EXPECT_EQ(bookingColorIndex(3), 2);
    EXPECT_EQ(bookingColorIndex(9), 4);
    EXPECT_EQ(bookingFolioColor(0).rgba(), 0xFF2563EB);
    EXPECT_EQ(bookingFolioColor(9).rgba(), 0xFFE0A23C);

    const QColor booking = getOtaColor("  bdc ");
    // rgb() reports full opacity whatever the alpha, so the default alpha of 0.4 is checked apart,
    // with a tolerance because QColor stores it in integer steps.
    EXPECT_EQ(booking.rgb(), 0xFF4A8CFF);
    EXPECT_NEAR(booking.alphaF(), 0.4, 0.01);
    EXPECT_EQ(getOtaColor("BookingCom", 1.0).rgba(), 0xFF4A8CFF);
    EXPECT_EQ(getOtaColor("trv", 1.0).rgba(), 0xFFFFD166);
    EXPECT_EQ(getOtaColor("hostelworld", 1.0).rgba(), 0xFFFFB97A);
    const QColor fallback = getOtaColor("");
    EXPECT_EQ(fallback.rgb(), 0xFFFFEAD3);
    EXPECT_NEAR(fallback.alphaF(), 0.4, 0.01);
    EXPECT_EQ(getOtaColor("XYZ", 1.0).rgba(), 0xFFFFEAD3);
}

TEST(ResponsiveRowsTest, ColumnCountsFollowTheWidth) {
    // Reduces the rows to their lengths where the slots themselves do not matter.
    const auto shape = [](const QList<QList<int>>& rows) {
        QList<int> sizes;
        for (const QList<int>& row : rows) {
            sizes.append(static_cast<int>(row.size()));
        }
        return sizes;
    };
    // Slots are item indexes, and -1 fills up the last row so that all rows have equal length:
    // five items in two columns end in 4, -1.
    EXPECT_EQ(responsiveRowSlots(5, 800), (QList<QList<int>>{{0, 1}, {2, 3}, {4, -1}}));
    EXPECT_EQ(responsiveRowSlots(5, 1200), (QList<QList<int>>{{0, 1, 2}, {3, 4, -1}}));
    EXPECT_EQ(shape(responsiveRowSlots(5, 699.9)), (QList<int>{1, 1, 1, 1, 1}));
    // A NaN width falls back to one column.
    EXPECT_EQ(shape(responsiveRowSlots(3, std::nan(""))), (QList<int>{1, 1, 1}));
    EXPECT_TRUE(responsiveRowSlots(0, 1400).isEmpty());
    // Here a width of 500 already gives two columns and 1300 gives four, so three items leave one
    // empty slot.
    const GridConfiguration formRows{2, 4, 4};
    EXPECT_EQ(responsiveRowSlots(3, 500, formRows), (QList<QList<int>>{{0, 1}, {2, -1}}));
    EXPECT_EQ(responsiveRowSlots(3, 1300, formRows), (QList<QList<int>>{{0, 1, 2, -1}}));
    // A configured zero still gives one column.
    EXPECT_EQ((GridConfiguration{0, 0, 0}.columnsFor(900)), 1);
}

TEST(ValueHelpersTest, TextsPasswordsAndNumbers) {
    // Each line is trimmed on its own: the blank line in the middle stays, the line break at the
    // end goes.
    EXPECT_EQ(trimLines("  Lakeside Inn  \n\n\t Seestrasse 4 \n"), "Lakeside Inn\n\nSeestrasse 4");

    const QString alphabet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*()-_=+");
    // Guards the literal itself: 26 + 26 letters, 10 digits and 14 signs.
    ASSERT_EQ(alphabet.size(), 76);
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        const QString password = generatePassword();
        EXPECT_EQ(password.size(), 30);
        for (QChar c : password) {
            EXPECT_TRUE(alphabet.contains(c)) << password.toStdString();
        }
        seen.insert(password);
    }
    EXPECT_EQ(seen.size(), 20);

    EXPECT_EQ(nullOrDouble(QStringLiteral("12.50")), 12.5);
    // No value stays no value, whereas an empty text is a read error.
    EXPECT_FALSE(nullOrDouble(std::nullopt).has_value());
    // Qt's number parsing accepts nan and inf, so they have to be refused separately.
    for (const char* bad : {"twelve", "", "nan", "inf", "-Infinity"}) {
        EXPECT_THROW(nullOrDouble(QLatin1String(bad), QStringLiteral("price")), JsonReadError) << bad;
    }

    // An id is all the helper needs from its tax argument, so this local type will do.
    struct Tax {
        qint64 id;
    };
    QJsonObject product{{"name", "Breakfast"}};
    EXPECT_EQ(taxObjectToTaxId(product, Tax{7}).value("tax_id").toInteger(), 7);
    EXPECT_EQ(product.value("name").toString(), "Breakfast");
}

}  // namespace
