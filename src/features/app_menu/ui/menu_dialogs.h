#pragma once

#include <QColor>
#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;

// The panel under the side menu's property card: the signed-in user's e-mail address.
class AccountPanel : public QWidget {
    Q_OBJECT
public:
    explicit AccountPanel(QColor color, QWidget* parent = nullptr);

private:
    void refresh();

    QLabel* email_;
};

// The properties the user may switch to, as pills; a tap goes to the property-switch page and closes the
// dialog around it. Without other properties it explains the multi-property offer instead.
class SwitchOrgDialogContent : public QWidget {
    Q_OBJECT
public:
    explicit SwitchOrgDialogContent(QWidget* parent = nullptr);
};

// The canned support e-mails, then the support chat.
class CustomerSupportDialogContent : public QWidget {
    Q_OBJECT
public:
    explicit CustomerSupportDialogContent(QWidget* parent = nullptr);
};

// The property's public pages: the direct booking page and the online restaurant menu, each opening its QR
// code (or an explanation when the property has none yet).
class PublicLinksDialogContent : public QWidget {
    Q_OBJECT
public:
    explicit PublicLinksDialogContent(QWidget* parent = nullptr);

    // The service's origin followed directly by the configuration's path; taken when the content is built.
    QString bookingEngineAddress() const { return bookingEngineAddress_; }
    QString menuAddress() const { return menuAddress_; }

private:
    QString bookingEnginePath_;
    QString bookingEngineAddress_;
    QString menuAddress_;
};

// The dialogs the side menu opens from its entries. Each completes when its dialog closes; Escape or the
// close button closes any of them.
QCoro::Task<> showSwitchOrgDialog(QWidget* context);
QCoro::Task<> showPublicLinksDialog(QWidget* context);
QCoro::Task<> showCustomerSupportDialog(QWidget* context);
QCoro::Task<> showAboutBox(QWidget* context);
