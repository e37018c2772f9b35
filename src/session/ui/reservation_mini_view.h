#pragma once

#include "session/user_config.h"
#include "shared/models/booking_status.h"
#include "shared/models/folio_models.h"

#include <QColor>
#include <QFrame>

class QLabel;

// A booking's status as a pill in its colours, its label upper-cased in the condensed face.
class BookingStatusLabel : public QFrame {
    Q_OBJECT
public:
    BookingStatusLabel(const BookingStatusAndColor& status, DisplaySize size, QWidget* parent = nullptr);
};

// The status pill of one listed booking.
class RoomReservationStatusLabel : public BookingStatusLabel {
    Q_OBJECT
public:
    RoomReservationStatusLabel(const RoomReservationRead& booking, DisplaySize size,
                               QWidget* parent = nullptr);
};

// A booking card, top to bottom: the room (or, unassigned, the room type in amber) with the housekeeping
// badge and the status pill; the meal plan and the room type; the dates and the length of stay (wrapping);
// the guest (greyed and struck through once cancelled or a no-show) with the trailing view or the booking's
// icons. A stripe in the folio's colour runs down its left edge, an amber frame marks an unassigned booking,
// and the agency's flag sits in the top-right corner.
class ReservationMiniView : public QFrame {
    Q_OBJECT
public:
    ReservationMiniView(DisplaySize size, const RoomReservationRead& booking, QWidget* trailing = nullptr,
                        QWidget* parent = nullptr);

    bool isUnassigned() const { return unassigned_; }
    // The left stripe's colour; invalid when the card has none.
    QColor stripeColor() const { return stripe_; }
    QColor frameColor() const;
    double frameWidth() const { return unassigned_ ? 1.5 : 1.0; }
    // The agency flag's tooltip; empty without a flag.
    QString flagToolTip() const { return flagToolTip_; }
    QRect flagRect() const;

    static constexpr int stripeWidth = 4;
    static constexpr QRgb inkColor = 0xFF22304A;
    static constexpr QRgb unassignedColor = 0xFF8A5300;
    static constexpr QRgb cancelledGuestColor = 0xFF9E9E9E;

Q_SIGNALS:
    void tapped();

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool unassigned_;
    QColor stripe_;
    QString ota_;
    QString flagToolTip_;
    double flagSize_;
};
