/*
 * Frames the restaurant section with the same two destinations twice, in a rail on the left and in
 * a bar at the bottom, and shows one of them by width. The selection follows the router: a tap
 * only asks it to go somewhere, and the location change comes back through setLocation(). Both
 * sets of buttons are kept checked alike, so a resize only has to swap which one is visible.
 */
#include "features/restaurant/ui/restaurant_scaffold_nav_bar.h"

#include "app_localizations.h"
#include "features/restaurant/restaurant_rules.h"
#include "features/restaurant/ui/restaurant_inherited_widget.h"
#include "router/ui/app_router.h"
#include "router/ui/navigator.h"
#include "shared/ui/app_icons.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QToolButton>

namespace {

// The bottom bar draws its icons in this same colour, written there as 0x10, 0x3B, 0x4A.
const QColor railColor = QColor::fromRgba(0xFF103B4A);

QToolButton* destination(const QIcon& icon, const QString& text, const QString& name) {
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(24, 24));
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setMinimumSize(72, 56);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

RestaurantScaffoldNavBar::RestaurantScaffoldNavBar(Navigator* navigator, QWidget* parent)
    : QWidget(parent), rail_(new QWidget), bottomBar_(new QWidget) {
    setObjectName(QStringLiteral("restaurant_scaffold"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    const QString texts[2] = {l10n.restaurantNavOpen(), l10n.restaurantNavHistory()};
    const AppIcon icons[2] = {AppIcon::restaurant, AppIcon::history};

    rail_->setObjectName(QStringLiteral("restaurant_nav_rail"));
    rail_->setAutoFillBackground(true);
    QPalette railPalette = rail_->palette();
    railPalette.setColor(QPalette::Window, railColor);
    railPalette.setColor(QPalette::ButtonText, Qt::white);
    rail_->setPalette(railPalette);
    rail_->setStyleSheet(
        QStringLiteral("QToolButton{color:white;border:none;border-radius:12px;}"
                       "QToolButton:checked{background:rgba(255,255,255,0.18);font-weight:bold;}"));
    auto* railLayout = new QVBoxLayout(rail_);
    railLayout->setContentsMargins(4, 12, 4, 12);
    railLayout->setSpacing(8);

    bottomBar_->setObjectName(QStringLiteral("restaurant_bottom_bar"));
    auto* barLayout = new QHBoxLayout(bottomBar_);
    barLayout->setContentsMargins(0, 0, 0, 0);
    // The index ties everything together: 0 is Open and 1 is History in the texts, the icons, both
    // button arrays, selected_ and onItemTapped(), so a new order has to be made in all of them.
    for (int i = 0; i < 2; ++i) {
        railButtons_[i] = destination(appIcon(icons[i], Qt::white, 24), texts[i],
                                      QStringLiteral("restaurant_rail_%1").arg(i));
        barButtons_[i] = destination(appIcon(icons[i], QColor(0x10, 0x3B, 0x4A), 24), texts[i],
                                     QStringLiteral("restaurant_bar_%1").arg(i));
        railLayout->addWidget(railButtons_[i]);
        barLayout->addWidget(barButtons_[i], 1);
        // clicked comes from the user's taps and not from setChecked(), so showSelection() can
        // check buttons without starting a navigation.
        connect(railButtons_[i], &QToolButton::clicked, this, [this, i] { onItemTapped(i); });
        connect(barButtons_[i], &QToolButton::clicked, this, [this, i] { onItemTapped(i); });
    }
    railLayout->addStretch(1);

    auto* holder = new RestaurantInheritedWidget(navigator);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The holder with the navigator takes all the spare height, and the bar below keeps its own.
    column->addWidget(holder, 1);
    column->addWidget(bottomBar_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(rail_);
    row->addLayout(column, 1);

    // The current location is read once by hand because the signal reports only later changes.
    // Without a router the selection stays at -1.
    if (AppRouter* router = AppRouter::instance()) {
        setLocation(router->currentLocation().toString());
        connect(router, &AppRouter::locationChanged, this, &RestaurantScaffoldNavBar::setLocation);
    }
    showSelection();
    placeBars();
}

bool RestaurantScaffoldNavBar::railShown() const {
    // isHidden() reflects what placeBars() set, even before the window is on screen, when
    // isVisible() would still be false.
    return !rail_->isHidden();
}

void RestaurantScaffoldNavBar::setLocation(const QString& location) {
    // A location that matches neither destination gives -1, which equals no index and so unchecks
    // all four buttons.
    selected_ = restaurantSelectedIndex(location).value_or(-1);
    showSelection();
}

void RestaurantScaffoldNavBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeBars();
}

void RestaurantScaffoldNavBar::onItemTapped(int index) {
    showSelection();  // a tap on a checkable button must not change the selection before the location does
    if (AppRouter* router = AppRouter::instance()) {
        // This leads back to setLocation() through the router's signal, which then moves the
        // highlight.
        router->go(index == 0 ? QStringLiteral("/restaurant/home") : QStringLiteral("/restaurant/history"));
    }
}

void RestaurantScaffoldNavBar::showSelection() {
    for (int i = 0; i < 2; ++i) {
        railButtons_[i]->setChecked(i == selected_);
        barButtons_[i]->setChecked(i == selected_);
    }
}

void RestaurantScaffoldNavBar::placeBars() {
    // The section's own width decides: the window never gets narrower than the side menu plus 700.
    const bool wide = width() >= railBreakpoint;
    // Exactly one of the two shows: at 700 the rail, at 699 the bar.
    rail_->setVisible(wide);
    bottomBar_->setVisible(!wide);
}
