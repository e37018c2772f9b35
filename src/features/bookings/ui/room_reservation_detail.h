#pragma once

#include "features/folios/folio_service.h"
#include "shared/models/booking_next_action.h"
#include "shared/models/folio_balance.h"
#include "shared/models/folio_models.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

class QDialog;
class QLabel;
class QTabWidget;
class QVBoxLayout;
class FullScreenTransparentProgress;

// The booking screen of "/room/bookings/<folio id>/<booking id>": one booking of a folio with the rest of
// its folio. It loads the folio and its balance, shows the asked booking (the folio's first one when the id
// is not in it), checks guests in and out, offers the room invoice after a check-out, cancels, assigns a
// room, accepts online bookings and hands over to the folio screen's billing tabs.
class RoomReservationDetail : public QWidget {
    Q_OBJECT
public:
    RoomReservationDetail(qint64 folioId, qint64 roomReservationId, QWidget* parent = nullptr);

    using Refresh = std::function<QCoro::Task<>(std::optional<FolioDetailRead> returned,
                                                std::optional<qint64> currentRsvId)>;

    // Opens the folio screen on a tab; completes with its result (a booking id to switch to, or nothing).
    // The default pushes a placeholder page until the folio screen exists.
    using FolioScreenOpener = std::function<QCoro::Task<QVariant>(
        QWidget* from, FolioDetailRead folio, std::optional<FolioBalance> balance, int tab)>;
    static void setFolioScreenOpener(FolioScreenOpener opener);

    // The folio summary card beside the block (switch bookings, balance, manage the folio).
    struct QuickViewInput {
        FolioDetailRead folio;
        std::optional<FolioBalance> balance;
        QString balanceError;  // set when the balance could not be loaded
        qint64 currentReservationId = 0;
        std::function<void(qint64)> onSelectReservation;
        Refresh onRefresh;
        std::function<QCoro::Task<>()> onOpenBilling;
        std::function<void()> onRetryBalance;
    };
    using QuickViewFactory = std::function<QWidget*(QuickViewInput input)>;
    static void setQuickViewFactory(QuickViewFactory factory);

    // The room-service, extras and stock tabs, read-only unless the booking is confirmed or on hold.
    struct TabInput {
        FolioDetailRead folio;
        RoomReservationRead reservation;
        bool readOnly = true;
        QString slipLabel;
        std::function<QCoro::Task<>()> onRefresh;
    };
    using TabFactory = std::function<QWidget*(TabInput input)>;
    static void setRoomServiceTabFactory(TabFactory factory);
    static void setExtrasTabFactory(TabFactory factory);
    // Built once per booking: the stock tab keeps its list across reloads of the same booking.
    static void setInventoryTabFactory(TabFactory factory);

    // The guest register's card of the booking's guest under the given title; onChanged runs once the guest
    // was changed there. Until it is set an empty page stands in.
    using GuestCardFactory =
        std::function<QWidget*(const Guest& guest, const QString& title, std::function<void()> onChanged)>;
    static void setGuestCardFactory(GuestCardFactory factory);

    // What the screen shows now, for its own checks and for tests.
    qint64 folioId() const { return folioId_; }
    qint64 currentReservationId() const { return currentId_; }
    const std::optional<FolioDetailRead>& folio() const { return folio_; }
    const std::optional<FolioBalance>& balance() const { return balance_; }
    bool isBusy() const { return busy_ > 0; }
    // How many times the screen has built its body (a reload builds it once, when the folio is in).
    int bodyBuilds() const { return bodyBuilds_; }
    bool isReady() const;
    QString titleText() const;
    BookingNextAction nextAction() const;

    // Reloads the folio, or shows a folio a write request returned and reloads only its balance.
    QCoro::Task<> fetchFolioDetail(std::optional<FolioDetailRead> returned = std::nullopt,
                                   std::optional<qint64> currentRsvId = std::nullopt);
    QCoro::Task<> checkInOut(qint64 bookingId, CheckInOutKind kind, bool revert);
    QCoro::Task<> cancelBooking(QDialog* dialog, qint64 bookingId);
    QCoro::Task<> autoAssignRoom();
    QCoro::Task<> confirmBookingEnginePaymentReceived(QDialog* dialog, qint64 bookingId);
    QCoro::Task<> openFolioBilling();
    void selectReservation(qint64 id);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepStateOnRebuild();
    // Whether the window gives the screen room for the two-column layout.
    bool isWide() const;
    QCoro::Task<> fetchFolioBalance(FolioDetailRead folio);
    QCoro::Task<> offerInvoiceAfterCheckOut();
    // A write that answered with the folio: show it and reload its balance; an unreadable answer is still
    // done, and is followed by a full reload.
    QCoro::Task<> takeWriteResult(std::optional<FolioDetailRead> returned, bool waitForBalance);
    // Sends a write that answers with the folio, shows it, reports success or the failure (through the given
    // wording) and closes the dialog that asked after a success.
    QCoro::Task<> runFolioWrite(std::function<QCoro::Task<FolioDetailRead>()> send, QString success,
                                std::function<QString(QString)> failure, QPointer<QDialog> dialog);
    void setBusy(bool busy);
    void showOverlay();
    void rebuild();
    void refreshTop();
    QWidget* buildReady();
    QWidget* buildTop(bool wide);
    void showSnack(const QString& text, int type);

    qint64 folioId_;
    qint64 currentId_;
    std::optional<FolioDetailRead> folio_;
    std::optional<FolioBalance> balance_;
    QString balanceError_;
    bool loading_ = true;
    std::optional<std::pair<bool, QString>> notice_;  // (is an error, text)
    int busy_ = 0;
    int loadGeneration_ = 0;
    int balanceGeneration_ = 0;
    int tabIndex_ = 0;
    QVBoxLayout* root_;
    QPointer<QWidget> body_;
    QPointer<QWidget> top_;
    int bodyBuilds_ = 0;
    QPointer<QTabWidget> tabs_;
    QPointer<FullScreenTransparentProgress> overlay_;
    // The stock tab loads by itself; it is kept across rebuilds while the same booking is shown.
    QPointer<QWidget> inventory_;
    qint64 inventoryFor_ = 0;
};
