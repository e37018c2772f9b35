/*
 * Builds the settings start page: headed groups of tiles, each of which opens a route when clicked
 * or activated by key. The constructor turns the data from groups() into tiles, and layoutTiles()
 * places them in one, two or three columns by the window's width, moving them again when a resize
 * changes that count. grids_, tiles_ and fillers_ are all looked up by the same group index. Apart
 * from this, each tile decides from its own width whether its texts stand beside the icon or under
 * it.
 */
#include "features/settings/ui/settings_home.h"

#include "app_localizations.h"
#include "router/ui/app_router.h"
#include "shared/ui/line_limited_label.h"
#include "shared/ui/max_width_layout.h"
#include "shared/ui/page_frame.h"
#include "shared/ui/plain_label.h"
#include "shared/ui/theme_roles.h"
#include "shared/ui/vertical_scroll_area.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kMaxHomeWidth = 1080;
constexpr int kTileSpacing = 16;

QLabel* settingsIconSquare(AppIcon icon) {
    auto* square = new QLabel;
    square->setFixedSize(44, 44);
    square->setAlignment(Qt::AlignCenter);
    square->setPixmap(appIconPixmap(icon, themeColor(ColorRole::onPrimaryContainer), 22, 2.0));
    square->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;")
                              .arg(themeColorName(ColorRole::primaryContainer)));
    return square;
}

QLabel* groupHeading(const QString& text) {
    QLabel* heading = plainLabel(text.toUpper());
    heading->setObjectName(QStringLiteral("settings_group_heading"));
    QFont font = themeFont(TextRole::bodySmall);
    font.setWeight(QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    heading->setFont(font);
    heading->setStyleSheet(QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    heading->setContentsMargins(4, 12, 4, 10);
    return heading;
}

}  // namespace

namespace {

constexpr int kTilePadding = 16;
// Must equal the fixed size set in settingsIconSquare(), since resizeEvent() subtracts it to find
// the room left for the texts.
constexpr int kIconSize = 44;
constexpr int kIconGap = 14;
constexpr int kChevronGap = 8;
constexpr int kChevronSize = 20;
// Below this room beside the icon, the texts read better under it.
constexpr int kLeastTextRoom = 120;

}  // namespace

// Creates the parts once; arrange() only moves them between grid cells afterwards. An empty onTap
// is allowed and makes the tile do nothing.
SettingsTile::SettingsTile(AppIcon icon, const QString& title, const QString& subtitle,
                           std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)) {
    setAttribute(Qt::WA_Hover);
    // Focus by Tab and by click; without it keyPressEvent() would get no keys and the focus ring
    // would not appear.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title);
    // The grid gives every tile of a row the same width, whatever its texts ask for; the height follows the
    // texts' lines.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    icon_ = settingsIconSquare(icon);
    texts_ = new QWidget;
    auto* texts = new QVBoxLayout(texts_);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(3);
    title_ = new LineLimitedLabel(title, 0);
    title_->setObjectName(QStringLiteral("settings_tile_title"));
    QFont titleFont = themeFont(TextRole::titleMedium);
    titleFont.setWeight(QFont::DemiBold);
    title_->setFont(titleFont);
    // At most two lines, the second ending in an ellipsis when the subtitle goes on; always whole lines.
    auto* subtitleLabel = new LineLimitedLabel(subtitle, 2);
    subtitleLabel->setObjectName(QStringLiteral("settings_tile_subtitle"));
    subtitleLabel->setFont(themeFont(TextRole::bodySmall));
    subtitleLabel->setStyleSheet(
        QStringLiteral("color: %1;").arg(themeColorName(ColorRole::onSurfaceVariant)));
    texts->addWidget(title_);
    texts->addWidget(subtitleLabel);
    // Takes up the spare height when a neighbour makes the row taller, so the title and subtitle
    // stay together at the top.
    texts->addStretch(1);
    auto* chevron = new QLabel;
    chevron->setPixmap(
        appIconPixmap(AppIcon::chevronRight, themeColor(ColorRole::outline), kChevronSize, 2.0));
    // The chevron is aligned to the top of its cell; the 10 px bring its middle to about 20 px,
    // near the icon's at 22 px.
    chevron->setContentsMargins(0, 10, 0, 0);
    chevron_ = chevron;
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(kTilePadding, kTilePadding, kTilePadding, kTilePadding);
    grid_->setSpacing(0);
    // Comes last because arrange() needs the grid and all three parts. The first resize corrects
    // the choice if the tile is too narrow.
    arrange(false);
}

// Beside: the icon, 14 px, the texts, 8 px, the chevron in one row. Stacked: the icon and the chevron on
// the first row, the texts under them across the whole tile.
void SettingsTile::arrange(bool stacked) {
    stacked_ = stacked;
    // removeWidget() only takes a part out of the layout; the part remains a child of the tile and
    // is added again below. On the first call there is nothing to take out.
    for (QWidget* part : {icon_, texts_, chevron_}) {
        grid_->removeWidget(part);
    }
    // Stretches and minimum widths outlive the widgets in a grid. Left in place, the beside
    // arrangement's 14 px and 8 px gap columns would still count in the stacked one.
    for (int column = 0; column < 5; ++column) {
        grid_->setColumnStretch(column, 0);
        grid_->setColumnMinimumWidth(column, 0);
    }
    grid_->setRowMinimumHeight(1, 0);
    if (stacked) {
        grid_->addWidget(icon_, 0, 0, Qt::AlignTop | Qt::AlignLeft);
        grid_->addWidget(chevron_, 0, 4, Qt::AlignTop);
        // Column 2 is empty in the first row, and its stretch pushes the chevron to the right
        // edge.
        grid_->setColumnStretch(2, 1);
        // Row 1 holds no widget; it is the 10 px gap between the icon and the texts.
        grid_->setRowMinimumHeight(1, 10);
        grid_->addWidget(texts_, 2, 0, 1, 5);
    } else {
        grid_->addWidget(icon_, 0, 0, Qt::AlignTop);
        grid_->setColumnMinimumWidth(1, kIconGap);
        grid_->addWidget(texts_, 0, 2);
        grid_->setColumnStretch(2, 1);
        grid_->setColumnMinimumWidth(3, kChevronGap);
        grid_->addWidget(chevron_, 0, 4, Qt::AlignTop);
    }
    // Drops the sizes the grid has cached, so that the next heightForWidth() measures the new
    // arrangement.
    grid_->invalidate();
}

// The answer is for the arrangement in force, which is why resizeEvent() announces a change of
// arrangement with updateGeometry().
int SettingsTile::heightForWidth(int width) const {
    return grid_->totalHeightForWidth(width);
}

void SettingsTile::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The fixed parts take 118 px: 32 padding, 44 icon, 14 and 8 gaps, 20 chevron. A 300 px tile
    // leaves 182, so a 150 px title stays beside the icon and a 200 px one goes under it; a 230 px
    // tile leaves 112, below the least room, and stacks with any title.
    const int room = width() - 2 * kTilePadding - kIconSize - kIconGap - kChevronGap - kChevronSize;
    const int titleWidth = QFontMetrics(title_->font()).horizontalAdvance(title_->text());
    // The title is measured as one unbroken line. The current arrangement plays no part in the
    // test, so the choice cannot flip back and forth at the same width.
    const bool stacked = room < std::max(kLeastTextRoom, titleWidth);
    if (stacked != stacked_) {
        arrange(stacked);
        updateGeometry();
    }
}

// Mouse and keyboard both end here.
void SettingsTile::tap() {
    if (onTap_) {
        onTap_();
    }
}

void SettingsTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The larger inset at the bottom leaves room for the shadow: its widest rectangle is moved
    // down 2 px and grown by 1.5 px, which ends exactly at the widget's lower edge.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -3.5);
    // The soft shadow: a few translucent rounded rectangles, 2 px lower.
    for (int step = 3; step >= 1; --step) {
        // The widest rectangle comes first with alpha 12, then 8 and 4. They overlap, so the
        // shadow grows darker towards the middle.
        QColor shadow(0, 0, 0, 4 * step);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawRoundedRect(
            box.translated(0, 2).adjusted(-step * 0.5, -step * 0.5, step * 0.5, step * 0.5), 14 + step,
            14 + step);
    }
    QColor border = themeColor(ColorRole::outlineVariant);
    border.setAlphaF(0.6);
    painter.setPen(QPen(border, 1));
    QColor fill = themeColor(ColorRole::surfaceContainerLowest);
    // Hover and focus share this fill; only focus adds the ring below.
    if (hovered_ || hasFocus()) {
        fill = themeColor(ColorRole::surfaceContainerHigh);
    }
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 14, 14);
    if (hasFocus()) {
        // Drawn last so the fill does not cover it. An inset of 1 px with a radius smaller by 1
        // keeps the 2 px ring within the box and parallel to its corners.
        painter.setPen(QPen(themeColor(ColorRole::primary), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 13, 13);
    }
}

void SettingsTile::mouseReleaseEvent(QMouseEvent* event) {
    // The tile acts on release and only inside its bounds, so sliding off before letting go
    // cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        tap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SettingsTile::keyPressEvent(QKeyEvent* event) {
    // Key_Enter is the one on the number pad. Other keys go to the base class, which lets them
    // pass on to the parent.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SettingsTile::enterEvent(QEnterEvent* event) {
    // Only paintEvent() reads this flag, so each change has to ask for a repaint.
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void SettingsTile::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

// ---------------------------------------------------------------------------------------------------------

QList<SettingsHome::Group> SettingsHome::groups() {
    // The order here is the order on screen and for the Tab key. Each route is both what a tap
    // pushes and the source of the tile's object name.
    const AppLocalizations& l10n = AppLocalizations::current();
    return {
        {l10n.settingsGroupProperty(),
         {{AppIcon::business, l10n.settingsNavProperty(), l10n.settingsNavPropertySubtitle(),
           QStringLiteral("/settings/rooms")},
          {AppIcon::analytics, l10n.settingsNavPricing(), l10n.settingsNavPricingSubtitle(),
           QStringLiteral("/settings/pricing")},
          {AppIcon::menuBook, l10n.settingsNavRestaurant(), l10n.settingsNavRestaurantSubtitle(),
           QStringLiteral("/settings/restaurant")},
          {AppIcon::deck, l10n.settingsNavSpaces(), l10n.settingsNavSpacesSubtitle(),
           QStringLiteral("/settings/hall")}}},
        {l10n.settingsGroupPeople(),
         {{AppIcon::people, l10n.settingsTabTeam(), l10n.settingsTabTeamSubtitle(),
           QStringLiteral("/settings/users")},
          {AppIcon::badge, l10n.settingsTabStaff(), l10n.settingsTabStaffSubtitle(),
           QStringLiteral("/settings/staff")}}},
        {l10n.settingsGroupBusiness(),
         {{AppIcon::sell, l10n.settingsTabTags(), l10n.settingsTabTagsSubtitle(),
           QStringLiteral("/settings/tags")},
          {AppIcon::percent, l10n.settingsTabTaxes(), l10n.settingsTabTaxesSubtitle(),
           QStringLiteral("/settings/taxes")},
          {AppIcon::settings, l10n.settingsNavAdmin(), l10n.settingsNavAdminSubtitle(),
           QStringLiteral("/settings/organization")}}},
    };
}

// For example 699 gives 1, 700 and 1199 give 2, and 1200 gives 3. The result is at least 1, which
// layoutTiles() relies on when dividing by it.
int SettingsHome::tilesPerRow(int windowWidth) {
    return windowWidth < 700 ? 1 : windowWidth < 1200 ? 2 : 3;
}

SettingsHome::SettingsHome(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("settings_home"));
    const AppLocalizations& l10n = AppLocalizations::of(this);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("settings_home_content"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 32);
    column->setSpacing(0);
    for (const Group& group : groups()) {
        column->addWidget(groupHeading(group.heading));
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(kTileSpacing);
        grid->setVerticalSpacing(12);
        QList<SettingsTile*> tiles;
        for (const Tile& tile : group.tiles) {
            // Copied for the lambda, because the list returned by groups() is gone once the loop
            // ends.
            const QString route = tile.route;
            auto* card = new SettingsTile(tile.icon, tile.title, tile.subtitle, [route] {
                // The router is looked up at the tap, not when the page is built; if there is
                // none, the tap does nothing.
                if (AppRouter* router = AppRouter::instance()) {
                    auto pushing = router->push(route);
                }
            });
            // "/settings/rooms" becomes "settings_tile_settings_rooms". The route is copied first
            // because replace() changes the string it is called on.
            card->setObjectName(QStringLiteral("settings_tile") +
                                QString(route).replace(QLatin1Char('/'), QLatin1Char('_')));
            // The tile has no parent yet; it gets one when layoutTiles() adds it to the grid.
            tiles.append(card);
        }
        column->addLayout(grid);
        column->addSpacing(12);
        // Appended together, once per group, so that one index finds both the grid and its tiles.
        grids_.append(grid);
        tiles_.append(tiles);
    }
    column->addStretch(1);

    auto* centred = new QWidget;
    auto* centring = new MaxWidthLayout(kMaxHomeWidth, centred);
    centring->addWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppScaffold({.title = l10n.drawerSettings(),
                                       .body = verticalScrollArea(centred),
                                       .background = themeColor(ColorRole::surfaceContainerLow)}));
    // Needs the lists filled above. The page may not be in its final window yet, so resizeEvent()
    // checks the count again.
    layoutTiles();
}

void SettingsHome::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTiles();
}

void SettingsHome::layoutTiles() {
    // The window's width decides, not the page's own, which may be narrower.
    const int perRow = tilesPerRow(window() ? window()->width() : width());
    // Most resizes leave the column count as it is, and the tiles then stay where they are.
    if (perRow == perRow_) {
        return;
    }
    perRow_ = perRow;
    for (int index = 0; index < grids_.size(); ++index) {
        QGridLayout* grid = grids_.at(index);
        for (SettingsTile* tile : tiles_.at(index)) {
            grid->removeWidget(tile);
        }
        // Covers all three possible columns, not just those in use: going from three to one,
        // columns 1 and 2 must lose their stretch or they would keep taking width.
        for (int column = 0; column < 3; ++column) {
            grid->setColumnStretch(column, column < perRow ? 1 : 0);
        }
        const QList<SettingsTile*>& tiles = tiles_.at(index);
        for (int position = 0; position < tiles.size(); ++position) {
            // With two per row, position 3 lands in row 1, column 1.
            grid->addWidget(tiles.at(position), position / perRow, position % perRow);
        }
        // Empty places of a short last row keep their share of the width.
        for (QWidget* filler : fillers_.value(index)) {
            // On the first run there is no entry for the group and value() gives an empty list.
            // Deletion is deferred, so the filler leaves the grid at once to free its cell.
            grid->removeWidget(filler);
            filler->deleteLater();
        }
        QList<QWidget*> fillers;
        // Four tiles at three per row get fillers at positions 4 and 5, and the loop stops at 6. A
        // full last row gets none, nor does a single column.
        for (int position = int(tiles.size()); position % perRow != 0; ++position) {
            auto* filler = new QWidget;
            filler->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            grid->addWidget(filler, position / perRow, position % perRow);
            fillers.append(filler);
        }
        // Replaces the old list, so the next change of columns finds exactly these fillers to
        // remove.
        fillers_.insert(index, fillers);
    }
    // Keyboard order follows the reading order of the tiles.
    QWidget* previous = nullptr;
    for (const QList<SettingsTile*>& tiles : tiles_) {
        for (SettingsTile* tile : tiles) {
            if (previous) {
                // The chain runs on across groups, from the last tile of one to the first of the
                // next. setTabOrder() needs both widgets in the same window, so this follows the
                // placing that gives the tiles their parent.
                setTabOrder(previous, tile);
            }
            previous = tile;
        }
    }
}
