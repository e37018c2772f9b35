/*
 * Answers the room, room type and add-on requests of the demo backend from memory, with a separate
 * record for each property. The essentials hook near the end seeds the current property's record
 * from the essentials it is handed, then writes the stored lists back over them. Until that has
 * happened, answer() leaves room requests alone, except for the new property, which counts as
 * seeded and starts empty. A change-org request only moves currentProperty(), and from then on
 * state() picks the other record.
 */
#include "demo_areas.h"
#include "demo_money.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <map>

// The rooms of the demo property, kept in memory: created, changed, added in bulk and disabled through the
// rooms settings, and handed to the essentials so every screen sees the same list. Room 202 is linked with
// room 201 (a suite that can be let with its side room), room 401 is disabled. Room types and add-ons are
// kept the same way.
namespace {

// What one property has stored. A room holds a nested copy of its room type, not just the id, so a
// change in roomTypes reaches the rooms only through refreshRoomTypesOfRooms().
struct RoomsState {
    bool seeded = false;
    QJsonArray rooms;
    QJsonArray roomTypes;
    QJsonArray addons;
    // One counter for rooms, room types and add-ons, so the three lists share no newly made id. It
    // starts at 1000 because the delete code takes ids below 1000 as seeded records.
    qint64 nextId = 1000;
};

// The second property of the demo account is brand new: no room types or rooms yet, so the board shows
// the help screens that lead to the rooms settings.
constexpr qint64 newPropertyId = 2;
// The third is in Kuwait: the rooms of the first, in Kuwaiti dinars, whose amounts have three decimals.
constexpr qint64 kuwaitPropertyId = 3;

// Returns a reference, so the change-org branch of answer() can assign to it. The static inside
// the function is set up on first use, whichever hook asks first.
qint64& currentProperty() {
    static qint64 id = 1;
    return id;
}

// The record of the current property, made empty by the map on first use. A reference taken before
// a property switch still points at the previous property's record, so fetch it again after one.
RoomsState& state() {
    static std::map<qint64, RoomsState> properties;
    RoomsState& rooms = properties[currentProperty()];
    // Marks the new property as seeded on each access: seed() then copies no rooms into it, and
    // answer() serves its empty lists at once.
    if (currentProperty() == newPropertyId) {
        rooms.seeded = true;
    }
    return rooms;
}

// Copies the lists once per property. Later calls return early, since copying again would wipe out
// what was created or changed in the meantime.
void seed(const QJsonObject& essentials) {
    RoomsState& s = state();
    if (s.seeded) {
        return;
    }
    s.seeded = true;
    s.roomTypes = essentials.value(QStringLiteral("room_types")).toArray();
    s.rooms = essentials.value(QStringLiteral("rooms")).toArray();
    // The extras that bookings of the demo already carry are these items: one list serves both.
    s.addons = QJsonArray();
    // An add-on without a levy_basis gets 0, so each stored add-on has the key; a value that is
    // already there is kept.
    for (const QJsonValue& item : essentials.value(QStringLiteral("room_addons")).toArray()) {
        QJsonObject addon = item.toObject();
        if (!addon.contains(QStringLiteral("levy_basis"))) {
            addon.insert(QStringLiteral("levy_basis"), 0);
        }
        s.addons.append(addon);
    }
    for (qsizetype i = 0; i < s.rooms.size(); ++i) {
        QJsonObject room = s.rooms.at(i).toObject();
        const QString name = room.value(QStringLiteral("name")).toString();
        if (name == QLatin1String("202")) {
            room.insert(QStringLiteral("blocks"), QJsonArray{4});
        } else if (name == QLatin1String("401")) {
            room.insert(QStringLiteral("deleted"), true);
        } else if (name == QLatin1String("103")) {
            room.insert(QStringLiteral("status"), 2);
        }
        // The room edited above is a copy taken out of the array, so the changes count only once
        // it is written back to its index.
        s.rooms[i] = room;
    }
}

// Gives a copy of the type, or nothing for an unknown id. Types marked as deleted are still found,
// so rooms of a disabled type can be saved and refreshed.
std::optional<QJsonObject> roomTypeById(qint64 id) {
    for (const QJsonValue& type : state().roomTypes) {
        if (type.toObject().value(QStringLiteral("id")).toInteger() == id) {
            return type.toObject();
        }
    }
    return std::nullopt;
}

QJsonObject refused(const QString& message) {
    return QJsonObject{
        {QStringLiteral("errors"), QJsonArray{QJsonObject{{QStringLiteral("message"), message}}}}};
}

// A room as the backend answers it: the room type nested, the other keys as sent.
std::optional<QJsonObject> roomFromBody(const QJsonObject& body, qint64 id) {
    // The body names its type by id, while the stored room carries the whole type object; this
    // lookup turns one into the other.
    const std::optional<QJsonObject> type = roomTypeById(body.value(QStringLiteral("room_type")).toInteger());
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    // An unknown type or a name made only of spaces yields nothing, which the callers answer with
    // a 400 before they touch the stored list.
    if (!type || name.isEmpty()) {
        return std::nullopt;
    }
    // Built from nothing rather than from the body, so other keys are dropped and a missing status
    // becomes 1. As deleted is false here, a PUT on a disabled room enables it again.
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("status"), body.value(QStringLiteral("status")).toInteger(1)},
                       {QStringLiteral("room_type"), *type},
                       {QStringLiteral("blocks"), body.value(QStringLiteral("blocks")).toArray()},
                       {QStringLiteral("deleted"), false}};
}

// Linear search by id that returns -1 when there is no such record, so callers must test the
// result before using it as an index.
qsizetype indexOfId(const QJsonArray& list, qint64 id) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).toObject().value(QStringLiteral("id")).toInteger() == id) {
            return i;
        }
    }
    return -1;
}

qsizetype indexOfRoom(qint64 id) {
    return indexOfId(state().rooms, id);
}

// A product record as stored: the body without the keys only the request carries, the tax by its id.
QJsonObject storedProduct(QJsonObject body, qint64 id) {
    // The id given by the caller replaces one sent in the body.
    body.insert(QStringLiteral("id"), id);
    // The request's flat tax_id moves into the nested tax object: a tax_id of 2 ends as the id 2
    // inside tax, next to the keys tax already had. Without a tax_id the id becomes 0.
    const qint64 taxId = body.value(QStringLiteral("tax_id")).toInteger();
    body.remove(QStringLiteral("tax_id"));
    QJsonObject tax = body.value(QStringLiteral("tax")).toObject();
    tax.insert(QStringLiteral("id"), taxId);
    body.insert(QStringLiteral("tax"), tax);
    // Prices with the currency's decimals; a room type's occupancy (its second price) is a count.
    for (const char* key : {"price", "price_mode2", "price_mode3"}) {
        const QString name = QString::fromLatin1(key);
        // The count keeps two decimals in each currency, so the number 2 is stored as "2.00" even
        // where amounts have three. If the body has no price_mode2, it is stored as "0.00".
        body.insert(name, QLatin1String(key) == QLatin1String("price_mode2")
                              ? QString::number(body.value(name).toDouble(), 'f', 2)
                              : demoAmountText(body.value(name)));
    }
    return body;
}

// Create, change and soft delete of a list of products under a collection path. Seeded records (ids below
// 1000) carry history and are kept disabled when deleted.
std::optional<ScriptedReply> productCrud(const RecordedRequest& request, const QString& collection,
                                         QJsonArray& list, bool keepProperties) {
    // New ids come from the current property's counter, so list has to be one of that same
    // property's lists. An empty result means that the path or the method is not handled here.
    RoomsState& s = state();
    if (request.path == collection) {
        if (request.method == QLatin1String("GET")) {
            return ScriptedReply::json(200, list);
        }
        if (request.method == QLatin1String("POST")) {
            QJsonObject record = storedProduct(request.json().toObject(), s.nextId++);
            if (!keepProperties) {
                record.remove(QStringLiteral("properties"));
            }
            list.append(record);
            return ScriptedReply::json(201, record);
        }
        return std::nullopt;
    }
    // The greedy first group runs up to the last slash before the number: "/api/rooms/types/7/"
    // splits into "/api/rooms/types/" and 7. A deeper path leaves a different prefix and fails the
    // comparison with collection.
    static const QRegularExpression one(QStringLiteral("^(.*/)(\\d+)/$"));
    const QRegularExpressionMatch match = one.match(request.path);
    if (!match.hasMatch() || match.captured(1) != collection) {
        return std::nullopt;
    }
    const qint64 id = match.captured(2).toLongLong();
    const qsizetype index = indexOfId(list, id);
    if (index < 0) {
        return ScriptedReply::json(404,
                                   QJsonObject{{QStringLiteral("detail"), QStringLiteral("Not found.")}});
    }
    if (request.method == QLatin1String("PUT")) {
        // A PUT replaces the whole record, so fields left out of the body are lost. That includes
        // the deleted flag, which is how a disabled record comes back.
        QJsonObject record = storedProduct(request.json().toObject(), id);
        if (!keepProperties) {
            record.remove(QStringLiteral("properties"));
        }
        list[index] = record;
        return ScriptedReply::json(200, record);
    }
    if (request.method == QLatin1String("DELETE")) {
        if (id < 1000) {
            QJsonObject record = list.at(index).toObject();
            record.insert(QStringLiteral("deleted"), true);
            list[index] = record;
        } else {
            list.removeAt(index);
        }
        return ScriptedReply::json(200, QJsonObject{});
    }
    return std::nullopt;
}

// Rooms show their room type as it is now.
void refreshRoomTypesOfRooms() {
    RoomsState& s = state();
    for (qsizetype i = 0; i < s.rooms.size(); ++i) {
        QJsonObject room = s.rooms.at(i).toObject();
        const qint64 typeId =
            room.value(QStringLiteral("room_type")).toObject().value(QStringLiteral("id")).toInteger();
        // A room whose type is no longer in the list keeps the last copy it had.
        if (const std::optional<QJsonObject> type = roomTypeById(typeId)) {
            room.insert(QStringLiteral("room_type"), *type);
            s.rooms[i] = room;
        }
    }
}

std::optional<ScriptedReply> answer(const RecordedRequest& request) {
    static const QRegularExpression changeProperty(QStringLiteral("^/api/user/change-org/(\\d+)/?$"));
    // The switch comes before the seeded check below, because a property has to be selectable
    // before its lists exist.
    if (const QRegularExpressionMatch match = changeProperty.match(request.path); match.hasMatch()) {
        const qint64 chosen = match.captured(1).toLongLong();
        // Ids other than the two special ones select the first property, so a request for 7 ends
        // at 1.
        currentProperty() = chosen == newPropertyId || chosen == kuwaitPropertyId ? chosen : 1;
        return ScriptedReply::json(200, QJsonObject{});
    }
    RoomsState& s = state();
    // Before seeding the lists are empty, and answering from them would look like a property
    // without rooms.
    if (!s.seeded || !request.path.startsWith(QLatin1String("/api/rooms/"))) {
        return std::nullopt;
    }
    static const QRegularExpression oneRoom(QStringLiteral("^/api/rooms/(\\d+)/$"));
    const QRegularExpressionMatch match = oneRoom.match(request.path);
    const QString route = request.method + QLatin1Char(' ') + request.path;
    if (route == QLatin1String("GET /api/rooms/")) {
        return ScriptedReply::json(200, s.rooms);
    }
    if (request.path.startsWith(QLatin1String("/api/rooms/types/"))) {
        std::optional<ScriptedReply> reply =
            productCrud(request, QStringLiteral("/api/rooms/types/"), s.roomTypes, true);
        // Has to follow productCrud(), which changes the types that the rooms are refreshed from.
        // It also runs after a plain read, where the types have not changed.
        refreshRoomTypesOfRooms();
        return reply;
    }
    if (request.path.startsWith(QLatin1String("/api/rooms/addons/"))) {
        return productCrud(request, QStringLiteral("/api/rooms/addons/"), s.addons, false);
    }
    if (route == QLatin1String("POST /api/rooms/")) {
        // The id is only borrowed here; the counter moves on after the body is accepted, so a
        // refused room uses none.
        const std::optional<QJsonObject> room = roomFromBody(request.json().toObject(), s.nextId);
        if (!room) {
            return ScriptedReply::json(400, refused(QStringLiteral("A room needs a name and a room type.")));
        }
        ++s.nextId;
        s.rooms.append(*room);
        return ScriptedReply::json(201, *room);
    }
    if (route == QLatin1String("POST /api/rooms/bulk/")) {
        QJsonArray created;
        for (const QJsonValue& entry : request.json().toArray()) {
            // Each entry of the bulk array is a string that itself holds a JSON object, hence the
            // second parse. Text that does not parse becomes an empty object and is refused below.
            const QJsonObject body = QJsonDocument::fromJson(entry.toString().toUtf8()).object();
            const std::optional<QJsonObject> room = roomFromBody(body, s.nextId);
            if (!room) {
                // Leaving here adds no room at all, since the accepted ones have so far gone only
                // into created. If the third entry is bad, the first two are dropped as well,
                // though their ids stay used.
                return ScriptedReply::json(
                    400, refused(QStringLiteral("Every room needs a name and a room type.")));
            }
            ++s.nextId;
            created.append(*room);
        }
        for (const QJsonValue& room : created) {
            s.rooms.append(room);
        }
        return ScriptedReply::json(201, created);
    }
    if (match.hasMatch()) {
        const qint64 id = match.captured(1).toLongLong();
        const qsizetype index = indexOfRoom(id);
        if (index < 0) {
            return ScriptedReply::json(404,
                                       QJsonObject{{QStringLiteral("detail"), QStringLiteral("Not found.")}});
        }
        if (request.method == QLatin1String("PUT")) {
            const std::optional<QJsonObject> room = roomFromBody(request.json().toObject(), id);
            if (!room) {
                return ScriptedReply::json(400,
                                           refused(QStringLiteral("A room needs a name and a room type.")));
            }
            s.rooms[index] = *room;
            return ScriptedReply::json(200, *room);
        }
        if (request.method == QLatin1String("DELETE")) {
            // The seeded rooms carry past bookings: they are kept, disabled. New ones go for good.
            if (id < 1000) {
                QJsonObject room = s.rooms.at(index).toObject();
                room.insert(QStringLiteral("deleted"), true);
                s.rooms[index] = room;
            } else {
                s.rooms.removeAt(index);
            }
            return ScriptedReply::json(200, QJsonObject{});
        }
    }
    return std::nullopt;
}

const DemoArea area(&answer);
const DemoConfigArea properties([](QJsonObject& config) {
    QJsonArray list = config.value(QStringLiteral("super_admin")).toArray();
    list.append(QJsonObject{{QStringLiteral("id"), newPropertyId},
                            {QStringLiteral("name_hotel"), QStringLiteral("Lakeside Cabins (new)")}});
    list.append(QJsonObject{{QStringLiteral("id"), kuwaitPropertyId},
                            {QStringLiteral("name_hotel"), QStringLiteral("Gulf Pearl Suites")}});
    config.insert(QStringLiteral("super_admin"), list);
    // The name, and for Kuwait also the country and currency, are overridden only while that
    // property is current. For the first property the configuration keeps the values it came with.
    if (currentProperty() == newPropertyId) {
        config.insert(QStringLiteral("org_name_hotel"), QStringLiteral("Lakeside Cabins (new)"));
    }
    if (currentProperty() == kuwaitPropertyId) {
        config.insert(QStringLiteral("org_name_hotel"), QStringLiteral("Gulf Pearl Suites"));
        config.insert(QStringLiteral("org_country"), QStringLiteral("KW"));
        config.insert(QStringLiteral("org_currency"), QStringLiteral("KWD"));
    }
});
const DemoEssentialsArea lists([](QJsonObject& essentials) {
    // Seeding must come first, because it reads the same keys that the next lines overwrite. For
    // the new property it does nothing, and the given lists are replaced by that property's own.
    seed(essentials);
    essentials.insert(QStringLiteral("rooms"), state().rooms);
    essentials.insert(QStringLiteral("room_types"), state().roomTypes);
    essentials.insert(QStringLiteral("room_addons"), state().addons);
    if (essentials.value(QStringLiteral("taxes")).toArray().isEmpty()) {
        // Fallback taxes with five component slots, of which only the first is used: tax(2, "VAT
        // 19%", 19) gets a comp_1_rate of "19.00", and components 2 to 5 have no name and "0.00".
        // Only tax 1 is not editable.
        const auto tax = [](int id, const char* title, double rate) {
            QJsonObject record{{QStringLiteral("id"), id},
                               {QStringLiteral("title"), QString::fromUtf8(title)},
                               {QStringLiteral("editable"), id != 1}};
            for (int i = 1; i <= 5; ++i) {
                record.insert(QStringLiteral("comp_%1").arg(i), i == 1 ? QStringLiteral("VAT") : QString());
                record.insert(QStringLiteral("comp_%1_rate").arg(i),
                              i == 1 ? QString::number(rate, 'f', 2) : QStringLiteral("0.00"));
            }
            return record;
        };
        essentials.insert(QStringLiteral("taxes"), QJsonArray{tax(1, "VAT", 7), tax(2, "VAT 19%", 19)});
    }
});

}  // namespace

// Follows the latest property switch: KWD for the third property, EUR for the other two.
QString demoPropertyCurrency() {
    return currentProperty() == kuwaitPropertyId ? QStringLiteral("KWD") : QStringLiteral("EUR");
}
