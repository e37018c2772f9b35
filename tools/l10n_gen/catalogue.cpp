/*
 * Loads one JSON message file per language and checks them against each other, with English as the
 * reference. The English file is read first: its "@" entries give the declarations, and its texts
 * give the plural forms and build settings that translations are compared with. Every text is
 * split into literal, placeholder and token segments before it is checked. Problems are collected
 * as lines of text instead of stopping at the first, so one run reports as many as possible, and a
 * catalogue is returned only when the error list is empty.
 */
#include "catalogue.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace l10n_gen {

namespace {

const QString kEnglish = QStringLiteral("en");
// Beyond this many, missing keys of one language are counted rather than listed.
constexpr int kMissingKeysListed = 20;

// Members of AppLocalizations that a message key must not shadow, and C++ keywords.
const QSet<QString>& reservedNames() {
    static const QSet<QString> names{"localeName", "current",   "of",       "setCurrentLocale",
                                     "alignas",    "alignof",   "and",      "asm",
                                     "auto",       "bool",      "break",    "case",
                                     "catch",      "char",      "class",    "const",
                                     "constexpr",  "continue",  "default",  "delete",
                                     "do",         "double",    "else",     "enum",
                                     "explicit",   "export",    "extern",   "false",
                                     "float",      "for",       "friend",   "goto",
                                     "if",         "inline",    "int",      "long",
                                     "mutable",    "namespace", "new",      "noexcept",
                                     "not",        "nullptr",   "operator", "or",
                                     "private",    "protected", "public",   "register",
                                     "return",     "short",     "signed",   "sizeof",
                                     "static",     "struct",    "switch",   "template",
                                     "this",       "throw",     "true",     "try",
                                     "typedef",    "typename",  "union",    "unsigned",
                                     "using",      "virtual",   "void",     "volatile",
                                     "while",      "concept",   "requires", "co_await",
                                     "co_return",  "co_yield",  "char8_t",  "consteval",
                                     "constinit",  "decltype",  "final",    "override",
                                     "signals",    "slots",     "emit",     "foreach"};
    return names;
}

// Used for message keys and placeholder names alike. "title2" passes, "Title" fails on its
// capital, and "class" fits the pattern but fails as a reserved name.
bool isIdentifier(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[a-z][A-Za-z0-9]*$"));
    return pattern.match(name).hasMatch() && !reservedNames().contains(name);
}

// Holds the state of a single pass over all languages. The English forms and tokens remembered
// here are filled while English is read and looked up for each later language, so the order of
// reading matters.
class Reader {
public:
    Reader(const Options& options, QStringList& errors, QStringList& warnings)
        : options_(options), errors_(errors), warnings_(warnings) {}

    // Without the English file there is nothing to compare with, so that failure ends the run at
    // once. Another language that cannot be loaded is skipped after its error is recorded, and the
    // remaining ones are still checked.
    std::optional<Catalogue> read() {
        const auto english = loadFile(kEnglish);
        if (!english) {
            return std::nullopt;
        }
        // Has to run before any readLanguage call, which looks up each key in the declarations.
        readDeclarations(*english);
        for (const QString& code : languageCodes()) {
            const auto object = code == kEnglish ? english : loadFile(code);
            if (object) {
                catalogue_.languages.append(readLanguage(code, *object));
            }
        }
        // The decision rests on the whole list, so even one error in one language withholds the
        // complete catalogue. Partly parsed messages kept after an error therefore never reach the
        // caller.
        if (!errors_.isEmpty()) {
            return std::nullopt;
        }
        return catalogue_;
    }

private:
    QString fileName(const QString& code) const { return QStringLiteral("app_%1.json").arg(code); }

    // An empty key marks a problem of the file as a whole: "app_de.json: cannot be read (...)" as
    // against "app_de.json: title: missing".
    void error(const QString& code, const QString& key, const QString& text) {
        errors_.append(key.isEmpty() ? QStringLiteral("%1: %2").arg(fileName(code), text)
                                     : QStringLiteral("%1: %2: %3").arg(fileName(code), key, text));
    }

    std::optional<QJsonObject> loadFile(const QString& code) {
        QFile file(QDir(options_.inputDir).filePath(fileName(code)));
        if (!file.open(QIODevice::ReadOnly)) {
            error(code, {}, QStringLiteral("cannot be read (%1)").arg(file.errorString()));
            return std::nullopt;
        }
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
            error(code, {},
                  QStringLiteral("is not a JSON object (%1 at offset %2)")
                      .arg(parseError.errorString())
                      .arg(parseError.offset));
            return std::nullopt;
        }
        const QJsonObject object = document.object();
        // A wrong or absent locale is recorded but the object is still returned, so the messages
        // of the file are checked in the same run.
        if (object.value(QStringLiteral("@@locale")).toString() != code) {
            error(code, QStringLiteral("@@locale"), QStringLiteral("must be \"%1\"").arg(code));
        }
        return object;
    }

    // Builds one declaration per English message, pairing the text "title" with its optional
    // description "@title". A message without a description gets a declaration with no
    // placeholders and no plural count.
    void readDeclarations(const QJsonObject& english) {
        for (auto it = english.begin(); it != english.end(); ++it) {
            if (it.key().startsWith('@')) {
                continue;
            }
            if (!isIdentifier(it.key())) {
                error(kEnglish, it.key(), QStringLiteral("is not a usable lowerCamelCase key"));
                continue;
            }
            Declaration declaration{it.key(), {}, {}};
            const QJsonValue meta = english.value('@' + it.key());
            if (!meta.isUndefined()) {
                readMeta(it.key(), meta, declaration);
            }
            // The shape of the English value and the declared count must agree: an object of forms
            // needs a count, a single text must not have one. The declaration is stored even after
            // a mismatch, which lets the later checks of that key go on.
            if (it.value().isObject() && declaration.pluralCount.isEmpty()) {
                error(kEnglish, it.key(),
                      QStringLiteral("has plural forms but no \"plural\" count declared"));
            }
            if (!it.value().isObject() && !declaration.pluralCount.isEmpty()) {
                error(kEnglish, it.key(), QStringLiteral("declares a plural count but is a single text"));
            }
            catalogue_.declarations.insert(it.key(), declaration);
        }
        // The reverse check, run over the raw object: a description such as "@title" is an error
        // when the file holds no "title", for instance after a message was renamed without it.
        for (auto it = english.begin(); it != english.end(); ++it) {
            if (it.key().startsWith('@') && it.key() != QStringLiteral("@@locale") &&
                !english.contains(it.key().mid(1))) {
                error(kEnglish, it.key(), QStringLiteral("describes a message that does not exist"));
            }
        }
    }

    void readMeta(const QString& key, const QJsonValue& meta, Declaration& declaration) {
        static const QSet<QString> types{"int", "double", "String", "object"};
        const QJsonObject object = meta.toObject();
        // A missing "placeholders" entry turns into an empty array and the loop does nothing. An
        // element without a name or type yields empty strings, which the test below rejects.
        for (const QJsonValue& value : object.value(QStringLiteral("placeholders")).toArray()) {
            const Placeholder placeholder{value[QStringLiteral("name")].toString(),
                                          value[QStringLiteral("type")].toString()};
            if (!isIdentifier(placeholder.name) || !types.contains(placeholder.type)) {
                error(kEnglish, key, QStringLiteral("has an invalid placeholder declaration"));
                continue;
            }
            declaration.placeholders.append(placeholder);
        }
        // The count is looked up among the placeholders accepted above, so they have to be read
        // first. With placeholders "count" of type int and "name" of type String, only "count" can
        // serve as the plural.
        const QString count = object.value(QStringLiteral("plural")).toString();
        if (object.contains(QStringLiteral("plural"))) {
            const bool isInt =
                std::any_of(declaration.placeholders.begin(), declaration.placeholders.end(),
                            [&](const Placeholder& p) { return p.name == count && p.type == "int"; });
            if (!isInt) {
                error(kEnglish, key,
                      QStringLiteral("plural count \"%1\" is not an int placeholder").arg(count));
            }
            // Kept even when it is not an int placeholder, so that readDeclarations does not also
            // report the plural as undeclared.
            declaration.pluralCount = count;
        }
    }

    // Collects the messages of one language. Keys that English does not declare and values that
    // readMessage rejects are left out, each with an error, and a translation then goes on to
    // addMissing.
    Language readLanguage(const QString& code, const QJsonObject& object) {
        Language language{code, {}};
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Only English may carry "@" entries. In a translation nothing but "@@locale" is
            // skipped, so "@title" reaches the next test and gets its own wording there.
            if (it.key() == QStringLiteral("@@locale") || (code == kEnglish && it.key().startsWith('@'))) {
                continue;
            }
            if (!catalogue_.declarations.contains(it.key())) {
                error(code, it.key(),
                      code == kEnglish || !it.key().startsWith('@')
                          ? QStringLiteral("is not a message of the English file")
                          : QStringLiteral("declarations belong in the English file only"));
                continue;
            }
            if (auto message = readMessage(code, catalogue_.declarations[it.key()], it.value())) {
                language.messages.insert(it.key(), *message);
            }
        }
        if (code != kEnglish) {
            addMissing(language);
        }
        return language;
    }

    // Counts the declared messages a translation lacks and, depending on allowMissing, reports
    // them as errors or fills them with the English ones.
    void addMissing(Language& language) {
        // Relies on English being the first code and already appended by read(); front() must not
        // be called on an empty list.
        const Language& english = catalogue_.languages.front();
        int missing = 0;
        for (const Declaration& declaration : catalogue_.declarations) {
            if (language.messages.contains(declaration.key)) {
                continue;
            }
            ++missing;
            if (!options_.allowMissing) {
                // With 25 keys missing, the first 20 are named here and the line after the loop
                // adds "5 more messages missing".
                if (missing <= kMissingKeysListed) {
                    error(language.code, declaration.key, QStringLiteral("missing"));
                }
            } else if (english.messages.contains(declaration.key)) {
                Message fallback = english.messages[declaration.key];
                fallback.fromFallback = true;
                language.messages.insert(declaration.key, fallback);
            }
        }
        if (missing > kMissingKeysListed && !options_.allowMissing) {
            error(language.code, {},
                  QStringLiteral("%1 more messages missing").arg(missing - kMissingKeysListed));
        }
        if (missing > 0 && options_.allowMissing) {
            warnings_.append(QStringLiteral("%1: %2 of %3 messages missing, English stands in")
                                 .arg(fileName(language.code))
                                 .arg(missing)
                                 .arg(catalogue_.declarations.size()));
        }
    }

    // The declaration, not the value, decides which shape is expected, so a translation has to use
    // a single text or an object of forms just as English does. A wrong shape gives no message at
    // all; faults inside a text are recorded and the message is still returned.
    std::optional<Message> readMessage(const QString& code, const Declaration& declaration,
                                       const QJsonValue& value) {
        Message message;
        if (!declaration.isPlural()) {
            if (!value.isString()) {
                error(code, declaration.key, QStringLiteral("must be a text, as in English"));
                return std::nullopt;
            }
            message.text = parseTemplate(code, declaration, value.toString());
            // An empty form name stands for a message without plural forms, in the error wording
            // as well as in the token slot.
            checkPlaceholders(code, declaration, {message.text}, declaration.placeholders, QString());
            return message;
        }
        if (!value.isObject()) {
            error(code, declaration.key, QStringLiteral("must be an object of plural forms, as in English"));
            return std::nullopt;
        }
        const QJsonObject forms = value.toObject();
        for (auto it = forms.begin(); it != forms.end(); ++it) {
            if (!it.value().isString()) {
                error(code, declaration.key, QStringLiteral("form \"%1\" must be a text").arg(it.key()));
                continue;
            }
            const Template text = parseTemplate(code, declaration, it.value().toString());
            if (it.key() == QStringLiteral("prefix")) {
                message.prefix = text;
            } else if (it.key() == "zero" || it.key() == "one" || it.key() == "other") {
                message.forms.insert(it.key(), text);
            } else {
                error(code, declaration.key, QStringLiteral("unknown plural form \"%1\"").arg(it.key()));
            }
        }
        // Waits until every form is read, because the prefix is checked together with each form
        // and the object may deliver it after them.
        checkForms(code, declaration, message);
        return message;
    }

    // Applies the plural rules: "other" is required everywhere, and a translation must follow
    // English in having "zero", "one" and a prefix, apart from the languages without a "one" form.
    // English itself is only stored here for the later comparisons.
    void checkForms(const QString& code, const Declaration& declaration, const Message& message) {
        if (!message.forms.contains(QStringLiteral("other"))) {
            error(code, declaration.key, QStringLiteral("the \"other\" form is missing"));
        }
        // These languages are excused from supplying "one" when English has it, and are told off
        // below when they do supply it.
        const bool noOneForm = code == "ja" || code == "ms" || code == "th";
        if (code == kEnglish) {
            englishForms_.insert(declaration.key, message);
        } else {
            const Message& english = englishForms_[declaration.key];
            compareForm(code, declaration.key, message, english, QStringLiteral("zero"), true);
            compareForm(code, declaration.key, message, english, QStringLiteral("one"), !noOneForm);
            if (message.prefix.has_value() != english.prefix.has_value()) {
                error(code, declaration.key,
                      english.prefix ? QStringLiteral("the \"prefix\" of the English text is missing")
                                     : QStringLiteral("has a \"prefix\" that English does not have"));
            }
        }
        if (noOneForm && message.forms.contains(QStringLiteral("one"))) {
            error(code, declaration.key, QStringLiteral("this language has no \"one\" form"));
        }
        const Template prefix = message.prefix.value_or(Template{});
        for (auto it = message.forms.begin(); it != message.forms.end(); ++it) {
            QList<Placeholder> required = declaration.placeholders;
            // Only "other" has to show the count. With an int placeholder "count", the "one" form
            // may read "One guest", while "other" must contain {count}; further placeholders stay
            // required in both.
            if (it.key() != QStringLiteral("other")) {
                required.removeIf([&](const Placeholder& p) { return p.name == declaration.pluralCount; });
            }
            // Prefix and form are checked as one text, so a placeholder that stands in the prefix
            // counts as used for each form.
            checkPlaceholders(code, declaration, {prefix, it.value()}, required, it.key());
        }
    }

    void compareForm(const QString& code, const QString& key, const Message& message, const Message& english,
                     const QString& form, bool mustMatchEnglish) {
        const bool has = message.forms.contains(form);
        const bool englishHas = english.forms.contains(form);
        if (englishHas && !has && (mustMatchEnglish || form == QStringLiteral("zero"))) {
            error(code, key, QStringLiteral("the \"%1\" form of the English text is missing").arg(form));
        } else if (!englishHas && has) {
            error(code, key, QStringLiteral("has a \"%1\" form that English does not have").arg(form));
        }
    }

    // Gathers the names used across all parts, reports each required one that is absent, and hands
    // the tokens on for the comparison with English. Undeclared names are not looked for here, as
    // readReference has already reported them.
    void checkPlaceholders(const QString& code, const Declaration& declaration, const QList<Template>& parts,
                           const QList<Placeholder>& required, const QString& form) {
        const QString where = form.isEmpty() ? QString() : QStringLiteral(" (form \"%1\")").arg(form);
        QSet<QString> used;
        QSet<QString> tokens;
        for (const Template& part : parts) {
            for (const Segment& segment : part) {
                if (segment.kind == Segment::Kind::Placeholder) {
                    used.insert(segment.text);
                } else if (segment.kind == Segment::Kind::Token) {
                    tokens.insert(segment.text);
                }
            }
        }
        for (const Placeholder& placeholder : required) {
            if (!used.contains(placeholder.name)) {
                error(code, declaration.key,
                      QStringLiteral("placeholder {%1} is missing%2").arg(placeholder.name, where));
            }
        }
        recordTokens(code, declaration.key, form, tokens);
    }

    // A translation names the same build settings as its English text.
    void recordTokens(const QString& code, const QString& key, const QString& form,
                      const QSet<QString>& tokens) {
        // Message keys hold only letters and digits, so the slash keeps slots apart: "guests/one"
        // for a plural form, "title/" for a single text.
        const QString slot = key + '/' + form;
        if (code == kEnglish) {
            englishTokens_.insert(slot, tokens);
            return;
        }
        // The set difference leaves the settings English uses and the translation does not. A slot
        // English never filled gives an empty set and so no error.
        for (const QString& token : englishTokens_.value(slot) - tokens) {
            error(code, key, QStringLiteral("build setting {@%1} of the English text is missing").arg(token));
        }
    }

    // Splits a text at its braces. "Hi {name}!" becomes the literal "Hi ", the placeholder "name"
    // and the literal "!". There is no escape, so a text cannot contain a brace of its own. An
    // unpaired brace records an error and returns the segments found so far.
    Template parseTemplate(const QString& code, const Declaration& declaration, const QString& text) {
        Template result;
        QString literal;
        int i = 0;
        while (i < text.size()) {
            const QChar c = text.at(i);
            if (c == '}') {
                error(code, declaration.key, QStringLiteral("has a '}' without '{'"));
                return result;
            }
            if (c != '{') {
                literal.append(c);
                ++i;
                continue;
            }
            // For "Hi {name}!" the opening brace is at 3 and the closing one at 8, so the name is
            // the 8 - 3 - 1 = 4 characters from index 4, and scanning resumes at 9.
            const int close = text.indexOf('}', i);
            if (close < 0) {
                error(code, declaration.key, QStringLiteral("has a '{' without '}'"));
                return result;
            }
            // Text gathered before the brace is flushed first to keep the segments in reading
            // order; two adjacent references leave no empty literal between them.
            if (!literal.isEmpty()) {
                result.append({Segment::Kind::Literal, literal});
                literal.clear();
            }
            result.append(readReference(code, declaration, text.mid(i + 1, close - i - 1)));
            i = close + 1;
        }
        if (!literal.isEmpty()) {
            result.append({Segment::Kind::Literal, literal});
        }
        return result;
    }

    // Resolves what stands between the braces: a leading "@" names a build setting from the
    // options, anything else a declared placeholder. An unknown name is reported but still
    // returned as a segment, so parsing carries on to the rest of the text.
    Segment readReference(const QString& code, const Declaration& declaration, const QString& name) {
        if (name.startsWith('@')) {
            const QString token = name.mid(1);
            if (!options_.tokens.contains(token)) {
                error(code, declaration.key, QStringLiteral("unknown build setting {@%1}").arg(token));
            }
            return {Segment::Kind::Token, token};
        }
        const bool declared = std::any_of(declaration.placeholders.begin(), declaration.placeholders.end(),
                                          [&](const Placeholder& p) { return p.name == name; });
        if (!declared) {
            error(code, declaration.key, QStringLiteral("placeholder {%1} is not declared").arg(name));
        }
        return {Segment::Kind::Placeholder, name};
    }

    // These three refer to objects of the caller, which must outlive the reader.
    const Options& options_;
    QStringList& errors_;
    QStringList& warnings_;
    Catalogue catalogue_;
    // Plural messages of English by key, filled by checkForms and consulted for each translation.
    QMap<QString, Message> englishForms_;
    QMap<QString, QSet<QString>> englishTokens_;
};

}  // namespace

// Each code needs its own message file: an absent one is an error even when missing messages are
// allowed.
const QStringList& languageCodes() {
    // English first so that every other language can be compared with it; output order is fixed separately.
    static const QStringList codes{"en", "de", "es", "fr", "ja", "ms", "pt", "th"};
    return codes;
}

// The error list should be empty on entry, since any line already in it makes the result nullopt.
// Warnings are added whether or not the reading succeeds.
std::optional<Catalogue> readCatalogue(const Options& options, QStringList& errors, QStringList& warnings) {
    return Reader(options, errors, warnings).read();
}

}  // namespace l10n_gen
