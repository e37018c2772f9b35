#pragma once

#include "features/bookings/guest_documents.h"
#include "features/bookings/ui/guest_notify_dialogs.h"

#include <functional>

// The notices with the guest messages and documents: chat texts in plain lines (the chat link encodes them)
// and the documents inside the property's frame. The room types, rooms and meal plans come from the session
// at the moment a notice is written.
class GuestDocumentNoticeWriter : public GuestNoticeWriter {
public:
    using ContextSource = std::function<GuestDocumentContext()>;

    // Without a source the process-wide session is read.
    explicit GuestDocumentNoticeWriter(ContextSource source = {});

    QString bookingChat(GuestNoticeKind kind, const RoomReservationRead& booking,
                        const BookingNoticeFacts& facts) const override;
    PdfContent bookingDocument(GuestNoticeKind kind, const RoomReservationRead& booking,
                               const BookingNoticeFacts& facts) const override;
    QString folioChat(GuestNoticeKind kind, const FolioDetailRead& folio,
                      const QString& hotelName) const override;
    PdfContent folioDocument(GuestNoticeKind kind, const FolioDetailRead& folio,
                             const QString& hotelName) const override;

    // The session's configuration, room types and rooms; empty when nobody is signed in.
    static GuestDocumentContext sessionContext();

private:
    GuestDocumentContext context() const;

    ContextSource source_;
};
