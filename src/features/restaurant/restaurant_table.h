#pragma once

#include <QJsonObject>
#include <QString>

// A dining table; taken-out tables stay on the backend with `deleted` set.
class RestaurantTable {
public:
    qint64 id = 0;
    QString name;
    bool deleted = false;

    static RestaurantTable fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    QString toString() const;

    friend bool operator==(const RestaurantTable&, const RestaurantTable&) = default;
};
