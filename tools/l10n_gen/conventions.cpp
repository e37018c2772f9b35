/*
 * Reads two JSON tables and uses them to check translated texts against the writing habits of
 * their language. The readers turn each table into maps by language code; checkConventions takes
 * both with the catalogue, compares the paired messages of a language, then looks at French and
 * Japanese typography. The checks work on strings flattened from the segments, with a plural's
 * prefix joined to its forms. Findings go into one shared error list, and errors left there by
 * earlier steps hold back the language checks.
 */
#include "conventions.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace l10n_gen {

namespace {

// Either space is accepted where French needs one. An ordinary space is not, since a line could
// break there and strand the mark.
const QChar kNoBreakSpace(0x00A0);
const QChar kNarrowNoBreakSpace(0x202F);

QString fileName(const QString& code) {
    return QStringLiteral("app_%1.json").arg(code);
}

void error(QStringList& errors, const QString& code, const QString& key, const QString& text) {
    errors.append(QStringLiteral("%1: %2: %3").arg(fileName(code), key, text));
}

// A template as written in the files: placeholders as {name}, build settings as {@name}.
QString written(const Template& text) {
    // The notation has to match the fixed-forms table character for character, as holdsFixedForms
    // compares the two. Literal "Room ", placeholder "n" and token "brand" give "Room
    // {n}{@brand}".
    QString result;
    for (const Segment& segment : text) {
        switch (segment.kind) {
            case Segment::Kind::Literal:
                result += segment.text;
                break;
            case Segment::Kind::Placeholder:
                result += '{' + segment.text + '}';
                break;
            case Segment::Kind::Token:
                result += QStringLiteral("{@") + segment.text + '}';
                break;
        }
    }
    return result;
}

// The text a reader sees, with placeholders left as {name}; a plural message by its "other" form.
QString render(const Message& message) {
    return written(message.forms.isEmpty()
                       ? message.text
                       : message.prefix.value_or(Template{}) + message.forms.value(QStringLiteral("other")));
}

// Whether a language writes a message exactly in its fixed forms, every form and the prefix.
bool holdsFixedForms(const FixedForms& fixed, const QString& code, const QString& key,
                     const Message& message) {
    const auto language = fixed.byLanguage.constFind(code);
    if (language == fixed.byLanguage.cend() || !language->contains(key)) {
        return false;
    }
    // Builds the same shape as readFixedForms: a plain text under the empty name, a plural under
    // its form names plus "prefix".
    QMap<QString, QString> forms;
    if (message.forms.isEmpty()) {
        forms.insert(QString(), written(message.text));
    } else {
        for (auto it = message.forms.begin(); it != message.forms.end(); ++it) {
            forms.insert(it.key(), written(it.value()));
        }
        if (message.prefix) {
            forms.insert(QStringLiteral("prefix"), written(*message.prefix));
        }
    }
    // Map equality covers names as well as texts: an entry with "one" and "other" does not match a
    // message that also has "zero" or a prefix, and that message is then checked as usual.
    return language->value(key) == forms;
}

// Every text of a message: the single text, or the prefix with each plural form.
QList<std::pair<QString, Template>> texts(const Message& message) {
    if (message.forms.isEmpty()) {
        return {{QString(), message.text}};
    }
    QList<std::pair<QString, Template>> result;
    for (auto it = message.forms.begin(); it != message.forms.end(); ++it) {
        // Joining prefix and form lets the checks see the seam: a prefix ending in "Total" and a
        // form starting with ":" are examined as "Total:".
        result.append({it.key(), message.prefix.value_or(Template{}) + it.value()});
    }
    return result;
}

QString where(const QString& form) {
    return form.isEmpty() ? QString() : QStringLiteral(" (form \"%1\")").arg(form);
}

QString literalText(const Template& text) {
    QString result;
    for (const Segment& segment : text) {
        // A placeholder or token shrinks to one control character, so its name cannot trip the
        // punctuation checks, while a mark beside it still has a visible neighbour.
        result += segment.kind == Segment::Kind::Literal ? segment.text : QStringLiteral("\x1f");
    }
    return result;
}

bool isNoBreakSpace(QChar c) {
    return c == kNoBreakSpace || c == kNarrowNoBreakSpace;
}

// French sets ":", ";", "?" and "!" off with a non-breaking space, and the inside of « » as well, and
// quotes with « » rather than straight double quotes. Placeholders count as text (written as U+001F here),
// so "{amount}?" is refused too.
void checkFrench(const QString& key, const Message& message, QStringList& errors) {
    for (const auto& [form, text] : texts(message)) {
        const QString s = literalText(text);
        if (s.contains('"')) {
            error(errors, QStringLiteral("fr"), key,
                  QStringLiteral("quotes with straight double quotes instead of « »") + where(form));
        }
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s.at(i);
            // A null character stands in beyond both ends. It is no non-breaking space, so « as
            // the last character or » as the first is reported.
            const QChar before = i > 0 ? s.at(i - 1) : QChar();
            const QChar after = i + 1 < s.size() ? s.at(i + 1) : QChar();
            bool fault = false;
            if (c == ':' || c == ';' || c == '?' || c == '!') {
                const bool inWord = c == ':' && (after == '/' || (before.isDigit() && after.isDigit()));
                // In a run such as "?!" the first mark alone needs the space; the "!" passes
                // because it follows "?".
                const bool repeated = (c == '?' || c == '!') && (before == '?' || before == '!');
                fault = i > 0 && !isNoBreakSpace(before) && !inWord && !repeated;
            } else if (c == QChar(0x00AB)) {
                fault = !isNoBreakSpace(after);
            } else if (c == QChar(0x00BB)) {
                fault = !isNoBreakSpace(before);
            }
            if (fault) {
                // The excerpt starts up to eight characters before the mark: at i = 20 it covers
                // positions 12 to 21, one past the mark. Near the start of the text it begins at 0
                // and shows more of what follows.
                error(errors, QStringLiteral("fr"), key,
                      QStringLiteral("needs a non-breaking space (U+00A0 or U+202F) at \"%1\"%2")
                          .arg(s.mid(std::max<qsizetype>(0, i - 8), 10)
                                   .replace(QChar(0x1f), QStringLiteral("{}")),
                               where(form)));
            }
        }
    }
}

bool isJapaneseLetter(QChar c) {
    const char16_t u = c.unicode();
    // The first range holds hiragana and katakana, the second kanji. Punctuation such as 。
    // (U+3002) and 「 (U+300C) lies outside both, so a number may touch it without a space.
    return (u >= 0x3040 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x9FFF);
}

// Whether a text joins two clauses with an em dash set off by a blank, as English does (" — ").
bool joinsWithSpacedEmDash(const QString& text) {
    const QChar emDash(0x2014);
    // Goes on to later dashes because an earlier one may be unspaced. A blank on one side is
    // enough; "——" without blanks passes.
    for (qsizetype i = text.indexOf(emDash); i >= 0; i = text.indexOf(emDash, i + 1)) {
        if ((i > 0 && text.at(i - 1).isSpace()) || (i + 1 < text.size() && text.at(i + 1).isSpace())) {
            return true;
        }
    }
    return false;
}

// Japanese writes "…" and 「」, ends a clause with 。 or sets it in （） rather than joining clauses with a
// spaced hyphen or a spaced em dash, and sets a number placeholder off from the words around it with a space,
// the same way everywhere ("客室を {roomCount} 室").
void checkJapanese(const QString& key, const Declaration& declaration, const Message& message,
                   QStringList& errors) {
    QSet<QString> numbers;
    for (const Placeholder& placeholder : declaration.placeholders) {
        if (placeholder.type == QStringLiteral("int") || placeholder.type == QStringLiteral("double")) {
            numbers.insert(placeholder.name);
        }
    }
    for (const auto& [form, text] : texts(message)) {
        const QString literal = literalText(text);
        if (literal.contains(QStringLiteral("..."))) {
            error(errors, QStringLiteral("ja"), key,
                  QStringLiteral("writes \"...\" instead of \"…\"") + where(form));
        }
        if (literal.contains(QChar(0x201C)) || literal.contains(QChar(0x201D))) {
            error(errors, QStringLiteral("ja"), key,
                  QStringLiteral("quotes with “ ” instead of 「」") + where(form));
        }
        if (literal.contains('"')) {
            error(errors, QStringLiteral("ja"), key,
                  QStringLiteral("quotes with straight double quotes instead of 「」") + where(form));
        }
        if (literal.contains(QStringLiteral(" - "))) {
            error(errors, QStringLiteral("ja"), key,
                  QStringLiteral("joins clauses with a spaced hyphen instead of 。 or （）") + where(form));
        }
        if (joinsWithSpacedEmDash(literal)) {
            error(errors, QStringLiteral("ja"), key,
                  QStringLiteral("joins clauses with a spaced em dash instead of 。 or （）") + where(form));
        }
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].kind != Segment::Kind::Placeholder || !numbers.contains(text[i].text)) {
                continue;
            }
            // The neighbour counts if it is literal text, which must not be empty for back() and
            // front(); another placeholder or a token passes. In "客室を{roomCount} 室" the character
            // before is を (U+3092), so gluedBefore is true, while the blank keeps gluedAfter
            // false.
            const bool gluedBefore = i > 0 && text[i - 1].kind == Segment::Kind::Literal &&
                                     isJapaneseLetter(text[i - 1].text.back());
            const bool gluedAfter = i + 1 < text.size() && text[i + 1].kind == Segment::Kind::Literal &&
                                    isJapaneseLetter(text[i + 1].text.front());
            if (gluedBefore || gluedAfter) {
                error(errors, QStringLiteral("ja"), key,
                      QStringLiteral("needs a space between {%1} and the Japanese text next to it%2")
                          .arg(text[i].text, where(form)));
            }
        }
    }
}

// French writes its apostrophes one way throughout: the rarer kind is reported.
void checkFrenchApostrophes(const Language& french, const FixedForms& fixed, QStringList& errors) {
    const QChar curly(0x2019);
    QStringList straight;
    QStringList typographic;
    for (auto it = french.messages.begin(); it != french.messages.end(); ++it) {
        if (it->fromFallback || holdsFixedForms(fixed, french.code, it.key(), *it)) {
            continue;
        }
        // Joins the forms so that a message counts once per kind, however many apostrophes it has.
        // One that mixes both kinds lands in both lists.
        QString text;
        for (const auto& form : texts(*it)) {
            text += written(form.second);
        }
        if (text.contains('\'')) {
            straight.append(it.key());
        }
        if (text.contains(curly)) {
            typographic.append(it.key());
        }
    }
    if (straight.isEmpty() || typographic.isEmpty()) {
        return;
    }
    // A tie counts against the curly kind: with 3 messages on each side the typographic ones are
    // reported. With 5 curly and 2 straight, it is the 2 straight ones.
    const bool curlyIsRarer = typographic.size() <= straight.size();
    for (const QString& key : curlyIsRarer ? typographic : straight) {
        error(errors, QStringLiteral("fr"), key,
              curlyIsRarer ? QStringLiteral("uses ’ where the other texts write the apostrophe as '")
                           : QStringLiteral("uses ' where the other texts write the apostrophe as ’"));
    }
}

// Compares the texts of a pair trimmed and without regard to case, then does the same with the
// English ones, taken from the front of the language list. If English has "Close" and "Shut down"
// and French writes "Fermer" twice, the pair is reported; if English reads alike too, it is not.
// For English itself both results agree, so nothing is reported.
void checkPairs(const Catalogue& catalogue, const Language& language,
                const QList<std::pair<QString, QString>>& pairs, QStringList& errors) {
    const Language& english = catalogue.languages.front();
    for (const auto& [first, second] : pairs) {
        // English standing in for a missing translation says nothing about how the language words
        // the pair.
        if (!language.messages.contains(first) || !language.messages.contains(second) ||
            language.messages[first].fromFallback || language.messages[second].fromFallback) {
            continue;
        }
        const QString text = render(language.messages[first]);
        const bool alike =
            text.trimmed().compare(render(language.messages[second]).trimmed(), Qt::CaseInsensitive) == 0;
        const bool englishAlike =
            render(english.messages[first])
                .trimmed()
                .compare(render(english.messages[second]).trimmed(), Qt::CaseInsensitive) == 0;
        if (alike && !englishAlike) {
            error(errors, language.code, first,
                  QStringLiteral(
                      "reads the same as %1 (\"%2\"), which the same screen shows for something else")
                      .arg(second, text));
        }
    }
}

}  // namespace

// Reports a bad entry and carries on, so one run shows them together. The good pairs are returned
// even then, and it is the entries in errors that stop checkConventions before it reaches the
// languages.
std::optional<DistinctPairs> readDistinctPairs(const QString& path, QStringList& errors) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors.append(QStringLiteral("%1: cannot be read (%2)").arg(path, file.errorString()));
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    DistinctPairs result;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key().startsWith(QStringLiteral("//"))) {
            continue;
        }
        if (it.key() != QStringLiteral("*") && !languageCodes().contains(it.key())) {
            errors.append(QStringLiteral("%1: \"%2\" is not a language").arg(path, it.key()));
            continue;
        }
        for (const QJsonValue& pair : it.value().toArray()) {
            const QJsonArray keys = pair.toArray();
            if (keys.size() != 2 || !keys[0].isString() || !keys[1].isString()) {
                errors.append(QStringLiteral("%1: a pair is two message keys").arg(path));
                continue;
            }
            result.byLanguage[it.key()].append({keys[0].toString(), keys[1].toString()});
        }
    }
    // object() is empty for a document that is no object, so the loop above did nothing in that
    // case and this is the one error added for the content.
    if (!document.isObject()) {
        errors.append(QStringLiteral("%1: is not a JSON object").arg(path));
        return std::nullopt;
    }
    return result;
}

std::optional<FixedForms> readFixedForms(const QString& path, QStringList& errors) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors.append(QStringLiteral("%1: cannot be read (%2)").arg(path, file.errorString()));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!document.isObject()) {
        errors.append(QStringLiteral("%1: is not a JSON object (%2)").arg(path, parseError.errorString()));
        return std::nullopt;
    }
    FixedForms result;
    const QJsonObject messages = document.object();
    // The caller's list may already hold errors, for instance from readDistinctPairs, so growth
    // past this count, not emptiness, tells whether this table is at fault.
    const qsizetype errorCount = errors.size();
    for (auto message = messages.begin(); message != messages.end(); ++message) {
        const QJsonObject languages = message.value().toObject();
        for (auto language = languages.begin(); language != languages.end(); ++language) {
            if (!languageCodes().contains(language.key())) {
                errors.append(QStringLiteral("%1: %2: \"%3\" is not a language")
                                  .arg(path, message.key(), language.key()));
                continue;
            }
            QMap<QString, QString> forms;
            if (language.value().isString()) {
                forms.insert(QString(), language.value().toString());
            } else {
                const QJsonObject object = language.value().toObject();
                // Form names are taken as written. One that the message lacks makes the maps
                // differ in holdsFixedForms, and the message loses its exemption.
                for (auto form = object.begin(); form != object.end(); ++form) {
                    forms.insert(form.key(), form.value().toString());
                }
            }
            result.byLanguage[language.key()].insert(message.key(), forms);
        }
    }
    if (errors.size() != errorCount) {
        return std::nullopt;
    }
    return result;
}

void checkConventions(const Catalogue& catalogue, const DistinctPairs& pairs, const FixedForms& fixed,
                      QStringList& errors) {
    for (const auto& list : pairs.byLanguage) {
        for (const auto& [first, second] : list) {
            for (const QString& key : {first, second}) {
                if (!catalogue.declarations.contains(key)) {
                    errors.append(QStringLiteral("distinct_pairs.json: %1 is not a message").arg(key));
                }
            }
        }
    }
    // Stops on unknown keys found above and also on errors the caller brought along.
    if (!errors.isEmpty()) {
        return;
    }
    for (const Language& language : catalogue.languages) {
        // value() gives an empty list for a language without an entry, so the "*" pairs still
        // apply. Fixed forms are not consulted here: they excuse a text from typography checks,
        // not from reading like its partner.
        checkPairs(catalogue, language,
                   pairs.byLanguage.value(QStringLiteral("*")) + pairs.byLanguage.value(language.code),
                   errors);
        for (auto it = language.messages.begin(); it != language.messages.end(); ++it) {
            // Fallback text is English, so French or Japanese rules do not fit it.
            if (it->fromFallback || holdsFixedForms(fixed, language.code, it.key(), *it)) {
                continue;
            }
            if (language.code == QStringLiteral("fr")) {
                checkFrench(it.key(), *it, errors);
            } else if (language.code == QStringLiteral("ja")) {
                checkJapanese(it.key(), catalogue.declarations[it.key()], *it, errors);
            }
        }
        // This check weighs the language's texts against one another, so it runs once after the
        // loop and applies the same exemptions itself.
        if (language.code == QStringLiteral("fr")) {
            checkFrenchApostrophes(language, fixed, errors);
        }
    }
}

}  // namespace l10n_gen
