#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

// Booking cards in rows of a fixed number of columns, each card built only once it comes near the scrolled
// view: a section of hundreds of bookings costs the few cards the window shows.
class BookingCardGrid : public QWidget {
    Q_OBJECT
public:
    using Factory = std::function<QWidget*(int index)>;
    BookingCardGrid(int count, int columns, int cardHeight, Factory factory, QWidget* parent = nullptr);

    int builtCount() const;
    // Hands the built cards over to the caller; the grid keeps none.
    QList<QWidget*> releaseCards();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    static constexpr int gap = 12;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildShown();
    void placeCards();
    QRect cellRect(int index) const;

    int count_;
    int columns_;
    int cardHeight_;
    Factory factory_;
    QList<QWidget*> cards_;
    bool followingScroll_ = false;
};
