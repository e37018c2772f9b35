#pragma once

#include "shared/ui/app_icons.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QGridLayout;
class QVBoxLayout;

// One card of the settings home: icon square, bold title with a two-line subtitle, and a chevron. The whole
// card is one button (click, Space or Return).
class SettingsTile : public QWidget {
    Q_OBJECT
public:
    SettingsTile(AppIcon icon, const QString& title, const QString& subtitle, std::function<void()> onTap,
                 QWidget* parent = nullptr);

    void tap();
    // Whether the icon sits above the texts: in a tile too narrow for the texts beside it.
    bool isStacked() const { return stacked_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void arrange(bool stacked);

    std::function<void()> onTap_;
    bool hovered_ = false;
    bool stacked_ = false;
    QGridLayout* grid_ = nullptr;
    QWidget* icon_ = nullptr;
    QWidget* texts_ = nullptr;
    QWidget* chevron_ = nullptr;
    QLabel* title_ = nullptr;
};

// The entry to every settings page: three groups of tiles, each pushing its page over this one so that the
// back action returns here. 1, 2 or 3 tiles per row by window width; a short last row keeps the tile width.
class SettingsHome : public QWidget {
    Q_OBJECT
public:
    struct Tile {
        AppIcon icon;
        QString title;
        QString subtitle;
        QString route;
    };
    struct Group {
        QString heading;
        QList<Tile> tiles;
    };

    explicit SettingsHome(QWidget* parent = nullptr);

    static QList<Group> groups();
    // Tiles per row for a window width.
    static int tilesPerRow(int windowWidth);
    int shownTilesPerRow() const { return perRow_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutTiles();

    QList<QGridLayout*> grids_;
    QList<QList<SettingsTile*>> tiles_;
    QHash<int, QList<QWidget*>> fillers_;
    int perRow_ = 0;
};
