#pragma once

#include <QString>

class QToolButton;

// A compact, flat choice chip: checkable, the chosen one tinted (and, with a check mark, marked by it). The
// keyboard focus is a ring of another colour around the chip, never a fill, so a focused chip never reads
// as the chosen one. restyleChoiceChip follows its checked and enabled state.
QToolButton* makeChoiceChip(const QString& text, const QString& objectName, bool showCheckmark = false);
void restyleChoiceChip(QToolButton* chip);
