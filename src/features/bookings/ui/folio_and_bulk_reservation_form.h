#pragma once

#include "features/bookings/board_window.h"
#include "features/bookings/room_selection.h"
#include "features/bookings/ui/room_selector.h"
#include "features/folios/ota_block.h"
#include "shared/models/guest.h"
#include "shared/models/rooms_models.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QTime>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class FormDateRangeField;
class FormDateTimeField;
class FormFilterChipsField;
class FormState;
class FormSwitchField;
class FormTextField;
class FullPageForm;
class QLabel;
class QVBoxLayout;

// The folio the folio screen adds bookings to.
struct PatchingAFolio {
    qint64 id = 0;
    Guest leadGuest;
    QDateTime start;
    QDateTime end;
    RatePlan ratePlan;
};

// What the new-booking form opens with. With an existing folio it adds bookings to it; otherwise with a
// hold it converts the hold; otherwise it creates a new folio.
struct FolioAndBulkReservationFormInputs {
    QTime checkIn;
    QTime checkOut;
    std::optional<PatchingAFolio> existingFolio;
    std::optional<OTABlock> hold;
    std::optional<BookingRange> initialStay;
    std::optional<Room> preselectedRoom;
    QList<qint64> preselectedRoomTypeIds;
    std::optional<RatePlan> ratePlan;
};

// The page that creates a folio with one or more room bookings from live availability and nightly prices,
// or adds bookings to an existing folio. It closes with true after a new folio (and then opens its first
// booking), with the returned FolioDetailRead after bookings were added, and with nothing when left.
class FolioAndBulkReservationForm : public QWidget {
    Q_OBJECT
public:
    enum class Mode { addToFolio, fromHold, newFolio };

    explicit FolioAndBulkReservationForm(FolioAndBulkReservationFormInputs inputs, QWidget* parent = nullptr);

    // Pushes the form on the navigator of `from` and completes with its result when it closes.
    static QCoro::Task<QVariant> open(QWidget* from, FolioAndBulkReservationFormInputs inputs);

    // The guest register's picker of the lead guest, registered in the form under "guest" (its value a
    // Guest), showing initialGuest when given. Until it is set a field that shows nothing stands in.
    using GuestFieldFactory = std::function<QWidget*(FormState* form, std::optional<Guest> initialGuest)>;
    static void setGuestFieldFactory(GuestFieldFactory factory);
    // Runs after a new folio was created, with the window the form stood in (the application's feedback
    // prompt; nothing until one is set). The form does not wait for it.
    using CreatedPrompt = std::function<QCoro::Task<>(QWidget* context)>;
    static void setCreatedPrompt(CreatedPrompt prompt);

    Mode mode() const { return mode_; }
    FormState* form() const { return form_; }
    FullPageForm* page() const { return page_; }
    RoomSelector* roomSelector() const { return selector_; }
    QDateTime bookingStart() const { return bookingStart_; }
    QDateTime bookingEnd() const { return bookingEnd_; }
    RatePlan selectedRatePlan() const { return selectedRatePlan_; }
    bool isHourly() const { return hourly_; }
    bool isLoading() const { return loading_; }
    bool availabilityFailed() const { return failed_; }
    const QList<AvailabilityDataPerRoomType>& availability() const { return availability_; }
    QString stayLengthText() const;

    // Recomputes the stay and the plan from the fields and asks for availability again.
    void availabilityInputUpdated();
    void submitForm();

Q_SIGNALS:
    void closedWithResult(const QVariant& result);

private:
    QWidget* buildFields();
    QCoro::Task<> fetchAvailableRooms();
    QCoro::Task<> runSubmit();
    void showRoomArea();
    void onHourlyStartPicked(const QDateTime& start);
    void updateStayLength();
    void closeWith(const QVariant& result);
    QList<RatePlan> planChoices() const;
    QJsonObject requestBody() const;

    FolioAndBulkReservationFormInputs inputs_;
    Mode mode_;
    FormState* form_;
    FullPageForm* page_ = nullptr;
    QDateTime bookingStart_;
    QDateTime bookingEnd_;
    RatePlan selectedRatePlan_;
    RatePlan initialRatePlan_;
    bool hourly_ = false;
    bool loading_ = false;
    bool failed_ = false;
    QString failure_;
    int requestSeq_ = 0;
    QList<AvailabilityDataPerRoomType> availability_;

    FormSwitchField* hourlySwitch_ = nullptr;
    QWidget* hourlyRow_ = nullptr;
    FormDateTimeField* hourlyStart_ = nullptr;
    FormTextField* hours_ = nullptr;
    FormDateRangeField* dateRange_ = nullptr;
    FormFilterChipsField* mealPlan_ = nullptr;
    FormFilterChipsField* ratePlan_ = nullptr;
    QWidget* roomArea_ = nullptr;
    QVBoxLayout* roomAreaLayout_ = nullptr;
    QPointer<RoomSelector> selector_;
    QLabel* stayLength_ = nullptr;
};
