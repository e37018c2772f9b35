#pragma once

class QScrollArea;
class QWidget;

// A frameless area that scrolls its content vertically once the content is taller than the room, never
// sideways: the content takes the area's width.
QScrollArea* verticalScrollArea(QWidget* content);
