#pragma once

class QScrollArea;
class QWidget;

// A frameless area that scrolls its content vertically once the content is taller than the room, never
// sideways: the content takes the area's width.
QScrollArea* verticalScrollArea(QWidget* content);

// A frameless area that shows its content at its own width, scrolling it sideways when the room is
// narrower, never vertically: the area is as tall as the content, and the scroll bar's height more while
// the bar shows.
QScrollArea* sidewaysScrollArea(QWidget* content);

// Takes a frameless area, which can show no focus mark, out of the Tab order, and scrolls it to the widget
// inside it that the keyboard moves to from a widget outside it (a Tab from the page's frame, a Shift+Tab
// from a button below it); moves inside are scrolled to by the area itself, and clicks scroll nothing.
void keepKeyboardInView(QScrollArea* area);
