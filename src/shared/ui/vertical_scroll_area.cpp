#include "shared/ui/vertical_scroll_area.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>

QScrollArea* verticalScrollArea(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

namespace {

class SidewaysScrollArea : public QScrollArea {
public:
    explicit SidewaysScrollArea(QWidget* content) {
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        setWidget(content);
    }

    QSize sizeHint() const override {
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return {content.width(), heightFor(content.width())};
    }
    QSize minimumSizeHint() const override { return {48, heightFor(width())}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        const int wanted = heightFor(width());
        if (wanted != height()) {
            setFixedHeight(wanted);
        }
    }

private:
    int heightFor(int width) const {
        if (!widget()) {
            return 0;
        }
        const QSize content = widget()->minimumSizeHint().expandedTo(widget()->sizeHint());
        const bool scrolls = width > 0 && content.width() > width;
        return content.height() + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0);
    }
};

}  // namespace

QScrollArea* sidewaysScrollArea(QWidget* content) {
    return new SidewaysScrollArea(content);
}

void keepKeyboardInView(QScrollArea* area) {
    area->setFocusPolicy(Qt::NoFocus);
    QWidget* const watched = area;
    QObject::connect(qApp, &QApplication::focusChanged, area, [watched](QWidget* old, QWidget* now) {
        // Focus moves while the area tears its children down, when it is only a widget any more: it is
        // reached as a scroll area only while it still is one.
        auto* area = qobject_cast<QScrollArea*>(watched);
        if (!area) {
            return;
        }
        // Only the keyboard's own moves: not a click (the list must not move under the pointer), not the
        // window getting the keyboard back (old is none then), not a move the area already scrolls to, and
        // not the keyboard handed on because the widget that had it was hidden (a page that a pushed form
        // covers, or a form that closes): it rests in the list only until the new page takes it.
        QWidget* content = area->widget();
        if (!old || !now || !content || !content->isAncestorOf(now) || content->isAncestorOf(old) ||
            old->window() != now->window() || !old->isVisible() ||
            QGuiApplication::mouseButtons() != Qt::NoButton) {
            return;
        }
        const QRect shown(now->mapTo(area->viewport(), QPoint(0, 0)), now->size());
        if (!area->viewport()->rect().contains(shown)) {
            area->ensureWidgetVisible(now, 0, 0);
        }
    });
}
