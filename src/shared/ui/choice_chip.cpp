/*
 * Builds a checkable chip and keeps its look in step with its state. makeChoiceChip stores the
 * check mark choice as a property on the button and connects toggled to restyleChoiceChip, which
 * reads everything back from the chip. Callers can therefore restyle with nothing but the pointer.
 */
#include "shared/ui/choice_chip.h"

#include "shared/ui/app_icons.h"
#include "shared/ui/mnemonic_text.h"
#include "shared/ui/theme_roles.h"

#include <QToolButton>

QToolButton* makeChoiceChip(const QString& text, const QString& objectName, bool showCheckmark) {
    auto* chip = new QToolButton;
    chip->setProperty("showCheckmark", showCheckmark);
    chip->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    chip->setObjectName(objectName);
    // Escaped so that an ampersand in the text is shown and does not become a shortcut.
    chip->setText(escapeMnemonic(text));
    chip->setCheckable(true);
    // Chips under one parent do not uncheck each other; any single-choice rule is up to the
    // caller.
    chip->setAutoExclusive(false);
    chip->setFont(themeFont(TextRole::labelLarge));
    chip->setCursor(Qt::PointingHandCursor);
    chip->setMinimumHeight(30);
    chip->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(chip, &QToolButton::toggled, chip, [chip] { restyleChoiceChip(chip); });
    restyleChoiceChip(chip);
    return chip;
}

void restyleChoiceChip(QToolButton* chip) {
    const bool checked = chip->isChecked();
    // Unchecking sets an empty icon to remove the mark. Chips without the property keep whatever
    // icon they have.
    if (chip->property("showCheckmark").toBool()) {
        chip->setIcon(checked ? appIcon(AppIcon::check, themeColor(ColorRole::onSecondaryContainer), 18)
                              : QIcon());
    }
    // Border and padding add up to the same with and without focus (1 + 3 and 2 + 2 vertically, 1
    // + 12 and 2 + 11 horizontally), so the text does not shift when the ring appears.
    chip->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 8px; padding: 3px 12px;"
                       " background: %2; color: %3; }"
                       "QToolButton:disabled { color: %4; border-color: %5; }"
                       "QToolButton:focus { border: 2px solid %6; padding: 2px 11px; }")
            .arg(checked ? themeColorName(ColorRole::secondaryContainer) : themeColorName(ColorRole::outline),
                 checked ? themeColorName(ColorRole::secondaryContainer)
                         : themeColorName(ColorRole::surfaceContainerLowest),
                 checked ? themeColorName(ColorRole::onSecondaryContainer)
                         : themeColorName(ColorRole::onSurface),
                 themeColorName(ColorRole::outline), themeColorName(ColorRole::outlineVariant),
                 themeColorName(ColorRole::primary)));
}
