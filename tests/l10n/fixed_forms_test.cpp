/*
 * Compares the list of fixed texts with the language files, message by message and language by
 * language. The test reads the list once and each language file when it is first needed, then
 * collects every difference and reports them together at the end. Missing or empty input stops it
 * early, since nothing useful could be compared.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>

#include "l10n_test_data.h"

// Some messages are worded once for all in given languages, form by form and typography included (the
// blank before a French "?", a curly apostrophe, a number joined to its Japanese counter, a hyphen where
// other texts take a dash). fixed_forms.json holds those texts; the catalogue must hold each of them exactly,
// and the generator's typography checks leave them alone while it does.

namespace {

// Returns an empty object when the file cannot be opened or parsed. The failures are non-fatal
// because fatal assertions need a void function, so the caller has to stop on an empty result
// itself.
QJsonObject readFixedForms() {
    QFile file(QString::fromUtf8(kL10nFixedFormsPath));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << file.fileName().toStdString();
        return {};
    }
    QJsonParseError error;
    const QJsonObject forms = QJsonDocument::fromJson(file.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError) {
        ADD_FAILURE() << file.fileName().toStdString() << ": " << error.errorString().toStdString();
    }
    return forms;
}

// Anything that is not a string, such as an absent entry, is written as "nothing" in the report.
QString shown(const QJsonValue& text) {
    return text.isString() ? QLatin1Char('"') + text.toString() + QLatin1Char('"')
                           : QStringLiteral("nothing");
}

TEST(FixedFormsTest, TheCatalogueHoldsEveryFixedFormExactly) {
    const QJsonObject fixed = readFixedForms();
    ASSERT_FALSE(fixed.isEmpty());
    QHash<QString, QJsonObject> catalogues;
    QStringList problems;
    int compared = 0;
    for (auto message = fixed.begin(); message != fixed.end(); ++message) {
        const QJsonObject languages = message.value().toObject();
        ASSERT_FALSE(languages.isEmpty()) << message.key().toStdString();
        for (auto language = languages.begin(); language != languages.end(); ++language) {
            if (!catalogues.contains(language.key())) {
                catalogues.insert(language.key(), readLanguageFile(language.key()));
                // Without this stop, an unreadable language file would turn up as a difference in
                // each of its messages.
                ASSERT_FALSE(catalogues[language.key()].isEmpty()) << language.key().toStdString();
            }
            // A message absent from the catalogue gives an undefined value, which equals no string
            // and so is reported below.
            const QJsonValue actual = catalogues[language.key()].value(message.key());
            const QString where = language.key() + QLatin1Char(' ') + message.key();
            // A plain text is stored as a string, and a message with plural forms as an object
            // with one text per form.
            if (language.value().isString()) {
                ++compared;
                if (actual != language.value()) {
                    problems.append(where + QStringLiteral(": ") + shown(actual) +
                                    QStringLiteral(" instead of ") + shown(language.value()));
                }
                continue;
            }
            const QJsonObject forms = language.value().toObject();
            // If the catalogue holds a plain string here, toObject gives an empty object and each
            // fixed form is reported as absent.
            const QJsonObject actualForms = actual.toObject();
            for (auto form = forms.begin(); form != forms.end(); ++form) {
                ++compared;
                if (actualForms.value(form.key()) != form.value()) {
                    problems.append(where + QStringLiteral(" (") + form.key() + QStringLiteral("): ") +
                                    shown(actualForms.value(form.key())) + QStringLiteral(" instead of ") +
                                    shown(form.value()));
                }
            }
            // The loop above sees only the forms in the fixed list. If that list has just "other"
            // while the catalogue has "zero" and "other", only this second pass notices "zero".
            for (const QString& form : actualForms.keys()) {
                if (!forms.contains(form)) {
                    problems.append(where + QStringLiteral(" has a form the fixed text lacks: ") + form);
                }
            }
        }
    }
    // Guards against a list that has shrunk or is barely read, which would otherwise pass with
    // hardly anything compared.
    EXPECT_GT(compared, 400);
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " texts differ from their fixed forms:\n"
                                    << problems.join('\n').toStdString();
}

}  // namespace
