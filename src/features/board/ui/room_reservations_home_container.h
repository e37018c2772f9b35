#pragma once

#include "features/board/ui/quick_availability_dialog.h"
#include "features/bookings/board_window.h"
#include "features/day_list/day_list_input.h"
#include "features/folios/blocked_rooms.h"
#include "features/folios/ota_block.h"
#include "features/housekeeping/housekeeping_models.h"
#include "shared/models/rooms_models.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QPointer>
#include <QTime>
#include <QWidget>

#include <functional>
#include <optional>

class AppScaffold;
class BookingRangeBar;
class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;
class ReservationGridView;

// The board's views: the day list or the calendar grid, stored by these names.
enum class PreferredUi { box, calendarNormal };

// What the new-booking form opens with.
struct BookingFormPresets {
    QTime checkIn;
    QTime checkOut;
    std::optional<BookingRange> stay;
    std::optional<Room> room;
    QList<qint64> roomTypeIds;
    std::optional<qint64> ratePlan;
    std::optional<OTABlock> hold;
};

// The day list the board shows in its list view, built by the day-list area: the widget and how to hand it
// the board's data.
struct BoardDayList {
    QWidget* widget = nullptr;
    std::function<void(BoxViewInput)> setInput;
};

// What the day list asks of the board: the window loaded again, a day picked on its strip, a hold card
// clicked.
struct BoardDayListHooks {
    std::function<QCoro::Task<>()> reload;
    std::function<void(QDate)> selectDate;
    std::function<void(const OTABlock&)> holdTapped;
};

// The front desk's home: the window's bookings, blockers and holds on the calendar grid (or the day list),
// with the window bar, the exports, the unassigned-bookings alert and the new-booking button.
class RoomReservationHomeContainer : public QWidget {
    Q_OBJECT
public:
    explicit RoomReservationHomeContainer(QWidget* parent = nullptr);

    // Opens the new-booking form with its presets and completes when it is closed. The application plugs in
    // the form (the default pushes a placeholder page); tests replace it.
    using BookingFormOpener = std::function<QCoro::Task<>(QWidget* board, BookingFormPresets presets)>;
    static void setBookingFormOpener(BookingFormOpener opener);
    // Asks the quick availability quote; none when it closed without "Book". Tests replace it.
    using QuickCheckOpener =
        std::function<QCoro::Task<std::optional<QuickAvailabilityResult>>(QWidget* board)>;
    static void setQuickCheckOpener(QuickCheckOpener opener);
    // The getting-started help shown instead of the board until the property has room types and rooms.
    // Until a factory is set an empty page stands in.
    enum class HelpTopic { noRoomType, noRoom };
    using HelpScreenFactory = std::function<QWidget*(HelpTopic topic)>;
    static void setHelpScreenFactory(HelpScreenFactory factory);
    // The day list of the list view. Until a factory is set an empty page stands in.
    using DayListFactory = std::function<BoardDayList(BoardDayListHooks hooks)>;
    static void setDayListFactory(DayListFactory factory);
    // The window shown last in this run; none after "today" or at start.
    static std::optional<BookingRange>& lastRange();

    const BookingRange& range() const { return range_; }
    int windowDays() const { return windowDays_; }
    QDate selectedDate() const { return selectedDate_; }
    const QList<RoomReservationRead>& allBookings() const { return allBookings_; }
    const QList<RoomReservationRead>& boardBookings() const { return boardBookings_; }
    const QList<RoomReservationRead>& unassigned() const { return unassigned_; }
    const QList<BlockedRooms>& blockers() const { return blockers_; }
    const QList<OTABlock>& otaBlocks() const { return otaBlocks_; }
    const QList<RoomBoardRow>& roomBoard() const { return roomBoard_; }
    bool isLoading() const { return loading_; }
    bool hasFailed() const { return failed_; }
    PreferredUi preferredUi() const { return preferredUi_; }
    bool calendarZoomedIn() const { return calendarZoomedIn_; }
    bool bookingsListRows() const { return bookingsListRows_; }
    ReservationGridView* grid() const { return grid_; }
    QWidget* dayList() const { return dayList_.widget; }
    BookingRangeBar* rangeBar() const { return rangeBar_; }

    // The window operations of the bar, menu and buttons.
    void showRange(BookingRange range);
    void moveWeek(int direction);
    void setWindowDays(int days);
    void goToToday();
    void switchUi(PreferredUi ui);
    void toggleZoom();
    void updateUiSelectedDate(const QDate& date);
    QCoro::Task<> pickStart();
    QCoro::Task<> fetchReservations(BookingRange range, bool reselectToFirstBooking = false);
    QCoro::Task<> openCreateBookingForm(BookingFormPresets presets);
    QCoro::Task<> openQuickCheck();

    // The three downloads of the menu, from loaded data.
    QCoro::Task<> downloadDaySummary();
    QCoro::Task<> downloadBreakfastList();
    QCoro::Task<> downloadWindowSummary();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void asyncInit();
    QCoro::Task<> fetchBlockedRooms(BookingRange range);
    QCoro::Task<> fetchOTABlocks(BookingRange range);
    QCoro::Task<> fetchRoomBoard();
    void rebuild();
    void buildFrame();
    void updateBody();
    void updateGrid();
    void updateDayList();
    void updateFloating();
    void updateBanner();
    void fillMenu();
    QCoro::Task<> openBooking(RoomReservationRead booking);
    QCoro::Task<> openBlocker(BlockedRooms blocker);
    // The hold's dialog, for the grid's hold box and the day list's hold card alike: "Convert to Booking"
    // opens the new-booking form for the hold, and the board reloads once the form is closed.
    QCoro::Task<> openHold(OTABlock hold);
    QCoro::Task<> openBlockedRoomsList();
    QCoro::Task<> openActionNeeded();
    BookingFormPresets presetsFor(const std::optional<QDate>& day, const std::optional<Room>& room) const;
    bool isWide() const;

    BookingRange range_;
    int windowDays_ = defaultBookingWindowDays;
    int requestSeq_ = 0;
    QDate selectedDate_;
    QList<RoomReservationRead> allBookings_;
    QList<RoomReservationRead> boardBookings_;
    QList<RoomReservationRead> unassigned_;
    QList<BlockedRooms> blockers_;
    QList<OTABlock> otaBlocks_;
    QList<RoomBoardRow> roomBoard_;
    bool loading_ = true;
    bool failed_ = false;
    std::optional<QString> errorText_;
    PreferredUi preferredUi_ = PreferredUi::calendarNormal;
    bool calendarZoomedIn_ = false;
    bool bookingsListRows_ = false;
    bool firstBookingHintDismissed_ = false;

    QPointer<AppScaffold> scaffold_;
    BookingRangeBar* rangeBar_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    ReservationGridView* grid_ = nullptr;
    BoardDayList dayList_;
    QWidget* errorPage_ = nullptr;
    QWidget* overlay_ = nullptr;
    QWidget* banner_ = nullptr;
    QWidget* floating_ = nullptr;
    QToolButton* alert_ = nullptr;
    QLabel* alertBadge_ = nullptr;
    QToolButton* zoom_ = nullptr;
    QToolButton* viewToggle_ = nullptr;
    QToolButton* checkRates_ = nullptr;
    QMenu* menu_ = nullptr;
    bool opening_ = false;
    std::optional<HelpTopic> shownHelp_;
};
