#pragma once

#include "catalogue.h"

namespace l10n_gen {

// Writes app_localizations.h and app_localizations_<code>.h/.cpp for each language into the output folder.
// Files whose content is unchanged are left alone so that the build does not recompile them.
bool writeCode(const Catalogue& catalogue, const Options& options, QStringList& errors);

}  // namespace l10n_gen
