/*
 * Turns a notice kind plus a booking or folio into chat text or a document body by dispatching to
 * the free functions for guest messages and documents. Booking chats are worded from the facts the
 * caller has already looked up, while documents and the folio chats other than the custom one draw
 * on a context fetched during the call. Nothing is cached between calls: the stored source is the
 * only state, and an empty one means the session is asked instead.
 */
#include "features/bookings/ui/guest_document_notice_writer.h"

#include "session/user_config_inherited_widget.h"

namespace {

// The notify dialogs know four notices; the documents have no custom one (it is never printed), so it falls
// back to the confirmation.
GuestDocumentKind documentKindOf(GuestNoticeKind kind) {
    // There is no default label, so a compiler that checks enum switches can point here when a
    // kind is added.
    switch (kind) {
        case GuestNoticeKind::registrationCard:
            return GuestDocumentKind::registration;
        case GuestNoticeKind::updatedBooking:
            return GuestDocumentKind::updated;
        case GuestNoticeKind::confirmation:
        case GuestNoticeKind::custom:
            break;
    }
    return GuestDocumentKind::confirmation;
}

}  // namespace

GuestDocumentNoticeWriter::GuestDocumentNoticeWriter(ContextSource source) : source_(std::move(source)) {}

GuestDocumentContext GuestDocumentNoticeWriter::sessionContext() {
    GuestDocumentContext context;
    const UserConfigInheritedWidget* session = UserConfigInheritedWidget::maybeOf(nullptr);
    if (!session) {
        return context;
    }
    // A session can be present without a configuration; a default UserConfig then stands in, and
    // the room types and rooms are still taken from the session.
    context.config = session->userConfig().value_or(UserConfig());
    context.roomTypes = session->roomTypes();
    context.rooms = session->rooms();
    return context;
}

// An empty std::function tests false, which selects the session path; calling it untested would
// throw std::bad_function_call.
GuestDocumentContext GuestDocumentNoticeWriter::context() const {
    return source_ ? source_() : sessionContext();
}

QString GuestDocumentNoticeWriter::bookingChat(GuestNoticeKind kind, const RoomReservationRead& booking,
                                               const BookingNoticeFacts& facts) const {
    switch (kind) {
        case GuestNoticeKind::confirmation:
            return waMessageBookingConfirmation(booking, facts.hotelName, facts.roomTypeName,
                                                facts.mealPlanLabel);
        // Of the booking chats, only this one passes on the room's name; the others give the room
        // type at most.
        case GuestNoticeKind::registrationCard:
            return waMessageRegistrationCard(booking, facts.hotelName, facts.roomTypeName, facts.roomName,
                                             facts.mealPlanLabel);
        case GuestNoticeKind::updatedBooking:
            return waMessageModifiedBooking(booking, facts.hotelName, facts.roomTypeName,
                                            facts.mealPlanLabel);
        case GuestNoticeKind::custom:
            break;
    }
    return waMessageCustom(booking, facts.hotelName);
}

PdfContent GuestDocumentNoticeWriter::bookingDocument(GuestNoticeKind kind,
                                                      const RoomReservationRead& booking,
                                                      const BookingNoticeFacts&) const {
    return bookingGuestDocument(booking, context(), documentKindOf(kind)).content;
}

QString GuestDocumentNoticeWriter::folioChat(GuestNoticeKind kind, const FolioDetailRead& folio,
                                             const QString& hotelName) const {
    switch (kind) {
        case GuestNoticeKind::confirmation:
            return waMessageBookingConfirmation(folio, context(), hotelName);
        case GuestNoticeKind::registrationCard:
            return waMessageRegistrationCard(folio, context(), hotelName);
        case GuestNoticeKind::updatedBooking:
            return waMessageModifiedBooking(folio, context(), hotelName);
        case GuestNoticeKind::custom:
            break;
    }
    return waMessageCustom(folio, hotelName);
}

// The hotel name stays unnamed because nothing here reads it; session data reaches the document
// through the context alone.
PdfContent GuestDocumentNoticeWriter::folioDocument(GuestNoticeKind kind, const FolioDetailRead& folio,
                                                    const QString&) const {
    return folioGuestDocument(folio, context(), documentKindOf(kind)).content;
}
