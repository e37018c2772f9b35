#pragma once

#include <QDialog>

class QScrollArea;

// The body of a bottom sheet: the content padded 24 at the sides and 16 above and below, scrolling when it is
// taller than the room left.
class ScrollableBottomSheet : public QWidget {
    Q_OBJECT
public:
    explicit ScrollableBottomSheet(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    QSize sizeHint() const override;
    // The height the content wants at the given width; wrapped texts are shorter on a wide sheet than the
    // natural size hint says.
    int preferredHeight(int width) const;

    // A modal sheet at the bottom of the parent's window (at most 700 wide), closed by Escape or a click
    // outside it; open it with QDialog::open or through the dialog provider.
    static QDialog* sheet(QWidget* parent, QWidget* child);

private:
    QWidget* child_;
    QScrollArea* scroll_;
};
