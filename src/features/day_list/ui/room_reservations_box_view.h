#pragma once

#include "features/bookings/board_window.h"
#include "features/day_list/day_bookings.h"
#include "features/day_list/day_list_input.h"
#include "features/folios/blocked_rooms.h"
#include "features/folios/ota_block.h"
#include "features/housekeeping/housekeeping_models.h"
#include "shared/models/folio_balance.h"
#include "shared/models/folio_models.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QVariant>
#include <QWidget>

#include <functional>

class BookingCardGrid;
class BookingListActionButton;
class BookingListRows;
class QButtonGroup;
class QLineEdit;
class QPropertyAnimation;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The board's day list: a strip of the window's days, the selected day's figures and its bookings by what
// happens to them that day, each with its one-tap next step.
class RoomReservationsBoxView : public QWidget {
    Q_OBJECT
public:
    using Reload = std::function<QCoro::Task<>()>;
    using SelectDate = std::function<void(QDate)>;
    RoomReservationsBoxView(Reload reload, SelectDate selectDate, QWidget* parent = nullptr);

    void setInput(BoxViewInput input);
    const BoxViewInput& input() const { return input_; }

    // Opens the folio screen on a tab and completes with its result (a booking id to open, or nothing).
    // The application plugs in the folio screen; the default pushes a placeholder page at its location.
    using FolioScreenOpener = std::function<QCoro::Task<QVariant>(QWidget* from, FolioDetailRead folio,
                                                                  FolioBalance balance, int tab)>;
    static void setFolioScreenOpener(FolioScreenOpener opener);

    // Figures of the shown state, for the screen's own checks and tests.
    int allCount() const { return allCount_; }
    int toDoCount() const { return toDoCount_; }
    const QSet<qint64>& busyReservations() const { return busy_; }
    QWidget* dayStrip() const;
    // The painted rows of the shown sections, in order (rows mode).
    const QList<BookingListRows*>& shownRows() const { return shownRows_; }
    // The strip offset that shows the selected day with one day before it; none when it lies before the
    // window.
    std::optional<int> stripTargetFor(const QDate& date) const;
    // The width of one day's slot on the strip.
    int stripPitch() const;

    QCoro::Task<> refresh();

Q_SIGNALS:
    // A hold card was clicked: the board shows the hold and offers to convert it.
    void holdTapped(const OTABlock& hold);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void restorePreferences();
    void rebuildStrip();
    // Places the strip's days in their slots, keeping the first day in view where the slots change width.
    void layoutStrip();
    void scrollToSelectedDate();
    void rebuildAll();
    void rebuildSummary();
    void rebuildSections();
    void updateFilterCounts();
    void setBusy(qint64 id, bool busy);
    QWidget* bookingsContent(const QString& section, const QList<RoomReservationRead>& bookings);
    BookingListRows* rowsOf(const QString& section);
    BookingCardGrid* cardGridOf(const QString& section);
    // The height of every booking card at a cell's width.
    int cardHeightAt(int cellWidth);
    void dropBuiltCards();
    void runActionOf(qint64 id);
    QWidget* actionFor(const RoomReservationRead& booking);
    QWidget* holdCard(const OTABlock& hold);
    Room roomOf(const RoomReservationRead& booking) const;
    bool matches(const RoomReservationRead& booking) const;
    bool holdMatches(const OTABlock& hold) const;
    bool narrow() const;
    // How the filter bar stands: segments above a full-width field on narrow windows, one line on wide ones,
    // or the field below the segments where a wide window's list has too little room for one line.
    enum class FilterShape { unset, stacked, oneLine, searchBelow };
    static constexpr int searchWidth = 280;
    FilterShape filterShapeFor() const;
    void placeFilterBar();
    // Cards per row: by window width, yet never so many that a card gets narrower than its content needs.
    int cardColumns() const;
    void storeToggle(const char* key, bool value);

    QCoro::Task<> runAction(RoomReservationRead booking, BookingListAction action);
    QCoro::Task<> openFolioBilling(RoomReservationRead booking);
    QCoro::Task<> openBooking(RoomReservationRead booking);

    Reload reload_;
    SelectDate selectDate_;
    BoxViewInput input_;
    bool hasInput_ = false;

    bool summaryExpanded_ = true;
    bool continuingExpanded_ = true;
    bool cancelledExpanded_ = false;
    bool toDoOnly_ = false;
    QString query_;
    // Every booking whose action runs: one action's end must not free another booking's button.
    QSet<qint64> busy_;

    // Computed from the input on every change.
    QList<DayBookings> days_;
    std::optional<DayBookings> day_;
    QList<OTABlock> dayHolds_;
    QHash<qint64, BookingListAction> actions_;
    QList<RoomReservationRead> hourly_, checkIns_, checkOuts_, continuing_, cancelled_;
    int allCount_ = 0;
    int toDoCount_ = 0;
    bool wasNarrow_ = false;
    FilterShape filterShape_ = FilterShape::unset;
    int shownCardColumns_ = 0;
    // The booking the cards' height is measured on, and the heights by cell width, for the data shown.
    std::optional<RoomReservationRead> cardSample_;
    QHash<int, int> cardHeights_;
    // What the window's days were worked out from; a new selected date alone keeps them.
    BoxViewInput daysFrom_;
    QList<Room> daysRooms_;
    bool daysComputed_ = false;
    bool stripDirty_ = true;
    // The strip is to scroll to the selected day as soon as it shows.
    bool stripScrollPending_ = false;
    // The slot width the strip's days are placed at; 0 before they are placed.
    int shownStripPitch_ = 0;
    int shownStripWidth_ = 0;

    QWidget* stripHolder_ = nullptr;
    QScrollArea* strip_ = nullptr;
    QWidget* stripContent_ = nullptr;
    QPropertyAnimation* stripAnimation_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QScrollArea* listScroll_ = nullptr;
    QWidget* summaryHolder_ = nullptr;
    QWidget* filterBar_ = nullptr;
    QToolButton* filterAll_ = nullptr;
    QToolButton* filterToDo_ = nullptr;
    QLineEdit* search_ = nullptr;
    QWidget* sectionsHolder_ = nullptr;
    QWidget* notice_ = nullptr;
    QMultiHash<qint64, QPointer<BookingListActionButton>> buttons_;
    // One painted block per section, kept across rebuilds: a day change or a keystroke only hands it new
    // rows.
    QHash<QString, BookingListRows*> rows_;
    // Likewise one card grid per section, whose cards a later rebuild takes back where they are.
    QHash<QString, BookingCardGrid*> cardGrids_;
    // The summary card's look and its figures' labels, kept while a day change only changes the figures.
    QString summaryShape_;
    QHash<QString, QPointer<QLabel>> summaryValues_;
    QList<BookingListRows*> shownRows_;
    QHash<qint64, RoomReservationRead> dayBookings_;
    QHash<qint64, Room> roomsById_;
};
