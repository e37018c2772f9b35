#pragma once

#include "features/booking_money/money_tab_operations.h"
#include "shared/models/guest.h"
#include "shared/ui/generic_crud_grid_pagination.h"

#include <QWidget>

// The security-deposits tab of a folio: cards with close, print and chat, the page to add or change a held
// deposit, and the notice for a closed one. There is no locked state.
class SecurityDepositsWidget : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        qint64 folioId = 0;
        Guest guest;
        SecurityDepositOperations operations;
        // The host's reload after a successful close (the folio screen reloads its folio); may be empty.
        std::function<QCoro::Task<>()> afterClose;
    };

    explicit SecurityDepositsWidget(Inputs inputs, QWidget* parent = nullptr);

    GenericCrudGridPagination<SecurityDeposit>* grid() const { return grid_; }

    QCoro::Task<> closeDeposit(SecurityDeposit deposit);
    void printDocument(const SecurityDeposit& deposit);
    bool sendByChat(const SecurityDeposit& deposit) const;

private:
    std::pair<QWidget*, QWidget*> titleAndBody(const SecurityDeposit& deposit);
    QCoro::Task<QVariant> openPage(std::optional<SecurityDeposit> deposit);
    void showMessage(const QString& text, bool failure);

    Inputs inputs_;
    GenericCrudGridPagination<SecurityDeposit>* grid_;
    bool closing_ = false;
};
