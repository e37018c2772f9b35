/*
 * Builds a receipt chat message line by line: the constructor opens with the greeting and a blank
 * line, the add methods append the body, and signedBy closes it.
 */
#include "shared/models/receipt_message.h"

#include "core/currency.h"

ReceiptMessage::ReceiptMessage(const QString& guestName) {
    lines_ << QStringLiteral("Dear *") + guestName + QStringLiteral("*,") << QString();
}

void ReceiptMessage::add(const QString& line) {
    lines_.append(line);
}

void ReceiptMessage::addReceiptNumber(const QString& docNoString) {
    if (!docNoString.isEmpty()) {
        lines_.append(QStringLiteral("Receipt No: *") + docNoString + QLatin1Char('*'));
    }
}

QString ReceiptMessage::signedBy(const QString& propertyName) const {
    // A copy, so the signature stays out of lines_ and a repeated call adds no second one.
    QStringList all = lines_;
    all << QString() << QStringLiteral("Best regards,") << propertyName;
    return all.join(QLatin1Char('\n'));
}

QString receiptAmount(Money amount) {
    return propertyAmountText(amount);
}
