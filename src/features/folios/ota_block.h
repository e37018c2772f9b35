#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

class AppLocalizations;
class Room;
struct UserConfig;

// Which room a travel agency holds, and for which agency.
struct OTASource {
    qint64 id = 0;
    qint64 room = 0;
    QString ota;

    static OTASource fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

// A room held by an online travel agency or channel for a date range. The client only reads holds.
struct OTABlock {
    qint64 id = 0;
    QString uid;
    OTASource source;
    QDateTime start;
    QDateTime end;

    static OTABlock fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    // The hold's agency, room and dates for the hold dialog and the new-booking form. rooms: the property's
    // rooms; a room that is not among them is named by its id.
    QString displayDetails(const QList<Room>& rooms, const UserConfig& config,
                           const AppLocalizations& l10n) const;
};
