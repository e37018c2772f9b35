/*
 * Checks a settlement and writes its request body. The two functions are independent: settleBody
 * writes what it is given without checking it, so settleProblem has to be asked first.
 */
#include "features/invoices/invoice_settle_body.h"

#include "app_localizations.h"
#include "core/currency.h"

#include <QJsonArray>

QJsonObject settleBody(bool settled, const QList<SettlePayment>& payments,
                       std::optional<qint64> creditPartyId) {
    // Payments keep their order, and two with the same method stay two entries.
    QJsonArray modes;
    for (const SettlePayment& payment : payments) {
        modes.append(QJsonObject{{QStringLiteral("method"), payment.method},
                                 {QStringLiteral("amount"), payment.amount.toJsonNumber()}});
    }
    QJsonObject body{{QStringLiteral("settled"), settled}, {QStringLiteral("payment_modes"), modes}};
    // Without a company the key is left out, not sent as null.
    if (creditPartyId) {
        body.insert(QStringLiteral("credit_party"), *creditPartyId);
    }
    return body;
}

std::optional<QString> settleProblem(bool settled, const QList<SettlePayment>& payments, bool companyChosen,
                                     Money due) {
    const AppLocalizations& l10n = AppLocalizations::current();
    const bool onAccount = std::any_of(payments.begin(), payments.end(), [](const SettlePayment& payment) {
        return payment.method == onAccountPaymentCode;
    });
    // A company is demanded only when settling, and a missing one is reported before a wrong sum.
    if (settled && onAccount && !companyChosen) {
        return l10n.creditChooseCompanyHint();
    }
    // An empty list sums to zero, so it passes only when the due is written as zero too.
    Money sum;
    for (const SettlePayment& payment : payments) {
        sum += payment.amount;
    }
    // The payments must meet the due at the decimals the property's amounts are written with: a due with more
    // is met by what rounds to it.
    const QString sumText = propertyAmountText(sum);
    const QString dueText = propertyAmountText(due);
    if (sumText != dueText) {
        return l10n.invoicePaymentSumMismatch(sumText, dueText);
    }
    return std::nullopt;
}
