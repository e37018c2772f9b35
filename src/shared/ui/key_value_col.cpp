/*
 * Stacks two wrapping labels, the key over its value, with no limit on their lines. The gap to
 * whatever stands to the right and below belongs to the widget itself, as margins of 8 and 16
 * pixels.
 */
#include "shared/ui/key_value_col.h"
#include "shared/ui/line_limited_label.h"

#include "shared/ui/theme_roles.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

KeyValueCol::KeyValueCol(const QString& label, const QString& value, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("key_value_col"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 8, 16);
    layout->setSpacing(2);
    // Both wrap only where a line may break: never inside a word or between a number and its counter.
    auto* key = new LineLimitedLabel(label, 0);
    key->setObjectName(QStringLiteral("key_value_col_label"));
    // The key takes only its size from the theme and its family from the application font, while
    // the value uses the theme's font whole.
    QFont keyFont = QApplication::font();
    keyFont.setPixelSize(themeFont(TextRole::bodySmall).pixelSize());
    key->setFont(keyFont);
    key->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::secondary)));
    auto* valueLabel = new LineLimitedLabel(value, 0);
    valueLabel->setObjectName(QStringLiteral("key_value_col_value"));
    valueLabel->setFont(themeFont(TextRole::titleMedium));
    layout->addWidget(key);
    layout->addWidget(valueLabel);
}
