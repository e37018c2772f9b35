#pragma once

#include "catalogue.h"

namespace l10n_gen {

// Pairs of messages that one screen shows together, so that a language must not write them the same way
// when English tells them apart. Pairs under "*" hold in every language, pairs under a language code in
// that language only.
struct DistinctPairs {
    QMap<QString, QList<std::pair<QString, QString>>> byLanguage;  // "*" or a language code
};

// Reads the table of distinct pairs (distinct_pairs.json in the catalogue folder).
std::optional<DistinctPairs> readDistinctPairs(const QString& path, QStringList& errors);

// Messages whose wording is fixed in some languages, form by form, typography included. Such a text is
// written exactly so even where it departs from the language's usual typography, so the checks below leave
// it alone while the catalogue holds it unchanged. The file maps a key to languages, each to a text or to
// an object of forms ("prefix", "zero", "one", "other").
struct FixedForms {
    // language code -> key -> form name ("" for a plain text) -> text, placeholders written as {name}
    QMap<QString, QMap<QString, QMap<QString, QString>>> byLanguage;
};

std::optional<FixedForms> readFixedForms(const QString& path, QStringList& errors);

// Checks what a reader of each language would stumble on: distinct pairs written alike, French high
// punctuation without its non-breaking space, straight double quotes in French and Japanese, Japanese
// ASCII ellipses, spaced hyphens between Japanese clauses, numbers glued to Japanese counter words.
// Messages that hold their fixed forms are not checked for typography.
void checkConventions(const Catalogue& catalogue, const DistinctPairs& pairs, const FixedForms& fixed,
                      QStringList& errors);

}  // namespace l10n_gen
