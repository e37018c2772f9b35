#pragma once

#include "features/day_list/day_bookings.h"
#include "shared/models/folio_models.h"
#include "shared/models/rooms_models.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

// A day-list section's header: title, optional progress, the copy button for its room names and the
// optional expand toggle.
class BookingListSectionHeader : public QWidget {
    Q_OBJECT
public:
    BookingListSectionHeader(const QString& title, const QStringList& roomNames,
                             const std::optional<QString>& progressText, std::optional<double> progress,
                             bool showProgressBar, std::optional<bool> expanded,
                             std::function<void()> onToggle, QWidget* parent = nullptr);

    // The room names as the copy button puts them on the clipboard.
    static QString joinedRoomNames(const QStringList& roomNames);
};

// How a booking's one-tap step looks when it is not running: the cards' button widget and the painted rows
// both follow it.
struct BookingListActionLook {
    enum class Form { locked, outlined, notReady, text };
    Form form = Form::outlined;
    QString text;
    // The locked pill's reason, or why the room is not ready; empty otherwise.
    QString toolTip;

    static BookingListActionLook of(const BookingListAction& action, const RoomReservationRead& reservation,
                                    const QString& roomName);
};

// The one-tap step of a booking: a spinner while it runs, a locked pill, an outlined button (amber when the
// room is not ready for a check-in) or the "Manage Folio" text button.
class BookingListActionButton : public QWidget {
    Q_OBJECT
public:
    BookingListActionButton(const BookingListAction& action, const RoomReservationRead& reservation,
                            const QString& roomName, bool busy, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    const BookingListAction& action() const { return action_; }
    // The button text of the action (its label's title; "Manage Folio" for opening the folio).
    QString text() const { return look_.text; }

Q_SIGNALS:
    void pressed();

private:
    void rebuild();

    BookingListAction action_;
    BookingListActionLook look_;
    bool busy_ = false;
};
