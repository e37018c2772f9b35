#pragma once

#include "core/money.h"
#include "core/ordered_json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

class Guest;

// A refundable deposit taken in money or as a hold on the guest's card; later returned, released or
// partly or wholly retained.
class SecurityDeposit {
public:
    static constexpr qint64 cardHoldKind = 2;

    qint64 id = 0;
    QDateTime created;
    qint64 kind = 1;  // 2 is a card hold; anything else a deposit collected in money
    Money amount;
    qint64 paymentMode = 0;
    QString reference;
    std::optional<QDateTime> expiresOn;  // when a card hold lapses
    QString notes;
    QString docNoString;                      // the receipt number
    QString status = QStringLiteral("held");  // "returned", "released", "forfeited", "part_forfeited"
    Money returnedAmount;
    Money forfeitedAmount;  // retained and charged to the bill
    std::optional<QDateTime> closedAt;
    QString forfeitedDocNoString;
    QString guestName;
    QString recordedByName;
    QString closedByName;

    static SecurityDeposit fromJson(const QJsonObject& object);
    OrderedJsonObject toJson() const;

    bool isHeld() const { return status == QStringLiteral("held"); }
    bool isCardHold() const { return kind == cardHoldKind; }

    // Chat messages for the guest, as plain text with "\n" between lines: while the deposit is held, and
    // after it was returned, released or retained.
    QString waMessageDepositTaken(const Guest& guest, const QString& paymentModeLabel,
                                  const QString& propertyName) const;
    QString waMessageDepositClosed(const Guest& guest, const QString& propertyName) const;
};
