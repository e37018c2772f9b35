#pragma once

#include "features/staff/staff_models.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class FormState;
class QPushButton;

// The administrator's page of the staff roster: the staff policy card above the members' cards, adding,
// editing and deactivating members and issuing new temporary PINs. Only a device account whose own role is
// 100 may use it.
class StaffSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit StaffSettingsPage(QWidget* parent = nullptr);

    // The role label of a member: the matching role, else the first role, else none.
    static QString roleLabelFor(qint64 role, const QWidget* context);

private:
    QWidget* buildGrid();
    std::pair<QWidget*, QWidget*> card(const StaffAdmin& member);
    QCoro::Task<QVariant> openForm(std::optional<StaffAdmin> member);
};

// The collapsible card of the four staff settings of the property.
class StaffSwitches : public QWidget {
    Q_OBJECT
public:
    explicit StaffSwitches(QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    QCoro::Task<> save();

private:
    FormState* form_;
    QPushButton* saveButton_;
    bool saving_ = false;
};

// The reset-PIN dialog of one member; completes true once a new temporary PIN was issued.
QCoro::Task<bool> showResetPinDialog(QWidget* context, StaffAdmin member);
