#pragma once

#include "core/money.h"
#include "core/ordered_json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

class Guest;

// A prepayment the property has received; a later invoice consumes it.
class AdvancePayment {
public:
    qint64 id = 0;
    QDateTime created;
    Money amount;
    qint64 paymentMode = 0;
    QString reference;
    QString docNoString;  // the receipt number
    std::optional<qint64> folioId;
    std::optional<qint64> folioDisplayId;
    QString guestName;
    QString status = QStringLiteral("held");  // "adjusted" once an invoice consumed it
    QString recordedByName;

    static AdvancePayment fromJson(const QJsonObject& object);
    OrderedJsonObject toJson() const;

    // The receipt message for the guest's chat, as plain text with "\n" between lines.
    QString waMessagePaymentReceipt(const Guest& guest, const QString& paymentModeLabel,
                                    const QString& propertyName) const;
};
