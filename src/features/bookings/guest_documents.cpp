/*
 * Builds what a guest is sent or handed about a booking: chat texts and printable documents, each
 * for a whole folio or for one booking. Chat texts are collected as lines and joined at the end,
 * with asterisks marking bold. Documents are put together as an opening, a table and a closing,
 * then passed with the property's settings to the shared printing code. Both paths use the same
 * date formatting, and the folio chat texts and both tables share the room and meal plan lookups,
 * so a change to one of those helpers shows in both.
 */
#include "features/bookings/guest_documents.h"

#include "core/utilities.h"
#include "shared/models/booking_values.h"

#include <QStringList>

namespace {

// Moments are turned into local time before formatting. The chat texts and tables here take their
// dates from this helper, so a guest reads the same time in each.
QString guestDateTime(const QDateTime& moment) {
    return dateTimeFmt.format(moment.toLocalTime());
}

QString guestHeadCount(const RoomReservationCommon& booking) {
    return QStringLiteral("%1 adults, %2 children").arg(booking.adults).arg(booking.children);
}

// Asterisks are the chat's mark for bold, so this belongs in chat texts only. Documents set bold
// through PdfTextStyle or the table's boldCells.
QString guestBold(const QString& text) {
    return QLatin1Char('*') + text + QLatin1Char('*');
}

// Chat greeting only; guestDocumentOpening writes its own without asterisks, so a change of
// wording has to be made in both.
QString guestGreetingLine(const Guest& guest) {
    return QStringLiteral("Dear ") + guestBold(guest.party.name) + QLatin1Char(',');
}

QString guestReferenceLine(qint64 displayId) {
    return QStringLiteral("Reference ID: ") + guestBold(QString::number(displayId));
}

// An empty entry in the list becomes a blank line, which is how the texts space their paragraphs:
// "a", "", "b" gives "a\n\nb". No line feed follows the last line.
QString guestChatText(const QStringList& lines) {
    return lines.join(QLatin1Char('\n'));
}

// The four empty entries leave four blank lines between the greeting and the sign-off, where the
// body of the letter goes.
QString guestLetterText(const Guest& guest, const QString& propertyName) {
    return guestChatText({guestGreetingLine(guest), QString(), QString(), QString(), QString(),
                          QStringLiteral("Best regards,"), propertyName + QStringLiteral(" team")});
}

// Each booking gives five lines, the last of them empty, so the next booking or the caller's
// closing sentence stands apart without further spacing. An empty list adds nothing, and the blank
// line the caller put after the reference then does that job.
QStringList folioBookingLines(const QList<RoomReservationInsideFolioDetail>& bookings,
                              const GuestDocumentContext& context) {
    QStringList lines;
    for (const RoomReservationInsideFolioDetail& booking : bookings) {
        lines << guestBold(guestRoomLabel(context, booking))
              << QStringLiteral("Check-in: ") + guestDateTime(booking.start)
              << QStringLiteral("Check-out: ") + guestDateTime(booking.end)
              << QStringLiteral("Meal plan: ") + guestMealPlanLabel(context.config, booking.mealPlan)
              << QString();
    }
    return lines;
}

// The opening of every document: the greeting and the sentence of its kind, each closed by a blank line.
void guestDocumentOpening(PdfContent& content, const Guest& guest, const QString& sentence) {
    // The line feeds are part of the text: one ends the greeting and the second makes the blank
    // line below it.
    content.text(QStringLiteral("Dear ") + guest.party.name + QStringLiteral(",\n\n"));
    content.text(sentence + QStringLiteral("\n\n"));
}

// Only the registration sentence depends on oneBooking: the one-booking form speaks of an email,
// the folio form of a document.
QString guestOpeningSentence(GuestDocumentKind kind, const QString& propertyName, bool oneBooking) {
    switch (kind) {
        case GuestDocumentKind::confirmation:
            return QStringLiteral("Your booking at ") + propertyName +
                   QStringLiteral(" is confirmed. We look forward to welcoming you.");
        case GuestDocumentKind::updated:
            return QStringLiteral("Your booking at ") + propertyName +
                   QStringLiteral(" has been updated. Please find the revised details below.");
        case GuestDocumentKind::registration:
            return QStringLiteral("Thank you for checking in to ") + propertyName +
                   (oneBooking ? QStringLiteral(". This email serves as your registration record.")
                               : QStringLiteral(". This document serves as your registration record."));
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new kind is added without a sentence; the closing and the name prefix are built the
    // same way and need the new kind too.
    return QString();
}

// The line feed paragraph and the closing lines after the table.
void guestDocumentClosing(PdfContent& content, GuestDocumentKind kind) {
    content.text(QStringLiteral("\n"));
    switch (kind) {
        case GuestDocumentKind::confirmation:
            content.text(QStringLiteral("Please carry a valid photo ID at check-in."));
            break;
        case GuestDocumentKind::updated:
            content.text(QStringLiteral(
                "If you did not request this change or have any questions, please contact us immediately."));
            break;
        case GuestDocumentKind::registration:
            // Registration is the one kind that closes with two separate text calls; the other two
            // add a single sentence.
            content.text(QStringLiteral("Please retain this for your records. A copy is also held with us."));
            content.text(QStringLiteral(
                "If any of the above details are incorrect, please inform reception immediately."));
            break;
    }
}

// Used for folio documents only, which append the display id: an updated folio 1045 is named
// "updated-1045".
QString folioDocumentPrefix(GuestDocumentKind kind) {
    switch (kind) {
        case GuestDocumentKind::confirmation:
            return QStringLiteral("confirmation-");
        case GuestDocumentKind::updated:
            return QStringLiteral("updated-");
        case GuestDocumentKind::registration:
            return QStringLiteral("registration-");
    }
    return QString();
}

// Both parameters are taken by value so that they live in the coroutine's frame. The settings,
// name and content are read from them there, whatever happens to the caller's objects while
// printing is awaited.
QCoro::Task<PrintableDocument> printGuestDocument(GuestDocumentContext context,
                                                  GuestNoticeDocument document) {
    co_return co_await printableDocument(PrintableSettings::fromConfig(context.config), document.name,
                                         document.content);
}

}  // namespace

// The first entry with the id wins. With no match the number itself is returned, so id 12 reads
// "12" and is never blank.
QString guestRoomTypeName(const GuestDocumentContext& context, qint64 roomType) {
    for (const RoomType& type : context.roomTypes) {
        if (type.id == roomType) {
            return type.name;
        }
    }
    return QString::number(roomType);
}

// Two cases end at the unassigned name: a booking that has no room, and one whose room id is not
// in the context's list. The parameter is the common booking type, so folio bookings and single
// bookings share this lookup.
QString guestRoomName(const GuestDocumentContext& context, const RoomReservationCommon& booking) {
    if (booking.room) {
        for (const Room& room : context.rooms) {
            if (room.id == *booking.room) {
                return room.name;
            }
        }
    }
    // The name is taken from the shared model through a default RoomType instead of being spelled
    // out here, so the wording has one source.
    return RoomType().unassignedRoom().name;
}

// A booking of type "Deluxe" in room "101" reads "Deluxe (101)". Either half can be a fallback, so
// the label still has both parts when a lookup finds nothing.
QString guestRoomLabel(const GuestDocumentContext& context, const RoomReservationCommon& booking) {
    return guestRoomTypeName(context, booking.roomType) + QStringLiteral(" (") +
           guestRoomName(context, booking) + QLatin1Char(')');
}

// Compares the stored code with the configured plans and falls back to the code as text, as
// guestRoomTypeName does for room types.
QString guestMealPlanLabel(const UserConfig& config, int mealPlan) {
    for (const PyTupleIntStr& plan : config.mealPlans) {
        if (plan.code == mealPlan) {
            return plan.label;
        }
    }
    return QString::number(mealPlan);
}

QString waMessageCustom(const FolioDetailRead& folio, const QString& propertyName) {
    return guestLetterText(folio.leadGuest, propertyName);
}

QString waMessageBookingConfirmation(const FolioDetailRead& folio, const GuestDocumentContext& context,
                                     const QString& propertyName) {
    // Kept in a variable because the count in the sentence and the blocks below must come from the
    // same list.
    const QList<RoomReservationInsideFolioDetail> bookings = notifiableReservations(folio);
    QStringList lines{guestGreetingLine(folio.leadGuest),
                      QString(),
                      QStringLiteral("Your booking of %1 room(s) at %2 is confirmed.")
                          .arg(QString::number(bookings.size()), propertyName),
                      QString(),
                      guestReferenceLine(folio.displayId),
                      QString()};
    lines << folioBookingLines(bookings, context) << QStringLiteral("Please carry a valid photo ID.");
    return guestChatText(lines);
}

// Lists the same bookings as the folio confirmation, through notifiableReservations, but states no
// count and sets the property name in bold.
QString waMessageModifiedBooking(const FolioDetailRead& folio, const GuestDocumentContext& context,
                                 const QString& propertyName) {
    QStringList lines{
        guestGreetingLine(folio.leadGuest),
        QString(),
        QStringLiteral("Your booking at ") + guestBold(propertyName) + QStringLiteral(" has been updated."),
        QString(),
        guestReferenceLine(folio.displayId),
        QString()};
    lines << folioBookingLines(notifiableReservations(folio), context)
          << QStringLiteral("Any issues, please let us know at reception.");
    return guestChatText(lines);
}

QString waMessageRegistrationCard(const FolioDetailRead& folio, const GuestDocumentContext& context,
                                  const QString& propertyName) {
    QStringList lines{
        guestGreetingLine(folio.leadGuest),
        QString(),
        QStringLiteral("Here's your check-in summary for ") + guestBold(propertyName) + QLatin1Char(':'),
        QString(),
        guestReferenceLine(folio.displayId),
        QString()};
    // This text builds its own blocks instead of using folioBookingLines, because it shows the
    // check-in moment in place of the planned dates. Each block still ends with an empty line to
    // keep the spacing.
    for (const RoomReservationInsideFolioDetail& booking : checkedInReservations(folio)) {
        lines << guestBold(guestRoomLabel(context, booking))
              << QStringLiteral("Checked-in at: ") + guestDateTime(booking.checkin.value_or(booking.start))
              << QStringLiteral("Meal plan: ") + guestMealPlanLabel(context.config, booking.mealPlan)
              << QString();
    }
    lines << QStringLiteral("Any issues, please let us know at reception.");
    return guestChatText(lines);
}

QString waMessageCustom(const RoomReservationRead& booking, const QString& propertyName) {
    return guestLetterText(booking.guest, propertyName);
}

// No context is passed, so the labels are printed exactly as the caller supplies them, without the
// fallbacks of the lookups above. The first marker takes the room type name, where the folio
// version puts a number of rooms.
QString waMessageBookingConfirmation(const RoomReservationRead& booking, const QString& propertyName,
                                     const QString& roomTypeName, const QString& mealPlanLabel) {
    return guestChatText(
        {guestGreetingLine(booking.guest), QString(),
         QStringLiteral("Your booking of %1 room(s) at %2 is confirmed.").arg(roomTypeName, propertyName),
         QString(), guestReferenceLine(booking.folio.displayId),
         QStringLiteral("Check-in: ") + guestBold(guestDateTime(booking.start)),
         QStringLiteral("Check-out: ") + guestBold(guestDateTime(booking.end)),
         QStringLiteral("Meal plan: ") + mealPlanLabel, QString(),
         QStringLiteral("Please carry a valid photo ID.")});
}

// Both dates share one line, "Dates: *start* to *end*", while the confirmation gives each its own.
// The room line names the type only, as no room name is passed in.
QString waMessageModifiedBooking(const RoomReservationRead& booking, const QString& propertyName,
                                 const QString& roomTypeName, const QString& mealPlanLabel) {
    return guestChatText(
        {guestGreetingLine(booking.guest), QString(),
         QStringLiteral("Your booking at ") + guestBold(propertyName) + QStringLiteral(" has been updated."),
         QString(), guestReferenceLine(booking.folio.displayId),
         QStringLiteral("Dates: ") + guestBold(guestDateTime(booking.start)) + QStringLiteral(" to ") +
             guestBold(guestDateTime(booking.end)),
         QStringLiteral("Room: ") + guestBold(roomTypeName), QStringLiteral("Meal Plan: ") + mealPlanLabel,
         QString(), QStringLiteral("Any issues, please let us know at reception.")});
}

// The room name comes first and in bold, with the type after it, as in "*101* (Deluxe)". That is
// the reverse of guestRoomLabel, which is why the two names arrive separately.
QString waMessageRegistrationCard(const RoomReservationRead& booking, const QString& propertyName,
                                  const QString& roomTypeName, const QString& roomName,
                                  const QString& mealPlanLabel) {
    // The caller offers the summary only after check-in; without a stamp the start stands in.
    return guestChatText(
        {guestGreetingLine(booking.guest), QString(),
         QStringLiteral("Here's your check-in summary for ") + guestBold(propertyName) + QLatin1Char(':'),
         QString(), guestReferenceLine(booking.folio.displayId),
         QStringLiteral("Checked-in at: ") +
             guestBold(guestDateTime(booking.checkin.value_or(booking.start))),
         QStringLiteral("Room: ") + guestBold(roomName) + QStringLiteral(" (") + roomTypeName +
             QLatin1Char(')'),
         QStringLiteral("Meal plan: ") + mealPlanLabel, QString(),
         QStringLiteral("Any issues, please let us know at reception.")});
}

PdfTable bookingsTable(const QList<RoomReservationInsideFolioDetail>& bookings,
                       const GuestDocumentContext& context) {
    PdfTable table = ruledGuestTable(
        {PdfTableColumn{QStringLiteral("Room"), 5}, PdfTableColumn{QStringLiteral("Check-in"), 4},
         PdfTableColumn{QStringLiteral("Check-out"), 4}, PdfTableColumn{QStringLiteral("Meal Plan"), 4},
         PdfTableColumn{QStringLiteral("Guests"), 3}},
        true);
    // The cells are matched to the columns by position, so a new or moved column needs the same
    // change in each row here. With no bookings the table holds its header alone.
    for (const RoomReservationInsideFolioDetail& booking : bookings) {
        table.rows.append({guestRoomLabel(context, booking), guestDateTime(booking.start),
                           guestDateTime(booking.end), guestMealPlanLabel(context.config, booking.mealPlan),
                           guestHeadCount(booking)});
    }
    return table;
}

// The columns have no titles because each row carries its own label in the first cell.
PdfTable bookingDetailTable(const RoomReservationRead& booking, const GuestDocumentContext& context) {
    PdfTable table = ruledGuestTable({PdfTableColumn{QString(), 3}, PdfTableColumn{QString(), 9}}, false);
    table.rows = {
        {QStringLiteral("Reference"),
         QString::number(booking.folio.displayId) + QLatin1Char('/') + QString::number(booking.id)},
        {QStringLiteral("Room"), guestRoomLabel(context, booking)},
        {QStringLiteral("Check-in"), guestDateTime(booking.start)},
        {QStringLiteral("Check-out"), guestDateTime(booking.end)},
        {QStringLiteral("Meal Plan"), guestMealPlanLabel(context.config, booking.mealPlan)},
        {QStringLiteral("Nights"), QString::number(nightStayCount(booking))},
        {QStringLiteral("Guests"), guestHeadCount(booking)},
    };
    // Row 0, column 1 is the reference value. The position is fixed, so a row placed above
    // Reference would take the bold unless this index moves with it.
    table.boldCells.append({0, 1});
    return table;
}

GuestNoticeDocument folioGuestDocument(const FolioDetailRead& folio, const GuestDocumentContext& context,
                                       GuestDocumentKind kind) {
    // The name is made of the prefix and the folio's display id. The content starts empty, and
    // each call below appends to it, so the order of the calls is the order on the page.
    GuestNoticeDocument document{folioDocumentPrefix(kind) + QString::number(folio.displayId), PdfContent()};
    guestDocumentOpening(document.content, folio.leadGuest,
                         guestOpeningSentence(kind, context.config.orgNameHotel, false));
    document.content.text(
        QStringLiteral("Reference: ") + QString::number(folio.displayId) + QLatin1Char('\n'),
        PdfTextStyle().withBold());
    // A registration record covers only the bookings that are checked in; the other kinds list the
    // ones the guest is notified about. For a folio with three bookings and one checked in, the
    // registration table has one row.
    const QList<RoomReservationInsideFolioDetail> bookings = kind == GuestDocumentKind::registration
                                                                 ? checkedInReservations(folio)
                                                                 : notifiableReservations(folio);
    document.content.table(bookingsTable(bookings, context));
    guestDocumentClosing(document.content, kind);
    return document;
}

// There is no separate reference line as in the folio document, because the first row of the
// detail table already shows the reference in bold. The name uses the booking's own id, not the
// folio's display id.
GuestNoticeDocument bookingGuestDocument(const RoomReservationRead& booking,
                                         const GuestDocumentContext& context, GuestDocumentKind kind) {
    GuestNoticeDocument document{QStringLiteral("confirmation-") + QString::number(booking.id), PdfContent()};
    guestDocumentOpening(document.content, booking.guest,
                         guestOpeningSentence(kind, context.config.orgNameHotel, true));
    document.content.table(bookingDetailTable(booking, context));
    guestDocumentClosing(document.content, kind);
    return document;
}

QCoro::Task<PrintableDocument> printableBookingConfirmation(FolioDetailRead folio,
                                                            GuestDocumentContext context) {
    // The document is built before context is moved away in the next line, since building it reads
    // the rooms, types and configuration. Joining the two into one expression would leave that
    // order open.
    GuestNoticeDocument document = folioGuestDocument(folio, context, GuestDocumentKind::confirmation);
    co_return co_await printGuestDocument(std::move(context), std::move(document));
}

// Differs from the confirmation only in the kind, which selects the name prefix, opening and
// closing; the bookings listed are the same.
QCoro::Task<PrintableDocument> printableBookingUpdatedDocument(FolioDetailRead folio,
                                                               GuestDocumentContext context) {
    GuestNoticeDocument document = folioGuestDocument(folio, context, GuestDocumentKind::updated);
    co_return co_await printGuestDocument(std::move(context), std::move(document));
}

// The kind also narrows the table to checked-in bookings, so before anyone has checked in the card
// has a header row and no bookings.
QCoro::Task<PrintableDocument> printableRegistrationCard(FolioDetailRead folio,
                                                         GuestDocumentContext context) {
    GuestNoticeDocument document = folioGuestDocument(folio, context, GuestDocumentKind::registration);
    co_return co_await printGuestDocument(std::move(context), std::move(document));
}

// The overload is chosen by the first argument: a single booking gives the detail table, a folio
// the table with one row per booking.
QCoro::Task<PrintableDocument> printableBookingConfirmation(RoomReservationRead booking,
                                                            GuestDocumentContext context) {
    GuestNoticeDocument document = bookingGuestDocument(booking, context, GuestDocumentKind::confirmation);
    co_return co_await printGuestDocument(std::move(context), std::move(document));
}

QCoro::Task<PrintableDocument> printableBookingUpdatedDocument(RoomReservationRead booking,
                                                               GuestDocumentContext context) {
    GuestNoticeDocument document = bookingGuestDocument(booking, context, GuestDocumentKind::updated);
    co_return co_await printGuestDocument(std::move(context), std::move(document));
}

// Takes the booking as given and does not test for a check-in. The table shows the planned start
// and end, not the check-in stamp that the chat summary uses.
QCoro::Task<PrintableDocument> printableRegistrationCard(RoomReservationRead booking,
                                                         GuestDocumentContext context) {
    GuestNoticeDocument document = bookingGuestDocument(booking, context, GuestDocumentKind::registration);
    co_return co_await printGuestDocument(std::move(context), std::move(document));
}
