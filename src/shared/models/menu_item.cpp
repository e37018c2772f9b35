/*
 * Adds the menu properties to what Product already reads and writes; the product keys stay at the
 * top level.
 */
#include "shared/models/menu_item.h"

#include "shared/json_record.h"

MenuItem MenuItem::fromJson(const QJsonObject& object) {
    MenuItem item;
    // Assigns just the Product part of item; properties is filled next.
    static_cast<Product&>(item) = Product::fromJson(object);
    item.properties = json::requireRecord(object, QStringLiteral("properties"), &MenuProperties::fromJson);
    return item;
}

OrderedJsonObject MenuItem::toJson() const {
    OrderedJsonObject object = Product::toJson();
    object.insert(QStringLiteral("properties"), properties.toJson());
    return object;
}

size_t qHash(const MenuItem& item, size_t seed) {
    // Adds deleted because MenuItem's equality compares it and the Product hash leaves it out.
    return qHashMulti(seed, static_cast<const Product&>(item), item.properties, item.deleted);
}
