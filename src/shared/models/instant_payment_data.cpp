/*
 * Converts instant payment data, and the labelled option that wraps it, to and from JSON. The wire
 * transfer details have no fixed keys, so a pair of file-local helpers copies them entry by entry,
 * one for each direction. Both helpers keep absent details apart from an empty set of details.
 */
#include "shared/models/instant_payment_data.h"

#include "shared/json_record.h"

namespace {

std::optional<QMap<QString, QString>> readWireTransfer(const QJsonObject& object) {
    const QString key = QStringLiteral("wire_transfer");
    const std::optional<QJsonObject> details = json::optionalObject(object, key);
    // Absent details give an empty optional, while an empty object {} gives an optional holding an
    // empty map. wireTransferJson writes them back as null and {}, so the difference survives a
    // round trip.
    if (!details) {
        return std::nullopt;
    }
    return json::readNested(*details, key, [](const QJsonObject& texts) {
        QMap<QString, QString> result;
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it) {
            // Labels are free, but each value must pass requireString.
            result.insert(it.key(), json::requireString(texts, it.key()));
        }
        return result;
    });
}

QJsonValue wireTransferJson(const std::optional<QMap<QString, QString>>& details) {
    if (!details) {
        // A default QJsonValue is null, so the key stays in the written object instead of being
        // dropped.
        return QJsonValue();
    }
    QJsonObject object;
    for (auto it = details->constBegin(); it != details->constEnd(); ++it) {
        object.insert(it.key(), it.value());
    }
    return object;
}

}  // namespace

InstantPaymentData InstantPaymentData::fromJson(const QJsonObject& object) {
    InstantPaymentData data;
    data.qrData = json::requireString(object, QStringLiteral("qr_data"));
    data.buttonText = json::optionalString(object, QStringLiteral("button_text"));
    data.buttonLink = json::optionalString(object, QStringLiteral("button_link"));
    data.wireTransfer = readWireTransfer(object);
    return data;
}

QJsonObject InstantPaymentData::toJson() const {
    return QJsonObject{
        {QStringLiteral("qr_data"), qrData},
        {QStringLiteral("button_text"), json::valueOrNull(buttonText)},
        {QStringLiteral("button_link"), json::valueOrNull(buttonLink)},
        {QStringLiteral("wire_transfer"), wireTransferJson(wireTransfer)},
    };
}

InstantPaymentOption InstantPaymentOption::fromJson(const QJsonObject& object) {
    InstantPaymentOption option;
    option.label = json::requireString(object, QStringLiteral("label"));
    option.payment = json::requireRecord(object, QStringLiteral("payment"), &InstantPaymentData::fromJson);
    return option;
}

QJsonObject InstantPaymentOption::toJson() const {
    return QJsonObject{{QStringLiteral("label"), label}, {QStringLiteral("payment"), payment.toJson()}};
}
