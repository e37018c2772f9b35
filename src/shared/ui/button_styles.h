#pragma once

#include <QString>

class QAbstractButton;

// The colour of the focus ring that every focusable control of the theme shows.
QString focusRingColorName();

// The button looks of the theme: filled (primary), tonal (secondary container), text (no fill) and outlined.
void styleFilledButton(QAbstractButton* button);
void styleTonalButton(QAbstractButton* button);
void styleTextButton(QAbstractButton* button);
void styleOutlinedButton(QAbstractButton* button);
// Icon-only button with a round hover highlight.
void styleIconButton(QAbstractButton* button);

// One segment of a segmented button (checkable): outlined, the selected one filled in the secondary
// container colour; focus only rings a segment and never fills it, so that it never looks chosen. The ends of
// the row are rounded.
enum class SegmentPosition { first, middle, last, only };
void styleSegmentedButton(QAbstractButton* button, SegmentPosition position);
