#pragma once

#include "session/user_config.h"
#include "shared/models/folio_models.h"
#include "shared/models/rooms_models.h"
#include "shared/pdf_content.h"
#include "shared/printable_document.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

// What the guest texts and documents look up: the configuration (property name, meal plans) and the
// session's room types and rooms. Screens fill it from the session state when the guest is notified.
struct GuestDocumentContext {
    UserConfig config;
    QList<RoomType> roomTypes;
    QList<Room> rooms;
};

// The lookups of a booking. A code the session lists no longer hold (a removed room type or meal plan) shows
// as the code itself, never as another entry's label; a booking without a known room is "Unassigned".
QString guestRoomTypeName(const GuestDocumentContext& context, qint64 roomType);
QString guestRoomName(const GuestDocumentContext& context, const RoomReservationCommon& booking);
// "<room type name> (<room name>)".
QString guestRoomLabel(const GuestDocumentContext& context, const RoomReservationCommon& booking);
QString guestMealPlanLabel(const UserConfig& config, int mealPlan);

// Chat texts of a folio, spoken to its lead guest, as plain text with "\n" between lines; the chat link
// encodes them once.
QString waMessageCustom(const FolioDetailRead& folio, const QString& propertyName);
QString waMessageBookingConfirmation(const FolioDetailRead& folio, const GuestDocumentContext& context,
                                     const QString& propertyName);
QString waMessageModifiedBooking(const FolioDetailRead& folio, const GuestDocumentContext& context,
                                 const QString& propertyName);
// The check-in summary: checked-in bookings only.
QString waMessageRegistrationCard(const FolioDetailRead& folio, const GuestDocumentContext& context,
                                  const QString& propertyName);

// Chat texts of one booking, spoken to its guest; the caller finds the room type, room and meal plan.
QString waMessageCustom(const RoomReservationRead& booking, const QString& propertyName);
QString waMessageBookingConfirmation(const RoomReservationRead& booking, const QString& propertyName,
                                     const QString& roomTypeName, const QString& mealPlanLabel);
QString waMessageModifiedBooking(const RoomReservationRead& booking, const QString& propertyName,
                                 const QString& roomTypeName, const QString& mealPlanLabel);
QString waMessageRegistrationCard(const RoomReservationRead& booking, const QString& propertyName,
                                  const QString& roomTypeName, const QString& roomName,
                                  const QString& mealPlanLabel);

// The printed documents: a name ("confirmation-1045") and the content inside the property's frame.
struct GuestNoticeDocument {
    QString name;
    PdfContent content;
};

enum class GuestDocumentKind { confirmation, updated, registration };

// Folio documents are named by the folio's display id; every one-booking document is "confirmation-<id>".
GuestNoticeDocument folioGuestDocument(const FolioDetailRead& folio, const GuestDocumentContext& context,
                                       GuestDocumentKind kind);
GuestNoticeDocument bookingGuestDocument(const RoomReservationRead& booking,
                                         const GuestDocumentContext& context, GuestDocumentKind kind);

// Room, Check-in, Check-out, Meal Plan, Guests: one row per booking under a bold header row.
PdfTable bookingsTable(const QList<RoomReservationInsideFolioDetail>& bookings,
                       const GuestDocumentContext& context);
// Seven label and value rows, the reference "<display id>/<booking id>" first and in bold.
PdfTable bookingDetailTable(const RoomReservationRead& booking, const GuestDocumentContext& context);

QCoro::Task<PrintableDocument> printableBookingConfirmation(FolioDetailRead folio,
                                                            GuestDocumentContext context);
QCoro::Task<PrintableDocument> printableBookingUpdatedDocument(FolioDetailRead folio,
                                                               GuestDocumentContext context);
QCoro::Task<PrintableDocument> printableRegistrationCard(FolioDetailRead folio, GuestDocumentContext context);
QCoro::Task<PrintableDocument> printableBookingConfirmation(RoomReservationRead booking,
                                                            GuestDocumentContext context);
QCoro::Task<PrintableDocument> printableBookingUpdatedDocument(RoomReservationRead booking,
                                                               GuestDocumentContext context);
QCoro::Task<PrintableDocument> printableRegistrationCard(RoomReservationRead booking,
                                                         GuestDocumentContext context);
