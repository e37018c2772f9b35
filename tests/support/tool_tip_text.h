#pragma once

#include <QString>
#include <QTextDocument>

// The text a tooltip shows, as Qt renders it: a tooltip that looks like markup is rendered as rich text, any
// other is shown as it stands. Line breaks read as "\n".
inline QString shownToolTip(const QString& toolTip) {
    if (!Qt::mightBeRichText(toolTip)) {
        return toolTip;
    }
    QTextDocument document;
    document.setHtml(toolTip);
    QString text = document.toPlainText();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'))
        .replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}
