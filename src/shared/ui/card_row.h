#pragma once

#include <QWidget>

class QLabel;

// A label and a value on one row: the label cut with an ellipsis at 45 % of the row, then a gap (16 on narrow
// windows, 64 on wide ones), then the value aligned to the end.
class CardRow : public QWidget {
    Q_OBJECT
public:
    CardRow(const QString& label, QWidget* value, QWidget* parent = nullptr);
    CardRow(const QString& label, const QString& value, QWidget* parent = nullptr);

    QString labelText() const { return label_; }
    // The label as shown, possibly cut.
    QString shownLabel() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Geometry {
        QRect label;
        QRect value;
    };
    Geometry geometryFor(int width) const;
    int gap() const;

    QString label_;
    QLabel* labelView_;
    QWidget* value_;
};
