#pragma once

#include "features/hall_reservations/hall_rules.h"
#include "shared/models/hall.h"
#include "shared/models/hall_reservation.h"
#include "shared/ui/date_range_picker.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QWidget>

#include <optional>

class AppLocalizations;
class DateRangeTitle;
class HallDiaryView;
class QPushButton;
class QStackedWidget;
template <typename T>
class GenericCrudGridPagination;

// The names of a booking's halls against a hall list, as the list cards and the booking page show them.
QString hallNames(const QList<qint64>& hallIds, const QList<Hall>& halls, const QWidget* context);

// One compact card row: an icon in the outline-variant colour before the content.
class CardListTile : public QWidget {
    Q_OBJECT
public:
    CardListTile(QWidget* content, const QIcon& icon, QWidget* parent = nullptr);
};

// A booking's offline deal on one wrapping line: the rent, what was paid and, while something is due, the
// due amount in red; amounts without currency.
class DealSummary : public QWidget {
    Q_OBJECT
public:
    explicit DealSummary(const HallReservation& booking, QWidget* parent = nullptr);
};

// The event-space bookings of a date range, in the diary of halls by day or as a list of cards; the choice
// of view is remembered. New bookings start from either view or from an empty diary cell.
class HallReservations : public QWidget {
    Q_OBJECT
public:
    explicit HallReservations(QWidget* parent = nullptr);

    HallPreferredUi view() const { return view_; }
    const QDateTime& rangeStart() const { return start_; }
    const QDateTime& rangeEnd() const { return end_; }
    HallDiaryView* diary() const { return diary_; }
    GenericCrudGridPagination<HallReservation>* grid() const { return grid_; }

    // A list card's title and body.
    static std::pair<QWidget*, QWidget*> titleAndBody(const HallReservation& booking,
                                                      const QList<Hall>& halls);

    QCoro::Task<> _openNewBookingForm(std::optional<DateRange> initialDates = std::nullopt,
                                      std::optional<Hall> initialHall = std::nullopt);
    QCoro::Task<> _openBooking(HallReservation booking);

private:
    void _switchUi(HallPreferredUi view);
    QCoro::Task<> _fetchDiaryReservations();
    QCoro::Task<> _selectDates();
    QWidget* buildDiaryPage();
    void buildListPage();
    QPushButton* _viewToggleFab(HallPreferredUi target);
    void renderDiary();
    QList<Hall> diaryHalls() const;
    QVariantMap rangeArgs() const;
    void updateWidthDependent();
    void resizeEvent(QResizeEvent* event) override;

    HallPreferredUi view_ = HallPreferredUi::diary;
    QDateTime start_;
    QDateTime end_;
    QList<HallReservation> diaryReservations_;
    bool loading_ = true;
    bool loadFailed_ = false;
    int diaryRequest_ = 0;

    QStackedWidget* pages_;
    QWidget* diaryPage_ = nullptr;
    DateRangeTitle* diaryTitle_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QStackedWidget* diaryBody_ = nullptr;
    QWidget* diaryProgress_ = nullptr;
    QWidget* diaryFailure_ = nullptr;
    QWidget* diaryEmpty_ = nullptr;
    QWidget* newBookingBox_ = nullptr;
    HallDiaryView* diary_ = nullptr;
    QWidget* listPage_ = nullptr;
    DateRangeTitle* listTitle_ = nullptr;
    GenericCrudGridPagination<HallReservation>* grid_ = nullptr;
};
