#pragma once

#include <QString>

class QAbstractButton;

#include <QColor>

// The colour of the focus ring that every focusable control of the theme shows around a light or
// see-through control.
QString focusRingColorName();
// The colour of the focus ring around a control filled with this colour (a see-through fill is the page's):
// of the theme's rings, the one that stands out most against both the fill and the page, by at least 3:1
// for every fill of the theme's buttons and chips.
QColor focusRingColor(const QColor& fill);

// The button looks of the theme: filled (primary), tonal (secondary container), text (no fill) and outlined.
void styleFilledButton(QAbstractButton* button);
void styleTonalButton(QAbstractButton* button);
void styleTextButton(QAbstractButton* button);
void styleOutlinedButton(QAbstractButton* button);
// Icon-only button with a round hover highlight.
void styleIconButton(QAbstractButton* button);
// The floating action button: the page's on-surface tone with the surface tone for its text and icon.
void styleFloatingButton(QAbstractButton* button);

// One segment of a segmented button (checkable): outlined, the selected one filled in the secondary
// container colour; focus only rings a segment and never fills it, so that it never looks chosen. The ends of
// the row are rounded.
enum class SegmentPosition { first, middle, last, only };
void styleSegmentedButton(QAbstractButton* button, SegmentPosition position);
