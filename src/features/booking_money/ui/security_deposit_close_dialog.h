#pragma once

#include "features/booking_money/security_deposit_close.h"
#include "shared/models/security_deposit.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;

// Closes a held deposit: the amount kept for damage, what goes back to the guest, and the note that the kept
// part becomes a prepayment. Submitting is refused unless the kept amount lies between 0 and the deposit.
class SecurityDepositCloseDialog : public QDialog {
    Q_OBJECT
public:
    explicit SecurityDepositCloseDialog(const SecurityDeposit& deposit, QWidget* parent = nullptr);

    std::optional<SecurityDepositCloseResult> closeResult() const { return result_; }
    void submit();

private:
    void updatePreview();
    void growToContent();

    Money amount_;
    bool cardHold_;
    QLineEdit* kept_;
    QLabel* error_;
    QLabel* preview_;
    QLabel* note_;
    std::optional<SecurityDepositCloseResult> result_;
};

// Opens the close dialog; the result, or none when cancelled.
QCoro::Task<std::optional<SecurityDepositCloseResult>> showSecurityDepositCloseDialog(
    QWidget* context, SecurityDeposit deposit);

// A closed deposit can no longer change: the notice that says so.
QCoro::Task<> showClosedDepositNotice(QWidget* context);
