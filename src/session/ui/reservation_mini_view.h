#pragma once

#include "session/user_config.h"
#include "shared/models/booking_status.h"
#include "shared/models/folio_models.h"

#include <QFrame>

// A booking's status as a pill in its colours.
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

// A booking card: guest, room, dates, stay length and status, with the agency's corner flag.
class ReservationMiniView : public QFrame {
    Q_OBJECT
public:
    ReservationMiniView(DisplaySize size, const RoomReservationRead& booking, QWidget* trailing = nullptr,
                        QWidget* parent = nullptr);

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString ota_;
    double flagSize_;
};
