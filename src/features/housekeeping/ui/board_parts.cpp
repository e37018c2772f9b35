#include "features/housekeeping/ui/board_parts.h"

#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

QFont condensedFont(int pixelSize, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("IBMPlexSansCondensedRegular"),
                      QStringLiteral("IBM Plex Sans Condensed"), QApplication::font().family()});
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

SummaryPill::SummaryPill(const QString& value, const QString& label, const QColor& color, bool chosen,
                         bool dot, QWidget* parent)
    : QAbstractButton(parent), value_(value), color_(color), chosen_(chosen), dot_(dot) {
    setText(label);
    setToolTip(label.toHtmlEscaped());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize SummaryPill::sizeHint() const {
    const QFontMetrics metrics(condensedFont(15, QFont::Bold));
    return {metrics.horizontalAdvance(value_) + fontMetrics().horizontalAdvance(text()) + 40, 36};
}

QSize SummaryPill::minimumSizeHint() const {
    return {40, 36};
}

void SummaryPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (chosen_) {
        QColor fill = color_;
        fill.setAlphaF(0.12);
        QColor border = color_;
        border.setAlphaF(0.45);
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 6, 6);
    } else if (underMouse() || hasFocus()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(themeColor(ColorRole::surfaceContainerHigh));
        painter.drawRoundedRect(box, 6, 6);
    }
    int x = 8;
    if (dot_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        painter.drawEllipse(QRectF(x, height() / 2.0 - 4, 8, 8));
        x += 14;
    }
    const QFont countFont = condensedFont(15, QFont::Bold);
    painter.setFont(countFont);
    painter.setPen(themeColor(ColorRole::onSurface));
    const int countWidth = QFontMetrics(countFont).horizontalAdvance(value_);
    painter.drawText(QRect(x, 0, countWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, value_);
    x += countWidth + 6;
    painter.setFont(font());
    painter.setPen(themeColor(ColorRole::onSurfaceVariant));
    const QString elided = fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, width() - x - 6));
    painter.drawText(QRect(x, 0, width() - x - 6, height()), Qt::AlignVCenter | Qt::AlignLeft, elided);
}

QWidget* equalCellRows(const QList<QWidget*>& items, int columns, int columnSpacing, int rowSpacing) {
    auto* holder = new QWidget;
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(columnSpacing);
    grid->setVerticalSpacing(rowSpacing);
    columns = std::max(1, columns);
    for (int column = 0; column < columns; ++column) {
        grid->setColumnStretch(column, 1);
        grid->setColumnMinimumWidth(column, 0);
    }
    for (int index = 0; index < items.size(); ++index) {
        grid->addWidget(items[index], index / columns, index % columns);
    }
    return holder;
}

QWidget* summaryCard(const QList<QWidget*>& pills, int columns) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("housekeeping_summary"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(
        QStringLiteral("#housekeeping_summary { background: %1; border: 1px solid %2; "
                       "border-radius: 8px; }")
            .arg(themeColorName(ColorRole::surface), themeColorName(ColorRole::outlineVariant)));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(8, 8, 8, 8);
    column->addWidget(equalCellRows(pills, columns, 4, 8));
    return card;
}

void placeFloatingButton(QWidget* button) {
    QWidget* parent = button->parentWidget();
    if (!parent) {
        return;
    }
    button->adjustSize();
    const QSize hint = button->sizeHint().expandedTo(button->minimumSize());
    button->setGeometry(parent->width() - hint.width() - 16, parent->height() - hint.height() - 16,
                        hint.width(), hint.height());
    button->raise();
}

void setBoardButtonActive(QWidget* button, bool active) {
    button->setProperty("boardActive", active);
    // The app-bar button's own look, with the active colour in place of its transparent background.
    QColor hover = themeColor(ColorRole::onSurface);
    hover.setAlphaF(0.08);
    const QColor activeColor = QColor::fromRgba(boardActiveColor);
    button->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; color: %2; border: none; border-radius: 20px;"
                       " padding: 8px 12px; min-height: 24px; }"
                       "QToolButton:hover { background: %3; }")
            .arg(active ? cssColor(activeColor) : QStringLiteral("transparent"),
                 themeColorName(ColorRole::onSurface),
                 active ? cssColor(activeColor.darker(108)) : cssColor(hover)));
}
