// The fast views read the backend's own forms of moments and amounts directly and share an answer's short
// texts: whatever they read that way must be what the general rules read from Qt's documents, errors
// included, and nothing may carry over from one answer to the next.
#include "berlin_time_test.h"
#include "core/json_read.h"
#include "core/simdjson_reader.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <cmath>
#include <functional>
#include <optional>

namespace {

struct Outcome {
    std::optional<QString> value;  // the value as text; none: refused
    QString error;
};

template <typename Read>
Outcome outcomeOf(Read read) {
    try {
        return {read(), {}};
    } catch (const JsonReadError& error) {
        return {std::nullopt, error.message()};
    }
}

QString describe(const QDateTime& moment) {
    return moment.toString(Qt::ISODateWithMs) + QStringLiteral(" kind %1 offset %2")
                                                    .arg(static_cast<int>(moment.timeSpec()))
                                                    .arg(moment.offsetFromUtc());
}

QString describe(double number) {
    return QString::number(number, 'g', 17) +
           (std::signbit(number) ? QStringLiteral(" negative") : QString());
}

// Reads key "v" of {"v": <json>, "w": <json>} through Qt's document and through a fast answer; the fast
// answer reads "w" too, so that a second reading of the same text (shared within the answer) is checked as
// well.
template <typename Describe>
void expectAlike(const QByteArray& json, const Describe& read) {
    const QByteArray text = "{\"v\": " + json + ", \"w\": " + json + "}";
    const json::QJsonObjectReader qt(QJsonDocument::fromJson(text).object());
    const Outcome expected = outcomeOf([&] { return read(qt, "v"); });
    const json::FastAnswer answer(text);
    ASSERT_TRUE(answer.root().has_value()) << text.constData();
    const json::FastObject fast = answer.root()->object();
    for (const char* key : {"v", "w"}) {
        const Outcome got = outcomeOf([&] { return read(fast, key); });
        EXPECT_EQ(got.value, expected.value) << json.constData() << " as " << key;
        EXPECT_EQ(got.error.mid(1), expected.error.mid(1)) << json.constData() << " as " << key;
    }
}

using BerlinFastMoments = BerlinTimeTest;

TEST_F(BerlinFastMoments, TheBackendsFormAndEveryOtherReadAsQtReadsThem) {
    const char* const texts[] = {
        "\"2025-03-01T14:00:00\"",
        "\"2025-03-30T02:30:00\"",  // the hour the clocks skip
        "\"2025-10-26T02:30:00\"",  // the hour that comes twice
        "\"2024-02-29T23:59:59\"",
        "\"2025-02-29T10:00:00\"",
        "\"2025-13-01T00:00:00\"",
        "\"2025-03-01T24:00:00\"",
        "\"2025-03-01T23:59:60\"",
        "\"2025-03-01T14:60:00\"",
        "\"0000-01-01T00:00:00\"",
        "\"2025-03-01T14:00:00Z\"",
        "\"2025-03-01T14:00:00+02:00\"",
        "\"2025-03-01T14:00:00.250\"",
        "\"2025-03-01 14:00:00\"",
        "\"2025-03-01t14:00:00\"",
        "\"2025-03-01T14:00\"",
        "\"2025-03-01\"",
        "\"2025-0a-01T14:00:00\"",
        "\"+025-03-01T14:00:00\"",
        "\"\"",
        "14",
        "null",
    };
    for (const char* text : texts) {
        expectAlike(text, [](const auto& object, const char* key) {
            return describe(json::requireDateTime(object, key));
        });
        expectAlike(text, [](const auto& object, const char* key) -> QString {
            const std::optional<QDateTime> moment = json::optionalDateTime(object, key);
            return moment ? describe(*moment) : QStringLiteral("none");
        });
    }
}

TEST(FastDecimals, PlainDecimalsAndEveryOtherTextReadAsQtReadsThem) {
    const char* const texts[] = {
        "\"0.00\"", "\"-0.00\"",  "\"12.345\"",
        "\"0.1\"",  "\"007.50\"", "\"123456789012345678901234567890.5\"",
        "\"1e3\"",  "\" 12.5 \"", "\"12.\"",
        "\".5\"",   "\"-\"",      "\"+3\"",
        "\"nan\"",  "\"inf\"",    "\"12,5\"",
        "\"\"",     "12.5",       "true",
        "null",
    };
    for (const char* text : texts) {
        expectAlike(text, [](const auto& object, const char* key) {
            return describe(json::requireDecimal(object, key));
        });
        expectAlike(text, [](const auto& object, const char* key) {
            return describe(json::requireDecimalOrNumber(object, key));
        });
    }
}

TEST(FastAnswers, ShareAnAnswersShortTextsAndKeepEachAnswersOwn) {
    const QByteArray first =
        R"([{"c": "DE", "n": "Lena Fischer", "e": ""}, {"c": "DE", "n": "Tom", "e": ""}])";
    const QByteArray second =
        R"([{"c": "FR", "n": "Lena Fischer", "e": "x"}, {"c": "DE", "n": "Mia", "e": ""}])";
    const auto read = [](const json::FastObject& object) {
        return QStringList{json::requireString(object, "c"), json::requireString(object, "n"),
                           json::requireString(object, "e")};
    };
    const QList<QStringList> firstRead = json::readRecordListAnswer(first, read);
    ASSERT_EQ(firstRead.size(), 2);
    EXPECT_EQ(firstRead[0], (QStringList{"DE", "Lena Fischer", ""}));
    EXPECT_FALSE(firstRead[0][2].isNull());  // an empty text, as Qt's reader gives it
    // The same short text is one string, not one per record.
    EXPECT_EQ(firstRead[0][0].constData(), firstRead[1][0].constData());

    // A second answer, read while a third one is being read, reads its own texts.
    const QList<QStringList> secondRead =
        json::readRecordListAnswer(second, [&](const json::FastObject& object) {
            const QList<QStringList> inner = json::readRecordListAnswer(first, read);
            EXPECT_EQ(inner.value(1), (QStringList{"DE", "Tom", ""}));
            return read(object);
        });
    EXPECT_EQ(secondRead, (QList<QStringList>{{"FR", "Lena Fischer", "x"}, {"DE", "Mia", ""}}));
    EXPECT_EQ(json::readRecordListAnswer(first, read), firstRead);
}

}  // namespace
