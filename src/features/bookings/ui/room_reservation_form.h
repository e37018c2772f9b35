#pragma once

#include "shared/models/folio_models.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

class BookingRoomField;
class FormState;
class FullPageForm;
class MessageBubble;
class QLabel;
class QVBoxLayout;

// Edits one booking of a folio (stay, guest, room, meal plan, occupancy, notes) and closes with the folio the
// backend returned. The room can be any room free for the new stay; the list follows every change of dates.
class RoomReservationForm : public QWidget {
    Q_OBJECT
public:
    enum class RoomsState { loaded, loading, failed };

    RoomReservationForm(FolioDetailRead folio, RoomReservationRead reservation, QWidget* parent = nullptr);

    // Pushes the form; completes with the folio it saved, or nothing when it was left.
    static QCoro::Task<std::optional<FolioDetailRead>> open(QWidget* from, FolioDetailRead folio,
                                                            RoomReservationRead reservation);

    // The guest register's picker, registered in the form under "guest" (its value a Guest); includeGuestId
    // is the booking's guest, which setInitialGuest hands over once loaded. Until it is set a field that
    // shows nothing stands in.
    struct GuestField {
        QWidget* widget = nullptr;
        std::function<void(const Guest& guest)> setInitialGuest;
    };
    using GuestFieldFactory =
        std::function<GuestField(FormState* form, std::optional<qint64> includeGuestId)>;
    static void setGuestFieldFactory(GuestFieldFactory factory);
    // Runs after the booking was saved, with the form (the application's feedback prompt; nothing until one
    // is set). The form does not wait for it.
    using SavedPrompt = std::function<QCoro::Task<>(QWidget* context)>;
    static void setSavedPrompt(SavedPrompt prompt);

    FormState* form() const { return form_; }
    FullPageForm* page() const { return page_; }
    RoomsState roomsState() const { return roomsState_; }
    const QList<qint64>& availableRoomIds() const { return availableRoomIds_; }
    std::optional<QString> stayText() const { return stayText_; }
    bool priceTierChanged() const { return priceTierNotice_; }
    const std::optional<Guest>& guest() const { return guest_; }
    BookingRoomField* roomField() const { return room_; }

    // A new stay from the date fields: the rooms are looked up again.
    void setStay(std::optional<QDateTime> start, std::optional<QDateTime> end);
    void _roomSelected(std::optional<qint64> roomId);
    void _submitForm();

private:
    QWidget* buildFields();
    QCoro::Task<> _fetchAvailableRooms();
    QCoro::Task<> setGuestDropdownValue(qint64 guestId);
    void replaceGuestPicker(std::optional<qint64> includeGuestId);
    QCoro::Task<> save(QVariantMap values);
    void updateRoomField();

    FolioDetailRead folio_;
    RoomReservationRead reservation_;
    FormState* form_;
    FullPageForm* page_ = nullptr;
    QLabel* stayLabel_ = nullptr;
    QVBoxLayout* guestSlot_ = nullptr;
    GuestField guestPicker_;
    QLabel* guestNotice_ = nullptr;
    BookingRoomField* room_ = nullptr;
    MessageBubble* priceTierBubble_ = nullptr;

    RoomsState roomsState_ = RoomsState::loaded;
    std::optional<Guest> guest_;
    QList<qint64> availableRoomIds_;
    std::optional<QDateTime> start_;
    std::optional<QDateTime> end_;
    std::optional<QString> stayText_;
    bool priceTierNotice_ = false;
    bool byHour_ = false;
    quint64 availabilityGeneration_ = 0;
};
