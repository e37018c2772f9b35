#include "text_rules.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

const QChar kEllipsis(0x2026);

// East Asian characters take about two Latin ones of room and say about as much.
int readableWeight(const QString& text) {
    int weight = 0;
    for (const QChar character : text) {
        switch (character.script()) {
            case QChar::Script_Han:
            case QChar::Script_Hiragana:
            case QChar::Script_Katakana:
            case QChar::Script_Hangul:
                weight += 2;
                break;
            default:
                weight += character.isSpace() ? 0 : 1;
        }
    }
    return weight;
}

bool isKatakana(QChar character) {
    const char16_t code = character.unicode();
    // The prolonged sound mark belongs to the run; the middle dot separates words.
    return (code >= 0x30A1 && code <= 0x30FA) || code == 0x30FC || (code >= 0x31F0 && code <= 0x31FF) ||
           (code >= 0xFF66 && code <= 0xFF9F);
}

bool isThai(QChar character) {
    return character.script() == QChar::Script_Thai;
}

// Japanese counters and Thai classifiers: they follow their number, with or without a blank between.
bool isCounterScript(QChar character) {
    const QChar::Script script = character.script();
    return script == QChar::Script_Han || script == QChar::Script_Hiragana ||
           script == QChar::Script_Katakana || script == QChar::Script_Thai;
}

// Letters and digits of the scripts that separate their words with spaces.
bool isSpacedWordCharacter(QChar character) {
    if (!character.isLetterOrNumber()) {
        return false;
    }
    switch (character.script()) {
        case QChar::Script_Latin:
        case QChar::Script_Common:
        case QChar::Script_Inherited:
        case QChar::Script_Greek:
        case QChar::Script_Cyrillic:
            return true;
        default:
            return false;
    }
}

bool isWordBoundary(const QString& text, qsizetype position) {
    if (position <= 0 || position >= text.size()) {
        return true;
    }
    const QChar before = text.at(position - 1);
    const QChar after = text.at(position);
    if (!before.isLetterOrNumber() || !after.isLetterOrNumber()) {
        return true;
    }
    // Every ideograph is a word of its own to the toolkit; one of several is no word to a reader.
    if (before.script() == QChar::Script_Han && after.script() == QChar::Script_Han) {
        return false;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(position);
    return finder.isAtBoundary();
}

// Where the first word of a text ends; a run of ideographs has no word a reader can tell, so none.
qsizetype firstWordEnd(const QString& text) {
    qsizetype start = 0;
    while (start < text.size() && !text.at(start).isLetterOrNumber()) {
        ++start;
    }
    if (start >= text.size() || text.at(start).script() == QChar::Script_Han) {
        return text.size() + 1;
    }
    qsizetype end = start + 1;
    while (end < text.size() && !isWordBoundary(text, end)) {
        ++end;
    }
    return end;
}

// The word around a break, for the message.
QString wordAround(const QString& line, const QString& next) {
    qsizetype start = line.size();
    while (start > 0 && line.at(start - 1).isLetterOrNumber()) {
        --start;
    }
    qsizetype end = 0;
    while (end < next.size() && next.at(end).isLetterOrNumber()) {
        ++end;
    }
    return line.mid(start) + QLatin1Char('|') + next.left(end);
}

}  // namespace

std::optional<ShortenedText> shortenedText(const QString& drawn) {
    const qsizetype at = drawn.indexOf(kEllipsis);
    if (at >= 0) {
        return ShortenedText{drawn.left(at), drawn.mid(at + 1)};
    }
    if (drawn.size() > 3 && drawn.endsWith(QLatin1String("...")) && !drawn.endsWith(QLatin1String("...."))) {
        return ShortenedText{drawn.chopped(3), QString()};
    }
    return std::nullopt;
}

bool shortens(const ShortenedText& shown, const QString& whole) {
    return whole.size() > shown.before.size() + shown.after.size() && whole.startsWith(shown.before) &&
           whole.endsWith(shown.after);
}

QString shortenedFault(const ShortenedText& shown, const std::optional<QString>& whole) {
    const QString kept = QString(shown.before + shown.after).trimmed();
    const QString before = shown.before.trimmed();
    if (whole) {
        const QString left =
            whole->mid(shown.before.size(), whole->size() - shown.before.size() - shown.after.size());
        if (std::any_of(left.cbegin(), left.cend(), [](QChar character) { return character.isDigit(); })) {
            return QStringLiteral("leaves out part of the figure \"%1\"").arg(*whole);
        }
    } else if ((!before.isEmpty() && before.back().isDigit()) ||
               (!shown.after.isEmpty() && shown.after.front().isDigit())) {
        return QStringLiteral("cuts a figure");
    }
    if (readableWeight(kept) >= 8) {
        return {};
    }
    const bool hasWord = std::any_of(before.cbegin(), before.cend(),
                                     [](QChar character) { return character.isLetterOrNumber(); });
    if (hasWord && whole && shown.before.size() >= firstWordEnd(*whole)) {
        return {};
    }
    if (hasWord && !whole && !shown.before.isEmpty() && !shown.before.back().isLetterOrNumber()) {
        return {};
    }
    return whole ? QStringLiteral("keeps only \"%1\" of \"%2\"").arg(kept, *whole)
                 : QStringLiteral("keeps only \"%1\"").arg(kept);
}

QString brokenWord(const QString& line, const QString& next) {
    // "2 名", "1 คน": the blank between a number and its counter is no place to break either.
    const QString lineEnd = QStringView(line).trimmed().toString();
    const QString nextStart = QStringView(next).trimmed().toString();
    if (!lineEnd.isEmpty() && !nextStart.isEmpty() && lineEnd.back().isDigit() &&
        isCounterScript(nextStart.front())) {
        return QStringLiteral("breaks a number from its counter: %1").arg(wordAround(lineEnd, nextStart));
    }
    if (line.isEmpty() || next.isEmpty() || line.back().isSpace() || next.front().isSpace()) {
        return {};
    }
    const QChar last = line.back();
    const QChar first = next.front();
    if (isSpacedWordCharacter(last) && isSpacedWordCharacter(first)) {
        return QStringLiteral("breaks the word %1").arg(wordAround(line, next));
    }
    if (isKatakana(last) && isKatakana(first)) {
        return QStringLiteral("breaks the katakana run %1").arg(wordAround(line, next));
    }
    if (isThai(last) && isThai(first) && !isWordBoundary(line + next, line.size())) {
        return QStringLiteral("breaks the Thai word %1").arg(wordAround(line, next));
    }
    return {};
}
