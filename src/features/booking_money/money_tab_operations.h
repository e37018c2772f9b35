#pragma once

#include "core/money.h"
#include "shared/crud_grid_paging.h"
#include "shared/models/add_on.h"
#include "shared/models/advance_payment.h"
#include "shared/models/security_deposit.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>

#include <functional>

// The requests a host hands the money tabs; the tabs call no service themselves, so the same tab serves a
// folio and a hall booking. `list` names the list the tab shows: a form saved from any tab of that list makes
// every tab showing it load it again, even when the tab that opened the form has been rebuilt meanwhile.
struct AdvancePaymentOperations {
    QString list;
    std::function<QCoro::Task<CrudPage<AdvancePayment>>()> fetch;
    std::function<QCoro::Task<AdvancePayment>(AdvancePayment payment, qint64 ownerId)> create;
    std::function<QCoro::Task<AdvancePayment>(AdvancePayment payment, qint64 ownerId, qint64 id)> update;
};

struct SecurityDepositOperations {
    QString list;
    std::function<QCoro::Task<CrudPage<SecurityDeposit>>()> fetch;
    std::function<QCoro::Task<SecurityDeposit>(SecurityDeposit deposit, qint64 folioId)> create;
    std::function<QCoro::Task<SecurityDeposit>(SecurityDeposit deposit, qint64 folioId, qint64 id)> update;
    // Closes a held deposit; amounts as the close dialog answered them.
    std::function<QCoro::Task<>(qint64 folioId, qint64 depositId, Money returned, Money forfeited)> close;
};

struct AddOnOperations {
    QString list;
    std::function<QCoro::Task<CrudPage<AddOn>>()> fetch;
    std::function<QCoro::Task<AddOn>(AddOn addOn, qint64 reservationId)> create;
    std::function<QCoro::Task<AddOn>(AddOn addOn, qint64 reservationId, qint64 id)> update;
    std::function<QCoro::Task<QJsonObject>(AddOn addOn)> remove;
};
