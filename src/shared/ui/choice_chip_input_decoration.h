#pragma once

#include <QString>

class QWidget;

// The label above a chip-group field (room types, payment modes, roles): the title in bold, followed on the
// same line, when there is room, by a lighter hint.
QWidget* choiceChipInputDecoration(const QString& title, const QString& hint = {});
