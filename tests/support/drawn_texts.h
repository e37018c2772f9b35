#pragma once

#include <QFont>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

// One run of text a widget drew, as the window's painting handed it to the paint device: a line of a label,
// a button's caption, a cell, a chart's legend. Rectangles are in the window's coordinates.
struct DrawnText {
    QPointer<QWidget> widget;  // the widget whose painting drew it
    QString text;
    QFont font;
    QRectF box;      // the line's box: from its ascent to its descent, as wide as its advance
    QRectF ink;      // where its glyphs are
    QRectF allowed;  // what its widget lets show: the widget's rectangle and the painter's own clip
    QRectF visible;  // what the window shows of it: the ink within the clips of the widget and its parents
    qreal baseline = 0;
    int sequence = 0;  // its place in the order of painting, texts and shapes counted together
};

// A frame, fill or line a widget drew, with the same rectangles.
struct DrawnShape {
    QPointer<QWidget> widget;
    QRectF box;
    QRectF allowed;
    int sequence = 0;
    bool filled = false;  // a fill that hides what lies under it, not only an outline
};

struct DrawnContent {
    QList<DrawnText> texts;
    QList<DrawnShape> shapes;
};

// Paints the window once more, onto a device that keeps what is drawn instead of pixels.
DrawnContent recordDrawnContent(QWidget* window);
