#include "shared/models/guest.h"

#include "shared/json_record.h"

#include <QLocale>

Guest Guest::fromJson(const QJsonObject& object) {
    Guest guest;
    guest.party = json::requireRecord(object, QStringLiteral("party"), &Party::fromJson);
    guest.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    guest.idCardType = json::optionalTruncatedInt(object, QStringLiteral("id_card_type"));
    guest.idCardNumber = json::optionalString(object, QStringLiteral("id_card_number"));
    guest.nationality = json::optionalString(object, QStringLiteral("nationality"));
    guest.dob = json::optionalDateTime(object, QStringLiteral("dob"));
    guest.loyaltyTier = json::requireTruncatedInt(object, QStringLiteral("loyalty_tier"));
    guest.notes = json::requireString(object, QStringLiteral("notes"));
    guest.foodAllergies = json::requireString(object, QStringLiteral("food_allergies"));
    guest.specialRequests = json::requireString(object, QStringLiteral("special_requests"));
    guest.tags = json::requireTruncatedIntList(object, QStringLiteral("tags"));
    guest.hasIdDocFront = json::optionalBool(object, QStringLiteral("has_id_doc_front")).value_or(false);
    guest.hasIdDocBack = json::optionalBool(object, QStringLiteral("has_id_doc_back")).value_or(false);
    return guest;
}

QJsonObject Guest::toJson() const {
    return QJsonObject{
        {QStringLiteral("party"), party.toJson()},
        {QStringLiteral("id"), id},
        {QStringLiteral("id_card_type"), json::valueOrNull(idCardType)},
        {QStringLiteral("id_card_number"), json::valueOrNull(idCardNumber)},
        {QStringLiteral("nationality"), json::valueOrNull(nationality)},
        {QStringLiteral("dob"), json::dateTimeValue(dob)},
        {QStringLiteral("loyalty_tier"), loyaltyTier},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("food_allergies"), foodAllergies},
        {QStringLiteral("special_requests"), specialRequests},
        {QStringLiteral("tags"), json::integerListJson(tags)},
    };
}

bool Guest::hasProfileNotes() const {
    return !notes.trimmed().isEmpty() || !foodAllergies.trimmed().isEmpty() ||
           !specialRequests.trimmed().isEmpty();
}

QString Guest::dobDisplay() const {
    if (!dob) {
        return QStringLiteral("-");
    }
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(dob->toLocalTime().date(), QStringLiteral("MMMM d, yyyy"));
}

QString Guest::toString() const {
    return QStringLiteral("Guest(") + party.name + QLatin1Char(')');
}
