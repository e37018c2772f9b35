#pragma once

#include "features/restaurant/kot_slip.h"
#include "shared/models/kitchen_order_ticket.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>

template <typename T>
class GenericCrudGridPagination;

// The kitchen order tickets of one parent (kind "t" a table order, "r" a room booking) as cards, newest
// first, each with its status badge, time, print button and live lines. Unlocked, "New KOT" and a card open
// the editor; every change ends in the owner's refresh, after which the owner hands in the new tickets.
class KitchenOrderTicketsGrid : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QList<KitchenOrderTicket> kitchenOrderTickets;
        QString reservationType;
        qint64 reservationId = 0;
        KotSlipMetadata slipMetadata;
        bool locked = false;
        std::function<void()> refresh;
    };

    explicit KitchenOrderTicketsGrid(Inputs inputs, QWidget* parent = nullptr);

    const QList<KitchenOrderTicket>& tickets() const { return inputs_.kitchenOrderTickets; }
    void setTickets(QList<KitchenOrderTicket> tickets, const KotSlipMetadata& metadata);
    // What the printed slips carry besides the ticket (the table's name, the kitchen notes).
    const KotSlipMetadata& slipMetadata() const { return inputs_.slipMetadata; }
    void setSlipMetadata(const KotSlipMetadata& metadata) { inputs_.slipMetadata = metadata; }

    // Newest first; the given list is sorted in place.
    static void sortNewestFirst(QList<KitchenOrderTicket>& tickets);

    QCoro::Task<QVariant> openEditor(std::optional<KitchenOrderTicket> ticket);
    QCoro::Task<> printKot(KitchenOrderTicket ticket);

private:
    std::pair<QWidget*, QWidget*> titleAndBody(const KitchenOrderTicket& ticket);

    Inputs inputs_;
    GenericCrudGridPagination<KitchenOrderTicket>* grid_;
};
