/*
 * Splits CSV text into rows of fields in one pass, with a single flag telling whether commas and
 * line breaks are data or separators.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A plain RFC 4180 reader, so the test checks what a spreadsheet would see rather than the writer's bytes.
inline QList<QStringList> parseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // A doubled quote inside quotes is one literal quote: "a""b" reads as a"b.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field.append(u'"');
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field.append(c);
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row.append(field);
            field.clear();
        } else if (c == u'\n') {
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
        } else {
            field.append(c);
        }
    }
    // The last field has no separator after it. Text ending in a line break therefore gives a
    // final row of one empty field.
    row.append(field);
    rows.append(row);
    return rows;
}
