#pragma once

#include "features/bookings/board_window.h"
#include "shared/models/folio_models.h"
#include "shared/models/py_tuple.h"
#include "shared/models/rooms_models.h"

#include <QDate>
#include <QList>
#include <QString>

// The session lists the board's exports name rooms, sources and meal plans from.
struct BoardCsvContext {
    QList<Room> rooms;
    QList<RoomType> roomTypes;
    QList<PyTupleIntStr> mealPlans;
    QList<PyTupleStrStr> otas;
};

// The bookings staying on any date from the span's first to its last date, by start then room, with their
// room, guest, status, dates, length, party, source, meal plan and notes. A day's summary passes the same
// date twice; the window's passes its exclusive end.
QString bookingSummaryCsv(const QDate& from, const QDate& to, const QList<RoomReservationRead>& bookings,
                          const BoardCsvContext& context);
// The guests who slept in their room the night before the date and have not left, for the breakfast service.
// The caller hands in only bookings with a room, not checked out, neither cancelled nor no-show.
QString breakfastList(const QDate& date, const QList<RoomReservationRead>& bookings,
                      const BoardCsvContext& context);
// The bookings the breakfast list is made from: with a room, not checked out, neither cancelled nor no-show.
QList<RoomReservationRead> breakfastCandidates(const QList<RoomReservationRead>& bookings);

QString bookingSummaryFileName(const QDate& day);
QString bookingSummaryFileName(const BookingRange& window);
QString breakfastListFileName(const QDate& day);
