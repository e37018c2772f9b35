/*
 * Reads the breakfast report from JSON and writes it out as CSV, with helpers for the month range
 * and the file name. Reading ends in a complete report or an exception, so a caller does not
 * receive a half-filled one. The totals come from the answer and are carried through to the last
 * CSV line without being added up from the days.
 */
#include "features/reports/breakfast_report.h"

#include "core/json_read.h"
#include "core/utilities.h"
#include "shared/csv_writer.h"

#include <QJsonArray>

// The values fill the struct by position. The four counts share one type, so a swapped pair would
// still compile and put numbers under the wrong heading.
BreakfastDayRow BreakfastDayRow::fromJson(const QJsonObject& object) {
    return {json::requireDateTime(object, QStringLiteral("date")),
            json::requireInteger(object, QStringLiteral("room_nights")),
            json::requireInteger(object, QStringLiteral("adults")),
            json::requireInteger(object, QStringLiteral("children")),
            json::requireInteger(object, QStringLiteral("guest_covers"))};
}

BreakfastReport BreakfastReport::fromJson(const QJsonObject& object) {
    BreakfastReport report;
    const QJsonValue days = object.value(QStringLiteral("by_day"));
    if (days.isArray()) {
        const QJsonArray list = days.toArray();
        for (qsizetype i = 0; i < list.size(); ++i) {
            // The index still advances past a skipped element, so the position in an error message
            // is the one in the answer.
            if (!list.at(i).isObject()) {
                continue;
            }
            try {
                report.byDay.append(BreakfastDayRow::fromJson(list.at(i).toObject()));
            } catch (const JsonReadError& error) {
                // Puts the position in front of the message: a failure in the third element starts
                // with "by_day[2].".
                throw JsonReadError(QStringLiteral("by_day[%1].%2").arg(i).arg(error.message()));
            }
        }
    }
    report.start = json::requireDateTime(object, QStringLiteral("start"));
    report.end = json::requireDateTime(object, QStringLiteral("end"));
    report.totalRoomNights = json::requireInteger(object, QStringLiteral("total_room_nights"));
    report.totalAdults = json::requireInteger(object, QStringLiteral("total_adults"));
    report.totalChildren = json::requireInteger(object, QStringLiteral("total_children"));
    report.totalGuestCovers = json::requireInteger(object, QStringLiteral("total_guest_covers"));
    return report;
}

ReportRange breakfastMonthRange(QDate today) {
    const QDate first(today.year(), today.month(), 1);
    // Going to the next month and back one day copes with every month length: for February 2024, 1
    // March less a day is 29 February.
    return {first, first.addMonths(1).addDays(-1)};
}

QString breakfastReportCsv(const BreakfastReport& report) {
    using enum CsvColumn;
    // One kind for each column; the header and each row below must keep the same five cells.
    CsvWriter writer({value, value, value, value, value});
    writer.addHeader({"Date", "Room Nights", "Adults", "Children", "Guest Covers"});
    for (const BreakfastDayRow& day : report.byDay) {
        writer.addRow({pythonDateFmt.format(day.date.date()), QString::number(day.roomNights),
                       QString::number(day.adults), QString::number(day.children),
                       QString::number(day.guestCovers)});
    }
    writer.addRow({"Total", QString::number(report.totalRoomNights), QString::number(report.totalAdults),
                   QString::number(report.totalChildren), QString::number(report.totalGuestCovers)});
    return writer.toString();
}

QString breakfastCsvFileName(const ReportRange& range) {
    return QStringLiteral("dovrel_breakfast_report_%1_%2.csv")
        .arg(pythonDateFmt.format(range.start), pythonDateFmt.format(range.end));
}
