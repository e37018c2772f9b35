/*
 * Reads travel-agency holds from JSON, writes them under the same keys and describes one in a line
 * of localized text. The hold leaves its nested source object to OTASource in both directions, so
 * a new source field is added there alone.
 */
#include "features/folios/ota_block.h"

#include "app_localizations.h"
#include "core/utilities.h"
#include "session/ota_brand.h"
#include "session/user_config.h"
#include "shared/json_record.h"
#include "shared/models/folio_json.h"
#include "shared/models/rooms_models.h"

using namespace folio_json;

OTASource OTASource::fromJson(const QJsonObject& json) {
    OTASource source;
    source.id = readId(json, "id");
    source.room = readId(json, "room");
    source.ota = json::requireString(json, "ota");
    return source;
}

QJsonObject OTASource::toJson() const {
    return QJsonObject{{"id", id}, {"room", room}, {"ota", ota}};
}

OTABlock OTABlock::fromJson(const QJsonObject& json) {
    OTABlock block;
    block.id = readId(json, "id");
    block.uid = json::requireString(json, "uid");
    block.source = json::requireRecord(json, "source", &OTASource::fromJson);
    block.start = readMoment(json, "start");
    block.end = readMoment(json, "end");
    return block;
}

QJsonObject OTABlock::toJson() const {
    return QJsonObject{{"id", id},
                       {"uid", uid},
                       {"source", source.toJson()},
                       {"start", momentValue(start)},
                       {"end", momentValue(end)}};
}

QString OTABlock::displayDetails(const QList<Room>& rooms, const UserConfig& config,
                                 const AppLocalizations& l10n) const {
    // Starts with the fallback, which a match in the loop replaces: a hold on room 12 that is not
    // in the list is shown as "#12".
    QString roomName = QStringLiteral("#%1").arg(source.room);
    for (const Room& room : rooms) {
        if (room.id == source.room) {
            roomName = room.name;
            break;
        }
    }
    // The moments are converted to local time before the date is taken, since the day can differ:
    // 23:00 UTC on 3 May is already 4 May at UTC+2.
    return l10n.folioOtaBlockDetails(otaLabel(config, source.ota), roomName,
                                     shortDateFmt.format(start.toLocalTime().date()),
                                     shortDateFmt.format(end.toLocalTime().date()));
}
