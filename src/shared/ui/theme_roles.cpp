/*
 * Turns colour and text roles into the concrete colours and fonts that widgets paint with.
 * themeColor() is the one table of colours, which themeColorName() passes through cssColor() for
 * use in style sheets. themeFont() looks up size, weight and family kind in styleOf() and lays
 * them over the application's font.
 */
#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

// The hex values carry no alpha, and QColor makes such colours opaque; callers that need a
// translucent tint set the alpha on their copy.
QColor themeColor(ColorRole role) {
    switch (role) {
        case ColorRole::primary:
            return QColor(0x0E6682);
        case ColorRole::onPrimary:
            return Qt::white;
        case ColorRole::primaryContainer:
            return QColor(0xBDE9FF);
        case ColorRole::onPrimaryContainer:
            return QColor(0x001F2A);
        case ColorRole::secondary:
            return QColor(0x456270);
        case ColorRole::onSecondary:
            return Qt::white;
        case ColorRole::secondaryContainer:
            return QColor(0xC8E7F7);
        case ColorRole::onSecondaryContainer:
            return QColor(0x001F2A);
        case ColorRole::onSecondaryFixed:
            return QColor(0x0E1D25);
        case ColorRole::tertiary:
            return QColor(0x5F5A7B);
        case ColorRole::surface:
            return QColor(0xF4FAFE);
        case ColorRole::onSurface:
            return QColor(0x171C1F);
        case ColorRole::onSurfaceVariant:
            return QColor(0x3D484E);
        case ColorRole::surfaceContainerLowest:
            return Qt::white;
        case ColorRole::surfaceContainerLow:
            return QColor(0xEEF5F8);
        case ColorRole::surfaceContainer:
            return QColor(0xE8EFF3);
        case ColorRole::surfaceContainerHigh:
            return QColor(0xE2E9ED);
        case ColorRole::surfaceContainerHighest:
            return QColor(0xDDE3E7);
        case ColorRole::outline:
            return QColor(0x6C797F);
        case ColorRole::outlineVariant:
            return QColor(0xBBC9D0);
        case ColorRole::error:
            return QColor(0xBA1A1A);
        case ColorRole::onError:
            return Qt::white;
        case ColorRole::errorContainer:
            return QColor(0xFFDAD6);
        case ColorRole::onErrorContainer:
            return QColor(0x410002);
        case ColorRole::scrim:
            return Qt::black;
    }
    // Reached only by a value outside the enum. With no default case above, the compiler can warn
    // when a new role has no colour.
    return Qt::black;
}

namespace {

struct TextStyle {
    int pixelSize;
    QFont::Weight weight;
    // True puts the slab families ahead of the application's own family.
    bool slab;
};

TextStyle styleOf(TextRole role) {
    switch (role) {
        case TextRole::headlineLarge:
            return {32, QFont::Bold, true};
        case TextRole::headlineMedium:
            return {28, QFont::Bold, true};
        case TextRole::headlineSmall:
            return {24, QFont::Bold, true};
        case TextRole::titleLarge:
            return {22, QFont::Normal, true};
        case TextRole::titleMedium:
            return {16, QFont::Bold, true};
        case TextRole::titleSmall:
            return {14, QFont::Bold, true};
        case TextRole::bodyLarge:
            return {16, QFont::Normal, false};
        case TextRole::bodyMedium:
            return {14, QFont::Normal, false};
        case TextRole::bodySmall:
            return {12, QFont::Normal, false};
        case TextRole::labelLarge:
            return {14, QFont::Medium, false};
    }
    return {14, QFont::Normal, false};
}

}  // namespace

QFont themeFont(TextRole role) {
    const TextStyle style = styleOf(role);
    // Starting from the application's font keeps whatever is not set below, such as the family of
    // the body and label styles.
    QFont font = QApplication::font();
    if (style.slab) {
        // The families are tried in order, later ones filling in glyphs the earlier lack. The
        // application's own family is read before the list replaces it, and comes last.
        font.setFamilies({QStringLiteral("RobotoSlab"), QStringLiteral("Roboto Slab"),
                          QStringLiteral("NotoSansThai"), QStringLiteral("NotoSansJP"), font.family()});
    }
    // A pixel size replaces any point size of the application's font, so the styles do not follow
    // changes to that size.
    font.setPixelSize(style.pixelSize);
    font.setWeight(style.weight);
    return font;
}

QString cssColor(const QColor& color) {
    // The hex form has no room for alpha, so it serves opaque colours only. Qt style sheets take
    // alpha as 0 to 255: black at 128 becomes "rgba(0, 0, 0, 128)".
    if (color.alpha() == 255) {
        return color.name(QColor::HexRgb);
    }
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

QString themeColorName(ColorRole role) {
    return cssColor(themeColor(role));
}

void useDialogSurface(QWidget* dialog) {
    dialog->setAutoFillBackground(true);
    // Changes one role in a copy of the dialog's palette, so its other colours stay as they are.
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Window, themeColor(ColorRole::surface));
    dialog->setPalette(palette);
}
