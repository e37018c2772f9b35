#pragma once

#include <QFont>
#include <QPaintDevice>
#include <QString>
#include <QStringList>

// How far a text may be shortened and still be read: a text that holds a figure (a digit: an amount, a date,
// a time, a count, a room number) is shown whole; any other keeps at least its first word or its first eight
// characters (East Asian characters count double), and as much more as tells it apart from the texts shown
// beside it, before its ellipsis.
int readableLength(const QString& text, const QStringList& neighbours = {});

// The least width in which the text reads so: the kept start and an ellipsis, or the whole text.
int readableWidth(const QString& text, const QFont& font, const QStringList& neighbours = {});

// A text's width in a font, as QFontMetrics measures it for the paint device (none: the default screen),
// remembered: labels and buttons measure the same texts on every resize and paint, and each measure shapes
// the text anew.
int textAdvance(const QString& text, const QFont& font, const QPaintDevice* device = nullptr);
