#pragma once

#include "shared/models/py_tuple.h"

#include <QColor>
#include <QList>
#include <QString>

// How a housekeeping board status code (10 to 70) is shown: colour, icon name, short code and label. Codes
// outside the table share a blue-grey "?".
QColor roomStatusColor(qint64 code);
// The icon's name in the application's icon set.
QString roomStatusIcon(qint64 code);
QString roomStatusCode(qint64 code);
// The status colour with its lightness scaled by 0.72, for the badge's icon and text.
QColor roomStatusInk(const QColor& color);
// The label of the code in the configuration's room_board_status list; "" when it has none.
QString roomStatusLabel(const QList<PyTupleIntStr>& roomBoardStatus, qint64 code);
