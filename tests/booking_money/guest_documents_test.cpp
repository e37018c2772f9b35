/*
 * Checks the messages and printed documents a guest gets about a booking, for a whole folio and
 * for one booking of it. One small context of names and one folio with an assigned, an unassigned
 * and a cancelled booking feed the tests. The message texts are compared line by line and the
 * document tables cell by cell, while the registration cards are rendered to PDF and read back
 * with the poppler tools. The folio's bookings are also reached by index, so their order in the
 * list matters.
 */
#include "features/bookings/guest_documents.h"
#include "pdf_tools.h"
#include "test_helpers.h"

#include <gtest/gtest.h>

namespace {

// Room 101 belongs to the suite type, id 4, while deluxe, id 3, has no room here. Meal plans 1 and
// 2 are the known ones, so a test can use other numbers for codes without a name.
GuestDocumentContext seasideContext() {
    GuestDocumentContext context;
    context.config.orgNameHotel = QStringLiteral("Seaside Inn");
    context.config.mealPlans = {{1, QStringLiteral("Room only")}, {2, QStringLiteral("Breakfast")}};
    RoomType deluxe;
    deluxe.id = 3;
    deluxe.name = QStringLiteral("Deluxe");
    RoomType suite;
    suite.id = 4;
    suite.name = QStringLiteral("Suite");
    context.roomTypes = {deluxe, suite};
    Room room;
    room.id = 101;
    room.name = QStringLiteral("101");
    room.roomType = suite;
    context.rooms = {room};
    return context;
}

Guest namedGuest(const char* name) {
    Guest guest;
    guest.party.name = QString::fromLatin1(name);
    return guest;
}

// The stay runs from 14:00 on the given day of March 2025 to 11:00 two days later, which makes two
// nights. The day has to be at most 29, or the end date would not exist.
template <typename Booking>
Booking stay(qint64 id, qint64 roomType, std::optional<qint64> room, int mealPlan, int day) {
    Booking booking;
    booking.id = id;
    booking.roomType = roomType;
    booking.room = room;
    booking.mealPlan = mealPlan;
    booking.start = QDateTime(QDate(2025, 3, day), QTime(14, 0));
    booking.end = QDateTime(QDate(2025, 3, day + 2), QTime(11, 0));
    booking.adults = 2;
    booking.children = 1;
    booking.statusRoom = 1;
    booking.guest = namedGuest("Lena Fischer");
    return booking;
}

// Folio 1045: booking 812 in room 101 (checked in), booking 813 of a deluxe room not yet assigned, and a
// cancelled booking that no text mentions.
FolioDetailRead twoBookingFolio() {
    // The folio has three numbers that must not be mixed up: its id 7, its display id 1045, which
    // the guest sees, and the ids of its bookings.
    FolioDetailRead folio;
    folio.id = 7;
    folio.displayId = 1045;
    folio.leadGuest = namedGuest("Lena Fischer");
    auto first = stay<RoomReservationInsideFolioDetail>(812, 4, 101, 2, 1);
    // The real arrival differs from the planned 14:00, so a text shows which of the two times it
    // prints.
    first.checkin = QDateTime(QDate(2025, 3, 1), QTime(15, 5));
    auto cancelled = stay<RoomReservationInsideFolioDetail>(814, 4, 101, 2, 9);
    cancelled.statusRoom = 3;
    // The cancelled booking sits in the middle, at index 1, and the unassigned one at index 2.
    // Tests below rely on these places.
    folio.reservations = {first, cancelled,
                          stay<RoomReservationInsideFolioDetail>(813, 3, std::nullopt, 1, 2)};
    return folio;
}

// The id must belong to a booking of the folio, because the result is unwrapped without a test.
RoomReservationRead bookingOf(const FolioDetailRead& folio, qint64 id) {
    return folio.toRoomReservationRead(id).value();
}

// Gives the rows of the first table in the content, each row's cells joined with a bar. Later
// tables are not looked at, and content without a table gives an empty list.
QStringList tableTexts(const PdfContent& content) {
    for (const PdfContent::Block& block : content.blocks()) {
        if (const auto* table = std::get_if<PdfTable>(&block)) {
            QStringList cells;
            for (const QStringList& row : table->rows) {
                cells.append(row.join(QLatin1Char('|')));
            }
            return cells;
        }
    }
    return {};
}

}  // namespace

TEST(GuestDocumentsTest, ConfirmationTextsOfATwoBookingFolioLineByLine) {
    const GuestDocumentContext context = seasideContext();
    const FolioDetailRead folio = twoBookingFolio();
    const RoomReservationRead booking = bookingOf(folio, 812);
    struct Case {
        const char* name;
        QString text;
        QStringList lines;
    };
    // The folio confirmation counts 2 rooms out of three bookings, as the cancelled one is left
    // out. The folio check-in summary lists just booking 812, the one with an arrival time, and
    // prints 15:05 instead of the planned 14:00. The texts for a single booking still give the
    // folio's 1045 as the reference, not 812.
    const Case cases[] = {
        {"folio confirmation",
         waMessageBookingConfirmation(folio, context, "Seaside Inn"),
         {"Dear *Lena Fischer*,", "", "Your booking of 2 room(s) at Seaside Inn is confirmed.", "",
          "Reference ID: *1045*", "", "*Suite (101)*", "Check-in: Mar 1, 2025 14:00",
          "Check-out: Mar 3, 2025 11:00", "Meal plan: Breakfast", "", "*Deluxe (Unassigned)*",
          "Check-in: Mar 2, 2025 14:00", "Check-out: Mar 4, 2025 11:00", "Meal plan: Room only", "",
          "Please carry a valid photo ID."}},
        {"folio check-in summary",
         waMessageRegistrationCard(folio, context, "Seaside Inn"),
         {"Dear *Lena Fischer*,", "", "Here's your check-in summary for *Seaside Inn*:", "",
          "Reference ID: *1045*", "", "*Suite (101)*", "Checked-in at: Mar 1, 2025 15:05",
          "Meal plan: Breakfast", "", "Any issues, please let us know at reception."}},
        {"folio letter",
         waMessageCustom(folio, "Seaside Inn"),
         {"Dear *Lena Fischer*,", "", "", "", "", "Best regards,", "Seaside Inn team"}},
        {"booking confirmation",
         waMessageBookingConfirmation(booking, "Seaside Inn", guestRoomTypeName(context, booking.roomType),
                                      guestMealPlanLabel(context.config, booking.mealPlan)),
         {"Dear *Lena Fischer*,", "", "Your booking of Suite room(s) at Seaside Inn is confirmed.", "",
          "Reference ID: *1045*", "Check-in: *Mar 1, 2025 14:00*", "Check-out: *Mar 3, 2025 11:00*",
          "Meal plan: Breakfast", "", "Please carry a valid photo ID."}},
        {"booking update",
         waMessageModifiedBooking(booking, "Seaside Inn", "Suite", "Breakfast"),
         {"Dear *Lena Fischer*,", "", "Your booking at *Seaside Inn* has been updated.", "",
          "Reference ID: *1045*", "Dates: *Mar 1, 2025 14:00* to *Mar 3, 2025 11:00*", "Room: *Suite*",
          "Meal Plan: Breakfast", "", "Any issues, please let us know at reception."}},
        {"booking check-in summary",
         waMessageRegistrationCard(booking, "Seaside Inn", "Suite", "101", "Breakfast"),
         {"Dear *Lena Fischer*,", "", "Here's your check-in summary for *Seaside Inn*:", "",
          "Reference ID: *1045*", "Checked-in at: *Mar 1, 2025 15:05*", "Room: *101* (Suite)",
          "Meal plan: Breakfast", "", "Any issues, please let us know at reception."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Splitting keeps empty parts, so the blank lines between paragraphs are compared too. The
        // folio letter, for example, has four of them between greeting and closing.
        EXPECT_EQ(c.text.split(QLatin1Char('\n')), c.lines);
    }
}

TEST(GuestDocumentsTest, CodesMissingFromTheSessionShowAsThemselves) {
    const GuestDocumentContext context = seasideContext();
    FolioDetailRead folio = twoBookingFolio();
    // Neither 99 nor 7 is in the context. Room 101 still is, so the label mixes the bare type
    // number with a known room name.
    folio.reservations[0].roomType = 99;
    folio.reservations[0].mealPlan = 7;
    const QString text = waMessageModifiedBooking(folio, context, "Seaside Inn");
    EXPECT_TRUE(text.contains("*99 (101)*\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Meal plan: 7\n"));
    GuestDocumentContext empty;
    // Without any room types even the deluxe booking falls back to its type number 3.
    EXPECT_EQ(guestRoomLabel(empty, folio.reservations[2]), "3 (Unassigned)");

    FolioDetailRead cancelledOnly = twoBookingFolio();
    // The list is cut down to its cancelled booking. The message is still a full text with a count
    // of 0, and the two blocks for bookings simply fall away.
    cancelledOnly.reservations = {cancelledOnly.reservations[1]};
    EXPECT_TRUE(
        waMessageBookingConfirmation(cancelledOnly, context, "Seaside Inn")
            .contains("Your booking of 0 room(s) at Seaside Inn is confirmed.\n\nReference ID: *1045*\n\n"
                      "Please carry a valid photo ID."));
    const GuestNoticeDocument document =
        folioGuestDocument(cancelledOnly, context, GuestDocumentKind::confirmation);
    // The helper returns an empty list both for content without a table and for a table without
    // rows, so either passes.
    EXPECT_TRUE(tableTexts(document.content).isEmpty());
}

TEST(GuestDocumentsTest, DocumentsByKindListTheRightBookings) {
    const GuestDocumentContext context = seasideContext();
    const FolioDetailRead folio = twoBookingFolio();
    struct Case {
        GuestDocumentKind kind;
        const char* name;
        int rows;
    };
    // The cancelled booking is in none of the tables, which leaves 2 rows. The registration has 1,
    // because booking 813 has no arrival time.
    for (const Case& c : {Case{GuestDocumentKind::confirmation, "confirmation-1045", 2},
                          Case{GuestDocumentKind::updated, "updated-1045", 2},
                          Case{GuestDocumentKind::registration, "registration-1045", 1}}) {
        SCOPED_TRACE(c.name);
        const GuestNoticeDocument document = folioGuestDocument(folio, context, c.kind);
        EXPECT_EQ(document.name, c.name);
        EXPECT_EQ(tableTexts(document.content).size(), c.rows);
        // The row gives the planned 14:00 for the registration too, not the arrival at 15:05.
        EXPECT_EQ(tableTexts(document.content).first(),
                  "Suite (101)|Mar 1, 2025 14:00|Mar 3, 2025 11:00|Breakfast|2 adults, 1 children");
        const GuestNoticeDocument single = bookingGuestDocument(bookingOf(folio, 813), context, c.kind);
        // A single booking's document is named as a confirmation whichever kind is asked for, and
        // its number is the booking id, where a folio's document uses the display id.
        EXPECT_EQ(single.name, "confirmation-813");
        EXPECT_EQ(tableTexts(single.content),
                  (QStringList{"Reference|1045/813", "Room|Deluxe (Unassigned)", "Check-in|Mar 2, 2025 14:00",
                               "Check-out|Mar 4, 2025 11:00", "Meal Plan|Room only", "Nights|2",
                               "Guests|2 adults, 1 children"}));
    }
    // The labels stand in the first column of this table, so it shows no header row.
    const PdfTable detail = bookingDetailTable(bookingOf(folio, 812), context);
    EXPECT_FALSE(detail.showHeader);
    EXPECT_EQ(detail.boldCells, (QList<QPair<int, int>>{{0, 1}}));
}

TEST(GuestDocumentsTest, RegistrationCardOfOneBookingReadsBack) {
    const FolioDetailRead folio = twoBookingFolio();
    const PrintableDocument document =
        await(printableRegistrationCard(bookingOf(folio, 812), seasideContext()));
    const QByteArray pdf = document.toPdf();
    // The document's name is looked for in what pdfinfo prints. It says confirmation although this
    // is a registration card.
    EXPECT_TRUE(poppler("pdfinfo", pdf).contains("dovrel-confirmation-812"));
    // The layout option keeps a label and its value on one line, as on the page.
    const QString text = poppler("pdftotext", pdf, {"-layout"});
    EXPECT_TRUE(
        text.contains("Thank you for checking in to Seaside Inn. This email serves as your registration"))
        << text.toStdString();
    // The width of the gap between the two columns is up to the text extraction, so any run of
    // white space is accepted.
    EXPECT_TRUE(text.contains(QRegularExpression("Reference\\s+1045/812")));
    EXPECT_LT(text.indexOf("1045/812"), text.indexOf("Suite (101)"));
    EXPECT_TRUE(text.contains("Regards,"));

    // The card for the whole folio must leave out booking 813, whose label would bring in the word
    // Unassigned.
    const PrintableDocument folioCard = await(printableRegistrationCard(folio, seasideContext()));
    const QString folioText = poppler("pdftotext", folioCard.toPdf(), {"-layout"});
    EXPECT_TRUE(folioText.contains("Reference: 1045"));
    EXPECT_FALSE(folioText.contains("Unassigned"));
}
