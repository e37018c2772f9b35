#pragma once

#include <QJsonObject>

// One line of a kitchen order ticket; the ticket editor changes quantity and flags in place.
class KotItem {
public:
    qint64 menuItem = 0;  // the MenuItem id
    qint64 quantity = 1;
    bool cancelled = false;
    bool complimentary = false;

    static KotItem fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
};
