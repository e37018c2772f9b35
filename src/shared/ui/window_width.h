#pragma once

class QWidget;

// Windows at least this many logical pixels wide use the wide layout.
inline constexpr int kWideWindowWidth = 700;
// Forms, notices and dialogs are never wider than this.
inline constexpr int kMaxContentWidth = 700;

// Whether the window holding the widget is wide; a widget without a window counts its own width.
bool isWideWindow(const QWidget* widget);
