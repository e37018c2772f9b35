/*
 * Holds the control row and one exchangeable content widget, and numbers the loads that fill it.
 * startLoad() hands out a ticket that finishLoad() compares with the current generation, so
 * raising the number makes every earlier answer void.
 */
#include "shared/ui/history_list_view.h"

#include "shared/ui/max_width_layout.h"
#include "shared/ui/vertical_scroll_area.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

HistoryListView::HistoryListView(QWidget* parent)
    : QWidget(parent), controls_(new QHBoxLayout), area_(new QWidget) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(controls_);
    column->addWidget(area_, 1);
}

int HistoryListView::startLoad(bool loud) {
    // A quiet load leaves the flag as it was, so it does not end the loading state of a loud one
    // before it.
    if (loud) {
        loading_ = true;
    }
    error_.reset();
    return ++generation_;
}

void HistoryListView::dropLoads() {
    ++generation_;
    loading_ = false;
}

void HistoryListView::setContent(QWidget* content) {
    static_cast<QVBoxLayout*>(layout())->replaceWidget(area_, content);
    area_->hide();
    // Deleted later, not at once, so a button in the old content can trigger its own replacement.
    area_->deleteLater();
    area_ = content;
    area_->show();
}

QScrollArea* HistoryListView::rowList(const QList<QWidget*>& rows, int maxWidth, const QString& objectName) {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    for (QWidget* row : rows) {
        column->addWidget(row);
    }
    column->addStretch();
    QScrollArea* scroll = verticalScrollArea(withMaxWidth(inner, maxWidth));
    scroll->setObjectName(objectName);
    return scroll;
}
