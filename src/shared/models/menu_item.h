#pragma once

#include "shared/models/menu_properties.h"
#include "shared/models/product.h"

// A dish: a product placed on the restaurant menu.
class MenuItem : public Product {
public:
    MenuProperties properties;

    static MenuItem fromJson(const QJsonObject& object);
    OrderedJsonObject toJson() const;

    // Unlike a plain product, the disabled flag counts; the levy basis still does not.
    friend bool operator==(const MenuItem& a, const MenuItem& b) {
        return a.properties == b.properties && a.sameProductFields(b) && a.deleted == b.deleted;
    }
};

size_t qHash(const MenuItem& item, size_t seed = 0);
