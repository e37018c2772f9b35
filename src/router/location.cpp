/*
 * Turns address text into a decoded path and an ordered list of decoded key and value pairs, and
 * turns them back into encoded text.
 */
#include "router/location.h"

#include <QUrl>

namespace {

QString normalisedPath(QString path) {
    if (!path.startsWith(QLatin1Char('/'))) {
        path.prepend(QLatin1Char('/'));
    }
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) {
        path.chop(1);
    }
    return path;
}

QString decoded(const QString& text) {
    QString plus = text;
    // Plus signs become spaces before percent-decoding, so "a+b%2Bc" reads as "a b+c"; the other
    // order would lose the encoded plus.
    plus.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(plus.toUtf8());
}

}  // namespace

Location Location::parse(const QString& text) {
    Location location;
    // The text is cut at the first "?" before decoding, so a "%3F" stays part of the path.
    const qsizetype mark = text.indexOf(QLatin1Char('?'));
    location.path = normalisedPath(QUrl::fromPercentEncoding((mark < 0 ? text : text.left(mark)).toUtf8()));
    if (mark >= 0) {
        const QString queryText = text.mid(mark + 1);
        for (const QString& part : queryText.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const qsizetype equals = part.indexOf(QLatin1Char('='));
            const QString key = decoded(equals < 0 ? part : part.left(equals));
            // "tab" without "=" is kept as a key with a null value, so queryValue still finds it.
            const QString value = equals < 0 ? QString() : decoded(part.mid(equals + 1));
            location.query.append({key, value});
        }
    }
    return location;
}

QString Location::toString() const {
    QString text = QString::fromUtf8(QUrl::toPercentEncoding(path, "/:@!$&'()*+,;=-._~"));
    if (!query.isEmpty()) {
        HttpRequest encoder;
        encoder.query = query;
        text += QLatin1Char('?') + QString::fromUtf8(encoder.encodedQuery());
    }
    return text;
}

std::optional<QString> Location::queryValue(const QString& key) const {
    // With a repeated key the first value wins.
    for (const auto& [name, value] : query) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}
