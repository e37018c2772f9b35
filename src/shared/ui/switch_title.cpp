/*
 * Sets up a label in the large body font made bold, wrapping long titles onto further lines.
 */
#include "shared/ui/switch_title.h"

#include "shared/ui/theme_roles.h"

SwitchTitle::SwitchTitle(const QString& title, QWidget* parent) : QLabel(title, parent) {
    setObjectName(QStringLiteral("switch_title"));
    QFont font = themeFont(TextRole::bodyLarge);
    font.setWeight(QFont::Bold);
    setFont(font);
    setWordWrap(true);
}
