#pragma once

#include <functional>

class QWidget;

// Runs `action` from the event loop once the window of `widget` is on screen with its first frame painted, or
// at the latest after a second (a window started minimised is never exposed). Work the first frame does not
// need (reading the credential store, the first HTTPS request) starts there, so it never holds the window
// back. A hidden widget's window is not waited for. Nothing runs once `widget` is gone.
void afterFirstFrame(QWidget* widget, std::function<void()> action);
