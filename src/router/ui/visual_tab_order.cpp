#include "router/ui/visual_tab_order.h"

#include <QLayout>
#include <QScrollArea>
#include <QWidget>

#include <algorithm>

namespace {

bool laidOutBy(const QLayout* layout, const QWidget* widget) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) {
            return true;
        }
        if (const QLayout* inner = item->layout(); inner && laidOutBy(inner, widget)) {
            return true;
        }
    }
    return false;
}

// A part its parent's layout does not place floats over the others (a floating button, an overlay).
bool floats(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    return parent && parent->layout() && !laidOutBy(parent->layout(), widget);
}

// A bare scroll area shows nothing of its own that could mark the keyboard: what it holds takes it.
bool isStop(const QWidget* widget) {
    return widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           !widget->focusProxy() && !qobject_cast<const QScrollArea*>(widget);
}

// The shown parts of a container in reading order: rows top to bottom, a row being the parts that share at
// least half the height of the lower of them with the row, and each row left to right.
QList<QWidget*> readingOrder(const QWidget* container) {
    QList<QWidget*> parts;
    for (QObject* child : container->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && widget->isVisible()) {
            parts.append(widget);
        }
    }
    std::stable_sort(parts.begin(), parts.end(), [](const QWidget* a, const QWidget* b) {
        return a->geometry().top() < b->geometry().top();
    });
    QList<QList<QWidget*>> rows;
    int rowTop = 0;
    int rowBottom = 0;
    for (QWidget* part : parts) {
        const QRect at = part->geometry();
        const int shared = std::min(rowBottom, at.bottom()) - std::max(rowTop, at.top()) + 1;
        const int lower = std::min(rowBottom - rowTop + 1, at.height());
        if (rows.isEmpty() || shared * 2 < std::max(lower, 1)) {
            rows.append(QList<QWidget*>());
            rowTop = at.top();
            rowBottom = at.bottom();
        } else {
            rowBottom = std::max(rowBottom, at.bottom());
        }
        rows.last().append(part);
    }
    QList<QWidget*> ordered;
    for (QList<QWidget*>& row : rows) {
        std::stable_sort(row.begin(), row.end(), [](const QWidget* a, const QWidget* b) {
            return a->geometry().left() < b->geometry().left();
        });
        ordered += row;
    }
    return ordered;
}

void collect(const QWidget* container, const QWidget* extra, QList<QWidget*>& stops,
             QList<QWidget*>& floating) {
    for (QWidget* part : readingOrder(container)) {
        QList<QWidget*>& into = floats(part) ? floating : stops;
        if (isStop(part) || part == extra) {
            into.append(part);
        }
        collect(part, extra, into, floating);
    }
}

// The stops, and `extra` where it stands among them.
QList<QWidget*> orderWith(QWidget* window, const QWidget* extra) {
    QList<QWidget*> stops;
    QList<QWidget*> floating;
    if (window) {
        collect(window, extra, stops, floating);
    }
    return stops + floating;
}

}  // namespace

QList<QWidget*> visualTabOrder(QWidget* window) {
    return orderWith(window, nullptr);
}

QWidget* nextInVisualOrder(QWidget* from, bool forward) {
    if (!from || from->isWindow()) {
        return nullptr;
    }
    const QList<QWidget*> order = orderWith(from->window(), from);
    const qsizetype at = order.indexOf(from);
    if (at < 0 || order.size() < 2) {
        return nullptr;
    }
    qsizetype next = at;
    do {
        next = (next + (forward ? 1 : order.size() - 1)) % order.size();
    } while (next != at && !isStop(order.at(next)));
    return next == at ? nullptr : order.at(next);
}
