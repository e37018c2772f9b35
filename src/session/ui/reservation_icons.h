#pragma once

#include "shared/models/folio_models.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

// One small icon with its number or text beside it.
class ReservationCardIcon : public QWidget {
    Q_OBJECT
public:
    ReservationCardIcon(const QPixmap& icon, const QString& text, QWidget* parent = nullptr);
};

// A booking summed up in a row of small icons and badges: the agency it came through, adults, children,
// the length of stay, "Direct" for the property's own online booking engine and "Invoiced" once the room
// invoice exists. With guestsOnly the row shows only adults and children. The items wrap onto further lines
// when the width runs out, each line centred. iconColor, when given, colours the guest icons.
class RoomReservationIcons : public QWidget {
    Q_OBJECT
public:
    explicit RoomReservationIcons(const RoomReservationRead& reservation, bool guestsOnly = false,
                                  std::optional<QColor> iconColor = std::nullopt, QWidget* parent = nullptr);

    // All items on one line: placed at the start of a column the row takes no more than it needs, and wraps
    // only when the column is narrower.
    QSize sizeHint() const override;
};
