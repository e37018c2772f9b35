#pragma once

#include "shared/models/cash_payment.h"
#include "shared/models/hall_reservation.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

class FormState;
class FullPageForm;

// Records an offline payment against a hall booking (none given) or changes one. The backend answers the
// whole booking, which onSaved receives so the booking page shows it without another request.
class CashPaymentForm : public QWidget {
    Q_OBJECT
public:
    CashPaymentForm(qint64 reservationId, std::optional<CashPayment> payment,
                    std::function<void(HallReservation)> onSaved, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();

private:
    QWidget* buildFields();
    QCoro::Task<> _submitForm(QVariantMap values);

    qint64 reservationId_;
    std::optional<CashPayment> payment_;
    std::function<void(HallReservation)> onSaved_;
    FormState* form_;
    FullPageForm* page_;
};
