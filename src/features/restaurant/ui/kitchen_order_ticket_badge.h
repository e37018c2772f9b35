#pragma once

#include "shared/models/kitchen_order_ticket.h"

#include <QCoro/QCoroTask>
#include <QToolButton>

#include <functional>

class QDialog;

// A ticket's number in its kitchen status colour; a click opens the status chips. Works on locked parents
// too: the kitchen keeps setting statuses of invoiced orders.
class KitchenOrderTicketBadge : public QToolButton {
    Q_OBJECT
public:
    KitchenOrderTicketBadge(KitchenOrderTicket ticket, std::function<void()> refresh,
                            QWidget* parent = nullptr);

    // Sends the status unless it is the current one (the sheet then stays open); true when the sheet closes.
    bool changeKotStatus(qint64 status);

private:
    void onKotButtonPressed();
    QCoro::Task<> sendStatus(qint64 status);

    KitchenOrderTicket ticket_;
    std::function<void()> refresh_;
};
