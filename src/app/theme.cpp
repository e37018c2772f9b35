#include "app/theme.h"

#include "core/app_assets.h"
#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QPalette>
#include <QStyleFactory>
#include <QToolTip>

QColor Theme::pageBackground() {
    return themeColor(ColorRole::surfaceContainerHighest);
}

QColor Theme::navigationBarBackground() {
    return themeColor(ColorRole::onSurface);
}

QColor stateColor(bool selected) {
    return selected ? QColor(Qt::white) : QColor::fromRgba(0x61FFFFFF);
}

void Theme::loadFonts() {
    // Fonts shipped with the application come first; Debian's fonts-roboto-slab, fonts-noto-core and
    // fonts-noto-cjk serve otherwise.
    registerAppAssets();
    const QDir fonts(QStringLiteral(":/assets/fonts"));
    for (const QString& file :
         fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.woff")})) {
        QFontDatabase::addApplicationFont(fonts.filePath(file));
    }
    // The board's figures name the condensed faces as their font files do.
    QFont::insertSubstitution(QStringLiteral("IBMPlexSansCondensedRegular"),
                              QStringLiteral("IBM Plex Sans Condensed"));
    QFont::insertSubstitution(QStringLiteral("IBMPlexSansCondensedSemiBold"),
                              QStringLiteral("IBM Plex Sans Condensed SemiBold"));
    QFont::insertSubstitutions(
        headlineFamily,
        {QStringLiteral("Roboto Slab"), QStringLiteral("NotoSansThai"), QStringLiteral("Noto Sans Thai"),
         QStringLiteral("NotoSansJP"), QStringLiteral("Noto Sans CJK JP")});
}

void Theme::apply(QApplication& app) {
    loadFonts();
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    QPalette palette;
    palette.setColor(QPalette::Window, pageBackground());
    palette.setColor(QPalette::WindowText, themeColor(ColorRole::onSurface));
    palette.setColor(QPalette::Base, themeColor(ColorRole::surface));
    palette.setColor(QPalette::AlternateBase, themeColor(ColorRole::surfaceContainerLow));
    palette.setColor(QPalette::Text, themeColor(ColorRole::onSurface));
    palette.setColor(QPalette::PlaceholderText, themeColor(ColorRole::onSurfaceVariant));
    palette.setColor(QPalette::Button, themeColor(ColorRole::surfaceContainerLow));
    palette.setColor(QPalette::ButtonText, themeColor(ColorRole::primary));
    palette.setColor(QPalette::Highlight, themeColor(ColorRole::primary));
    palette.setColor(QPalette::HighlightedText, themeColor(ColorRole::onPrimary));
    palette.setColor(QPalette::Link, themeColor(ColorRole::primary));
    palette.setColor(QPalette::ToolTipBase, QColor(0, 0, 0, 222));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Mid, themeColor(ColorRole::outlineVariant));
    palette.setColor(QPalette::Dark, themeColor(ColorRole::outline));
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
        palette.setColor(QPalette::Disabled, role, themeColor(ColorRole::outline));
    }
    app.setPalette(palette);
    QToolTip::setPalette(palette);
    app.setStyleSheet(styleSheet());
}

QString Theme::styleSheet() {
    return QStringLiteral(
               "QLineEdit, QComboBox, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit {"
               " border: 1px solid %1; border-radius: 4px; padding: 6px 8px; background: %2; }\n"
               "QLineEdit:focus, QComboBox:focus, QPlainTextEdit:focus, QTextEdit:focus { border: 2px solid "
               "%3; }\n"
               "QFrame[frameKind=\"card\"] { background: %2; border-radius: 8px; border: none; }\n"
               "QToolTip { background: rgba(0,0,0,222); color: white; border: none; border-radius: 2px;"
               " padding: 4px 8px; }\n"
               "QMenu { border-radius: 8px; }\n")
        .arg(themeColorName(ColorRole::outline), themeColorName(ColorRole::surface),
             themeColorName(ColorRole::primary));
}
