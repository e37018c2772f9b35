/*
 * Tells wide windows from narrow ones; exactly 700 counts as wide.
 */
#include "shared/ui/window_width.h"

#include <QWidget>

bool isWideWindow(const QWidget* widget) {
    const QWidget* window = widget->window();
    return (window ? window->width() : widget->width()) >= kWideWindowWidth;
}
