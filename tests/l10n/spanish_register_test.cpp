#include <gtest/gtest.h>

#include <QJsonObject>
#include <QRegularExpression>

#include "l10n_test_data.h"

// The Spanish texts address the user as "tú" ("aquí tienes tu calendario", "Devuélvela", "haz la salida"),
// every one of them: a formal "usted" text among them reads as another voice. These markers are the formal
// words the catalogue used before; they cannot list every formal form, so a new text still needs a native
// read, but they keep the old ones from coming back.

namespace {

const char* const kFormalMarkers[] = {
    // "usted" itself, and what it governs
    "\\busted(es)?\\b",
    "\\ble (ayuda|ayudamos|ayudaremos|ayudemos|enviaremos|hemos enviado|llega|identifica|pedimos)\\b",
    "(^|[.!?¡]\\s*|\\b(ya|también) )puede\\b",
    "¿(necesita|sigue|tiene|desea|seguro que desea)\\b",
    "\\b(no tiene permiso|ahora tiene que|debe (aceptar|elegir|cambiar)|se lo pedimos|en su poder)\\b",
    // formal possessives before what belongs to the user
    "\\bsus? (cuenta|establecimiento|establecimientos|hotel|negocio|página|pin|propi[oa]|restaurante|carta|"
    "habitaci[oó]n|habitaciones|huéspedes|clientes|fotos|facturas|impuestos|mesas|espacios|terminal|"
    "historial|calendario|tarifa|ajuste|ajustes|correo|bandeja|motor|sesión|claves|precios|ficha|código|"
    "enlace|oferta|platos|primer|primera|categorías|beneficios|ingresos|flujo)\\b",
    // formal imperatives with a pronoun attached, which nothing else spells so
    "\\b(introdúzcalo|compruébelo|inténtelo|elíjalo|elíjala|póngase|asegúrese|escríbanos|desactívelo|déjelo|"
    "corríjalo|bórrelos|escanéelo|regístrese|devuélvala|devuélvalas|reténgala|reténgalas|conéctese)\\b",
    // formal imperatives opening a sentence or a clause (inside one, "que añada" is a subjunctive)
    "(^|[.!?¡:;,—–(\\[]\\s*|\\s[yo]\\s)(introduzca|seleccione|pulse|haga|compruebe|vuelva|añada|elija|"
    "escriba|use|"
    "utilice|revise|active|contacte|confirme|abra|indique|registre|pruebe|empiece|deje|pida|instale|"
    "explique|arrastre|cree|consulte|espere|vaya|cuente|separe|fije|defina|acepte|cobre|gestione|agilice|"
    "mejore|saque|ahorre|muestre|conozca|comparta|suba|anote|emita|limpie|recargue|actualice|inicie|"
    "marque|asigne|facilite|piense|tenga|intente|busque|traslade|no dude|no olvide)\\b",
};

// Texts a marker catches although they do not address the user.
const QHash<QString, QString> kNamedExceptions = {
    {QStringLiteral("staffDeactivateNotice"),
     QStringLiteral("the session of the staff member being deactivated")},
};

TEST(SpanishRegisterTest, EveryTextAddressesTheUserAsTu) {
    const QJsonObject spanish = readLanguageFile(QStringLiteral("es"));
    ASSERT_FALSE(spanish.isEmpty());
    std::vector<QRegularExpression> markers;
    for (const char* marker : kFormalMarkers) {
        markers.emplace_back(QString::fromUtf8(marker), QRegularExpression::CaseInsensitiveOption |
                                                            QRegularExpression::UseUnicodePropertiesOption);
        ASSERT_TRUE(markers.back().isValid()) << marker;
    }
    QStringList formal;
    QSet<QString> excepted;
    for (auto it = spanish.begin(); it != spanish.end(); ++it) {
        QStringList texts;
        if (it.value().isObject()) {
            for (const QJsonValue& form : it.value().toObject()) {
                texts.append(form.toString());
            }
        } else {
            texts.append(it.value().toString());
        }
        for (const QString& text : texts) {
            for (const QRegularExpression& marker : markers) {
                const QRegularExpressionMatch match = marker.match(text);
                if (!match.hasMatch()) {
                    continue;
                }
                if (kNamedExceptions.contains(it.key())) {
                    excepted.insert(it.key());
                } else {
                    formal.append(it.key() + QStringLiteral(": \"") + match.captured() +
                                  QStringLiteral("\" in \"") + text + QLatin1Char('"'));
                }
            }
        }
    }
    EXPECT_TRUE(formal.isEmpty()) << formal.size() << " Spanish texts in the formal register:\n"
                                  << formal.join('\n').toStdString();
    // An exception no marker catches any more is stale: it would hide a real one later.
    for (const QString& key : kNamedExceptions.keys()) {
        EXPECT_TRUE(excepted.contains(key)) << key.toStdString() << " is excepted but no marker catches it";
    }
}

}  // namespace
