/*
 * Lays out a lead and a list of actions, either on one line or with the actions wrapped onto lines
 * below the lead. The one pass in arrange() both measures and places: heightForWidth() runs it
 * without moving anything and setGeometry() runs it for real, so the promised height and the drawn
 * one agree. fitsOnOneLine() makes the choice between the two forms from the width alone. Items
 * that are empty, such as hidden widgets, take neither room nor gaps.
 */
#include "shared/ui/app_bar_layout.h"

#include <QWidget>

#include <algorithm>

namespace {

// The maximum is applied last and wins over the minimum: a hint of 30 with a minimum of 40 and a
// maximum of 35 gives 35.
QSize itemSize(const QLayoutItem* item) {
    return item->sizeHint().expandedTo(item->minimumSize()).boundedTo(item->maximumSize());
}

}  // namespace

AppBarLayout::AppBarLayout(QWidget* parent, int lineHeight, int spacing, int actionSpacing)
    : QLayout(parent),
      lineHeight_(lineHeight),
      spacing_(spacing),
      actionSpacing_(actionSpacing < 0 ? spacing : actionSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

AppBarLayout::~AppBarLayout() {
    // takeAt() gives the lead first, then the actions one by one, and null once nothing is left,
    // which ends the loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void AppBarLayout::setLead(QLayout* lead) {
    // The layout owns its lead, so a former one goes before the new one takes its place; on the
    // first call this deletes null, which does nothing.
    delete lead_;
    addChildLayout(lead);
    lead_ = lead;
    invalidate();
}

void AppBarLayout::addItem(QLayoutItem* item) {
    actions_.append(item);
    invalidate();
}

int AppBarLayout::count() const {
    return static_cast<int>(actions_.size()) + (lead_ ? 1 : 0);
}

// The lead, when set, is index 0 and shifts the actions up by one. value() gives null past the
// end, which is how Qt's walks over a layout know to stop.
QLayoutItem* AppBarLayout::itemAt(int index) const {
    if (lead_) {
        return index == 0 ? lead_ : actions_.value(index - 1);
    }
    return actions_.value(index);
}

QLayoutItem* AppBarLayout::takeAt(int index) {
    QLayoutItem* taken = nullptr;
    if (lead_ && index == 0) {
        taken = lead_;
        lead_ = nullptr;
    } else {
        const int action = lead_ ? index - 1 : index;
        if (action < 0 || action >= actions_.size()) {
            return nullptr;
        }
        taken = actions_.takeAt(action);
    }
    // A nested layout is also a QObject child of this one. Without clearing the parent, it would
    // be deleted with this layout although it now belongs to the caller.
    if (QLayout* layout = taken->layout()) {
        layout->setParent(nullptr);
    }
    invalidate();
    return taken;
}

QList<QLayoutItem*> AppBarLayout::shownActions() const {
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : actions_) {
        if (!item->isEmpty()) {
            shown.append(item);
        }
    }
    return shown;
}

int AppBarLayout::actionsWidth(const QList<QLayoutItem*>& actions) const {
    int width = 0;
    for (const QLayoutItem* item : actions) {
        width += itemSize(item).width();
    }
    // Gaps lie only between actions: three of 40 with a gap of 8 need 136. The max() keeps an
    // empty list at 0 instead of one negative gap.
    return width + actionSpacing_ * std::max(0, static_cast<int>(actions.size()) - 1);
}

bool AppBarLayout::fitsOnOneLine(int width) const {
    const QList<QLayoutItem*> actions = shownActions();
    if (actions.isEmpty()) {
        return true;
    }
    const QMargins margins = contentsMargins();
    const int room = width - margins.left() - margins.right();
    // The lead keeps its whole width, or half the line where it would take more (a title widget that spreads
    // over whatever it is given), before the actions give up their place beside it.
    int lead = 0;
    if (lead_ && !lead_->isEmpty()) {
        // In a room of 600, a lead that wants 400 and needs at least 100 claims 300, plus a
        // spacing of 8, which leaves 292 for the actions.
        lead = std::max(lead_->minimumSize().width(), std::min(itemSize(lead_).width(), room / 2)) + spacing_;
    }
    return lead + actionsWidth(actions) <= room;
}

QSize AppBarLayout::minimumSize() const {
    QSize size(0, lineHeight_);
    if (lead_ && !lead_->isEmpty()) {
        size = size.expandedTo(lead_->minimumSize());
    }
    for (const QLayoutItem* item : shownActions()) {
        // Wrapping can give each action its own line, so the widest single one sets the least
        // width. Heights are left out, since the wrapped lines are counted by heightForWidth().
        size = size.expandedTo(QSize(itemSize(item).width(), 0));
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize AppBarLayout::sizeHint() const {
    const QList<QLayoutItem*> actions = shownActions();
    int width = actionsWidth(actions);
    int height = lineHeight_;
    for (const QLayoutItem* item : actions) {
        height = std::max(height, itemSize(item).height());
    }
    if (lead_ && !lead_->isEmpty()) {
        const QSize lead = itemSize(lead_);
        width += lead.width() + (actions.isEmpty() ? 0 : spacing_);
        height = std::max(height, lead.height());
    }
    const QMargins margins = contentsMargins();
    return QSize(width, height) + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// The rectangle's height may be 0 because arrange() reads only its position and width.
int AppBarLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

void AppBarLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int AppBarLayout::arrange(const QRect& rect, bool apply) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    const QList<QLayoutItem*> actions = shownActions();
    const bool lead = lead_ && !lead_->isEmpty();
    // The full width goes in, margins included, because fitsOnOneLine() takes them off itself.
    const bool oneLine = fitsOnOneLine(rect.width());
    int lineHeight = lineHeight_;
    if (lead) {
        lineHeight = std::max(lineHeight, itemSize(lead_).height());
    }
    if (oneLine) {
        for (const QLayoutItem* item : actions) {
            lineHeight = std::max(lineHeight, itemSize(item).height());
        }
        if (apply) {
            // QRect::right() is the last pixel inside, hence the 1. Placing runs from the last
            // action back: in an area of 300 from 0, actions of 40 and 60 with a gap of 8 land at
            // 192 and 240, and x ends at 184.
            int x = area.right() + 1;
            for (auto it = actions.crbegin(); it != actions.crend(); ++it) {
                const QSize size = itemSize(*it);
                x -= size.width();
                (*it)->setGeometry(
                    QRect(x, area.y() + (lineHeight - size.height()) / 2, size.width(), size.height()));
                x -= actionSpacing_;
            }
            if (lead) {
                // The loop left one action gap before the first action; the lead keeps its own gap.
                const int end = actions.isEmpty() ? area.right() + 1 : x + actionSpacing_ - spacing_;
                lead_->setGeometry(QRect(area.x(), area.y(), std::max(0, end - area.x()), lineHeight));
            }
        }
        return lineHeight + contentsMargins().top() + contentsMargins().bottom();
    }
    if (apply && lead) {
        lead_->setGeometry(QRect(area.x(), area.y(), area.width(), lineHeight));
    }
    // The actions' own lines, each aligned to the bar's end; a bar without a line height of its own keeps a
    // gap between its titles and them.
    const int gap = lineHeight_ > 0 ? 0 : spacing_;
    int y = area.y() + lineHeight + gap;
    QList<std::pair<QLayoutItem*, QSize>> line;
    int lineWidth = 0;
    int wrappedHeight = 0;
    // Closes the collected line. Its height and its start are known only once its last action is,
    // so placing waits until then; the line is emptied for the next one.
    const auto placeLine = [&] {
        if (line.isEmpty()) {
            return;
        }
        int height = 0;
        for (const auto& [item, size] : line) {
            height = std::max(height, size.height());
        }
        if (apply) {
            int x = area.right() + 1 - lineWidth;
            for (const auto& [item, size] : line) {
                item->setGeometry(QRect(x, y + (height - size.height()) / 2, size.width(), size.height()));
                x += size.width() + actionSpacing_;
            }
        }
        y += height + spacing_;
        wrappedHeight += height + spacing_;
        line.clear();
        lineWidth = 0;
    };
    for (QLayoutItem* item : actions) {
        const QSize size = itemSize(item);
        // An action alone on its line is never pushed on, so one wider than the area still gets
        // placed. With an area of 200 and a gap of 8, actions of 90, 90 and 60 break before the
        // third, as 188 + 8 + 60 is 256.
        if (!line.isEmpty() && lineWidth + actionSpacing_ + size.width() > area.width()) {
            placeLine();
        }
        lineWidth += (line.isEmpty() ? 0 : actionSpacing_) + size.width();
        line.append({item, size});
    }
    // The loop closes a line only when a further action overflows it, so the last one is still
    // open here.
    placeLine();
    // The last line keeps a gap below it even where the bar has no bottom margin.
    const QMargins margins = contentsMargins();
    const int below = std::max(margins.bottom(), spacing_);
    // Each closed line added a spacing after itself; the last one's is swapped for the gap below.
    // There is at least one line, since a bar without actions counts as fitting. With a first line
    // of 56, one wrapped line of 40, a spacing of 8 and no margins, this is 56 + 48 - 8 + 8 = 104.
    return margins.top() + lineHeight + gap + wrappedHeight - spacing_ + below;
}
