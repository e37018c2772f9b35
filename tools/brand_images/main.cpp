// Draws the application's own brand pictures (icon, light and dark word marks, sign-in background) into the
// given folder. The pictures are checked in under assets/images; run this again only to change them:
//   QT_QPA_PLATFORM=offscreen build/tools/brand_images/dovrel-brand-images assets/images
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "core/app_assets.h"

namespace {

// Paints the icon, two word marks with swapped colours and a tall sign-in background with
// QPainter, and writes them to one folder. The door mark is set out in fractions of its box, so
// one function serves both the icon and the word marks at any size. The drawing functions return
// finished images; main creates the application object, loads the font the word marks need and
// then saves them all.
const QColor kPrimary(0x0E6682);
const QColor kDeep(0x06394A);
const QColor kAccent(0xF2B544);

// The mark: a door arch with a key-hole, read as "a place to stay".
void drawMark(QPainter& painter, const QRectF& box, const QColor& arch, const QColor& hole) {
    // Every measure comes from the width, so the box must be square. The painter is left without a
    // pen and with the hole's brush, so a caller that draws on must set its own.
    const qreal w = box.width();
    QPainterPath door;
    door.moveTo(box.left() + w * 0.18, box.bottom() - w * 0.14);
    door.lineTo(box.left() + w * 0.18, box.top() + w * 0.46);
    // Starts at 180 degrees, the circle's left end, and sweeps clockwise over the top. That end
    // lies at 0.14 + 0.32 = 0.46 of the width, where the line before it stops, so wall and arch
    // join without a step.
    door.arcTo(QRectF(box.left() + w * 0.18, box.top() + w * 0.14, w * 0.64, w * 0.64), 180, -180);
    door.lineTo(box.right() - w * 0.18, box.bottom() - w * 0.14);
    door.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(arch);
    painter.drawPath(door);
    painter.setBrush(hole);
    painter.drawEllipse(QPointF(box.center().x(), box.top() + w * 0.52), w * 0.075, w * 0.075);
    QPainterPath stem;
    stem.addRoundedRect(QRectF(box.center().x() - w * 0.035, box.top() + w * 0.55, w * 0.07, w * 0.16),
                        w * 0.02, w * 0.02);
    painter.drawPath(stem);
}

QImage appIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, size, size);
    background.setColorAt(0, kPrimary);
    background.setColorAt(1, kDeep);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.22, size * 0.22);
    drawMark(painter, QRectF(size * 0.14, size * 0.12, size * 0.72, size * 0.72), Qt::white, kDeep);
    painter.setBrush(kAccent);
    // The door ends at 0.12 + 0.72 * 0.86 = 0.739 of the size and this bar starts at 0.78, which
    // leaves a narrow gap.
    painter.drawRect(QRectF(size * 0.22, size * 0.78, size * 0.56, size * 0.05));
    return image;
}

QImage wordMark(const QString& family, const QColor& text, const QColor& hole) {
    const int height = 96;
    QFont font(family);
    font.setBold(true);
    font.setPixelSize(66);
    const QFontMetrics metrics(font);
    const QString name = QStringLiteral("Dovrel");
    const int textWidth = metrics.horizontalAdvance(name);
    // 96 for the mark, 12 for the gap, then the text with 8 spare pixels, since a glyph may reach
    // past its advance.
    QImage image(height + 12 + textWidth + 8, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawMark(painter, QRectF(0, 0, height, height), text, hole);
    painter.setPen(text);
    painter.setFont(font);
    painter.drawText(QRectF(height + 12, 0, textWidth + 8, height), Qt::AlignVCenter | Qt::AlignLeft, name);
    return image;
}

QImage background(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x0B4F66));
    sky.setColorAt(0.6, kPrimary);
    sky.setColorAt(1, QColor(0x2C8CA6));
    painter.fillRect(image.rect(), sky);
    QRadialGradient glow(QPointF(width * 0.72, height * 0.24), width * 0.5);
    glow.setColorAt(0, QColor(255, 214, 140, 120));
    glow.setColorAt(1, QColor(255, 214, 140, 0));
    painter.fillRect(image.rect(), glow);
    // Rows of lit windows: a quiet hotel front at dusk.
    painter.setPen(Qt::NoPen);
    const qreal cell = width / 9.0;
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 8; ++column) {
            // The pattern is fixed, so a rerun lights the same windows: in row 0 the columns 0, 2,
            // 5 and 7 give the remainders 0, 1, 0 and 1.
            const bool lit = ((row * 7 + column * 3) % 5) < 2;
            painter.setBrush(lit ? QColor(255, 220, 150, 170) : QColor(255, 255, 255, 28));
            painter.drawRoundedRect(
                QRectF(cell * (column + 0.75), height * 0.42 + row * cell * 0.95, cell * 0.55, cell * 0.6), 4,
                4);
        }
    }
    return image;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    registerAppAssets();
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("."));
    QDir().mkpath(out.path());
    QString family = QStringLiteral("Roboto Slab");
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/RobotoSlab-Bold.otf"));
    // A failed load gives -1; the name set above then stays and Qt looks for the nearest font it
    // has.
    if (id >= 0) {
        family = QFontDatabase::applicationFontFamilies(id).value(0, family);
    }
    // The chain stops at the first picture that can't be saved; the later ones are then not drawn,
    // and the exit code is 1.
    const bool saved =
        appIcon(256).save(out.filePath(QStringLiteral("app-icon.png"))) &&
        wordMark(family, Qt::white, kDeep).save(out.filePath(QStringLiteral("logo-white.png"))) &&
        wordMark(family, kDeep, Qt::white).save(out.filePath(QStringLiteral("logo-black.png"))) &&
        background(900, 1200).save(out.filePath(QStringLiteral("accounts-bg.jpg")), "JPG", 82);
    return saved ? 0 : 1;
}
