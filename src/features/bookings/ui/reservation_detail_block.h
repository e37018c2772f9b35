#pragma once

#include "features/folios/folio_service.h"
#include "shared/models/booking_next_action.h"
#include "shared/models/folio_models.h"
#include "shared/models/tag.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QDialog;

// The main block of the booking screen: stay, room and housekeeping badge, meal plan, dates and icons, the
// next-step bar, the arrival and departure stamps with their undo buttons, guest counts, tags, notes, and
// "Modify", "Notify" and "Cancel this Booking". It keeps nothing between builds: the screen builds it anew
// from the folio it holds.
class ReservationDetailBlock : public QWidget {
    Q_OBJECT
public:
    // The dialog actions receive the dialog that asked, which the screen closes after a success.
    struct Callbacks {
        std::function<QCoro::Task<>(CheckInOutKind kind, bool revert)> onCheckInOut;
        std::function<QCoro::Task<>()> onAutoAssign;
        std::function<QCoro::Task<>(QDialog* dialog, qint64 bookingId)> onCancel;
        std::function<QCoro::Task<>(QDialog* dialog, qint64 bookingId)> onConfirmPayment;
        std::function<QCoro::Task<>(std::optional<FolioDetailRead> returned)> onRefresh;
        std::function<QCoro::Task<>()> onOpenBilling;
    };

    ReservationDetailBlock(FolioDetailRead folio, RoomReservationRead reservation,
                           BookingNextAction nextAction, Callbacks callbacks, bool narrow,
                           QWidget* parent = nullptr);

    // Only confirmed and on-hold bookings can still be modified or cancelled.
    static bool isEditable(int statusRoom);

    // Opens the booking edit form and completes with the folio it saved, or nothing. Until the form exists
    // the default opens nothing; tests and the form replace it.
    using BookingFormOpener = std::function<QCoro::Task<std::optional<FolioDetailRead>>(
        QWidget* from, FolioDetailRead folio, RoomReservationRead reservation)>;
    static void setBookingFormOpener(BookingFormOpener opener);

    // The tag row of the booking: the session's tags whose ids the booking carries, and the dialog to change
    // them, after which onChanged runs and is awaited. Until it is set an empty page stands in.
    using TagsRowFactory =
        std::function<QWidget*(const QString& model, qint64 objectId, const QList<Tag>& sessionTags,
                               const QList<qint64>& tagIds, std::function<QCoro::Task<>()> onChanged)>;
    static void setTagsRowFactory(TagsRowFactory factory);

    QCoro::Task<> updatePressed();
    QCoro::Task<> openMessageDialog();
    QCoro::Task<> confirmCancel();
    QCoro::Task<> openPaymentDialog();

private:
    QWidget* stamp(const QString& key, const std::optional<QDateTime>& at, const QString& tooltip,
                   CheckInOutKind kind);

    FolioDetailRead folio_;
    RoomReservationRead reservation_;
    Callbacks callbacks_;
};
