/*
 * Finds catalogue texts that are identical to the English ones and not on the allow list, once for
 * each language in the suite. A language has to be complete before it is judged; the test then
 * gathers the offending keys and reports them together.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>

#include "l10n_test_data.h"

namespace {

QStringList allowedSameAsEnglish(const QString& code) {
    // Found through the test data folder rather than __FILE__, which a compiler cache may make relative.
    QFile file(QStringLiteral(DOVREL_TEST_DATA_DIR "/../l10n/same_as_english.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return {};
    }
    const QJsonObject allowList = QJsonDocument::fromJson(file.readAll()).object();
    QStringList keys;
    // Keys under "*" are allowed in every language, the others only in their own. A language
    // without a group yields an empty array and so gets just the shared keys.
    for (const QString& group : {QStringLiteral("*"), code}) {
        for (const QJsonValue& key : allowList.value(group).toArray()) {
            keys.append(key.toString());
        }
    }
    return keys;
}

class SameAsEnglishTest : public ::testing::TestWithParam<const char*> {};

// A text left in English is usually an untranslated one; the reviewed exceptions are listed per language.
TEST_P(SameAsEnglishTest, OnlyReviewedTextsEqualTheEnglishOnes) {
    const QString code = QString::fromLatin1(GetParam());
    if (!isLanguageComplete(code)) {
        GTEST_SKIP() << code.toStdString() << " is not completely translated yet";
    }
    const QJsonObject english = readLanguageFile(QStringLiteral("en"));
    const QJsonObject language = readLanguageFile(code);
    const QStringList allowed = allowedSameAsEnglish(code);
    QStringList unexpected;
    for (auto it = language.begin(); it != language.end(); ++it) {
        // Keys starting with @ are not messages. Values are compared as whole JSON values, so a
        // plural message counts as equal only if all its forms are, and a key that English lacks
        // is undefined and equals no text.
        if (!it.key().startsWith('@') && it.value() == english.value(it.key()) &&
            !allowed.contains(it.key())) {
            unexpected.append(it.key());
        }
    }
    EXPECT_TRUE(unexpected.isEmpty())
        << code.toStdString()
        << " texts equal to English: " << unexpected.join(QStringLiteral(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, SameAsEnglishTest,
                         ::testing::Values("de", "es", "fr", "ja", "ms", "pt", "th"));

}  // namespace
