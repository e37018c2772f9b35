/*
 * Small helpers shared across the program: writing dates and durations, choosing colours, counting
 * days, tidying text, drawing random strings and laying cards out in rows. Date and time
 * formatting goes through displayLocale(), so a change of that one locale shows in every
 * DateFormat. getOtaColor and bookingFolioColor turn loosely formed codes into entries of fixed
 * tables, with a fallback or a clamp for codes outside them. responsiveRowSlots first asks the
 * grid for a column count and then lets rowSlots cut the rows. What is kept between calls is
 * constant once built.
 */
#include "core/utilities.h"

#include "core/json_read.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QStringList>

#include <cmath>

namespace {

// The codes must be written in upper case, since otaRgb raises the wanted code to upper case and
// compares whole strings.
struct OtaColor {
    QStringList codes;
    QRgb rgb;
};

// The row without codes must stay last: otaRgb takes the table's last colour for a code it can't
// find. The values carry no alpha byte, as QColor ignores it when built from a QRgb.
const QList<OtaColor>& otaColors() {
    static const QList<OtaColor> table{
        {{"ABB"}, 0xFFB3B8},
        {{"BDC", "BOOKINGCOM"}, 0x4A8CFF},
        {{"EXP", "EAN", "HTL", "ORZ", "HWR", "TRV"}, 0xFFD166},
        {{"AGO"}, 0x7EDB9E},
        {{"TRK"}, 0x6EC1FF},
        {{"CTP"}, 0x7AB8FF},
        {{"HBD"}, 0x7BC8FF},
        {{"PCL"}, 0x6ECFFF},
        {{"HWL", "HOSTELWORLD"}, 0xFFB97A},
        {{"VRB"}, 0xFFB366},
        {{"GHA"}, 0x8AB4F7},
        {{"TRA"}, 0x7DE8C8},
        {{"HRS"}, 0x8CC6FF},
        {{"AMD"}, 0x9BC4FF},
        {{}, 0xFFEAD3},
    };
    return table;
}

QRgb otaRgb(const QString& code) {
    const QString wanted = code.toUpper().trimmed();
    if (!wanted.isEmpty()) {
        for (const OtaColor& row : otaColors()) {
            if (row.codes.contains(wanted)) {
                return row.rgb;
            }
        }
    }
    return otaColors().back().rgb;
}

}  // namespace

const QLocale& displayLocale() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString DateFormat::format(const QDate& date) const {
    return displayLocale().toString(date, pattern());
}

QString DateFormat::format(const QTime& time) const {
    return displayLocale().toString(time, pattern());
}

QString DateFormat::format(const QDateTime& moment) const {
    return displayLocale().toString(moment, pattern());
}

// Code 3 gives slot 2, code 0 gives -1 and is raised to 0, and code 9 gives 8 and is lowered to 4.
int bookingColorIndex(int code) {
    return std::clamp(code - 1, 0, 4);
}

QColor bookingFolioColor(int code) {
    return folioColors.at(static_cast<std::size_t>(bookingColorIndex(code)));
}

QColor getOtaColor(const QString& code, double opacity) {
    QColor color(otaRgb(code));
    color.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

// Qt gives 0 when either date is invalid, so a result of 0 does not prove that the dates are the
// same.
int calendarDaysBetween(const QDate& first, const QDate& second) {
    return static_cast<int>(first.daysTo(second));
}

int calendarDaysBetween(const QDateTime& first, const QDateTime& second) {
    return calendarDaysBetween(first.date(), second.date());
}

int calculateNumberOfNights(const QDateTime& start, const QDateTime& end) {
    return calendarDaysBetween(start, end);
}

int calculateNumberOfNights(const QDate& start, const QDate& end) {
    return calendarDaysBetween(start, end);
}

// Units are cut off, not rounded, and at most two are shown: 135 minutes give "2h 15m", while 27 h
// 40 min give "1d 3h" with the minutes dropped. A second unit of zero is left out, so 24 h 20 min
// read "1d".
QString elapsedShort(std::chrono::milliseconds duration) {
    using namespace std::chrono;
    if (duration.count() < 0) {
        return QStringLiteral("0m");
    }
    const qint64 hoursTotal = duration_cast<hours>(duration).count();
    const qint64 minutesTotal = duration_cast<minutes>(duration).count();
    if (hoursTotal == 0) {
        return QStringLiteral("%1m").arg(minutesTotal);
    }
    const qint64 days = hoursTotal / 24;
    if (days >= 1) {
        const qint64 restHours = hoursTotal - days * 24;
        return restHours == 0 ? QStringLiteral("%1d").arg(days)
                              : QStringLiteral("%1d %2h").arg(days).arg(restHours);
    }
    const qint64 restMinutes = minutesTotal - hoursTotal * 60;
    return restMinutes == 0 ? QStringLiteral("%1h").arg(hoursTotal)
                            : QStringLiteral("%1h %2m").arg(hoursTotal).arg(restMinutes);
}

// Hours are not folded into days, so 25 hours read "25 h". The casts cut towards zero: -90 minutes
// give h = -1 and m = -30, which pass both hour tests and end as "0 min".
QString formatDuration(std::chrono::milliseconds duration) {
    using namespace std::chrono;
    const qint64 h = duration_cast<hours>(duration).count();
    const qint64 m = duration_cast<minutes>(duration).count() - h * 60;
    if (h > 0 && m > 0) {
        return QStringLiteral("%1 h %2 min").arg(h).arg(m);
    }
    if (h > 0) {
        return QStringLiteral("%1 h").arg(h);
    }
    if (m < 1) {
        return QStringLiteral("0 min");
    }
    return QStringLiteral("%1 min").arg(m);
}

// Trimming a line also removes the carriage return of a Windows line end, and the last trim drops
// blank lines at both ends: " a \r\n\n b \n" becomes "a\n\nb".
QString trimLines(const QString& text) {
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        line = line.trimmed();
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

QString secureRandomString(int length, const QString& alphabet) {
    QString result;
    if (alphabet.isEmpty()) {
        return result;
    }
    result.reserve(length);
    QRandomGenerator* source = QRandomGenerator::system();
    for (int i = 0; i < length; ++i) {
        // The bound is exclusive, so the index runs from 0 to size - 1; the empty alphabet, which
        // has no such index, has already returned.
        result.append(
            alphabet.at(static_cast<qsizetype>(source->bounded(static_cast<quint32>(alphabet.size())))));
    }
    return result;
}

QString generatePassword() {
    static const QString alphabet =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!@#$%^&*()-_=+");
    return secureRandomString(30, alphabet);
}

std::optional<double> nullOrDouble(const std::optional<QString>& text, const QString& key) {
    if (!text) {
        return std::nullopt;
    }
    return json::parseDecimal(*text, key);
}

// The change to local time must come before formatting, which writes a moment as it reads itself:
// at two hours ahead of UTC, 23:30 UTC on March 5 is headed March 6. linesGroupedByDates compares
// these headings, so their pattern also decides what is grouped together.
QString dateHeading(const QDateTime& moment) {
    return longDateFmt.format(moment.toLocalTime());
}

int GridConfiguration::columnsFor(double width) const {
    int count = narrowColumns;
    // The wider limit is tested first, as a width of 1200 also meets the 700 test.
    if (!std::isnan(width) && width >= 1200) {
        count = wideColumns;
    } else if (!std::isnan(width) && width >= 700) {
        count = mediumColumns;
    }
    return std::max(count, 1);
}

QList<QList<int>> responsiveRowSlots(int componentCount, double width, const GridConfiguration& grid) {
    return rowSlots(componentCount, grid.columnsFor(width));
}

int columnsThatFit(int columns, int available, int spacing, int cardMinimum) {
    int count = std::max(columns, 1);
    // n cards need n minimum widths and n - 1 gaps. With 3 columns, 700 available, spacing 10 and
    // minimum 240, three need 740 and two need 490, so the result is 2.
    while (count > 1 && count * cardMinimum + (count - 1) * spacing > available) {
        --count;
    }
    return count;
}

QList<QList<int>> rowSlots(int componentCount, int columns) {
    // A step of zero would keep the loop below from ending. Five components in 3 columns give {0,
    // 1, 2} and {3, 4, -1}.
    columns = std::max(columns, 1);
    QList<QList<int>> rows;
    for (int first = 0; first < componentCount; first += columns) {
        QList<int> row;
        for (int i = first; i < first + columns; ++i) {
            row.append(i < componentCount ? i : -1);
        }
        rows.append(row);
    }
    return rows;
}

QString screenSizeText(const QSizeF& windowSize) {
    return QStringLiteral("%1x%2").arg(qRound(windowSize.height())).arg(qRound(windowSize.width()));
}
