#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

// Cards in rows of equal cells, `columns` a row (the count the screen's grid gives for the window), or fewer
// where that many would leave a card less than its least width (its minimum size hint, in which its names
// and figures still read). Cards of a row are as tall as the tallest; a short last row keeps its empty
// places. The rows follow the widget's own width.
class CardRows : public QWidget {
public:
    CardRows(const QList<QWidget*>& cards, int columns, int columnSpacing, int rowSpacing,
             QWidget* parent = nullptr);

    void setColumns(int columns);
    // The cards a row at the current width.
    int shownColumns() const { return shownColumns_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int columnsFor(int width) const;
    int cardMinimum() const;
    // The height of each row at the width, and the cells' width.
    QList<int> rowHeights(int width, int* cellWidth = nullptr) const;
    void place();

    QList<QPointer<QWidget>> cards_;
    int columns_;
    int columnSpacing_;
    int rowSpacing_;
    int shownColumns_ = 0;
};
