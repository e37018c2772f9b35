#pragma once

#include "features/bookings/room_selection.h"
#include "shared/models/rooms_models.h"

#include <QDateTime>
#include <QHash>
#include <QWidget>

class FormState;
class QGridLayout;
class QScrollArea;
class UnLockablePriceField;

// The nightly prices of the chosen room types: one row per type, one column per night (one column for an
// hourly stay). The room type column stands still; the dates and prices scroll sideways together. A cell
// keeps what it holds while its name prefix stays in the grid.
class RoomTypeRateGrid : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        SelectedRoomTypesAndRooms selection;
        QDateTime stayStart;
        QDateTime stayEnd;
        FormState* form = nullptr;
        RatePlan ratePlan;
        bool invoiceByHour = false;
        QList<AvailabilityDataPerRoomType> availability;
    };
    explicit RoomTypeRateGrid(QWidget* parent = nullptr);

    void setInputs(Inputs inputs);
    UnLockablePriceField* cell(const QString& prefix) const { return cells_.value(prefix); }
    QList<QDate> nights() const;

private:
    UnLockablePriceField* makeCell(qint64 roomTypeId, const QDate& night, const QString& prefix);

    Inputs inputs_;
    QHash<QString, UnLockablePriceField*> cells_;
    QWidget* names_ = nullptr;
    QScrollArea* scroll_;
    QWidget* names_host_;
};
