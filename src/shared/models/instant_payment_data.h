#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

// How a guest can pay an invoice at once: the payment QR code, an optional button and bank-transfer details.
class InstantPaymentData {
public:
    QString qrData;
    std::optional<QString> buttonText;
    std::optional<QString> buttonLink;
    std::optional<QMap<QString, QString>> wireTransfer;  // bank-transfer details by label

    static InstantPaymentData fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
};

// One labelled way to pay.
class InstantPaymentOption {
public:
    QString label;
    InstantPaymentData payment;

    static InstantPaymentOption fromJson(const QJsonObject& object);
    QJsonObject toJson() const;
};
