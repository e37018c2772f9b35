#pragma once

#include "core/json_reader.h"
#include "core/ordered_json.h"
#include "core/simdjson_reader.h"

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

// A person or business with contact and address data: a guest's personal data, an invoice's buyer or seller,
// a credit company or an expense vendor. Also offers the contact actions (chat, call, e-mail draft).
class Party {
public:
    qint64 id = 0;
    QString name;
    std::optional<QString> email;
    qint64 contactNumberCountryCode = 0;  // calling code, digits only
    qint64 contactNumber = 0;             // national number; may exceed 32 bits
    QString address;
    QString cityDistrictTown;
    QString pincode;
    QString state;
    QString country;
    std::optional<QString> taxNumber;

    static Party fromJson(const QJsonObject& object);
    static Party fromReader(const json::ObjectReader& object);
    static Party fromReader(const json::FastObject& object);
    OrderedJsonObject toJson() const;

    // The non-empty trimmed parts of address, city, state and postal code, joined with ", ".
    QString fullAddress() const;
    // Calling code followed directly by the national number, digits only.
    QString fullCleanContactNumber() const;

    // The message is plain text (line breaks as "\n"); the link encodes it once.
    QUrl whatsappUrl(const QString& message = {}) const;
    QUrl phoneCallUrl() const;
    QUrl emailUrl() const;

    // Open the links above; each returns the launcher's result.
    bool sendWhatsapp(const QString& message = {}) const;
    bool makePhoneCall() const;
    bool sendEmail() const;

    // The name with each blank-separated word capitalised.
    QString toString() const;

    // The calling code takes no part.
    friend bool operator==(const Party& a, const Party& b) {
        return a.id == b.id && a.name == b.name && a.email == b.email && a.contactNumber == b.contactNumber &&
               a.address == b.address && a.cityDistrictTown == b.cityDistrictTown && a.pincode == b.pincode &&
               a.state == b.state && a.country == b.country && a.taxNumber == b.taxNumber;
    }
};

size_t qHash(const Party& party, size_t seed = 0);
