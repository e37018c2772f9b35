#pragma once

#include "shared/models/instant_payment_data.h"
#include "shared/ui/qr_dialog.h"

#include <QList>

class QButtonGroup;

// The payment QR code of an invoice for the guest to scan; with several ways to pay, a switch picks one.
class PaymentQrDialog : public QrDialog {
    Q_OBJECT
public:
    explicit PaymentQrDialog(QList<InstantPaymentOption> options, QWidget* parent = nullptr);

    int selected() const { return selected_; }
    void select(int position);

    // The title: the chosen option's label with several options, else its button text or "Pay".
    static QString titleFor(const QList<InstantPaymentOption>& options, int position);

private:
    QList<InstantPaymentOption> options_;
    QButtonGroup* segments_ = nullptr;
    int selected_ = 0;
};
