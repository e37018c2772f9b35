/*
 * Measures and paints two texts with an arrow between them. The size hints, fitsOneLine() and
 * paintEvent() all reckon with the same arrowSpan(), so the space a layout grants matches what is
 * drawn. The wrapping flag decides whether a narrow width leads to a second line or to cut text,
 * and painting also updates the tooltip, since only then is the actual width known.
 */
#include "shared/ui/arrowed_text.h"

#include "shared/ui/app_icons.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/readable_text.h"
#include "shared/ui/theme_roles.h"

#include <QPainter>

namespace {
constexpr int kArrowSize = 12;
constexpr int kArrowGap = 8;
}  // namespace

ArrowedText::ArrowedText(const QString& from, const QString& to, std::optional<QFont> font,
                         std::optional<QColor> textColor, std::optional<QColor> arrowColor, QWidget* parent)
    : QWidget(parent),
      from_(from),
      to_(to),
      textColor_(textColor.value_or(themeColor(ColorRole::onSurface))),
      arrowColor_(arrowColor.value_or(themeColor(ColorRole::secondary))) {
    setObjectName(QStringLiteral("arrowed_text"));
    setFont(font.value_or(themeFont(TextRole::bodyMedium)));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(from + QStringLiteral(" → ") + to);
}

void ArrowedText::setTexts(const QString& from, const QString& to) {
    from_ = from;
    to_ = to;
    setAccessibleName(from + QStringLiteral(" → ") + to);
    // The size hint depends on both texts, so the layout has to ask again; the tooltip follows
    // with the next paint.
    updateGeometry();
    update();
}

int ArrowedText::arrowSpan() const {
    // 8 + 12 + 8 = 28 pixels.
    return kArrowGap + kArrowSize + kArrowGap;
}

QSize ArrowedText::sizeHint() const {
    const QFontMetrics metrics(font());
    return {textAdvance(from_, font()) + arrowSpan() + textAdvance(to_, font()) + 2,
            std::max(metrics.height(), kArrowSize)};
}

QSize ArrowedText::minimumSizeHint() const {
    if (wrapping_) {
        const QFontMetrics metrics(font());
        // Wide enough for the longer of the two lines. With texts of 40 and 60 pixels that is
        // max(40 + 28, 60) + 2 = 70.
        const int least = std::max(textAdvance(from_, font()) + arrowSpan(), textAdvance(to_, font())) + 2;
        return {least, heightForWidth(least)};
    }
    // Without wrapping both texts may be cut away entirely, so only the arrow and its gaps are
    // claimed.
    return {arrowSpan(), sizeHint().height()};
}

void ArrowedText::setWrapping(bool wrapping) {
    wrapping_ = wrapping;
    // Replaces the whole size policy, including one the owner set earlier. The height must not be
    // fixed while wrapping, or the second line would get no room.
    QSizePolicy policy(QSizePolicy::Preferred, wrapping ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    policy.setHeightForWidth(wrapping);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

bool ArrowedText::fitsOneLine(int width) const {
    const QFontMetrics metrics(font());
    return textAdvance(from_, font()) + textAdvance(to_, font()) <= std::max(0, width - arrowSpan());
}

int ArrowedText::heightForWidth(int width) const {
    const int line = std::max(QFontMetrics(font()).height(), kArrowSize);
    return wrapping_ && !fitsOneLine(width) ? 2 * line : line;
}

// A cut line shows its whole as tooltip; a tooltip of the owner's stays.
void ArrowedText::followToolTip(bool cut) {
    // A tooltip that differs from the last one set here belongs to the owner and is left alone.
    if (!toolTip().isEmpty() && toolTip() != shownToolTip_) {
        return;
    }
    shownToolTip_ = cut ? plainToolTip(from_ + QStringLiteral(" \u2192 ") + to_) : QString();
    // Runs on every paint, so the tooltip is set only when it changes.
    if (toolTip() != shownToolTip_) {
        setToolTip(shownToolTip_);
    }
}

void ArrowedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(textColor_);
    const QFontMetrics metrics(font());
    // When the line is too long the end value is cut first, then the start value.
    QString from = from_;
    QString to = to_;
    const int room = std::max(0, width() - arrowSpan());
    if (textAdvance(from_, font()) + textAdvance(to_, font()) > room) {
        // At a width of 100 the room is 72. Texts of 50 and 40 pixels do not fit, so the start
        // value gets 51 and the end value the remaining 21.
        const int fromWidth = std::min(textAdvance(from_, font()) + 1, room);
        from = metrics.elidedText(from_, Qt::ElideRight, fromWidth);
        to = metrics.elidedText(to_, Qt::ElideRight, std::max(0, room - fromWidth));
    }
    followToolTip(from != from_ || to != to_);
    if (wrapping_ && !fitsOneLine(width())) {
        // The start value and the arrow on the first line, the end value under them.
        const int line = std::max(metrics.height(), kArrowSize);
        // drawText takes the baseline, not the top: a line of 16 with a font height of 16 and an
        // ascent of 12 gives 0 + 12.
        const int first = (line - metrics.height()) / 2 + metrics.ascent();
        const QString start = metrics.elidedText(from_, Qt::ElideRight, std::max(0, width() - arrowSpan()));
        const QString end = metrics.elidedText(to_, Qt::ElideRight, width());
        followToolTip(start != from_ || end != to_);
        painter.drawText(0, first, start);
        painter.drawPixmap(metrics.horizontalAdvance(start) + kArrowGap, (line - kArrowSize) / 2,
                           appIconPixmap(AppIcon::arrowForward, arrowColor_, kArrowSize));
        painter.drawText(0, line + first, end);
        return;
    }
    const int baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(0, baseline, from);
    // Measured on the text as drawn, so the arrow closes up to a shortened start value.
    const int arrowLeft = metrics.horizontalAdvance(from) + kArrowGap;
    painter.drawPixmap(arrowLeft, (height() - kArrowSize) / 2,
                       appIconPixmap(AppIcon::arrowForward, arrowColor_, kArrowSize));
    painter.drawText(arrowLeft + kArrowSize + kArrowGap, baseline, to);
}
