#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

#include <optional>

// Two values joined by a forward arrow on one line ("Jan 5 → Jan 9"), cut with an ellipsis when too long; or,
// wrapping, with the end value on a second line when the two do not fit on one, so that both stay whole.
class ArrowedText : public QWidget {
    Q_OBJECT
public:
    ArrowedText(const QString& from, const QString& to, std::optional<QFont> font = std::nullopt,
                std::optional<QColor> textColor = std::nullopt,
                std::optional<QColor> arrowColor = std::nullopt, QWidget* parent = nullptr);

    void setTexts(const QString& from, const QString& to);
    QString from() const { return from_; }
    QString to() const { return to_; }

    // Whether the end value moves to a second line rather than being cut.
    void setWrapping(bool wrapping);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return wrapping_; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int arrowSpan() const;
    bool fitsOneLine(int width) const;
    void followToolTip(bool cut);

    QString from_;
    QString to_;
    QColor textColor_;
    QColor arrowColor_;
    bool wrapping_ = false;
    QString shownToolTip_;
};
