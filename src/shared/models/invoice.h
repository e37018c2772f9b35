#pragma once

#include "core/money.h"
#include "shared/models/advance_adjustment.h"
#include "shared/models/instant_payment_data.h"
#include "shared/models/invoice_line.h"
#include "shared/models/party.h"
#include "shared/models/payment_mode.h"
#include "shared/models/tax_summery.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// An invoice as the backend computes it. The client never computes one; it reads, shows, prints and exports
// invoices and sends changes as separate bodies.
class Invoice {
public:
    QList<Line> lines;
    Party seller;
    Party buyer;
    QList<PaymentMode> paymentModes;
    QList<TaxSummery> taxSummery;
    QList<AdvanceAdjustment> advanceAdjustments;
    qint64 id = 0;         // 0 for a draft
    bool deleted = false;  // voided
    QString title;
    qint64 category = 0;
    QDateTime docDate;
    qint64 docNo = 0;
    std::optional<QString> docNoString;  // the printed number; absent for a draft
    bool settled = false;
    double discountRt = 0;  // percent
    Money valTotDiscount;
    Money valTotTax;
    Money valRoundOff;
    Money valTotInvoiceAmt;
    Money valTotInvoiceAmtWhole;
    Money payPaid;
    Money payDue;
    std::optional<QString> shareInvoiceUrl;
    std::optional<InstantPaymentData> paymentData;
    QList<InstantPaymentOption> paymentOptions;

    static Invoice fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    // The ways to pay offered in the payment QR dialog.
    QList<InstantPaymentOption> qrOptions() const;
};
