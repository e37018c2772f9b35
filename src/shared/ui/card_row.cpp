/*
 * Lays a caption and a value side by side without a layout object: geometryFor computes both
 * rectangles from a width, and the size hints, heightForWidth and resizeEvent all go through it,
 * so the height reported to the outer layout matches what is drawn. label_ keeps the full text,
 * while labelView_ holds only what fits.
 */
#include "shared/ui/card_row.h"
#include "shared/ui/plain_label.h"

#include "shared/ui/theme_roles.h"
#include "shared/ui/window_width.h"

#include <QLabel>

namespace {

QLabel* valueLabel(const QString& text) {
    auto* label = plainLabel(text);
    label->setFont(themeFont(TextRole::bodyMedium));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(true);
    return label;
}

}  // namespace

CardRow::CardRow(const QString& label, QWidget* value, QWidget* parent)
    : QWidget(parent), label_(label), labelView_(plainLabel({}, this)), value_(value) {
    setObjectName(QStringLiteral("card_row"));
    labelView_->setObjectName(QStringLiteral("card_row_label"));
    labelView_->setFont(themeFont(TextRole::bodyMedium));
    labelView_->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    labelView_->setToolTip(plainToolTip(label));
    value_->setParent(this);
    // The height-for-width flag makes the outer layout ask heightForWidth, so a wrapped value gets
    // its extra lines.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Wraps the text in a label and delegates, so both kinds of value share one path.
CardRow::CardRow(const QString& label, const QString& value, QWidget* parent)
    : CardRow(label, valueLabel(value), parent) {}

int CardRow::gap() const {
    return isWideWindow(this) ? 64 : 16;
}

// At width 300 on a narrow window a long label stops at 135 (45 %), the value starts no further
// left than 151 and gets at most 149. A shorter value keeps its hinted width and sits against the
// right edge.
CardRow::Geometry CardRow::geometryFor(int width) const {
    const QFontMetrics metrics(labelView_->font());
    const int labelWidth = std::min(metrics.horizontalAdvance(label_) + 1, width * 45 / 100);
    const int valueLeft = labelWidth + gap();
    const int valueRoom = std::max(0, width - valueLeft);
    const int valueWidth = std::min(value_->sizeHint().width(), valueRoom);
    // A value never gets less than its least height: given less, it would stand out of the row.
    const int valueHeight = std::max(
        value_->hasHeightForWidth() ? value_->heightForWidth(valueWidth) : value_->sizeHint().height(),
        value_->minimumHeight());
    const int height = std::max({metrics.height(), valueHeight, 24});
    return {QRect(0, 0, labelWidth, height), QRect(width - valueWidth, 0, valueWidth, height)};
}

QString CardRow::shownLabel() const {
    return labelView_->text();
}

QSize CardRow::sizeHint() const {
    const QFontMetrics metrics(labelView_->font());
    const int width = metrics.horizontalAdvance(label_) + gap() + value_->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize CardRow::minimumSizeHint() const {
    // Before the row has a width, 300 stands in for it. A least width of 0 lets the row shrink
    // freely.
    return {0, heightForWidth(width() > 0 ? width() : 300)};
}

int CardRow::heightForWidth(int width) const {
    return geometryFor(width).label.height();
}

void CardRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const Geometry geometry = geometryFor(width());
    labelView_->setGeometry(geometry.label);
    // Elides from label_, not from the shown text, so a row that grows again gets its whole label
    // back.
    labelView_->setText(
        QFontMetrics(labelView_->font()).elidedText(label_, Qt::ElideRight, geometry.label.width()));
    value_->setGeometry(geometry.value);
}
