/*
 * Gives the whole application its look at start-up. Theme::apply() is the entry point: it loads
 * the fonts, installs the Fusion style, then fills the palette and finally sets the application
 * style sheet. Palette and sheet take nearly all their colours from the same theme roles, so
 * standard painting and styled widgets agree; the sheet names them as "@" tokens that are swapped
 * for real colours just before use. The colours are copied when apply() runs. The Thai and
 * Japanese fonts follow a separate path: they are loaded at once if the current language needs
 * them, otherwise when the localization controller reports a change to such a language.
 */
#include "app/theme.h"

#include "core/app_assets.h"
#include "localization_controller.h"
#include "shared/bundled_font.h"
#include "shared/ui/desktop_conventions.h"
#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QToolTip>

// Also the palette's Window colour in apply(), so a change here recolours the ground of ordinary
// windows as well as the pages that ask for it.
QColor Theme::pageBackground() {
    return themeColor(ColorRole::surfaceContainerHighest);
}

// The role that colours text elsewhere serves as a background here. That gives a dark bar, on
// which the white tones of stateColor() can be read.
QColor Theme::navigationBarBackground() {
    return themeColor(ColorRole::onSurface);
}

// The unselected value is written as alpha, red, green, blue: alpha 0x61 is 97, and 97 / 255 is
// about 0.38. fromRgba() is needed because the QColor constructor that takes a plain QRgb ignores
// the alpha and would give solid white for both states.
QColor stateColor(bool selected) {
    return selected ? QColor(Qt::white) : QColor::fromRgba(0x61FFFFFF);
}

namespace {

// Compares only the start of the name, so "th" and "th_TH" both match, as do "ja" and "ja_JP". The
// comparison is case-sensitive, and an empty name gives false.
bool isScriptLanguage(const QString& localeName) {
    return localeName.startsWith(QStringLiteral("th")) || localeName.startsWith(QStringLiteral("ja"));
}

}  // namespace

// Works on the application font, so the application object must exist before the call. Call it
// once per run: each call connects another handler to localeChanged.
void Theme::loadFonts() {
    // Fonts shipped with the application come first; Debian's fonts-roboto-slab, fonts-noto-core and
    // fonts-noto-cjk serve otherwise.
    registerAppAssets();
    // Regular and bold are separate faces of the family. With both registered, bold headlines use
    // the drawn bold face instead of one Qt thickens itself. Nothing here checks whether a font
    // loaded; the substitutes below take over when a family cannot be found.
    addBundledFont(QStringLiteral(":/assets/fonts/RobotoSlab-Regular.otf"));
    addBundledFont(QStringLiteral(":/assets/fonts/RobotoSlab-Bold.otf"));
    // Substitutes are tried in the order listed: the slab face under its spaced name, then Thai,
    // then Japanese, then emoji. A family matches only by its exact name, which is why some appear
    // in two spellings. The list hangs on headlineFamily, so text set in another family gains
    // nothing from it.
    QFont::insertSubstitutions(
        headlineFamily,
        {QStringLiteral("Roboto Slab"), QStringLiteral("NotoSansThai"), QStringLiteral("Noto Sans Thai"),
         QStringLiteral("NotoSansJP"), QStringLiteral("Noto Sans CJK JP"), emojiFamily});
    // The colour emoji font is the last fallback of the application font, so the catalogue's emoji never show
    // as empty boxes. The font names its real family first: a substitute of a family that does not exist (a
    // fontconfig alias such as "Sans Serif") would stand in for every character, spaces and digits too.
    QFont font = QGuiApplication::font();
    // QFontInfo reports the family that was actually matched, while font.family() would only
    // repeat the one requested. The same name must go into the font and into the substitution
    // below, because Qt looks substitutes up by the family name the font carries.
    const QString applicationFamily = QFontInfo(font).family();
    font.setFamily(applicationFamily);
    QGuiApplication::setFont(font);
    if (!QFont::substitutes(applicationFamily).contains(emojiFamily)) {
        QFont::insertSubstitution(applicationFamily, emojiFamily);
    }
    // The language set before this point sends no further signal, so it is checked directly; the
    // connection covers later changes only. Without the check, an application started in Thai
    // would wait for a language change to get its fonts.
    LocalizationController& localization = LocalizationController::instance();
    if (isScriptLanguage(localization.localeName())) {
        loadScriptFonts();
    }
    // The controller is both sender and context, so the connection lasts as long as the controller
    // does. Changing from Thai to another language unloads nothing here.
    QObject::connect(&localization, &LocalizationController::localeChanged, &localization,
                     [](const QString& localeName) {
                         if (isScriptLanguage(localeName)) {
                             loadScriptFonts();
                         }
                     });
}

// There is no guard in this method, and it can run repeatedly, for example at start-up in Thai and
// again on a change to Japanese. Registering the fonts only once is therefore up to
// addBundledScriptFonts().
void Theme::loadScriptFonts() {
    addBundledScriptFonts();
}

void Theme::apply(QApplication& app) {
    loadFonts();
    // The application takes ownership of the style object. Fusion draws its controls from the
    // palette on every platform, whereas native styles may ignore parts of it.
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // setColor() without a colour group sets the active, inactive and disabled groups together, so
    // every role below first gets one colour for all three states.
    QPalette palette;
    palette.setColor(QPalette::Window, pageBackground());
    palette.setColor(QPalette::WindowText, themeColor(ColorRole::onSurface));
    palette.setColor(QPalette::Base, themeColor(ColorRole::surface));
    palette.setColor(QPalette::AlternateBase, themeColor(ColorRole::surfaceContainerLow));
    palette.setColor(QPalette::Text, themeColor(ColorRole::onSurface));
    palette.setColor(QPalette::PlaceholderText, themeColor(ColorRole::onSurfaceVariant));
    palette.setColor(QPalette::Button, themeColor(ColorRole::surfaceContainerLow));
    palette.setColor(QPalette::ButtonText, themeColor(ColorRole::primary));
    // Selections of lists and menus: dark text on the light secondary tone (well above 4.5:1).
    palette.setColor(QPalette::Highlight, themeColor(ColorRole::secondaryContainer));
    // Belongs with Highlight: the two roles are a background and the text on it, so change them as
    // a pair to keep the contrast.
    palette.setColor(QPalette::HighlightedText, themeColor(ColorRole::onSecondaryContainer));
    palette.setColor(QPalette::Link, themeColor(ColorRole::primary));
    // Black at 222 of 255, about 87 % opaque. The QToolTip rule in styleSheet() repeats this value
    // and the white text, so change both places together.
    palette.setColor(QPalette::ToolTipBase, QColor(0, 0, 0, 222));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    // Mid and Dark are shades Qt styles use for lines and edges. They get the outline roles here,
    // the same ones the sheet uses for its borders.
    palette.setColor(QPalette::Mid, themeColor(ColorRole::outlineVariant));
    palette.setColor(QPalette::Dark, themeColor(ColorRole::outline));
    // Must come after the calls above, which also write the disabled group and would overwrite
    // these greyed colours. Roles not named here, such as PlaceholderText, look the same on
    // disabled widgets.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
        palette.setColor(QPalette::Disabled, role, themeColor(ColorRole::outline));
    }
    app.setPalette(palette);
    // Tool tips keep a palette of their own, so they are given this one separately.
    QToolTip::setPalette(palette);
    // Where a rule of the sheet matches a widget, it wins over the palette; the palette still
    // serves whatever no rule covers.
    app.setStyleSheet(styleSheet());
    installDesktopConventions();
}

namespace {

// Gives a role's colour at partial opacity as text for the style sheet. The amount runs from 0,
// invisible, to 1, solid: 0.12 lets 12 % of the colour show over what lies beneath.
QString alpha(ColorRole role, double amount) {
    QColor color = themeColor(role);
    color.setAlphaF(amount);
    return cssColor(color);
}

// The style sheet's colour names: "@role" tokens are replaced by the theme's colours, so the rules read like
// the scheme they follow.
QString withThemeColors(QString sheet) {
    // The order matters, because tokens are replaced as plain text. A token that begins with
    // another must stand before it: if "@primary" came first, "@primary12" would turn into the
    // solid colour followed by a stray "12". The same holds for "@scrollHandleHover" before
    // "@scrollHandle" and "@onSurfaceVariant" before "@onSurface". Put a new token ahead of any
    // shorter one it starts with.
    const QList<std::pair<const char*, QString>> colors{
        {"@primary12", alpha(ColorRole::primary, 0.12)},
        {"@primary08", alpha(ColorRole::primary, 0.08)},
        {"@onSurface38", alpha(ColorRole::onSurface, 0.38)},
        {"@onSurface12", alpha(ColorRole::onSurface, 0.12)},
        {"@onSurface08", alpha(ColorRole::onSurface, 0.08)},
        {"@scrollHandleHover", alpha(ColorRole::onSurface, 0.5)},
        {"@scrollHandle", alpha(ColorRole::onSurface, 0.3)},
        {"@onPrimary", themeColorName(ColorRole::onPrimary)},
        {"@primary", themeColorName(ColorRole::primary)},
        {"@onSecondaryContainer", themeColorName(ColorRole::onSecondaryContainer)},
        {"@secondaryContainer", themeColorName(ColorRole::secondaryContainer)},
        {"@secondary", themeColorName(ColorRole::secondary)},
        {"@surfaceLowest", themeColorName(ColorRole::surfaceContainerLowest)},
        {"@onSurfaceVariant", themeColorName(ColorRole::onSurfaceVariant)},
        {"@onSurface", themeColorName(ColorRole::onSurface)},
        {"@surface", themeColorName(ColorRole::surface)},
        {"@outlineVariant", themeColorName(ColorRole::outlineVariant)},
        {"@outline", themeColorName(ColorRole::outline)},
        {"@error", themeColorName(ColorRole::error)},
    };
    // Each pass goes through the whole sheet and is case-sensitive. A token missing from the list
    // raises no error here; it stays in the sheet as written.
    for (const auto& [token, color] : colors) {
        sheet.replace(QLatin1String(token), color);
    }
    return sheet;
}

}  // namespace

// Builds the sheet anew on each call from the current theme colours. Selectors with "#" match a
// widget's objectName, so renaming such a widget drops its rules without a message. hasError and
// frameKind are dynamic properties: Qt does not look at the rules again when one changes on a
// widget already styled, so the widget must be unpolished and polished afterwards.
QString Theme::styleSheet() {
    // Several sizes depend on each other. On focus a border grows from 1 to 2 pixels and the
    // padding shrinks by one, so text stays put: a button has 1 + 20 = 21 pixels at each side,
    // then 2 + 19. Tool buttons and check boxes hold a transparent 2 pixel border in reserve
    // instead. A button's radius of 18 is half its least height, 34 + 2 × 1 = 36, and a radio
    // circle's 9 is half of 14 + 2 × 2 = 18. The radio dot is a gradient, solid to 0.55 of the
    // radius and blended out by 0.65 to soften its edge.
    return withThemeColors(QStringLiteral(
        // Buttons without a look of their own (standard dialogs' buttons) are outlined buttons.
        "QPushButton { background: transparent; color: @primary; border: 1px solid @outline;"
        " border-radius: 18px; padding: 0 20px; min-height: 34px; outline: none; }\n"
        "QPushButton:hover { background: @primary08; }\n"
        "QPushButton:pressed { background: @primary12; }\n"
        "QPushButton:focus { border: 2px solid @primary; padding: 0 19px; }\n"
        "QPushButton:disabled { color: @onSurface38; border-color: @onSurface12; }\n"
        "QPushButton[flat=\"true\"] { border-color: transparent; }\n"
        "QPushButton[flat=\"true\"]:focus { border-color: @primary; }\n"
        "QToolButton { background: transparent; border: 2px solid transparent; border-radius: 6px;"
        " padding: 2px; outline: none; }\n"
        "QToolButton:hover { background: @onSurface08; }\n"
        "QToolButton:pressed { background: @onSurface12; }\n"
        "QToolButton:focus { border-color: @primary; }\n"
        // Check boxes and radio buttons: an 18 pixel box or circle, the ring around the whole control.
        "QCheckBox, QRadioButton { spacing: 8px; color: @onSurface; border: 2px solid transparent;"
        " border-radius: 6px; padding: 2px 4px; outline: none; }\n"
        "QCheckBox:focus, QRadioButton:focus { border-color: @primary; }\n"
        "QCheckBox:disabled, QRadioButton:disabled { color: @onSurface38; }\n"
        "QCheckBox::indicator { width: 14px; height: 14px; border: 2px solid @onSurfaceVariant;"
        " border-radius: 3px; background: @surfaceLowest; }\n"
        "QCheckBox::indicator:hover { border-color: @primary; }\n"
        "QCheckBox::indicator:checked { background: @primary; border-color: @primary;"
        " image: url(:/assets/images/controls/check.svg); }\n"
        "QCheckBox::indicator:disabled { border-color: @onSurface38; }\n"
        "QCheckBox::indicator:checked:disabled { background: @onSurface38; border-color: transparent; }\n"
        "QRadioButton::indicator { width: 14px; height: 14px; border: 2px solid @onSurfaceVariant;"
        " border-radius: 9px; background: @surfaceLowest; }\n"
        "QRadioButton::indicator:hover { border-color: @primary; }\n"
        "QRadioButton::indicator:checked { border-color: @primary; background: qradialgradient(cx:0.5,"
        " cy:0.5, radius:0.5, fx:0.5, fy:0.5, stop:0 @primary, stop:0.55 @primary, stop:0.65 @surfaceLowest,"
        " stop:1 @surfaceLowest); }\n"
        "QRadioButton::indicator:disabled { border-color: @onSurface38; }\n"
        // Text fields, spin boxes, date fields and combo boxes share the outlined field.
        "QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QDateEdit, QTimeEdit,"
        " QDateTimeEdit, QComboBox { background: @surfaceLowest; color: @onSurface; border: 1px solid "
        "@outline;"
        " border-radius: 4px; padding: 6px 8px; selection-background-color: @primary;"
        " selection-color: @onPrimary; }\n"
        "QLineEdit:hover, QPlainTextEdit:hover, QTextEdit:hover, QSpinBox:hover, QDoubleSpinBox:hover,"
        " QDateEdit:hover, QTimeEdit:hover, QDateTimeEdit:hover, QComboBox:hover { border-color: @onSurface; "
        "}\n"
        "QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,"
        " QDateEdit:focus, QTimeEdit:focus, QDateTimeEdit:focus, QComboBox:focus { border: 2px solid "
        "@primary;"
        " padding: 5px 7px; }\n"
        "QLineEdit:disabled, QPlainTextEdit:disabled, QTextEdit:disabled, QSpinBox:disabled,"
        " QDoubleSpinBox:disabled, QDateEdit:disabled, QTimeEdit:disabled, QDateTimeEdit:disabled,"
        " QComboBox:disabled { color: @onSurface38; border-color: @onSurface12; }\n"
        "*[hasError=\"true\"] { border-color: @error; }\n"
        "QComboBox, QDateEdit, QTimeEdit, QDateTimeEdit { padding-right: 30px; }\n"
        "QComboBox:focus, QDateEdit:focus, QTimeEdit:focus, QDateTimeEdit:focus { padding-right: 29px; }\n"
        "QComboBox::drop-down, QDateEdit::drop-down, QDateTimeEdit::drop-down { subcontrol-origin: padding;"
        " subcontrol-position: center right; width: 28px; border: none; background: transparent; }\n"
        "QComboBox::down-arrow, QDateEdit::down-arrow, QDateTimeEdit::down-arrow { width: 24px; height: 24px;"
        " image: url(:/assets/images/controls/arrow-drop-down.svg); }\n"
        "QComboBox::down-arrow:disabled, QDateEdit::down-arrow:disabled { image:"
        " url(:/assets/images/controls/arrow-drop-down-disabled.svg); }\n"
        "QSpinBox, QDoubleSpinBox, QTimeEdit { padding-right: 26px; }\n"
        "QSpinBox::up-button, QDoubleSpinBox::up-button, QTimeEdit::up-button, QDateEdit::up-button {"
        " subcontrol-origin: border; subcontrol-position: top right; width: 24px; border: none;"
        " background: transparent; }\n"
        "QSpinBox::down-button, QDoubleSpinBox::down-button, QTimeEdit::down-button, QDateEdit::down-button {"
        " subcontrol-origin: border; subcontrol-position: bottom right; width: 24px; border: none;"
        " background: transparent; }\n"
        "QSpinBox::up-button:hover, QDoubleSpinBox::up-button:hover, QSpinBox::down-button:hover,"
        " QDoubleSpinBox::down-button:hover { background: @onSurface08; }\n"
        "QSpinBox::up-arrow, QDoubleSpinBox::up-arrow, QTimeEdit::up-arrow { width: 16px; height: 16px;"
        " image: url(:/assets/images/controls/arrow-up-small.svg); }\n"
        "QSpinBox::down-arrow, QDoubleSpinBox::down-arrow, QTimeEdit::down-arrow { width: 16px; height: 16px;"
        " image: url(:/assets/images/controls/arrow-down-small.svg); }\n"
        // Lists: the selected entry in the secondary container, dark text on a light tone.
        "QComboBox QAbstractItemView, QListView, QTreeView, QTableView { background: @surfaceLowest;"
        " color: @onSurface; selection-background-color: @secondaryContainer;"
        " selection-color: @onSecondaryContainer; outline: none; }\n"
        "QComboBox QAbstractItemView { border: 1px solid @outlineVariant; padding: 4px; }\n"
        "QComboBox QAbstractItemView::item { min-height: 28px; padding: 0 8px; }\n"
        "QListView::item:hover, QTreeView::item:hover { background: @onSurface08; }\n"
        "QListView::item:selected, QTreeView::item:selected, QComboBox QAbstractItemView::item:selected {"
        " background: @secondaryContainer; color: @onSecondaryContainer; }\n"
        // Slim scroll bars without arrow buttons.
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }\n"
        "QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }\n"
        "QScrollBar::handle { background: @scrollHandle; border-radius: 3px; margin: 2px; }\n"
        "QScrollBar::handle:vertical { min-height: 32px; }\n"
        "QScrollBar::handle:horizontal { min-width: 32px; }\n"
        "QScrollBar::handle:hover, QScrollBar::handle:pressed { background: @scrollHandleHover; }\n"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; "
        "}\n"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n"
        // Tabs: the selected tab underlined in the primary colour.
        "QTabWidget::pane { border: none; border-top: 1px solid @outlineVariant; }\n"
        "QTabBar::tab { background: transparent; color: @onSurfaceVariant; border: none;"
        " border-bottom: 2px solid transparent; padding: 8px 16px; }\n"
        "QTabBar::tab:hover { background: @onSurface08; }\n"
        "QTabBar::tab:selected { color: @primary; border-bottom-color: @primary; }\n"
        "QTabBar::tab:disabled { color: @onSurface38; }\n"
        "QTabBar:focus { outline: none; }\n"
        // Menus and tool tips.
        // Square corners: a popup has no translucent background to round them against.
        "QMenu { background: @surfaceLowest; color: @onSurface; border: 1px solid @outlineVariant;"
        " padding: 4px; }\n"
        "QMenu::item { padding: 6px 24px 6px 12px; border-radius: 4px; }\n"
        "QMenu::item:selected { background: @secondaryContainer; color: @onSecondaryContainer; }\n"
        "QMenu::item:disabled { color: @onSurface38; }\n"
        "QMenu::separator { height: 1px; background: @outlineVariant; margin: 4px 8px; }\n"
        "QToolTip { background: rgba(0,0,0,222); color: white; border: none; border-radius: 2px;"
        " padding: 4px 8px; }\n"
        "QFrame[frameKind=\"card\"] { background: @surface; border-radius: 8px; border: none; }\n"
        // The unauthenticated pages and the login form. Kept here rather than on the widgets: a widget with
        // a sheet of its own gets a style of its own, and every widget placed under it is styled again.
        "#unauthenticated_page { background: @surface; }\n"
        "QLabel#unauthenticated_product_line, #unauthenticated_scaffold QLabel#app_version_text {"
        " color: @secondary; }\n"
        "QScrollArea#login_scroll, QScrollArea#login_scroll > QWidget > QWidget { background: transparent; "
        "}\n"
        // The language picker is borderless on the page, with the focus ring while it has the keyboard.
        "QComboBox#login_language_selector { border: 2px solid transparent; background: transparent;"
        " padding: 4px 30px 4px 6px; }\n"
        "QComboBox#login_language_selector:hover { background: @onSurface08; }\n"
        "QComboBox#login_language_selector:focus { border-color: @primary; }\n"));
}
