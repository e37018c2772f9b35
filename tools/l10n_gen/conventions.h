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

// Checks what a reader of each language would stumble on: distinct pairs written alike, French high
// punctuation without its non-breaking space, Japanese ASCII ellipses and quotes, numbers glued to
// Japanese counter words.
void checkConventions(const Catalogue& catalogue, const DistinctPairs& pairs, QStringList& errors);

}  // namespace l10n_gen
