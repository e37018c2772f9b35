/*
 * Checks that dates come out in US English while both the default locale and the language of the
 * screens are Japanese, Thai or German. The fixture switches both before each run and puts them
 * back afterwards. One moment is then written by the shared date patterns and by the date fields
 * of the forms, and compared with fixed texts.
 */
#include "core/utilities.h"
#include "localization_controller.h"
#include "shared/ui/booking_form_fields.h"
#include "shared/ui/form_date_field.h"
#include "shared/ui/form_date_range_field.h"
#include "shared/ui/form_date_time_field.h"
#include "shared/ui/form_state.h"

#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QLocale>
#include <QPushButton>

namespace {

// A person on a Japanese, Thai or German computer with the screens in that language.
class DateTextsTest : public ::testing::TestWithParam<QLocale::Language> {
protected:
    // The old default locale has to be read before it is replaced. The screens get the two-letter
    // code of the same language, for example "ja" for Japanese.
    void SetUp() override {
        previous_ = QLocale();
        const QLocale system(GetParam());
        QLocale::setDefault(system);
        LocalizationController::instance().setLocale(
            QLocale::languageToCode(GetParam(), QLocale::ISO639Part1));
    }
    // Both settings are shared by the whole process, so left in place they would reach the tests
    // that run next.
    void TearDown() override {
        QLocale::setDefault(previous_);
        LocalizationController::instance().setLocale(QString());
    }

private:
    QLocale previous_;
};

}  // namespace

// Every date pattern and every date edit of the client writes month and weekday names in US English, whatever
// the language of the screens and of the system.
TEST_P(DateTextsTest, DatePatternsAndDateEditsWriteUsEnglish) {
    // A Tuesday afternoon, so weekday names and the 12-hour clock show as well: 15:58 has to
    // become 3:58 PM.
    const QDateTime moment(QDate(2026, 12, 15), QTime(15, 58, 7));
    const struct {
        const DateFormat& format;
        QString expected;
    } patterns[] = {
        {shortDateFmt, QStringLiteral("Dec 15")},
        {shortDateFmtWithYear, QStringLiteral("Dec 15, 2026")},
        {shortDateFmtWithDay, QStringLiteral("Tue, Dec 15")},
        {shortWeekDay, QStringLiteral("Tue")},
        {shortDateTimeFmt2, QStringLiteral("Dec 15 15:58")},
        {dateTimeFmt, QStringLiteral("Dec 15, 2026 15:58")},
        {timeFmt, QStringLiteral("15:58")},
        {timeWithSecondsFmt, QStringLiteral("15:58:07")},
        {longDateFmt, QStringLiteral("December 15, 2026")},
        {dateTime12HourFmt, QStringLiteral("Dec 15, 2026 3:58 PM")},
    };
    for (const auto& pattern : patterns) {
        EXPECT_EQ(pattern.format.format(moment), pattern.expected) << pattern.format.pattern().toStdString();
    }

    FormState form;
    FormDateTimeField dateTime(&form, QStringLiteral("date"), {.initial = moment});
    EXPECT_EQ(dateTime.editor()->text(), QStringLiteral("Dec 15, 2026 15:58"));
    BookingDateTimeField booking(&form, QStringLiteral("checkIn"), QStringLiteral("Check-in"), moment);
    EXPECT_EQ(booking.editor()->text(), QStringLiteral("Dec 15, 2026 15:58"));
    FormDateField date(&form, QStringLiteral("expires_on"), {.initial = moment.date()});
    EXPECT_EQ(date.findChild<QPushButton*>(QStringLiteral("expires_on_input"))->text(),
              QStringLiteral("December 15, 2026"));
    // Three days after December 15 is December 18; the two dates are joined by an en dash.
    EXPECT_EQ(FormDateRangeField::rangeText({moment.date(), moment.date().addDays(3)}),
              QStringLiteral("December 15, 2026 \u2013 December 18, 2026"));
}

INSTANTIATE_TEST_SUITE_P(Languages, DateTextsTest,
                         ::testing::Values(QLocale::Japanese, QLocale::Thai, QLocale::German),
                         [](const auto& info) {
                             // Becomes the last part of the test's name. GoogleTest takes only
                             // letters, digits and underscores there, which these language names
                             // keep to.
                             return QLocale::languageToString(info.param).toStdString();
                         });
