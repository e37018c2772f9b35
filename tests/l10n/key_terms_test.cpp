#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include "l10n_test_data.h"

// Staff read the same handful of hotel terms on every screen, so each language writes each of them one way.
// key_terms.json gives, per term, the English words that name it, or the messages that name it ("keys") where
// English uses a word it shares with another term (the "deposit" of an online booking, the "Guest deposits"
// of a shift), or both; and per language:
// - "accepted": the renderings a message naming the term must use (one of them, case ignored; a stem such as
//   "factur" covers the inflected forms);
// - "wrong": renderings found wrong before, which must not come back in such a message;
// - "paraphrased": messages that on purpose say the term another way (a status word, a bare verb).
// A term marked "labelsOnly" is checked only in labels: English texts that are not sentences.
// Messages whose wording is fixed in a language (fixed_forms.json) are not checked there while the catalogue
// holds that wording: it may name a term its own way ("Depósitos anticipados", "เงินมัดจำ").

namespace {

struct Rendering {
    QStringList accepted;
    QStringList wrong;
    QStringList paraphrased;
};

struct KeyTerm {
    QString name;
    QRegularExpression english;  // empty: the term is named by its keys only
    QSet<QString> keys;
    bool labelsOnly = false;
    QHash<QString, Rendering> languages;
};

QStringList stringList(const QJsonValue& value) {
    QStringList list;
    for (const QJsonValue& item : value.toArray()) {
        list.append(item.toString());
    }
    return list;
}

std::vector<KeyTerm> readKeyTerms() {
    // Found through the test data folder rather than __FILE__, which a compiler cache may make relative.
    QFile file(QStringLiteral(DOVREL_TEST_DATA_DIR "/../l10n/key_terms.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return {};
    }
    QJsonParseError error;
    const QJsonObject table = QJsonDocument::fromJson(file.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError) {
        ADD_FAILURE() << file.fileName().toStdString() << ": " << error.errorString().toStdString();
        return {};
    }
    std::vector<KeyTerm> terms;
    for (auto it = table.begin(); it != table.end(); ++it) {
        const QJsonObject spec = it.value().toObject();
        KeyTerm term;
        term.name = it.key();
        term.english = QRegularExpression(spec.value(QStringLiteral("english")).toString(),
                                          QRegularExpression::CaseInsensitiveOption);
        for (const QString& key : stringList(spec.value(QStringLiteral("keys")))) {
            term.keys.insert(key);
        }
        term.labelsOnly = spec.value(QStringLiteral("labelsOnly")).toBool();
        const QJsonObject languages = spec.value(QStringLiteral("languages")).toObject();
        for (auto language = languages.begin(); language != languages.end(); ++language) {
            const QJsonObject rendering = language.value().toObject();
            term.languages.insert(language.key(),
                                  {stringList(rendering.value(QStringLiteral("accepted"))),
                                   stringList(rendering.value(QStringLiteral("wrong"))),
                                   stringList(rendering.value(QStringLiteral("paraphrased")))});
        }
        terms.push_back(term);
    }
    return terms;
}

// The keys whose text a language writes exactly in its fixed forms.
QSet<QString> fixedKeys(const QString& code, const QJsonObject& language) {
    QFile file(QString::fromUtf8(kL10nFixedFormsPath));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return {};
    }
    const QJsonObject fixed = QJsonDocument::fromJson(file.readAll()).object();
    QSet<QString> keys;
    for (auto it = fixed.begin(); it != fixed.end(); ++it) {
        const QJsonValue forms = it.value().toObject().value(code);
        if (!forms.isUndefined() && forms == language.value(it.key())) {
            keys.insert(it.key());
        }
    }
    return keys;
}

// The texts of a message: one, or each form of a plural message.
QStringList textsOf(const QJsonValue& message) {
    if (!message.isObject()) {
        return {message.toString()};
    }
    QStringList texts;
    for (const QJsonValue& form : message.toObject()) {
        texts.append(form.toString());
    }
    return texts;
}

bool isLabel(const QStringList& englishTexts) {
    static const QRegularExpression sentenceEnd(QStringLiteral("[.!?](\\s|$)"));
    return std::none_of(englishTexts.begin(), englishTexts.end(),
                        [](const QString& text) { return text.contains(sentenceEnd); });
}

QStringList renderingsIn(const QString& text, const QStringList& renderings) {
    QStringList found;
    for (const QString& rendering : renderings) {
        if (text.contains(rendering, Qt::CaseInsensitive)) {
            found.append(rendering);
        }
    }
    return found;
}

QString quoted(const QString& text) {
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char('"');
}

class KeyTermsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(KeyTermsTest, MessagesNamingATermUseItsOneRendering) {
    const QString code = QString::fromLatin1(GetParam());
    const QJsonObject english = readLanguageFile(QStringLiteral("en"));
    const QJsonObject language = readLanguageFile(code);
    ASSERT_FALSE(english.isEmpty());
    ASSERT_FALSE(language.isEmpty());

    const std::vector<KeyTerm> terms = readKeyTerms();
    ASSERT_FALSE(terms.empty());
    const QSet<QString> fixed = fixedKeys(code, language);
    QStringList problems;
    for (const KeyTerm& term : terms) {
        ASSERT_TRUE(term.english.isValid())
            << term.name.toStdString() << ": " << term.english.errorString().toStdString();
        if (!term.languages.contains(code)) {
            problems.append(term.name + QStringLiteral(": the table gives no rendering for this language"));
            continue;
        }
        const Rendering& rendering = term.languages.value(code);
        QSet<QString> usedAccepted;
        QSet<QString> namingKeys;
        for (const QString& key : term.keys) {
            if (!english.contains(key)) {
                problems.append(term.name + QStringLiteral(": ") + key + QStringLiteral(" is not a message"));
            }
        }
        for (auto it = english.begin(); it != english.end(); ++it) {
            const QStringList englishTexts = textsOf(it.value());
            const bool namedInEnglish = !term.english.pattern().isEmpty() &&
                                        englishTexts.join('\n').contains(term.english) &&
                                        (!term.labelsOnly || isLabel(englishTexts));
            if (it.key().startsWith('@') || (!namedInEnglish && !term.keys.contains(it.key()))) {
                continue;
            }
            namingKeys.insert(it.key());
            if (!language.contains(it.key()) || fixed.contains(it.key())) {
                continue;  // not translated yet (English stands in), or worded once for all
            }
            const QString text = textsOf(language.value(it.key())).join('\n');
            const QString where =
                term.name + QStringLiteral(": ") + it.key() + QStringLiteral(" ") + quoted(text);
            for (const QString& wrong : renderingsIn(text, rendering.wrong)) {
                problems.append(where + QStringLiteral(" uses the wrong rendering ") + quoted(wrong));
            }
            const QStringList accepted = renderingsIn(text, rendering.accepted);
            for (const QString& found : accepted) {
                usedAccepted.insert(found);
            }
            if (accepted.isEmpty() && !rendering.paraphrased.contains(it.key())) {
                problems.append(where + QStringLiteral(" uses none of ") +
                                rendering.accepted.join(QStringLiteral(", ")));
            }
        }
        // The table itself stays true to the catalogue, so that it keeps guarding what it names.
        for (const QString& accepted : rendering.accepted) {
            if (!usedAccepted.contains(accepted)) {
                problems.append(term.name + QStringLiteral(": no message uses the accepted rendering ") +
                                quoted(accepted));
            }
        }
        for (const QString& key : rendering.paraphrased) {
            if (!namingKeys.contains(key)) {
                problems.append(term.name + QStringLiteral(": the paraphrased message ") + key +
                                QStringLiteral(" does not name the term in English"));
            }
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << code.toStdString() << " key terms:\n"
                                    << problems.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, KeyTermsTest,
                         ::testing::Values("de", "es", "fr", "ja", "ms", "pt", "th"));

}  // namespace
