#pragma once

#include "shared/models/folio_models.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QLocale>
#include <QWidget>

#include <optional>

class DvDataTable;
class QStackedWidget;
class UserConfigInheritedWidget;

// "Past Bookings" of one guest, as the backend lists them; a row opens that booking's screen.
class GuestBookingHistory : public QWidget {
    Q_OBJECT
public:
    explicit GuestBookingHistory(qint64 guestId, QWidget* parent = nullptr);

    const std::optional<QList<BookingHistoryRoomReservation>>& bookings() const { return bookings_; }
    bool hasFailed() const { return failed_; }
    DvDataTable* table() const { return table_; }

    QCoro::Task<> asyncInit();

    // The room's name and its type in brackets; a booking without a known room shows the type's "Unassigned"
    // placeholder. Empty when the room type is not known either.
    static QString _roomLabel(const UserConfigInheritedWidget* session,
                              const BookingHistoryRoomReservation& booking);
    // The stay's dates, the first without its year and the last in full, in US English whatever the language
    // ("Mar 5 – March 9, 2025").
    static QString datesText(const BookingHistoryRoomReservation& booking);

private:
    void render();

    qint64 guestId_;
    std::optional<QList<BookingHistoryRoomReservation>> bookings_;
    bool failed_ = false;
    quint64 generation_ = 0;
    QStackedWidget* body_;
    QWidget* progress_;
    DvDataTable* table_;
    QWidget* notice_ = nullptr;
};
