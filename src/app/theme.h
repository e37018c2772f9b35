#pragma once

#include <QColor>
#include <QString>

class QApplication;

// The application's visual theme: Fusion with the palette of the scheme generated from the blue-grey seed,
// the slab headline fonts with Thai and Japanese fallbacks, and a small style sheet for corner radii.
class Theme {
public:
    static constexpr unsigned seedColor = 0xFF607D8B;
    static inline const QString headlineFamily = QStringLiteral("RobotoSlab");
    // Debian's fonts-noto-color-emoji.
    static inline const QString emojiFamily = QStringLiteral("Noto Color Emoji");

    // Installs style, palette, fonts and style sheet on the application.
    static void apply(QApplication& app);

    static QColor pageBackground();
    // The wide side menu: a dark rail, the selected entry in amber, the others in a light secondary tone.
    static QColor navigationRailBackground() { return QColor(0x00, 0x1F, 0x29); }
    static QColor navigationRailSelected() { return QColor::fromRgba(0xFDF5AA01); }
    static QColor navigationRailUnselected() { return QColor(0xCF, 0xE6, 0xF1); }
    static QColor navigationBarBackground();

    static QString styleSheet();
    // Makes the slab family resolve to the shipped fonts, or the system's, with the Thai and Japanese ones
    // behind it. The Thai and Japanese fonts are registered only with a Thai or Japanese catalogue.
    static void loadFonts();
    // Registers the shipped Thai, Japanese and condensed board fonts, once. The Japanese one alone is 3.7 MB
    // that Qt reads and scans in full, so the login page does without them unless its language needs them;
    // the signed-in shell loads them for the guests' names.
    static void loadScriptFonts();
};

// The bottom bar of the feature shells on narrow windows: white when selected, otherwise white at 38 %.
QColor stateColor(bool selected);
