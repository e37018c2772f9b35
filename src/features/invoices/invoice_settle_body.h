#pragma once

#include "core/money.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One payment of a settlement: the payment mode's code and the amount received with it.
struct SettlePayment {
    qint64 method = 0;
    Money amount;
};

// The settle request's body; "credit_party" only when a company is billed on account.
QJsonObject settleBody(bool settled, const QList<SettlePayment>& payments,
                       std::optional<qint64> creditPartyId);

// Why a settlement cannot be sent, or none: a settled on-account payment needs a company, and the payments
// must add up to the due amount at two decimals (a currency's own three where it has them).
std::optional<QString> settleProblem(bool settled, const QList<SettlePayment>& payments, bool companyChosen,
                                     Money due);

inline constexpr qint64 onAccountPaymentCode = 2;
