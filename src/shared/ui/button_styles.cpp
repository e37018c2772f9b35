/*
 * Writes the style sheets of the app's buttons from theme colours and works out which focus ring
 * stands out around a filled one. All styles but the segmented one join a base rule, the shared
 * rules of states() and, in some, a closing disabled rule; apply() then sets the sheet, cursor and
 * font. Between equally specific rules Qt lets the later one win, so the order of these pieces
 * matters. Colours are read when a style function runs, so a button keeps them until it is styled
 * again.
 */
#include "shared/ui/button_styles.h"

#include "shared/ui/theme_roles.h"

#include <QAbstractButton>

#include <algorithm>
#include <cmath>

namespace {

// Gives a theme colour the opacity `amount`, from 0 to 1, replacing any alpha it had.
QString withAlpha(ColorRole base, double amount) {
    QColor color = themeColor(base);
    color.setAlphaF(amount);
    return cssColor(color);
}

// Every button shares the states: the focus ring in the theme's focus colour instead of the style's dotted
// rectangle, and the disabled colours of the scheme.
QString states(const QString& focusBorder, const QString& pressed, const QString& hover) {
    // A pressed button is usually hovered too, so the pressed rule has to follow the hover rule to
    // show. The arguments are filled in as hover, pressed, focus, which differs from the parameter
    // order.
    return QStringLiteral(
               "QAbstractButton { outline: none; }"
               "QAbstractButton:hover { background: %1; }"
               "QAbstractButton:pressed { background: %2; }"
               "QAbstractButton:focus { border: 2px solid %3; }"
               "QAbstractButton:disabled { color: %4; }")
        .arg(hover, pressed, focusBorder, withAlpha(ColorRole::onSurface, 0.38));
}

void apply(QAbstractButton* button, const QString& sheet) {
    button->setStyleSheet(sheet);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(themeFont(TextRole::labelLarge));
}

// The WCAG relative luminance: each sRGB channel is made linear, then weighted by how bright the
// eye finds it. Black gives 0 and white gives 1; alpha is ignored.
double relativeLuminance(const QColor& color) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

// The WCAG contrast ratio, the same whichever colour comes first. Equal colours give 1, black on
// white gives (1 + 0.05) / (0 + 0.05) = 21.
double contrastBetween(const QColor& first, const QColor& second) {
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

}  // namespace

// The ring for buttons with a transparent background, where there is no fill to stand out from;
// filled ones use focusRingColor().
QString focusRingColorName() {
    return themeColorName(ColorRole::primary);
}

// Picks the ring whose weakest contrast, against the fill and the possible pages, is the highest.
// A ring scoring 6 on the fill but 2 on one page counts as 2 and loses to one that reaches 3
// everywhere.
QColor focusRingColor(const QColor& fill) {
    // The page behind a control: the page background, or the surfaces of cards and sheets on it.
    const QList<QColor> pages{themeColor(ColorRole::surfaceContainerHighest), themeColor(ColorRole::surface),
                              themeColor(ColorRole::surfaceContainerLowest)};
    // A fill less than about half opaque lets the page show through, so the first page colour
    // stands in for it.
    const QColor under = fill.alpha() < 128 ? pages.first() : fill;
    // The primary around light controls, black around mid tones, a lighter blue around near-black ones.
    const QList<QColor> rings{themeColor(ColorRole::primary), QColor(Qt::black), QColor(0x3A7CA5)};
    QColor best = rings.first();
    // Below any real ratio, so the first ring is always taken; after that a tie keeps the earlier
    // ring.
    double bestContrast = -1;
    for (const QColor& ring : rings) {
        double least = contrastBetween(ring, under);
        for (const QColor& page : pages) {
            least = std::min(least, contrastBetween(ring, page));
        }
        if (least > bestContrast) {
            best = ring;
            bestContrast = least;
        }
    }
    return best;
}

void styleFilledButton(QAbstractButton* button) {
    // Each piece fills its own placeholders before the pieces are joined, so %1 can mean something
    // different in each. The resting border has the fill's colour and the same 2px as the focus
    // ring, so focus recolours it without moving the text. The disabled rule comes last to replace
    // the fill.
    apply(button,
          QStringLiteral(
              "QAbstractButton { background: %1; color: %2; border: 2px solid %1; border-radius: 20px;"
              " padding: 0 22px; min-height: 36px; }")
                  .arg(themeColorName(ColorRole::primary), themeColorName(ColorRole::onPrimary)) +
              states(cssColor(focusRingColor(themeColor(ColorRole::primary))),
                     cssColor(themeColor(ColorRole::primary).darker(115)),
                     cssColor(themeColor(ColorRole::primary).lighter(115))) +
              QStringLiteral("QAbstractButton:disabled { background: %1; border-color: transparent; }")
                  .arg(withAlpha(ColorRole::onSurface, 0.12)));
}

void styleTonalButton(QAbstractButton* button) {
    // Built like the filled button, but both states darken the fill: by 106 on hover and by 112
    // when pressed, so pressing reads as the stronger step.
    apply(button,
          QStringLiteral(
              "QAbstractButton { background: %1; color: %2; border: 2px solid %1; border-radius: 20px;"
              " padding: 0 22px 0 14px; min-height: 36px; }")
                  .arg(themeColorName(ColorRole::secondaryContainer),
                       themeColorName(ColorRole::onSecondaryContainer)) +
              states(cssColor(focusRingColor(themeColor(ColorRole::secondaryContainer))),
                     cssColor(themeColor(ColorRole::secondaryContainer).darker(112)),
                     cssColor(themeColor(ColorRole::secondaryContainer).darker(106))) +
              QStringLiteral("QAbstractButton:disabled { background: %1; border-color: transparent; }")
                  .arg(withAlpha(ColorRole::onSurface, 0.12)));
}

void styleTextButton(QAbstractButton* button) {
    // The transparent 2px border reserves the room of the focus ring, so the text does not shift
    // when focus arrives. Hover and pressed tint the page behind with the primary at 8 and 12
    // percent.
    apply(button, QStringLiteral(
                      "QAbstractButton { background: transparent; color: %1; border: 2px solid transparent;"
                      " border-radius: 20px; padding: 0 10px; min-height: 36px; min-width: 44px; }")
                          .arg(themeColorName(ColorRole::primary)) +
                      states(focusRingColorName(), withAlpha(ColorRole::primary, 0.12),
                             withAlpha(ColorRole::primary, 0.08)));
}

void styleOutlinedButton(QAbstractButton* button) {
    // The resting border is 1px and the focus ring 2px, so focus takes 1px off the side padding: 1
    // + 24 and 2 + 23 both give 25px, and the text keeps its place sideways. This focus rule adds
    // to the one in states(), which sets only the border.
    apply(button, QStringLiteral("QAbstractButton { background: transparent; color: %1; border: 1px solid %2;"
                                 " border-radius: 20px; padding: 0 24px; min-height: 38px; }")
                          .arg(themeColorName(ColorRole::primary), themeColorName(ColorRole::outline)) +
                      states(focusRingColorName(), withAlpha(ColorRole::primary, 0.12),
                             withAlpha(ColorRole::primary, 0.08)) +
                      QStringLiteral("QAbstractButton:focus { padding: 0 23px; }"
                                     "QAbstractButton:disabled { border-color: %1; }")
                          .arg(withAlpha(ColorRole::onSurface, 0.12)));
}

void styleIconButton(QAbstractButton* button) {
    // The radius is half the side of a button that just fits a square icon: a 24px icon with 2px
    // padding and 2px border on each side makes 32px, and 24 / 2 + 4 = 16 rounds it to a circle.
    // The icon size is read once, so set it before calling this.
    apply(button, QStringLiteral("QAbstractButton { background: transparent; border: 2px solid transparent;"
                                 " border-radius: %1px; padding: 2px; }")
                          .arg(button->iconSize().width() / 2 + 4) +
                      states(focusRingColorName(), withAlpha(ColorRole::onSurface, 0.12),
                             withAlpha(ColorRole::onSurface, 0.08)));
}

void styleFloatingButton(QAbstractButton* button) {
    const QColor fill = themeColor(ColorRole::onSurface);
    // The fill is the theme's text colour and the text its surface colour. Hover and pressed
    // lighten the fill, pressed more strongly, and the disabled rule replaces both fill and
    // border.
    apply(
        button,
        QStringLiteral("QAbstractButton { background: %1; color: %2; border: 2px solid %1;"
                       " border-radius: 16px; padding: 0 20px; min-height: 44px; font-weight: 600; }")
                .arg(cssColor(fill), themeColorName(ColorRole::surface)) +
            states(cssColor(focusRingColor(fill)), cssColor(fill.lighter(180)), cssColor(fill.lighter(150))) +
            QStringLiteral("QAbstractButton:disabled { background: %1; border-color: %1; }")
                .arg(themeColorName(ColorRole::outline)));
}

void styleSegmentedButton(QAbstractButton* button, SegmentPosition position) {
    // A lone segment is both start and end, so it gets all four corners rounded; one in the middle
    // gets none.
    const bool roundStart = position == SegmentPosition::first || position == SegmentPosition::only;
    const bool roundEnd = position == SegmentPosition::last || position == SegmentPosition::only;
    const QString corners = QStringLiteral(
                                "border-top-left-radius: %1px; border-bottom-left-radius: %1px;"
                                " border-top-right-radius: %2px; border-bottom-right-radius: %2px;")
                                .arg(roundStart ? 16 : 0)
                                .arg(roundEnd ? 16 : 0);
    // Segments share their borders: each but the first leaves its left one to its neighbour.
    const QString sharedBorder = roundStart ? QString() : QStringLiteral(" border-left: none;");
    // QString::arg() takes at most nine strings in one call, so %10 and %11 are filled by a second
    // one. The checked rule follows the pressed rule and wins over it, so a chosen segment keeps
    // its fill while pressed. On focus the padding drops to 11px as the border grows to 2px, since
    // 1 + 12 equals 2 + 11.
    apply(button,
          QStringLiteral("QAbstractButton { background: transparent; color: %1; border: 1px solid %2;%3"
                         " padding: 0 12px; min-height: 30px; %4 outline: none; }"
                         "QAbstractButton:hover { background: %5; }"
                         "QAbstractButton:pressed { background: %6; }"
                         "QAbstractButton:checked { background: %7; color: %8; }"
                         "QAbstractButton:checked:hover { background: %9; }"
                         "QAbstractButton:focus { border: 2px solid %10; padding: 0 11px; }"
                         "QAbstractButton:disabled { color: %11; }")
              .arg(themeColorName(ColorRole::onSurface), themeColorName(ColorRole::outline), sharedBorder,
                   corners, withAlpha(ColorRole::onSurface, 0.08), withAlpha(ColorRole::onSurface, 0.12),
                   themeColorName(ColorRole::secondaryContainer),
                   themeColorName(ColorRole::onSecondaryContainer),
                   cssColor(themeColor(ColorRole::secondaryContainer).darker(106)))
              .arg(focusRingColorName(), withAlpha(ColorRole::onSurface, 0.38)));
}
