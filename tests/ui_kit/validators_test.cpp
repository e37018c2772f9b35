/*
 * Runs form validators as plain functions that take a QVariant and return a message, empty when
 * the value passes. One table checks pass or refuse, a second one the exact message, and the later
 * tests cover reading a checked amount, composing rules and switching the language. The number,
 * money, time and email rules let empty text through, so a mandatory field also needs required().
 * Messages depend on the current locale, static state that the last test changes and clears again.
 */
#include "shared/validators.h"
#include "app_localizations.h"

#include <gtest/gtest.h>

namespace {

// One row of the pass-or-refuse table. Passing means an empty message; the wording of a refusal is
// not compared here.
struct Case {
    const char* name;
    Validator validator;
    QVariant value;
    bool passes;
};

TEST(Validators, Table) {
    // What counts for required() is that something was given, not that it is truthy: 0 and false
    // pass, while blanks are refused like empty text. The texts nan and inf are refused although
    // common parsers read them as doubles. For integer() the notation matters too, so 1e3 fails
    // although its value is whole, and the long row of nines lies beyond the 64-bit maximum of
    // 9223372036854775807. The bound of min() is inclusive: with 0 as the minimum, 0 passes and
    // -0.01 does not.
    const QList<Case> cases{
        {"required empty text", Validators::required(), QString(), false},
        {"required blanks", Validators::required(), QStringLiteral("   "), false},
        {"required null", Validators::required(), QVariant(), false},
        {"required zero", Validators::required(), QVariant(0), true},
        {"required false switch", Validators::required(), QVariant(false), true},
        {"numeric empty passes", Validators::numeric(), QString(), true},
        {"numeric decimal", Validators::numeric(), QStringLiteral("-12.5"), true},
        {"numeric with blanks", Validators::numeric(), QStringLiteral(" 42 "), true},
        {"numeric word", Validators::numeric(), QStringLiteral("12a"), false},
        {"numeric nan", Validators::numeric(), QStringLiteral("nan"), false},
        {"numeric inf", Validators::numeric(), QStringLiteral("inf"), false},
        {"numeric calling code with hyphen", Validators::numeric(), QStringLiteral("1-684"), false},
        {"integer whole", Validators::integer(), QStringLiteral("-7"), true},
        {"integer decimal", Validators::integer(), QStringLiteral("7.5"), false},
        {"integer exponent", Validators::integer(), QStringLiteral("1e3"), false},
        {"integer beyond 64 bits", Validators::integer(), QStringLiteral("99999999999999999999"), false},
        {"min equal", Validators::min(0), QStringLiteral("0"), true},
        {"min below", Validators::min(0), QStringLiteral("-0.01"), false},
        {"min not a number", Validators::min(0), QStringLiteral("abc"), false},
        {"min empty passes", Validators::min(5), QString(), true},
        {"email plain", Validators::email(), QStringLiteral("front.desk+1@sea-view.example.com"), true},
        {"email no domain dot", Validators::email(), QStringLiteral("desk@localhost"), false},
        {"email no at", Validators::email(), QStringLiteral("desk.example.com"), false},
        {"email blank inside", Validators::email(), QStringLiteral("front desk@example.com"), false},
        {"email empty passes", Validators::email(), QString(), true},
    };
    for (const Case& c : cases) {
        // For example, abc against min(0) yields a message, so isEmpty() is false and equals the
        // row's flag.
        EXPECT_EQ(c.validator(c.value).isEmpty(), c.passes) << c.name;
    }
}

// The field rules for amounts, counts and times, with the message each refusal shows.
TEST(Validators, FieldRulesRefuseWhatCannotBeRight) {
    // Compared word for word, so the rows below need English to be the language in effect.
    const QString numeric = QStringLiteral("Value must be numeric.");
    const QString integer = QStringLiteral("Value must be an integer.");
    const QString negative = QStringLiteral("Value must be greater than or equal to 0.");
    const QString time = QStringLiteral("Enter a time from 00:00 to 23:59.");
    // Holds the full message expected, so a row also shows which part of a combined rule refused
    // the value.
    struct Rule {
        const char* name;
        Validator validator;
        const char* value;
        // Empty when the value passes. A caller's own text replaces just the not-an-integer
        // message: with "Whole nights", x gives that text while -1 still gets the minimum's.
        QString message;
    };
    // Combined rules check readability before the sign: abc gets the numeric message and -3 the
    // minimum's. Minus zero equals zero and passes. Trailing zeros do not count as decimals, so
    // 40.1200 fits a limit of two and 40.125 does not. Since atMostDecimals() also passes abc, it
    // has to stand beside a rule that refuses unreadable text. In time24() the hour may have one
    // digit, the minute needs two and the seconds may be left out.
    const QList<Rule> cases{
        {"money amount", Validators::money(), "12.50", {}},
        {"money may be negative", Validators::money(), "-12.50", {}},
        {"money exponent within range", Validators::money(), "1e3", {}},
        {"money empty passes", Validators::money(), "", {}},
        {"money too large to hold", Validators::money(), "1e30", numeric},
        {"money beyond its range", Validators::money(), "99999999999999999", numeric},
        {"money letters", Validators::money(), "abc", numeric},
        {"money decimal comma", Validators::money(), "12,5", numeric},
        {"non-negative money zero", Validators::nonNegativeMoney(), "0", {}},
        {"non-negative money", Validators::nonNegativeMoney(), " 12.50 ", {}},
        {"non-negative money minus zero", Validators::nonNegativeMoney(), "-0.00", {}},
        {"non-negative money refuses a negative", Validators::nonNegativeMoney(), "-12.50", negative},
        {"non-negative money refuses a cent below", Validators::nonNegativeMoney(), "-0.01", negative},
        {"non-negative money unreadable", Validators::nonNegativeMoney(), "1e30", numeric},
        {"non-negative money letters", Validators::nonNegativeMoney(), "abc", numeric},
        {"a two-decimal body's amount", Validators::atMostDecimals(2), "40.12", {}},
        {"a two-decimal body's amount with trailing zeros", Validators::atMostDecimals(2), "40.1200", {}},
        {"a third decimal a two-decimal body cannot carry", Validators::atMostDecimals(2), "40.125", numeric},
        {"a three-decimal body's amount", Validators::atMostDecimals(3), "40.125", {}},
        {"a fourth decimal a three-decimal body cannot carry", Validators::atMostDecimals(3), "1.0005",
         numeric},
        {"decimals of an unreadable amount are money's to refuse", Validators::atMostDecimals(2), "abc", {}},
        {"decimals of an empty amount", Validators::atMostDecimals(2), "", {}},
        {"quantity decimal", Validators::nonNegativeNumber(), "2.5", {}},
        {"quantity zero", Validators::nonNegativeNumber(), "0", {}},
        {"quantity negative", Validators::nonNegativeNumber(), "-3", negative},
        {"multiplier negative", Validators::nonNegativeNumber(), "-0.5", negative},
        {"quantity letters", Validators::nonNegativeNumber(), "abc", numeric},
        {"quantity nan", Validators::nonNegativeNumber(), "nan", numeric},
        {"count whole", Validators::nonNegativeInteger(), "3", {}},
        {"count zero", Validators::nonNegativeInteger(), "0", {}},
        {"count negative", Validators::nonNegativeInteger(), "-2", negative},
        {"count decimal", Validators::nonNegativeInteger(), "2.5", integer},
        {"count beyond 64 bits", Validators::nonNegativeInteger(), "99999999999999999999", integer},
        {"count own message", Validators::nonNegativeInteger(QStringLiteral("Whole nights")), "x",
         QStringLiteral("Whole nights")},
        {"count own message keeps the minimum",
         Validators::nonNegativeInteger(QStringLiteral("Whole nights")), "-1", negative},
        {"time", Validators::time24(), "14:00", {}},
        {"time as the backend stores it", Validators::time24(), "14:00:00", {}},
        {"time midnight", Validators::time24(), "00:00", {}},
        {"time last minute", Validators::time24(), "23:59:59", {}},
        {"time one-digit hour", Validators::time24(), "9:30", {}},
        {"time empty passes", Validators::time24(), "", {}},
        {"time impossible", Validators::time24(), "25:99", time},
        {"time hour 24", Validators::time24(), "24:00", time},
        {"time minute 60", Validators::time24(), "12:60", time},
        {"time one-digit minute", Validators::time24(), "12:5", time},
        {"time second 60", Validators::time24(), "12:00:60", time},
        {"time without colon", Validators::time24(), "1400", time},
        {"time twelve-hour", Validators::time24(), "2:00 PM", time},
    };
    for (const Rule& c : cases) {
        // A default-made QString is null, and Qt compares null and empty strings as equal, so rows
        // with {} match a pass of either kind.
        EXPECT_EQ(c.validator(QString::fromUtf8(c.value)), c.message) << c.name;
    }
}

// The reader keeps the limits of the check: 1e30 is refused by money() and gives no value here.
// Empty text is where the two part, since money() lets it pass although there is no amount to
// read, so a caller has to handle the missing value even after a passed check.
TEST(Validators, AmountsReadByTheRuleTheyWereCheckedWith) {
    EXPECT_EQ(Validators::moneyOf(QStringLiteral(" 12.5 ")), 12.50_money);
    EXPECT_EQ(Validators::moneyOf(QStringLiteral("-0.5")), -0.50_money);
    EXPECT_FALSE(Validators::moneyOf(QStringLiteral("1e30")).has_value());
    EXPECT_FALSE(Validators::moneyOf(QString()).has_value());
}

TEST(Validators, ComposeGivesTheFirstMessage) {
    // The order decides which message is seen: x fails both numeric() and min(1), and numeric()
    // comes first. Empty text has to be caught by required(), as the other two let it pass. 0.5 is
    // given and numeric, so it gets as far as min(1), and 3 passes all three.
    const Validator amount = Validators::compose(
        {Validators::required(QStringLiteral("Enter an amount")), Validators::numeric(), Validators::min(1)});
    EXPECT_EQ(amount(QString()), QStringLiteral("Enter an amount"));
    EXPECT_EQ(amount(QStringLiteral("x")), QStringLiteral("Value must be numeric."));
    EXPECT_EQ(amount(QStringLiteral("0.5")), QStringLiteral("Value must be greater than or equal to 1."));
    EXPECT_EQ(amount(QStringLiteral("3")), QString());
}

}  // namespace

// The kit's own messages follow the chosen language, also for a validator made before the change.
TEST(Validators, MessagesSpeakTheChosenLanguage) {
    // Hides the Case used by the first table; this one holds the two messages expected for a
    // locale.
    struct Case {
        const char* locale;
        const char* required;
        const char* email;
    };
    const Case cases[] = {
        {"de", "Dieses Feld darf nicht leer sein.", "Dieses Feld erfordert eine gültige E-Mail-Adresse."},
        {"en", "This field cannot be empty.", "This field requires a valid email address."},
        {"es", "Este campo no puede estar vacío.",
         "Este campo requiere una dirección de correo electrónico válida."},
        {"fr", "Ce champ ne peut pas être vide.", "Ce champ requiert une adresse e-mail valide."},
        {"ja", "この項目は必須です。", "有効なメールアドレスを入力してください。"},
        {"ms", "Medan ini tidak boleh kosong.", "Medan ini memerlukan alamat e-mel yang sah."},
        {"pt", "Este campo não pode ficar vazio.", "Este campo requer um endereço de e-mail válido."},
        {"th", "ช่องนี้ต้องไม่เว้นว่าง", "ช่องนี้ต้องเป็นที่อยู่อีเมลที่ถูกต้อง"},
    };
    // Made once, before the loop, so the checks hold only if the text is looked up when the
    // validator is called. One that stored its text when made would repeat a single language for
    // all eight locales.
    const Validator required = Validators::required();
    const Validator email = Validators::email();
    for (const Case& c : cases) {
        AppLocalizations::setCurrentLocale(QString::fromLatin1(c.locale));
        // The expected texts hold accented, Thai and Japanese letters as UTF-8 bytes; read as
        // Latin-1, each byte would become a character of its own and the comparison would fail.
        EXPECT_EQ(required(QString()), QString::fromUtf8(c.required)) << c.locale;
        // A domain without a dot is refused, which brings up the email message.
        EXPECT_EQ(email(QStringLiteral("desk@localhost")), QString::fromUtf8(c.email)) << c.locale;
    }
    AppLocalizations::setCurrentLocale(QStringLiteral("de"));
    // A text given by the caller is returned as it stands, in place of the German sentence for an
    // empty field.
    EXPECT_EQ(Validators::required(QStringLiteral("Betrag fehlt"))(QString()),
              QStringLiteral("Betrag fehlt"));
    // The locale outlives the test; left on German, it would break tests run later in this process
    // that compare English texts.
    AppLocalizations::setCurrentLocale(QString());
}
