/*
 * Checks how products, dishes, taxes, categories and tags are read from JSON, written back,
 * compared and hashed. Small builders return a fresh valid object on each call, so a test can
 * change its own copy without touching another test. A round trip reads that object with the
 * record's fromJson, checks some fields and compares toJson with the input, after the decimal
 * texts in it have been replaced by numbers. The lists of required keys go to expectRequiredKeys
 * together with the reader and a valid sample.
 */
#include "record_checks.h"
#include "shared/models/backend_tax.h"
#include "shared/models/menu_category.h"
#include "shared/models/menu_item.h"
#include "shared/models/product.h"
#include "shared/models/tag.h"
#include "shared/models/tax.h"

#include <QSet>

namespace {

// The three prices are texts with two decimals or none, so the reader has to accept both forms.
// The levy basis is not zero, because zero is also the default and a reader that lost the key
// would go unnoticed.
QJsonObject productJson() {
    return QJsonObject{
        {"id", 7},
        {"name", "Airport transfer"},
        {"unit", "UNT"},
        {"stock_keeping_unit", 1},
        {"tax", QJsonObject{{"id", 2}, {"title", "GST 12%"}}},
        {"price", "1200.50"},
        {"price_mode2", "0.00"},
        {"price_mode3", "15"},
        {"apply_discount", true},
        {"levy_basis", 3},
        {"deleted", false},
    };
}

// Inserting an existing key replaces its value, so the dish keeps one "name". The rest comes from
// productJson, so a key added there reaches the dish tests too.
QJsonObject dishJson() {
    QJsonObject dish = productJson();
    dish.insert("name", "Masala dosa");
    dish.insert("properties", QJsonObject{{"category", 4}, {"priority", 50}, {"best_seller", true}});
    return dish;
}

// Builds the numbered keys from the index: i = 0 gives comp_1 "CGST" with comp_1_rate "9.00". The
// rates mix whole and decimal texts for the same reason as the product prices.
QJsonObject backendTaxJson() {
    QJsonObject tax{{"id", 3}, {"title", "GST 18%"}, {"editable", true}};
    // The two unused components have empty names, not null ones; a null name is refused even when
    // the rate is zero.
    const char* names[] = {"CGST", "SGST", "Cess", "", ""};
    const char* rates[] = {"9.00", "9", "1.5", "0", "0.00"};
    for (int i = 0; i < 5; ++i) {
        tax.insert(QStringLiteral("comp_%1").arg(i + 1), names[i]);
        tax.insert(QStringLiteral("comp_%1_rate").arg(i + 1), rates[i]);
    }
    // The compound flags start at the second component; the sample has none for the first.
    tax.insert("comp_2_compound", false);
    tax.insert("comp_3_compound", true);
    tax.insert("comp_4_compound", false);
    tax.insert("comp_5_compound", false);
    return tax;
}

// A dotted key such as "tax.id" reaches into the nested object. "levy_basis" is left out on
// purpose, since it may be missing or null. The dish test extends this list, so a change here
// affects both records.
QList<RequiredKey> productKeys() {
    return {{"id", JsonKind::integer},
            {"name", JsonKind::text},
            {"unit", JsonKind::text},
            {"stock_keeping_unit", JsonKind::integer},
            {"tax", JsonKind::object},
            {"tax.id", JsonKind::integer},
            {"tax.title", JsonKind::text},
            {"price", JsonKind::amount},
            {"price_mode2", JsonKind::amount},
            {"price_mode3", JsonKind::amount},
            {"apply_discount", JsonKind::boolean},
            {"deleted", JsonKind::boolean}};
}

TEST(ProductRecord, ReadsAndWritesBack) {
    const Product product = Product::fromJson(productJson());
    EXPECT_EQ(product.id, 7);
    EXPECT_EQ(product.tax.title, "GST 12%");
    EXPECT_EQ(product.price.toDecimalText(), "1200.50");
    // "15" comes back as "15.00": the decimal text is padded to two places.
    EXPECT_EQ(product.priceMode3.toDecimalText(), "15.00");
    EXPECT_EQ(product.levyBasis, 3);

    // Amounts are read from texts but written as JSON numbers, so these three keys are the ones
    // that differ from the input: "1200.50" becomes 1200.5 and "0.00" becomes 0.
    QJsonObject expected = productJson();
    expected.insert("price", 1200.5);
    expected.insert("price_mode2", 0);
    expected.insert("price_mode3", 15);
    EXPECT_JSON_EQ(product.toJson(), expected);
}

TEST(ProductRecord, RequiredKeysAreChecked) {
    expectRequiredKeys(&Product::fromJson, productJson(), productKeys());
}

TEST(ProductRecord, LevyBasisDefaultsToZero) {
    // The first input lacks the key, the second holds null, which is what the empty braces make of
    // a QJsonValue. Both have to read as 0 and be written as 0.
    for (const auto& input :
         {without(productJson(), "levy_basis"), withValue(productJson(), "levy_basis", {})}) {
        const Product product = Product::fromJson(input);
        EXPECT_EQ(product.levyBasis, 0);
        EXPECT_EQ(product.toJson().value("levy_basis"), QJsonValue(0));
    }
    // A fraction is cut off, not rounded: 2.9 reads as 2.
    EXPECT_EQ(Product::fromJson(withValue(productJson(), "levy_basis", 2.9)).levyBasis, 2);
}

// Two products that differ just in levy basis, disabled flag or tax title are equal, and equal
// products must hash alike or a QSet could hold both. A changed price, 15 to 16, is enough to part
// them.
TEST(ProductRecord, EqualityLeavesOutLevyBasisAndDisabledFlag) {
    const Product base = Product::fromJson(productJson());
    Product other = base;
    other.levyBasis = 0;
    other.deleted = true;
    // Taxes compare by id alone, so a new title does not make the products differ.
    other.tax.title = "renamed";
    EXPECT_EQ(base, other);
    EXPECT_EQ(qHash(base), qHash(other));
    other.priceMode3 = 16_money;
    EXPECT_NE(base, other);
}

TEST(ProductRecord, DishNeverEqualsPlainProduct) {
    // The dish takes the product's name, so the fields the two samples share are the same and the
    // result rests on the kind of record.
    const MenuItem dish = MenuItem::fromJson(withValue(dishJson(), "name", "Airport transfer"));
    const Product product = Product::fromJson(productJson());
    EXPECT_FALSE(product == dish);
    EXPECT_FALSE(dish == product);
    // Through the base reference the product comparison is chosen at compile time, yet the object
    // is still a dish. The comparison therefore has to look at the real type of the object, not
    // just at the fields.
    EXPECT_FALSE(static_cast<const Product&>(dish) == product);
}

TEST(ProductRecord, DisabledTextFollowsName) {
    Product product = Product::fromJson(productJson());
    EXPECT_EQ(product.toString(), "Airport transfer");
    // The suffix follows the flag as it is now; the stored name stays as it was.
    product.deleted = true;
    EXPECT_EQ(product.toString(), "Airport transfer (disabled)");
}

TEST(TaxRecord, EqualByIdAlone) {
    const Tax a = Tax::fromJson(QJsonObject{{"id", 2}, {"title", "GST"}});
    // The id 2.7 is cut to 2, so this tax equals the first one in spite of its other title.
    const Tax b = Tax::fromJson(QJsonObject{{"id", 2.7}, {"title", "VAT"}});
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // The set drops the second tax only if both the hash and the comparison agree.
    EXPECT_EQ(QSet<Tax>({a, b}).size(), 1);
    EXPECT_NE(a, Tax::fromJson(QJsonObject{{"id", 3}, {"title", "GST"}}));
    // The parentheses around the object keep the macro from taking the commas inside the braces as
    // separators between its arguments.
    EXPECT_JSON_EQ(a.toJson(), (QJsonObject{{"id", 2}, {"title", "GST"}}));
}

TEST(MenuItemRecord, ReadsAndWritesBack) {
    const MenuItem dish = MenuItem::fromJson(dishJson());
    EXPECT_EQ(dish.name, "Masala dosa");
    EXPECT_EQ(dish.properties.category, 4);
    EXPECT_EQ(dish.properties.priority, 50);
    EXPECT_TRUE(dish.properties.bestSeller);

    // The nested properties are written as they came; just the prices shared with products change
    // from text to number.
    QJsonObject expected = dishJson();
    expected.insert("price", 1200.5);
    expected.insert("price_mode2", 0);
    expected.insert("price_mode3", 15);
    EXPECT_JSON_EQ(dish.toJson(), expected);
}

TEST(MenuItemRecord, RequiredKeysAreChecked) {
    QList<RequiredKey> keys = productKeys();
    // The dish has to refuse whatever a product refuses, and its own nested properties as well.
    keys.append({{"properties", JsonKind::object},
                 {"properties.category", JsonKind::integer},
                 {"properties.priority", JsonKind::integer},
                 {"properties.best_seller", JsonKind::boolean}});
    expectRequiredKeys(&MenuItem::fromJson, dishJson(), keys);
}

// A dish counts the disabled flag in its equality, where a plain product ignores it. The levy
// basis is ignored by both.
TEST(MenuItemRecord, EqualityCountsDisabledFlagButNotLevyBasis) {
    const MenuItem dish = MenuItem::fromJson(dishJson());
    MenuItem other = dish;
    other.levyBasis = 0;
    EXPECT_EQ(dish, other);
    EXPECT_EQ(qHash(dish), qHash(other));
    other.deleted = true;
    EXPECT_NE(dish, other);
    // Starting again from the dish clears the disabled flag, so the next difference comes from the
    // best seller flag alone.
    other = dish;
    other.properties.bestSeller = false;
    EXPECT_NE(dish, other);
}

TEST(MenuCategoryRecord, ReadsWritesAndCompares) {
    const QJsonObject json{{"id", 4}, {"name", "Breakfast"}, {"priority", 10}, {"deleted", true}};
    const MenuCategory category = MenuCategory::fromJson(json);
    EXPECT_EQ(category.toString(), "Breakfast (disabled)");
    EXPECT_JSON_EQ(category.toJson(), json);
    // The flag is switched off and on again: the copy must differ in between and be equal, with
    // the same hash, once it is restored.
    MenuCategory enabled = category;
    enabled.deleted = false;
    EXPECT_EQ(enabled.toString(), "Breakfast");
    EXPECT_NE(enabled, category);
    enabled.deleted = true;
    EXPECT_EQ(enabled, category);
    EXPECT_EQ(qHash(enabled), qHash(category));
    expectRequiredKeys(&MenuCategory::fromJson, json,
                       {{"id", JsonKind::integer},
                        {"name", JsonKind::text},
                        {"priority", JsonKind::integer},
                        {"deleted", JsonKind::boolean}});
}

TEST(BackendTaxRecord, ReadsAndWritesBack) {
    const BackendTax tax = BackendTax::fromJson(backendTaxJson());
    EXPECT_EQ(tax.comp2, "SGST");
    EXPECT_DOUBLE_EQ(tax.comp3Rate, 1.5);
    EXPECT_TRUE(tax.comp3Compound);

    // The rates are written as numbers, so "9.00" and "9" both come out as 9. Names and flags
    // return unchanged.
    QJsonObject expected = backendTaxJson();
    const double rates[] = {9, 9, 1.5, 0, 0};
    for (int i = 0; i < 5; ++i) {
        expected.insert(QStringLiteral("comp_%1_rate").arg(i + 1), rates[i]);
    }
    EXPECT_JSON_EQ(tax.toJson(), expected);
}

TEST(BackendTaxRecord, RequiredKeysAreChecked) {
    // The compound flags are not listed, because they have a default. The rates are checked as
    // decimals, not as amounts like the product prices.
    QList<RequiredKey> keys{
        {"id", JsonKind::integer}, {"title", JsonKind::text}, {"editable", JsonKind::boolean}};
    for (int i = 1; i <= 5; ++i) {
        keys.append({QStringLiteral("comp_%1").arg(i), JsonKind::text});
        keys.append({QStringLiteral("comp_%1_rate").arg(i), JsonKind::decimal});
    }
    expectRequiredKeys(&BackendTax::fromJson, backendTaxJson(), keys);
}

TEST(BackendTaxRecord, NullComponentNameFailsEvenAtZeroRate) {
    // The sample's empty name for this component is accepted; null is not, and the message must
    // name the key.
    const QString message = readErrorOf(&BackendTax::fromJson, withValue(backendTaxJson(), "comp_5", {}));
    EXPECT_TRUE(message.contains("comp_5"));
}

TEST(BackendTaxRecord, CompoundFlagsDefaultToFalse) {
    // The sample has true here, so a false after the removal can come only from the default. The
    // next line covers null instead of a missing key.
    QJsonObject input = without(backendTaxJson(), "comp_3_compound");
    input.insert("comp_4_compound", QJsonValue());
    const BackendTax tax = BackendTax::fromJson(input);
    EXPECT_FALSE(tax.comp3Compound);
    EXPECT_FALSE(tax.comp4Compound);
    EXPECT_EQ(tax.toJson().value("comp_3_compound"), QJsonValue(false));
    EXPECT_EQ(tax.toJson().value("comp_4_compound"), QJsonValue(false));
    // The default stands in for a missing or null flag, not for a value of the wrong kind: a text
    // is still an error.
    EXPECT_FALSE(readErrorOf(&BackendTax::fromJson, withValue(input, "comp_2_compound", "yes")).isEmpty());
}

TEST(TagRecord, ReadsWritesAndChecksKeys) {
    const QJsonObject json{{"id", 11}, {"name", "VIP"}, {"category", 40}, {"color_code", 2}};
    const Tag tag = Tag::fromJson(json);
    // The 40 in the sample is the value of guestCategory, so this line also pins that constant to
    // the number used in JSON.
    EXPECT_EQ(tag.category, Tag::guestCategory);
    EXPECT_EQ(tag.colorCode, 2);
    EXPECT_JSON_EQ(tag.toJson(), json);
    expectRequiredKeys(&Tag::fromJson, json,
                       {{"id", JsonKind::integer},
                        {"name", JsonKind::text},
                        {"category", JsonKind::integer},
                        {"color_code", JsonKind::integer}});
}

}  // namespace
