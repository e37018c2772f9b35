/*
 * Builds a page's floating action button and a margin-free wrapper for it; the label is escaped so
 * that an ampersand in it shows as typed.
 */
#include "shared/ui/extended_fab.h"

#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/mnemonic_text.h"
#include "shared/ui/theme_roles.h"

#include <QPushButton>
#include <QVBoxLayout>

QPushButton* extendedFab(const QString& label, const QString& objectName) {
    auto* button =
        new QPushButton(appIcon(AppIcon::add, themeColor(ColorRole::surface), 20), escapeMnemonic(label));
    button->setObjectName(objectName);
    button->setMinimumHeight(48);
    styleFloatingButton(button);
    return button;
}

// The box has no parent yet, so the caller must place it; its layout makes the button a child of
// the box.
QWidget* floatingBox(QPushButton* button) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
    return box;
}
