#pragma once

#include "features/folios/day_bookings.h"
#include "features/folios/folio_models.h"
#include "features/settings/rooms_models.h"

#include <QFrame>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;

// A day-list section's header: title, optional progress, the copy button for its room names and the
// optional expand toggle.
class BookingListSectionHeader : public QWidget {
    Q_OBJECT
public:
    BookingListSectionHeader(const QString& title, const QStringList& roomNames,
                             const std::optional<QString>& progressText, std::optional<double> progress,
                             bool showProgressBar, std::optional<bool> expanded,
                             std::function<void()> onToggle, QWidget* parent = nullptr);

    // The room names as the copy button puts them on the clipboard.
    static QString joinedRoomNames(const QStringList& roomNames);
};

// The one-tap step of a booking: a spinner while it runs, a locked pill, an outlined button (amber when the
// room is not ready for a check-in) or the "Manage Folio" text button.
class BookingListActionButton : public QWidget {
    Q_OBJECT
public:
    BookingListActionButton(const BookingListAction& action, const RoomReservationRead& reservation,
                            const QString& roomName, bool busy, QWidget* parent = nullptr);

    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    const BookingListAction& action() const { return action_; }
    // The button text of the action (its label's title; "Manage Folio" for opening the folio).
    QString text() const { return text_; }

Q_SIGNALS:
    void pressed();

private:
    void rebuild();

    BookingListAction action_;
    RoomReservationRead reservation_;
    QString roomName_;
    QString text_;
    QString tooltip_;
    bool busy_ = false;
};

// One booking as a row, one line from 668 pixels of its own width (with party size and meal plan from
// 1050), two lines below.
class BookingListRow : public QWidget {
    Q_OBJECT
public:
    BookingListRow(const RoomReservationRead& reservation, const Room& room, QWidget* action,
                   QWidget* parent = nullptr);

    enum class Layout { narrow, wide, full };
    Layout currentLayout() const { return layout_; }
    std::optional<QColor> stripeColor() const { return stripe_; }

Q_SIGNALS:
    void tapped();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void arrange(Layout layout);

    Layout layout_ = Layout::narrow;
    bool arranged_ = false;
    std::optional<QColor> stripe_;
    QWidget* content_ = nullptr;
    QLabel* room_ = nullptr;
    QLabel* guest_ = nullptr;
    QWidget* dot_ = nullptr;
    QLabel* datesWide_ = nullptr;
    QLabel* datesNarrow_ = nullptr;
    QWidget* stay_ = nullptr;
    QLabel* party_ = nullptr;
    QLabel* plan_ = nullptr;
    QWidget* badge_ = nullptr;
    QWidget* status_ = nullptr;
    QWidget* action_ = nullptr;
    // Holders of the one-line layout, replaced with it.
    QList<QWidget*> boxes_;
};

// Rows in one white framed block, a divider line between consecutive rows.
class BookingListRows : public QFrame {
    Q_OBJECT
public:
    explicit BookingListRows(const QList<QWidget*>& rows, QWidget* parent = nullptr);
};
