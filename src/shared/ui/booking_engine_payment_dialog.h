#pragma once

#include "shared/models/folio_models.h"

#include <QDateTime>
#include <QDialog>

#include <functional>

// Asks staff to accept an online booking: that the deposit the guest claims really arrived, or, without a
// deposit, that accepting settles nothing. "Back" closes it without a request.
class BookingEnginePaymentDialog : public QDialog {
    Q_OBJECT
public:
    // Runs the acceptance with the dialog itself and the booking id.
    using ConfirmAction = std::function<void(QDialog* dialog, qint64 reservationId)>;

    BookingEnginePaymentDialog(QString guestName, Money advanceDeposit, QDateTime created,
                               qint64 reservationId, ConfirmAction onConfirm, QWidget* parent = nullptr);
    BookingEnginePaymentDialog(ConfirmAction onConfirm, const BookingEngineSession& session,
                               QWidget* parent = nullptr);

    // Deposits of no cent (below half a cent before rounding) count as none.
    static bool withoutDeposit(Money advanceDeposit);
};
