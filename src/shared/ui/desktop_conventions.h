#pragma once

class QWidget;

// The desktop habits that no single widget gives, installed once on the application: Return and Enter press
// the focused button, the platform's Close shortcut closes a dialog, and a modal dialog dims the window
// behind it and stands out from the page in the dialog surface, the mouse wheel over a tab bar scrolls the
// page instead of switching tabs, and a page or dialog closed by a click keeps the rest of that click from
// what it uncovers (ClosingClickGuard), a page built again keeps what the user left on it
// (installPageCarryOver), and a drop-down's list shows its rows whole whether or not the drop-down had the
// keyboard when it opened. Safe to call more than once.
void installDesktopConventions();

// The dimmed layer that a modal dialog lays over the window behind it, or null when none is shown.
QWidget* dimLayerOf(QWidget* window);
