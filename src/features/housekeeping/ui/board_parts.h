#pragma once

#include "shared/ui/elided_line.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QStringList>

class QPushButton;
class QScrollArea;
class QStackedWidget;

#include <functional>

// The condensed face of the boards' compact labels at the given pixel size.
QFont condensedFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// One count of a board's summary card: a dot in its colour (optional), the bold count and the label. A chosen
// pill is tinted with its colour and framed by it.
class SummaryPill : public QAbstractButton {
    Q_OBJECT
public:
    SummaryPill(const QString& value, const QString& label, const QColor& color, bool chosen, bool dot,
                QWidget* parent = nullptr);

    QString value() const { return value_; }
    QString label() const { return text(); }
    bool isChosen() const { return chosen_; }
    // The labels of the other pills of the card: a shortened label keeps what tells it apart from them.
    void setNeighbours(const QStringList& labels);
    QSize sizeHint() const override;
    // The room in which the count is whole and the label reads (readableWidth).
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int leadWidth() const;

    QString value_;
    QStringList neighbours_;
    QColor color_;
    bool chosen_;
    bool dot_;
};

// Widgets in rows of the given number of equal cells, or fewer where a cell would get less than it needs to
// read (CardRows), the last row keeping its empty cells.
QWidget* equalCellRows(const QList<QWidget*>& items, int columns, int columnSpacing, int rowSpacing);

// The bordered card of a board's summary pills.
QWidget* summaryCard(const QList<QWidget*>& pills, int columns);

// Puts a floating button back in the bottom-right corner of its parent after its text changed.
void placeFloatingButton(QWidget* button);

// The colour that marks an active "Select" or "All Incomplete" button and a selected card.
inline constexpr QRgb boardActiveColor = 0xFFFAFFCB;

// Marks an app-bar button as switched on with the active colour.
void setBoardButtonActive(QWidget* button, bool active);

// A card or tile that takes clicks and Space or Enter as one tap.
class TapFrame : public QFrame {
public:
    explicit TapFrame(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> onTap_;
};

// The body of a housekeeping board: the first-load progress, a full-page notice, or the scrolling content
// with the reload overlay over it.
class BoardBody : public QWidget {
public:
    explicit BoardBody(const QString& scrollName, QWidget* parent = nullptr);

    void showProgress();
    // The failed-load notice: the fixed advice with the support address and the housekeeping help link.
    void showErrorNotice(const QString& name);
    void showInfoNotice(const QString& name, const QString& title, const QString& body);
    // Replaces the content, keeping the scroll position; the overlay blocks it while reloading.
    void showContent(QWidget* content, bool reloading);

private:
    void setNotice(QWidget* notice);

    QStackedWidget* pages_;
    QScrollArea* scroll_;
    QWidget* overlay_;
    QWidget* notice_ = nullptr;
};

// The extended floating button of the boards, in the given colour role's colour.
void styleFloatingButton(QPushButton* button, const QColor& color);
