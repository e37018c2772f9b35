/*
 * Checks the plain functions behind the shift screens with no window or backend: file names, the
 * choice and merging of labels, and the widest date range. They take values and return values, so
 * the cases need no set-up and no order.
 */
#include "features/cashier_shift/cashier_shift_prompt.h"

#include <gtest/gtest.h>

namespace {

TEST(ShiftRules, ReportFileNamesCarryTheLabelSlugAndTheDay) {
    const QDate day(2025, 3, 4);
    // A run of blanks and tabs gives a single hyphen, an empty label falls back to the word shift,
    // and a slash becomes an underscore so that the result stays one file name.
    const std::vector<std::pair<QString, QString>> cases{
        {"Night Shift", "dovrel-shift-report-night-shift-2025-03-04.pdf"},
        {"Night  \tShift", "dovrel-shift-report-night-shift-2025-03-04.pdf"},
        {"", "dovrel-shift-report-shift-2025-03-04.pdf"},
        // A label never names a folder.
        {"Bar/Pool", "dovrel-shift-report-bar_pool-2025-03-04.pdf"},
        {"../etc", "dovrel-shift-report-._etc-2025-03-04.pdf"},
    };
    for (const auto& [label, expected] : cases) {
        EXPECT_EQ(shiftReportFileName(label, day), expected) << label.toStdString();
    }
}

TEST(ShiftRules, LabelsRangesAndMerging) {
    EXPECT_EQ(chooseShiftLabel({"Morning", "Evening"}, "Evening"), "Evening");
    // Night is not on the list, so the first label is taken; with an empty list there is no choice
    // at all.
    EXPECT_EQ(chooseShiftLabel({"Morning", "Evening"}, "Night"), "Morning");
    EXPECT_EQ(chooseShiftLabel({}, "Night"), std::nullopt);
    // The first list keeps its order, and only the label it lacks is added at the end.
    EXPECT_EQ(mergeShiftLabels({"Morning", "Evening"}, {"Evening", "Brunch", "Morning"}),
              (QList<QString>{"Morning", "Evening", "Brunch"}));
    // End minus start: 120 days pass (121 dates counting both ends), 121 do not.
    EXPECT_FALSE(shiftRangeTooWide(QDate(2025, 1, 1), QDate(2025, 5, 1)));
    EXPECT_TRUE(shiftRangeTooWide(QDate(2025, 1, 1), QDate(2025, 5, 2)));
}

}  // namespace
