/*
 * A menu section as a plain value that can be compared and used as a hash key.
 */
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

// A section of the restaurant menu.
class MenuCategory {
public:
    qint64 id = 0;
    QString name;
    qint64 priority = 0;  // display position
    bool deleted = false;

    static MenuCategory fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    QString toString() const;

    friend bool operator==(const MenuCategory&, const MenuCategory&) = default;
};

// Hashes the same four fields that the defaulted equality compares, so equal categories hash
// alike.
inline size_t qHash(const MenuCategory& category, size_t seed = 0) {
    return qHashMulti(seed, category.id, category.name, category.priority, category.deleted);
}
