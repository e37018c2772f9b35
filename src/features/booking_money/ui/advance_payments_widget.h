#pragma once

#include "features/booking_money/money_tab_operations.h"
#include "shared/models/guest.h"
#include "shared/ui/generic_crud_grid_pagination.h"

#include <QWidget>

// The prepayments tab of a folio or a hall booking: cards with print and chat, and the page to add or change
// a prepayment. A locked tab only reads, prints and sends: no add, no opening a card.
class AdvancePaymentsWidget : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        qint64 ownerId = 0;
        bool locked = false;
        Guest guest;
        AdvancePaymentOperations operations;
    };

    explicit AdvancePaymentsWidget(Inputs inputs, QWidget* parent = nullptr);

    GenericCrudGridPagination<AdvancePayment>* grid() const { return grid_; }

    // The card's print and chat actions, also reachable without the card.
    void printReceipt(const AdvancePayment& payment);
    bool sendReceiptByChat(const AdvancePayment& payment) const;

private:
    std::pair<QWidget*, QWidget*> titleAndBody(const AdvancePayment& payment);
    QCoro::Task<QVariant> openForm(std::optional<AdvancePayment> payment);

    Inputs inputs_;
    GenericCrudGridPagination<AdvancePayment>* grid_;
};
