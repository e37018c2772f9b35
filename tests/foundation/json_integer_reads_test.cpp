// Every kind of integer a record reads, through both JSON views: a number no 64-bit integer holds is a read
// error (casting it is undefined behaviour), a real is refused or truncated as the key's rule says, and a
// text is no number.
#include "core/json_read.h"
#include "core/simdjson_reader.h"
#include "shared/models/party.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <functional>
#include <optional>

namespace {

using IntegerKind = std::function<qint64(const json::ObjectReader&)>;

struct IntegerCase {
    const char* json;              // the value of "n"
    std::optional<qint64> strict;  // a JSON integer required; none: read error
    std::optional<qint64> truncated;
};

const IntegerCase integerCases[] = {
    {"1e300", std::nullopt, std::nullopt},
    {"-1e300", std::nullopt, std::nullopt},
    {"9.3e18", std::nullopt, std::nullopt},
    {"2.5", std::nullopt, 2},
    {"-2.5", std::nullopt, -2},
    {"\"NaN\"", std::nullopt, std::nullopt},
    {"\"7\"", std::nullopt, std::nullopt},
    {"9223372036854775807", 9223372036854775807LL, 9223372036854775807LL},
    {"-9007199254740993", -9007199254740993LL, -9007199254740993LL},
    {"12", 12, 12},
};

// Runs the reader on {"n": <value>} through Qt's documents and through the fast parser: both give the same
// number or both refuse.
void expectBothViews(const IntegerKind& read, const IntegerCase& c, std::optional<qint64> expected) {
    const QByteArray text = QByteArray("{\"n\": ") + c.json + "}";
    const json::QJsonObjectReader qt(QJsonDocument::fromJson(text).object());
    const std::optional<json::Value> fast = json::parseWithSimdjson(text);
    ASSERT_TRUE(fast && fast->object) << text.constData();
    for (const json::ObjectReader* reader :
         {static_cast<const json::ObjectReader*>(&qt), fast->object.get()}) {
        try {
            const qint64 number = read(*reader);
            EXPECT_EQ(std::optional<qint64>(number), expected) << c.json;
        } catch (const JsonReadError& error) {
            EXPECT_FALSE(expected.has_value()) << c.json << ": " << error.message().toStdString();
            EXPECT_TRUE(error.message().startsWith("n")) << error.message().toStdString();
        }
    }
}

TEST(JsonIntegerReads, OutOfRangeIsAReadErrorAndRealsFollowTheKeysRule) {
    const struct {
        const char* name;
        IntegerKind read;
        bool truncates;
    } kinds[] = {
        {"required integer", [](const json::ObjectReader& o) { return json::requireInteger(o, "n"); }, false},
        {"optional integer", [](const json::ObjectReader& o) { return *json::optionalInteger(o, "n"); },
         false},
        {"required truncated", [](const json::ObjectReader& o) { return json::requireTruncatedInt(o, "n"); },
         true},
        {"optional truncated",
         [](const json::ObjectReader& o) { return *json::optionalTruncatedInt(o, "n"); }, true},
        {"element of a list of ids",
         [](const json::ObjectReader& o) { return json::truncatedOf(o.value("n"), "n"); }, true},
        {"element of a list of integers",
         [](const json::ObjectReader& o) { return json::integerOf(o.value("n"), "n"); }, false},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        for (const IntegerCase& c : integerCases) {
            expectBothViews(kind.read, c, kind.truncates ? c.truncated : c.strict);
        }
    }
}

TEST(JsonIntegerReads, AListOfIdsRefusesAnElementBeyond64Bits) {
    const QJsonObject json = QJsonDocument::fromJson(R"({"ids": [3, 4.9, 1e300]})").object();
    try {
        json::requireTruncatedIntList(json::QJsonObjectReader(json), "ids");
        ADD_FAILURE() << "read a list holding 1e300";
    } catch (const JsonReadError& error) {
        EXPECT_EQ(error.message().left(7), "ids[2]:");
    }
    const QJsonObject fine = QJsonDocument::fromJson(R"({"ids": [3, 4.9]})").object();
    EXPECT_EQ(json::requireTruncatedIntList(json::QJsonObjectReader(fine), "ids"), (QList<qint64>{3, 4}));
}

// A guest's phone number of 1e300 was cast into a 64-bit integer and exported as "-9223372036854775808".
TEST(JsonIntegerReads, APhoneNumberBeyond64BitsFailsThePartysRead) {
    QJsonObject party =
        QJsonDocument::fromJson(R"({"id": 3, "name": "Anna", "contact_number_country_code": 49,
        "contact_number": 1e300, "address": "", "city_district_town": "", "state": "", "pincode": "",
        "country": "DE"})")
            .object();
    EXPECT_THROW(Party::fromJson(party), JsonReadError);
    party.insert("contact_number", 1512345678.0);
    try {
        EXPECT_EQ(Party::fromJson(party).contactNumber, 1512345678);
    } catch (const JsonReadError& error) {
        ADD_FAILURE() << error.message().toStdString();
    }
}

}  // namespace
