#pragma once

#include "features/staff/staff_models.h"
#include "features/staff/staff_prompt.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QString>

#include <functional>

class QWidget;

// The label of a staff role code, or an empty text when the configuration has no such role.
using StaffRoleLabel = std::function<QString(qint64 role)>;

// The staff dialogs. Each opens window-modally over the parent and completes true on its success path and
// false when closed. The PINs typed live only in the dialog and in its requests.
QCoro::Task<bool> promptStaffSignIn(QWidget* parent, StaffRoleLabel roleLabel = {});
QCoro::Task<bool> promptStaffPin(QWidget* parent);
QCoro::Task<bool> promptChangePin(QWidget* parent);
// The change-PIN dialog with the current PIN already known: it starts at the new-PIN step.
QCoro::Task<bool> promptChangePinWithCurrent(QWidget* parent, QString currentPin);

// One roster entry of the sign-in dialog: the member's name and role label; a click chooses the member.
class StaffChoiceTile : public QFrame {
    Q_OBJECT
public:
    StaffChoiceTile(const StaffMember& member, const QString& roleLabel, QWidget* parent = nullptr);

Q_SIGNALS:
    void chosen();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Opens the staff dialogs over the application's active window.
class DialogStaffPromptProvider : public StaffPromptProvider {
public:
    explicit DialogStaffPromptProvider(StaffRoleLabel roleLabel = {});

    void setRoleLabel(StaffRoleLabel roleLabel) { roleLabel_ = std::move(roleLabel); }

    // The open-shift prompt of the cashier feature, registered at start-up so that staff code needs none of
    // it; it is given the window to open over.
    using OpenShiftPrompt = std::function<QCoro::Task<bool>(QWidget* host)>;
    void setOpenShiftPrompt(OpenShiftPrompt prompt) { openShiftPrompt_ = std::move(prompt); }

    bool canPrompt() const override;
    QCoro::Task<bool> promptStaffSignIn() override;
    QCoro::Task<bool> promptStaffPin() override;
    bool hasOpenShiftPrompt() const override { return static_cast<bool>(openShiftPrompt_); }
    QCoro::Task<bool> promptOpenShift() override;

private:
    static QWidget* hostWindow();

    StaffRoleLabel roleLabel_;
    OpenShiftPrompt openShiftPrompt_;
};
