#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QWidget>

// The panel under the side menu's property card: the signed-in user's e-mail address.
class AccountPanel : public QWidget {
    Q_OBJECT
public:
    explicit AccountPanel(QColor color, QWidget* parent = nullptr);
};

// The dialogs the side menu opens from its entries. Each completes when its dialog closes; Escape or the
// close button closes any of them.
QCoro::Task<> showSwitchOrgDialog(QWidget* context);
QCoro::Task<> showPublicLinksDialog(QWidget* context);
QCoro::Task<> showCustomerSupportDialog(QWidget* context);
QCoro::Task<> showAboutBox(QWidget* context);
