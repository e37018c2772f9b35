// The board reads its window's bookings from the raw answer with the fast parser; every other screen reads
// bookings from Qt's documents. Both must accept the same bookings as the same records and refuse the same
// broken ones with the same error.
#include "core/json_read.h"
#include "core/simdjson_reader.h"
#include "features/folios/folio_service.h"
#include "folio_fixtures.h"
#include "record_checks.h"
#include "shared/models/folio_models.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <functional>
#include <optional>

namespace {

using namespace fixtures;

// The compact form puts no space after the colon. The replacements further down search for pieces
// such as "id":42, which the indented form would write as "id": 42 and so never match.
QByteArray textOf(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray editedBooking(const QString& path, const std::optional<QJsonValue>& value) {
    return textOf(withValue(reservationJson(), path, value));
}

// For numbers and texts Qt's writer would not produce ("12.0", escapes), the booking's text is edited.
QByteArray replacedInBooking(const QByteArray& from, const QByteArray& to) {
    const QByteArray text = textOf(reservationJson());
    // Without this check a changed fixture would turn the replacement into a no-op, and the case
    // would test the unedited booking. It is an EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(text.contains(from)) << from.constData();
    // Each occurrence is replaced, not just the first: "adults":2 stands in the booking and also
    // in its session, so both become 2.7 in the truncation case.
    return QByteArray(text).replace(from, to);
}

// One side is filled per read: a booking with an empty error, or no booking with the message of
// the JsonReadError.
struct ReadOutcome {
    std::optional<RoomReservationRead> booking;
    QString error;
};

// Text that does not parse gives an empty object here, so it would show up as an error about a
// required key, not about the syntax. Only JsonReadError is turned into an outcome; another
// exception fails the test.
ReadOutcome readWithQt(const QByteArray& text) {
    try {
        return {RoomReservationRead::fromJson(QJsonDocument::fromJson(text).object()), {}};
    } catch (const JsonReadError& error) {
        return {std::nullopt, error.message()};
    }
}

// The board's reader takes a whole answer, so the single booking is wrapped in a list. That is why
// its errors start with "answer[0]." where the Qt path starts at the booking itself.
ReadOutcome readAsBoardAnswer(const QByteArray& text) {
    try {
        const QList<RoomReservationRead> bookings = FolioService::readReservationsAnswer("[" + text + "]");
        EXPECT_EQ(bookings.size(), 1);
        // value(0) returns a default booking when the list is empty, where first() or [0] would be
        // undefined. The size check above has recorded the failure by then.
        return {bookings.value(0), {}};
    } catch (const JsonReadError& error) {
        return {std::nullopt, error.message()};
    }
}

// The error is written as the Qt path words it, without the board's prefix. The check runs once on
// the record of each path, and refused cases leave it out.
struct BookingCase {
    const char* name;
    QByteArray text;
    QString error;  // empty: the booking is read
    std::function<void(const RoomReservationRead&)> check = {};
};

TEST(BookingReaderPathsTest, BothPathsReadAndRefuseAlike) {
    // Built without a time spec, so this is 14:00 in the zone of the machine running the test,
    // which is what an unzoned text must mean.
    const QDateTime localStart(QDate(2025, 3, 1), QTime(14, 0));
    const std::vector<BookingCase> cases{
        {"complete",
         textOf(reservationJson()),
         {},
         [](const RoomReservationRead& b) {
             EXPECT_EQ(b.id, 42);
             // The number does not fit in 32 bits, so a reader that narrows it on either path is
             // caught here.
             EXPECT_EQ(b.guest.party.contactNumber, 9876543210LL);
             ASSERT_TRUE(b.bookingSession.has_value());
             EXPECT_EQ(b.bookingSession->reference, "BE-7781");
         }},
        {"missing id", editedBooking("id", std::nullopt), "id: missing"},
        {"null id", editedBooking("id", QJsonValue()), "id: null where a value is required"},
        {"id as a text", editedBooking("id", "42"), "id: expected a number"},
        {"id written as a real",
         replacedInBooking("\"id\":42", "\"id\":42.0"),
         {},
         [](const RoomReservationRead& b) { EXPECT_EQ(b.id, 42); }},
        {"count with a fraction is truncated",
         replacedInBooking("\"adults\":2", "\"adults\":2.7"),
         {},
         [](const RoomReservationRead& b) { EXPECT_EQ(b.adults, 2); }},
        {"count in exponent form",
         replacedInBooking("\"adults\":2", "\"adults\":2e0"),
         {},
         [](const RoomReservationRead& b) { EXPECT_EQ(b.adults, 2); }},
        {"no room",
         editedBooking("room", QJsonValue()),
         {},
         [](const RoomReservationRead& b) { EXPECT_FALSE(b.room.has_value()); }},
        {"null notes", editedBooking("notes", QJsonValue()), "notes: null where a value is required"},
        {"notes as a number", editedBooking("notes", 3), "notes: expected a text"},
        {"escaped text",
         replacedInBooking("\"no nuts\"", "\"Zo\\u00eb \\\"A\\\"\\n\\u6771\""),
         {},
         [](const RoomReservationRead& b) { EXPECT_EQ(b.kitchenNotes, QString::fromUtf8("Zoë \"A\"\n東")); }},
        {"zoned start",
         editedBooking("start", "2025-03-01T14:00:00+02:00"),
         {},
         [](const RoomReservationRead& b) {
             // QDateTime compares instants, so equality alone would also accept a local time for
             // the same moment. The spec is therefore checked by itself. 14:00 at +02:00 is 12:00
             // in UTC.
             EXPECT_EQ(b.start.timeSpec(), Qt::UTC);
             EXPECT_EQ(b.start, QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC));
         }},
        {"start in UTC with milliseconds",
         editedBooking("start", "2025-03-01T14:00:00.250Z"),
         {},
         [](const RoomReservationRead& b) {
             EXPECT_EQ(b.start, QDateTime(QDate(2025, 3, 1), QTime(14, 0, 0, 250), Qt::UTC));
         }},
        {"unzoned start",
         editedBooking("start", "2025-03-01T14:00:00"),
         {},
         [localStart](const RoomReservationRead& b) {
             // On a machine whose zone is UTC, a start wrongly read as UTC would still equal
             // localStart; only the spec tells them apart.
             EXPECT_EQ(b.start.timeSpec(), Qt::LocalTime);
             EXPECT_EQ(b.start, localStart);
         }},
        {"start not a date", editedBooking("start", "soon"), "start: \"soon\" is not a date and time"},
        {"flag as a text", editedBooking("skip_daily_service", "yes"),
         "skip_daily_service: expected true or false"},
        {"guest's party without name", editedBooking("guest.party.name", std::nullopt),
         "guest.party.name: missing"},
        {"guest as a list", editedBooking("guest", QJsonArray{}), "guest: expected an object"},
        {"guest tag not a number", editedBooking("guest.tags", QJsonArray{"x"}),
         "guest.tags[0]: expected a number"},
        {"null tag", editedBooking("tags", QJsonArray{1.9, QJsonValue()}),
         "tags[1]: null where a value is required"},
        {"folio missing", editedBooking("folio", std::nullopt), "folio: missing"},
        {"discount as a number",
         editedBooking("folio.discount", 10.5),
         {},
         [](const RoomReservationRead& b) { EXPECT_DOUBLE_EQ(b.folio.discount, 10.5); }},
        {"discount as a flag", editedBooking("folio.discount", true),
         "folio.discount: expected a decimal text"},
        {"discount not an amount", editedBooking("folio.discount", "ten"),
         "folio.discount: \"ten\" is not a decimal amount"},
        {"session not an object", editedBooking("booking_sessions", QJsonArray{5}),
         "booking_sessions[0]: expected an object"},
        {"session deposit as a number",
         editedBooking("booking_sessions", QJsonArray{withValue(sessionJson(), "advance_deposit", 150.5)}),
         {},
         [](const RoomReservationRead& b) { EXPECT_EQ(b.bookingSession->advanceDeposit, 150.50_money); }},
        {"session deposit not an amount",
         editedBooking("booking_sessions", QJsonArray{withValue(sessionJson(), "advance_deposit", true)}),
         "booking_sessions[0].advance_deposit: not an amount"},
        {"sessions not a list",
         editedBooking("booking_sessions", 5),
         {},
         [](const RoomReservationRead& b) { EXPECT_FALSE(b.bookingSession.has_value()); }},
    };
    for (const BookingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadOutcome qt = readWithQt(c.text);
        const ReadOutcome board = readAsBoardAnswer(c.text);
        if (c.error.isEmpty()) {
            // ASSERT leaves the whole test, so later cases do not run after this failure; going on
            // would dereference an empty optional.
            ASSERT_TRUE(qt.booking.has_value()) << qPrintable(qt.error);
            ASSERT_TRUE(board.booking.has_value()) << qPrintable(board.error);
            // Comparing the written forms covers each field that toJson writes, without listing
            // them. It only proves that the paths agree, so the case's own check then compares
            // both records with fixed values.
            EXPECT_EQ(board.booking->toJson(), qt.booking->toJson());
            if (c.check) {
                c.check(*qt.booking);
                c.check(*board.booking);
            }
        } else {
            EXPECT_EQ(qt.error, c.error);
            // The same refusal with the place in the list put in front: "id: missing" becomes
            // "answer[0].id: missing".
            EXPECT_EQ(board.error, "answer[0]." + c.error);
        }
    }
}

// Text that does not parse, such as the HTML page or the list cut off after "id": 1, gets the same
// message as JSON of the wrong kind. [1] is a proper list, so there the error names the element.
TEST(BookingReaderPathsTest, AnAnswerThatIsNoListOfBookingsFailsLikeBefore) {
    const QList<std::pair<QByteArray, QString>> answers{
        {"", "answer: expected a list"},
        {"<html>Bad gateway</html>", "answer: expected a list"},
        {"{\"results\": []}", "answer: expected a list"},
        {"[1]", "answer[0]: expected an object"},
        {"[{\"id\": 1", "answer: expected a list"},
    };
    for (const auto& [body, error] : answers) {
        SCOPED_TRACE(body.constData());
        try {
            FolioService::readReservationsAnswer(body);
            // Reached only when nothing was thrown; without it an accepted bad body would pass
            // unnoticed.
            ADD_FAILURE() << "read";
        } catch (const JsonReadError& readError) {
            EXPECT_EQ(readError.message(), error);
        }
    }
    // A list without bookings is a valid answer, even with spaces around and inside it.
    EXPECT_TRUE(FolioService::readReservationsAnswer(" [ ] ").isEmpty());
}

// Amounts that come as a JSON number or a decimal text, under one rule for both views.
TEST(BookingReaderPathsTest, AmountsFromNumbersOrTextsAlikeInBothViews) {
    struct AmountCase {
        QByteArray json;
        std::optional<Money> amount;  // none: absent
        QString error;
    };
    // A number and a text of the same value must give the same amount, as 12.5 and "12.50" do.
    // Null means no amount, while a flag or a word is refused.
    const std::vector<AmountCase> cases{
        {"12.5", 12.50_money, {}},
        {"\"12.50\"", 12.50_money, {}},
        {"1.005", 1.005_money, {}},
        {"\"12.345\"", 12.345_money, {}},
        {"-3", -3_money, {}},
        {"null", std::nullopt, {}},
        {"\"ten\"", {}, "amount: not an amount"},
        {"true", {}, "amount: not an amount"},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.json.constData());
        const QByteArray text = "{\"amount\": " + c.json + "}";
        const json::QJsonObjectReader qt(QJsonDocument::fromJson(text).object());
        const std::optional<json::Value> fast = json::parseWithSimdjson(text);
        // The parse result and its object are both checked, since the loop dereferences the
        // pointer taken from them.
        ASSERT_TRUE(fast && fast->object);
        // Both entries need one type for the braced list, hence the cast of the Qt reader to its
        // base. The same optionalMoney call then runs over either view.
        for (const json::ObjectReader* reader :
             {static_cast<const json::ObjectReader*>(&qt), fast->object.get()}) {
            try {
                const std::optional<Money> amount = json::optionalMoney(*reader, "amount");
                // Both ways out look at c.error: returning normally fails a case that expects an
                // error, and throwing fails a case whose expected message is empty.
                EXPECT_TRUE(c.error.isEmpty());
                EXPECT_EQ(amount, c.amount);
            } catch (const JsonReadError& error) {
                EXPECT_EQ(error.message(), c.error);
            }
        }
    }
}

}  // namespace
