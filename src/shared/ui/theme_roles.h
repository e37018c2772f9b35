#pragma once

#include <QColor>
#include <QFont>

class QWidget;

// The colour roles of the application's scheme, generated from the seed blue-grey 0xFF607D8B (light).
enum class ColorRole {
    primary,
    onPrimary,
    primaryContainer,
    onPrimaryContainer,
    secondary,
    onSecondary,
    secondaryContainer,
    onSecondaryContainer,
    onSecondaryFixed,
    tertiary,
    surface,
    onSurface,
    onSurfaceVariant,
    surfaceContainerLowest,
    surfaceContainerLow,
    surfaceContainer,
    surfaceContainerHigh,
    surfaceContainerHighest,
    outline,
    outlineVariant,
    error,
    onError,
    errorContainer,
    onErrorContainer,
    scrim,
};

// The type scale; headline and title styles use the application's slab font.
enum class TextRole {
    headlineLarge,
    headlineMedium,
    headlineSmall,
    titleLarge,
    titleMedium,
    titleSmall,
    bodyLarge,
    bodyMedium,
    bodySmall,
    labelLarge,
};

QColor themeColor(ColorRole role);
QFont themeFont(TextRole role);
// The style sheet colour notation of a role ("#rrggbb", or "rgba(...)" when translucent).
QString themeColorName(ColorRole role);
QString cssColor(const QColor& color);

// Fills a dialog with the surface every dialog of the application shares.
void useDialogSurface(QWidget* dialog);
