/*
 * Holds a hall as a plain value whose equality and hash cover the same three fields, so it can be
 * a QHash key.
 */
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

// An event space the property rents out.
class Hall {
public:
    qint64 id = 0;
    QString name;
    bool deleted = false;  // disabled

    static Hall fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    QString toString() const;

    friend bool operator==(const Hall&, const Hall&) = default;
};

// New fields must be added here by hand.
inline size_t qHash(const Hall& hall, size_t seed = 0) {
    return qHashMulti(seed, hall.id, hall.name, hall.deleted);
}
