#pragma once

#include "shared/models/cash_payment.h"
#include "shared/models/hall_reservation.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
template <typename T>
class GenericCrudGridPagination;

// The page's reload: shows the given booking at once, or reads it again by id.
using HallReload = std::function<QCoro::Task<>(std::optional<HallReservation> alreadyFetchedReservation)>;

// The guest register's card of the booking's guest under the given title; onChanged runs once the guest was
// changed there. The application hands it over at start; until then an empty page stands in.
using HallGuestCardFactory =
    std::function<QWidget*(const Guest& guest, const QString& title, std::function<void()> onChanged)>;
void setHallGuestCardFactory(HallGuestCardFactory factory);

// The details tab: halls, period, the offline deal's three figures, the notes, and the guest card.
class HallReservationBasicInfo : public QWidget {
    Q_OBJECT
public:
    HallReservationBasicInfo(const HallReservation& booking, HallReload reload, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QBoxLayout* columns_;
    QGridLayout* figures_;
    QList<QWidget*> figureCells_;
    int arrangedWide_ = -1;
};

// The offline payments tab: the booking's cash payments as cards, editable whatever the booking's state.
class OfflinePayments : public QWidget {
    Q_OBJECT
public:
    OfflinePayments(const HallReservation& booking, HallReload reload, QWidget* parent = nullptr);

    void setBooking(const HallReservation& booking);
    GenericCrudGridPagination<CashPayment>* grid() const { return grid_; }

private:
    std::pair<QWidget*, QWidget*> _titleAndBody(const CashPayment& payment) const;
    QCoro::Task<QVariant> openForm(std::optional<CashPayment> payment);

    qint64 reservationId_;
    HallReload reload_;
    GenericCrudGridPagination<CashPayment>* grid_;
};

// Asks to cancel a hall booking; while the request runs Confirm reads "Cancelling..." and is disabled. A
// refusal shows its text and offers Confirm again.
class CancelHallBookingDialog : public QDialog {
    Q_OBJECT
public:
    CancelHallBookingDialog(HallReservation booking, HallReload onCancelled, QWidget* parent = nullptr);

    QPushButton* confirmButton() const { return confirm_; }

private:
    QCoro::Task<> _cancelHallBooking();

    HallReservation booking_;
    HallReload onCancelled_;
    QPushButton* confirm_;
    QLabel* error_;
    bool busy_ = false;
};

// The page of one event-space booking, in five tabs: details, offline payments, extras, prepayments and
// invoice; with Update (the booking form) and cancel.
class HallReservationDetail : public QWidget {
    Q_OBJECT
public:
    HallReservationDetail(qint64 hallReservationId,
                          std::optional<HallReservation> hallReservation = std::nullopt,
                          QWidget* parent = nullptr);

    const std::optional<HallReservation>& booking() const { return booking_; }
    QTabBar* tabBar() const { return tabBar_; }
    QWidget* tabView(int index) const;

    QCoro::Task<> fetchHallReservation(
        std::optional<HallReservation> alreadyFetchedReservation = std::nullopt);

private:
    void render();
    void buildMoneyTab(int index);
    HallReload reloadOperation();
    static QCoro::Task<> reloadVia(QPointer<HallReservationDetail> self,
                                   std::optional<HallReservation> already);
    QCoro::Task<> openUpdateForm();
    void openCancelDialog();

    qint64 hallReservationId_;
    std::optional<HallReservation> booking_;
    std::optional<std::optional<qint64>> tabsInvoice_;  // the invoice state the money tabs were built for
    bool moneyTabBuilt_[3] = {false, false, false};
    bool loadFailed_ = false;
    int loadRequest_ = 0;
    QPushButton* update_;
    QToolButton* cancel_;
    QTabBar* tabBar_;
    QStackedWidget* body_;
    QWidget* progress_;
    QWidget* failure_;
    QStackedWidget* tabs_;
    OfflinePayments* payments_ = nullptr;
};
