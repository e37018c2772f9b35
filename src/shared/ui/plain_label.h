#pragma once

#include <QLabel>

// A label for backend or user data (names, reasons, error texts): always plain text, so markup in the data
// shows as the characters typed. Rich text belongs only in labels whose text is built with every value
// escaped.
QLabel* plainLabel(const QString& text = {}, QWidget* parent = nullptr);

// A tooltip text that shows data as typed: Qt guesses the format of tooltips, so the text is escaped into
// rich text that renders the characters.
QString plainToolTip(const QString& text);
