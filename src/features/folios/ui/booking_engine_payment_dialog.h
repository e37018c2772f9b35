#pragma once

#include "features/folios/folio_models.h"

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

    BookingEnginePaymentDialog(QString guestName, double advanceDeposit, QDateTime created,
                               qint64 reservationId, ConfirmAction onConfirm, QWidget* parent = nullptr);
    BookingEnginePaymentDialog(ConfirmAction onConfirm, const BookingEngineSession& session,
                               QWidget* parent = nullptr);

    // Deposits below half a cent count as none.
    static bool withoutDeposit(double advanceDeposit);
};
