#include "features/folios/ota_brand.h"
#include "features/authentication/models.h"

#include <gtest/gtest.h>

namespace {

UserConfig configWithAgencies() {
    UserConfig config;
    config.otas = {{"BOOKINGCOM", "Booking.com"}, {"EXP", "Expedia"}, {"EXP", "Expedia (second)"}};
    return config;
}

TEST(OtaBrandTest, LabelsAndColours) {
    const UserConfig config = configWithAgencies();
    EXPECT_FALSE(otaBrand(config, "").has_value());

    const std::optional<OtaBrand> expedia = otaBrand(config, "EXP");
    ASSERT_TRUE(expedia.has_value());
    EXPECT_EQ(expedia->label, "Expedia");
    EXPECT_EQ(expedia->color.rgba(), 0xFFFFD166u);

    const std::optional<OtaBrand> unknown = otaBrand(config, "ZZZ");
    EXPECT_EQ(unknown->label, "ZZZ");
    EXPECT_EQ(unknown->color.alpha(), 255);
    EXPECT_EQ(unknown->color.rgb(), QColor::fromRgba(0x82FFEAD3).rgb());

    // The label needs the exact code; the colour ignores case and blanks.
    const std::optional<OtaBrand> loose = otaBrand(config, "bookingcom ");
    EXPECT_EQ(loose->label, "bookingcom ");
    EXPECT_EQ(loose->color, otaBrand(config, "BOOKINGCOM")->color);
    EXPECT_EQ(otaLabel(config, "BOOKINGCOM"), "Booking.com");
}

}  // namespace
