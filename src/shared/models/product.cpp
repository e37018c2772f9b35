/*
 * Reads, writes, labels, compares and hashes the fields shared by whatever is sold at a price.
 * MenuItem builds on these methods: it reads its base part with fromJson, extends toJson, and
 * reuses the field comparison and the hash.
 */
#include "shared/models/product.h"

#include "shared/json_record.h"

Product Product::fromJson(const QJsonObject& object) {
    Product product;
    product.id = json::requireTruncatedInt(object, QStringLiteral("id"));
    product.name = json::requireString(object, QStringLiteral("name"));
    product.unit = json::requireString(object, QStringLiteral("unit"));
    product.stockKeepingUnit = json::requireTruncatedInt(object, QStringLiteral("stock_keeping_unit"));
    product.tax = json::requireRecord(object, QStringLiteral("tax"), &Tax::fromJson);
    product.price = json::requireMoney(object, QStringLiteral("price"));
    product.priceMode2 = json::requireMoney(object, QStringLiteral("price_mode2"));
    product.priceMode3 = json::requireMoney(object, QStringLiteral("price_mode3"));
    product.applyDiscount = json::requireBool(object, QStringLiteral("apply_discount"));
    // The one key here read as optional; without a value the basis is 0, which means the levy
    // applies once.
    product.levyBasis = json::optionalTruncatedInt(object, QStringLiteral("levy_basis")).value_or(0);
    product.deleted = json::requireBool(object, QStringLiteral("deleted"));
    return product;
}

// Not virtual: called through a Product reference, it writes a dish without its menu properties.
OrderedJsonObject Product::toJson() const {
    return OrderedJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("unit"), unit},
        {QStringLiteral("stock_keeping_unit"), stockKeepingUnit},
        {QStringLiteral("tax"), tax.toJson()},
        {QStringLiteral("price"), price.toJsonNumber()},
        {QStringLiteral("price_mode2"), priceMode2.toJsonNumber()},
        {QStringLiteral("price_mode3"), priceMode3.toJsonNumber()},
        {QStringLiteral("apply_discount"), applyDiscount},
        {QStringLiteral("levy_basis"), levyBasis},
        {QStringLiteral("deleted"), deleted},
    };
}

QString Product::toString() const {
    return deleted ? name + QStringLiteral(" (disabled)") : name;
}

// Leaves the class check to the callers. MenuItem's equality calls this directly and adds deleted
// itself.
bool Product::sameProductFields(const Product& other) const {
    return id == other.id && name == other.name && unit == other.unit &&
           stockKeepingUnit == other.stockKeepingUnit && price == other.price && tax == other.tax &&
           priceMode2 == other.priceMode2 && priceMode3 == other.priceMode3 &&
           applyDiscount == other.applyDiscount;
}

// Covers the same nine fields as sameProductFields. Adding levyBasis or deleted here would give
// equal products different hashes. The class is not hashed although equality compares it, which
// can cause a collision but never a wrong match.
size_t qHash(const Product& product, size_t seed) {
    return qHashMulti(seed, product.id, product.name, product.unit, product.stockKeepingUnit, product.price,
                      product.tax, product.priceMode2, product.priceMode3, product.applyDiscount);
}
