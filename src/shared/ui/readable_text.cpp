/*
 * Works out how narrow a text may get before its elided form stops being readable, and remembers
 * full text widths. readableLength decides how many leading characters must stay, and
 * readableWidth turns that count into pixels by trying the elision itself. textAdvance stands
 * apart from them: it looks a width up in a table of its thread, keyed by text, font and
 * resolution, and measures only on a miss.
 */
#include "shared/ui/readable_text.h"

#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kReadableWeight = 8;

int characterWeight(QChar character) {
    switch (character.script()) {
        case QChar::Script_Han:
        case QChar::Script_Hiragana:
        case QChar::Script_Katakana:
        case QChar::Script_Hangul:
            return 2;
        default:
            return 1;
    }
}

// Where the first word ends, after any leading spaces.
qsizetype firstWordEnd(const QString& text) {
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace()) {
        ++at;
    }
    while (at < text.size() && !text.at(at).isSpace()) {
        ++at;
    }
    return at;
}

// Spaces are stepped over without weight: "ab cdefghij" ends at index 9, after the h. Four Han
// characters already weigh eight.
qsizetype eightCharactersEnd(const QString& text) {
    int weight = 0;
    qsizetype at = 0;
    while (at < text.size() && weight < kReadableWeight) {
        weight += text.at(at).isSpace() ? 0 : characterWeight(text.at(at));
        ++at;
    }
    return at;
}

qsizetype commonStart(const QString& one, const QString& two) {
    const qsizetype shorter = std::min(one.size(), two.size());
    qsizetype at = 0;
    while (at < shorter && one.at(at) == two.at(at)) {
        ++at;
    }
    return at;
}

}  // namespace

int readableLength(const QString& text, const QStringList& neighbours) {
    if (std::any_of(text.cbegin(), text.cend(), [](QChar character) { return character.isDigit(); })) {
        return int(text.size());
    }
    // The shorter of the two is enough: "Reservation list" keeps 8 rather than 11, "Room service"
    // keeps 4 rather than 9.
    qsizetype kept = std::min(firstWordEnd(text), eightCharactersEnd(text));
    for (const QString& other : neighbours) {
        if (other != text) {
            // One past the shared start takes in the first differing character: "Double room"
            // beside "Double suite" shares 7 and keeps 8, "Double r".
            kept = std::max(kept, commonStart(text, other) + 1);
        }
    }
    // A neighbour that continues the text pushes the count past its end: "Room" beside "Room
    // service" gives 5, cut back to 4.
    return int(std::min(kept, text.size()));
}

int readableWidth(const QString& text, const QFont& font, const QStringList& neighbours) {
    // Whole pixels, rounded up: a text that needs a fraction more than its room is elided.
    const QFontMetricsF exact(font);
    const int whole = int(std::ceil(exact.horizontalAdvance(text)));
    const int kept = readableLength(text, neighbours);
    if (kept >= text.size()) {
        return whole;
    }
    // The toolkit's own elision decides what shows: the least width at which it keeps the readable start.
    const QFontMetrics metrics(font);
    // Trimmed so that the test below does not insist on a space before the ellipsis.
    const QString start = text.left(kept).trimmed();
    // Starts at the width of the kept start with its ellipsis and grows by one pixel; if no
    // smaller width passes, the whole width is the answer.
    for (int width = int(std::ceil(exact.horizontalAdvance(start + QChar(0x2026)))); width < whole; ++width) {
        if (metrics.elidedText(text, Qt::ElideRight, width).startsWith(start)) {
            return width;
        }
    }
    return whole;
}

namespace {

struct MeasuredText {
    QString text;
    QFont font;
    // The same font is wider in pixels at a higher resolution, so widths are kept apart by it; 0
    // stands for no device.
    int dpi = 0;

    friend bool operator==(const MeasuredText& a, const MeasuredText& b) {
        return a.dpi == b.dpi && a.text == b.text && a.font == b.font;
    }
};

size_t qHash(const MeasuredText& measured, size_t seed = 0) {
    return qHashMulti(seed, measured.text, measured.font, measured.dpi);
}

}  // namespace

int textAdvance(const QString& text, const QFont& font, const QPaintDevice* device) {
    // Enough for every text of a busy window; a full table starts over rather than keep what went out of use.
    constexpr qsizetype remembered = 4096;
    // One table for each thread, so no lock is needed.
    thread_local QHash<MeasuredText, int> widths;
    MeasuredText key{text, font, device ? device->logicalDpiY() : 0};
    if (const auto found = widths.constFind(key); found != widths.constEnd()) {
        return *found;
    }
    const int width = (device ? QFontMetrics(font, device) : QFontMetrics(font)).horizontalAdvance(text);
    // Emptied before the insert, so the table never holds more than 4096 entries.
    if (widths.size() >= remembered) {
        widths.clear();
    }
    widths.insert(std::move(key), width);
    return width;
}
