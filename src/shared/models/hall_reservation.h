#pragma once

#include "core/money.h"
#include "shared/models/add_on.h"
#include "shared/models/advance_payment.h"
#include "shared/models/cash_payment.h"
#include "shared/models/guest.h"
#include "shared/models/hall_reservation_form_data.h"
#include "shared/models/payment_status.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One booking of one or more halls by a guest, with its prepayments, extras, cash payments and invoice
// status.
class HallReservation {
public:
    static constexpr qint64 cancelledStatus = 3;

    qint64 id = 0;
    Guest guest;
    QDateTime start;
    QDateTime end;
    QList<AdvancePayment> advances;
    QList<AddOn> addons;
    QList<CashPayment> cashPayments;
    PaymentStatus invoicePaymentStatus;
    QString notes;
    QString invoiceNarration;       // printed on the booking's invoice
    std::optional<qint64> invoice;  // the invoice id once generated
    Money cashTotal;                // agreed total collected as offline cash
    Money cashPaymentSum;           // cash recorded so far
    Money cashPaymentDue;
    qint64 statusRoom = 0;
    QList<qint64> halls;  // hall ids

    static HallReservation fromJson(const QJsonObject& object);
    QJsonObject toJson() const;

    bool isCancelled() const { return statusRoom == cancelledStatus; }
    // The form body for this booking; start and end keep their calendar dates as stored.
    HallReservationFormData toFormData() const;
};
