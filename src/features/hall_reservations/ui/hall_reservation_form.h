#pragma once

#include "shared/models/guest.h"
#include "shared/models/hall.h"
#include "shared/models/hall_reservation_form_data.h"
#include "shared/ui/date_range_picker.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <optional>

class FormDateRangeField;
class FormFilterChipsField;
class FormState;
class FullPageForm;
class QLabel;
class QVBoxLayout;

// The guest register's picker, registered in the host's form under "guest" (its value a Guest);
// includeGuestId is the guest of the booking being changed, which setInitialGuest hands over once loaded.
// The application hands it over at start; until then a field that shows nothing stands in.
struct HallGuestField {
    QWidget* widget = nullptr;
    std::function<void(const Guest& guest)> setInitialGuest;
};
using HallGuestFieldFactory =
    std::function<HallGuestField(FormState* form, std::optional<qint64> includeGuestId)>;
void setHallGuestFieldFactory(HallGuestFieldFactory factory);

// Creates an event-space booking or changes one. The dates come first: the halls free over them are asked
// for and offered as chips. Closes with true once the backend accepted the booking.
class HallReservationForm : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::optional<HallReservationFormData> formData;  // the booking to change
        QList<Hall> halls;                                // the session's halls, deleted ones included
        std::optional<DateRange> initialDates;            // new booking only
        std::optional<Hall> initialHall;                  // new booking only, chosen when free
    };

    explicit HallReservationForm(Inputs inputs, QWidget* parent = nullptr);

    FormState* form() const { return form_; }
    const QList<qint64>& availableHallIds() const { return availableHallIds_; }
    FormFilterChipsField* hallsField() const { return hallsField_; }
    void submit();

private:
    QWidget* buildFields();
    QCoro::Task<> _startEndDateChanged(std::optional<DateRange> range);
    QCoro::Task<> setGuestDropdownValue(qint64 guestId);
    QList<qint64> _initialSelectedHalls() const;
    void showHallChoices();
    QCoro::Task<> _submit(QVariantMap values);

    Inputs inputs_;
    FormState* form_;
    FullPageForm* page_;
    FormDateRangeField* dates_ = nullptr;
    HallGuestField guest_;
    QVBoxLayout* hallsBox_ = nullptr;
    QLabel* hallsHint_ = nullptr;
    FormFilterChipsField* hallsField_ = nullptr;
    QList<qint64> availableHallIds_;
    bool hallsShownOnce_ = false;
    int availabilityRequest_ = 0;
};
