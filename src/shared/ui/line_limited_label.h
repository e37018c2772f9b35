#pragma once

#include <QLabel>
#include <QStringList>

// The lines a plain text takes in the width: broken between words only (never inside a Latin word, a
// katakana run, a Thai word, or between a number and its counter), at most `maxLines` of them (0: no
// limit), the last one ending in an ellipsis when the text goes on. A word wider than the width is cut with
// an ellipsis on its line.
QStringList readableLines(const QString& text, const QFont& font, int width, int maxLines = 0);

// A label of plain text that wraps between words to at most `maxLines` lines and ends the last in an
// ellipsis when the text goes on; the whole text is then its tooltip. Its height follows its width. It
// keeps its whole text as text(), so whoever reads it reads what was set.
class LineLimitedLabel : public QLabel {
public:
    explicit LineLimitedLabel(const QString& text = {}, int maxLines = 2, QWidget* parent = nullptr);

    int maxLines() const { return maxLines_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesFor(int width) const;
    int textWidth(int width) const;
    void followToolTip();

    int maxLines_;
    QString shownToolTip_;
};
