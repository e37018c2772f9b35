#pragma once

#include "features/rooms_setup/restriction_models.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>

// The stay rules under /api/restriction/. Operations throw the HTTP client's error or a read error.
class RestrictionService {
public:
    static QCoro::Task<QList<RoomTypeRestriction>> fetchRestrictions();
    static QCoro::Task<RoomTypeRestriction> createRestriction(RoomTypeRestriction restriction);
    static QCoro::Task<RoomTypeRestriction> updateRestriction(RoomTypeRestriction restriction, qint64 id);
    static QCoro::Task<QJsonObject> deleteRestriction(RoomTypeRestriction restriction);
};
