#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QSize>
#include <QString>
#include <QTime>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>

// A window's logical size as the backend records it: height and width, each rounded to a whole number, joined
// by "x" (800x1280).
QString screenSizeText(const QSizeF& windowSize);

class QLocale;

// The locale of every displayed date, time and amount: US English (English month and weekday names, comma
// as thousands separator, point as decimal separator), whatever the language of the screens or of the
// system. Date and time edits are given it; the toolkit's calendar pickers keep the system's.
const QLocale& displayLocale();

// A date or time pattern written in US English (English month and weekday names) whatever language the
// screens use. Patterns are Qt's: "ddd" is the short weekday, "MMM" the short month.
class DateFormat {
public:
    constexpr explicit DateFormat(const char* pattern) : pattern_(pattern) {}

    QString pattern() const { return QString::fromLatin1(pattern_); }
    QString format(const QDate& date) const;
    QString format(const QTime& time) const;
    // The moment as it reads itself: a local value in local time, a UTC value in UTC.
    QString format(const QDateTime& moment) const;

private:
    const char* pattern_;
};

// Sent to the backend.
inline constexpr DateFormat pythonDateFmt{"yyyy-MM-dd"};
inline constexpr DateFormat pythonDateTimeFmt{"yyyy-MM-dd'T'HH:mm:ss"};
// Shown to people.
inline constexpr DateFormat shortDateFmt{"MMM d"};                     // Mar 5
inline constexpr DateFormat shortDateFmtWithYear{"MMM d, yyyy"};       // Mar 5, 2024
inline constexpr DateFormat shortDateFmtWithDay{"ddd, MMM d"};         // Tue, Mar 5
inline constexpr DateFormat shortWeekDay{"ddd"};                       // Tue
inline constexpr DateFormat shortDateTimeFmt2{"MMM d HH:mm"};          // Mar 5 14:30
inline constexpr DateFormat dateTimeFmt{"MMM d, yyyy HH:mm"};          // Mar 5, 2024 14:30
inline constexpr DateFormat timeFmt{"HH:mm"};                          // 14:30
inline constexpr DateFormat timeWithSecondsFmt{"HH:mm:ss"};            // 14:30:05
inline constexpr DateFormat longDateFmt{"MMMM d, yyyy"};               // March 5, 2024
inline constexpr DateFormat dateTime12HourFmt{"MMM d, yyyy h:mm AP"};  // Mar 5, 2024 2:30 PM

// The strong red of delete icons and alarming states.
inline const QColor redColor = QColor::fromRgba(0xFFDD0303);
// Tag colour code n (1 to 5) is entry n - 1.
inline const std::array<QColor, 5> tagColorCodes{QColor::fromRgba(0xFFAACB73), QColor::fromRgba(0xFFFFEA20),
                                                 QColor::fromRgba(0xFF3A98B9), QColor::fromRgba(0xFFFF6969),
                                                 QColor::fromRgba(0xFFB799FF)};
inline const std::array<QColor, 5> folioColors{QColor::fromRgba(0xFF2563EB), QColor::fromRgba(0xFFDB7393),
                                               QColor::fromRgba(0xFF9373DB), QColor::fromRgba(0xFF4C84E0),
                                               QColor::fromRgba(0xFFE0A23C)};

// A folio's colour code (1 to 5) to its slot 0 to 4; codes outside are clamped.
int bookingColorIndex(int code);
QColor bookingFolioColor(int code);
// The colour of an online travel agency's channel code (case and surrounding blanks do not matter), with the
// given opacity; unknown and empty codes share one pale colour.
QColor getOtaColor(const QString& code, double opacity = 0.4);

// Whole calendar days from the first date to the second, negative when the second is earlier. Each date-time
// gives its date as it reads itself, so time of day and daylight-saving changes play no part.
int calendarDaysBetween(const QDate& first, const QDate& second);
int calendarDaysBetween(const QDateTime& first, const QDateTime& second);
// The nights of a stay: calendar days from the start's date to the end's date (0 on the same date).
int calculateNumberOfNights(const QDateTime& start, const QDateTime& end);
int calculateNumberOfNights(const QDate& start, const QDate& end);

// A compact age: "5m", "2h 15m", "1d 3h"; negative durations give "0m".
QString elapsedShort(std::chrono::milliseconds duration);
// Hours and minutes: "2 h 30 min", "2 h", "45 min"; under a minute (or negative) "0 min".
QString formatDuration(std::chrono::milliseconds duration);

// Every line trimmed, then the whole; empty lines inside stay.
QString trimLines(const QString& text);
// Characters drawn uniformly from the alphabet with the platform's cryptographically secure source.
QString secureRandomString(int length, const QString& alphabet);
// The throw-away password sent at sign-up: 30 characters of letters, digits and punctuation.
QString generatePassword();
// Null stays null; a text must be a finite decimal number (the error names the key).
std::optional<double> nullOrDouble(const std::optional<QString>& text,
                                   const QString& key = QStringLiteral("value"));

// Writes the tax's id under "tax_id" beside the nested tax, as the backend expects from product writers.
template <typename Tax>
QJsonObject& taxObjectToTaxId(QJsonObject& json, const Tax& tax) {
    json.insert(QStringLiteral("tax_id"), static_cast<qint64>(tax.id));
    return json;
}

// The heading of a date in invoice listings, "March 5, 2024", from the moment in local time.
QString dateHeading(const QDateTime& moment);

// Invoice lines grouped by the heading of their date ("dt"), headings in the order of their first line.
template <typename Line>
QList<QPair<QString, QList<Line>>> linesGroupedByDates(const QList<Line>& lines) {
    QList<QPair<QString, QList<Line>>> groups;
    for (const Line& line : lines) {
        const QString heading = dateHeading(line.dt);
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == heading; });
        if (group == groups.end()) {
            groups.append({heading, {line}});
        } else {
            group->second.append(line);
        }
    }
    return groups;
}

// Column counts of card rows by window width: narrow below 700 logical pixels, medium from 700, wide from
// 1200.
struct GridConfiguration {
    int narrowColumns = 1;
    int mediumColumns = 2;
    int wideColumns = 3;

    // A width that is not a number counts as narrow; a count below 1 counts as 1.
    int columnsFor(double width) const;
};

// The cells of responsive card rows: each row holds exactly columnsFor(width) component indices in order,
// the last row filled up with -1 for empty cells of the same share. No components give no rows.
QList<QList<int>> responsiveRowSlots(int componentCount, double width, const GridConfiguration& grid = {});

// The same rows for a count of cells chosen by the caller.
QList<QList<int>> rowSlots(int componentCount, int columns);

// How many cards of a row each still get `cardMinimum` of the `available` width, `spacing` apart: `columns`,
// or fewer where that many would leave a card less than it needs to read; never fewer than one.
int columnsThatFit(int columns, int available, int spacing, int cardMinimum);

// Small icon buttons are exactly this size.
inline constexpr QSize smallIconButtonConstraints{32, 32};
