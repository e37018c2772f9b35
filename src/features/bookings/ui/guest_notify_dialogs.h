#pragma once

#include "shared/models/folio_models.h"
#include "shared/models/party.h"
#include "shared/pdf_content.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QAbstractButton;

// The four notices the front desk sends a guest.
enum class GuestNoticeKind { confirmation, registrationCard, updatedBooking, custom };

// What a booking's notices need from the session besides the booking itself.
struct BookingNoticeFacts {
    QString hotelName;
    QString roomTypeName;
    QString roomName;
    QString mealPlanLabel;
};

// Writes the chat texts (lines joined with "%0A") and the document bodies of the notices. The dialogs take
// the process-wide writer; a fuller one (the guest messages and documents) replaces the plain default.
class GuestNoticeWriter {
public:
    virtual ~GuestNoticeWriter() = default;
    virtual QString bookingChat(GuestNoticeKind kind, const RoomReservationRead& booking,
                                const BookingNoticeFacts& facts) const;
    virtual PdfContent bookingDocument(GuestNoticeKind kind, const RoomReservationRead& booking,
                                       const BookingNoticeFacts& facts) const;
    virtual QString folioChat(GuestNoticeKind kind, const FolioDetailRead& folio,
                              const QString& hotelName) const;
    virtual PdfContent folioDocument(GuestNoticeKind kind, const FolioDetailRead& folio,
                                     const QString& hotelName) const;

    static const GuestNoticeWriter& instance();
    // nullptr restores the default; the caller keeps ownership.
    static void setInstance(const GuestNoticeWriter* writer);
};

// One row of a notify dialog: the notice's label and note, a chat button and a print button, each disabled
// when its action is absent.
struct NotificationTemplate {
    QString label;
    std::optional<QString> note;
    std::function<void()> onWhatsApp;
    // The document's file name and content; the dialog frames and prints it.
    std::function<std::pair<QString, PdfContent>()> onPrint;
};

// The common frame of both notify dialogs: "Notify Guest", four rows, the recipient's contact line. Chat and
// print leave the dialog open.
class NotifyDialogBase : public QDialog {
    Q_OBJECT
public:
    const QList<NotificationTemplate>& templates() const { return templates_; }
    QAbstractButton* chatButton(int row) const;
    QAbstractButton* printButton(int row) const;
    QString contactLine() const;

protected:
    NotifyDialogBase(QList<NotificationTemplate> templates, Party recipient, QWidget* parent);

private:
    QList<NotificationTemplate> templates_;
};

// The notices of one booking; the registration card can be sent only after check-in but always printed.
class GuestNotifyDialog : public NotifyDialogBase {
    Q_OBJECT
public:
    GuestNotifyDialog(const RoomReservationRead& reservation, QWidget* parent = nullptr);
    static QList<NotificationTemplate> templatesFor(const RoomReservationRead& reservation,
                                                    const BookingNoticeFacts& facts);
};

// The notices of a whole folio; the registration card needs at least one checked-in booking.
class FolioNotifyDialog : public NotifyDialogBase {
    Q_OBJECT
public:
    FolioNotifyDialog(const FolioDetailRead& folio, QWidget* parent = nullptr);
    static QList<NotificationTemplate> templatesFor(const FolioDetailRead& folio, const QString& hotelName);
};

// "WhatsApp: <number>" and "E-mail: <address>" ("N/A" without one).
std::pair<QString, QString> notifyContactTexts(const Party& party);
