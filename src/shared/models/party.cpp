/*
 * Reads and writes a party's contact data, formats it for display, and builds the links for chat,
 * call and e-mail. Both JSON sources end in one template, so they share a single list of keys. The
 * three contact actions each build their link with the matching URL method and pass it to
 * launchUrl. Equality and hashing ignore the calling code, though the JSON and the dialled number
 * include it.
 */
#include "shared/models/party.h"

#include "build_settings.h"
#include "shared/customer_support_ticket.h"
#include "shared/json_record.h"
#include "shared/url_launcher.h"

#include <QLoggingCategory>
#include <QStringList>

Q_LOGGING_CATEGORY(lcPartyActions, "dovrel.party")

namespace {

// Lower-cases the rest of the word as well, so "McDONALD" becomes "Mcdonald".
QString capitalised(const QString& word) {
    if (word.isEmpty()) {
        return word;
    }
    return word.left(1).toUpper() + word.mid(1).toLower();
}

size_t hashOf(const std::optional<QString>& text, size_t seed) {
    // An absent text passes the seed on unchanged, while a present one is mixed into it.
    return text ? qHash(*text, seed) : seed;
}

}  // namespace

// Wraps the Qt object in a reader so that it takes the same path as the other sources.
Party Party::fromJson(const QJsonObject& object) {
    return fromReader(json::QJsonObjectReader(object));
}

namespace {

// A template because the two reader types are separate classes; the json helpers must accept both.
// Only email and tax_number are read as optional.
template <typename Object>
Party readParty(const Object& object) {
    Party party;
    party.id = json::requireTruncatedInt(object, "id");
    party.name = json::requireString(object, "name");
    party.email = json::optionalString(object, "email");
    party.contactNumberCountryCode = json::requireTruncatedInt(object, "contact_number_country_code");
    party.contactNumber = json::requireTruncatedInt(object, "contact_number");
    party.address = json::requireString(object, "address");
    party.cityDistrictTown = json::requireString(object, "city_district_town");
    party.pincode = json::requireString(object, "pincode");
    party.state = json::requireString(object, "state");
    party.country = json::requireString(object, "country");
    party.taxNumber = json::optionalString(object, "tax_number");
    return party;
}

}  // namespace

Party Party::fromReader(const json::ObjectReader& object) {
    return readParty(object);
}

Party Party::fromReader(const json::FastObject& object) {
    return readParty(object);
}

// The keys email and tax_number are written even when the party has no value for them.
OrderedJsonObject Party::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("email"), json::valueOrNull(email)},
        {QStringLiteral("contact_number_country_code"), contactNumberCountryCode},
        {QStringLiteral("contact_number"), contactNumber},
        {QStringLiteral("address"), address},
        {QStringLiteral("city_district_town"), cityDistrictTown},
        {QStringLiteral("pincode"), pincode},
        {QStringLiteral("state"), state},
        {QStringLiteral("country"), country},
        {QStringLiteral("tax_number"), json::valueOrNull(taxNumber)},
    };
}

QString Party::fullAddress() const {
    QStringList parts;
    // Trimming comes before the empty test, so a part made of blanks leaves no stray comma: "12
    // Hill Rd", " ", "Goa", "403001" gives "12 Hill Rd, Goa, 403001". The country is not part of
    // the result.
    for (const QString& part : {address, cityDistrictTown, state, pincode}) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty()) {
            parts.append(trimmed);
        }
    }
    return parts.join(QStringLiteral(", "));
}

// Both parts are integers, so no plus sign, blank or leading zero can appear: 91 and 5550100 give
// "915550100".
QString Party::fullCleanContactNumber() const {
    return QString::number(contactNumberCountryCode) + QString::number(contactNumber);
}

QUrl Party::whatsappUrl(const QString& message) const {
    const QString link = QString::fromUtf8(dovrel::build::whatsappChatUrl) + QLatin1Char('/') +
                         fullCleanContactNumber() + QLatin1Char('?') +
                         encodeQueryParameters({{QStringLiteral("text"), message}});
    // The message is already percent-encoded, so the link is parsed as encoded text and its
    // percent signs are not encoded again. Strict mode makes a malformed link an invalid QUrl
    // instead of repairing it.
    return QUrl::fromEncoded(link.toLatin1(), QUrl::StrictMode);
}

QUrl Party::phoneCallUrl() const {
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    // The clean number has no plus sign, so it is added here to mark the international form, as in
    // tel:+915550100.
    url.setPath(QLatin1Char('+') + fullCleanContactNumber());
    return url;
}

// Without an e-mail address the link is still built, with an empty recipient. The "@" stays as it
// is, while a "?" in the address becomes %3F.
QUrl Party::emailUrl() const {
    // The address is encoded too, so a stray "?" or "#" in it cannot add to the draft's query.
    const QString recipient = QString::fromLatin1(QUrl::toPercentEncoding(email.value_or(QString()), "@"));
    const QString query =
        encodeQueryParameters({{QStringLiteral("subject"), QString()}, {QStringLiteral("body"), QString()}});
    return QUrl::fromEncoded((QStringLiteral("mailto:") + recipient + QLatin1Char('?') + query).toLatin1(),
                             QUrl::StrictMode);
}

bool Party::sendWhatsapp(const QString& message) const {
    // The link holds the guest's number and message, so only the fact is logged.
    qCDebug(lcPartyActions) << "opening a chat link for party" << id;
    return launchUrl(whatsappUrl(message));
}

bool Party::makePhoneCall() const {
    return launchUrl(phoneCallUrl());
}

bool Party::sendEmail() const {
    return launchUrl(emailUrl());
}

QString Party::toString() const {
    // Plain ASCII names, nearly all of them, in one pass: the board labels thousands of bookings with them.
    // Any other letter takes the general case mapping below (a German sharp s upper-cases to two letters).
    QString ascii(name.size(), Qt::Uninitialized);
    // The buffer starts uninitialized and may be returned only when the loop has written every
    // character. An ASCII letter maps to exactly one letter, so the length always fits.
    QChar* out = ascii.data();
    bool wordStart = true;
    bool plain = true;
    for (const QChar c : name) {
        const char16_t unit = c.unicode();
        // One character outside ASCII abandons the partly filled buffer, and the slower path below
        // starts again from name.
        if (unit >= 0x80) {
            plain = false;
            break;
        }
        const bool lower = unit >= u'a' && unit <= u'z';
        const bool upper = unit >= u'A' && unit <= u'Z';
        if (wordStart && lower) {
            *out++ = QChar(unit - u'a' + u'A');
        } else if (!wordStart && upper) {
            *out++ = QChar(unit - u'A' + u'a');
        } else {
            *out++ = c;
        }
        // Only a blank starts a new word, to agree with the split below: "o'NEIL-smith" becomes
        // "O'neil-smith" on both paths.
        wordStart = unit == u' ';
    }
    if (plain) {
        return ascii;
    }
    // The split keeps empty parts, so double blanks survive the join just as they do in the fast
    // path.
    QStringList words = name.split(QLatin1Char(' '));
    for (QString& word : words) {
        word = capitalised(word);
    }
    return words.join(QLatin1Char(' '));
}

size_t qHash(const Party& party, size_t seed) {
    // Leaves out the calling code because equality ignores it; hashing it would give equal parties
    // different hashes.
    seed = qHashMulti(seed, party.id, party.name, party.contactNumber, party.address, party.cityDistrictTown,
                      party.pincode, party.state, party.country);
    return hashOf(party.taxNumber, hashOf(party.email, seed));
}
