#pragma once

#include "features/restaurant/restaurant_table.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class QStackedLayout;

// The restaurant section's tables, loaded once per visit and sorted by name; every page of the section reads
// them through of(). While they load the section shows a progress indicator, after a failure a notice.
class RestaurantInheritedWidget : public QWidget {
    Q_OBJECT
public:
    explicit RestaurantInheritedWidget(QWidget* child, QWidget* parent = nullptr);

    bool loading() const { return loading_; }
    const QList<RestaurantTable>& tables() const { return tables_; }
    const QString& error() const { return error_; }

    // The tables holder above the widget; none outside the restaurant section.
    static RestaurantInheritedWidget* maybeOf(const QWidget* widget);

Q_SIGNALS:
    // The list changed in length or in a name at some position.
    void tablesChanged();

private:
    QCoro::Task<> load();
    void showState();

    QWidget* child_;
    QWidget* progress_;
    QWidget* notice_ = nullptr;
    QStackedLayout* stack_;
    bool loading_ = false;
    QString error_;
    QList<RestaurantTable> tables_;
};
