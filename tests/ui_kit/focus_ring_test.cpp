/*
 * Measures the keyboard focus ring of buttons and chips from the pixels they draw. For each page
 * colour and each look, the test builds a small window, samples a row of pixels across the
 * control's left edge without and then with the focus, and compares the two rows. The positions in
 * the row carry the meaning: page first, then ring, then fill. Focus needs an active window, so
 * each step waits for its state before the next picture is taken.
 */
#include "screen_audit.h"
#include "shared/ui/app_icons.h"
#include "shared/ui/button_styles.h"
#include "shared/ui/choice_chip.h"
#include "shared/ui/form_filter_chips_field.h"
#include "shared/ui/form_state.h"
#include "shared/ui/theme_roles.h"
#include "test_helpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

#include <functional>

namespace {

// The colours across the middle of a widget drawn in its parent, from just outside its left edge inwards.
QList<QColor> rowAcross(QWidget* parent, QWidget* widget, int length) {
    const QImage image = parent->grab().toImage();
    // The middle of the control's left edge, in the parent's coordinates, away from any rounded
    // corners.
    const QPoint left = widget->mapTo(parent, QPoint(0, widget->height() / 2));
    QList<QColor> row;
    // Starts 2 pixels outside the edge, so entries 0 and 1 are the page and entry 2 is the
    // control's first column. A length of 8 gives 10 entries, 0 to 9.
    for (int x = left.x() - 2; x < left.x() + length; ++x) {
        row.append(image.pixelColor(x, left.y()));
    }
    return row;
}

// Every look a button or chip of the kit takes shows the keyboard by a ring at least 2 pixels wide that
// stands out by at least 3:1 from the page around it and from the control's own fill, in both states a chip
// or segment has.
TEST(FocusRing, EveryButtonAndChipLookShowsTheKeyboardAgainstItsFillAndThePage) {
    // Holds a factory and not a button, because each look is built once per page colour and each
    // window deletes the button placed in it.
    struct Look {
        const char* name;
        std::function<QAbstractButton*()> make;
    };
    // Turns a style function into a factory, so looks that differ only in their style share one
    // line each in the list.
    const auto styled = [](void (*style)(QAbstractButton*)) {
        return [style]() -> QAbstractButton* {
            auto* button = new QPushButton(QStringLiteral("Check in"));
            style(button);
            return button;
        };
    };
    // The checked state is set before the style is applied and is captured by value, as the
    // factory runs long after this call has returned.
    const auto segment = [](bool checked) {
        return [checked]() -> QAbstractButton* {
            auto* button = new QPushButton(QStringLiteral("Today"));
            button->setCheckable(true);
            button->setChecked(checked);
            styleSegmentedButton(button, SegmentPosition::first);
            return button;
        };
    };
    const auto chip = [](bool checked) {
        return [checked]() -> QAbstractButton* {
            QToolButton* made = makeChoiceChip(QStringLiteral("Breakfast"), QStringLiteral("chip"), true);
            made->setCheckable(true);
            made->setChecked(checked);
            return made;
        };
    };
    const QList<Look> looks{
        {"filled", styled(&styleFilledButton)},
        {"tonal", styled(&styleTonalButton)},
        {"outlined", styled(&styleOutlinedButton)},
        {"text", styled(&styleTextButton)},
        {"icon",
         []() -> QAbstractButton* {
             auto* button = new QToolButton;
             button->setIcon(appIcon(AppIcon::history, QColor(0xFF9800), 16));
             button->setIconSize(QSize(16, 16));
             button->setFixedSize(32, 32);
             styleIconButton(button);
             return button;
         }},
        {"floating", styled(&styleFloatingButton)},
        {"segment", segment(false)},
        {"chosen segment", segment(true)},
        {"choice chip", chip(false)},
        {"chosen choice chip", chip(true)},
    };
    const QList<QColor> pages{themeColor(ColorRole::surfaceContainerHighest), themeColor(ColorRole::surface)};
    for (const QColor& page : pages) {
        for (const Look& look : looks) {
            SCOPED_TRACE(std::string(look.name) + " on " + page.name().toStdString());
            QWidget window;
            window.setAutoFillBackground(true);
            QPalette colours = window.palette();
            colours.setColor(QPalette::Window, page);
            window.setPalette(colours);
            auto* row = new QHBoxLayout(&window);
            row->setContentsMargins(12, 12, 12, 12);
            // The keyboard starts elsewhere.
            auto* elsewhere = new QPushButton(QStringLiteral("Elsewhere"));
            row->addWidget(elsewhere);
            QAbstractButton* button = look.make();
            row->addWidget(button);
            // Takes up the spare width, so it does not go into the buttons.
            row->addStretch(1);
            window.resize(320, 80);
            window.show();
            QApplication::setActiveWindow(&window);
            // A widget has the keyboard focus only while its window is the active one, so the
            // waits for hasFocus below depend on this.
            ASSERT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
            elsewhere->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(waitUntil([&] { return elsewhere->hasFocus(); }));
            const QList<QColor> unfocused = rowAcross(&window, button, 8);
            // The Tab reason tells the control that the focus came from the keyboard and not from
            // a click.
            button->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(waitUntil([&] { return button->hasFocus(); }));
            const QList<QColor> focused = rowAcross(&window, button, 8);

            // From the page outside the control, over the ring, to the fill within it.
            EXPECT_EQ(focused.at(0).rgb(), page.rgb()) << "the control draws beyond its edge";
            // Entry 2 is the outermost column of the control. Entry 3 having the same colour
            // proves a width of at least 2 pixels.
            const QColor ring = focused.at(2);
            EXPECT_EQ(focused.at(3).rgb(), ring.rgb()) << "the ring is narrower than 2 pixels";
            EXPECT_NE(unfocused.at(2).rgb(), ring.rgb()) << "the focus changes nothing at the edge";
            // Entry 6 lies 4 pixels inside the edge. It is read from the unfocused row, so the
            // ring cannot be taken for the fill.
            const QColor fill = unfocused.at(6);
            EXPECT_GE(contrastRatio(ring, page), 3.0)
                << "ring " << ring.name().toStdString() << " on the page";
            EXPECT_GE(contrastRatio(ring, fill), 3.0)
                << "ring " << ring.name().toStdString() << " on the fill " << fill.name().toStdString();
        }
    }
}

}  // namespace
