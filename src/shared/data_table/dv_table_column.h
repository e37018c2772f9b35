#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QString>
#include <QVariant>

#include <cmath>
#include <functional>
#include <optional>

// Where a column shows on narrow windows: the first primary column leads the card's first line, the first
// amount column ends it, secondary columns fill the second line, wide-only columns are left out.
enum class DvColumnPriority { primary, amount, secondary, wideOnly };

// A small icon with its number ahead of a cell's text, such as a count of dishes given free.
struct DvCellMarker {
    QIcon icon;  // drawn 12 logical pixels square
    QString text;
};

// What a cell shows in place of its plain text: coloured or bold text, or a coloured chip. It is painted, so
// a table of any size stays one view.
struct DvCell {
    QString text;
    QColor color;      // invalid: the column's usual colour
    QColor chipColor;  // valid: the text sits on a rounded chip of this colour
    bool bold = false;
    QColor chipBorderColor;  // valid: the chip has a thin border of this colour
    // Not empty: a round avatar (radius 16) holding this short text leads the cell, its ground the avatar
    // colour at 15 % opacity and its text in the avatar colour.
    QString avatarText;
    QColor avatarColor;
    // The chip as a small status label: 10-pixel semi-bold text, corners of radius 4.
    bool compactChip = false;
    // Not empty: a second, square-cornered pill follows the text or chip (a warning such as "OVERBOOKED"),
    // in white on this colour.
    QString pillText;
    QColor pillColor;
    // Lead the text (not on a chip), 12 apart: each icon, then 2 apart its number in a smaller face.
    QList<DvCellMarker> markers;
};

// One column of a DvDataTable over records of type T.
template <typename T>
struct DvColumn {
    QString label;
    std::function<QString(const T&)> value;
    std::function<DvCell(const T&)> cell;  // optional
    double flex = 1;
    std::optional<double> width;  // fixed width in logical pixels; flex is then not used
    bool numeric = false;
    std::function<QVariant(const T&)> sortKey;  // present: the user can sort by this column
    DvColumnPriority priority = DvColumnPriority::secondary;
};

// The slot's flex factor: flex times 10, rounded half away from zero (1.2 gives 12, 1.25 gives 13).
inline int dvFlexFactor(double flex) {
    return static_cast<int>(std::lround(flex * 10));
}

// One entry of the totals strip under the rows.
struct DvTableSummary {
    QString label;
    QString value;
    bool emphasized = false;
};

// A view at the right end of a row: a chip (no action) or a small button (an action, shown as its icon, or
// its text when it has no icon). Painted and hit-tested by the table.
struct DvTrailing {
    QString text;
    QIcon icon;
    QString toolTip;
    QColor chipColor;
    std::function<void()> onTap;
};
