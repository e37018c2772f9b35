#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// The contact and address data of a party being edited, as the party fields show it.
struct PartyFieldValues {
    qint64 contactNumberCountryCode = 0;
    qint64 contactNumber = 0;
    std::optional<QString> email;
    std::optional<QString> taxNumber;
    QString address;
    QString cityDistrictTown;
    QString pincode;
    QString state;
    QString country;
};
