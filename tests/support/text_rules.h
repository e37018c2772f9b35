#pragma once

#include <QString>

#include <optional>

// How a reader meets a shortened or wrapped text: the rules the screen audit applies to what is drawn.

// A text cut to an ellipsis, split around it: what shows before it and after it.
struct ShortenedText {
    QString before;
    QString after;
};

// The parts of a drawn text around its ellipsis ("…", or "..." at its end); none when it is not shortened.
std::optional<ShortenedText> shortenedText(const QString& drawn);

// Whether `whole` is the text that `shown` shortens: it starts and ends as `shown` does around the ellipsis,
// and is longer.
bool shortens(const ShortenedText& shown, const QString& whole);

// What a shortened text fails to show, when it fails: a figure cut (the part left out holds a digit, or,
// without the whole text, the shown part ends in one), or less than its first word and about eight
// characters. An empty text when the reader still knows what it is.
QString shortenedFault(const ShortenedText& shown, const std::optional<QString>& whole);

// Why a line break between `line` and `next` (two lines of one wrapped text) splits a word: a Latin word, a
// katakana run, a Thai word (as the toolkit's line breaking finds its words) or a number and its counter.
// An empty text when the break falls between words.
QString brokenWord(const QString& line, const QString& next);
