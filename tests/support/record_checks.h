#pragma once

#include "reader_cases.h"

// Table-driven checks for record readers: a required key that is missing, null, of the wrong JSON type or
// (for amounts) not a number or decimal text must make the reader raise a JsonReadError that names the key.

#include "core/json_read.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <functional>
#include <optional>

enum class JsonKind {
    text,         // a JSON string
    integer,      // any JSON number (truncated)
    jsonInteger,  // a JSON number without fraction
    number,       // a JSON number that is not a text (quantities, par levels)
    decimal,      // a decimal text
    amount,       // a decimal text or a JSON number (money, rates)
    boolean,
    object,
    list,
    dateTime,  // an ISO 8601 text
};

struct RequiredKey {
    QString path;  // "tax.title" reaches into nested objects
    JsonKind kind;
};

// A copy of the object with the value at the dotted path replaced, or removed when no value is given.
inline QJsonObject withValue(const QJsonObject& object, const QString& path,
                             const std::optional<QJsonValue>& value) {
    return json_edit::edited(object, path, value.value_or(json_edit::remove));
}

inline QJsonObject without(const QJsonObject& object, const QString& path) {
    return withValue(object, path, std::nullopt);
}

// The message of the reader's JsonReadError; fails the test when the reader succeeds or throws something
// else.
template <typename Reader>
QString readErrorOf(Reader read, const QJsonObject& object) {
    try {
        read(object);
    } catch (const JsonReadError& error) {
        return error.message();
    } catch (const std::exception& error) {
        ADD_FAILURE() << "expected a JsonReadError, got: " << error.what();
        return {};
    }
    ADD_FAILURE() << "the reader accepted "
                  << QJsonDocument(object).toJson(QJsonDocument::Compact).constData();
    return {};
}

// Values that a key of the given kind must refuse.
inline QList<std::pair<const char*, QJsonValue>> wrongValuesFor(JsonKind kind) {
    const QJsonValue aText(QStringLiteral("7"));
    const QJsonValue aNumber(7);
    switch (kind) {
        case JsonKind::text:
            return {{"number", aNumber}, {"bool", true}};
        case JsonKind::integer:
            return {{"text", aText}, {"bool", true}};
        case JsonKind::jsonInteger:
            return {{"text", aText}, {"real", 2.5}};
        case JsonKind::number:
            return {{"text", QStringLiteral("5")}, {"bool", true}};
        case JsonKind::decimal:
            return {{"number", 12.5},
                    {"unparseable", QStringLiteral("12,50 EUR")},
                    {"nan", QStringLiteral("nan")},
                    {"inf", QStringLiteral("inf")},
                    {"empty", QStringLiteral("")}};
        case JsonKind::amount:
            return {{"bool", true},
                    {"unparseable", QStringLiteral("12,50 EUR")},
                    {"nan", QStringLiteral("nan")},
                    {"inf", QStringLiteral("inf")},
                    {"empty", QStringLiteral("")}};
        case JsonKind::boolean:
            return {{"text", QStringLiteral("true")}, {"number", 1}};
        case JsonKind::object:
            return {{"list", QJsonArray{}}, {"text", aText}};
        case JsonKind::list:
            return {{"object", QJsonObject{}}, {"text", aText}};
        case JsonKind::dateTime:
            return {{"number", aNumber}, {"not a date", QStringLiteral("next tuesday")}};
    }
    return {};
}

// Every required key: missing, null and each wrong value make the reader raise, naming the key.
template <typename Reader>
void expectRequiredKeys(Reader read, const QJsonObject& complete, const QList<RequiredKey>& keys) {
    for (const RequiredKey& key : keys) {
        SCOPED_TRACE(key.path.toStdString());
        QList<std::pair<const char*, std::optional<QJsonValue>>> cases{{"missing", std::nullopt},
                                                                       {"null", QJsonValue()}};
        for (const auto& [name, value] : wrongValuesFor(key.kind)) {
            cases.append({name, value});
        }
        for (const auto& [name, value] : cases) {
            SCOPED_TRACE(name);
            const QString message = readErrorOf(read, withValue(complete, key.path, value));
            EXPECT_TRUE(message.contains(key.path)) << "message: " << message.toStdString();
        }
    }
}

inline std::string compactJson(const QJsonValue& value) {
    if (value.isObject()) {
        return QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString();
    }
    if (value.isArray()) {
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact).toStdString();
    }
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

// Compares parsed JSON and prints both sides on failure.
#define EXPECT_JSON_EQ(actual, expected) EXPECT_EQ(compactJson(actual), compactJson(expected))
