/*
 * Loads the restaurant tables and switches a stacked layout between the section's content, a
 * progress page and an error notice. load() runs from the constructor and again from the notice's
 * refresh; it records its outcome in loading_, error_ and tables_, and showState picks the visible
 * page from the first two. Descendants find the holder by walking up their parents with maybeOf.
 */
#include "features/restaurant/ui/restaurant_inherited_widget.h"

#include "features/restaurant/restaurant_rules.h"
#include "features/restaurant/restaurant_service.h"
#include "shared/backend_error.h"
#include "shared/ui/full_page_notice.h"
#include "shared/ui/progress_indicators.h"

#include <QPointer>
#include <QStackedLayout>

namespace {

// Compares position by position, so the same names in another order count as different. Other
// fields are ignored: a table that changed elsewhere is stored but raises no signal.
bool sameNames(const QList<RestaurantTable>& a, const QList<RestaurantTable>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name) {
            return false;
        }
    }
    return true;
}

}  // namespace

RestaurantInheritedWidget::RestaurantInheritedWidget(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child), progress_(new FullScreenProgress), stack_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("restaurant_tables_holder"));
    stack_->addWidget(child_);
    stack_->addWidget(progress_);
    // Started last, because load() calls showState before its first wait and needs the stack
    // filled.
    auto loading = load();
}

RestaurantInheritedWidget* RestaurantInheritedWidget::maybeOf(const QWidget* widget) {
    // Starts at the widget itself and stops at the nearest holder.
    for (const QWidget* at = widget; at; at = at->parentWidget()) {
        if (auto* holder = qobject_cast<RestaurantInheritedWidget*>(const_cast<QWidget*>(at))) {
            return holder;
        }
    }
    return nullptr;
}

QCoro::Task<> RestaurantInheritedWidget::load() {
    QPointer<RestaurantInheritedWidget> self(this);
    loading_ = true;
    error_.clear();
    showState();
    // Keeps a failed load (no value) apart from a successful one that returned no tables.
    std::optional<QList<RestaurantTable>> answer;
    QString failure;
    try {
        QCoro::Task<QList<RestaurantTable>> fetching = RestaurantService::fetchTables();
        answer = sortTablesByName(co_await fetching);
    } catch (...) {
        failure = backendFormError(std::current_exception());
    }
    // The holder may be gone after the wait; up to here the results sit in locals, so no member is
    // touched before this check.
    if (!self) {
        co_return;
    }
    // Must be worked out before the move below overwrites the old list. After a failure it is
    // false and the earlier tables stay.
    const bool changed = answer && !sameNames(*answer, tables_);
    if (answer) {
        tables_ = std::move(*answer);
    }
    error_ = failure;
    loading_ = false;
    showState();
    // Emitted last, so that slots find the new tables and loading() already false.
    if (changed) {
        Q_EMIT tablesChanged();
    }
}

void RestaurantInheritedWidget::showState() {
    if (loading_) {
        stack_->setCurrentWidget(progress_);
        return;
    }
    if (notice_) {
        stack_->removeWidget(notice_);
        // Deleted later rather than now, because a refresh started from this notice may still be
        // running its code.
        notice_->deleteLater();
        notice_ = nullptr;
    }
    if (!error_.isEmpty()) {
        // Refresh (or F5) loads the tables again, like every page whose load failed.
        QPointer<RestaurantInheritedWidget> self(this);
        notice_ = new FullPageNotice({.type = MessageType::error,
                                      .text = error_,
                                      .onRefresh =
                                          [self](bool) {
                                              if (self) {
                                                  auto loading = self->load();
                                              }
                                          },
                                      .docsPage = DocsPage::restaurant});
        notice_->setObjectName(QStringLiteral("restaurant_tables_error"));
        stack_->addWidget(notice_);
        stack_->setCurrentWidget(notice_);
        return;
    }
    stack_->setCurrentWidget(child_);
}
