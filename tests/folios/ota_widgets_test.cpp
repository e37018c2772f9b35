/*
 * Paints the triangle on a transparent 20 by 20 image and checks one pixel on each side of the
 * diagonal, then that only a changed colour calls for a repaint.
 */
#include "session/ui/ota_widgets.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

TEST(CornerTrianglePainterTest, FillsTheTopRightHalf) {
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // Its scope ends before the pixels are read, so that painting is finished.
        QPainter painter(&image);
        CornerTrianglePainter(QColor(0xFF4A8CFF)).paint(painter, QSizeF(20, 20));
    }
    EXPECT_EQ(image.pixel(17, 2), 0xFF4A8CFFu);
    EXPECT_EQ(qAlpha(image.pixel(2, 17)), 0);

    const CornerTrianglePainter blue(QColor(0xFF4A8CFF));
    EXPECT_FALSE(blue.shouldRepaint(CornerTrianglePainter(QColor(0xFF4A8CFF))));
    EXPECT_TRUE(blue.shouldRepaint(CornerTrianglePainter(QColor(0xFFFFD166))));
}

}  // namespace
