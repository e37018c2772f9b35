#pragma once

#include <QString>

class QToolButton;

// A compact, flat choice chip: checkable, the chosen one tinted. restyleChoiceChip follows its checked and
// enabled state.
QToolButton* makeChoiceChip(const QString& text, const QString& objectName);
void restyleChoiceChip(QToolButton* chip);
