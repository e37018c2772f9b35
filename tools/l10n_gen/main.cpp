/*
 * Runs the generator from the command line: parses the options, reads the catalogue, checks it
 * against the conventions and writes the code. The steps share one error list, and writing starts
 * only if that list is empty. The exit status is 2 for wrong usage, 1 if errors were collected and
 * 0 otherwise; warnings are printed but do not change it.
 */
#include <QCoreApplication>
#include <QTextStream>

#include "catalogue.h"
#include "code_writer.h"
#include "conventions.h"

#include <QDir>

namespace {

int usage(QTextStream& err) {
    err << "usage: dovrel_l10n_gen --input DIR --output DIR [--allow-missing] [--fixed-forms FILE] "
           "[--token NAME=VALUE]...\n";
    return 2;
}

}  // namespace

// Turns the message catalogue's JSON files into the C++ classes of AppLocalizations.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    l10n_gen::Options options;
    QString fixedFormsPath;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // An option that needs a value but comes last matches no branch below and ends in the
        // usage text.
        const bool hasValue = i + 1 < args.size();
        if (arg == QStringLiteral("--allow-missing")) {
            options.allowMissing = true;
        } else if (arg == QStringLiteral("--input") && hasValue) {
            options.inputDir = args[++i];
        } else if (arg == QStringLiteral("--output") && hasValue) {
            options.outputDir = args[++i];
        } else if (arg == QStringLiteral("--fixed-forms") && hasValue) {
            fixedFormsPath = args[++i];
        } else if (arg == QStringLiteral("--token") && hasValue && args[i + 1].contains('=')) {
            const QString token = args[++i];
            // Splits at the first "=", so "URL=a=b" gives the name "URL" and the value "a=b".
            const qsizetype split = token.indexOf('=');
            options.tokens.insert(token.left(split), token.mid(split + 1));
        } else {
            return usage(err);
        }
    }
    if (options.inputDir.isEmpty() || options.outputDir.isEmpty()) {
        return usage(err);
    }
    QStringList errors;
    QStringList warnings;
    const auto catalogue = l10n_gen::readCatalogue(options, errors, warnings);
    for (const QString& warning : warnings) {
        err << "dovrel_l10n_gen: warning: " << warning << '\n';
    }
    if (catalogue) {
        const auto pairs = l10n_gen::readDistinctPairs(
            QDir(options.inputDir).filePath(QStringLiteral("distinct_pairs.json")), errors);
        // Without a file the table is empty rather than absent, so the test below can pass and no
        // message is exempt. Both tables are read before that test, so one run reports the errors
        // of both.
        const auto fixed = fixedFormsPath.isEmpty()
                               ? std::optional<l10n_gen::FixedForms>(l10n_gen::FixedForms{})
                               : l10n_gen::readFixedForms(fixedFormsPath, errors);
        if (pairs && fixed) {
            l10n_gen::checkConventions(*catalogue, *pairs, *fixed, errors);
        }
        if (errors.isEmpty()) {
            l10n_gen::writeCode(*catalogue, options, errors);
        }
    }
    for (const QString& error : errors) {
        err << "dovrel_l10n_gen: error: " << error << '\n';
    }
    return errors.isEmpty() ? 0 : 1;
}
