#include "shared/ui/extended_fab.h"

#include "shared/ui/app_icons.h"
#include "shared/ui/mnemonic_text.h"

#include <QPushButton>
#include <QVBoxLayout>

QPushButton* extendedFab(const QString& label, const QString& objectName) {
    auto* button = new QPushButton(appIcon(AppIcon::add, Qt::white, 20), escapeMnemonic(label));
    button->setObjectName(objectName);
    button->setMinimumHeight(48);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background: #37474F; color: white; border: none; border-radius: 16px; padding: 0 20px;"
        " font-weight: 600; } QPushButton:hover { background: #455A64; } QPushButton:focus { border: 2px "
        "solid #90A4AE; } QPushButton:disabled { background: #90A4AE; }"));
    return button;
}

QWidget* floatingBox(QPushButton* button) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
    return box;
}
