/*
 * Supplies the property types offered during setup and, for each, a translated label and a set of
 * example room types, room names and a screenshot. The switches work on the type alone and keep no
 * state; texts come from the AppLocalizations passed in, so the result follows that object's
 * language. Image addresses are joined from a base in the build settings and a file name.
 */
#include "features/getting_started/property_type.h"

#include "app_localizations.h"
#include "build_settings.h"

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. It is written out by hand: a new type has to be added here as well as to the switches
// below.
const QList<PropertyType>& allPropertyTypes() {
    static const QList<PropertyType> types{
        PropertyType::hotel,      PropertyType::bedAndBreakfast,
        PropertyType::homestay,   PropertyType::clubHouse,
        PropertyType::spa,        PropertyType::longTermRental,
        PropertyType::hostel,     PropertyType::apartment,
        PropertyType::shortStays,
    };
    return types;
}

// The switch has no default branch, which lets a compiler warn when a new type has no label. A
// value outside the listed ones gets an empty string.
QString propertyTypeLabel(const AppLocalizations& l10n, PropertyType type) {
    switch (type) {
        case PropertyType::hotel:
            return l10n.getStartedTypeHotel();
        case PropertyType::bedAndBreakfast:
            return l10n.getStartedTypeBnb();
        case PropertyType::homestay:
            return l10n.getStartedTypeHomestay();
        case PropertyType::clubHouse:
            return l10n.getStartedTypeClubHouse();
        case PropertyType::spa:
            return l10n.getStartedTypeSpa();
        case PropertyType::longTermRental:
            return l10n.getStartedTypeLongTermRental();
        case PropertyType::hostel:
            return l10n.getStartedTypeHostel();
        case PropertyType::apartment:
            return l10n.getStartedTypeApartment();
        case PropertyType::shortStays:
            return l10n.getStartedTypeShortStays();
    }
    return QString();
}

// Adds the slash only when the base lacks one, so both "x/help" and "x/help/" with "a.png" give
// "x/help/a.png". The file name is appended unchanged, without any escaping.
QString helpPreviewImageUrl(const QString& fileName) {
    QString base = QString::fromUtf8(dovrel::build::helpPreviewBaseUrl);
    if (!base.endsWith(QLatin1Char('/'))) {
        base += QLatin1Char('/');
    }
    return base + fileName;
}

// Room types are translated while the example room names are fixed literals, the same in every
// language. The lambda takes both lists by value so it can move them into the result, and turns
// the bare file name into a full address.
GetStartedDoc getStartedDocForType(const AppLocalizations& l10n, PropertyType type) {
    const auto doc = [](QStringList roomTypes, QStringList rooms, const char* screenshot) {
        return GetStartedDoc{std::move(roomTypes), std::move(rooms),
                             helpPreviewImageUrl(QString::fromLatin1(screenshot))};
    };
    switch (type) {
        case PropertyType::hotel:
            return doc({l10n.getStartedRoomTypeDeluxe(), l10n.getStartedRoomTypeStandard(),
                        l10n.getStartedRoomTypeSuite()},
                       {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("Presidential Suite")},
                       "product-screenshots.010.png");
        case PropertyType::bedAndBreakfast:
            return doc({l10n.getStartedRoomTypeFamily(), l10n.getStartedRoomTypeLuxurious(),
                        l10n.getStartedRoomTypeCozy()},
                       {QStringLiteral("Rose"), QStringLiteral("Oak"), QStringLiteral("1001"),
                        QStringLiteral("Garden Suite")},
                       "product-screenshots.008.png");
        case PropertyType::homestay:
            return doc(
                {l10n.getStartedRoomTypeEntireHouse(), l10n.getStartedRoomTypePrivateRoom()},
                {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("3001"), QStringLiteral("3005")},
                "product-screenshots.001.png");
        // Club house, spa and short stays use the same picture, so replacing that file changes the
        // example for each of them.
        case PropertyType::clubHouse:
            return doc({l10n.getStartedRoomTypeMembersLounge(), l10n.getStartedRoomTypePrivateSuite()},
                       {QStringLiteral("The Grand Ballroom"), QStringLiteral("Room 3"),
                        QStringLiteral("The Lounge")},
                       "product-screenshots.009.png");
        case PropertyType::spa:
            return doc({l10n.getStartedRoomTypeStandard(), l10n.getStartedRoomTypeTreatmentRoom(),
                        l10n.getStartedRoomTypePrivateSuite()},
                       {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("The Spa Suite")},
                       "product-screenshots.009.png");
        // Both types fall through to one example, so an edit here affects long-term rentals and
        // apartments alike.
        case PropertyType::longTermRental:
        case PropertyType::apartment:
            return doc(
                {l10n.getStartedRoomTypeStudioApartment(), l10n.getStartedRoomTypeThreeBedroomApartment()},
                {QStringLiteral("Apt 1"), QStringLiteral("Apt 2")}, "product-screenshots.005.png");
        case PropertyType::hostel:
            return doc({l10n.getStartedRoomTypeDorm(), l10n.getStartedRoomTypePrivate(),
                        l10n.getStartedRoomTypeDouble()},
                       {QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("43")},
                       "product-screenshots.001.png");
        case PropertyType::shortStays:
            return doc(
                {l10n.getStartedRoomTypeStandard(), l10n.getStartedRoomTypeSuite(),
                 l10n.getStartedRoomTypeFourBedroom()},
                {QStringLiteral("102"), QStringLiteral("104"), QStringLiteral("C1"), QStringLiteral("C2")},
                "product-screenshots.009.png");
    }
    // Reached only for a value outside the listed types. It gives a usable example with the hotel
    // picture and one standard room type, but with no room names, so a caller must cope with an
    // empty list.
    return doc({l10n.getStartedRoomTypeStandard()}, {}, "product-screenshots.010.png");
}
