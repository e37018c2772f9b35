#include "shared/ui/app_icons.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

// Outlines on a 24 by 24 grid.
const char* pathOf(AppIcon icon) {
    switch (icon) {
        case AppIcon::info:
            return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm1 "
                   "15h-2v-6h2v6zm0-8h-2V7h2v2z";
        case AppIcon::infoOutline:
            return "M11 7h2v2h-2zm0 4h2v6h-2zm1-9C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 "
                   "2zm0 "
                   "18c-4.41 0-8-3.59-8-8s3.59-8 8-8 8 3.59 8 8-3.59 8-8 8z";
        case AppIcon::check:
            return "M9 16.17L4.83 12l-1.42 1.41L9 19 21 7l-1.41-1.41z";
        case AppIcon::warning:
            return "M1 21h22L12 2 1 21zm12-3h-2v-2h2v2zm0-4h-2v-4h2v4z";
        case AppIcon::error:
            return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm1 "
                   "15h-2v-2h2v2zm0-4h-2V7h2v6z";
        case AppIcon::lightbulbOutline:
            return "M9 21c0 .55.45 1 1 1h4c.55 0 1-.45 1-1v-1H9v1zm3-19C8.14 2 5 5.14 5 9c0 2.38 1.19 4.47 3 "
                   "5.74V17c0 .55.45 1 1 1h6c.55 0 1-.45 1-1v-2.26c1.81-1.27 3-3.36 3-5.74 "
                   "0-3.86-3.14-7-7-7zm2.85 "
                   "11.1l-.85.6V16h-4v-2.3l-.85-.6C7.8 12.16 7 10.63 7 9c0-2.76 2.24-5 5-5s5 2.24 5 5c0 "
                   "1.63-.8 "
                   "3.16-2.15 4.1z";
        case AppIcon::lock:
            return "M18 8h-1V6c0-2.76-2.24-5-5-5S7 3.24 7 6v2H6c-1.1 0-2 .9-2 2v10c0 1.1.9 2 2 2h12c1.1 0 "
                   "2-.9 "
                   "2-2V10c0-1.1-.9-2-2-2zm-6 9c-1.1 0-2-.9-2-2s.9-2 2-2 2 .9 2 2-.9 2-2 "
                   "2zm3.1-9H8.9V6c0-1.71 "
                   "1.39-3.1 3.1-3.1 1.71 0 3.1 1.39 3.1 3.1v2z";
        case AppIcon::campaign:
            return "M18 11v2h4v-2h-4zm-2 6.61c.96.71 2.21 1.65 3.2 2.39.4-.53.8-1.07 "
                   "1.2-1.6-.99-.74-2.24-1.68-3.2-2.4-.4"
                   ".54-.8 1.08-1.2 1.61zM20.4 5.6c-.4-.53-.8-1.07-1.2-1.6-.99.74-2.24 1.68-3.2 2.4.4.53.8 "
                   "1.07 1.2 "
                   "1.6.96-.72 2.21-1.65 3.2-2.4zM4 9c-1.1 0-2 .9-2 2v2c0 1.1.9 2 2 2h1v4h2v-4h1l5 3V6L8 "
                   "9H4zm11.5 "
                   "3c0-1.33-.58-2.53-1.5-3.35v6.69c.92-.81 1.5-2.01 1.5-3.34z";
        case AppIcon::link:
            return "M3.9 12c0-1.71 1.39-3.1 3.1-3.1h4V7H7c-2.76 0-5 2.24-5 5s2.24 5 5 5h4v-1.9H7c-1.71 "
                   "0-3.1-1.39-3.1-"
                   "3.1zM8 13h8v-2H8v2zm9-6h-4v1.9h4c1.71 0 3.1 1.39 3.1 3.1s-1.39 3.1-3.1 3.1h-4V17h4c2.76 "
                   "0 5-2.24 "
                   "5-5s-2.24-5-5-5z";
        case AppIcon::refresh:
            return "M17.65 6.35C16.2 4.9 14.21 4 12 4c-4.42 0-7.99 3.58-7.99 8s3.57 8 7.99 8c3.73 0 "
                   "6.84-2.55 "
                   "7.73-6h-2.08c-.82 2.33-3.04 4-5.65 4-3.31 0-6-2.69-6-6s2.69-6 6-6c1.66 0 3.14.69 4.22 "
                   "1.78L13 "
                   "11h7V4l-2.35 2.35z";
        case AppIcon::close:
            return "M19 6.41L17.59 5 12 10.59 6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 12 13.41 17.59 19 19 "
                   "17.59 13.41 "
                   "12z";
        case AppIcon::chevronRight:
            return "M10 6L8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z";
        case AppIcon::arrowForward:
            return "M12 4l-1.41 1.41L16.17 11H4v2h12.17l-5.58 5.59L12 20l8-8z";
        case AppIcon::expandMore:
            return "M16.59 8.59L12 13.17 7.41 8.59 6 10l6 6 6-6z";
        case AppIcon::expandLess:
            return "M12 8l-6 6 1.41 1.41L12 10.83l4.59 4.58L18 14z";
        case AppIcon::openInNew:
            return "M19 19H5V5h7V3H5c-1.11 0-2 .9-2 2v14c0 1.1.89 2 2 2h14c1.1 0 2-.9 2-2v-7h-2v7zM14 "
                   "3v2h3.59l-9.83 "
                   "9.83 1.41 1.41L19 6.41V10h2V3h-7z";
        case AppIcon::add:
            return "M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z";
        case AppIcon::search:
            return "M15.5 14h-.79l-.28-.27C15.41 12.59 16 11.11 16 9.5 16 5.91 13.09 3 9.5 3S3 5.91 3 9.5 "
                   "5.91 16 9.5 "
                   "16c1.61 0 3.09-.59 4.23-1.57l.27.28v.79l5 4.99L20.49 19l-4.99-5zm-6 0C7.01 14 5 11.99 5 "
                   "9.5S7.01 5 "
                   "9.5 5 14 7.01 14 9.5 11.99 14 9.5 14z";
        case AppIcon::editCalendar:
            return "M5 10h14v2h2V6c0-1.1-.9-2-2-2h-1V2h-2v2H8V2H6v2H5c-1.11 0-1.99.9-1.99 2L3 20c0 1.1.89 2 "
                   "2 2h7v-2H5V10"
                   "zm0-4h14v2H5V6zm17.84 10.28l-.71.71-2.12-2.12.71-.71c.39-.39 1.02-.39 1.41 "
                   "0l.71.71c.39.39.39 1.02 "
                   "0 1.41zm-3.54-.7l2.12 2.12-5.3 5.3H14v-2.12l5.3-5.3z";
        case AppIcon::arrowDropDown:
            return "M7 10l5 5 5-5z";
        case AppIcon::deleteIcon:
            return "M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z";
        case AppIcon::dateRange:
            return "M9 11H7v2h2v-2zm4 0h-2v2h2v-2zm4 0h-2v2h2v-2zm2-7h-1V2h-2v2H8V2H6v2H5c-1.11 "
                   "0-1.99.9-1.99 "
                   "2L3 20c0 1.1.89 2 2 2h14c1.1 0 2-.9 2-2V6c0-1.1-.9-2-2-2zm0 16H5V9h14v11z";
        case AppIcon::celebration:
            return "M2 22l14-5-9-9zm12.53-9.47l5.59-5.59c.49-.49 1.28-.49 1.77 0l.59.59 "
                   "1.06-1.06-.59-.59c-1.07-1.07"
                   "-2.82-1.07-3.89 0l-5.59 5.59 1.06 1.06zm-4.47-5.65l-.59.59 1.06 1.06.59-.59c1.07-1.07 "
                   "1.07-2.82 0-3.89l-.59-.59-1.06 1.07.59.59c.48.48.48 1.28 0 1.76zm7 5l-1.59 1.59 1.06 "
                   "1.06 1.59-1.59c.49-.49 1.28-.49 1.77 0l1.61 1.61 1.06-1.06-1.61-1.61c-1.08-1.07-2.82-1.07"
                   "-3.89 0zm-2-6l-3.03 3.03 1.06 1.06L17.12 6.03c.31-.31.31-.82 0-1.13z";
        case AppIcon::image:
            return "M21 19V5c0-1.1-.9-2-2-2H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2zM8.5 "
                   "13.5l2.5 3.01L14.5 12l4.5 6H5l3.5-4.5z";
    }
    return "";
}

}  // namespace

QPixmap appIconPixmap(AppIcon icon, const QColor& color, int size, qreal devicePixelRatio) {
    const QByteArray svg =
        QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path fill='") +
        color.name(QColor::HexRgb).toLatin1() + QByteArrayLiteral("' fill-opacity='") +
        QByteArray::number(color.alphaF()) + QByteArrayLiteral("' d='") + pathOf(icon) +
        QByteArrayLiteral("'/></svg>");
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

QIcon appIcon(AppIcon icon, const QColor& color, int size) {
    QIcon result;
    result.addPixmap(appIconPixmap(icon, color, size, 1.0));
    result.addPixmap(appIconPixmap(icon, color, size, 2.0));
    return result;
}
