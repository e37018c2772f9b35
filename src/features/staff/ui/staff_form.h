#pragma once

#include "features/staff/staff_models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

class FormState;
class FullPageForm;

// The page that adds a staff member (none given) or changes one. A new member gets a temporary PIN, checked
// against the PIN rules before anything is sent.
class StaffForm : public QWidget {
    Q_OBJECT
public:
    explicit StaffForm(std::optional<StaffAdmin> member, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    void submit();

Q_SIGNALS:
    // Saved: the page closes with the result true (popped from its navigator when it has one).
    void closedWithResult(bool result);

private:
    QWidget* buildFields();
    QCoro::Task<> save(QVariantMap values);

    std::optional<StaffAdmin> member_;
    FormState* form_;
    FullPageForm* page_;
};
