/*
 * Checks how a party and the guest that contains it are read, shown, compared and written back,
 * and which links the party's actions open. Most tests change a copy of the shared sample answers,
 * read it with fromJson and look at the fields, the display texts or the JSON written from them.
 * The last test of the actions replaces the program-wide URL opener and has to put it back for the
 * tests that follow.
 */
#include "model_fixtures.h"
#include "record_checks.h"
#include "shared/models/guest.h"
#include "shared/models/party.h"
#include "shared/url_launcher.h"

#include <QUrlQuery>

namespace {

// Lists the keys a party must have; email and tax_number are missing because they are optional.
// The guest test passes the prefix "party.", which turns "id" into "party.id" and so reuses the
// list for the nested object.
QList<RequiredKey> partyKeys(const QString& prefix = {}) {
    const QList<std::pair<const char*, JsonKind>> keys{{"id", JsonKind::integer},
                                                       {"name", JsonKind::text},
                                                       {"contact_number_country_code", JsonKind::integer},
                                                       {"contact_number", JsonKind::integer},
                                                       {"address", JsonKind::text},
                                                       {"city_district_town", JsonKind::text},
                                                       {"pincode", JsonKind::text},
                                                       {"state", JsonKind::text},
                                                       {"country", JsonKind::text}};
    QList<RequiredKey> result;
    for (const auto& [key, kind] : keys) {
        result.append({prefix + QString::fromLatin1(key), kind});
    }
    return result;
}

TEST(PartyRecord, ReadsAndWritesBack) {
    const Party party = Party::fromJson(partyJson());
    // The number doesn't fit into 32 bits, so the field has to be a 64-bit integer.
    EXPECT_EQ(party.contactNumber, 9876543210LL);
    EXPECT_EQ(party.email, "anna@example.com");
    // The raw name and address survive as sent, double space and outer blanks included; tidying
    // happens only in the display texts.
    EXPECT_JSON_EQ(party.toJson(), partyJson());
}

TEST(PartyRecord, RequiredKeysAreChecked) {
    expectRequiredKeys(&Party::fromJson, partyJson(), partyKeys());
}

TEST(PartyRecord, OptionalTextsMayBeAbsentOrNull) {
    // One optional key is absent and the other null. Both read as no value, and both are written
    // as null.
    QJsonObject input = without(partyJson(), "email");
    input.insert("tax_number", QJsonValue());
    const Party party = Party::fromJson(input);
    EXPECT_FALSE(party.email.has_value());
    EXPECT_FALSE(party.taxNumber.has_value());
    const QJsonObject written = party.toJson();
    EXPECT_TRUE(written.contains("email") && written.value("email").isNull());
    EXPECT_TRUE(written.value("tax_number").isNull());
    // Optional doesn't mean unchecked: a number where a text belongs is an error, not a missing
    // value.
    EXPECT_FALSE(readErrorOf(&Party::fromJson, withValue(partyJson(), "email", 5)).isEmpty());
}

TEST(PartyRecord, FullAddressLeavesOutBlankParts) {
    Party party = Party::fromJson(partyJson());
    // The address loses its outer blanks, the state comes before the pincode, and the country
    // isn't part of the text.
    EXPECT_EQ(party.fullAddress(), "12 Beach Road, Panaji, Goa, 403001");
    party.address = "";
    // A part made of blanks counts as empty, so no stray comma is left behind.
    party.state = " ";
    EXPECT_EQ(party.fullAddress(), "Panaji, 403001");
    party.cityDistrictTown = party.pincode = "";
    EXPECT_EQ(party.fullAddress(), "");
}

TEST(PartyRecord, CleanContactNumberHasDigitsOnly) {
    const Party party = Party::fromJson(withValue(partyJson(), "contact_number", 412345678));
    // The calling code is put directly in front of the number, 91 and 412345678. The plus sign is
    // added for the phone link only.
    EXPECT_EQ(party.fullCleanContactNumber(), "91412345678");
    EXPECT_EQ(party.phoneCallUrl().toString(), "tel:+91412345678");
}

TEST(PartyRecord, ToStringCapitalisesEachWord) {
    // Only the case of the letters changes; the double space stays.
    EXPECT_EQ(Party::fromJson(partyJson()).toString(), "Anna Maria  De Souza");
}

// Plain ASCII names take a quick way of their own; every other letter the general case mapping, as before.
TEST(PartyRecord, ToStringCapitalisesPlainAndAccentedNamesAlike) {
    // Only a blank starts a new word, so the letters after an apostrophe, a hyphen or a digit
    // become or stay small. The sharp s grows into two letters at the start of a word, which means
    // the result can be longer than the name.
    const std::pair<const char*, const char*> names[] = {
        {" o'NEIL-smith  jr.", " O'neil-smith  Jr."},
        {"1st floor guest", "1st Floor Guest"},
        {"", ""},
        {"\u00e9lodie \u00c5STR\u00d6M", "\u00c9lodie \u00c5str\u00f6m"},
        {"\u00dfstra\u00dfe anna", "SSstra\u00dfe Anna"},
        {"zo\u00eb MARTIN", "Zo\u00eb Martin"},
    };
    for (const auto& [name, shown] : names) {
        Party party;
        party.name = QString::fromUtf8(name);
        EXPECT_EQ(party.toString(), QString::fromUtf8(shown)) << name;
    }
}

TEST(PartyRecord, EqualityIgnoresCallingCodeOnly) {
    const Party party = Party::fromJson(partyJson());
    Party other = party;
    other.contactNumberCountryCode = 1;
    EXPECT_EQ(party, other);
    // Equal parties must have equal hashes, or hashed containers would miss them. A field that
    // equality ignores therefore has to stay out of the hash as well.
    EXPECT_EQ(qHash(party), qHash(other));
    other.taxNumber.reset();
    EXPECT_NE(party, other);
    // Starts again from an equal copy, so that the next difference is the email alone.
    other = party;
    other.email = "";
    EXPECT_NE(party, other);
}

TEST(PartyActions, ChatLinkEncodesTheMessageOnce) {
    Party party = Party::fromJson(partyJson());
    const QString message = "Dear *A&B #1 + 100% sure*,\n\nsee you";
    const QUrl url = party.whatsappUrl(message);
    // The percent sign of the message appears as %25; encoding it a second time would give %2525.
    EXPECT_EQ(
        url.toEncoded(),
        "https://wa.me/919876543210?text=Dear%20*A%26B%20%231%20%2B%20100%25%20sure*%2C%0A%0Asee%20you");
    EXPECT_EQ(QUrlQuery(url).queryItemValue("text", QUrl::FullyDecoded), message);
    // A single query item and no fragment show that neither the & nor the # broke the message
    // apart.
    EXPECT_EQ(QUrlQuery(url).queryItems().size(), 1);
    EXPECT_TRUE(url.fragment().isEmpty());
    // Without a message the text key is still there, with an empty value.
    EXPECT_EQ(party.whatsappUrl().toEncoded(), "https://wa.me/919876543210?text=");
}

TEST(PartyActions, MailDraftGoesToTheEncodedAddress) {
    Party party = Party::fromJson(partyJson());
    EXPECT_EQ(party.emailUrl().toEncoded(), "mailto:anna@example.com?subject=&body=");
    // The question mark and the # belong to the address here and must stay in the path. The query
    // keeps its two items, subject and body, with no cc beside them.
    party.email = "x@y.com?cc=z@w.com#";
    const QUrl crafted = party.emailUrl();
    EXPECT_EQ(crafted.path(), "x@y.com?cc=z@w.com#");
    EXPECT_EQ(QUrlQuery(crafted).queryItems().size(), 2);
    party.email.reset();
    EXPECT_EQ(party.emailUrl().toEncoded(), "mailto:?subject=&body=");
}

TEST(PartyActions, ActionsOpenTheirLinks) {
    QList<QUrl> opened;
    // Resets the opener when the test ends, even if the ASSERT below leaves early. The pointer
    // serves only to be non-null, since unique_ptr skips its deleter for null. It is declared
    // after the list and so destroyed before it, which removes the opener before its reference to
    // the list goes stale.
    const std::unique_ptr<void, void (*)(void*)> restore(&opened, [](void*) { setUrlOpener({}); });
    setUrlOpener([&opened](const QUrl& url) {
        opened.append(url);
        return true;
    });
    const Party party = Party::fromJson(partyJson());
    EXPECT_TRUE(party.sendWhatsapp("Hi & bye"));
    EXPECT_TRUE(party.makePhoneCall());
    EXPECT_TRUE(party.sendEmail());
    // Stops the test here on a wrong count, because the lines below index the list.
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0].toEncoded(), "https://wa.me/919876543210?text=Hi%20%26%20bye");
    EXPECT_EQ(opened[1].toString(), "tel:+919876543210");
    EXPECT_EQ(opened[2].scheme(), "mailto");
}

TEST(GuestRecord, ReadsAndWritesBack) {
    const Guest guest = Guest::fromJson(guestJson());
    EXPECT_EQ(guest.party.name, "ANNA maria  de souza");
    EXPECT_EQ(guest.tags, (QList<qint64>{3, 4}));
    EXPECT_TRUE(guest.hasIdDocFront);
    EXPECT_EQ(guest.dobDisplay(), "May 1, 1990");
    EXPECT_TRUE(guest.hasProfileNotes());
    // Uses the name as it was sent, unlike the party's own toString, which capitalises it.
    EXPECT_EQ(guest.toString(), "Guest(ANNA maria  de souza)");

    // The two document flags are read but not written back.
    QJsonObject expected = without(without(guestJson(), "has_id_doc_front"), "has_id_doc_back");
    EXPECT_JSON_EQ(guest.toJson(), expected);
}

TEST(GuestRecord, RequiredKeysAreChecked) {
    QList<RequiredKey> keys{
        {"party", JsonKind::object}, {"id", JsonKind::integer},          {"loyalty_tier", JsonKind::integer},
        {"notes", JsonKind::text},   {"food_allergies", JsonKind::text}, {"special_requests", JsonKind::text},
        {"tags", JsonKind::list}};
    keys.append(partyKeys("party."));
    expectRequiredKeys(&Guest::fromJson, guestJson(), keys);
    // An error inside a list names the position, counted from 0, so the text "2" is reported as
    // tags[1].
    EXPECT_TRUE(readErrorOf(&Guest::fromJson, withValue(guestJson(), "tags", QJsonArray{1, "2"}))
                    .contains("tags[1]"));
    EXPECT_TRUE(readErrorOf(&Guest::fromJson, withValue(guestJson(), "dob", "01/05/1990")).contains("dob"));
    // A text isn't converted to a number, even when it holds one.
    EXPECT_TRUE(
        readErrorOf(&Guest::fromJson, withValue(guestJson(), "id_card_type", "2")).contains("id_card_type"));
}

TEST(GuestRecord, OptionalKeysTakeTheirDefaults) {
    QJsonObject input = guestJson();
    for (const char* key : {"id_card_type", "id_card_number", "has_id_doc_front", "has_id_doc_back"}) {
        input.remove(key);
    }
    input.insert("nationality", QJsonValue());
    input.insert("dob", QJsonValue());
    // The other two note fields are empty in the fixture, so with blanks here the guest has no
    // profile notes at all.
    input.insert("notes", "  ");
    const Guest guest = Guest::fromJson(input);
    EXPECT_FALSE(guest.idCardType || guest.idCardNumber || guest.nationality || guest.dob);
    EXPECT_FALSE(guest.hasIdDocFront || guest.hasIdDocBack);
    EXPECT_EQ(guest.dobDisplay(), "-");
    EXPECT_FALSE(guest.hasProfileNotes());

    const QJsonObject written = guest.toJson();
    for (const char* key : {"id_card_type", "id_card_number", "nationality", "dob"}) {
        // The key is checked as well as the null, since the missing values must still be written.
        EXPECT_TRUE(written.contains(key) && written.value(key).isNull()) << key;
    }
    EXPECT_FALSE(written.contains("has_id_doc_front") || written.contains("has_id_doc_back"));
}

TEST(GuestRecord, DateOfBirthKeepsItsZone) {
    const Guest guest = Guest::fromJson(withValue(guestJson(), "dob", "1990-05-01T10:30:00+05:30"));
    // The offset is kept as sent; the time is not converted to UTC or to local time.
    EXPECT_EQ(guest.toJson().value("dob").toString(), "1990-05-01T10:30:00+05:30");
}

}  // namespace
