#pragma once

#include <QWidget>

class Navigator;
class QToolButton;
class QWidget;

// The frame of every restaurant page: a navigation rail from 700 wide, a bottom bar below, with Open and
// History; the tables holder sits around the shell's navigator.
class RestaurantScaffoldNavBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int railBreakpoint = 700;

    explicit RestaurantScaffoldNavBar(Navigator* navigator, QWidget* parent = nullptr);

    bool railShown() const;
    // The destination the location selects: 0 Open, 1 History, -1 none.
    int selectedIndex() const { return selected_; }
    void setLocation(const QString& location);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onItemTapped(int index);
    void showSelection();
    void placeBars();

    QWidget* rail_;
    QWidget* bottomBar_;
    QToolButton* railButtons_[2];
    QToolButton* barButtons_[2];
    int selected_ = -1;
};
