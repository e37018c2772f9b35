#pragma once

#include "shared/json_key_order.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

// One credential a payment gateway asks for.
struct PaymentGatewayField {
    QString key;
    QString label;
    QString type;  // "text", "secret", "toggle" or "select"
    QString hint;
    bool required = true;
    QString prefix;
    QList<QPair<QString, QString>> choices;  // (value, label)

    static PaymentGatewayField fromJson(const QJsonObject& json);
};

// A payment gateway the backend can connect, with the credentials it needs.
struct PaymentGateway {
    QString name;
    QString label;
    QString helpUrl;
    bool supported = false;
    QList<PaymentGatewayField> fields;

    static PaymentGateway fromJson(const QJsonObject& json);
    // True when every field is of a kind the connect dialog can show.
    bool drawable() const;
};

// The gateways on offer and the connected account, as every online-payments request answers.
struct OnlinePaymentsState {
    QString currency;
    QList<PaymentGateway> gateways;
    std::optional<QString> label;
    bool active = false;
    QString masked;
    QString lastError;

    // Lenient: members of another kind fall back to their defaults.
    // The order of the answer's keys decides which masked value shows (see JsonKeyOrder).
    static OnlinePaymentsState fromJson(const QJsonObject& json, const JsonKeyOrder& order = {});
    bool connected() const { return active && label.has_value(); }
    // The account's label and masked text, e.g. "Stripe ****4242".
    QString accountText() const;
    QList<PaymentGateway> offered() const;
};

// Values typed in the connect dialog: gateway name -> field key -> value (text, or bool for toggles).
using GatewayEnteredValues = QMap<QString, QMap<QString, QVariant>>;

// The connect body: the gateway's name and, in field order, each of its fields that holds a value. Fields
// never touched (no entry) are left out; so are values entered for other gateways.
QJsonObject gatewayConnectBody(const PaymentGateway& gateway, const GatewayEnteredValues& values);

// The booking-link state on Google.
struct GoogleLinksStatus {
    bool enabled = false;
    bool active = false;
    bool live = false;
    std::optional<QDateTime> lastPush;  // local time
    QStringList reasonCodes;

    static GoogleLinksStatus fromJson(const QJsonObject& json);
};

// The property's own payment gateway account. Request bodies carry credentials: they are never logged.
class OnlinePaymentsService {
public:
    static QCoro::Task<OnlinePaymentsState> fetchState();
    static QCoro::Task<OnlinePaymentsState> connectGateway(QJsonObject body);
    static QCoro::Task<OnlinePaymentsState> disconnect();
};

class GoogleLinksService {
public:
    static QCoro::Task<GoogleLinksStatus> fetchStatus();
};
