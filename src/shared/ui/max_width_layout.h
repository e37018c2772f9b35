#pragma once

#include <QLayout>

// Holds one widget centred horizontally, as wide as the space allows up to a maximum width (forms, notices
// and dialogs are never wider than 700). Content that does not grow vertically sits at the top at its natural
// height.
class MaxWidthLayout : public QLayout {
public:
    explicit MaxWidthLayout(int maxWidth, QWidget* parent = nullptr);
    ~MaxWidthLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override;
    void setGeometry(const QRect& rect) override;

private:
    int innerWidth(int outerWidth) const;

    int maxWidth_;
    QLayoutItem* item_ = nullptr;
};

// Wraps the content into a widget whose layout centres it with the given maximum width.
QWidget* withMaxWidth(QWidget* content, int maxWidth);
