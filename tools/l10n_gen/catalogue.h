#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace l10n_gen {

// One piece of a message text: literal text, a placeholder `{name}` or a build token `{@name}`.
struct Segment {
    enum class Kind { Literal, Placeholder, Token };
    Kind kind = Kind::Literal;
    QString text;
};
using Template = QList<Segment>;

struct Placeholder {
    QString name;
    QString type;  // int, double, String or object
};

// What app_en.json declares about a message, shared by every language.
struct Declaration {
    QString key;
    QList<Placeholder> placeholders;
    QString pluralCount;  // the count placeholder of a plural message, empty otherwise
    bool isPlural() const { return !pluralCount.isEmpty(); }
};

// A message as one language writes it.
struct Message {
    Template text;                   // plain message
    std::optional<Template> prefix;  // plural message: fixed text before the chosen form
    QMap<QString, Template> forms;   // plural message: zero / one / other
    bool fromFallback = false;       // English text standing in for a missing translation
};

struct Language {
    QString code;
    QMap<QString, Message> messages;
};

struct Catalogue {
    QMap<QString, Declaration> declarations;  // sorted by key
    QList<Language> languages;                // English first
};

struct Options {
    QString inputDir;
    QString outputDir;
    bool allowMissing = false;
    QMap<QString, QString> tokens;  // build settings written into texts as {@name}
};

const QStringList& languageCodes();

// Reads and checks every language file; returns the catalogue or nothing after reporting the errors.
std::optional<Catalogue> readCatalogue(const Options& options, QStringList& errors, QStringList& warnings);

}  // namespace l10n_gen
