/*
 * Checks a JSON object that writes its keys in insertion order, which QJsonObject does not, nested
 * arrays and objects included. Escaping and number forms must match Qt's.
 */
#include "core/ordered_json.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

TEST(OrderedJson, WritesKeysInTheirOrderAtEveryDepthAndValuesAsQtDoes) {
    OrderedJsonArray list;
    list.append(OrderedJsonObject{{"z", 1}, {"a", QJsonValue()}});
    list.append(QJsonObject{{"y", 1}, {"b", 2}});  // a plain Qt object keeps Qt's own order
    list.append("t\"ext\n\u00e9");
    // 9007199254740993 is 2^53 + 1, which no double holds, so it shows that integers are written
    // without passing through one.
    OrderedJsonObject object{
        {"zulu", 2.5}, {"alpha", true}, {"mike", list}, {"kilo", qint64(9007199254740993)}};
    object.insert("alpha", false);  // replaced where it stands
    object.insert("bravo", QJsonArray{1, "two"});
    const QByteArray text = object.toJson();
    EXPECT_EQ(text, QByteArray(R"({"zulu":2.5,"alpha":false,"mike":[{"z":1,"a":null},{"b":2,"y":1},)"
                               "\"t\\\"ext\\n\xc3\xa9\"],\"kilo\":9007199254740993,\"bravo\":[1,\"two\"]}"));
    EXPECT_EQ(object.keys(), QStringList({"zulu", "alpha", "mike", "kilo", "bravo"}));
    // Equality of Qt objects ignores insertion order, so this compares content alone.
    EXPECT_EQ(QJsonDocument::fromJson(text).object(), object.toObject());
    EXPECT_EQ(object.value("mike").toArray().at(0).toObject().value("z").toInt(), 1);
    EXPECT_TRUE(object.value("missing").isUndefined());
    EXPECT_EQ(OrderedJsonObject().toJson(), "{}");
}

}  // namespace
