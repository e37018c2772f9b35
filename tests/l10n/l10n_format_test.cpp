/*
 * Checks the catalogue's formatting helpers against tables of literal inputs and expected texts:
 * doubles, whole numbers, variants, and the choice of plural form. The cases share no state, so
 * they can run in any order. Where a table is used, the failing input is printed with the
 * mismatch.
 */
#include <gtest/gtest.h>

#include <limits>

#include "l10n_format.h"

namespace {

TEST(L10nFormatTest, WritesDoublesInShortestFormWithADecimal) {
    const std::pair<double, const char*> cases[] = {
        {2.0, "2.0"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-3.0, "-3.0"},
        {100.0, "100.0"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.000001, "0.000001"},
        {1.5e-7, "1.5e-7"},
        {123456789012345680000.0, "123456789012345680000.0"},
        {1e21, "1e+21"},
        {2.5e22, "2.5e+22"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    // The written texts are compared, not the numbers: NaN is unequal even to itself, and -0.0
    // equals 0.0 as a double although they must read differently.
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(l10n::formatDouble(value), QString::fromLatin1(expected)) << value;
    }
}

TEST(L10nFormatTest, WritesWholeNumbersWithoutGrouping) {
    EXPECT_EQ(l10n::formatInt(1500), QStringLiteral("1500"));
    EXPECT_EQ(l10n::formatInt(-42), QStringLiteral("-42"));
    EXPECT_EQ(l10n::formatInt(1000000), QStringLiteral("1000000"));
}

TEST(L10nFormatTest, WritesObjectsByTheirKind) {
    EXPECT_EQ(l10n::formatObject(QVariant(1500)), QStringLiteral("1500"));
    // 9000000000 lies above the 32-bit limit of 2147483647, so this fails if the value is narrowed
    // to int on the way.
    EXPECT_EQ(l10n::formatObject(QVariant(qint64(9000000000))), QStringLiteral("9000000000"));
    EXPECT_EQ(l10n::formatObject(QVariant(2.0)), QStringLiteral("2.0"));
    EXPECT_EQ(l10n::formatObject(QVariant(QStringLiteral(" Booking.com "))), QStringLiteral(" Booking.com "));
    EXPECT_EQ(l10n::formatObject(QVariant(QString())), QString());
}

TEST(L10nFormatTest, SelectsPluralFormsByExactCount) {
    using l10n::PluralForm;
    struct Case {
        qint64 count;
        bool hasZero;
        bool hasOne;
        PluralForm expected;
    };
    // The count must match exactly and the message must have the form: 0 without a zero form gives
    // Other, and so does -1 even where a one form exists.
    const Case cases[] = {
        {0, true, true, PluralForm::Zero},         {0, false, true, PluralForm::Other},
        {1, true, true, PluralForm::One},          {1, true, false, PluralForm::Other},
        {2, true, true, PluralForm::Other},        {-1, true, true, PluralForm::Other},
        {1000000, false, true, PluralForm::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(l10n::selectPluralForm(c.count, c.hasZero, c.hasOne), c.expected) << c.count;
    }
}

}  // namespace
