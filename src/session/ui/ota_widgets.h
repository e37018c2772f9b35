#pragma once

#include "shared/ui/corner_triangle_painter.h"

#include <QColor>
#include <QFrame>
#include <QString>

// The agency a booking came through, as a small chip in the agency's colour with its label (tooltip: the
// whole label). A front-desk booking (empty code) gets a hidden chip that takes no space.
class OtaChip : public QFrame {
    Q_OBJECT
public:
    explicit OtaChip(const QString& code, QWidget* parent = nullptr);
};
