/*
 * Doubles each ampersand in a copy; a second pass would double them again.
 */
#include "shared/ui/mnemonic_text.h"

QString escapeMnemonic(const QString& text) {
    return QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}
