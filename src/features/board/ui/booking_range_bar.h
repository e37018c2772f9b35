#pragma once

#include "features/bookings/board_window.h"

#include <QWidget>

class QHBoxLayout;
class QMenu;
class QPushButton;
class QToolButton;

// The bar in the board's title that shows the window and moves it by a week, picks its start, returns to
// today and sets its length. It holds no window of its own: the board sets what it shows and answers its
// signals. From 540 pixels of its own width it uses the wide layout with a segmented length control, below
// that a compact row with a length menu.
class BookingRangeBar : public QWidget {
    Q_OBJECT
public:
    explicit BookingRangeBar(QWidget* parent = nullptr);

    static constexpr int wideFrom = 540;

    void setRange(const BookingRange& range);
    void setIncludesToday(bool includesToday);
    void setShowWindowLength(bool show);

    bool isWide() const { return wide_; }
    QString startText() const { return startText_; }
    QString endText() const { return endText_; }
    // The fixed width of the dates box in the current form.
    int datesBoxWidth() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void previousWeek();
    void nextWeek();
    void pickStart();
    void today();
    void windowDaysChosen(int days);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();
    void refresh();
    QFont datesFont() const;

    BookingRange range_;
    bool includesToday_ = true;
    bool showWindowLength_ = true;
    bool wide_ = true;
    QString startText_;
    QString endText_;
    QHBoxLayout* row_;
    QToolButton* previous_;
    QToolButton* dates_;
    QToolButton* next_;
    QPushButton* today_;
    QWidget* segments_;
    QList<QToolButton*> segmentButtons_;
    QToolButton* lengthMenuButton_;
    QMenu* lengthMenu_;
};
