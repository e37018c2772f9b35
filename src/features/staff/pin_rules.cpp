/*
 * Two independent tests on a PIN text, its shape and how easily it is guessed; neither calls the
 * other, so a caller that needs both must ask both.
 */
#include "features/staff/pin_rules.h"

#include <QSet>

bool pinIsWrongShape(const QString& pin) {
    if (pin.size() != 6) {
        return true;
    }
    // Compared by range because QChar::isDigit() would also accept the digits of other scripts.
    return !std::all_of(pin.begin(), pin.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool pinIsGuessable(const QString& pin) {
    // Runs up and down, repeated pairs and triples, a mirrored group and the doubled-up 112233.
    static const QSet<QString> wellKnown{
        QStringLiteral("012345"), QStringLiteral("123456"), QStringLiteral("234567"),
        QStringLiteral("654321"), QStringLiteral("987654"), QStringLiteral("121212"),
        QStringLiteral("123123"), QStringLiteral("123321"), QStringLiteral("112233"),
    };
    // all_of() is true for an empty range, so without this an empty text would count as guessable.
    if (pin.isEmpty()) {
        return false;
    }
    const bool allSame = std::all_of(pin.begin(), pin.end(), [&](QChar c) { return c == pin.front(); });
    return allSame || wellKnown.contains(pin);
}
