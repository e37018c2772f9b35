/*
 * Turns a checklist icon into a pixmap in the requested colour and size. The icon's path data is
 * looked up, wrapped in a small SVG document that carries the colour, and rendered onto a
 * transparent pixmap with more pixels than logical units on dense displays. Nothing is cached, so
 * each call renders afresh.
 */
#include "features/getting_started/ui/checklist_icons.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

// Outlines on a 24 by 24 grid.
const char* pathOf(ChecklistIcon icon) {
    switch (icon) {
        case ChecklistIcon::meetingRoom:
            // A lowercase m after z counts from the start of the closed outline: 14,6 moved by
            // -4,5 gives 10,11, where the small square begins. It runs in the opposite direction
            // to the frame, so SVG's default nonzero fill rule leaves it as a hole.
            return "M14 6v15H3v-2h2V3h9v1h5v15h2v2h-4V6h-3zm-4 5v2h2v-2h-2z";
        case ChecklistIcon::eventAvailable:
            // Adjacent literals join with nothing between them, so a blank at the end of a piece
            // belongs to the path: without it, "M19 " and "3h-1" would merge into the number 193.
            return "M16.53 11.06L15.47 10l-4.88 4.88-2.12-2.12-1.06 1.06L10.59 17l5.94-5.94zM19 "
                   "3h-1V1h-2v2H8V1H6v2"
                   "H5c-1.11 0-1.99.9-1.99 2L3 19c0 1.1.89 2 2 2h14c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2zm0 "
                   "16H5V8h14v11z";
        case ChecklistIcon::login:
            return "M11 7L9.6 8.4l2.6 2.6H2v2h10.2l-2.6 2.6L11 17l5-5-5-5zm9 12h-8v2h8c1.1 0 2-.9 "
                   "2-2V5c0-1.1-.9-2-2"
                   "-2h-8v2h8v14z";
        case ChecklistIcon::logout:
            return "M17 7l-1.41 1.41L18.17 11H8v2h10.17l-2.58 2.58L17 17l5-5zM4 5h8V3H4c-1.1 0-2 .9-2 2v14c0 "
                   "1.1.9 2 "
                   "2 2h8v-2H4V5z";
        case ChecklistIcon::receiptLong:
            return "M18 17H6v-2h12v2zm0-4H6v-2h12v2zm0-4H6V7h12v2zM3 22l1.5-1.5L6 22l1.5-1.5L9 22l1.5-1.5L12 "
                   "22l1.5-"
                   "1.5L15 22l1.5-1.5L18 22l1.5-1.5L21 22V2l-1.5 1.5L18 2l-1.5 1.5L15 2l-1.5 1.5L12 2l-1.5 "
                   "1.5L9 2 "
                   "7.5 3.5 6 2 4.5 3.5 3 2v20z";
        case ChecklistIcon::cleaning:
            return "M16 11h-1V3c0-1.1-.9-2-2-2h-2c-1.1 0-2 .9-2 2v8H8c-2.76 0-5 2.24-5 "
                   "5v7h18v-7c0-2.76-2.24-5-5-5z"
                   "m3 10h-2v-3c0-.55-.45-1-1-1s-1 .45-1 1v3h-2v-3c0-.55-.45-1-1-1s-1 .45-1 "
                   "1v3H9v-3c0-.55-.45-1-1-1"
                   "s-1 .45-1 1v3H5v-5c0-1.65 1.35-3 3-3h8c1.65 0 3 1.35 3 3v5z";
        case ChecklistIcon::payments:
            return "M19 14V6c0-1.1-.9-2-2-2H3c-1.1 0-2 .9-2 2v8c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2zm-9-1c-1.66 "
                   "0-3-1.34-"
                   "3-3s1.34-3 3-3 3 1.34 3 3-1.34 3-3 3zm13-6v11c0 1.1-.9 2-2 2H4v-2h17V7h2z";
        case ChecklistIcon::photoLibrary:
            return "M22 16V4c0-1.1-.9-2-2-2H8c-1.1 0-2 .9-2 2v12c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2zm-11-4l2.03 "
                   "2.71L16 "
                   "11l4 5H8l3-4zM2 6v14c0 1.1.9 2 2 2h14v-2H4V6H2z";
        case ChecklistIcon::travelExplore:
            return "M19.3 16.9c.4-.7.7-1.5.7-2.4 0-2.5-2-4.5-4.5-4.5S11 12 11 14.5s2 4.5 4.5 4.5c.9 0 1.7-.3 "
                   "2.4-.7"
                   "l3.2 3.2 1.4-1.4-3.2-3.2zm-3.8.1c-1.4 0-2.5-1.1-2.5-2.5s1.1-2.5 2.5-2.5 2.5 1.1 2.5 "
                   "2.5-1.1 2.5-"
                   "2.5 2.5zM12 20v2C6.48 22 2 17.52 2 12S6.48 2 12 2c4.84 0 8.87 3.44 9.8 "
                   "8h-2.07c-.64-2.46-2.4-"
                   "4.47-4.73-5.41V5c0 1.1-.9 2-2 2h-2v2c0 .55-.45 1-1 1H8v2h2v3H9l-4.79-4.79C4.08 10.79 4 "
                   "11.38 4 "
                   "12c0 4.41 3.59 8 8 8z";
        case ChecklistIcon::checkCircle:
            return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm-2 15l-5-5 "
                   "1.41-1.41L10 "
                   "14.17l7.59-7.59L19 8l-9 9z";
        case ChecklistIcon::circleOutline:
            return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm0 18c-4.42 "
                   "0-8-3.58-8-8s3.58-"
                   "8 8-8 8 3.58 8 8-3.58 8-8 8z";
        case ChecklistIcon::globe:
            return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm-1 "
                   "17.93c-3.95-.49-7-3.85-7-"
                   "7.93 0-.62.08-1.21.21-1.79L9 15v1c0 1.1.9 2 2 "
                   "2v1.93zm6.9-2.54c-.26-.81-1-1.39-1.9-1.39h-1v-3c0-"
                   ".55-.45-1-1-1H8v-2h2c.55 0 1-.45 1-1V7h2c1.1 0 2-.9 2-2v-.41c2.93 1.19 5 4.06 5 7.41 0 "
                   "2.08-.8 "
                   "3.97-2.1 5.39z";
        case ChecklistIcon::schedule:
            return "M11.99 2C6.47 2 2 6.48 2 12s4.47 10 9.99 10C17.52 22 22 17.52 22 12S17.52 2 11.99 2zM12 "
                   "20c-4.42"
                   " 0-8-3.58-8-8s3.58-8 8-8 8 3.58 8 8-3.58 8-8 8zm.5-13H11v6l5.25 3.15.75-1.23-4.5-2.67z";
    }
    // Reached for a value outside the enumerators; an empty path draws nothing, so the pixmap
    // stays transparent.
    return "";
}

}  // namespace

QPixmap checklistIconPixmap(ChecklistIcon icon, const QColor& color, int size, qreal devicePixelRatio) {
    // The HexRgb name has no alpha, so the colour's opacity travels separately in fill-opacity.
    const QByteArray svg =
        QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path fill='") +
        color.name(QColor::HexRgb).toLatin1() + QByteArrayLiteral("' fill-opacity='") +
        QByteArray::number(color.alphaF()) + QByteArrayLiteral("' d='") + pathOf(icon) +
        QByteArrayLiteral("'/></svg>");
    // Size 18 at ratio 2.0 gives 36 by 36 pixels.
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    // A new pixmap has undefined content; this clears it and gives it an alpha channel.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a target rectangle the drawing fills the whole pixmap, so at 36 pixels one grid unit
    // covers 1.5 pixels.
    renderer.render(&painter);
    // The painter object lives until the function returns, so it has to let go of the pixmap
    // before the pixmap is changed and handed out.
    painter.end();
    // Set after painting, so that the drawing above worked in raw pixels; from here the 36 pixels
    // measure 18 logical units.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}
