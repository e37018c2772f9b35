#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class AppLocalizations;

// The kinds of property a new customer can pick from, in the order the choice chips list them.
enum class PropertyType {
    hotel,
    bedAndBreakfast,
    homestay,
    clubHouse,
    spa,
    longTermRental,
    hostel,
    apartment,
    shortStays,
};

const QList<PropertyType>& allPropertyTypes();

// Examples shown to a property of one kind while it sets up its rooms.
struct GetStartedDoc {
    QStringList roomTypeNames;  // never empty
    QStringList roomNames;
    QString calendarImageUrl;  // a screenshot of the reservation calendar for this kind of property
};

QString propertyTypeLabel(const AppLocalizations& localizations, PropertyType type);
GetStartedDoc getStartedDocForType(const AppLocalizations& localizations, PropertyType type);

// The address of one of the preview screenshots of the help screens.
QString helpPreviewImageUrl(const QString& fileName);
