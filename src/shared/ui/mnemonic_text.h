#pragma once

#include <QString>

// A text from the catalogue or from data, for a widget that reads "&" as a keyboard mnemonic (buttons, check
// boxes, tabs, group boxes, menu entries, labels with a buddy): every "&" is doubled so that it shows as typed
// ("Bed & Breakfast") instead of underlining the next character. The client sets no mnemonics of its own.
QString escapeMnemonic(const QString& text);
