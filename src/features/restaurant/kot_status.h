#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The kitchen statuses of a ticket with their fixed English labels; any status may follow any other.
struct KotStatus {
    qint64 code;
    const char* label;
};

inline const QList<KotStatus> kotStatuses{{5, "Created"}, {10, "Cooking"}, {15, "Ready"}, {20, "Served"}};

// The badge colour of a status; unknown codes share the colour of "Created".
QColor kotStatusColor(qint64 status);
