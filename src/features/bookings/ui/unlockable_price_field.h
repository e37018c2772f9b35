#pragma once

#include "core/money.h"

#include <QDate>
#include <QWidget>

#include <optional>

class FormHiddenField;
class FormState;
class FormTextField;
class QToolButton;

// One night's price as two fields of a form: "<prefix>price", the price text read strictly as an amount (a
// Money value),
// and "<prefix>is_overridden", a hidden flag that always equals the lock. Locked, the text holds the
// computed price and cannot be edited; unlocked, the user types a price of their own.
class UnLockablePriceField : public QWidget {
    Q_OBJECT
public:
    struct InitialRate {
        QDate date;
        std::optional<Money> price;  // none: the night has no price yet, the user types one
        bool manualOverride = false;
    };
    UnLockablePriceField(FormState* form, QString namePrefix, InitialRate initialRate, bool lockable,
                         QWidget* parent = nullptr);

    static constexpr int kWidth = 128;
    static constexpr int kHeight = 48;

    QString namePrefix() const { return prefix_; }
    bool isLocked() const { return locked_; }
    bool isLockable() const { return lockable_; }
    QString computedPrice() const { return computedPrice_; }
    FormTextField* priceField() const { return price_; }
    QToolButton* lockButton() const { return lockButton_; }

    void toggleLock();

    // The strict reading of a price text as Money: none when it is not an amount.
    static QVariant readPrice(const QVariant& text);

private:
    void applyLock();

    QString prefix_;
    bool lockable_;
    bool locked_;
    QString computedPrice_;
    FormTextField* price_;
    FormHiddenField* lockFlag_;
    QToolButton* lockButton_;
};
