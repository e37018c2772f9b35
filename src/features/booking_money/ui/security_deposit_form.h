#pragma once

#include "features/booking_money/money_tab_operations.h"

#include <QWidget>

#include <optional>

class FormDateField;
class FormState;
class FullPageForm;
class QLabel;

// The page that records a security deposit or card hold (none given) or changes a held one. The kind and the
// method are chosen only when adding; an edit sends them unchanged. The expiry exists for card holds alone.
class SecurityDepositForm : public QWidget {
    Q_OBJECT
public:
    SecurityDepositForm(qint64 folioId, std::optional<SecurityDeposit> deposit,
                        SecurityDepositOperations operations, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    qint64 chosenKind() const { return kind_; }
    void submit();

Q_SIGNALS:
    void closed();

private:
    QWidget* buildFields();
    void applyKind(qint64 kind);
    QCoro::Task<> save(QVariantMap values);

    qint64 folioId_;
    std::optional<SecurityDeposit> deposit_;
    SecurityDepositOperations operations_;
    qint64 kind_ = 1;
    FormState* form_;
    FullPageForm* page_;
    QLabel* explanation_ = nullptr;
    QLabel* referenceHelp_ = nullptr;
    QWidget* expiry_ = nullptr;
    FormDateField* expiryField_ = nullptr;
};
