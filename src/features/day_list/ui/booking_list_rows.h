#pragma once

#include "features/day_list/day_bookings.h"
#include "features/day_list/ui/booking_list_parts.h"
#include "shared/models/booking_status.h"
#include "shared/models/folio_models.h"
#include "shared/models/rooms_models.h"
#include "shared/ui/app_icons.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPixmap>
#include <QSet>
#include <QWidget>

#include <optional>

class QVariantAnimation;

// One booking as a row of the day list: every text and colour worked out once when the list is built, so
// that painting only draws.
struct BookingListRow {
    // One line from 668 pixels of the row's own width (with party size and meal plan from 1050), two or more
    // below; a block of rows takes the one-line forms only while every column of theirs reads whole.
    enum class Layout { narrow, wide, full };

    qint64 id = 0;
    // The room's name, or the room type's name in amber when no room is assigned.
    QString room;
    bool unassigned = false;
    QString guest;
    bool cancelled = false;
    std::optional<QColor> agencyColor;
    QString agencyLabel;
    QString datesWide;
    QString datesNarrow;
    bool hourly = false;
    QString stay;
    QString party;
    QString plan;
    std::optional<qint64> boardStatus;
    BookingStatusAndColor status;
    std::optional<QColor> stripe;
    // None when the booking has no next step.
    std::optional<BookingListActionLook> action;

    static BookingListRow of(const RoomReservationRead& reservation, const Room& room,
                             const std::optional<BookingListAction>& action);
};

// The widths the columns of the one-line layouts take at least: what the widest row of a block needs for
// each to read whole.
struct BookingListColumns {
    int room = 0;
    int guest = 0;  // with the travel-agency dot after the name
    int dates = 0;
    int stay = 0;
    int party = 0;
    int plan = 0;
    int badge = 0;
    int status = 0;
    int action = 0;

    BookingListColumns united(const BookingListColumns& other) const;
};

// The rows of one day-list section in a white framed block, painted by this one widget however many
// bookings the section holds. The rows and their action buttons answer the mouse, the keyboard and tooltips
// as buttons would: Up and Down move between rows, Left and Right between a row and its button, Return or
// Space presses what has the focus.
class BookingListRows : public QWidget {
    Q_OBJECT
public:
    explicit BookingListRows(QWidget* parent = nullptr);

    void setRows(QList<BookingListRow> rows);
    const QList<BookingListRow>& rows() const { return rows_; }
    // Bookings whose action runs show the spinner in place of their button and take no press.
    void setBusy(const QSet<qint64>& busy);
    BookingListRow::Layout currentLayout() const;
    bool spinning() const;

    // What this block's own rows need of each column.
    const BookingListColumns& needs() const { return needs_; }
    // Widths the columns take at least, for the blocks of one list to line up their columns.
    void setColumnFloor(const BookingListColumns& floor);
    // Gives every block the columns of the widest of them.
    static void lineUp(const QList<BookingListRows*>& blocks);

    // What the list shows under a key, "list_row_<id>" or "list_action_<id>", in this widget's coordinates.
    struct Item {
        QRect rect;
        BookingListRow::Layout layout = BookingListRow::Layout::narrow;
        std::optional<QColor> stripe;
        std::optional<BookingListActionLook> action;
        bool busy = false;
    };
    std::optional<Item> item(const QString& key) const;

    // Puts the keyboard focus on the first or last row.
    void focusEdge(bool first);
    int focusedRow() const { return focusRow_; }
    bool actionFocused() const { return focusOnAction_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void tapped(qint64 id);
    void actionPressed(qint64 id);
    // Up from the first row or Down from the last: the neighbouring section may take the focus.
    void leftAtEdge(bool down);
    // A new font changed what the rows need of their columns: the list lines its blocks up again.
    void needsChanged();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Parts;
    // The widths and sizes a row's parts need to read whole, measured once per font.
    struct Measures {
        int room = 0;
        int guest = 0;
        int datesWide = 0;
        int datesNarrow = 0;
        int stay = 0;
        int party = 0;
        int plan = 0;
        QSize badge;
        QSize status;
        QSize action;
    };
    void measure();
    BookingListColumns columns() const;
    BookingListRow::Layout layoutAt(int rowWidth) const;
    Parts partsOf(int index) const;
    Parts oneLineParts(int index, const QRect& row, BookingListRow::Layout layout) const;
    Parts narrowParts(int index, int top, int rowWidth) const;
    // The top of each row and, last, the bottom of the rows, at a width of the block.
    QList<int> rowTops(int width) const;
    const QList<int>& currentTops() const;
    QRect rowRect(int index) const;
    // The row whose place (with the line under it) holds this height, the first or last beyond the rows.
    int rowIndexAt(int y) const;
    int rowAt(const QPoint& point) const;
    bool pressable(int index) const;
    void paintRow(QPainter& painter, int index);
    void paintAction(QPainter& painter, const BookingListRow& row, const QRect& rect, bool hovered);
    void moveFocus(int row, bool onAction);
    void updateSpinner();
    QPixmap icon(AppIcon which, const QColor& color, int size) const;

    QList<BookingListRow> rows_;
    QList<Measures> measures_;
    BookingListColumns needs_;
    BookingListColumns floor_;
    mutable int topsWidth_ = -1;
    mutable QList<int> tops_;
    QSet<qint64> busy_;
    QVariantAnimation* spin_ = nullptr;
    int hoverRow_ = -1;
    bool hoverAction_ = false;
    int pressRow_ = -1;
    bool pressAction_ = false;
    int focusRow_ = 0;
    bool focusOnAction_ = false;
    mutable QHash<QString, QPixmap> icons_;
};
