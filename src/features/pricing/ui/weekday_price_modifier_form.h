#pragma once

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <QWidget>

class FormState;

// The seven weekday price multipliers of the property, saved together; the fields keep what was typed.
class WeekdayPriceModifierForm : public QWidget {
    Q_OBJECT
public:
    explicit WeekdayPriceModifierForm(QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();

private:
    QCoro::Task<> save(QVariantMap values);

    FormState* form_;
};
