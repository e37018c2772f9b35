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
