#pragma once

#include "features/booking_money/money_tab_operations.h"

#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;

// The page that records a prepayment (none given) or changes one. Either way it sends a new record with
// id 0 and status "held"; the prepayment's id travels only as the update's argument.
class AdvancePaymentForm : public QWidget {
    Q_OBJECT
public:
    AdvancePaymentForm(qint64 ownerId, std::optional<AdvancePayment> payment,
                       AdvancePaymentOperations operations, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();

Q_SIGNALS:
    // Saved: the page closes (popped from its navigator when it has one), without a result.
    void closed();

private:
    QWidget* buildFields();
    QCoro::Task<> save(QVariantMap values);

    qint64 ownerId_;
    std::optional<AdvancePayment> payment_;
    AdvancePaymentOperations operations_;
    FormState* form_;
    FullPageForm* page_;
};

// Pops the page from its navigator when it is on top, after telling whoever waits for it.
void closeMoneyPage(QWidget* page);
