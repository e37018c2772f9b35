#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

#include <optional>

// Two values joined by a forward arrow on one line ("Jan 5 → Jan 9"), cut with an ellipsis when too long.
class ArrowedText : public QWidget {
    Q_OBJECT
public:
    ArrowedText(const QString& from, const QString& to, std::optional<QFont> font = std::nullopt,
                std::optional<QColor> textColor = std::nullopt,
                std::optional<QColor> arrowColor = std::nullopt, QWidget* parent = nullptr);

    void setTexts(const QString& from, const QString& to);
    QString from() const { return from_; }
    QString to() const { return to_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int arrowSpan() const;

    QString from_;
    QString to_;
    QColor textColor_;
    QColor arrowColor_;
};
