#pragma once

#include <QLabel>

// Makes a one-line plain-text label give way to the room it is given instead of pushing its layout wider:
// when it is narrower than its text, the text ends in an ellipsis and the whole text becomes its tooltip, as
// typed. It still asks for its whole text, but gives way down to `minimumTextWidth`. Word-wrapped, rich-text
// and picture labels keep their own drawing, and a tooltip the label's owner set is kept.
void elideLabel(QLabel* label, int minimumTextWidth = 10);

// Every one-line plain-text label inside the widget elides (elideLabel): for the cards, grids and titles
// that show names, so that no name, however long, breaks their layout.
void elideLabelsIn(QWidget* widget);

// A one-line plain-text label that elides (elideLabel).
class ElidedLine : public QLabel {
public:
    explicit ElidedLine(const QString& text, int minimumTextWidth = 10, QWidget* parent = nullptr);
};
