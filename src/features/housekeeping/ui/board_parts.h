#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QList>

class QPushButton;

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
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString value_;
    QColor color_;
    bool chosen_;
    bool dot_;
};

// Widgets in rows of the given number of equal cells, the last row keeping its empty cells.
QWidget* equalCellRows(const QList<QWidget*>& items, int columns, int columnSpacing, int rowSpacing);

// The bordered card of a board's summary pills.
QWidget* summaryCard(const QList<QWidget*>& pills, int columns);

// Puts a floating button back in the bottom-right corner of its parent after its text changed.
void placeFloatingButton(QWidget* button);

// The colour that marks an active "Select" or "All Incomplete" button and a selected card.
inline constexpr QRgb boardActiveColor = 0xFFFAFFCB;

// Marks an app-bar button as switched on with the active colour.
void setBoardButtonActive(QWidget* button, bool active);
