/*
 * Checks how a status code becomes the chip shown for a booking: a label, a background, a
 * foreground and a border that some codes lack. A null catalogue gives the English labels, and a
 * given catalogue supplies its own.
 */
#include "shared/models/booking_status.h"
#include "app_localizations_lookup.h"

#include <gtest/gtest.h>

namespace {

TEST(BookingStatusForCodeTest, ChipsOfEachCode) {
    struct Case {
        int code;
        const char* label;
        QRgb background;
        QRgb foreground;
        std::optional<QRgb> border;
    };
    // Codes 7 and 0 must give the same chip in full.
    for (const Case& c : {Case{10, "On Hold", 0xFFFFFFFF, 0xFF8A5300, 0xFFE3B65E},
                          Case{3, "Cancelled", 0xFFFEF3F2, 0xFFB42318, std::nullopt},
                          Case{20, "No Show", 0xFFFEF3F2, 0xFFB42318, std::nullopt},
                          Case{2, "Invoiced", 0xFFE4E6E9, 0xFF6E747E, std::nullopt},
                          Case{7, "Confirmed", 0xFF2563EB, 0xFFFFFFFF, 0xFF1D4FC4},
                          Case{0, "Confirmed", 0xFF2563EB, 0xFFFFFFFF, 0xFF1D4FC4}}) {
        const BookingStatusAndColor chip = bookingStatusForCode(c.code, nullptr);
        EXPECT_EQ(chip.label, c.label) << c.code;
        EXPECT_EQ(chip.background, c.background) << c.code;
        EXPECT_EQ(chip.foreground, c.foreground) << c.code;
        EXPECT_EQ(chip.border, c.border) << c.code;
    }
}

TEST(BookingStatusForCodeTest, LabelsComeFromTheGivenCatalogue) {
    const auto german = lookupAppLocalizations("de");
    // The expected text is taken from the catalogue itself, so rewording the translation does not
    // break the test.
    EXPECT_EQ(bookingStatusForCode(20, german.get()).label, german->folioStatusNoShow());
}

}  // namespace
