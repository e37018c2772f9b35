/*
 * Draws single-colour icons from outlines held as SVG path text. pathOf() picks the outline,
 * appIconPixmap() wraps it in a small SVG document with the wanted colour and renders that into a
 * transparent pixmap, and appIcon() joins two such pixmaps of different density into one QIcon.
 * Nothing is cached here, so each call parses and renders anew. The pixmaps need a running
 * QGuiApplication.
 */
#include "shared/ui/app_icons.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

// Outlines on a 24 by 24 grid.
const char* pathOf(AppIcon icon) {
    // The switch has no default, so compilers that check enum switches can warn when an icon lacks
    // an outline. In the path text capital commands take absolute positions and small ones
    // relative steps. Fill follows SVG's nonzero rule: a subpath inside another cuts a hole only
    // if it runs the opposite way round, so reversing the order of its points would fill the hole.
    switch (icon) {
        // The circle runs anticlockwise and the two boxes clockwise, so the letter is cut out.
        // After z the pen is back at the subpath's start: from 12,2 the step "m1 15" reaches
        // 13,17, the foot of the stem.
        case AppIcon::info:
            return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm1 "
                   "15h-2v-6h2v6zm0-8h-2V7h2v2z";
        // The dot and stem are filled here, not cut: an inner circle of radius 8 first opens the
        // disc of radius 10, leaving a ring 2 wide, and the letter stands in that opening.
        case AppIcon::infoOutline:
            return "M11 7h2v2h-2zm0 4h2v6h-2zm1-9C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 "
                   "2zm0 "
                   "18c-4.41 0-8-3.59-8-8s3.59-8 8-8 8 3.59 8 8-3.59 8-8 8z";
        case AppIcon::check:
            return "M9 16.17L4.83 12l-1.42 1.41L9 19 21 7l-1.41-1.41z";
        // Both cut-outs hang on the triangle's first point: from 1,21 the step "m12-3" leads to
        // 13,18, the corner of the dot. Moving the triangle's start moves the mark with it.
        case AppIcon::warning:
            return "M1 21h22L12 2 1 21zm12-3h-2v-2h2v2zm0-4h-2v-4h2v4z";
        // The disc is the same as for info, with the mark turned over: the stem spans 7 to 13 and
        // the dot 15 to 17.
        case AppIcon::error:
            return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm1 "
                   "15h-2v-2h2v2zm0-4h-2V7h2v6z";
        // Numbers need no space where a sign or a second decimal point parts them: ".55.45" is
        // 0.55 and then 0.45.
        case AppIcon::lightbulbOutline:
            return "M9 21c0 .55.45 1 1 1h4c.55 0 1-.45 1-1v-1H9v1zm3-19C8.14 2 5 5.14 5 9c0 2.38 1.19 4.47 3 "
                   "5.74V17c0 .55.45 1 1 1h6c.55 0 1-.45 1-1v-2.26c1.81-1.27 3-3.36 3-5.74 "
                   "0-3.86-3.14-7-7-7zm2.85 "
                   "11.1l-.85.6V16h-4v-2.3l-.85-.6C7.8 12.16 7 10.63 7 9c0-2.76 2.24-5 5-5s5 2.24 5 5c0 "
                   "1.63-.8 "
                   "3.16-2.15 4.1z";
        // Two holes are cut: the keyhole, a circle of radius 2 around 12,15, and the inside of the
        // shackle. The shackle is 10 wide outside and 6.2 inside, which leaves bars of 1.9.
        case AppIcon::lock:
            return "M18 8h-1V6c0-2.76-2.24-5-5-5S7 3.24 7 6v2H6c-1.1 0-2 .9-2 2v10c0 1.1.9 2 2 2h12c1.1 0 "
                   "2-.9 "
                   "2-2V10c0-1.1-.9-2-2-2zm-6 9c-1.1 0-2-.9-2-2s.9-2 2-2 2 .9 2 2-.9 2-2 "
                   "2zm3.1-9H8.9V6c0-1.71 "
                   "1.39-3.1 3.1-3.1 1.71 0 3.1 1.39 3.1 3.1v2z";
        // The literals are joined with nothing between them, so a break may fall between two
        // numbers: "-.4" and ".54" become "-.4.54", read as -0.4 and 0.54. A space added at a
        // break can change the outline when the break lies inside a number.
        case AppIcon::campaign:
            return "M18 11v2h4v-2h-4zm-2 6.61c.96.71 2.21 1.65 3.2 2.39.4-.53.8-1.07 "
                   "1.2-1.6-.99-.74-2.24-1.68-3.2-2.4-.4"
                   ".54-.8 1.08-1.2 1.61zM20.4 5.6c-.4-.53-.8-1.07-1.2-1.6-.99.74-2.24 1.68-3.2 2.4.4.53.8 "
                   "1.07 1.2 "
                   "1.6.96-.72 2.21-1.65 3.2-2.4zM4 9c-1.1 0-2 .9-2 2v2c0 1.1.9 2 2 2h1v4h2v-4h1l5 3V6L8 "
                   "9H4zm11.5 "
                   "3c0-1.33-.58-2.53-1.5-3.35v6.69c.92-.81 1.5-2.01 1.5-3.34z";
        // Here a break parts a minus from its digits: the "-" that ends one piece belongs to the
        // "3.1" that opens the next.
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
        // The cross is one outline of twelve points rather than two crossing bars.
        case AppIcon::close:
            return "M19 6.41L17.59 5 12 10.59 6.41 5 5 6.41 10.59 12 5 17.59 6.41 19 12 13.41 17.59 19 19 "
                   "17.59 13.41 "
                   "12z";
        // Number pairs after L or l repeat the command, so "L8.59 7.41 13.17 12" draws two lines.
        case AppIcon::chevronRight:
            return "M10 6L8.59 7.41 13.17 12l-4.58 4.59L10 18l6-6z";
        case AppIcon::arrowForward:
            return "M12 4l-1.41 1.41L16.17 11H4v2h12.17l-5.58 5.59L12 20l8-8z";
        case AppIcon::expandMore:
            return "M16.59 8.59L12 13.17 7.41 8.59 6 10l6 6 6-6z";
        // This is expandMore mirrored at mid-height: each y there becomes 24 - y here, for example
        // 8.59 becomes 15.41. The pair keeps its place when a control toggles between them,
        // provided both are changed alike.
        case AppIcon::expandLess:
            return "M12 8l-6 6 1.41 1.41L12 10.83l4.59 4.58L18 14z";
        case AppIcon::openInNew:
            return "M19 19H5V5h7V3H5c-1.11 0-2 .9-2 2v14c0 1.1.89 2 2 2h14c1.1 0 2-.9 2-2v-7h-2v7zM14 "
                   "3v2h3.59l-9.83 "
                   "9.83 1.41 1.41L19 6.41V10h2V3h-7z";
        case AppIcon::add:
            return "M19 13h-6v6h-2v-6H5v-2h6V5h2v6h6v2z";
        // The lens is a circle of radius 6.5 around 9.5,9.5 with a hole of radius 4.5. The hole
        // starts at "m-6 0" from the handle's first point, 15.5,14, so that point cannot move
        // alone.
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
        // The bare word delete is a C++ keyword and could not name an enumerator.
        case AppIcon::deleteIcon:
            return "M6 19c0 1.1.9 2 2 2h8c1.1 0 2-.9 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z";
        // The three squares run the same way round as the calendar's frame, and the last subpath
        // runs against them. It empties the page, while the squares inside it stay filled.
        case AppIcon::dateRange:
            return "M9 11H7v2h2v-2zm4 0h-2v2h2v-2zm4 0h-2v2h2v-2zm2-7h-1V2h-2v2H8V2H6v2H5c-1.11 "
                   "0-1.99.9-1.99 "
                   "2L3 20c0 1.1.89 2 2 2h14c1.1 0 2-.9 2-2V6c0-1.1-.9-2-2-2zm0 16H5V9h14v11z";
        case AppIcon::hotel:
            return "M7 13c1.66 0 3-1.34 3-3S8.66 7 7 7s-3 1.34-3 3 1.34 3 3 "
                   "3zm12-6h-8v7H3V5H1v15h2v-3h18v3h2v-9c0-2.21-1.79-4-4-4z";
        case AppIcon::inbox:
            return "M19 3H4.99c-1.11 0-1.98.89-1.98 2L3 19c0 1.1.88 2 1.99 2H19c1.1 0 2-.9 "
                   "2-2V5c0-1.11-.9-2-2-2zm0 12h-4c0 1.66-1.35 3-3 3s-3-1.34-3-3H4.99V5H19v10z";
        case AppIcon::restaurant:
            return "M11 9H9V2H7v7H5V2H3v7c0 2.12 1.66 3.84 3.75 3.97V22h2.5v-9.03C11.34 12.84 13 11.12 13 "
                   "9V2h-2v7zm5-3v8h2.5v8H21V2c-2.76 0-5 2.24-5 4z";
        case AppIcon::cleaningServices:
            return "M16 11h-1V3c0-1.1-.9-2-2-2h-2c-1.1 0-2 .9-2 2v8H8c-2.76 0-5 2.24-5 "
                   "5v7h18v-7c0-2.76-2.24-5-5-5zm3 10h-2v-3c0-.55-.45-1-1-1s-1 .45-1 "
                   "1v3h-2v-3c0-.55-.45-1-1-1s-1 .45-1 1v3H9v-3c0-.55-.45-1-1-1s-1 .45-1 1v3H5v-5c0-1.65 "
                   "1.35-3 3-3h8c1.65 0 3 1.35 3 3v5z";
        case AppIcon::deck:
            return "M22 9L12 2 2 9h9v13h2V9zM4.14 12l-1.96.37.82 4.37V22h2l.02-4H7v4h2v-6H4.9zM19.1 "
                   "16H15v6h2v-4h1.98l.02 4h2v-5.26l.82-4.37-1.96-.37z";
        // Each part starts from the start of the one before: the heads at 16,11 and 8,11, then the
        // bodies at 8,13 and 16,13. Reordering the parts, or changing one start, shifts those
        // after it.
        case AppIcon::people:
            return "M16 11c1.66 0 2.99-1.34 2.99-3S17.66 5 16 5c-1.66 0-3 1.34-3 3s1.34 3 3 3zm-8 0c1.66 0 "
                   "2.99-1.34 2.99-3S9.66 5 8 5C6.34 5 5 6.34 5 8s1.34 3 3 3zm0 2c-2.33 0-7 1.17-7 "
                   "3.5V19h14v-2.5c0-2.33-4.67-3.5-7-3.5zm8 0c-.29 0-.62.02-.97.05 1.16.84 1.97 1.97 1.97 "
                   "3.45V19h6v-2.5c0-2.33-4.67-3.5-7-3.5z";
        case AppIcon::hub:
            return "M17 16l-4-4V8.82C14.16 8.4 15 7.3 15 6c0-1.66-1.34-3-3-3S9 4.34 9 6c0 1.3.84 2.4 2 "
                   "2.82V12l-4 4H3v5h5v-3.05l4-4.2 4 4.2V21h5v-5h-4z";
        case AppIcon::documentScanner:
            return "M7 3H4v3H2V1h5v2zm15 3V1h-5v2h3v3h2zM7 21H4v-3H2v5h5v-2zm13-3v3h-3v2h5v-5h-2zM17 "
                   "6H7v12h10V6zm2 12c0 1.1-.9 2-2 2H7c-1.1 0-2-.9-2-2V6c0-1.1.9-2 2-2h10c1.1 0 2 .9 2 "
                   "2v12zM15 8H9v2h6V8zm0 3H9v2h6v-2zm0 3H9v2h6v-2z";
        // Each of the three large squares is 8 wide with an opening of 4, which leaves a frame 2
        // wide; the small squares fill the remaining quarter.
        case AppIcon::qrCode:
            return "M3 11h8V3H3v8zm2-6h4v4H5V5zM3 21h8v-8H3v8zm2-6h4v4H5v-4zM13 3v8h8V3h-8zm6 6h-4V5h4v4zM19 "
                   "19h2v2h-2zM13 13h2v2h-2zM15 15h2v2h-2zM13 17h2v2h-2zM15 19h2v2h-2zM17 17h2v2h-2zM17 "
                   "13h2v2h-2zM19 15h2v2h-2z";
        // The bars are cut out of the panel. They share the base line at 17, and the middle one is
        // split by a gap of 2 into a bar of 3 and a block of 2.
        case AppIcon::analytics:
            return "M19 3H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2zM9 "
                   "17H7v-5h2v5zm4 0h-2v-3h2v3zm0-5h-2v-2h2v2zm4 5h-2V7h2v10z";
        // The windows on the left go up in steps of 4, from 19 to 7. "m4 12" then leads from the
        // top one at 6,7 to the foot of the next column at 10,19.
        case AppIcon::business:
            return "M12 7V3H2v18h20V7H12zM6 19H4v-2h2v2zm0-4H4v-2h2v2zm0-4H4V9h2v2zm0-4H4V5h2v2zm4 "
                   "12H8v-2h2v2zm0-4H8v-2h2v2zm0-4H8V9h2v2zm0-4H8V5h2v2zm10 "
                   "12h-8v-2h2v-2h-2v-2h2v-2h-2V9h8v10zm-2-8h-2v2h2v-2zm0 4h-2v2h2v-2z";
        // The arc's numbers are two radii, a rotation, the flags for the long way round and for
        // the direction, and the end point. "a9 9 0 1 0 9 9" goes from 12,3 the long way,
        // anticlockwise, to 21,12; the two smaller arcs then bite out the crescent.
        case AppIcon::nightlight:
            return "M12 3a9 9 0 1 0 9 9c0-.46-.04-.92-.1-1.36a5.389 5.389 0 0 1-4.4 2.26 5.403 5.403 0 0 "
                   "1-3.14-9.8c-.44-.06-.9-.1-1.36-.1z";
        // The boxes end exactly where the shelves begin: 5 + 5 and 6 + 4 meet the shelf at 10, and
        // 14 + 5 and 15 + 4 the one at 19.
        case AppIcon::shelves:
            return "M3 2h2v20H3zm16 0h2v20h-2zM5 10h14v2H5zm0 9h14v2H5zM7 5h4v5H7zm6 1h4v4h-4zm-5 8h3v5H8zm5 "
                   "1h4v4h-4z";
        case AppIcon::receiptLong:
            return "M18 17H6v-2h12v2zm0-4H6v-2h12v2zm0-4H6V7h12v2zM3 22l1.5-1.5L6 22l1.5-1.5L9 22l1.5-1.5L12 "
                   "22l1.5-1.5L15 22l1.5-1.5L18 22l1.5-1.5L21 22V2l-1.5 1.5L18 2l-1.5 1.5L15 2l-1.5 1.5L12 "
                   "2l-1.5 1.5L9 2 7.5 3.5 6 2 4.5 3.5 3 2v20z";
        case AppIcon::summarize:
            return "M15 3H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2V9l-6-6zM8 17c-.55 "
                   "0-1-.45-1-1s.45-1 1-1 1 .45 1 1-.45 1-1 1zm0-4c-.55 0-1-.45-1-1s.45-1 1-1 1 .45 1 1-.45 "
                   "1-1 1zm0-4c-.55 0-1-.45-1-1s.45-1 1-1 1 .45 1 1-.45 1-1 1zm6 1V4.5l5.5 5.5H14z";
        case AppIcon::history:
            return "M13 3c-4.97 0-9 4.03-9 9H1l3.89 3.89.07.14L9 12H6c0-3.87 3.13-7 7-7s7 3.13 7 7-3.13 7-7 "
                   "7c-1.93 0-3.68-.79-4.94-2.06l-1.42 1.42C8.27 19.99 10.51 21 13 21c4.97 0 9-4.03 "
                   "9-9s-4.03-9-9-9zm-1 5v5l4.28 2.54.72-1.21-3.5-2.08V8H12z";
        // The last subpath cuts the hub, a hole of radius 3.6 around the centre. One break in the
        // text falls right after a decimal point, so "-." and "22" only make -0.22 when joined.
        case AppIcon::settings:
            return "M19.14 12.94c.04-.3.06-.61.06-.94 "
                   "0-.32-.02-.64-.07-.94l2.03-1.58c.18-.14.23-.41.12-.61l-1.92-3.32c-.12-.22-.37-.29-.59-."
                   "22l-2.39.96c-.5-.38-1.03-.7-1.62-.94l-.36-2.54c-.04-.24-.24-.41-.48-.41h-3.84c-.24 "
                   "0-.43.17-.47.41l-.36 2.54c-.59.24-1.13.57-1.62.94l-2.39-.96c-.22-.08-.47 0-.59.22L2.74 "
                   "8.87c-.12.21-.08.47.12.61l2.03 1.58c-.05.3-.09.63-.09.94s.02.64.07.94l-2.03 "
                   "1.58c-.18.14-.23.41-.12.61l1.92 3.32c.12.22.37.29.59.22l2.39-.96c.5.38 1.03.7 "
                   "1.62.94l.36 2.54c.05.24.24.41.48.41h3.84c.24 0 .44-.17.47-.41l.36-2.54c.59-.24 1.13-.56 "
                   "1.62-.94l2.39.96c.22.08.47 0 .59-.22l1.92-3.32c.12-.22.07-.47-.12-.61l-2.01-1.58zM12 "
                   "15.6c-1.98 0-3.6-1.62-3.6-3.6s1.62-3.6 3.6-3.6 3.6 1.62 3.6 3.6-1.62 3.6-3.6 3.6z";
        // The second arrow is the first turned by half around the centre: 3,15 becomes 21,9.
        case AppIcon::swapHoriz:
            return "M6.99 11L3 15l3.99 4v-3H14v-2H6.99v-3zM21 9l-3.99-4v3H10v2h7.01v3L21 9z";
        case AppIcon::language:
            return "M11.99 2C6.47 2 2 6.48 2 12s4.47 10 9.99 10C17.52 22 22 17.52 22 12S17.52 2 11.99 "
                   "2zm6.93 6h-2.95c-.32-1.25-.78-2.45-1.38-3.56 1.84.63 3.37 1.91 4.33 3.56zM12 4.04c.83 "
                   "1.2 1.48 2.53 1.91 3.96h-3.82c.43-1.43 1.08-2.76 1.91-3.96zM4.26 14C4.1 13.36 4 12.69 4 "
                   "12s.1-1.36.26-2h3.38c-.08.66-.14 1.32-.14 2 0 .68.06 1.34.14 2H4.26zm.82 2h2.95c.32 "
                   "1.25.78 2.45 1.38 3.56-1.84-.63-3.37-1.9-4.33-3.56zm2.95-8H5.08c.96-1.66 2.49-2.93 "
                   "4.33-3.56C8.81 5.55 8.35 6.75 8.03 8zM12 19.96c-.83-1.2-1.48-2.53-1.91-3.96h3.82c-.43 "
                   "1.43-1.08 2.76-1.91 3.96zM14.34 14H9.66c-.09-.66-.16-1.32-.16-2 "
                   "0-.68.07-1.35.16-2h4.68c.09.65.16 1.32.16 2 0 .68-.07 1.34-.16 2zm.25 5.56c.6-1.11 "
                   "1.06-2.31 1.38-3.56h2.95c-.96 1.65-2.49 2.93-4.33 3.56zM16.36 14c.08-.66.14-1.32.14-2 "
                   "0-.68-.06-1.34-.14-2h3.38c.16.64.26 1.31.26 2s-.1 1.36-.26 2h-3.38z";
        case AppIcon::feedback:
            return "M20 2H4c-1.1 0-1.99.9-1.99 2L2 22l4-4h14c1.1 0 2-.9 2-2V4c0-1.1-.9-2-2-2zm-7 "
                   "12h-2v-2h2v2zm0-4h-2V6h2v4z";
        case AppIcon::menuBook:
            return "M21 5c-1.11-.35-2.33-.5-3.5-.5-1.95 0-4.05.4-5.5 1.5-1.45-1.1-3.55-1.5-5.5-1.5S2.45 4.9 "
                   "1 6v14.65c0 .25.25.5.5.5.1 0 .15-.05.25-.05C3.1 20.45 5.05 20 6.5 20c1.95 0 4.05.4 5.5 "
                   "1.5 1.35-.85 3.8-1.5 5.5-1.5 1.65 0 3.35.3 4.75 1.05.1.05.15.05.25.05.25 0 "
                   ".5-.25.5-.5V6c-.6-.45-1.25-.75-2-1zm0 13.5c-1.1-.35-2.3-.5-3.5-.5-1.7 0-4.15.65-5.5 "
                   "1.5V8c1.35-.85 3.8-1.5 5.5-1.5 1.2 0 2.4.15 3.5.5v11.5z";
        case AppIcon::supportAgent:
            return "M12 1c-4.97 0-9 4.03-9 9v7c0 1.66 1.34 3 3 3h3v-8H5v-2c0-3.87 3.13-7 7-7s7 3.13 7 "
                   "7v2h-4v8h4v1h-7v2h6c1.66 0 3-1.34 3-3V10c0-4.97-4.03-9-9-9z";
        case AppIcon::logout:
            return "M17 7l-1.41 1.41L18.17 11H8v2h10.17l-2.58 2.58L17 17l5-5zM4 5h8V3H4c-1.1 0-2 .9-2 2v14c0 "
                   "1.1.9 2 2 2h8v-2H4V5z";
        case AppIcon::doubleArrowLeft:
            return "M17.59 18L19 16.59 14.42 12 19 7.41 17.59 6l-6 6zM11 18l1.41-1.41L7.83 12l4.58-4.59L11 "
                   "6l-6 6z";
        // This is doubleArrowLeft mirrored, each x there becoming 24 - x here, so the tips at 5
        // and 11.59 become 19 and 12.41.
        case AppIcon::doubleArrowRight:
            return "M6.41 6L5 7.41 9.58 12 5 16.59 6.41 18l6-6zM13 6l-1.41 1.41L16.17 12l-4.58 4.59L13 "
                   "18l6-6z";
        case AppIcon::celebration:
            return "M2 22l14-5-9-9zm12.53-9.47l5.59-5.59c.49-.49 1.28-.49 1.77 0l.59.59 "
                   "1.06-1.06-.59-.59c-1.07-1.07"
                   "-2.82-1.07-3.89 0l-5.59 5.59 1.06 1.06zm-4.47-5.65l-.59.59 1.06 1.06.59-.59c1.07-1.07 "
                   "1.07-2.82 0-3.89l-.59-.59-1.06 1.07.59.59c.48.48.48 1.28 0 1.76zm7 5l-1.59 1.59 1.06 "
                   "1.06 1.59-1.59c.49-.49 1.28-.49 1.77 0l1.61 1.61 1.06-1.06-1.61-1.61c-1.08-1.07-2.82-1.07"
                   "-3.89 0zm-2-6l-3.03 3.03 1.06 1.06L17.12 6.03c.31-.31.31-.82 0-1.13z";
        // The hills run against the frame and are cut out of it, so whatever lies behind the icon
        // shows through them.
        case AppIcon::image:
            return "M21 19V5c0-1.1-.9-2-2-2H5c-1.1 0-2 .9-2 2v14c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2zM8.5 "
                   "13.5l2.5 3.01L14.5 12l4.5 6H5l3.5-4.5z";
        case AppIcon::meetingRoom:
            return "M14 6v15H3v-2h2V3h9v1h5v15h2v2h-4V6h-3zm-4 5v2h2v-2h-2z";
        case AppIcon::eventAvailable:
            return "M16.53 11.06L15.47 10l-4.88 4.88-2.12-2.12-1.06 1.06L10.59 17l5.94-5.94zM19 "
                   "3h-1V1h-2v2H8V1H6v2"
                   "H5c-1.11 0-1.99.9-1.99 2L3 19c0 1.1.89 2 2 2h14c1.1 0 2-.9 2-2V5c0-1.1-.9-2-2-2zm0 "
                   "16H5V8h14v11z";
        case AppIcon::login:
            return "M11 7L9.6 8.4l2.6 2.6H2v2h10.2l-2.6 2.6L11 17l5-5-5-5zm9 12h-8v2h8c1.1 0 2-.9 "
                   "2-2V5c0-1.1-.9-2-2"
                   "-2h-8v2h8v14z";
        // The coin is a hole of radius 3 around 10,10. The second note is only an edge, and it
        // starts at 23,7, reached by "m13-6" from the coin's start at 10,13.
        case AppIcon::payments:
            return "M19 14V6c0-1.1-.9-2-2-2H3c-1.1 0-2 .9-2 2v8c0 1.1.9 2 2 2h14c1.1 0 2-.9 2-2zm-9-1c-1.66 "
                   "0-3-1.34-"
                   "3-3s1.34-3 3-3 3 1.34 3 3-1.34 3-3 3zm13-6v11c0 1.1-.9 2-2 2H4v-2h17V7h2z";
        case AppIcon::photoLibrary:
            return "M22 16V4c0-1.1-.9-2-2-2H8c-1.1 0-2 .9-2 2v12c0 1.1.9 2 2 2h12c1.1 0 2-.9 2-2zm-11-4l2.03 "
                   "2.71L16 "
                   "11l4 5H8l3-4zM2 6v14c0 1.1.9 2 2 2h14v-2H4V6H2z";
        case AppIcon::travelExplore:
            return "M19.3 16.9c.4-.7.7-1.5.7-2.4 0-2.5-2-4.5-4.5-4.5S11 12 11 14.5s2 4.5 4.5 4.5c.9 0 1.7-.3 "
                   "2.4-.7"
                   "l3.2 3.2 1.4-1.4-3.2-3.2zm-3.8.1c-1.4 0-2.5-1.1-2.5-2.5s1.1-2.5 2.5-2.5 2.5 1.1 2.5 "
                   "2.5-1.1 2.5-"
                   "2.5 2.5zM12 20v2C6.48 22 2 17.52 2 12S6.48 2 12 2c4.84 0 8.87 3.44 9.8 "
                   "8h-2.07c-.64-2.46-2.4-"
                   "4.47-4.73-5.41V5c0 1.1-.9 2-2 2h-2v2c0 .55-.45 1-1 1H8v2h2v3H9l-4.79-4.79C4.08 10.79 4 "
                   "11.38 4 "
                   "12c0 4.41 3.59 8 8 8z";
        // The tick is cut from the disc rather than drawn on it, so it takes the colour of the
        // background and needs no second colour.
        case AppIcon::checkCircle:
            return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm-2 15l-5-5 "
                   "1.41-1.41L10 "
                   "14.17l7.59-7.59L19 8l-9 9z";
        // The outer circle is the one checkCircle has, so swapping the two does not shift or
        // resize the mark; the inner one of radius 8 leaves a ring 2 wide.
        case AppIcon::circleOutline:
            return "M12 2C6.48 2 2 6.48 2 12s4.48 10 10 10 10-4.48 10-10S17.52 2 12 2zm0 18c-4.42 "
                   "0-8-3.58-8-8s3.58-"
                   "8 8-8 8 3.58 8 8-3.58 8-8 8z";
        // The inner circle empties the disc, and the hands, running the same way round as the
        // outer circle, are filled again inside it.
        case AppIcon::schedule:
            return "M11.99 2C6.47 2 2 6.48 2 12s4.47 10 9.99 10C17.52 22 22 17.52 22 12S17.52 2 11.99 2zM12 "
                   "20c-4.42"
                   " 0-8-3.58-8-8s3.58-8 8-8 8 3.58 8 8-3.58 8-8 8zm.5-13H11v6l5.25 3.15.75-1.23-4.5-2.67z";
    }
    // A value outside the cases above ends here; the path is then empty and the pixmap stays
    // transparent.
    return "";
}

}  // namespace

QPixmap appIconPixmap(AppIcon icon, const QColor& color, int size, qreal devicePixelRatio) {
    // HexRgb drops the alpha, which therefore travels separately as the fill's opacity: red with
    // alpha 128 gives '#ff0000' and about 0.502. QByteArray::number() writes a decimal point in
    // any locale, as SVG needs.
    const QByteArray svg =
        QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 24'><path fill='") +
        color.name(QColor::HexRgb).toLatin1() + QByteArrayLiteral("' fill-opacity='") +
        QByteArray::number(color.alphaF()) + QByteArrayLiteral("' d='") + pathOf(icon) +
        QByteArrayLiteral("'/></svg>");
    // The size is in logical pixels and the pixmap in device pixels: 24 at a ratio of 1.5 gives
    // 36, and 21 at 1.25 is 26.25, rounded to 26.
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap pixmap(pixels, pixels);
    // A new pixmap's content is undefined, so without this the area around the outline could show
    // leftovers.
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(svg);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a target rectangle the 24 by 24 view box is stretched over the whole pixmap.
    renderer.render(&painter);
    // The painter must let go of the pixmap before it is changed and handed out.
    painter.end();
    // Set only after painting, so that the rendering above worked in plain device pixels. From
    // here a pixmap of 48 pixels at ratio 2 counts as 24 wide in layouts.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return pixmap;
}

// For a size of 24 the icon holds 24 and 48 pixels, both meant to be shown 24 wide; QIcon picks by
// the screen's ratio. The colour is fixed in the pixmaps, so a new theme colour needs a new icon.
QIcon appIcon(AppIcon icon, const QColor& color, int size) {
    QIcon result;
    result.addPixmap(appIconPixmap(icon, color, size, 1.0));
    result.addPixmap(appIconPixmap(icon, color, size, 2.0));
    return result;
}
