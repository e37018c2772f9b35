#pragma once

#include "core/money.h"
#include "core/ordered_json.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// An offline cash payment recorded on a hall booking.
class CashPayment {
public:
    qint64 id = 0;
    QDateTime created;
    QDateTime date;  // the day the money was received
    QString description;
    Money amount;

    static CashPayment fromJson(const QJsonObject& object);
    OrderedJsonObject toJson() const;
};
