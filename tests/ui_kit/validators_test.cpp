#include "shared/validators.h"
#include "app_localizations.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    Validator validator;
    QVariant value;
    bool passes;
};

TEST(Validators, Table) {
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
        EXPECT_EQ(c.validator(c.value).isEmpty(), c.passes) << c.name;
    }
}

TEST(Validators, ComposeGivesTheFirstMessage) {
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
    const Validator required = Validators::required();
    const Validator email = Validators::email();
    for (const Case& c : cases) {
        AppLocalizations::setCurrentLocale(QString::fromLatin1(c.locale));
        EXPECT_EQ(required(QString()), QString::fromUtf8(c.required)) << c.locale;
        EXPECT_EQ(email(QStringLiteral("desk@localhost")), QString::fromUtf8(c.email)) << c.locale;
    }
    AppLocalizations::setCurrentLocale(QStringLiteral("de"));
    EXPECT_EQ(Validators::required(QStringLiteral("Betrag fehlt"))(QString()),
              QStringLiteral("Betrag fehlt"));
    AppLocalizations::setCurrentLocale(QString());
}
