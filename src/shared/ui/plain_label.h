#pragma once

#include <QLabel>

// A label for backend or user data (names, reasons, error texts): always plain text, so markup in the data
// shows as the characters typed. Rich text belongs only in labels whose text is built with every value escaped.
QLabel* plainLabel(const QString& text = {}, QWidget* parent = nullptr);
