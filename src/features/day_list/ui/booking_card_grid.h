#pragma once

#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

class QTimer;

// Booking cards in rows of a fixed number of columns, each card built only once it comes into the scrolled
// view: a section of hundreds of bookings costs the few cards the window shows. The cards a quarter of a view
// above and below follow once the grid is painted, so that a short scroll finds them ready without the view
// waiting for them. The grid stays for its section: a card asked for again under the same key (the same
// booking and step, after a keystroke or on another day) is taken back where it is, since moving a styled
// card to another parent costs about as much as building it.
class BookingCardGrid : public QWidget {
    Q_OBJECT
public:
    // The key of a cell's card; a card is taken back only under the key it was built for.
    using KeyOf = std::function<QString(int index)>;
    // Builds the card of a cell as a child of `grid`, or makes ready the card `kept` that this grid built
    // before under the cell's key (kept is null when there is none) and returns it. A card built in its place
    // is styled once; one built apart would be styled again when moved into the grid.
    using Factory = std::function<QWidget*(int index, QWidget* kept, QWidget* grid)>;
    // The height every card takes at a cell's width (cards wrap their lines on narrow cells).
    using HeightForWidth = std::function<int(int cellWidth)>;

    explicit BookingCardGrid(QWidget* parent = nullptr);

    // New cells. The cards built before are taken back by the cells that ask for their keys; the others wait
    // hidden (the most recent ones) for a later set of cells, such as the day before again.
    void setCards(int count, int columns, HeightForWidth cardHeight, KeyOf keyOf, Factory factory);
    // Drops every card built, for data that changed.
    void dropCards();
    int builtCount() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    static constexpr int gap = 12;
    // How many cards not shown a grid keeps for later.
    static constexpr int keptCards = 96;
    // How long the grid waits after a paint before building the cards around the view.
    static constexpr int aroundDelayMs = 50;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Builds the cards of the cells in view, and marks those around it for after the next paint.
    void buildShown();
    void buildAround();
    // The part of the grid inside the scrolled view, with `margin` of the view's height more on either side.
    QRect shownPart(double margin) const;
    void build(const QRect& part);
    void placeCards();
    void hideKept();
    void dropKept();
    QRect cellRect(int index) const;
    int cellWidth(int width) const;
    void followCardHeight();

    int count_ = 0;
    int columns_ = 1;
    int cardHeight_ = 0;
    HeightForWidth heightForWidth_;
    KeyOf keyOf_;
    Factory factory_;
    QList<QWidget*> cards_;
    QStringList keys_;
    // Cards built for earlier cells and not shown now, by key, oldest first in keptOrder_.
    QHash<QString, QWidget*> kept_;
    QStringList keptOrder_;
    bool followingScroll_ = false;
    // Cells around the view are still to be built once the grid has been painted and left alone a moment.
    bool aroundPending_ = false;
    QTimer* aroundTimer_ = nullptr;
};
