/*
 * Runs the localization generator as a separate process and judges it by its exit code, its error
 * output and, in one test, a source file it writes. The fixture copies the real language files
 * into a temporary directory, edit changes one of them there, and run starts the generator on that
 * copy. The tests cover missing keys, broken translations and texts that break typography rules
 * but are listed as fixed. The files have to be copied before an edit, and the edit made before
 * the run.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include "l10n_test_data.h"

namespace {

// The outcome of one run. An exit code of -1 stands for a generator that did not exit normally, so
// it cannot be mistaken for the 0 or 1 the tests expect.
struct GeneratorRun {
    int exitCode = -1;
    QString errors;
};

// Runs the generator on a copy of the real data set after one change to one language file.
class GeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        copyData();
    }

    // Puts the copy back to the real data, so it can also be called between two runs of one test
    // to undo an edit.
    void copyData() {
        const QDir source(QString::fromUtf8(kL10nDataDir));
        for (const QString& name : source.entryList(
                 {QStringLiteral("app_*.json"), QStringLiteral("distinct_pairs.json")}, QDir::Files)) {
            const QString target = QDir(dir_.path()).filePath(name);
            // QFile::copy does not overwrite, so a file left by an earlier call has to go first or
            // the copy would fail.
            QFile::remove(target);
            ASSERT_TRUE(QFile::copy(source.filePath(name), target));
        }
    }

    // Applies a change to the parsed JSON of one language, where the code "fr" stands for
    // app_fr.json. The file is closed after reading so that it can be opened again for writing.
    void edit(const QString& code, const std::function<void(QJsonObject&)>& change) {
        QFile file(QDir(dir_.path()).filePath(QStringLiteral("app_%1.json").arg(code)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        file.close();
        change(object);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(object).toJson());
    }

    // Fills a language with the English texts so that only the change under test can fail it.
    void complete(const QString& code) {
        // The English texts come through readLanguageFile and not from the temporary copy.
        const QJsonObject english = readLanguageFile(QStringLiteral("en"));
        edit(code, [&](QJsonObject& object) {
            for (auto it = english.begin(); it != english.end(); ++it) {
                // Keys starting with "@" are declarations, which the generator accepts in the
                // English file only, so they are left out. Texts the language already has are
                // kept.
                if (!it.key().startsWith('@') && !object.contains(it.key())) {
                    object.insert(it.key(), it.value());
                }
            }
        });
    }

    // Without allowMissing a missing key is an error, with it only a warning. withFixedForms
    // passes the list of texts that may break the typography rules. Both tokens are given on each
    // run because some texts contain these build settings.
    GeneratorRun run(bool allowMissing, bool withFixedForms = true) {
        QStringList arguments{QStringLiteral("--input"),  dir_.path(),
                              QStringLiteral("--output"), dir_.filePath(QStringLiteral("out")),
                              QStringLiteral("--token"),  QStringLiteral("supportEmail=help@example.org"),
                              QStringLiteral("--token"),  QStringLiteral("paypalMeAddress=paypal.me")};
        if (allowMissing) {
            arguments.append(QStringLiteral("--allow-missing"));
        }
        if (withFixedForms) {
            arguments << QStringLiteral("--fixed-forms") << QString::fromUtf8(kL10nFixedFormsPath);
        }
        QProcess process;
        process.start(QString::fromUtf8(kL10nGeneratorPath), arguments);
        process.waitForFinished(60000);
        // exitCode() has a meaning only after a normal exit, so a crash is turned into -1.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }

    // The directory is deleted with the fixture, and GoogleTest creates a new fixture for each
    // test, so no edit reaches another test.
    QTemporaryDir dir_;
};

TEST_F(GeneratorTest, RefusesAMissingKeyNamingLanguageAndKey) {
    // French is filled up first, which leaves commonAdd as its one gap once it is removed. The
    // check on commonUpdate then shows that a key which is present is not reported.
    complete(QStringLiteral("fr"));
    edit(QStringLiteral("fr"), [](QJsonObject& object) { object.remove(QStringLiteral("commonAdd")); });
    const GeneratorRun result = run(false);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.errors.contains(QStringLiteral("app_fr.json: commonAdd: missing")))
        << result.errors.toStdString();
    EXPECT_FALSE(result.errors.contains(QStringLiteral("app_fr.json: commonUpdate")))
        << result.errors.toStdString();
}

TEST_F(GeneratorTest, MissingKeysFallBackToEnglishWhenAllowed) {
    edit(QStringLiteral("fr"),
         [](QJsonObject& object) { object.remove(QStringLiteral("folioNightsCount")); });
    const GeneratorRun result = run(true);
    EXPECT_EQ(result.exitCode, 0) << result.errors.toStdString();
    // The gap is still reported, but as a warning, and the exit code stays 0.
    EXPECT_TRUE(result.errors.contains(QStringLiteral("warning: app_fr.json:")))
        << result.errors.toStdString();
    QFile french(dir_.filePath(QStringLiteral("out/app_localizations_fr.cpp")));
    ASSERT_TRUE(french.open(QIODevice::ReadOnly));
    // The generated source holds the fixed part of a text as a u"" literal. The English " nights",
    // with the blank that follows the number, has to appear in the French file.
    EXPECT_TRUE(french.readAll().contains("u\" nights\"")) << "English stands in for the missing French text";
}

// Breaks one text at a time and expects the generator to refuse it with an error naming the file,
// the key and the rule.
TEST_F(GeneratorTest, RefusesBrokenTranslations) {
    // Builds the JSON object of a message with plural forms, one entry per form.
    auto plural = [](std::initializer_list<std::pair<const char*, const char*>> forms) {
        QJsonObject object;
        for (const auto& [form, text] : forms) {
            object.insert(QString::fromLatin1(form), QString::fromUtf8(text));
        }
        return QJsonValue(object);
    };
    // One broken text: value is stored under key in the file of that language, and expected is a
    // part of the error output it has to cause.
    struct Case {
        const char* language;
        const char* key;
        QJsonValue value;
        const char* expected;
    };
    // The first rows break the structure: unknown keys, wrong or lost placeholders, and plural
    // forms the language lacks or needs. Renaming {errorText} to {error}, for example, is reported
    // as an undeclared placeholder. The rows that change staffSignOut expect the error under
    // drawerLogout, because the two are compared as a pair. The last rows change messages that
    // have fixed texts, to show that being on the list does not excuse another wording.
    const Case cases[] = {
        {"de", "notAMessage", QStringLiteral("x"),
         "app_de.json: notAMessage: is not a message of the English file"},
        {"es", "folioGenericError", QStringLiteral("Error - {error}"),
         "app_es.json: folioGenericError: placeholder {error} is not declared"},
        {"es", "folioGenericError", QStringLiteral("Error"),
         "app_es.json: folioGenericError: placeholder {errorText} is missing"},
        {"ja", "folioNightsCount", plural({{"one", "1 泊"}, {"other", "{nightCount} 泊"}}),
         "app_ja.json: folioNightsCount: this language has no \"one\" form"},
        {"fr", "creditDaysOld", plural({{"one", "1 jour"}, {"other", "{dayCount} jours"}}),
         "app_fr.json: creditDaysOld: the \"zero\" form of the English text is missing"},
        {"pt", "folioNightsCount",
         plural({{"one", "1 noite"}, {"few", "x"}, {"other", "{nightCount} noites"}}),
         "app_pt.json: folioNightsCount: unknown plural form \"few\""},
        {"th", "authErrorBody", QStringLiteral("ติดต่อเรา"),
         "app_th.json: authErrorBody: build setting {@supportEmail} of the English text is missing"},
        {"ms", "@commonAdd", QJsonObject(),
         "app_ms.json: @commonAdd: declarations belong in the English file only"},
        // Conventions of the languages: a pair one screen shows together, French and Japanese typography.
        {"de", "staffSignOut", QStringLiteral("Vom Konto abmelden"),
         "app_de.json: drawerLogout: reads the same as staffSignOut"},
        {"ms", "staffSignOut", QStringLiteral("log keluar akaun"),
         "app_ms.json: drawerLogout: reads the same as staffSignOut"},
        {"fr", "invoiceReceivedAmount", QStringLiteral("Avez-vous reçu {amount} ?"),
         "app_fr.json: invoiceReceivedAmount: needs a non-breaking space"},
        {"fr", "invoiceReceivedAmount", QStringLiteral("Avez-vous reçu {amount}?"),
         "app_fr.json: invoiceReceivedAmount: needs a non-breaking space"},
        {"fr", "searchNoResults", QStringLiteral("Aucun résultat pour « {query} »"),
         "app_fr.json: searchNoResults: needs a non-breaking space"},
        {"fr", "commonLoading", QStringLiteral("Chargement de l’application…"),
         "app_fr.json: commonLoading: uses ’ where the other texts write the apostrophe as '"},
        {"ja", "commonLoading", QStringLiteral("読み込み中..."),
         "app_ja.json: commonLoading: writes \"...\""},
        {"ja", "searchNoResults", QStringLiteral("“{query}”に一致する結果はありません"),
         "app_ja.json: searchNoResults: quotes with “ ” instead of 「」"},
        {"ja", "folioCheckOutOthersFirst",
         plural({{"other", "先に残り{roomCount}室をチェックアウトしてください"}}),
         "app_ja.json: folioCheckOutOthersFirst: needs a space between {roomCount} and the Japanese text"},
        {"fr", "searchNoResults", QStringLiteral("Aucun résultat pour \"{query}\""),
         "app_fr.json: searchNoResults: quotes with straight double quotes instead of « »"},
        {"ja", "searchNoResults", QStringLiteral("\"{query}\" に一致する結果はありません"),
         "app_ja.json: searchNoResults: quotes with straight double quotes instead of 「」"},
        {"ja", "staffNobodySignedIn", QStringLiteral("サインイン中のスタッフはいません - 閲覧のみ"),
         "app_ja.json: staffNobodySignedIn: joins clauses with a spaced hyphen"},
        {"ja", "folioConfirmBookingNoDeposit",
         QStringLiteral("前受金はありません — 予約を承認して客室の保留を解除してください"),
         "app_ja.json: folioConfirmBookingNoDeposit: joins clauses with a spaced em dash"},
        {"ja", "folioVerifyPaymentGuestClaim", QStringLiteral("{amount} —ゲストは支払い済みと申告しています"),
         "app_ja.json: folioVerifyPaymentGuestClaim: joins clauses with a spaced em dash"},
        // A text whose wording is fixed is let through only while it holds that wording.
        {"fr", "invoiceReceivedAmount", QStringLiteral("{amount} reçus ?"),
         "app_fr.json: invoiceReceivedAmount: needs a non-breaking space"},
        {"ja", "folioGenericError", QStringLiteral("エラー - {errorText}。"),
         "app_ja.json: folioGenericError: joins clauses with a spaced hyphen"},
    };
    for (const Case& c : cases) {
        // Each case starts from the real data. Otherwise the broken text of the case before would
        // remain, and its error alone would give exit code 1.
        copyData();
        edit(QString::fromLatin1(c.language),
             [&](QJsonObject& object) { object.insert(QString::fromLatin1(c.key), c.value); });
        // Missing keys are allowed here so that an incomplete language cannot be the cause of the
        // refusal.
        const GeneratorRun result = run(true);
        EXPECT_EQ(result.exitCode, 1) << c.key;
        // The exit code is the same for every kind of error, so only the message shows that the
        // intended rule was the one that fired.
        EXPECT_TRUE(result.errors.contains(QString::fromUtf8(c.expected))) << result.errors.toStdString();
    }
}

// The catalogue writes some texts exactly as fixed, against the usual typography of their language; the
// generator lets them through because they hold their fixed forms, and refuses them without that list.
TEST_F(GeneratorTest, LetsFixedFormsThroughOnlyAsFixed) {
    // The data is left unedited and missing keys are not allowed, so this run also requires every
    // language file to be complete.
    const GeneratorRun withList = run(false);
    EXPECT_EQ(withList.exitCode, 0) << withList.errors.toStdString();

    // The same data without the list. The list is the only difference between the two runs, so the
    // refusal has to come from texts it would have excused.
    const GeneratorRun withoutList = run(false, false);
    EXPECT_EQ(withoutList.exitCode, 1);
    // These samples cover a French blank, a French apostrophe, the space next to a Japanese
    // counter, and a hyphen and a dash between Japanese clauses. Each is the beginning of an
    // error, so its remaining wording is left open.
    for (const char* expected :
         {"app_fr.json: invoiceReceivedAmount: needs a non-breaking space",
          "app_fr.json: creditDaysOld: uses ’ where the other texts write the apostrophe",
          "app_ja.json: creditDaysOld: needs a space between {dayCount}",
          "app_ja.json: folioGenericError: joins clauses with a spaced hyphen",
          "app_ja.json: getStartedRoomsAdded: joins clauses with a spaced em dash"}) {
        EXPECT_TRUE(withoutList.errors.contains(QString::fromUtf8(expected)))
            << withoutList.errors.toStdString();
    }
}

}  // namespace
