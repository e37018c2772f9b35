#pragma once

#include "core/money.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// The body the hall-booking form sends to create (id 0) or change a booking.
class HallReservationFormData {
public:
    qint64 id = 0;
    QString start;  // first day, "yyyy-MM-dd"
    QString end;    // last day, "yyyy-MM-dd"
    qint64 guestId = 0;
    QList<qint64> halls;
    Money cashTotal;
    QString notes;
    QString invoiceNarration;

    QJsonObject toJson() const;
};
