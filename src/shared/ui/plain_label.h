#pragma once

#include <QLabel>

// A label for backend or user data (names, reasons, error texts): always plain text, so markup in the data
// shows as the characters typed. Rich text belongs only in labels whose text is built with every value
// escaped.
QLabel* plainLabel(const QString& text = {}, QWidget* parent = nullptr);

// A tooltip text that shows data as typed: Qt guesses the format of tooltips, so the text is escaped into
// rich text that renders the characters.
QString plainToolTip(const QString& text);

// Sets the colour a label's text is drawn in, on its palette, as a style sheet's `color` would: a widget with
// a style sheet of its own costs several times as much to build and polish, which tells where a view builds
// hundreds of labels at once (the day list's booking cards).
void setTextInk(QWidget* label, const QColor& color);
