#include "core/app_version.h"

#include "core/app_assets.h"

#include <QFile>

// Versions and the version file are read by hand rather than with regular expressions: this runs while the
// first page is built, and the expression engine is not otherwise needed there.
namespace {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Reads one number at `at`: its digits, or nothing.
QStringView digitsAt(QStringView text, qsizetype& at) {
    const qsizetype start = at;
    while (at < text.size() && isAsciiDigit(text[at])) {
        ++at;
    }
    return text.mid(start, at - start);
}

}  // namespace

// "1.4.2", "v1.4.2", "2.0.0-beta.1", "1.4.2+17", with blanks around; anything else is no version.
std::optional<SemanticVersion> SemanticVersion::parse(const QString& text) {
    const QStringView version = QStringView(text).trimmed();
    qsizetype at = version.startsWith(u'v') ? 1 : 0;
    int parts[3] = {0, 0, 0};
    for (int index = 0; index < 3; ++index) {
        if (index > 0) {
            if (at >= version.size() || version[at] != u'.') {
                return std::nullopt;
            }
            ++at;
        }
        const QStringView digits = digitsAt(version, at);
        if (digits.isEmpty()) {
            return std::nullopt;
        }
        parts[index] = digits.toInt();
    }
    if (at < version.size()) {
        const QStringView suffix = version.mid(at);
        if ((suffix[0] != u'-' && suffix[0] != u'+') || suffix.contains(u'\n')) {
            return std::nullopt;
        }
    }
    return SemanticVersion{parts[0], parts[1], parts[2]};
}

QString SemanticVersion::toString() const {
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch);
}

QString appVersionFileText() {
    static const QString text = [] {
        registerAppAssets();
        QFile file(QStringLiteral(":/assets/app_version.yaml"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return text;
}

std::optional<SemanticVersion> appVersionEntry(const QString& yamlText) {
    // The file is a small YAML document; only its top-level "version" entry matters here: `version: 1.4.2`,
    // the value perhaps quoted, perhaps followed by a comment.
    for (const QStringView line : QStringView(yamlText).split(u'\n')) {
        const QStringView entry = line.endsWith(u'\r') ? line.chopped(1) : line;
        if (!entry.startsWith(u"version")) {
            continue;
        }
        qsizetype at = 7;
        const auto skipBlanks = [&] {
            while (at < entry.size() && isBlank(entry[at])) {
                ++at;
            }
        };
        skipBlanks();
        if (at >= entry.size() || entry[at] != u':') {
            continue;
        }
        ++at;
        skipBlanks();
        at += at < entry.size() && (entry[at] == u'"' || entry[at] == u'\'') ? 1 : 0;
        const qsizetype start = at;
        while (at < entry.size() && entry[at] != u'"' && entry[at] != u'\'' && entry[at] != u'#' &&
               !entry[at].isSpace()) {
            ++at;
        }
        const QStringView value = entry.mid(start, at - start);
        at += at < entry.size() && (entry[at] == u'"' || entry[at] == u'\'') ? 1 : 0;
        skipBlanks();
        if (value.isEmpty() || (at < entry.size() && entry[at] != u'#')) {
            continue;
        }
        return SemanticVersion::parse(value.toString());
    }
    return std::nullopt;
}

SemanticVersion readAppVersion(const QString& yamlText) {
    return appVersionEntry(yamlText).value_or(SemanticVersion{0, 0, 1});
}

SemanticVersion runningAppVersion() {
    return readAppVersion(appVersionFileText());
}

QCoro::Task<QList<QPair<QByteArray, QByteArray>>> frontendAppInfo() {
    co_return QList<QPair<QByteArray, QByteArray>>{
        {"X-App-Version", runningAppVersion().toString().toUtf8()},
        {"X-App-Platform", "native"},
        {"X-App-OS", "macos"},
    };
}
