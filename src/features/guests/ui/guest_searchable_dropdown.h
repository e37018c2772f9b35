#pragma once

#include "shared/models/folio_models.h"
#include "shared/models/guest.h"
#include "shared/ui/searchable_dropdown_field.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

class FormState;
class QToolButton;

// The guest field of booking forms, registered in the host's form under "guest" (its value a Guest). Staff
// search the register (ten guests at most, whose text holds the search text), or add a guest on the spot with
// "+"; once a guest is chosen, the guest's earlier stays show under the field as chips.
class GuestSearchableDropdown : public QWidget {
    Q_OBJECT
public:
    static constexpr int searchLimit = 10;

    // includeGuestId: the guest the host edits, always among the answers. While it is set and the host has
    // not handed over the guest itself (initialGuest), the field is disabled.
    GuestSearchableDropdown(FormState* formKey, std::optional<qint64> includeGuestId = std::nullopt,
                            std::optional<Guest> initialGuest = std::nullopt, QWidget* parent = nullptr);

    // The host has loaded the guest it edits: the field shows it and can be used.
    void setInitialGuest(const Guest& guest);

    SearchableDropdownField* field() const { return field_; }
    QToolButton* addButton() const { return add_; }
    std::optional<Guest> value() const;
    const QList<BookingHistoryRoomReservation>& pastBookings() const { return pastBookings_; }

    // "Anna Maria / Lyon / 612345678": the name in title case, the city when not blank, the number alone.
    static QString guestText(const Guest& guest);
    // The guests of an answer that the search text is part of, ignoring case, in the answer's order.
    static QList<Guest> offeredGuests(const QList<Guest>& answer, const QString& search);

    // Sets the host form's "guest" to a guest returned by the guest form; nothing for none.
    void patchGuestValue(const std::optional<Guest>& guest);
    QCoro::Task<> openGuestForm();

Q_SIGNALS:
    void pastBookingsChanged();

private:
    QCoro::Task<> _guestSelected(std::optional<Guest> guest);
    QCoro::Task<QList<DropdownItem>> search(QString text);
    void renderChips();
    void updateEnabled();

    QPointer<FormState> form_;
    std::optional<qint64> includeGuestId_;
    bool hasInitialGuest_;
    SearchableDropdownField* field_;
    QToolButton* add_;
    QWidget* chips_;
    QList<BookingHistoryRoomReservation> pastBookings_;
    quint64 historyGeneration_ = 0;
};
