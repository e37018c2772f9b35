/*
 * Breaks text into lines by its own rules and draws them, in place of QLabel's own wrapping.
 * breakPositions() finds where a line may end, appendParagraphLines() fills lines from those
 * places, and readableLines() does so for each paragraph under a common limit. The label asks
 * linesFor() anew for its height, its tooltip and its painting, so all three follow the same
 * breaks. A limit of 0 means any number of lines.
 */
#include "shared/ui/line_limited_label.h"

#include "shared/ui/plain_label.h"
#include "shared/ui/readable_text.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextBoundaryFinder>

#include <cmath>

namespace {

const QChar kEllipsisCharacter(0x2026);

// The middle dot 0x30FB is left out, so a line may still break beside it; the long vowel mark
// 0x30FC counts as part of the word.
bool isKatakanaCharacter(QChar character) {
    const char16_t code = character.unicode();
    return (code >= 0x30A1 && code <= 0x30FA) || code == 0x30FC || (code >= 0x31F0 && code <= 0x31FF) ||
           (code >= 0xFF66 && code <= 0xFF9F);
}

// Japanese counters and Thai classifiers follow their number, with or without a blank between them.
bool isCounterCharacter(QChar character) {
    const QChar::Script script = character.script();
    return script == QChar::Script_Han || script == QChar::Script_Hiragana ||
           script == QChar::Script_Katakana || script == QChar::Script_Thai;
}

// Where a line may end: the toolkit's line breaks (its Thai words included), but none inside a katakana run
// or between a number and its counter.
QList<qsizetype> breakPositions(const QString& text) {
    QList<qsizetype> positions;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) {
        if (at < text.size()) {
            const QChar before = text.at(at - 1);
            const QChar after = text.at(at);
            // Looks back over one blank at most. In "3 泊" the boundary at 2 has a blank before it
            // and a digit at 0, so it is dropped and the number stays with its counter.
            const bool numberBefore =
                before.isDigit() || (before.isSpace() && at >= 2 && text.at(at - 2).isDigit());
            if ((isKatakanaCharacter(before) && isKatakanaCharacter(after)) ||
                (numberBefore && isCounterCharacter(after))) {
                continue;
            }
        }
        positions.append(at);
    }
    // The list always ends with the text's length, even for an empty text, so callers that walk it
    // reach the last word.
    if (positions.isEmpty() || positions.last() != text.size()) {
        positions.append(text.size());
    }
    return positions;
}

qreal advance(const QFontMetricsF& metrics, const QString& text) {
    return metrics.horizontalAdvance(text);
}

}  // namespace

namespace {

// One paragraph's lines, appended to `lines` up to `maxLines` in all.
void appendParagraphLines(const QString& paragraph, const QFontMetricsF& metrics, int width, int maxLines,
                          QStringList& lines) {
    // Expects room for at least one more line when there is a limit. Entered with the limit
    // already reached, `last` would never become true and the lines would run on past it.
    const QString plain = paragraph.simplified();
    if (plain.isEmpty()) {
        // A blank paragraph between others keeps its empty line and counts towards the limit.
        lines.append(QString());
        return;
    }
    const QList<qsizetype> breaks = breakPositions(plain);
    qsizetype start = 0;
    while (start < plain.size()) {
        const bool last = maxLines > 0 && lines.size() == maxLines - 1;
        // The longest run of whole words from the start that fits.
        qsizetype end = -1;
        for (qsizetype at : breaks) {
            if (at <= start) {
                continue;
            }
            // Measured without outer blanks, so a blank at the break does not push a fitting word
            // to the next line. If not even the first word fits, `end` stays -1.
            if (advance(metrics, plain.mid(start, at - start).trimmed()) <= width) {
                end = at;
            } else {
                break;
            }
        }
        const QString rest = plain.mid(start);
        // On the last allowed line the whole remainder must fit. Otherwise it is cut at the width,
        // even inside a word, and the ellipsis shows that text is missing.
        if (last && advance(metrics, rest.trimmed()) > width) {
            lines.append(metrics.elidedText(rest.trimmed(), Qt::ElideRight, width));
            break;
        }
        if (end < 0) {
            // A word wider than the line: cut on its own line.
            qsizetype wordEnd = plain.size();
            for (qsizetype at : breaks) {
                if (at > start) {
                    wordEnd = at;
                    break;
                }
            }
            lines.append(
                metrics.elidedText(plain.mid(start, wordEnd - start).trimmed(), Qt::ElideRight, width));
            // Both branches move `start` forward, as `wordEnd` and `end` lie beyond it; the loop
            // depends on that to finish.
            start = wordEnd;
        } else {
            lines.append(plain.mid(start, end - start).trimmed());
            start = end;
        }
        while (start < plain.size() && plain.at(start).isSpace()) {
            ++start;
        }
    }
}

}  // namespace

QStringList readableLines(const QString& text, const QFont& font, int width, int maxLines) {
    const QFontMetricsF metrics(font);
    QStringList lines;
    if (text.trimmed().isEmpty()) {
        return lines;
    }
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype index = 0; index < paragraphs.size(); ++index) {
        // With a limit of 2, "a\nb\nc" has its two lines when the third paragraph comes up, so "b"
        // becomes "b…" and the rest is left out.
        if (maxLines > 0 && lines.size() >= maxLines) {
            // A paragraph left out: the last line shown says the text goes on.
            if (!lines.last().endsWith(kEllipsisCharacter)) {
                lines.last() = metrics.elidedText(lines.last() + QChar(0x2026), Qt::ElideRight, width);
                if (!lines.last().endsWith(kEllipsisCharacter)) {
                    // Added even if it goes past the width, because followToolTip() recognises a
                    // cut text by this last character.
                    lines.last() += kEllipsisCharacter;
                }
            }
            break;
        }
        appendParagraphLines(paragraphs.at(index), metrics, width, maxLines, lines);
    }
    return lines;
}

LineLimitedLabel::LineLimitedLabel(const QString& text, int maxLines, QWidget* parent)
    : QLabel(parent), maxLines_(maxLines) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setText(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag layouts would not ask heightForWidth(), and wrapped lines would get no
    // room.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int LineLimitedLabel::textWidth(int width) const {
    const QMargins margins = contentsMargins();
    // At least 1, so a label narrower than its margins never measures text against zero or a
    // negative width. margin() applies on both sides and is counted twice.
    return std::max(1, width - margins.left() - margins.right() - 2 * margin());
}

QStringList LineLimitedLabel::linesFor(int width) const {
    return readableLines(text(), font(), textWidth(width), maxLines_);
}

int LineLimitedLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    // An empty text has no lines but still takes the height of one.
    const qsizetype lines = std::max<qsizetype>(1, linesFor(width).size());
    return int(std::ceil(QFontMetricsF(font()).lineSpacing() * lines)) + margins.top() + margins.bottom() +
           2 * margin();
}

QSize LineLimitedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    qreal widest = 0;
    for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
        widest = std::max(widest, QFontMetricsF(font()).horizontalAdvance(paragraph.simplified()));
    }
    // Rounded up, so that the widest paragraph still fits on one line at this width: 80.3 becomes
    // 81, while 80 would force a break.
    const int whole = int(std::ceil(widest)) + margins.left() + margins.right() + 2 * margin();
    return {whole, heightForWidth(whole)};
}

// The widest of its words as it still reads (a figure whole, a word to its start): lines break between them.
QSize LineLimitedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    const QString plain = text().simplified();
    int widest = 0;
    qsizetype start = 0;
    for (qsizetype end : breakPositions(plain)) {
        widest = std::max(widest, readableWidth(plain.mid(start, end - start).trimmed(), font()));
        start = end;
    }
    const int least = widest + margins.left() + margins.right() + 2 * margin();
    // Its height follows its width (heightForWidth): at least one line.
    return {least, int(std::ceil(QFontMetricsF(font()).lineSpacing())) + margins.top() + margins.bottom() +
                       2 * margin()};
}

bool LineLimitedLabel::event(QEvent* event) {
    // A new size changes which words fit, and polishing can change the font, so the tooltip is
    // checked again.
    if (event->type() == QEvent::Resize || event->type() == QEvent::Polish) {
        followToolTip();
    }
    return QLabel::event(event);
}

void LineLimitedLabel::followToolTip() {
    // A tooltip of the owner's stays.
    if (!toolTip().isEmpty() && toolTip() != shownToolTip_) {
        return;
    }
    const QStringList lines = linesFor(width());
    const bool cut = !lines.isEmpty() && lines.last().endsWith(kEllipsisCharacter);
    shownToolTip_ = cut ? plainToolTip(text()) : QString();
    setToolTip(shownToolTip_);
}

void LineLimitedLabel::paintEvent(QPaintEvent*) {
    // A new text or font brings a repaint but neither of the events handled in event(), so the
    // tooltip is brought up to date here too.
    followToolTip();
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // QLabel's own painting is not called, so a style sheet's background and border have to be
    // drawn here.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QStringList lines = linesFor(width());
    const int lineHeight = int(std::ceil(QFontMetricsF(font()).lineSpacing()));
    const int total = lineHeight * int(lines.size());
    int top = area.top();
    if (alignment() & Qt::AlignVCenter) {
        // Shifts the block of lines as a whole: two lines of 20 in an area 60 high start 10 below
        // its top.
        top += (area.height() - total) / 2;
    } else if (alignment() & Qt::AlignBottom) {
        top += area.height() - total;
    }
    // Swaps left and right in right-to-left layouts, which drawItemText() is then given as a final
    // side.
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), alignment() & Qt::AlignHorizontal_Mask);
    for (const QString& line : lines) {
        style()->drawItemText(&painter, QRect(area.left(), top, area.width(), lineHeight),
                              int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), palette(), isEnabled(),
                              line, foregroundRole());
        top += lineHeight;
    }
}
