/*
 * Reads a guest from JSON through one shared template and writes it back as an ordered object. The
 * QJsonObject entry point wraps its argument in a reader and calls the ObjectReader overload; the
 * FastObject overload goes to the same template, so both sources fill the fields by the same
 * rules. The remaining methods only derive text or a yes/no answer from fields already filled.
 */
#include "shared/models/guest.h"

#include "shared/json_record.h"

#include <QLocale>

Guest Guest::fromJson(const QJsonObject& object) {
    return fromReader(json::QJsonObjectReader(object));
}

namespace {

// Compiled once per reader type, so a field added here is read on both paths. Each json helper
// used must accept both types.
template <typename Object>
Guest readGuest(const Object& object) {
    Guest guest;
    // The lambda fixes the argument type, which picks the matching overload of Party::fromReader.
    guest.party =
        json::requireRecord(object, "party", [](const Object& party) { return Party::fromReader(party); });
    guest.id = json::requireTruncatedInt(object, "id");
    guest.idCardType = json::optionalTruncatedInt(object, "id_card_type");
    guest.idCardNumber = json::optionalString(object, "id_card_number");
    guest.nationality = json::optionalString(object, "nationality");
    guest.dob = json::optionalDateTime(object, "dob");
    guest.loyaltyTier = json::requireTruncatedInt(object, "loyalty_tier");
    guest.notes = json::requireString(object, "notes");
    guest.foodAllergies = json::requireString(object, "food_allergies");
    guest.specialRequests = json::requireString(object, "special_requests");
    guest.tags = json::requireTruncatedIntList(object, "tags");
    // A missing flag becomes false, so afterwards "not sent" and "no document" look the same.
    guest.hasIdDocFront = json::optionalBool(object, "has_id_doc_front").value_or(false);
    guest.hasIdDocBack = json::optionalBool(object, "has_id_doc_back").value_or(false);
    return guest;
}

}  // namespace

Guest Guest::fromReader(const json::ObjectReader& object) {
    return readGuest(object);
}

Guest Guest::fromReader(const json::FastObject& object) {
    return readGuest(object);
}

// Leaves out both document flags, so a guest that is written and read again has them false.
OrderedJsonObject Guest::toJson() const {
    return OrderedJsonObject{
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

// Trimming first makes a text of only spaces or line breaks count as empty.
bool Guest::hasProfileNotes() const {
    return !notes.trimmed().isEmpty() || !foodAllergies.trimmed().isEmpty() ||
           !specialRequests.trimmed().isEmpty();
}

QString Guest::dobDisplay() const {
    if (!dob) {
        return QStringLiteral("-");
    }
    // A fixed locale keeps the month names English whatever the system language is.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The shift to local time must come before the date is taken. 1990-04-30 20:00 UTC is 01:30 on
    // May 1 at UTC+5:30 and shows as "May 1, 1990"; the other order would show April 30.
    return english.toString(dob->toLocalTime().date(), QStringLiteral("MMMM d, yyyy"));
}

QString Guest::toString() const {
    return QStringLiteral("Guest(") + party.name + QLatin1Char(')');
}
