#pragma once

#include <QList>

class QWidget;

// The widgets of a window that Tab stops at, in the order the eye reads them: each container's parts row by
// row, top to bottom, and left to right within a row (parts side by side, such as the side menu and the page,
// are read one after the other, each whole), whatever order they were made in. A widget floating over the
// others (one its parent's layout does not place, such as a floating action button) comes after everything
// else. Stops are the shown, enabled widgets that take the keyboard by Tab and hand it to no other widget,
// bare scroll areas aside (what they hold takes it); windows of their own (dialogs) stay out.
QList<QWidget*> visualTabOrder(QWidget* window);

// The stop after (or before) `from` in that order, coming round at the ends; `from` need not be a stop itself
// (the page that holds the keyboard): the first stop after it in the order is taken. Null when there is none.
QWidget* nextInVisualOrder(QWidget* from, bool forward);
