#pragma once

#include <QAbstractButton>

// A tappable area that holds other widgets (a header, a list row, a link panel): the whole area takes clicks,
// the keyboard focus and Space or Enter, and shows a light highlight on hover and focus.
class TapArea : public QAbstractButton {
    Q_OBJECT
public:
    explicit TapArea(QColor highlight, int radius = 6, QWidget* parent = nullptr);

    // A fill under the highlight (a link panel); none by default.
    void setBackground(const QColor& background) { background_ = background; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor highlight_;
    QColor background_;
    int radius_;
};
