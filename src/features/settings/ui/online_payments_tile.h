#pragma once

#include "features/settings/booking_channels.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QFrame>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QComboBox;
class QVBoxLayout;

// The card of the property's own payment gateway account in the direct-bookings settings: connected account
// or an invitation to connect one, with change and disconnect. Hidden until the state is loaded, after a
// failed load, and when the backend offers no gateways.
class OnlinePaymentsTile : public QFrame {
    Q_OBJECT
public:
    explicit OnlinePaymentsTile(QWidget* parent = nullptr);

    const std::optional<OnlinePaymentsState>& state() const { return state_; }

private:
    QCoro::Task<> load();
    QCoro::Task<> connectGateway();
    QCoro::Task<> disconnectGateway();
    void rebuild();

    std::optional<OnlinePaymentsState> state_;
    QWidget* content_ = nullptr;
};

// Connects or changes the gateway. What is typed lives only in this dialog: it is sent to the backend once,
// never logged, and dropped when the dialog closes.
class ConnectGatewayDialog : public QDialog {
    Q_OBJECT
public:
    ConnectGatewayDialog(OnlinePaymentsState state,
                         std::shared_ptr<std::optional<OnlinePaymentsState>> outcome,
                         QWidget* parent = nullptr);
    ~ConnectGatewayDialog() override;

    const std::optional<PaymentGateway>& gateway() const { return gateway_; }

    void done(int result) override;

private:
    void chooseGateway(const QString& name);
    void rebuildFields();
    bool checkFields();
    void setBusy(bool busy);
    QCoro::Task<> submit();

    OnlinePaymentsState state_;
    std::shared_ptr<std::optional<OnlinePaymentsState>> outcome_;
    GatewayEnteredValues values_;
    std::optional<PaymentGateway> gateway_;
    bool busy_ = false;
    QComboBox* gatewayBox_ = nullptr;
    QWidget* fieldsHost_ = nullptr;
    QVBoxLayout* fieldsLayout_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* submit_ = nullptr;
};
