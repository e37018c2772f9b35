// The guest register of the demo property: about 45 guests with tiers, notes, tags and past stays, kept in
// memory so that adding, editing and disabling show at once; identity photos go to a storage address on this
// backend and are viewed as a sample picture.
#include "demo_guests.h"
#include "demo_areas.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QUrlQuery>

// Declared here, outside the unnamed namespace, because tagAnswer() needs the list before its
// definition near the end. It hands out a reference, so a tag that tagAnswer() appends or replaces
// is what demoTags() returns next.
QJsonArray& storedDemoTags();

namespace {

// Disabling a guest clears active and keeps the record. The guest list and demoAddedGuests() pass
// over such guests, while demoGuestName() and demoGuest() still find them, so a record that refers
// to a disabled guest keeps its name.
struct Stored {
    QJsonObject guest;
    bool active = true;
};

// Guests added in the demo are numbered from here on.
constexpr qint64 firstAddedGuestId = 100;

// The store is built on first use, so it does not depend on the order in which static objects are
// set up. The map is sorted by id, which gives the guest list its order and puts added guests
// after the seeded ones.
QMap<qint64, Stored>& guests() {
    static QMap<qint64, Stored> store;
    return store;
}

// The starting value is overwritten by seed(), so an id may be taken only after seed() has run;
// answer() sees to that by seeding first.
qint64& nextId() {
    static qint64 id = 1000;
    return id;
}

// Builds the contact block inside a guest. An empty email becomes JSON null, and an empty city
// blanks the address and postcode too. Both are worked out from the id: guest 1 lives at "4 Lake
// Road" (1 % 90 + 3) with postcode 8007 (8000 + 7).
QJsonObject party(qint64 id, const QString& name, const QString& email, qint64 code, qint64 number,
                  const QString& city, const QString& country) {
    return QJsonObject{
        {"id", id},
        {"name", name},
        {"email", email.isEmpty() ? QJsonValue() : QJsonValue(email)},
        {"contact_number_country_code", code},
        {"contact_number", number},
        {"address", city.isEmpty() ? QString() : QStringLiteral("%1 Lake Road").arg(id % 90 + 3)},
        {"city_district_town", city},
        {"pincode", city.isEmpty() ? QString() : QStringLiteral("%1").arg(8000 + id * 7 % 900)},
        {"state", QString()},
        {"country", country},
        {"tax_number", QJsonValue()}};
}

// A real date of birth in the years 1960 to 1999, as the register keeps it.
QString dateOfBirth(int index) {
    // The month stays within 1 to 9 and the day within 10 to 18, so the date exists in each month
    // it can fall in. Index 12 gives 1972-04-13.
    const QDate date(1960 + index % 40, index % 9 + 1, 10 + index % 9);
    return date.toString(Qt::ISODate) + QStringLiteral("T00:00:00");
}

// Fills the register once. Guests are disabled but not taken out of the map, so the emptiness test
// cannot let a second seeding through and overwrite edits.
void seed() {
    if (!guests().isEmpty()) {
        return;
    }
    // With 15 first names and 9 last names, the pairs repeat only after 45 steps, so the 45 guests
    // all get different names. Changing the length of either list can bring duplicates.
    const QStringList first{"Anna", "Lukas", "Sofia", "Marco", "Emma", "Jonas", "Lea", "Felix",
                            "Mia",  "Noah",  "Clara", "Elias", "Lena", "Paul",  "Nina"};
    const QStringList last{"Lopez",  "Meier",   "Rossi", "Keller", "Dubois",
                           "Schmid", "Fischer", "Weber", "Bianchi"};
    // Cities and countries are read with the same index, so both lists must keep the same length
    // and order. The empty city yields guests without an address.
    const QStringList cities{"Zurich", "Lyon", "Munich", "", "Vienna", "Milan", "Basel", "Geneva"};
    const QStringList countries{"CH", "FR", "DE", "CH", "AT", "IT", "CH", "CH"};
    for (int i = 0; i < 45; ++i) {
        const qint64 id = i + 1;
        const QString name =
            i == 0 ? QStringLiteral("Anna Maria Lopez")
                   : QString(first.at(i % first.size()) + QLatin1Char(' ') + last.at(i % last.size()));
        const QString email =
            i % 4 == 3 ? QString()
                       : QString(name.toLower().replace(QLatin1Char(' '), QLatin1Char('.')) + "@example.com");
        // The remainders of i spread the optional fields, so that filled and empty cases both
        // occur. For the tier, the test for 5 comes before the test for 3: i = 15 gives tier 3, i
        // = 3 gives tier 2 and i = 1 gives tier 1. Tag 41 must exist in storedDemoTags().
        QJsonObject guest{
            {"party", party(id, name, email, i % 3 == 0 ? 41 : 49, 612345000 + i * 37,
                            cities.at(i % cities.size()), countries.at(i % countries.size()))},
            {"id", id},
            {"id_card_type", i % 2 == 0 ? QJsonValue(1) : QJsonValue()},
            {"id_card_number", i % 2 == 0 ? QJsonValue(QStringLiteral("X%1").arg(48211 + i)) : QJsonValue()},
            {"nationality", countries.at(i % countries.size())},
            {"dob", i % 3 == 1 ? QJsonValue() : QJsonValue(dateOfBirth(i))},
            {"loyalty_tier", i % 5 == 0 ? 3 : (i % 3 == 0 ? 2 : 1)},
            {"notes", i % 6 == 0 ? QStringLiteral("Prefers a quiet room away from the lift.") : QString()},
            {"food_allergies", i % 7 == 0 ? QStringLiteral("Severe peanut allergy") : QString()},
            {"special_requests", i % 5 == 0 ? QStringLiteral("Extra pillows, late check-out") : QString()},
            {"tags", i % 4 == 0 ? QJsonArray{41} : QJsonArray()},
            {"has_id_doc_front", i == 0},
            {"has_id_doc_back", false}};
        guests().insert(id, Stored{guest, true});
    }
    // Seeded ids end at 45, and added ones start at firstAddedGuestId. demoAddedGuests() tells the
    // two apart by this gap alone, so a seeded id must stay below it.
    nextId() = firstAddedGuestId;
}

// The text a search runs against: name, a space, then the number without its country code. A query
// such as "lopez 6123" can therefore match across both.
QString searchTextOf(const QJsonObject& guest) {
    const QJsonObject owner = guest.value("party").toObject();
    return QString(owner.value("name").toString() + QLatin1Char(' ') +
                   QString::number(owner.value("contact_number").toInteger()));
}

// Answers the list in three steps: filter the active guests, cut out the page, then add the guest
// asked for by "include". The count is that of all matches before paging, so a pager can work out
// how many pages there are.
QJsonObject listAnswer(const RecordedRequest& request) {
    const QString q = request.queryValue("q").trimmed();
    // Without a limit, up to 1000 guests are answered. A missing offset reads as 0; offset 12 with
    // limit 12 gives the matches at positions 12 to 23.
    const int limit = request.queryValue("limit").isEmpty() ? 1000 : request.queryValue("limit").toInt();
    const int offset = request.queryValue("offset").toInt();
    const qint64 include = request.queryValue("include").toLongLong();
    QJsonArray matching;
    for (const Stored& stored : std::as_const(guests())) {
        if (stored.active && (q.isEmpty() || searchTextOf(stored.guest).contains(q, Qt::CaseInsensitive))) {
            matching.append(stored.guest);
        }
    }
    QJsonArray page;
    for (int i = offset; i < matching.size() && i < offset + limit; ++i) {
        page.append(matching.at(i));
    }
    // The included guest is added even if it is disabled, does not match the search or lies on
    // another page, so a form can show a guest it already refers to. It is not added to the count.
    if (include > 0 && guests().contains(include)) {
        const QJsonObject wanted = guests().value(include).guest;
        // Compares whole records, so a guest already on the page is not listed twice.
        if (!page.contains(wanted)) {
            page.append(wanted);
        }
    }
    return QJsonObject{{"items", page}, {"count", matching.size()}};
}

// Turns a request body into the record to store. The id is forced into both the guest and its
// party, whatever the body says. Other fields come from the body alone, so a PUT replaces the
// record and does not merge it. An empty previous record, as for a new guest, gives false photo
// flags and no tags.
QJsonObject saved(QJsonObject body, qint64 id, const QJsonObject& previous) {
    body.insert("id", id);
    QJsonObject owner = body.value("party").toObject();
    owner.insert("id", id);
    body.insert("party", owner);
    // The photo flags are taken from the stored record, because only documentAnswer() may change
    // them; a form that sends them back cannot alter them.
    body.insert("has_id_doc_front", previous.value("has_id_doc_front").toBool());
    body.insert("has_id_doc_back", previous.value("has_id_doc_back").toBool());
    // A body without a tag array keeps the present tags; an empty array clears them.
    if (!body.value("tags").isArray()) {
        body.insert("tags", previous.value("tags").toArray());
    }
    return body;
}

// Past stays are worked out from the id and not stored, so the same guest gets the same answer
// each time. The count is id % 4, so guests whose id divides by 4 have none. Guest 6 has two, the
// first from 2025-03-17 (10 January plus 66 days) to 2025-03-19.
QJsonArray history(qint64 guestId) {
    QJsonArray stays;
    const int count = int(guestId % 4);
    for (int i = 0; i < count; ++i) {
        const QDate start = QDate(2025, 1, 10).addDays(int(guestId * 11 + i * 47) % 300);
        // The stay id joins guest id and index: guest 6 gets 60 and 61. This stays unique as long
        // as a guest has fewer than ten stays. The third stay has no room, to show that case.
        stays.append(
            QJsonObject{{"id", guestId * 10 + i},
                        {"start", QString(start.toString(Qt::ISODate) + "T14:00:00")},
                        {"end", QString(start.addDays(2 + i).toString(Qt::ISODate) + "T11:00:00")},
                        {"room_type", i % 2 == 0 ? 1 : 2},
                        {"folio", 500 + guestId * 3 + i},
                        {"room", i == 2 ? QJsonValue() : QJsonValue(i % 2 == 0 ? 1 + guestId % 3 : 4)}});
    }
    return stays;
}

// Writes the lowest byte first, as BMP headers need it: 640 in four bytes becomes 80 02 00 00 in
// hexadecimal.
QByteArray littleEndian(quint32 value, int bytes) {
    QByteArray out;
    for (int i = 0; i < bytes; ++i) {
        out.append(char((value >> (8 * i)) & 0xFF));
    }
    return out;
}

// A made-up identity card, drawn pixel by pixel as a 24-bit BMP so the demo needs no image library.
QByteArray sampleCard() {
    constexpr int width = 640;
    constexpr int height = 400;
    // BMP rows are padded to a multiple of four bytes. At width 640 the row is 1920 bytes and
    // needs no padding, but another width may.
    const int rowBytes = (width * 3 + 3) & ~3;
    QByteArray pixels(rowBytes * height, '\0');
    for (int y = 0; y < height; ++y) {
        const int top = height - 1 - y;  // BMP rows run bottom-up
        for (int x = 0; x < width; ++x) {
            // The background colour, kept where no shape below applies: a band across the top 70
            // rows, a block on the left, and bars on the right that repeat every 45 rows, such as
            // rows 165 to 178.
            int r = 0xE3, g = 0xEE, b = 0xF7;
            if (top < 70) {
                r = 0x2B, g = 0x4C, b = 0x7E;
            } else if (x > 40 && x < 200 && top > 110 && top < 330) {
                r = 0xB0, g = 0xBE, b = 0xC5;
            } else if (x > 240 && x < 590 && (top - 120) % 45 < 14 && top > 110 && top < 330) {
                r = 0x90, g = 0xA4, b = 0xAE;
            }
            // A pixel is stored as blue, green, red. The row offset uses rowBytes, so that padding
            // is counted.
            const int at = y * rowBytes + x * 3;
            pixels[at] = char(b);
            pixels[at + 1] = char(g);
            pixels[at + 2] = char(r);
        }
    }
    QByteArray file("BM");
    // The pixels start at byte 54, after a 14-byte file header and a 40-byte info header. The file
    // size is 54 + 768000 = 768054 bytes.
    file += littleEndian(quint32(54 + pixels.size()), 4) + littleEndian(0, 4) + littleEndian(54, 4);
    // The fields must keep this order and these widths, as readers find them by position. The
    // positive height says that rows run bottom-up, which the drawing loop relies on.
    file += littleEndian(40, 4) + littleEndian(width, 4) + littleEndian(height, 4) + littleEndian(1, 2) +
            littleEndian(24, 2) + littleEndian(0, 4) + littleEndian(quint32(pixels.size()), 4) +
            littleEndian(2835, 4) + littleEndian(2835, 4) + littleEndian(0, 4) + littleEndian(0, 4);
    return file + pixels;
}

// Links are built from the Host header, so they lead back to the address and port the client
// itself used.
QString origin(const RecordedRequest& request) {
    return QString(QStringLiteral("http://") + QString::fromLatin1(request.header("Host")));
}

QJsonObject documentState(const QJsonObject& guest) {
    return QJsonObject{{"has_id_doc_front", guest.value("has_id_doc_front").toBool()},
                       {"has_id_doc_back", guest.value("has_id_doc_back").toBool()},
                       {"id_doc_uploaded", QJsonValue()}};
}

// Handles what follows "document/" in a guest's path. An upload takes three calls: ask for an
// address, PUT the file there, then POST the side, and only this last call sets the flag. The id
// must be in the register, since guests()[id] would otherwise create an empty guest; answer()
// checks this first.
std::optional<ScriptedReply> documentAnswer(const RecordedRequest& request, qint64 id, const QString& rest) {
    Stored& stored = guests()[id];
    if (request.method == "POST" && rest == "upload-url/") {
        const QString key = QStringLiteral("guest-%1-%2").arg(id).arg(QDateTime::currentMSecsSinceEpoch());
        return ScriptedReply::json(
            200, QJsonObject{{"upload_url", QString(origin(request) + "/demo-files/upload/" + key)},
                             {"key", key}});
    }
    if (request.method == "POST" && rest.isEmpty()) {
        // Side 2 is the back; any other value, a missing one included, counts as the front.
        const int side = request.json().toObject().value("side").toInt();
        stored.guest.insert(side == 2 ? "has_id_doc_back" : "has_id_doc_front", true);
        return ScriptedReply::json(200, documentState(stored.guest));
    }
    // Matches "1/" and "2/" for a side itself and "2/view-url/" for its picture; the second
    // capture is empty for the plain form, which is how the two branches below tell them apart.
    static const QRegularExpression sidePath(QStringLiteral("^([12])/(view-url/)?$"));
    const QRegularExpressionMatch match = sidePath.match(rest);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int side = match.captured(1).toInt();
    if (request.method == "POST" && !match.captured(2).isEmpty()) {
        return ScriptedReply::json(
            200,
            QJsonObject{{"url", QString(origin(request) + "/demo-files/id-sample.bmp")}, {"expires_in", 60}});
    }
    if (request.method == "DELETE" && match.captured(2).isEmpty()) {
        stored.guest.insert(side == 2 ? "has_id_doc_back" : "has_id_doc_front", false);
        return ScriptedReply::json(200, documentState(stored.guest));
    }
    return std::nullopt;
}

// Answers the tag paths and gives nothing for others, which lets answer() go on to the guest
// paths.
std::optional<ScriptedReply> tagAnswer(const RecordedRequest& request) {
    if (request.method == "GET" && request.path == "/api/tags/") {
        return ScriptedReply::json(200, demoTags());
    }
    if (request.method == "POST" && request.path == "/api/tags/") {
        QJsonObject tag = request.json().toObject();
        // The new id is one above the highest in the list: the seeded tags end at 43, so the first
        // added tag gets 44.
        int next = 1;
        for (const QJsonValue& stored : storedDemoTags()) {
            next = qMax(next, stored.toObject().value("id").toInt() + 1);
        }
        tag.insert("id", next);
        storedDemoTags().append(tag);
        return ScriptedReply::json(201, tag);
    }
    static const QRegularExpression tagPath(QStringLiteral("^/api/tags/(\\d+)/$"));
    if (const QRegularExpressionMatch match = tagPath.match(request.path);
        match.hasMatch() && request.method == "PUT") {
        QJsonObject tag = request.json().toObject();
        // The id in the path wins over one in the body, so an edit cannot renumber a tag.
        tag.insert("id", match.captured(1).toInt());
        QJsonArray& tags = storedDemoTags();
        for (int i = 0; i < tags.size(); ++i) {
            if (tags.at(i).toObject().value("id").toInt() == match.captured(1).toInt()) {
                tags[i] = tag;
                return ScriptedReply::json(200, tag);
            }
        }
        return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
    }
    // The captures are the action, the kind of object, its id and the tag id. Only a known guest
    // is changed here; another kind or an unknown guest gets the same answer without a change.
    static const QRegularExpression assignment(
        QStringLiteral("^/api/tags/(assign|unassign)/(\\w+)/(\\d+)/(\\d+)/$"));
    const QRegularExpressionMatch match = assignment.match(request.path);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const bool assign = match.captured(1) == "assign";
    const qint64 objectId = match.captured(3).toLongLong();
    const qint64 tagId = match.captured(4).toLongLong();
    if (match.captured(2) == "guest" && guests().contains(objectId)) {
        QJsonObject& guest = guests()[objectId].guest;
        QJsonArray tags = guest.value("tags").toArray();
        // Assigning a tag the guest already has changes nothing, so the list holds no duplicate.
        if (assign && !tags.contains(tagId)) {
            tags.append(tagId);
        } else if (!assign) {
            // Runs from the end, because removeAt() shifts the later entries and a forward loop
            // would skip one.
            for (qsizetype i = tags.size() - 1; i >= 0; --i) {
                if (tags.at(i).toInteger() == tagId) {
                    tags.removeAt(i);
                }
            }
        }
        // The array above is a copy, so it has to be put back for the change to reach the
        // register.
        guest.insert("tags", tags);
    }
    return ScriptedReply::json(200, QJsonObject{{"detail", assign ? "Tag assigned." : "Tag removed."}});
}

// Tries the paths one after another; an empty result means that the request is not for this area.
// Seeding comes first, as the handlers below read the register.
std::optional<ScriptedReply> answer(const RecordedRequest& request) {
    seed();
    if (request.path == "/demo-files/id-sample.bmp" && request.method == "GET") {
        ScriptedReply reply;
        reply.body = sampleCard();
        reply.contentType = "image/bmp";
        return reply;
    }
    // The uploaded bytes are not kept; viewing a document leads to the sample card instead.
    if (request.path.startsWith("/demo-files/upload/") && request.method == "PUT") {
        return ScriptedReply::empty(200);
    }
    if (std::optional<ScriptedReply> tags = tagAnswer(request)) {
        return tags;
    }
    if (request.path == "/api/guests/") {
        if (request.method == "GET") {
            return ScriptedReply::json(200, listAnswer(request));
        }
        if (request.method == "POST") {
            const QJsonObject body = request.json().toObject();
            if (body.value("party").toObject().value("name").toString().trimmed().isEmpty()) {
                return ScriptedReply::json(400, QJsonObject{{"detail", "A guest needs a name."}});
            }
            // The id is taken after the name check, so a refused request uses up no number.
            const qint64 id = nextId()++;
            const QJsonObject guest = saved(body, id, QJsonObject());
            guests().insert(id, Stored{guest, true});
            return ScriptedReply::json(201, guest);
        }
    }
    // For /api/guests/5/document/1/view-url/ the captures are "5", "document/1/view-url/" and
    // "1/view-url/"; the last goes to documentAnswer().
    static const QRegularExpression guestPath(QStringLiteral("^/api/guests/(\\d+)/(document/(.*))?$"));
    const QRegularExpressionMatch match = guestPath.match(request.path);
    if (match.hasMatch()) {
        const qint64 id = match.captured(1).toLongLong();
        // Must come before the guests()[id] accesses below, which would add an empty guest for an
        // unknown id.
        if (!guests().contains(id)) {
            return ScriptedReply::json(404, QJsonObject{{"detail", "Not found."}});
        }
        if (!match.captured(2).isEmpty()) {
            return documentAnswer(request, id, match.captured(3));
        }
        if (request.method == "PUT") {
            const QJsonObject guest = saved(request.json().toObject(), id, guests().value(id).guest);
            // Only the record is replaced and active is left alone, so editing a disabled guest
            // does not enable it again.
            guests()[id].guest = guest;
            return ScriptedReply::json(200, guest);
        }
        if (request.method == "DELETE") {
            guests()[id].active = false;
            return ScriptedReply::json(200, QJsonObject{{"detail", "Guest disabled."}});
        }
    }
    static const QRegularExpression historyPath(QStringLiteral("^/api/folio/guest/(\\d+)/$"));
    const QRegularExpressionMatch stays = historyPath.match(request.path);
    if (stays.hasMatch() && request.method == "GET") {
        return ScriptedReply::json(200, history(stays.captured(1).toLongLong()));
    }
    return std::nullopt;
}

// Hands answer() over during static initialisation. Nothing is seeded at that point; the data is
// built at the first request or lookup.
const DemoArea guestsArea(&answer);

}  // namespace

// The tags in memory, so that the tags settings page can add and change them.
QJsonArray& storedDemoTags() {
    // The lambda runs once, at the first call; afterwards the list holds whatever tagAnswer() has
    // made of it.
    static QJsonArray tags = [] {
        const auto tag = [](int id, const char* name, int category, int color) {
            return QJsonObject{{"id", id}, {"name", name}, {"category", category}, {"color_code", color}};
        };
        return QJsonArray{tag(21, "VIP Guest", 20, 5),       tag(22, "Honeymoon", 20, 4),
                          tag(23, "Early Check-in", 20, 1),  tag(31, "Corporate Invoice", 30, 3),
                          tag(32, "Needs Follow-up", 30, 2), tag(41, "Regular", 40, 1),
                          tag(42, "Vegetarian", 40, 3),      tag(43, "Prefers WhatsApp", 40, 5)};
    }();
    return tags;
}

QJsonArray demoTags() {
    return storedDemoTags();
}

// Uses constFind(), since operator[] would add an empty guest for an unknown id. Disabled guests
// are found as well.
QString demoGuestName(qint64 guestId) {
    seed();
    const auto found = guests().constFind(guestId);
    return found == guests().cend() ? QString()
                                    : found->guest.value("party").toObject().value("name").toString();
}

QJsonObject demoGuest(qint64 guestId) {
    seed();
    const auto found = guests().constFind(guestId);
    return found == guests().cend() ? QJsonObject() : found->guest;
}

QJsonArray demoAddedGuests() {
    seed();
    QJsonArray added;
    // Walks the map in id order, so the guests come in the order they were added; disabled ones
    // are left out.
    for (auto it = guests().cbegin(); it != guests().cend(); ++it) {
        if (it.key() >= firstAddedGuestId && it->active) {
            added.append(it->guest);
        }
    }
    return added;
}
