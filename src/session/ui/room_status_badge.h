#pragma once

#include "shared/ui/app_icons.h"

#include <QFrame>

class QLabel;

// The icon of a housekeeping state's badge.
AppIcon roomStatusBadgeIcon(qint64 boardStatus);

// A room's housekeeping state as a small tinted badge: the icon and the short code (compact, with the label
// as tooltip) or the upper-cased label (full).
class RoomStatusBadge : public QFrame {
    Q_OBJECT
public:
    RoomStatusBadge(qint64 boardStatus, bool compact, QWidget* parent = nullptr);

    QString text() const;

private:
    QLabel* text_;
};
