#pragma once

#include <functional>

class QWidget;

// Runs `action` from the event loop once `widget` is on screen with its first frame painted: after the first
// expose of a window not yet on screen, after the widget's next paint in a window already there; at the latest
// after a second (a window started minimised is never exposed). Work the first frame does not need (reading
// the credential store, the first HTTPS request) starts there, so it never holds the page back. A hidden
// widget is not waited for. Nothing runs once `widget` is gone.
void afterFirstFrame(QWidget* widget, std::function<void()> action);
