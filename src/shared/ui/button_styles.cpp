#include "shared/ui/button_styles.h"

#include "shared/ui/theme_roles.h"

#include <QAbstractButton>

namespace {

QString hoverOf(ColorRole base, double amount) {
    QColor color = themeColor(base);
    color.setAlphaF(amount);
    return cssColor(color);
}

void apply(QAbstractButton* button, const QString& sheet) {
    button->setStyleSheet(sheet);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(themeFont(TextRole::labelLarge));
}

}  // namespace

void styleFilledButton(QAbstractButton* button) {
    apply(button,
          QStringLiteral("QAbstractButton { background: %1; color: %2; border: none; border-radius: 20px;"
                         " padding: 0 24px; min-height: 40px; }"
                         "QAbstractButton:hover { background: %3; }"
                         "QAbstractButton:focus { border: 2px solid %4; }"
                         "QAbstractButton:disabled { background: %5; color: %6; }")
              .arg(themeColorName(ColorRole::primary), themeColorName(ColorRole::onPrimary),
                   cssColor(themeColor(ColorRole::primary).lighter(115)),
                   themeColorName(ColorRole::onPrimaryContainer), hoverOf(ColorRole::onSurface, 0.12),
                   hoverOf(ColorRole::onSurface, 0.38)));
}

void styleTonalButton(QAbstractButton* button) {
    apply(button,
          QStringLiteral("QAbstractButton { background: %1; color: %2; border: none; border-radius: 20px;"
                         " padding: 0 24px 0 16px; min-height: 40px; }"
                         "QAbstractButton:hover { background: %3; }"
                         "QAbstractButton:focus { border: 2px solid %2; }")
              .arg(themeColorName(ColorRole::secondaryContainer),
                   themeColorName(ColorRole::onSecondaryContainer),
                   cssColor(themeColor(ColorRole::secondaryContainer).darker(106))));
}

void styleTextButton(QAbstractButton* button) {
    apply(button, QStringLiteral("QAbstractButton { background: transparent; color: %1; border: none;"
                                 " border-radius: 20px; padding: 0 12px; min-height: 40px; }"
                                 "QAbstractButton:hover { background: %2; }"
                                 "QAbstractButton:focus { background: %3; }")
                      .arg(themeColorName(ColorRole::primary), hoverOf(ColorRole::primary, 0.08),
                           hoverOf(ColorRole::primary, 0.12)));
}

void styleOutlinedButton(QAbstractButton* button) {
    apply(button, QStringLiteral("QAbstractButton { background: transparent; color: %1; border: 1px solid %2;"
                                 " border-radius: 20px; padding: 0 24px; min-height: 38px; }"
                                 "QAbstractButton:hover { background: %3; }"
                                 "QAbstractButton:focus { border: 2px solid %1; }")
                      .arg(themeColorName(ColorRole::primary), themeColorName(ColorRole::outline),
                           hoverOf(ColorRole::primary, 0.08)));
}

void styleIconButton(QAbstractButton* button) {
    apply(button,
          QStringLiteral("QAbstractButton { background: transparent; border: none; border-radius: %1px;"
                         " padding: 4px; }"
                         "QAbstractButton:hover { background: %2; }"
                         "QAbstractButton:focus { background: %3; }")
              .arg(button->iconSize().width() / 2 + 4)
              .arg(hoverOf(ColorRole::onSurface, 0.08), hoverOf(ColorRole::onSurface, 0.12)));
}
