#pragma once

#include <QCoro/QCoroTask>
#include <QDialog>

// The dialog that offers a newer version: "What's new", "Remind Me Later" (30-minute snooze) and "Update
// Now".
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    explicit UpdateDialog(QWidget* parent = nullptr);
};

class VersionCheck {
public:
    // Checks for a newer published version and, unless snoozed, shows the update dialog over the screen.
    // Completes when the check has ended; never fails.
    static QCoro::Task<> newerSoftVersionCheck(QWidget* context);
};
