/*
 * Frames a page with two button bars built once from the same destinations, one at the left and
 * one below, and shows one of them according to the window's width. The selection comes from the
 * router: a location change reaches setLocation, which asks the caller's function for an index and
 * marks that button in both bars, so a switch of bars keeps the mark. A tap goes the other way,
 * through onItemTapped to the router, and the new mark arrives with the location change.
 */
#include "shared/ui/scaffold_nav_bar.h"

#include "router/ui/app_router.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/window_width.h"

#include <QBoxLayout>
#include <QFrame>
#include <QResizeEvent>
#include <QToolButton>

ScaffoldNavBar::ScaffoldNavBar(QWidget* page, QList<Destination> destinations, SelectedIndex selectedIndex,
                               QWidget* parent)
    : QWidget(parent), destinations_(std::move(destinations)), selectedIndex_(std::move(selectedIndex)) {
    setObjectName(QStringLiteral("scaffold_nav_bar"));
    // Both bars must exist before setLocation and followWidth run below, since these use the
    // buttons and frames without a null check.
    rail_ = buildBar(true, railButtons_);
    bottomBar_ = buildBar(false, bottomButtons_);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(page, 1);
    column->addWidget(bottomBar_);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(rail_);
    row->addLayout(column, 1);

    if (AppRouter* router = AppRouter::instance()) {
        connect(router, &AppRouter::locationChanged, this, &ScaffoldNavBar::setLocation);
        setLocation(router->currentLocation().toString());
    } else {
        // Without a router the index function is still asked, with an empty location.
        setLocation({});
    }
    followWidth();
}

QFrame* ScaffoldNavBar::buildBar(bool rail, QList<QToolButton*>& buttons) {
    auto* bar = new QFrame;
    bar->setObjectName(rail ? QStringLiteral("nav_rail") : QStringLiteral("nav_bottom_bar"));
    const QColor background = rail ? QColor::fromRgba(railColor) : themeColor(ColorRole::surfaceContainer);
    const QColor foreground = rail ? QColor(Qt::white) : themeColor(ColorRole::onSurface);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::ButtonText, foreground);
    bar->setPalette(palette);
    // The two layout classes are unrelated pointer types to the conditional operator, so one side
    // is cast to their common base.
    QBoxLayout* layout = rail ? static_cast<QBoxLayout*>(new QVBoxLayout(bar)) : new QHBoxLayout(bar);
    layout->setContentsMargins(4, 8, 4, 8);
    layout->setSpacing(4);
    for (int i = 0; i < destinations_.size(); ++i) {
        const Destination& destination = destinations_.at(i);
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("%1_%2").arg(bar->objectName()).arg(i));
        button->setIcon(appIcon(destination.icon, foreground, 24));
        button->setText(destination.label);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setMinimumWidth(72);
        button->setIconSize(QSize(24, 24));
        button->setStyleSheet(
            QStringLiteral("QToolButton { color: %1; border: none; border-radius: 12px; padding: 4px 8px; }"
                           "QToolButton:checked { background: %2; font-weight: 600; }")
                .arg(foreground.name(), rail ? QStringLiteral("rgba(255,255,255,40)")
                                             : themeColor(ColorRole::secondaryContainer).name()));
        connect(button, &QToolButton::clicked, this, [this, i] { onItemTapped(i); });
        buttons.append(button);
        layout->addWidget(button, 0, rail ? Qt::AlignHCenter : Qt::Alignment());
    }
    // In the rail the stretch takes the leftover height and keeps the buttons packed at the top.
    layout->addStretch(rail ? 1 : 0);
    return bar;
}

bool ScaffoldNavBar::showsRail() const {
    // Asks for the explicit hidden flag, so the answer also holds before the window itself is on
    // screen.
    return !rail_->isHidden();
}

void ScaffoldNavBar::setLocation(const QString& location) {
    selected_ = selectedIndex_(location);
    for (const QList<QToolButton*>* buttons : {&railButtons_, &bottomButtons_}) {
        for (int i = 0; i < buttons->size(); ++i) {
            // An empty selection equals no index, so every button is then unchecked.
            buttons->at(i)->setChecked(selected_ == i);
        }
    }
}

// A checkable button has already toggled itself when clicked arrives, so a tap on the current
// destination would leave it unmarked without the reset.
void ScaffoldNavBar::onItemTapped(int index) {
    // The checked state follows the location, not the click.
    setLocation(AppRouter::instance() ? AppRouter::instance()->currentLocation().toString() : QString());
    if (index < 0 || index >= destinations_.size()) {
        return;
    }
    if (AppRouter* router = AppRouter::instance()) {
        router->go(destinations_.at(index).route);
    }
}

void ScaffoldNavBar::followWidth() {
    const bool wide = isWideWindow(this);
    rail_->setVisible(wide);
    bottomBar_->setVisible(!wide);
}

void ScaffoldNavBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    followWidth();
}

// The width is measured again here because the widget may have been put into another window since
// the constructor ran.
void ScaffoldNavBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    followWidth();
}
