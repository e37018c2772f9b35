#pragma once

#include "shared/ui/app_icons.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QButtonGroup;
class QFrame;
class QToolButton;

// The frame of an area with a few pages: a navigation rail at the left on windows at least 700 pixels wide,
// a bottom navigation bar below the page on narrower ones. The selection follows the router's location; a
// tap goes to the destination's route, replacing the location.
class ScaffoldNavBar : public QWidget {
    Q_OBJECT
public:
    struct Destination {
        AppIcon icon;
        QString label;
        QString route;
    };
    using SelectedIndex = std::function<std::optional<int>(const QString& location)>;

    ScaffoldNavBar(QWidget* page, QList<Destination> destinations, SelectedIndex selectedIndex,
                   QWidget* parent = nullptr);

    static constexpr unsigned railColor = 0xFF103B4A;

    bool showsRail() const;
    std::optional<int> selectedIndex() const { return selected_; }
    // Follows the location: marks its destination, or none.
    void setLocation(const QString& location);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QFrame* buildBar(bool rail, QList<QToolButton*>& buttons);
    void followWidth();
    void onItemTapped(int index);

    QList<Destination> destinations_;
    SelectedIndex selectedIndex_;
    std::optional<int> selected_;
    QFrame* rail_;
    QFrame* bottomBar_;
    QList<QToolButton*> railButtons_;
    QList<QToolButton*> bottomButtons_;
};
