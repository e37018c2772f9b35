#pragma once

#include "core/money.h"

#include <QString>
#include <QStringList>

// The common frame of the chat messages sent with receipts: a greeting, the body lines, and a signature.
// Lines are joined with "\n"; the chat link encodes the text once.
class ReceiptMessage {
public:
    explicit ReceiptMessage(const QString& guestName);

    void add(const QString& line);
    // "Receipt No: *<number>*", only when there is a number.
    void addReceiptNumber(const QString& docNoString);
    QString signedBy(const QString& propertyName) const;

private:
    QStringList lines_;
};

// An amount with the decimals of the property's amounts (two, or a currency's own three), no currency and no
// grouping (12.5 gives "12.50").
QString receiptAmount(Money amount);
