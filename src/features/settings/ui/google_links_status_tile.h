#pragma once

#include "features/settings/booking_channels.h"
#include "shared/customer_support_ticket.h"

#include <QCoro/QCoroTask>
#include <QFrame>

#include <optional>

// Whether the property's booking page is live as a free booking link on Google, and, when it is not
// switched on, a ready e-mail to support asking for it. Read only; hidden until loaded and after a failure.
class GoogleLinksStatusTile : public QFrame {
    Q_OBJECT
public:
    explicit GoogleLinksStatusTile(QWidget* parent = nullptr);

    const std::optional<GoogleLinksStatus>& status() const { return status_; }
    // The request for support to switch the link on, for the property of the signed-in configuration.
    static CustomerSupportTicket requestTicket(const QString& propertyName);

private:
    QCoro::Task<> load();
    void rebuild();

    std::optional<GoogleLinksStatus> status_;
    QWidget* content_ = nullptr;
};
