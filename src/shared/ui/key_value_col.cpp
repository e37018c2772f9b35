#include "shared/ui/key_value_col.h"
#include "shared/ui/plain_label.h"

#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

KeyValueCol::KeyValueCol(const QString& label, const QString& value, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("key_value_col"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 16);
    layout->setSpacing(2);
    auto* key = plainLabel(label);
    key->setObjectName(QStringLiteral("key_value_col_label"));
    QFont keyFont = QApplication::font();
    keyFont.setPixelSize(themeFont(TextRole::bodySmall).pixelSize());
    key->setFont(keyFont);
    key->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::secondary)));
    auto* valueLabel = plainLabel(value);
    valueLabel->setObjectName(QStringLiteral("key_value_col_value"));
    valueLabel->setFont(themeFont(TextRole::titleMedium));
    valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(key);
    layout->addWidget(valueLabel);
}
