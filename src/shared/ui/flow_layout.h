#pragma once

#include <QLayout>
#include <QList>

// Lays its items out left to right and wraps them onto further lines, like words in a paragraph.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 8, int verticalSpacing = 8);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override { return minimumSize(); }
    // Centres each line in the available width instead of starting it at the left, and each item on its
    // line's middle.
    void setCentered(bool centered) { centered_ = centered; }
    // Ends each line at the right edge, as a row of buttons under a form does.
    void setAlignedToEnd(bool end) { end_ = end; }
    // Sets each item on its line's middle, the lines still starting at the left.
    void setItemsOnLineMiddle(bool middle) { middle_ = middle; }
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int horizontalSpacing_;
    int verticalSpacing_;
    bool centered_ = false;
    bool middle_ = false;
    bool end_ = false;
};
