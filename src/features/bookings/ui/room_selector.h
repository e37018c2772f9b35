#pragma once

#include "features/bookings/room_selection.h"
#include "shared/models/rooms_models.h"

#include <QDateTime>
#include <QHash>
#include <QWidget>

#include <optional>

class FlowLayout;
class FormState;
class MessageBubble;
class QGridLayout;
class QLabel;
class QToolButton;
class RoomTypeRateGrid;

// The rooms of a new booking: how many rooms of each available room type, their nightly prices, and which
// rooms now (or the assignment left for later). It sends nothing; the form reads selection() and
// assignment() when it submits. A selector lives for one availability answer.
class RoomSelector : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QList<AvailabilityDataPerRoomType> availability;
        QDateTime stayStart;
        QDateTime stayEnd;
        FormState* form = nullptr;
        RatePlan ratePlan;
        bool invoiceByHour = false;
        std::optional<Room> preselectedRoom;
        QList<qint64> preselectedRoomTypeIds;
    };
    explicit RoomSelector(Inputs inputs, QWidget* parent = nullptr);

    const SelectedRoomTypesAndRooms& selection() const { return selection_; }
    RoomAssignment assignment() const { return assignment_; }
    QString validationMessage() const { return validationMessage_; }
    RoomTypeRateGrid* rateGrid() const { return rateGrid_; }

    void addOrIncrementRoomTypeCount(qint64 roomTypeId);
    void removeOrDecrementRoomTypeCount(qint64 roomTypeId, const QList<Room>& rooms);
    void updateRoomSelection(qint64 roomId, bool add);
    void setAssignment(RoomAssignment assignment);

    // The chip of a room, none when it is not offered now.
    QToolButton* roomChip(qint64 roomId) const;
    // "<status word> - <room type>" of a room of the property.
    QString roomTooltip(qint64 roomId) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct TypeRow {
        QWidget* widget = nullptr;
        QLabel* name = nullptr;
        QLabel* available = nullptr;
        QLabel* count = nullptr;
    };
    void buildRows();
    // The choice as a page built again carries it over, and taking it back within this answer.
    QVariant carriedChoice() const;
    void takeCarriedChoice(const QVariant& carried);
    void placeRows();
    void simpleValidation();
    void redraw();
    void rebuildChips();
    void updateChips();
    QWidget* makeChip(qint64 roomId);

    Inputs inputs_;
    SelectedRoomTypesAndRooms selection_;
    RoomAssignment assignment_ = RoomAssignment::now;
    QString validationMessage_;
    QList<qint64> chipOrder_;

    QGridLayout* rowsGrid_ = nullptr;
    QList<TypeRow> rows_;
    QList<qint64> rowTypeIds_;
    int rowColumns_ = 0;
    QWidget* bubbleHost_ = nullptr;
    MessageBubble* bubble_ = nullptr;
    QLabel* heading_ = nullptr;
    RoomTypeRateGrid* rateGrid_ = nullptr;
    QToolButton* now_ = nullptr;
    QToolButton* later_ = nullptr;
    QWidget* chipsHost_ = nullptr;
    FlowLayout* chipsLayout_ = nullptr;
    QHash<qint64, QToolButton*> chips_;
};
