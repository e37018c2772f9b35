#pragma once

#include "shared/customer_support_ticket.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

// Opens a support request in the user's e-mail application. When it cannot be opened, an error snack bar in
// the window of `where` names the support address instead.
QCoro::Task<> openSupportRequest(QPointer<QWidget> where, CustomerSupportTicket ticket);

// The note a screen places where a feature is switched on by support: an information bubble across the full
// width with the explanation, then "Open a support ticket" and a mail icon in the primary colour. A click
// opens the canned request whose key is `ticketKey`. `tickets` are the session's canned requests (this kit
// does not read the session itself); while none has the key, the note shows the explanation alone and does
// not react.
class OpenSupportTicketWidget : public QWidget {
    Q_OBJECT
public:
    OpenSupportTicketWidget(const QString& ticketKey, const QString& text,
                            const QList<CustomerSupportTicket>& tickets, QWidget* parent = nullptr);

    const std::optional<CustomerSupportTicket>& ticket() const { return ticket_; }
    // The paragraph as shown, without the icon.
    QString plainText() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void open();

    std::optional<CustomerSupportTicket> ticket_;
    class SupportNoteText* paragraph_;
};
