/*
 * Checks how an agency code turns into a label and a colour, and how a hold describes itself in
 * English using the same configuration. An agency that is not configured is still shown, under its
 * code.
 */
#include "session/ota_brand.h"
#include "app_localizations_lookup.h"
#include "features/folios/ota_block.h"
#include "session/user_config.h"
#include "shared/models/rooms_models.h"

#include <gtest/gtest.h>

namespace {

// EXP is listed twice on purpose: the first entry has to win.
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
    // The expected constant has an alpha of 0x82, so only its red, green and blue are compared;
    // the brand's own alpha must be 255.
    EXPECT_EQ(unknown->color.rgb(), QColor::fromRgba(0x82FFEAD3).rgb());

    // The label needs the exact code; the colour ignores case and blanks.
    const std::optional<OtaBrand> loose = otaBrand(config, "bookingcom ");
    EXPECT_EQ(loose->label, "bookingcom ");
    EXPECT_EQ(loose->color, otaBrand(config, "BOOKINGCOM")->color);
    EXPECT_EQ(otaLabel(config, "BOOKINGCOM"), "Booking.com");
}

TEST(OTABlockDetailsTest, DescribesAgencyRoomAndLocalDates) {
    Room seven;
    seven.id = 7;
    seven.name = "Garden 7";
    Room other;
    other.id = 8;
    other.name = "Sea 8";
    OTABlock hold;
    // The room is matched by id 7, not by position: it comes second in the list passed below.
    hold.source = OTASource{3, 7, "EXP"};
    hold.start = QDateTime(QDate(2025, 6, 3), QTime(14, 0));
    hold.end = QDateTime(QDate(2025, 6, 5), QTime(11, 0));
    const auto english = lookupAppLocalizations("en");
    EXPECT_EQ(hold.displayDetails({other, seven}, configWithAgencies(), *english),
              "OTA: Expedia\nRoom: Garden 7\nDates: Jun 3 to Jun 5");

    // An unlisted agency shows its code; a room the property does not have shows its id.
    hold.source = OTASource{3, 99, "TRV"};
    // The same local midnight, held in UTC. East of UTC that moment falls on 2 June in UTC, so the
    // text must convert to local time to say Jun 3.
    hold.start = QDate(2025, 6, 3).startOfDay().toUTC();
    EXPECT_EQ(hold.displayDetails({seven}, configWithAgencies(), *english),
              "OTA: TRV\nRoom: #99\nDates: Jun 3 to Jun 5");
}

}  // namespace
