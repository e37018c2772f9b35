#pragma once

#include <QColor>
#include <QPixmap>

// The icons of the getting-started checklist and its explainers, drawn from vector outlines.
enum class ChecklistIcon {
    meetingRoom,
    eventAvailable,
    login,
    logout,
    receiptLong,
    cleaning,
    payments,
    photoLibrary,
    travelExplore,
    checkCircle,
    circleOutline,
    globe,
    schedule,
};

QPixmap checklistIconPixmap(ChecklistIcon icon, const QColor& color, int size, qreal devicePixelRatio = 2.0);
