#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The application's icons, drawn from vector outlines in any colour and size.
enum class AppIcon {
    info,
    infoOutline,
    check,
    warning,
    error,
    lightbulbOutline,
    lock,
    campaign,
    link,
    refresh,
    close,
    chevronRight,
    arrowForward,
    expandMore,
    expandLess,
    openInNew,
    add,
    search,
    editCalendar,
    arrowDropDown,
    deleteIcon,
    dateRange,
    hotel,
    inbox,
    restaurant,
    cleaningServices,
    deck,
    people,
    hub,
    documentScanner,
    qrCode,
    analytics,
    business,
    nightlight,
    shelves,
    receiptLong,
    summarize,
    history,
    settings,
    swapHoriz,
    language,
    feedback,
    menuBook,
    supportAgent,
    logout,
    doubleArrowLeft,
    doubleArrowRight,
    celebration,
    image,
};

// A square picture of the icon, sharp on the given device pixel ratio.
QPixmap appIconPixmap(AppIcon icon, const QColor& color, int size, qreal devicePixelRatio = 2.0);
QIcon appIcon(AppIcon icon, const QColor& color, int size = 24);
