#pragma once

#include "core/money.h"
#include "core/ordered_json.h"
#include "shared/models/tax.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <typeinfo>

// Anything the property sells at a price with a tax: extras, and the base of dishes and room types.
// Two products are equal only when they are of exactly the same class, so a dish never equals a plain
// product.
class Product {
public:
    Product() = default;
    Product(const Product&) = default;
    Product(Product&&) = default;
    Product& operator=(const Product&) = default;
    Product& operator=(Product&&) = default;
    virtual ~Product() = default;

    qint64 id = 0;
    QString name;
    QString unit;
    qint64 stockKeepingUnit = 0;
    Tax tax;
    Money price;
    Money priceMode2;
    Money priceMode3;
    bool applyDiscount = false;
    qint64 levyBasis = 0;  // 0 once, 1 per guest, 2 per adult, 3 per room
    bool deleted = false;

    static Product fromJson(const QJsonObject& object);
    // The keys in the order the backend documents them.
    OrderedJsonObject toJson() const;

    QString toString() const;

    friend bool operator==(const Product& a, const Product& b) {
        return typeid(a) == typeid(b) && a.sameProductFields(b);
    }

protected:
    // The fields that take part in the equality of a product (levy basis and the disabled flag do not).
    bool sameProductFields(const Product& other) const;
};

size_t qHash(const Product& product, size_t seed = 0);
