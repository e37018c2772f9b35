/*
 * Turns bookings into two CSV exports, a summary of a span of dates and a breakfast list for one
 * date, and names the files for them. Both exports select the bookings that overlap their dates,
 * look up display names in the context's lists and number the rows from 1. The summary sorts its
 * rows itself, while the breakfast list keeps the order it is given and expects bookings that
 * already passed breakfastCandidates. Nothing is kept between calls.
 */
#include "features/board/board_csv.h"

#include "core/utilities.h"
#include "shared/csv_writer.h"
#include "shared/models/booking_status.h"
#include "shared/models/booking_values.h"

#include <algorithm>

namespace {

// Gives "room (type)". A booking without a room, or with a room the context does not list, falls
// back to its type's placeholder for unassigned rooms; if the type is not listed either, the cell
// stays empty.
QString roomOf(const RoomReservationRead& booking, const BoardCsvContext& context) {
    if (booking.room) {
        for (const Room& room : context.rooms) {
            if (room.id == *booking.room) {
                return room.name + QStringLiteral(" (") + room.roomType.name + QLatin1Char(')');
            }
        }
    }
    for (const RoomType& type : context.roomTypes) {
        if (type.id == booking.roomType) {
            const Room placeholder = type.unassignedRoom();
            return placeholder.name + QStringLiteral(" (") + type.name + QLatin1Char(')');
        }
    }
    return QString();
}

// No agency code means a booking made at the front desk. A code the context does not list is
// exported as it is, so the source is not lost.
QString sourceOf(const RoomReservationRead& booking, const BoardCsvContext& context) {
    if (booking.folio.ota.isEmpty()) {
        return QStringLiteral("Front Desk");
    }
    for (const PyTupleStrStr& agency : context.otas) {
        if (agency.key == booking.folio.ota) {
            return agency.label;
        }
    }
    return booking.folio.ota;
}

QString mealPlanOf(const RoomReservationRead& booking, const BoardCsvContext& context) {
    for (const PyTupleIntStr& plan : context.mealPlans) {
        if (plan.code == booking.mealPlan) {
            return plan.label;
        }
    }
    return QString();
}

// Stays invoiced by the hour are measured in hours, the others in nights. The singular is used
// below 2, so 0 and 1 give "0 night" and "1 night", and 2 gives "2 nights".
QString summaryDuration(const RoomReservationRead& booking) {
    if (booking.folio.invoiceByHour) {
        return hourStayCount(booking);
    }
    const int nights = nightStayCount(booking);
    return QString::number(nights) + (nights < 2 ? QStringLiteral(" night") : QStringLiteral(" nights"));
}

}  // namespace

QString bookingSummaryCsv(const QDate& from, const QDate& to, const QList<RoomReservationRead>& bookings,
                          const BoardCsvContext& context) {
    const QDateTime spanStart = from.startOfDay();
    // The last date counts in full, so the span ends at the midnight after it: 5 May to 5 May
    // covers 5 May 00:00 up to 6 May 00:00. A stay ending exactly at the span's start is left out.
    const QDateTime spanEnd = to.addDays(1).startOfDay();
    struct Row {
        const RoomReservationRead* booking;
        QString room;
    };
    // The rows point into the caller's list, which must stay unchanged until the text is built.
    // The room name is looked up once here because the sort compares it repeatedly.
    QList<Row> rows;
    for (const RoomReservationRead& booking : bookings) {
        if (booking.start < spanEnd && booking.end > spanStart) {
            rows.append(Row{&booking, roomOf(booking, context)});
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.booking->start != b.booking->start) {
            return a.booking->start < b.booking->start;
        }
        return a.room < b.room;
    });

    using enum CsvColumn;
    // One kind for each of the 13 columns, in the order of the headings below; a new column has to
    // be added here, in the headings and in addRow at the same position.
    CsvWriter csv({value, freeText, freeText, freeText, value, value, value, value, freeText, freeText,
                   freeText, freeText, freeText});
    QString title = QStringLiteral("Booking summary for ") + shortDateFmtWithYear.format(from);
    if (from != to) {
        title += QStringLiteral(" to ") + shortDateFmtWithYear.format(to);
    }
    csv.addHeader({"", title});
    csv.addHeader({"", "Room", "Guest", "Status", "Dates", "Duration", "Adults", "Children", "Source",
                   "Meal Plan", "Notes", "Folio Notes", "Kitchen Notes"});
    int number = 0;
    for (const Row& row : rows) {
        const RoomReservationRead& booking = *row.booking;
        const auto [start, end] = bookedDates(booking);
        csv.addRow({QString::number(++number), row.room, booking.guest.party.toString(),
                    statusAndColor(booking).label.toUpper(), QString(start + QStringLiteral(" to ") + end),
                    summaryDuration(booking), QString::number(booking.adults),
                    QString::number(booking.children), sourceOf(booking, context),
                    mealPlanOf(booking, context), booking.notes, booking.folio.notes, booking.kitchenNotes});
    }
    return csv.toString();
}

QList<RoomReservationRead> breakfastCandidates(const QList<RoomReservationRead>& bookings) {
    QList<RoomReservationRead> kept;
    for (const RoomReservationRead& booking : bookings) {
        if (!booking.checkout && booking.room && booking.statusRoom != BookingStatus::cancelled &&
            booking.statusRoom != BookingStatus::noShow) {
            kept.append(booking);
        }
    }
    return kept;
}

QString breakfastList(const QDate& date, const QList<RoomReservationRead>& bookings,
                      const BoardCsvContext& context) {
    // The next local midnight, not 24 hours on: a day of a daylight-saving change is 23 or 25 hours long.
    const QDateTime dayStart = date.startOfDay();
    const QDateTime nextDay = date.addDays(1).startOfDay();
    using enum CsvColumn;
    CsvWriter csv({value, freeText, freeText, value, value, freeText, freeText, freeText});
    csv.addHeader({"", CsvCell::quoted(QString(QStringLiteral("Breakfast List for ") +
                                               shortDateFmtWithYear.format(date)))});
    csv.addHeader(
        {"", "Room", "Guest", "Stay", "Adults + Children", "Meal Plan", "Kitchen Notes", "Date & Signature"});
    int number = 0;
    for (const RoomReservationRead& booking : bookings) {
        const QDateTime start = booking.start.toLocalTime();
        // Keeps stays that touch the date but did not begin on it. For 5 May, a stay from 4 to 5
        // May is listed on its departure morning, while one arriving on 5 May first appears on the
        // list for 6 May.
        if (!(booking.start < nextDay && booking.end > dayStart) || start.date() == date) {
            continue;
        }
        const QString stay = shortDateFmt.format(start.date()) + QStringLiteral(" to ") +
                             shortDateFmtWithYear.format(booking.end.toLocalTime().date()) +
                             QStringLiteral(" (") + QString::number(nightStayCount(booking)) +
                             QStringLiteral(" nights)");
        csv.addRow({QString::number(++number), roomOf(booking, context),
                    CsvCell::quoted(booking.guest.party.toString()), CsvCell::quoted(stay),
                    QString(QString::number(booking.adults) + QStringLiteral(" + ") +
                            QString::number(booking.children)),
                    mealPlanOf(booking, context), CsvCell::quoted(booking.kitchenNotes), ""});
    }
    return csv.toString();
}

QString bookingSummaryFileName(const QDate& day) {
    return QStringLiteral("dovrel_booking_summery_") + pythonDateFmt.format(day) + QStringLiteral(".csv");
}

// Both dates are taken in local time, and the second is the window's end itself, not the day
// before it.
QString bookingSummaryFileName(const BookingRange& window) {
    return QStringLiteral("dovrel_booking_summery_") +
           pythonDateFmt.format(window.start.toLocalTime().date()) + QStringLiteral("_to_") +
           pythonDateFmt.format(window.end.toLocalTime().date()) + QStringLiteral(".csv");
}

QString breakfastListFileName(const QDate& day) {
    return QStringLiteral("dovrel_breakfast_list_") + pythonDateFmt.format(day) + QStringLiteral(".csv");
}
