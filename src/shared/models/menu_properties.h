#pragma once

#include <QHash>
#include <QJsonObject>

// A dish's place on the restaurant menu.
class MenuProperties {
public:
    qint64 category = 0;  // the MenuCategory id
    qint64 priority = 0;  // position on the menu
    bool bestSeller = false;

    static MenuProperties fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    friend bool operator==(const MenuProperties&, const MenuProperties&) = default;
};

inline size_t qHash(const MenuProperties& properties, size_t seed = 0) {
    return qHashMulti(seed, properties.category, properties.priority, properties.bestSeller);
}
